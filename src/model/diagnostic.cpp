/*
 * Turns findings' kinds and numbers into the short ids shown to authors: each warning kind gets a
 * fixed hyphenated word id, and status codes and fatal errors get a letter followed by a decimal
 * number. The ids name a finding in messages and other output, so a listed kind's text must not
 * change once published.
 */
#include "model/diagnostic.h"

namespace scenario {

std::string_view warning_id(WarningKind kind) {
  switch (kind) {
    case WarningKind::unknown_keyword: return "unknown-keyword";
    case WarningKind::extra_values: return "extra-values";
    case WarningKind::comment_marker: return "comment-marker";
    case WarningKind::narrowed_value: return "narrowed-value";
    case WarningKind::out_of_order: return "out-of-order";
    case WarningKind::empty_source: return "empty-source";
    case WarningKind::utf8_text: return "utf8-text";
    case WarningKind::trailing_blanks: return "trailing-blanks";
    case WarningKind::keyword_case: return "keyword-case";
    case WarningKind::empty_text: return "empty-text";
    case WarningKind::field_separator: return "field-separator";
    case WarningKind::decimal_comma: return "decimal-comma";
    case WarningKind::tunnel_overlap: return "tunnel-overlap";
    case WarningKind::repeated_position: return "repeated-position";
    case WarningKind::past_line_end: return "past-line-end";
    case WarningKind::rounded_speed: return "rounded-speed";
    case WarningKind::close_tunnels: return "close-tunnels";
    case WarningKind::station_name_taken: return "station-name-taken";
    case WarningKind::time_goes_back: return "time-goes-back";
    case WarningKind::clock_field_range: return "clock-field-range";
    case WarningKind::too_fast: return "too-fast";
    case WarningKind::zero_speed: return "zero-speed";
    case WarningKind::zero_curve: return "zero-curve";
    case WarningKind::same_station_name: return "same-station-name";
    case WarningKind::standing_without_stop: return "standing-without-stop";
    case WarningKind::untimed_stop: return "untimed-stop";
    case WarningKind::clock_after_departure: return "clock-after-departure";
    case WarningKind::missing_run_entry: return "missing-run-entry";
    case WarningKind::board_speed: return "board-speed";
    case WarningKind::steep_gradient: return "steep-gradient";
    case WarningKind::packed_digit: return "packed-digit";
    case WarningKind::curve_words: return "curve-words";
    case WarningKind::no_section_title: return "no-section-title";
  }
  // Reached only by a value outside the listed enumerators, such as an integer cast to
  // WarningKind; it yields an empty id.
  return "";
}

namespace {

// Appended rather than concatenated: GCC 12 sees a false overlap in "S" + text.
std::string letter_and_number(char letter, std::int32_t number) {
  std::string id(1, letter);
  id += std::to_string(number);
  return id;
}

}  // namespace

// The number comes from code_number, so a code whose number is 25 gives "S25".
std::string status_id(StatusCode code) { return letter_and_number('S', code_number(code)); }

// The number is written by std::to_string without padding, so 1250 gives "F1250" and a negative
// number keeps its minus sign.
std::string fatal_id(std::int32_t number) { return letter_and_number('F', number); }

}  // namespace scenario
