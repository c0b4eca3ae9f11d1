#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/build_status.h"

namespace scenario {

enum class Severity { error, warning, note };

/// What `compile` accepts silently but an author most likely did not mean.
/// Each kind has a stable id (`warning_id`), used in messages, SARIF and
/// `explain`.
enum class WarningKind {
  unknown_keyword,   // a field that matches no keyword of its section
  extra_values,      // values left over after a record (dropped)
  comment_marker,    // a line that starts with #, // or ; (no comments in this format)
  narrowed_value,    // a value stored with its high bits cut
  out_of_order,      // speed, gradient or curve entries out of ascending order
  empty_source,      // a source that contributed nothing
  utf8_text,         // a shown text that looks like UTF-8 where code page 1252 is read
  trailing_blanks,   // blanks or tabs at the end of a station name or board text
  keyword_case,      // a header keyword in a letter case the reader does not match
  empty_text,        // an empty station name or board text
  field_separator,   // values separated by tabs or semicolons inside one field
  decimal_comma,     // a whole number followed by a comma and digits (a decimal comma)
  tunnel_overlap,    // a tunnel that overlaps an earlier one
  repeated_position, // a speed, gradient or adhesion point at the position of the one before
  past_line_end,     // a tunnel or restriction that starts on the line and ends past its end
  rounded_speed,     // a speed-limit point whose speed is not a multiple of 5 km/h
  close_tunnels,     // a tunnel at most 150 m after the one before, stored as kind 3
  station_name_taken,  // a station line without its name: the next line's keyword taken as it
  // The run of the train, worked out from the entries (run/):
  time_goes_back,        // a station's scheduled time before the one before it
  clock_field_range,     // hours, minutes or seconds out of range in a clock or station time
  too_fast,              // a stretch scheduled faster than the speeds in force allow
  zero_speed,            // a speed limit or restriction of 0 km/h
  zero_curve,            // a curve of no length
  same_station_name,     // a station named as one before it
  standing_without_stop, // a standing time at a station of a kind without a stop marker
  untimed_stop,          // a stopping station without a time between timed ones
  clock_after_departure, // a start clock after the first departure
  missing_run_entry,     // a train source without speed limits, start clock, stations or adhesion
  board_speed,           // a train speed limit above the line's maximum-speed board
  steep_gradient,        // a gradient steeper than adhesion railways climb
  packed_digit,      // a signal value beyond one digit or type beyond 0..2, which spills into its neighbour
  curve_words,       // a curve keyword in words, read by its letters alone
  no_section_title,  // body entries in the header, for want of a section title before them
};

/// Every warning kind, in the order above.
inline constexpr WarningKind kAllWarningKinds[] = {
    WarningKind::unknown_keyword, WarningKind::extra_values,    WarningKind::comment_marker,
    WarningKind::narrowed_value,  WarningKind::out_of_order,    WarningKind::empty_source,
    WarningKind::utf8_text,       WarningKind::trailing_blanks, WarningKind::keyword_case,
    WarningKind::empty_text,      WarningKind::field_separator, WarningKind::decimal_comma,
    WarningKind::tunnel_overlap,  WarningKind::repeated_position, WarningKind::past_line_end,
    WarningKind::rounded_speed,   WarningKind::close_tunnels,   WarningKind::station_name_taken,
    WarningKind::time_goes_back,
    WarningKind::clock_field_range, WarningKind::too_fast,      WarningKind::zero_speed,
    WarningKind::zero_curve,      WarningKind::same_station_name,
    WarningKind::standing_without_stop, WarningKind::untimed_stop,
    WarningKind::clock_after_departure, WarningKind::missing_run_entry,
    WarningKind::board_speed,     WarningKind::steep_gradient,
    WarningKind::packed_digit,    WarningKind::curve_words,     WarningKind::no_section_title,
};

/// The stable id of a warning kind ("unknown-keyword", ...).
std::string_view warning_id(WarningKind kind);

/// The id of a status code's finding: "S" and the number ("S25").
std::string status_id(StatusCode code);

/// The id of a fatal stamping error: "F" and the number ("F1250").
std::string fatal_id(std::int32_t number);

/// A place in a source text: bare file name, 1-based line and column (the
/// column of the field's first byte; 0 when only the line is known), and the
/// column just past the field's last byte, so that a field is the bytes
/// [column, end_column) of its line.
struct SourcePoint {
  std::string file;
  std::int32_t line = 0;
  std::int32_t column = 0;
  std::int32_t end_column = 0;  // 1-based column just past the field's last byte; 0 when unknown
  bool operator==(const SourcePoint&) const = default;
};

/// What stands at another place of the sources that a finding names.
enum class RelatedKind : std::uint8_t {
  cell_occupant,  // the entry whose object holds the cell the finding's entry wanted
  earlier_entry,  // the entry before it that the finding compares it with
  lost_entry,     // an entry the finding's entry swallowed
};

struct RelatedPlace {
  RelatedKind kind = RelatedKind::cell_occupant;
  SourcePoint where;
  bool operator==(const RelatedPlace&) const = default;
};

/// One finding for the author: an error (what sets a status code or a fatal
/// error in a compile), a warning, or a note under either.
struct Diagnostic {
  Severity severity = Severity::error;
  std::string id;                        // status_id, fatal_id or warning_id; "" for a note
  std::optional<StatusCode> code;        // the status code of an error that sets one
  std::optional<std::int32_t> position;  // metres along the line, where one was recorded
  std::optional<SourcePoint> where;      // none for findings tied to no source text
  std::string message;                   // the cause in words, without the id
  std::string source_line;               // the text of line `where->line`, without its end
  std::vector<Diagnostic> notes;         // shown under it
  std::vector<RelatedPlace> related;     // other places it names, as data for an editor
  /// For an error that only follows from an earlier one (a status left set
  /// that stops a later reading): where that earlier error was found.
  std::optional<SourcePoint> root;
};

}  // namespace scenario
