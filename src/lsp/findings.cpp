/*
 * Turns a document's findings into the editor's diagnostic JSON. Each finding gets a range over
 * its field, its severity as a protocol number, its message in UTF-8 and its id as the code,
 * linked to an explanation anchor when both the link base and the anchor are known. Notes, related
 * places and the root error become related information; the fix from `fix_of` goes into "data".
 * Places in other files use that file's open document when `open_document` yields one, otherwise
 * the stored bytes of the line. Characters the document cannot encode in code page 1252 are added
 * after the findings as errors of their own.
 */
#include "lsp/findings.h"

#include <algorithm>
#include <cctype>

#include "check/explanations.h"
#include "files/file_names.h"
#include "language/translate.h"
#include "lsp/source_entries.h"
#include "output/cp1252.h"

namespace scenario {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }


// The end column of a finding's field: as the finding tells it, else the
// span of the field the document's entries know there, else up to the next
// comma.
std::int32_t end_of(const SourcePoint& where, const Document& document) {
  // An end at or before the start column counts as unknown, so the span is looked up instead.
  if (where.end_column > where.column) return where.end_column;
  const auto same = [&](const FieldSpan& span) {
    return span.line == where.line && span.column == where.column;
  };
  for (const SourceEntry& entry : document.entries.entries) {
    // The search stops at the first entry whose key lies below the finding's line, so no entry
    // after it is looked at.
    if (entry.key.line > where.line) break;
    if (same(entry.key)) return entry.key.end_column;
    for (const FieldSpan& value : entry.values) {
      if (same(value)) return value.end_column;
    }
  }
  for (const FieldSpan& span : document.entries.unknown) {
    if (same(span)) return span.end_column;
  }
  // No known span starts here: the field runs from the column to the next comma on the stored
  // line.
  return field_end(document.byte_line(where.line), where.column);
}

// A range of a line of another file, known only by its stored bytes.
nlohmann::json range_in_bytes(std::string_view line_bytes, const SourcePoint& where,
                              PositionEncoding encoding) {
  // The text is converted to UTF-8 so that `units_of` can count offsets in the client's encoding.
  const std::string line = cp1252_to_utf8(line_bytes);
  // Lines are 1-based and the protocol's rows 0-based; a line of 0 or less is clamped to the first
  // row.
  const std::int32_t row = std::max(where.line, 1) - 1;
  if (line_bytes.empty() && where.column > 0) {
    // The line's text is not known: a character a byte, as in UTF-16.
    const std::int32_t end = std::max(where.end_column, where.column + 1);
    return {{"start", {{"line", row}, {"character", where.column - 1}}},
            {"end", {{"line", row}, {"character", end - 1}}}};
  }
  std::int32_t column = where.column;
  std::int32_t end = where.end_column > column ? where.end_column : 0;
  // With no column, the range covers the whole line. For "abc", that is columns 1 to 4, or
  // characters 0 to 3.
  if (column <= 0) {
    column = 1;
    end = static_cast<std::int32_t>(line_bytes.size()) + 1;
  } else if (end == 0) {
    end = field_end(line_bytes, column);
  }
  return {{"start", {{"line", row}, {"character", units_of(line, column - 1, encoding)}}},
          {"end", {{"line", row}, {"character", units_of(line, end - 1, encoding)}}}};
}

// Writes four hex digits, or six above U+FFFF. For example, 0x20AC gives "U+20AC" and 0x1F600
// gives "U+01F600".
std::string hex_code(char32_t code) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (int shift = code > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) digits += kHex[(code >> shift) & 15];
  return "U+" + digits;
}

// Encodes one code point in one to four bytes, by range. For example, 0xE9 gives C3 A9.
std::string utf8_of(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// Wraps a bare place in an empty finding so that `finding_range` can also measure related places.
Diagnostic at_place(const SourcePoint& where) {
  Diagnostic finding;
  finding.where = where;
  return finding;
}

// The protocol numbers error 1, warning 2 and information 3. A value outside the switch is
// reported as an error.
nlohmann::json severity_of(Severity severity) {
  switch (severity) {
    case Severity::error: return 1;
    case Severity::warning: return 2;
    case Severity::note: return 3;
  }
  return 1;
}

// What stands at a place a finding names, in words.
std::string related_words(RelatedKind kind, Language language) {
  switch (kind) {
    case RelatedKind::cell_occupant: return tr(language, "the entry whose object holds the cell");
    case RelatedKind::earlier_entry: return tr(language, "the entry it comes after");
    case RelatedKind::lost_entry: return tr(language, "the entry lost to it");
  }
  // Reached only for a kind the switch does not name.
  return "";
}

}  // namespace

