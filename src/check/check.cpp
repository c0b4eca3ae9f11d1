/*
 * Runs the `check` command: both sources are read as a compile reads them, through a view that
 * refuses writes and deletions, but going on after every error, and the kept train run's findings
 * join the diagnostics. Only when that reading holds an error is a second reading, stopping like a
 * real compile, made to learn its final status and fatal number, which are then placed among the
 * findings. The findings are then stably sorted by source, line and column, and each source's
 * cascade of out-of-range errors is folded into a note. read_going_on feeds the CheckReading
 * overload of check_sources, and the bool overload chains the two.
 */
#include "check/check.h"

#include <algorithm>
#include <utility>

#include "files/file_names.h"
#include "check/run_findings.h"
#include "language/translate.h"
#include "run/run_model.h"
#include "sources/build_model.h"
#include "sources/source_text.h"

namespace scenario {
namespace {

// The files as `check` sees them: read, never written nor deleted.
class ReadOnlyFiles final : public FileSystem {
 public:
  // Holds a reference only: the wrapped file system must outlive the view, as it does in each
  // function here, where the view and its BuildContext share one scope.
  explicit ReadOnlyFiles(FileSystem& files) : files_(files) {}

  bool exists(const std::string& path) override { return files_.exists(path); }
  IoResult read(const std::string& path, std::string& content) override {
    return files_.read(path, content);
  }
  // A write is refused with a failure that names the path, so a build step that tries to write
  // gets an I/O failure and nothing on disk changes.
  IoResult replace(const std::string& path, std::string_view) override {
    return IoResult::failure("check writes no file: '" + path + "' left as it is");
  }
  IoResult remove(const std::string& path) override {
    return IoResult::failure("check deletes no file: '" + path + "' left as it is");
  }
  std::optional<std::vector<std::string>> list_folder(const std::string& folder) override {
    return files_.list_folder(folder);
  }
  std::string full_path(const std::string& path) override { return files_.full_path(path); }

