/*
 * Builds the fixed-width pieces of the driver documents. It lays text out in a cell of a given
 * width, changes letter case on code page 1252 bytes, and formats kilometres and clock times. Each
 * cell function first cuts the text to the width, so the blank count `width - size` cannot go
 * below zero. Case changes go through is_small and is_capital, so bytes that are not letters pass
 * through unchanged.
 */
#include "documents/document_text.h"

#include <algorithm>
#include <cstdio>

#include "run/run_model.h"

namespace scenario {
namespace {

bool is_small(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c != 0xF7) || c == 0x9A || c == 0x9C ||
         c == 0x9E;
}

bool is_capital(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A ||
         c == 0x8C || c == 0x8E || c == 0x9F;
}

// Code page 1252 keeps most pairs 0x20 apart; four of them sit elsewhere.
unsigned char capital_of(unsigned char c) {
  if (!is_small(c)) return c;
  switch (c) {
    case 0x9A: return 0x8A;  // s caron
    case 0x9C: return 0x8C;  // oe
    case 0x9E: return 0x8E;  // z caron
    case 0xFF: return 0x9F;  // y diaeresis
    default: return static_cast<unsigned char>(c - 0x20);
  }
}

unsigned char small_of(unsigned char c) {
  if (!is_capital(c)) return c;
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return static_cast<unsigned char>(c + 0x20);
  }
}

// Cutting first keeps every padding computation below non-negative.
std::string_view cut(std::string_view text, std::size_t width) {
  return text.substr(0, std::min(text.size(), width));
}

}  // namespace

std::string left_in(std::string_view text, std::size_t width) {
  std::string cell(cut(text, width));
  cell.append(width - cell.size(), ' ');
  return cell;
}

std::string right_in(std::string_view text, std::size_t width) {
  const std::string_view kept = cut(text, width);
  std::string cell(width - kept.size(), ' ');
  cell += kept;
  return cell;
}

// The spare blanks are split with the smaller half first. For "180" in 12 columns, 9 blanks
// remain: 4 go before the text and 5 after it.
std::string centred_in(std::string_view text, std::size_t width) {
  const std::string_view kept = cut(text, width);
  const std::size_t before = (width - kept.size()) / 2;
  std::string cell(before, ' ');
  cell += kept;
  cell.append(width - cell.size(), ' ');
  return cell;
}

std::string in_capitals(std::string_view text) {
  std::string result;
  for (char c : text) result += static_cast<char>(capital_of(static_cast<unsigned char>(c)));
  return result;
}

std::string in_title_case(std::string_view text) {
  std::string result;
  bool word_start = true;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool letter = is_small(byte) || is_capital(byte);
    // A letter that starts a word becomes a capital and every later letter becomes small. Anything
    // else is copied as it is.
    result += static_cast<char>(letter ? (word_start ? capital_of(byte) : small_of(byte)) : byte);
    // Any non-letter starts a new word, except an apostrophe. So "SANT'ELIA" becomes "Sant'elia",
    // and in "2R" the R stays a capital.
    word_start = !letter && byte != '\'';
  }
  return result;
}

std::string kilometres_decimal(std::int64_t metres) {
  // The sign is written on its own because % on a negative value gives a negative remainder.
  // Working on the magnitude turns -50 into "-0.050".
  const bool negative = metres < 0;
  const std::int64_t m = negative ? -metres : metres;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%03lld", negative ? "-" : "",
                static_cast<long long>(m / 1000), static_cast<long long>(m % 1000));
  return text;
}

std::string hour_minute_text(std::int64_t seconds) {
  // This keeps the first five characters and turns the colon at index 2 into a dot, so 14:49:30
  // becomes "14.49". It depends on day_clock_text giving "hh:mm:ss".
  std::string text = day_clock_text(seconds);  // "hh:mm:ss"
  text.resize(5);
  text[2] = '.';
  return text;
}

}  // namespace scenario