std::string explanation_anchor(const std::string& id, Language language) {
  const std::optional<Explanation> explanation = find_explanation(id);
  // An id with no explanation has no anchor, and callers then leave out the link.
  if (!explanation) return "";
  // The heading's anchor as Markdown renderers make it: lower case, blanks
  // as dashes, other punctuation left out.
  const std::string heading = explanation->id + ": " + tr(language, explanation->title);
  std::string anchor = "#";
  for (const char c : heading) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above are kept, so letters outside ASCII in a translated title stay in the
    // anchor. For example, "X1: Two words" gives "#x1-two-words", because the colon is dropped and
    // the blank becomes a dash.
    if (std::isalnum(byte) || c == '-' || c == '_' || byte >= 0x80) {
      anchor += static_cast<char>(std::tolower(byte));
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

nlohmann::json finding_range(const Diagnostic& finding, const Document& document,
                             PositionEncoding encoding) {
  // With no place, or no line, the range is empty at the document's first character.
  if (!finding.where || finding.where->line < 1) return document.range(1, 1, 1, encoding);
  const SourcePoint& where = *finding.where;
  if (where.column < 1) {
    // Only the line is known: the whole line, without its leading blanks.
    const std::string_view line = document.byte_line(where.line);
    // For example, for "  abc" the range is columns 3 to 6.
    std::int32_t start = 1;
    while (static_cast<std::size_t>(start) <= line.size() && is_blank(line[start - 1])) ++start;
    return document.range(where.line, start, static_cast<std::int32_t>(line.size()) + 1, encoding);
  }
  return document.range(where.line, where.column, end_of(where, document), encoding);
}

nlohmann::json text_edit(const SourceEdit& edit, const Document& document,
                         PositionEncoding encoding) {
  return {{"range",
           {{"start", document.position(edit.line, edit.column, encoding)},
            {"end", document.position(edit.end_line, edit.end_column, encoding)}}},
          {"newText", edit.text}};
}

nlohmann::json editor_diagnostics(const Document& document, const FindingPlaces& places) {
  nlohmann::json out = nlohmann::json::array();
  // A place in the document's own file is measured on the document itself. Another file is
  // measured on its open document when there is one, otherwise on `source_line`.
  const auto location = [&](const SourcePoint& where, std::string_view source_line) {
    const Document* there = where.file == bare_name(document.path)
                                ? &document
                                : (places.open_document ? places.open_document(where.file) : nullptr);
    nlohmann::json range = there != nullptr
                               ? finding_range(at_place(where), *there, places.encoding)
                               : range_in_bytes(source_line, where, places.encoding);
    return nlohmann::json{{"uri", places.uri_of_file(where.file)}, {"range", std::move(range)}};
  };
  for (const Diagnostic& finding : document.findings) {
    nlohmann::json item;
    item["range"] = finding_range(finding, document, places.encoding);
    item["severity"] = severity_of(finding.severity);
    item["source"] = "scenario-compiler";
    item["message"] = message_to_utf8(finding.message);
    if (!finding.id.empty()) {
      item["code"] = finding.id;
      const std::string anchor = explanation_anchor(finding.id, places.language);
      if (!places.explanations_uri.empty() && !anchor.empty()) {
        item["codeDescription"] = {{"href", places.explanations_uri + anchor}};
      }
    }
    nlohmann::json related = nlohmann::json::array();
    for (const Diagnostic& note : finding.notes) {
      // A note without a line of its own points at the finding's place. A place with no file
      // cannot be located, so the note's text is appended to the message instead.
      const SourcePoint here = note.where && note.where->line > 0 ? *note.where
                               : finding.where                   ? *finding.where
                                                                 : SourcePoint{};
      if (here.file.empty()) {
        item["message"] = item["message"].get<std::string>() + "\nnote: " + message_to_utf8(note.message);
        continue;
      }
      related.push_back({{"location", location(here, note.source_line)},
                         {"message", message_to_utf8(note.message)}});
    }
    for (const RelatedPlace& place : finding.related) {
      // No stored line is passed, so an unopened file is measured a character a byte from the
      // column.
      related.push_back({{"location", location(place.where, "")},
                         {"message", related_words(place.kind, places.language)}});
    }
    if (finding.root && finding.root->line > 0) {
      related.push_back({{"location", location(*finding.root, "")},
                         {"message", tr(places.language, "the earlier error this one follows from")}});
    }
    // The key is left out when no note, related place or root could be placed.
    if (!related.empty()) item["relatedInformation"] = std::move(related);
    if (const std::optional<SourceFix> fix = fix_of(finding, document, places.language)) {
      nlohmann::json edits = nlohmann::json::array();
      for (const SourceEdit& edit : fix->edits) edits.push_back(text_edit(edit, document, places.encoding));
      item["data"] = {{"fix", {{"title", fix->title}, {"edits", std::move(edits)}}}};
    }
    out.push_back(std::move(item));
  }
  // Each fault covers one column at its place and is reported with severity 1 under the code
  // "cp1252".
  for (const EncodingFault& fault : document.encoded.faults) {
    std::string message = trf(places.language,
                              "\"{1}\" ({2}) cannot be written in code page 1252, the sources' "
                              "encoding: the simulator could not show it",
                              {utf8_of(fault.code), hex_code(fault.code)});
    out.push_back({{"range", document.range(fault.line, fault.column, fault.column + 1, places.encoding)},
                   {"severity", 1},
                   {"source", "scenario-compiler"},
                   {"code", "cp1252"},
                   {"message", std::move(message)}});
  }
  return out;
}

}  // namespace scenario