 private:
  FileSystem& files_;
};

// Compares file and line only, ignoring columns; an empty `where` never matches.
bool same_place(const std::optional<SourcePoint>& where, const SourcePoint& place) {
  return where && where->file == place.file && where->line == place.line;
}

// Whether `finding` is the error of the final status `status`: same code,
// and the same file and line where the status has them.
bool tells_status(const Diagnostic& finding, const BuildStatus& status) {
  if (finding.severity != Severity::error || finding.code != status.code) return false;
  // A status without an origin is told by any error of its code, wherever that error stands.
  if (!status.origin) return true;
  // The column 0 given here is never compared, since same_place looks at file and line only.
  return same_place(finding.where, SourcePoint{status.origin->file, status.origin->line, 0});
}

// Line source first, then the train source, then findings tied to no text;
// in each, by line and column. Notes stay under their finding.
void sort_in_source_order(std::vector<Diagnostic>& findings, const std::string& line_file,
                          const std::string& train_file) {
  // Rank 0 for the line source, 1 for the train source, 2 for findings with no place or a place in
  // any other file.
  const auto rank = [&](const Diagnostic& finding) {
    if (!finding.where) return 2;
    if (finding.where->file == line_file) return 0;
    return finding.where->file == train_file ? 1 : 2;
  };
  // The stable sort keeps reading order among equal keys; two rank-2 findings are never ordered
  // against each other, so they stay as they came. Notes live inside their Diagnostic and move
  // with it.
  std::stable_sort(findings.begin(), findings.end(), [&](const Diagnostic& a, const Diagnostic& b) {
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb) return ra < rb;
    if (ra == 2) return false;
    if (a.where->line != b.where->line) return a.where->line < b.where->line;
    return a.where->column < b.where->column;
  });
}

// Puts the final status of a compile among the findings: found already, a
// note under its root cause, or else an error of its own.
void place_compile_status(std::vector<Diagnostic>& findings, const BuildState& compiled,
                          Language language) {
  // kNone: the compile ends without a status, so there is nothing to place.
  if (compiled.status.code == status::kNone) return;
  // An error of the check reading that already tells the status is enough; adding another would
  // say it twice.
  for (const Diagnostic& finding : findings) {
    if (tells_status(finding, compiled.status)) return;
  }
  // Prefers the compile's own diagnostic for its status; without one, an error is made from the
  // status code alone, with its translated meaning and no place.
  const Diagnostic* told = status_diagnostic(compiled);
  Diagnostic error;
  if (told != nullptr) {
    error = *told;
  } else {
    error.id = status_id(compiled.status.code);
    error.code = compiled.status.code;
    error.message = tr(language, status_meaning(compiled.status.code));
  }
  // `root` is the place of the error whose status stays set; when an error of the check reading
  // stands there, the status becomes a note under it, keeping its own place. So a gradient at 9000
  // m gets, under its line-source error, a note on the train-source line where compile reports
  // status 15.
  if (error.root) {
    for (Diagnostic& finding : findings) {
      if (finding.severity != Severity::error || !same_place(finding.where, *error.root)) continue;
      // `error` is moved from only on this path, which returns at once. The note loses its id and
      // its own notes, so it reads as part of its parent.
      Diagnostic note = std::move(error);
      note.severity = Severity::note;
      note.id.clear();
      note.notes.clear();
      note.message = trf(language,
                         "compile reports status {1} here instead: the status this error leaves "
                         "set stops the train reading at the first signal or speed restriction",
                         {std::to_string(code_number(compiled.status.code))});
      finding.notes.push_back(std::move(note));
      return;
    }
  }
  // A status of the same sources that a `check` run does not reach on its
  // own way (its reading went on differently after an earlier error).
  if (compiled.status.origin) {
    // No error of the check reading stands at the root: the error goes to the status origin's file
    // and line, keeping the diagnostic's columns when it has a place, else 0.
    error.where = SourcePoint{compiled.status.origin->file, compiled.status.origin->line,
                              error.where ? error.where->column : 0,
                              error.where ? error.where->end_column : 0};
  }
  // Pushed at the end; sort_in_source_order later puts it where it belongs.
  findings.push_back(std::move(error));
}

// A length that leaves most entries past the end of the line gives one
// out-of-range error each, every one saying again that the rest is passed
// over. As a cascade is folded: the first of each source stays, and a note
// under it tells how many more there are and on which lines.
void fold_past_end(std::vector<Diagnostic>& findings, Language language) {
  // count holds the errors folded after the one kept; first_line and last_line the span of their
  // lines.
  struct Folded {
    std::int32_t count = 0;
    std::int32_t first_line = 0;
    std::int32_t last_line = 0;
  };
  // Pairs of a file and the index in `kept` of that file's first out-of-range error; searched
  // linearly, one pair per source file.
  std::vector<std::pair<std::string, std::size_t>> first;  // by file: the index kept
  std::vector<std::pair<std::size_t, Folded>> folded;
  std::vector<Diagnostic> kept;
  for (Diagnostic& finding : findings) {
    if (finding.severity == Severity::error && finding.code == status::kOutOfRange &&
        finding.where && finding.where->line > 0) {
      const auto seen = std::find_if(first.begin(), first.end(),
                                     [&](const auto& one) { return one.first == finding.where->file; });
      if (seen != first.end()) {
        auto at = std::find_if(folded.begin(), folded.end(),
                               [&](const auto& one) { return one.first == seen->second; });
        if (at == folded.end()) {
          folded.push_back({seen->second, Folded{0, finding.where->line, 0}});
          at = folded.end() - 1;
        }
        ++at->second.count;
        at->second.last_line = finding.where->line;
        continue;
      }
      // The index is taken before the push, so it is this finding's position in `kept`.
      first.emplace_back(finding.where->file, kept.size());
    }
    kept.push_back(std::move(finding));
  }
  // The notes are added only after the loop, when each count and last line is final.
  for (const auto& [index, fold] : folded) {
    Diagnostic note;
    note.severity = Severity::note;
    note.message =
        fold.count == 1
            ? trf(language, "1 more entry after it lies outside the line too (line {1})",
                  {std::to_string(fold.first_line)})
            : trf(language, "{1} more entries after it lie outside the line too (lines {2} to {3})",
                  {std::to_string(fold.count), std::to_string(fold.first_line),
                   std::to_string(fold.last_line)});
    kept[index].notes.push_back(std::move(note));
  }
  // fold_past_end runs after the sort, so the error kept for each file is its first in source
  // order.
  findings = std::move(kept);
}

bool has_error(const std::vector<Diagnostic>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Diagnostic& finding) { return finding.severity == Severity::error; });
}

}  // namespace

