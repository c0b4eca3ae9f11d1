/*
 * Cuts a line or train source into the fields an editor needs. read_entries walks the text with
 * the readers' FieldReader and looks only for "[generale]" at first. After that it matches each
 * field against the keyword table of the current place and reads the matching keyword's values as
 * text or numbers, recording each field's line and byte columns. A line source moves from its
 * header to its body at the first section name after "[generale]", while a train source stays in
 * its records. place_of_line answers the same question for a line number from the lines
 * read_entries stored, and field_end measures a field on a stored line.
 */
#include "lsp/source_entries.h"

#include <algorithm>

#include "sources/field_reader.h"

namespace scenario {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The span of the field the reader last read, from its bytes in `text`.
FieldSpan span_of(std::string_view text, const FieldReader& fields, std::string field) {
  const FieldPlace& place = fields.field_place();
  FieldSpan span;
  span.line = place.line;
  span.column = place.column;
  // place.column is 1-based, so the field's first byte lies column - 1 bytes past its line's
  // start.
  const std::size_t start = place.line_start + static_cast<std::size_t>(place.column) - 1;
  std::size_t end = start;
  if (start < text.size() && text[start] == '"') {
    // A quoted text: up to its closing quote, or the line's end.
    end = start + 1;
    while (end < text.size() && text[end] != '"' && text[end] != '\r' && text[end] != '\n') ++end;
    // The closing quote is counted in the span; an unclosed quote runs to the line's end.
    if (end < text.size() && text[end] == '"') ++end;
  } else {
    while (end < text.size() && text[end] != ',' && text[end] != '\r' && text[end] != '\n') ++end;
    while (end > start && is_blank(text[end - 1])) --end;
  }
  // Example: an unquoted field "abc  ," at column 5 scans five bytes to the comma, drops the two
  // blanks and gets end_column 8.
  span.end_column = place.column + static_cast<std::int32_t>(end - start);
  span.text = std::move(field);
  return span;
}

// A number's span: its sign and digits.
FieldSpan number_span(std::string_view text, const FieldReader& fields, std::int32_t value) {
  const FieldPlace& place = fields.field_place();
  FieldSpan span;
  span.line = place.line;
  span.column = place.column;
  std::size_t at = place.line_start + static_cast<std::size_t>(place.column) - 1;
  const std::size_t start = at;
  // The span covers only the sign and digits actually in the bytes, so text shows the value as
  // written while number holds what the reader parsed.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  span.end_column = place.column + static_cast<std::int32_t>(at - start);
  span.text = std::string(text.substr(start, at - start));
  span.number = value;
  return span;
}

// A field counts as naming a section when it holds both brackets anywhere, in either order.
bool names_section(std::string_view field) {
  return field.find('[') != std::string_view::npos && field.find(']') != std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool is_text_value(const SourceKeyword& keyword, std::size_t index) {
  return (keyword.entry == KeywordEntry::station && index == 16) ||
         (keyword.entry == KeywordEntry::indication_board && index == 1);
}

SourceEntries read_entries(std::string_view bytes, SourceKind kind) {
  SourceEntries out;
  out.kind = kind;
  FieldReader fields(bytes);
  KeywordPlace place = KeywordPlace::section;
  std::string field;
  while (!fields.at_end()) {
    // A field that cannot be read as text ends its line: the rest is skipped and reading goes on
    // at the next line.
    if (!fields.read_text(field)) {
      fields.skip_to_next_line(false);
      continue;
    }
    const std::string_view shown = trimmed(field);
    // Blank fields are passed over without a span.
    if (shown.empty()) continue;
    FieldSpan span = span_of(bytes, fields, field);
    // Until "[generale]" every other field is ignored. The header becomes the first of sections,
    // so every later entry's section index points at a real section.
    if (place == KeywordPlace::section) {
      if (contains_ignore_case(field, "[generale]")) {
        out.general_line = span.line;
        out.sections.push_back(std::move(span));
        place = kind == SourceKind::line ? KeywordPlace::header : KeywordPlace::records;
      }
      continue;
    }
    // A field holding a dash is dropped: the sources' comments.
    if (contains(field, "-")) continue;
    const SourceKeyword* keyword = nullptr;
    // The first keyword of the place's table that matches wins, even when a later one would match
    // too.
    for (const SourceKeyword& candidate : keywords_of(kind, place)) {
      if (matches(candidate, field)) {
        keyword = &candidate;
        break;
      }
    }
    if (keyword == nullptr) {
      if (names_section(shown)) {
        // Only the first section name after "[generale]" in a line source moves it into its body;
        // later ones are only added to sections.
        if (place == KeywordPlace::header) {
          out.body_line = span.line;
          place = KeywordPlace::body;
        }
        out.sections.push_back(std::move(span));
      } else if (std::any_of(shown.begin(), shown.end(), is_letter)) {
        // Stray numbers are the rest of a line already passed over.
        out.unknown.push_back(std::move(span));
      }
      continue;
    }
    SourceEntry entry;
    entry.keyword = keyword;
    entry.key = std::move(span);
    // An entry belongs to the last section seen, and sections already holds "[generale]" whenever
    // this is reached.
    entry.section = out.sections.empty() ? 0 : out.sections.size() - 1;
    entry.complete = true;
    entry.values.reserve(keyword->fields.size());
    for (std::size_t index = 0; index < keyword->fields.size(); ++index) {
      // Each value is read as the keyword's field list says: text values by read_text, all others
      // by read_number. The first failure stops the entry with the values read so far.
      if (is_text_value(*keyword, index)) {
        if (!fields.read_text(field)) {
          entry.complete = false;
          break;
        }
        entry.values.push_back(span_of(bytes, fields, field));
        continue;
      }
      std::int32_t value = 0;
      if (!fields.read_number(value)) {
        entry.complete = false;
        break;
      }
      entry.values.push_back(number_span(bytes, fields, value));
    }
    if (!entry.complete) {
      // As the checker goes on: at the line of the field that failed when
      // it stands on a later line, else at the next line.
      const FieldPlace failed = fields.field_place();
      fields.clear_fault();
      // A failure on the key's own line drops the rest of that line. One on a later line, where
      // the values ran over line breaks, resumes at that line, so its fields are tried again as
      // keywords.
      if (failed.line > entry.key.line) {
        fields.go_to_line_of(failed);
      } else {
        fields.go_to_line_of(failed);
        fields.skip_to_next_line(false);
      }
    }
    // Incomplete entries are kept too, marked by complete being false.
    out.entries.push_back(std::move(entry));
  }
  return out;
}

KeywordPlace place_of_line(const SourceEntries& entries, std::int32_t line) {
  // The line of "[generale]" itself counts as section, and with no "[generale]" every line does.
  if (entries.general_line == 0 || line <= entries.general_line) return KeywordPlace::section;
  if (entries.kind == SourceKind::train) return KeywordPlace::records;
  if (entries.body_line == 0 || line <= entries.body_line) return KeywordPlace::header;
  return KeywordPlace::body;
}

std::int32_t field_end(std::string_view line, std::int32_t column) {
  // Columns below 1 are taken as 1; a column past the line's end is returned unchanged.
  std::size_t end = static_cast<std::size_t>(std::max(column, 1) - 1);
  if (end > line.size()) return column;
  const std::size_t start = end;
  while (end < line.size() && line[end] != ',') ++end;
  while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  if (end == start) {
    // Nothing there (a value missing at the line's end): the next character.
    return column + 1;
  }
  // Example: in "ab, cd" from column 5 the scan runs to the line's end at index 6 and returns 7.
  // From column 3 it stops at once on the comma and returns 4.
  return static_cast<std::int32_t>(end) + 1;
}

}  // namespace scenario
