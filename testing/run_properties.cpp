/*
 * Checks the train's run against the compile, all in memory. A plain compile gives the reference:
 * every file it leaves, and one text of its status, fatal error, findings and written paths. A
 * second file system with the same sources is first read as `check` reads it, its run and findings
 * are tested, and then it is compiled; both results must equal the reference. Last, a run is kept
 * from the plain compile's own entries and tested the same way, and the plain compile's files must
 * stay as they were.
 */
#include "testing/run_properties.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "app/compile.h"
#include "check/check.h"
#include "check/run_findings.h"
#include "lsp/run_hover.h"
#include "run/run_model.h"
#include "testing/check_properties.h"
#include "testing/compile_properties.h"
#include "testing/memory_file_system.h"

namespace scenario::testing {
namespace {

// What a compile leaves: every file of its folder, its status, its fatal
// error and its findings, as text.
struct Compiled {
  // Every file of the memory file system after the compile, the sources included, so a change
  // anywhere in the folder shows up.
  std::map<std::string, std::string> files;
  // One text line for status, position, fatal error and file error, then a line per finding and
  // per written path, so comparing two of these compares all of them at once.
  std::string outcome;
};

BuildOptions compiling(std::int32_t geometry_flag) {
  BuildOptions options;
  options.geometry_flag = geometry_flag;
  options.delete_sources = false;  // as `compile`: the sources are kept
  return options;
}

void put_sources(MemoryFileSystem& files, const BuildOptions& options, std::string_view line_source,
                 std::string_view train_source) {
  // Both file systems get their sources through this with the same options, so they hold them
  // under one pair of names.
  const ScenarioFileNames names = scenario_file_names(options.folder, options.base_name, options.train_number);
  files.files[names.line_source] = std::string(line_source);
  files.files[names.train_source] = std::string(train_source);
}

Compiled compile_over(MemoryFileSystem& files, BuildContext& context) {
  const CompileOutcome outcome = memorizza_percorso(context);
  Compiled compiled;
  compiled.files = files.files;
  const BuildStatus& status = context.state.status;
  compiled.outcome = "status " + std::to_string(code_number(status.code)) + " at " +
                     std::to_string(status.position);
  if (outcome.fatal) compiled.outcome += ", fatal " + std::to_string(*outcome.fatal);
  if (context.state.file_error) compiled.outcome += ", file error " + *context.state.file_error;
  compiled.outcome += "\n";
  for (const Diagnostic& finding : context.state.diagnostics) compiled.outcome += finding_text(finding) + "\n";
  for (const std::string& written : outcome.written) compiled.outcome += "wrote " + written + "\n";
  return compiled;
}

// Counts the lines: LF, CR LF and a lone CR each end one line, and the text after the last break
// counts even when empty; "a\r\nb\rc\n" gives 4, an empty text 1. It bounds the line a finding may
// name.
std::int64_t line_count(std::string_view text) {
  std::int64_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

// A relative tolerance of a millionth of |a|, never below an absolute millionth: for a = 2000 the
// two may differ by 0.002, for a = 0.5 only by 0.000001.
bool close_to(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)); }

// The run's own coherence: speeds, least times, station times, stretches.
std::optional<std::string> broken_run(const TrainRun& run) {
  // The speed stretches must tile the metres from 0 onward with no gap or overlap, neighbours must
  // differ in speed, and speed_at must agree at each stretch's first and last metre.
  const auto where = [](std::int64_t metre) { return " at " + std::to_string(metre) + " m"; };
  if (run.speeds.empty() || run.speeds.front().from != 0) return "the speeds do not start at metre 0";
  for (std::size_t i = 0; i < run.speeds.size(); ++i) {
    const SpeedStretch& s = run.speeds[i];
    if (s.from >= s.to) return "an empty speed stretch" + where(s.from);
    if (s.kmh < 0) return "a negative speed" + where(s.from);
    if (i + 1 < run.speeds.size()) {
      if (run.speeds[i + 1].from != s.to) return "a gap or overlap in the speeds" + where(s.to);
      if (run.speeds[i + 1].kmh == s.kmh) return "two speed stretches of one speed meet" + where(s.to);
    }
    if (run.speed_at(s.from) != s.kmh || run.speed_at(s.to - 1) != s.kmh) {
      return "speed_at differs from its stretch" + where(s.from);
    }
  }
  // The speeds may reach past the line's length but must not stop short of it.
  if (run.speeds.back().to < run.line_length) return "the speeds end before the line";

  for (const RunStation& station : run.stations) {
    const StationEntry& entry = *station.written;
    // A station is timed when any of its written hours, minutes or seconds is nonzero; 0:00:00
    // counts as no time, so arrival and departure must then both be absent.
    const bool timed = entry.hours != 0 || entry.minutes != 0 || entry.seconds != 0;
    if (timed != station.departure.has_value() || timed != station.arrival.has_value()) {
      return "station at" + where(entry.position) + ": a time where none is written, or none where one is";
    }
    if (!timed) continue;
    // Standing time counts only for a station with a stop marker; any other timed station must
    // leave at the moment it arrives.
    const std::int64_t standing = entry.stop_marker ? entry.standing : 0;
    if (*station.departure - *station.arrival != standing) {
      return "station" + where(entry.position) + ": arrival and departure are not its standing time apart";
    }
  }

  // before holds the index of the last timed station seen; each later timed station must be joined
  // to it by the next stretch in order, untimed stations being skipped, so stretches and timed
  // stations pair off one by one.
  std::optional<std::size_t> before;
  std::size_t next_stretch = 0;
  for (std::size_t i = 0; i < run.stations.size(); ++i) {
    if (!run.stations[i].departure) continue;
    if (before) {
      if (next_stretch >= run.stretches.size()) return "a stretch between timed stations is missing";
      const RunStretch& stretch = run.stretches[next_stretch++];
      if (stretch.from != *before || stretch.to != i) return "a stretch joins stations that do not follow each other";
      const RunStation& from = run.stations[stretch.from];
      const RunStation& to = run.stations[stretch.to];
      if (stretch.scheduled != *to.arrival - *from.departure) return "a stretch's scheduled time is not arrival less departure";
      const std::int64_t start = from.written->position;
      const std::int64_t end = start + stretch.distance;
      if (stretch.distance < 0) return "a stretch of negative length";
      if (stretch.margin.has_value() != stretch.minimum.has_value() ||
          (stretch.margin && !close_to(*stretch.margin, static_cast<double>(stretch.scheduled) - *stretch.minimum))) {
        return "a stretch's margin is not its scheduled less its least time";
      }
      // The least time adds up over any cut, and is none exactly where a
      // metre of the way cannot be run.
      const std::optional<double> whole = run.minimum_time(start, end);
      if (whole.has_value() != stretch.minimum.has_value() || (whole && !close_to(*whole, *stretch.minimum))) {
        return "a stretch's least time differs from the run's" + where(start);
      }
      bool stopped = false;
      // Finds the speed stretch holding start: upper_bound gives the first one starting after it,
      // the one before holds it; the walk then goes stretch by stretch to end, marking stopped at
      // any 0 km/h stretch or any metre no stretch covers.
      auto piece = std::upper_bound(run.speeds.begin(), run.speeds.end(), start,
                                    [](std::int64_t m, const SpeedStretch& s) { return m < s.from; });
      if (piece != run.speeds.begin()) --piece;
      for (std::int64_t m = start; m < end; m = piece->to, ++piece) {
        if (piece == run.speeds.end() || piece->from > m || m >= piece->to) {
          stopped = true;  // past the metres the speeds reach
          break;
        }
        stopped = stopped || piece->kmh <= 0;
      }
      if (stopped == whole.has_value()) return "a least time where a metre is at 0 km/h, or none where none is" + where(start);
      // An integer middle tests additivity at an arbitrary cut: for 1001 m from metre 3000 the
      // halves run 3000 to 3500 and 3500 to 4001.
      const std::int64_t middle = start + stretch.distance / 2;
      const std::optional<double> first = run.minimum_time(start, middle);
      const std::optional<double> second = run.minimum_time(middle, end);
      if (whole && (!first || !second || !close_to(*first + *second, *whole))) {
        return "the least times of the two halves of a stretch do not add up" + where(start);
      }
    }
    before = i;
  }
  if (next_stretch != run.stretches.size()) return "a stretch more than the timed stations give";
  return std::nullopt;
}

// The findings: warnings at a line of one of the sources, the same places
// and ids in both languages.
std::optional<std::string> broken_findings(const KeptRun& kept, const std::map<std::string, std::int64_t>& lines) {
  // Both lists come from the same entries and run and are compared pairwise by index, so their
  // order must match as well as their size.
  const std::vector<Diagnostic> english = run_findings(kept.entries, kept.run, Language::english);
  const std::vector<Diagnostic> italian = run_findings(kept.entries, kept.run, Language::italian);
  if (english.size() != italian.size()) return "the run's findings differ in number between the languages";
  // A place counts only when it names one of the two source files in the map, a line from 1 to
  // that file's line count, and the finding carries a message.
  const auto placed = [&](const Diagnostic& finding) {
    if (!finding.where) return false;
    const auto source = lines.find(finding.where->file);
    return source != lines.end() && finding.where->line >= 1 && finding.where->line <= source->second &&
           !finding.message.empty();
  };
  for (std::size_t k = 0; k < english.size(); ++k) {
    const Diagnostic& a = english[k];
    const Diagnostic& b = italian[k];
    if (a.severity != Severity::warning || a.id.empty()) return "a run finding that is no warning with an id: " + finding_text(a);
    if (!placed(a)) return "a run finding at no line of a source: " + finding_text(a);
    if (a.id != b.id || a.where != b.where || a.notes.size() != b.notes.size()) {
      return "a run finding told elsewhere in Italian: " + finding_text(a) + "\n" + finding_text(b);
    }
    for (std::size_t n = 0; n < a.notes.size(); ++n) {
      if (!placed(a.notes[n]) || a.notes[n].where != b.notes[n].where) return "a note at no line of a source: " + finding_text(a);
    }
  }
  // The editor's hover of every station.
  for (const RunStation& station : kept.run.stations) {
    for (const Language language : {Language::english, Language::italian}) {
      if (station_run_hover(kept, station.written->entry.where.line, language).empty()) {
        return "no hover for the station at " + std::to_string(station.written->position) + " m";
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> check_run_properties(std::string_view line_source,
                                                std::string_view train_source,
                                                std::int32_t geometry_flag) {
  const BuildOptions options = compiling(geometry_flag);

  // The compile alone.
  MemoryFileSystem plain_files;
  // The reference compile gets a file system of its own, so nothing done to the second one can
  // change it.
  put_sources(plain_files, options, line_source, train_source);
  BuildContext plain_context(plain_files, options);
  const Compiled plain = compile_over(plain_files, plain_context);

  // The run worked out first, as `check` and the editor do, then the compile
  // over the same files.
  MemoryFileSystem files;
  put_sources(files, options, line_source, train_source);
  // The reading runs on the very files the compile uses next, so any file it writes or alters
  // shows up in the comparison below.
  CheckReading reading = read_going_on(files, options);
  // Line counts keyed by the file names the reading reports, the names a finding's place is looked
  // up by.
  std::map<std::string, std::int64_t> lines = {
      {reading.line_file, line_count(line_source)}, {reading.train_file, line_count(train_source)}};
  // When the reading yields no run, only the compile comparison below applies.
  if (reading.run) {
    if (auto broken = broken_run(reading.run->run)) return "the check's run: " + *broken;
    if (auto broken = broken_findings(*reading.run, lines)) return *broken;
  }
  BuildContext context(files, options);
  const Compiled after_run = compile_over(files, context);
  if (after_run.files != plain.files || after_run.outcome != plain.outcome) {
    return "the compile differs after the run was worked out:\n" + after_run.outcome + "alone:\n" + plain.outcome;
  }

  // The run of the compile's own entries, after it: it changes no file.
  if (plain_context.state.line_length) {
    const std::shared_ptr<const KeptRun> kept =
        keep_run(plain_context.state.run_entries, *plain_context.state.line_length);
    if (auto broken = broken_run(kept->run)) return "the compile's run: " + *broken;
    if (auto broken = broken_findings(*kept, lines)) return *broken;
    // plain.files was taken right after the compile, so any file that keeping the run or telling
    // its findings wrote or changed shows here.
    if (plain_files.files != plain.files) return "working out the compile's run changed its files";
  }
  return std::nullopt;
}

std::optional<std::string> check_run_input(std::string_view input) {
  return check_generated_or_split(input, [](std::string_view line_source, std::string_view train_source) {
    return check_run_properties(line_source, train_source);
  });
}

}  // namespace scenario::testing
