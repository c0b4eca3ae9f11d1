/*
 * Converts between file names, file URIs and paths, and between editor positions and the 1-based
 * line and column places the source readers use. A Document holds its UTF-8 text with its lines,
 * the stored bytes with their lines, and the entries read from those bytes. set_text rebuilds all
 * of them together, so every view describes the same text. Places go out through position and
 * range and come back through place, both clamped to the text. entry_at finds the entry at a place
 * for the editor features.
 */
#include "lsp/document.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "files/file_names.h"

namespace scenario {
namespace {

// Gives the digit's value, or -1 for any other character, so callers test >= 0.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// These characters go into a URI as they are; '/' is kept so the path's separators stay readable,
// and every other byte is percent-encoded.
bool unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

// A name with a role but no base, such as "_linea.txt", is no source, and only line and train
// sources qualify.
std::optional<SourceName> source_name_of(std::string_view file_name) {
  const std::optional<FileNameRole> named = file_role(file_name);
  if (!named || named->base_name.empty()) return std::nullopt;
  if (named->role == FileRole::line_source) {
    return SourceName{SourceKind::line, named->base_name, ""};
  }
  if (named->role != FileRole::train_source) return std::nullopt;
  return SourceName{SourceKind::train, named->base_name, named->train_number};
}

std::optional<std::string> path_of_uri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size() ||
      !std::equal(kScheme.begin(), kScheme.end(), uri.begin(),
                  [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b + 32 : b); })) {
    return std::nullopt;
  }
  std::string_view rest = uri.substr(kScheme.size());
  // "file://host/path": only the local host is this machine.
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  rest = rest.substr(slash);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // "%41" decodes to 'A'; a '%' without two hex digits after it is copied as it stands.
    if (rest[i] == '%' && i + 2 < rest.size() && hex_digit(rest[i + 1]) >= 0 &&
        hex_digit(rest[i + 2]) >= 0) {
      path += static_cast<char>(hex_digit(rest[i + 1]) * 16 + hex_digit(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
#ifdef _WIN32
  // "/C:/folder" is "C:\folder".
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
  // On Windows, drive handling comes first and then every separator becomes a backslash.
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  // A decoded "%00" would put a NUL inside the path, so such URIs are refused.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

std::string uri_of_path(std::string_view path) {
  std::string generic(path);
#ifdef _WIN32
  std::replace(generic.begin(), generic.end(), '\\', '/');
  if (generic.size() >= 2 && generic[1] == ':') generic = "/" + generic;
#endif
  std::string uri = "file://";
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : generic) {
    if (unreserved(c)) {
      uri += c;
    } else {
      // The cast to unsigned lets bytes above 0x7F index the hex table, so 0xE9 becomes "%E9".
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

// The order matters. `lines` are views into `text` and byte_lines_ are views into `encoded.bytes`,
// so each split must follow the assignment it views. Entries are read from the bytes with
// name.kind, which must already be set.
void Document::set_text(std::string new_text, const Cp1252Encoder& encoder) {
  text = std::move(new_text);
  lines = split_lines(text);
  encoded = encoder.encode(text);
  byte_lines_ = split_lines(encoded.bytes);
  entries = read_entries(encoded.bytes, name.kind);
}

// Lines are 1-based; 0, a negative line or one past the end gives an empty view.
std::string_view Document::byte_line(std::int32_t line) const {
  if (line < 1 || static_cast<std::size_t>(line) > byte_lines_.size()) return {};
  return byte_lines_[static_cast<std::size_t>(line) - 1];
}

nlohmann::json Document::position(std::int32_t line, std::int32_t column,
                                  PositionEncoding encoding) const {
  if (line < 1) line = 1;
  if (lines.empty() || static_cast<std::size_t>(line) > lines.size()) {
    const std::int32_t last = static_cast<std::int32_t>(lines.size()) - 1;
    return {{"line", std::max(last, 0)},
            {"character", lines.empty() ? 0 : units_of(lines.back(), INT32_MAX, encoding)}};
  }
  const std::int32_t characters = std::max(column, 1) - 1;
  return {{"line", line - 1},
          {"character", units_of(lines[static_cast<std::size_t>(line) - 1], characters, encoding)}};
}

nlohmann::json Document::range(std::int32_t line, std::int32_t column, std::int32_t end_column,
                               PositionEncoding encoding) const {
  // The end is never before the start; an end column below the start column gives an empty range.
  return {{"start", position(line, column, encoding)},
          {"end", position(line, std::max(column, end_column), encoding)}};
}

std::pair<std::int32_t, std::int32_t> Document::place(const nlohmann::json& position,
                                                      PositionEncoding encoding) const {
  // at() throws when "line" or "character" is missing, and client_whole_number throws on a
  // fraction or a non-number.
  return place(ClientPosition{client_whole_number(position.at("line")),
                              client_whole_number(position.at("character"))},
               encoding);
}

std::pair<std::int32_t, std::int32_t> Document::place(ClientPosition position,
                                                      PositionEncoding encoding) const {
  // A negative line, or any position in an empty text, goes to the first place. A line past the
  // end goes just past the last character of the last line. The character is clamped to
  // 0..INT32_MAX units, then turned into characters by characters_of and made 1-based.
  const std::int64_t line = position.line;
  const std::int64_t character = position.character;
  if (line < 0 || lines.empty()) return {1, 1};
  if (static_cast<std::size_t>(line) >= lines.size()) {
    return {static_cast<std::int32_t>(lines.size()),
            characters_of(lines.back(), INT32_MAX, encoding) + 1};
  }
  const std::int32_t units =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(character, 0, INT32_MAX));
  return {static_cast<std::int32_t>(line) + 1,
          characters_of(lines[static_cast<std::size_t>(line)], units, encoding) + 1};
}

const SourceEntry* Document::entry_at(std::int32_t line, std::int32_t column) const {
  // The entry whose key starts last at or before the place, if the place is
  // within its key or values (or between them on their lines).
  const SourceEntry* found = nullptr;
  // The break relies on entries being in text order: the first entry starting after the place ends
  // the search.
  for (const SourceEntry& entry : entries.entries) {
    const bool starts_before =
        entry.key.line < line || (entry.key.line == line && entry.key.column <= column);
    if (!starts_before) break;
    found = &entry;
  }
  if (found == nullptr) return nullptr;
  std::int32_t last_line = found->key.line;
  std::int32_t last_end = found->key.end_column;
  if (!found->values.empty()) {
    last_line = found->values.back().line;
    last_end = found->values.back().end_column;
  }
  // A place on a line below the entry's last line is outside it.
  if (line > last_line) return nullptr;
  // Past the last value of a complete entry is no longer the entry.
  if (line == last_line && column > last_end + 1 && found->complete &&
      found->values.size() == found->keyword->fields.size()) {
    return nullptr;
  }
  return found;
}

std::int64_t client_whole_number(const nlohmann::json& value) {
  // An unsigned value above the int64 maximum is clamped to that maximum rather than wrapped.
  if (value.is_number_unsigned()) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
  }
  if (value.is_number_float()) {
    const double real = value.get<double>();
    constexpr double kExactWhole = 9007199254740992.0;  // 2^53
    // The negated <= also catches NaN and infinities, since they fail the compare. Thus 3.0 gives
    // 3, and 2.5 or 1e300 throws.
    if (!(std::fabs(real) <= kExactWhole) || real != std::floor(real)) {
      throw nlohmann::json::type_error::create(302, "expected a whole number", &value);
    }
    return static_cast<std::int64_t>(real);
  }
  // A signed integer comes back as it is; any other value goes to the library's conversion.
  return value.get<std::int64_t>();  // an integer, or the library's type error
}

}  // namespace scenario
