/*
 * Reads the author's "name: value" lines from the top of a train source into AuthorFields. Reading
 * stops at the first line holding "[generale]". Each line's name is trimmed and lower-cased, then
 * looked up in kAuthorFieldNames. A known name overwrites its field, so a later line wins. A name
 * that is not known is kept in `unknown` with its 1-based line number.
 */
#include "documents/author_fields.h"

#include <array>

namespace scenario {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lower_ascii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::string* field_named(AuthorFields& fields, std::string_view name) {
  // Each place must sit at the same index as its name in kAuthorFieldNames, because the loop below
  // pairs them by index only.
  const std::array<std::string*, std::size(kAuthorFieldNames)> places = {
      &fields.service, &fields.category, &fields.route,   &fields.blocked_mass,
      &fields.header_box, &fields.running_speed, &fields.credit, &fields.contact,
      &fields.edition, &fields.last_note};
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (name == kAuthorFieldNames[i]) return places[i];
  }
  return nullptr;
}

}  // namespace

AuthorFields read_author_fields(std::string_view train_source) {
  AuthorFields fields;
  std::size_t at = 0;
  std::int32_t number = 0;
  while (at < train_source.size()) {
    // Every line is counted, blank ones too, so an unknown line's number matches what an editor
    // shows.
    ++number;
    std::size_t end = train_source.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = train_source.size();
    const std::string_view line = train_source.substr(at, end - at);
    // The check comes before anything is taken from the line, so text written before "[generale]"
    // on that same line is not read either.
    if (line.find("[generale]") != std::string_view::npos) break;
    at = end;
    // Lines may end in CR LF, a lone LF or a lone CR; each of these counts as one line end.
    if (at < train_source.size() && train_source[at] == '\r') {
      ++at;
      if (at < train_source.size() && train_source[at] == '\n') ++at;
    } else if (at < train_source.size()) {
      ++at;  // '\n'
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = lower_ascii(trimmed(line.substr(0, colon)));
    // A name holding a comma or '[' is not in a field's form, so it is skipped without being
    // reported as unknown.
    if (name.empty() || name.find_first_of(",[") != std::string::npos) continue;
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (std::string* place = field_named(fields, name)) {
      *place = std::string(value);
    } else {
      fields.unknown.push_back({number, std::string(line)});
    }
  }
  return fields;
}

}  // namespace scenario
