#pragma once

// What the stored fields of the three files mean, computed once for every
// front end (dump, view, decompile, diff, check, the language server): the
// units of a cell's speed and gradient, the start clock, the packed speeds of
// an indicator board, which rows of the record table are stations and
// indication-board texts, and the longest line.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/cell_grid.h"
#include "model/record_table.h"

namespace scenario {

/// The longest line a length entry may give, in metres.
inline constexpr std::int32_t kLongestLine = 1000000;

/// A cell's speed limit in km/h: `speed_limit` counts steps of 5 km/h.
int speed_kmh(std::uint8_t speed_limit);

/// The `speed_limit` of a speed in km/h, to the nearest step (halves to
/// even); none when it leaves 0..255.
std::optional<std::uint8_t> stored_speed(std::int32_t kmh);

/// The gradient in ‰ a `gradient` byte holds: the byte less 100, so 0 reads
/// as -100 ‰.
int stored_gradient_permille(std::uint8_t gradient);

/// A cell's gradient in ‰; none for 0, a cell the gradient fill never reached.
std::optional<int> gradient_permille(std::uint8_t gradient);

/// The `gradient` byte of a gradient in ‰: the low 8 bits of gradient + 100.
std::uint8_t stored_gradient(std::int64_t permille);

/// The train's start clock (row 86's hours, minutes, seconds) in seconds
/// since midnight; hours past 23 are kept.
std::int64_t start_clock_seconds(const RecordTable& table);

/// What a station's kind code does in the grid, by the train reader's rule:
/// a code below 25 gives the station a stop marker and, but for 5 and 6,
/// approach cells; 5 and 6 reach from the full length before the position to
/// 150 m after it, 7 and 8 the full length on both sides. Whatever else the
/// code means is the simulator's.
enum class StationKind : std::uint8_t {
  stop,                   // 0 to 4, 9 to 24
  stop_without_approach,  // 5, 6
  stop_wide,              // 7, 8
  run_through,            // 25 and above: no stop marker
};

StationKind station_kind(std::uint8_t kind);

/// The kind's name for a person, in English (marked for the catalogue).
const char* station_kind_name(StationKind kind);

/// The left and right speed a maximum-speed indicator board's value holds.
struct SpeedPair {
  int left_kmh = 0;
  int right_kmh = 0;
};

/// A board's value packs round-half-even(right / 5 + left × 20): for speeds in
/// steps of 5 km/h, the hundreds give the left speed's steps, the rest the right.
SpeedPair unpack_speed_pair(std::int16_t packed);

/// The packed value of a left and right speed; none when it leaves 16 bits.
std::optional<std::int16_t> pack_speed_pair(std::int32_t left_kmh, std::int32_t right_kmh);

/// The row the next indication-board text would take. The texts go down from
/// row 80, one row each: a row belongs to them while a board cell of `grid`
/// names it or it holds a text and nothing else (a board whose cell a later
/// stop marker took). Without a grid only the second rule speaks.
std::int32_t sign_row_after_boards(const RecordTable& table, const CellGrid* grid);

/// The rows that hold stations, in order. Stations go up from row 1 and stay
/// below `sign_row` (row 1 always has room); every row from 1 to the last one
/// there that holds anything is a station, the last one perhaps a record the
/// reading stopped in.
std::vector<std::int32_t> station_rows(const RecordTable& table, std::int32_t sign_row);

/// The same, below the boards `sign_row_after_boards` finds.
std::vector<std::int32_t> station_rows(const RecordTable& table, const CellGrid* grid);

}  // namespace scenario