// The holder starts as "an object" and is refined only when a grid exists and contains cell 1. An
// `occupants` entry for cell 1 is used only if its kind is the one the grid holds, and then gives
// the finding its position and source place; a reduction point without such an entry is named as
// the pass's; any other kind is named without a place.
Diagnostic fatal_diagnostic(const BuildContext& context, std::int32_t number) {
  Diagnostic finding;
  finding.id = fatal_id(number);
  const Language language = context.options.language;
  std::string holder = tr(language, "an object");
  if (context.state.grid && context.state.grid->contains(1)) {
    const std::uint8_t kind = (*context.state.grid)[1].kind;
    const auto found = context.state.occupants.find(1);
    holder = object_name(kind, language);
    if (found != context.state.occupants.end() && found->second.kind == kind) {
      const CellOccupant& occupant = found->second;
      holder = trf(language, "{1} at {2} m", {holder, std::to_string(occupant.position)});
      finding.where = occupant.where;
      finding.source_line = occupant.source_line;
      finding.position = occupant.position;
    } else if (kind == cell_kind::kReductionPoint) {
      holder = trf(language, "{1}, added by the code-reduction pass,", {holder});
    }
  }
  // 1250 speaks of the grid marker; any other number gets the integrity-code wording.
  finding.message =
      number == 1250
          ? trf(language,
                "cell 1 of the grid is reserved for the header stamps (the grid marker), but {1} "
                "stands there: move that entry so that its object leaves cell 1; no scenario "
                "file is written",
                {holder})
          : trf(language,
                "cell 1 of the grid is reserved for the header stamps (an integrity code), but "
                "{1} stands there: move that entry so that its object leaves cell 1; no scenario "
                "file is written",
                {holder});
  return finding;
}

// The caller's options are copied and stay as given; the copy never deletes sources and always
// goes on after errors.
CheckReading read_going_on(FileSystem& files, const BuildOptions& options,
                           bool geometry_points) {
  ReadOnlyFiles view(files);
  CheckReading reading;
  BuildOptions checking = options;
  checking.geometry_points = geometry_points;
  checking.delete_sources = false;
  checking.keep_going = true;
  BuildContext context(view, checking);
  // build_model gives the fatal stamping number when there is one; diagnostics, source error, grid
  // size and status are then taken from the context.
  reading.fatal = build_model(context);
  reading.diagnostics = std::move(context.state.diagnostics);
  reading.file_error = context.state.source_error;
  if (context.state.grid) reading.grid_last_index = context.state.grid->last_index();
  reading.status = context.state.status;
  // Named while the context still holds the grid and occupants the reading reached.
  if (reading.fatal) reading.fatal_finding = fatal_diagnostic(context, *reading.fatal);
  // The run is kept, and its findings added, only when the line source gave a length; they go
  // after the reading's diagnostics, and the sort orders them later.
  if (context.state.line_length) {
    reading.run = keep_run(std::move(context.state.run_entries), *context.state.line_length);
    std::vector<Diagnostic> found = run_findings(reading.run->entries, reading.run->run, options.language);
    reading.diagnostics.insert(reading.diagnostics.end(), std::make_move_iterator(found.begin()),
                               std::make_move_iterator(found.end()));
  }
  // Bare names, so the sort can rank findings by file.
  reading.line_file = bare_name(context.names.line_source);
  reading.train_file = bare_name(context.names.train_source);
  return reading;
}

CheckResult check_sources(FileSystem& files, const BuildOptions& options, CheckReading reading) {
  CheckResult result;
  result.diagnostics = std::move(reading.diagnostics);
  result.file_error = std::move(reading.file_error);
  result.grid_last_index = reading.grid_last_index;
  result.run = std::move(reading.run);
  // Taken before the fatal finding is appended, so a fatal stamping error alone does not call for
  // the second reading.
  const bool errors_on_the_way = has_error(result.diagnostics);
  if (reading.fatal_finding) result.diagnostics.push_back(std::move(*reading.fatal_finding));

  if (!errors_on_the_way) {
    // Without an error the reading went exactly as a compile's.
    result.compile_status = reading.status;
    result.compile_fatal = reading.fatal;
  } else {
    // A compile's own reading: it stops at the first error (keep_going false) and computes no
    // geometry points, which a status does not depend on.
    ReadOnlyFiles view(files);
    BuildOptions compiling = options;
    compiling.geometry_points = false;
    compiling.delete_sources = false;
    compiling.keep_going = false;
    BuildContext compiled(view, compiling);
    const std::optional<std::int32_t> compiled_fatal = build_model(compiled);
    result.compile_status = compiled.state.status;
    result.compile_fatal = compiled_fatal;
    place_compile_status(result.diagnostics, compiled.state, options.language);
    // The check reading's fatal finding, appended above, already tells a fatal number; only a
    // fatal that the compile reached alone is added here.
    if (compiled_fatal && !reading.fatal) {
      result.diagnostics.push_back(fatal_diagnostic(compiled, *compiled_fatal));
    }
  }
  // Sorting comes before folding, so the error kept of each cascade is the first in source order.
  sort_in_source_order(result.diagnostics, reading.line_file, reading.train_file);
  fold_past_end(result.diagnostics, options.language);
  return result;
}

// Both halves in one call, with the same file system for each.
CheckResult check_sources(FileSystem& files, const BuildOptions& options, bool geometry_points) {
  return check_sources(files, options, read_going_on(files, options, geometry_points));
}

}  // namespace scenario
