/*
 * Converts the raw bytes and words stored in cells and table rows into speeds, gradients, a start
 * clock and packed board speeds, and back again where a writer needs it. It also decides which
 * record-table rows are stations. Board texts are peeled off from row 80 downward first, and the
 * stations are whatever remains below them from row 1 upward.
 */
#include "model/meanings.h"

#include <algorithm>
#include <limits>
#include <set>

#include "language/translate.h"
#include "model/rounding.h"

namespace scenario {
namespace {

constexpr int kSpeedStep = 5;         // km/h a unit of `speed_limit` stands for
constexpr int kGradientOffset = 100;  // `gradient` holds the gradient + 100

// The index is not checked, so callers must pass a row that exists in the table.
const TableRow& row_at(const RecordTable& table, std::int32_t index) {
  return table.rows[static_cast<std::size_t>(index)];
}

// Copies the row, clears its text and compares the copy with a default row, so any nonzero number
// makes the row more than text.
bool holds_text_alone(const TableRow& row) {
  if (row.text.empty()) return false;
  TableRow numbers = row;
  numbers.text.clear();
  return numbers == TableRow{};
}

}  // namespace

// Checked in this order, so 25 and above always run through. Only 5, 6, 7 and 8 are singled out
// below that, and every other code under 25 is a plain stop.
StationKind station_kind(std::uint8_t kind) {
  constexpr std::uint8_t kFirstRunThrough = 25;
  if (kind >= kFirstRunThrough) return StationKind::run_through;
  if (kind == 5 || kind == 6) return StationKind::stop_without_approach;
  if (kind == 7 || kind == 8) return StationKind::stop_wide;
  return StationKind::stop;
}

const char* station_kind_name(StationKind kind) {
  switch (kind) {
    case StationKind::stop: return N_("stop");
    case StationKind::stop_without_approach: return N_("stop without approach codes");
    case StationKind::stop_wide: return N_("stop, extent twice the length");
    case StationKind::run_through: return N_("runs through");
  }
  return "";
}

int speed_kmh(std::uint8_t speed_limit) { return int{speed_limit} * kSpeedStep; }

std::optional<std::uint8_t> stored_speed(std::int32_t kmh) {
  // Traced: 162 gives 32.4 and stores 32. 1277 gives 255.4 and stores 255. 1278 gives 255.6,
  // rounds to 256 and is refused. -2 rounds to 0, and -3 rounds to -1 and is refused.
  const std::int64_t units = round_half_even(kmh / static_cast<double>(kSpeedStep));
  if (units < 0 || units > 255) return std::nullopt;
  return static_cast<std::uint8_t>(units);
}

int stored_gradient_permille(std::uint8_t gradient) { return int{gradient} - kGradientOffset; }

std::optional<int> gradient_permille(std::uint8_t gradient) {
  if (gradient == 0) return std::nullopt;
  return stored_gradient_permille(gradient);
}

// Only the low 8 bits are kept, so -8 gives 92 and 156 wraps from 256 to 0.
std::uint8_t stored_gradient(std::int64_t permille) { return low8(permille + kGradientOffset); }

std::int64_t start_clock_seconds(const RecordTable& table) {
  const TableRow& train = row_at(table, table_row::kTrainHeader);
  // Computed in 64 bits with no range check, so 25 h 1 min 2 s gives 90062 and a negative hour
  // gives negative seconds.
  return (std::int64_t{train.word_c} * 60 + train.word_d) * 60 + train.word_e;
}

SpeedPair unpack_speed_pair(std::int16_t packed) {
  // Integer division truncates toward zero. 2024 unpacks to 20 and 24 steps, which is 100 and 120
  // km/h, and -32700 unpacks to -1635 and 0.
  return {packed / 100 * kSpeedStep, packed % 100 * kSpeedStep};
}

// An integer product and a floating quotient, as the placement computes it.
std::optional<std::int16_t> pack_speed_pair(std::int32_t left_kmh, std::int32_t right_kmh) {
  // Traced: left 100 and right 120 give 2000 + 24 = 2024. A right speed of 2 adds 0.4, which
  // rounds away.
  const std::int64_t packed = round_half_even(right_kmh / 5.0 +
                                              static_cast<double>(std::int64_t{left_kmh} * 20));
  // 1640 km/h on the left packs to 32800, above 32767, so nothing is returned.
  if (packed < std::numeric_limits<std::int16_t>::min() ||
      packed > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(packed);
}

std::int32_t sign_row_after_boards(const RecordTable& table, const CellGrid* grid) {
  std::set<std::int32_t> named;
  if (grid != nullptr) {
    for (std::int32_t c = 0; c <= grid->last_index(); ++c) {
      const TrackCell& cell = (*grid)[c];
      if (cell.kind == cell_kind::kIndicationBoard) named.insert(cell.val_a);
    }
  }
  // Row 1 is a station's even when 79 boards reach row 2.
  std::int32_t r = table_row::kFirstSign;
  while (r > table_row::kFirstStation &&
         (named.count(r) != 0 || holds_text_alone(row_at(table, r)))) {
    --r;
  }
  return r;
}

std::vector<std::int32_t> station_rows(const RecordTable& table, std::int32_t sign_row) {
  // The last usable row sits one below both sign_row and the first sign row, but never below row
  // 1; a sign_row of 78 gives 77.
  const std::int32_t last_room =
      std::max(std::min(sign_row, table_row::kFirstSign) - 1, table_row::kFirstStation);
  std::int32_t last = 0;
  for (std::int32_t r = table_row::kFirstStation; r <= last_room; ++r) {
    // Only the highest nonempty row counts, so empty rows between stations stay in the list. A
    // table with no station at all gives an empty list.
    if (!(row_at(table, r) == TableRow{})) last = r;
  }
  std::vector<std::int32_t> rows;
  for (std::int32_t r = table_row::kFirstStation; r <= last; ++r) rows.push_back(r);
  return rows;
}

std::vector<std::int32_t> station_rows(const RecordTable& table, const CellGrid* grid) {
  return station_rows(table, sign_row_after_boards(table, grid));
}

}  // namespace scenario
