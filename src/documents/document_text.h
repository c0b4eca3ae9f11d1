#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scenario {

// The pieces the driver documents' fixed-width columns are made of. Texts are
// code page 1252 bytes, one column each.

/// `text` cut to `width` columns, then blanks after it up to `width`.
std::string left_in(std::string_view text, std::size_t width);

/// `text` cut to `width` columns, then blanks before it up to `width`.
std::string right_in(std::string_view text, std::size_t width);

/// `text` cut to `width` columns and centred: the odd blank goes after it.
std::string centred_in(std::string_view text, std::size_t width);

/// The letters of a code page 1252 text in capitals ("Orvale" -> "ORVALE").
std::string in_capitals(std::string_view text);

/// Each word's first letter a capital, the others small ("VARCONA CENTRALE"
/// -> "Varcona Centrale").
std::string in_title_case(std::string_view text);

/// A position in metres as kilometres with three decimals ("111.050").
std::string kilometres_decimal(std::int64_t metres);

/// The time of day of `seconds` (from the first day's midnight, past it the
/// clock starts again) as "hh.mm", the seconds dropped.
std::string hour_minute_text(std::int64_t seconds);

}  // namespace scenario
