/*
 * Checks the driver documents step in memory. It compiles the two sources with earlier copies of
 * the documents already in the folder, runs the documents step, and compares the result with a
 * plain compile_in_memory of the same sources. The earlier text lets the check tell a rewritten
 * document from one left alone. The layout of written documents is then read line by line from
 * their CR LF endings.
 */
#include "testing/papers_properties.h"

#include <vector>

#include "app/compile.h"
#include "app/papers_step.h"
#include "testing/compile_properties.h"
#include "testing/memory_compile.h"
#include "testing/memory_file_system.h"

namespace scenario::testing {
namespace {

constexpr std::string_view kEarlier = "earlier document";
// A slow-order form is 44 lines; its table runs from line 9 to line 37.
constexpr std::size_t kFormLines = 44;
constexpr std::size_t kFormTableFirst = 8;
constexpr std::size_t kFormTableEnd = 37;

// Splits at each CR LF; an empty text gives no lines, and text whose tail has no CR LF gives none
// at all, so a document missing its last line ending is reported.
std::optional<std::vector<std::string>> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::optional<std::string> layout_fault(const std::string& form, const std::string& sheet,
                                        const std::string& notes) {
  const auto form_lines = crlf_lines(form);
  const auto sheet_lines = crlf_lines(sheet);
  if (!form_lines || !sheet_lines || !crlf_lines(notes)) return "a document line without CR LF";
  // A form file may hold several 44-line forms one after another, so 88 lines pass as two forms
  // while 45 lines, or none, are reported.
  if (form_lines->empty() || form_lines->size() % kFormLines != 0) {
    return "a slow-order form of " + std::to_string(form_lines->size()) + " lines";
  }
  for (std::size_t i = 0; i < form_lines->size(); ++i) {
    // in_form is the line's index within its own form, so the table rows of a second form (indices
    // 52 to 80) are checked as well.
    const std::size_t in_form = i % kFormLines;
    if (in_form >= kFormTableFirst && in_form < kFormTableEnd && (*form_lines)[i].size() != 82) {
      return "slow-order form line " + std::to_string(i + 1) + " is not 82 characters";
    }
  }
  for (std::size_t i = 0; i < sheet_lines->size(); ++i) {
    const std::string& line = (*sheet_lines)[i];
    // A sheet row is known by its shape: it starts with " |" and has bars at columns 7 and 13;
    // other sheet lines may have any length.
    const bool table_line = line.size() > 13 && line.rfind(" |", 0) == 0 && line[7] == '|' && line[13] == '|';
    if (table_line && line.size() != 83) {
      return "timetable sheet line " + std::to_string(i + 1) + " is not 83 characters";
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> check_papers_properties(std::string_view line_source,
                                                   std::string_view train_source) {
  MemoryFileSystem files;
  BuildContext context(files, BuildOptions{});
  const ScenarioFileNames& names = context.names;
  files.files[names.line_source] = std::string(line_source);
  files.files[names.train_source] = std::string(train_source);
  for (const std::string* paper : {&names.notes, &names.slow_orders, &names.timetable}) {
    files.files[*paper] = std::string(kEarlier);
  }
  CompileOutcome outcome = memorizza_percorso(context);
  // The findings up to here are the compile's, so only those the documents step adds are counted
  // as its warnings below.
  const std::size_t told = context.state.diagnostics.size();
  const bool step_wrote = write_driver_papers(context, outcome, std::string(train_source));
  const MemoryCompile plain = compile_in_memory(line_source, train_source);

  if (context.state.status.code != plain.status.code) return "the documents changed the status";
  if (outcome.fatal != plain.fatal) return "the documents changed the fatal error";
  // Gives a file's bytes only when the compile listed it as written, as compile_in_memory fills
  // the plain result, so an unwritten file compares as empty on both sides.
  const auto file = [&](const std::string& path) -> std::optional<std::string> {
    for (const std::string& written : outcome.written) {
      if (written == path) return files.files[path];
    }
    return std::nullopt;
  };
  if (file(names.plan_geometry) != plain.plan_geometry || file(names.record_table) != plain.record_table ||
      file(names.cell_grid) != plain.cell_grid) {
    return "the documents changed a scenario file";
  }
  std::size_t warnings = 0;
  for (std::size_t i = told; i < context.state.diagnostics.size(); ++i) {
    if (context.state.diagnostics[i].severity == Severity::warning) ++warnings;
  }
  // Whether the documents were written is judged by the slow-order form alone; the other two are
  // then either checked for layout or required to hold the earlier text still.
  const bool written = files.files[names.slow_orders] != kEarlier;
  if (written != step_wrote) return "the documents step says other than it did";
  if (!written && warnings == 0 && !context.state.file_error) return "no documents and no warning why";
  const bool clean = !plain.fatal && plain.status.code == status::kNone && !plain.file_error;
  if (written && !clean) return "documents written after a build that did not end with status 0";
  if (!written) {
    if (files.files[names.notes] != kEarlier || files.files[names.timetable] != kEarlier) {
      return "an earlier document replaced though the documents were not written";
    }
    return std::nullopt;
  }
  return layout_fault(files.files[names.slow_orders], files.files[names.timetable],
                      files.files[names.notes]);
}

std::optional<std::string> check_papers_input(std::string_view input) {
  return check_generated_or_split(input, [](std::string_view line_source, std::string_view train_source) {
    return check_papers_properties(line_source, train_source);
  });
}

}  // namespace scenario::testing
