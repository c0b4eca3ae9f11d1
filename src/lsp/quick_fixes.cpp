#include "lsp/quick_fixes.h"

#include <algorithm>
#include <cctype>

#include "language/translate.h"
#include "output/cp1252.h"
#include "sources/keyword_warnings.h"

namespace scenario {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Strips spaces and tabs from both ends only; blanks inside the text stay.
std::string trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Matches only a span that starts exactly at the finding's line and column.
const FieldSpan* unknown_at(const Document& document, const SourcePoint& where) {
  for (const FieldSpan& span : document.entries.unknown) {
    if (span.line == where.line && span.column == where.column) return &span;
  }
  return nullptr;
}

// The keyword an unknown field most likely meant; a curve keeps the
// direction and class it was written with.
std::optional<std::string> keyword_meant(const Document& document, const FieldSpan& field) {
  // Blanks around the field are left out, so they do not count against the nearest keyword.
  const std::string shown = trimmed(field.text);
  const KeywordPlace place = place_of_line(document.entries, field.line);
  // A header line gets no suggestion: only keywords inside a section are matched.
  if (place == KeywordPlace::section) return std::nullopt;
  const SourceKeyword* near = nearest_keyword(shown, keywords_of(document.name.kind, place));
  if (near == nullptr) return std::nullopt;
  // For a curve, the last two characters are kept when they are s or d (in either case) and a
  // digit from 1 to 6. For example, "curvS4" gives "curvas4".
  if (near->entry == KeywordEntry::curve && shown.size() >= 2) {
    const char direction = static_cast<char>(std::tolower(static_cast<unsigned char>(shown[shown.size() - 2])));
    const char digit = shown.back();
    if ((direction == 's' || direction == 'd') && digit >= '1' && digit <= '6') {
      return std::string("curva") + direction + digit;
    }
  }
  return std::string(near->written);
}

std::optional<SourceFix> unknown_keyword_fix(const Diagnostic& finding, const Document& document,
                                         Language language) {
  // `fix_of` has already checked that the place is set. The edit replaces the unknown span, from
  // its start to its end column.
  const FieldSpan* field = unknown_at(document, *finding.where);
  if (field == nullptr) return std::nullopt;
  const std::optional<std::string> meant = keyword_meant(document, *field);
  if (!meant) return std::nullopt;
  return SourceFix{trf(language, "Replace with \"{1}\"", {*meant}),
                   {{field->line, field->column, field->line, field->end_column, *meant}}};
}

std::optional<SourceFix> keyword_case_fix(const Diagnostic& finding, const Document& document,
                                         Language language) {
  const SourcePoint& where = *finding.where;
  const std::string_view line = document.byte_line(where.line);
  const std::int32_t end = field_end(line, where.column);
  // Nothing is offered when the column is before the line or the field's end lies past the end of
  // the line.
  if (where.column < 1 || static_cast<std::size_t>(end - 1) > line.size()) return std::nullopt;
  std::string lower(line.substr(static_cast<std::size_t>(where.column - 1),
                                static_cast<std::size_t>(end - where.column)));
  // Only ASCII capitals are lowered; bytes of 0x80 and above stay as written. For example, "Curva"
  // gives "curva".
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return SourceFix{trf(language, "Write \"{1}\" in lower case", {lower}),
                   {{where.line, where.column, where.line, end, cp1252_to_utf8(lower)}}};
}

std::optional<SourceFix> trailing_blanks_fix(const Diagnostic& finding, const Document& document,
                                         Language language) {
  const SourcePoint& where = *finding.where;
  const std::string_view line = document.byte_line(where.line);
  // The search runs from the column to the next comma, then walks back over blanks but never
  // before the column. For example, in "abc  ,x" at column 1 the comma is at index 5, so columns 4
  // to 6 are removed.
  std::size_t end = static_cast<std::size_t>(std::max(where.column, 1) - 1);
  if (end > line.size()) return std::nullopt;
  while (end < line.size() && line[end] != ',') ++end;
  std::size_t start = end;
  while (start > static_cast<std::size_t>(where.column - 1) && is_blank(line[start - 1])) --start;
  // A field that has no blanks before its comma gets no fix.
  if (start == end) return std::nullopt;
  return SourceFix{tr(language, "Remove the trailing blanks"),
                   {{where.line, static_cast<std::int32_t>(start) + 1, where.line,
                     static_cast<std::int32_t>(end) + 1, ""}}};
}

// Fields written with tabs or semicolons between them get commas there; a
// separator with nothing after it in the field stays as it is.
std::optional<SourceFix> field_separator_fix(const Diagnostic& finding, const Document& document,
                                             Language language) {
  const SourcePoint& where = *finding.where;
  const std::string_view line = document.byte_line(where.line);
  const std::size_t start = static_cast<std::size_t>(std::max(where.column, 1) - 1);
  std::size_t last =
      std::min(static_cast<std::size_t>(field_end(line, where.column)) - 1, line.size());
  while (last > start && (is_blank(line[last - 1]) || line[last - 1] == ';')) --last;
  if (last <= start) return std::nullopt;
  const std::string_view field = line.substr(start, last - start);
  std::string commas;
  // For example, "a;b\tc;" trims to "a;b\tc" and becomes "a,b, c".
  for (const char c : field) {
    if (c == ';') {
      commas += ',';
    } else if (c == '\t') {
      commas += ", ";
    } else {
      commas += c;
    }
  }
  // A field that has neither tabs nor semicolons gets no fix.
  if (commas == field) return std::nullopt;
  return SourceFix{tr(language, "Separate the fields with commas"),
                   {{where.line, where.column, where.line, static_cast<std::int32_t>(last) + 1,
                     commas}}};
}

std::optional<SourceFix> extra_values_fix(const Diagnostic& finding, const Document& document,
                                         Language language) {
  const SourcePoint& where = *finding.where;
  const std::string_view line = document.byte_line(where.line);
  std::size_t start = static_cast<std::size_t>(std::max(where.column, 1) - 1);
  if (start > line.size()) return std::nullopt;
  while (start > 0 && (is_blank(line[start - 1]) || line[start - 1] == ',')) --start;
  return SourceFix{tr(language, "Remove the values left over"),
                   {{where.line, static_cast<std::int32_t>(start) + 1, where.line,
                     static_cast<std::int32_t>(line.size()) + 1, ""}}};
}

std::optional<SourceFix> comment_marker_fix(const Diagnostic& finding, const Document& document,
                                         Language language) {
  const SourcePoint& where = *finding.where;
  const std::string_view line = document.byte_line(where.line);
  // The marker is looked for only after the leading blanks; those blanks stay in the line.
  std::size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  std::string_view rest = line.substr(start);
  if (rest.starts_with("//")) rest.remove_prefix(2);
  else if (rest.starts_with('#') || rest.starts_with(';')) rest.remove_prefix(1);
  else return std::nullopt;
  // One field holding a dash: commas would start fields the reader tests.
  std::string comment = "-";
  comment += rest;
  // For example, "  // a, b" becomes "  - a  b".
  std::replace(comment.begin(), comment.end(), ',', ' ');
  return SourceFix{tr(language, "Turn the line into a comment (a field holding \"-\")"),
                   {{where.line, static_cast<std::int32_t>(start) + 1, where.line,
                     static_cast<std::int32_t>(line.size()) + 1, cp1252_to_utf8(comment)}}};
}

// The line end after a line of the editor's text ("" after the last).
std::string line_end_after(const Document& document, std::size_t row) {
  // Reads the bytes between the end of one line's view and the start of the next one, which are
  // the line end when both views point into the same text. After the last line, there is none.
  if (row + 1 >= document.lines.size()) return "";
  const char* end = document.lines[row].data() + document.lines[row].size();
  const char* next = document.lines[row + 1].data();
  return std::string(end, static_cast<std::size_t>(next - end));
}

std::optional<SourceFix> out_of_order_fix(const Diagnostic& finding, const Document& document,
                                         Language language) {
  const std::int32_t line = finding.where->line;
  const SourceEntry* moved = nullptr;
  for (const SourceEntry& entry : document.entries.entries) {
    if (entry.key.line == line) {
      moved = &entry;
      break;
    }
  }
  // Only an entry that has a numeric first value and ends on its key's line can be moved as a
  // whole line.
  if (moved == nullptr || moved->values.empty() || !moved->values[0].number ||
      moved->values.back().line != line) {
    return std::nullopt;
  }
  const std::int32_t position = *moved->values[0].number;
  const SourceEntry* before = nullptr;
  for (const SourceEntry& entry : document.entries.entries) {
    // Only entries listed before the moved one are considered.
    if (&entry == moved) break;
    if (entry.keyword->entry != moved->keyword->entry || entry.values.empty() ||
        !entry.values[0].number || *entry.values[0].number <= position) {
      continue;
    }
    // The first one of the same kind with a greater position, alone on its line.
    if (entry.key.line < line) {
      before = &entry;
      break;
    }
  }
  if (before == nullptr) return std::nullopt;
  // `before` lies on an earlier line, so `line` is at least 2, and `row - 1` below is always a
  // valid row.
  const std::size_t row = static_cast<std::size_t>(line) - 1;
  if (row >= document.lines.size()) return std::nullopt;
  // Both edits are written against the unchanged text: one inserts the line at the start of
  // `before`'s line, the other deletes it where it stood.
  std::string end = line_end_after(document, row);
  SourceFix fix;
  fix.title = trf(language, "Move this entry before line {1}, in order of position",
                  {std::to_string(before->key.line)});
  const std::string text(document.lines[row]);
  if (end.empty()) {
    // The last line: it goes with the line end before it.
    end = line_end_after(document, row - 1);
    const std::int32_t previous_end = static_cast<std::int32_t>(document.byte_line(line - 1).size()) + 1;
    fix.edits.push_back({before->key.line, 1, before->key.line, 1, text + end});
    fix.edits.push_back({line - 1, previous_end, line, static_cast<std::int32_t>(document.byte_line(line).size()) + 1, ""});
  } else {
    fix.edits.push_back({before->key.line, 1, before->key.line, 1, text + end});
    fix.edits.push_back({line, 1, line + 1, 1, ""});
  }
  return fix;
}

// A shown text written as UTF-8: the same characters in code page 1252,
// where the code page holds every one of them.
std::optional<SourceFix> utf8_text_fix(const Diagnostic& finding, const Document& document,
                                         Language language) {
  const SourcePoint& where = *finding.where;
  const std::string_view line = document.byte_line(where.line);
  const std::size_t start = static_cast<std::size_t>(std::max(where.column, 1) - 1);
  if (start > line.size()) return std::nullopt;
  std::size_t end = start;
  while (end < line.size() && line[end] != ',') ++end;
  const std::string_view bytes = line.substr(start, end - start);
  // The bytes read as UTF-8 must be valid and fit the code page.
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t length = 0;
    // 0xFFFD with a length of 1 marks a byte that is not valid UTF-8, so the field is left alone.
    if (next_code_point(bytes, at, length) == 0xFFFD && length == 1) return std::nullopt;
    at += length;
  }
  // The decoded text must also fit code page 1252, or the field is left alone.
  if (!Cp1252Encoder().encode(bytes).faults.empty()) return std::nullopt;
  return SourceFix{tr(language, "Write the text in code page 1252"),
                   {{where.line, where.column, where.line, static_cast<std::int32_t>(end) + 1,
                     std::string(bytes)}}};
}

}  // namespace

std::optional<SourceFix> fix_of(const Diagnostic& finding, const Document& document,
                                Language language) {
  if (finding.severity != Severity::warning || !finding.where || finding.where->line < 1) {
    return std::nullopt;
  }
  if (finding.id == warning_id(WarningKind::unknown_keyword)) return unknown_keyword_fix(finding, document, language);
  if (finding.id == warning_id(WarningKind::keyword_case)) return keyword_case_fix(finding, document, language);
  if (finding.id == warning_id(WarningKind::trailing_blanks)) return trailing_blanks_fix(finding, document, language);
  if (finding.id == warning_id(WarningKind::field_separator)) return field_separator_fix(finding, document, language);
  if (finding.id == warning_id(WarningKind::extra_values)) return extra_values_fix(finding, document, language);
  if (finding.id == warning_id(WarningKind::comment_marker)) return comment_marker_fix(finding, document, language);
  if (finding.id == warning_id(WarningKind::out_of_order)) return out_of_order_fix(finding, document, language);
  if (finding.id == warning_id(WarningKind::utf8_text)) return utf8_text_fix(finding, document, language);
  // A warning id that none of the lines above names gets no fix.
  return std::nullopt;
}

}  // namespace scenario
