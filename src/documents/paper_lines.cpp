#include "documents/paper_lines.h"

#include <string_view>

#include "builtin/line_table.h"

namespace scenario {

std::string paper_text(const std::vector<std::string>& lines) {
  // Line by line: a line that reads like the end marker (an author's note
  // might) would end a whole table early.
  std::string text;
  for (const std::string& line : lines) {
    const std::string_view one[] = {line == kEndMarker ? std::string_view() : std::string_view(line)};
    if (line == kEndMarker) text += line;
    text += render_line_table(one);
  }
  return text;
}

Diagnostic paper_refusal(const FieldOrigin& origin, std::string message) {
  Diagnostic refusal;
  refusal.severity = Severity::warning;
  if (!origin.where.file.empty()) {
    refusal.where = origin.where;
    refusal.source_line = origin.source_line;
  }
  refusal.message = std::move(message);
  return refusal;
}

}  // namespace scenario
