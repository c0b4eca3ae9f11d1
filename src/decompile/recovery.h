#pragma once

// The state the recovery of each reader shares, and each one's steps. The
// readers' rules run backwards one file each: the line's header, curves and
// gradients with the train's header and fills (recover_header.cpp), tunnels
// (recover_tunnels.cpp), boards and restrictions (recover_boards.cpp),
// stations (recover_stations.cpp) and signals with the order of the train's
// objects (recover_signals.cpp). Internal to decompile/.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "decompile/recover.h"

namespace scenario::recovery {

using Numbers = std::vector<std::int64_t>;
// The approach codes an entry writes: (cell, code).
using Writes = std::vector<std::pair<std::int64_t, std::int64_t>>;

constexpr std::int64_t kCodeReductionValue = 180;

inline RecoveredEntry entry(std::string keyword, Numbers numbers, std::string section = "") {
  RecoveredEntry e;
  e.keyword = std::move(keyword);
  e.numbers = std::move(numbers);
  e.section = std::move(section);
  return e;
}

inline RecoveredEntry text_entry(std::string keyword, Numbers numbers, std::string text,
                                 std::string section) {
  RecoveredEntry e = entry(std::move(keyword), std::move(numbers), std::move(section));
  e.has_text = true;
  e.text = std::move(text);
  return e;
}

// The position whose `cell_index` is the cell: its centre.
inline std::int64_t centre_of(std::int32_t cell) { return (std::int64_t{cell} - 1) * 50; }

// The position whose `lower_cell_index` is the cell.
inline std::int64_t lower_of(std::int32_t cell) { return std::int64_t{cell} * 50; }

inline std::string cell_place(std::int32_t cell) { return "cell " + std::to_string(cell); }

// A stop marker is written without the free test, over whatever the cell
// held: only `kind` and `val_a` change, so the other values of a signal
// (one with a timer or a fourth value) or of an indicator board stay.
enum class Under { nothing, signal, indicator, pre_warning, warning_board, start_board };

// The restrictions, and whether they go before the stations: a station's
// stop marker is written over whatever its cell holds, so a start or
// warning board or a pre-warning cell under one means the restriction came
// first.
struct RestrictionEntries {
  std::vector<RecoveredEntry> entries;
  bool before_stations = false;
};

/// The files being read back and what is recovered so far.
struct Recovery {
  Recovery(const DecodedScenario& files, const std::set<std::int32_t>& reduction_entries);

  void note(std::string where, std::string what) {
    out.notes.push_back({std::move(where), std::move(what)});
  }
  TableRow& row(int index) { return table.rows[static_cast<std::size_t>(index)]; }
  const TableRow& row(int index) const { return table.rows[static_cast<std::size_t>(index)]; }

  const DecodedScenario& files;
  RecordTable table;
  CellGrid grid;  // cell 1's stamps cleared
  mutable std::optional<std::set<std::int32_t>> ends_of_start_boards;
  const std::set<std::int32_t>& reductions;
  std::int32_t n = 0;
  std::int64_t line_length = 0;
  std::int32_t sign_row = table_row::kFirstSign;
  bool header_entry_stops = false;
  bool train_stops = false;
  bool last_station_ends_reading = false;
  std::vector<RecoveredEntry> stations;
  std::vector<Writes> station_writes;
  Recovered out;
};

// Header, curves and gradients; the train's header and fills.
/// Length, progressives, backgrounds and signal repetition: rows 84 to 86.
void recover_line_header(Recovery& state);
/// The curves, from the plan geometry metre by metre.
void recover_geometry(Recovery& state);
/// The gradient points, from the cells' fill.
void recover_gradients(Recovery& state, bool final_fill);
/// Coaches, braked mass, sand and clock: rows 84 and 86.
void recover_train_header(Recovery& state);
/// The speed and adhesion points, from the cells' fills.
void recover_train_fills(Recovery& state, bool final_fill, bool line_stops);

// Tunnels.
/// The tunnels: runs of one type and their markers.
void recover_tunnels(Recovery& state);

// Boards and restrictions.
/// What a stop marker in cell c was written over.
Under under_stop_marker(const Recovery& state, std::int32_t c);
/// The maximum-speed indicator boards (kind 6).
void recover_indicators(Recovery& state);
/// The indication boards (kind 14), in the order of their text rows.
void recover_boards(Recovery& state);
/// The restrictions: start, end, warning and pre-warning cells.
RestrictionEntries restriction_entries(const Recovery& state);

// Stations.
/// The stations, row by row, and the approach cells each marks.
void recover_stations(Recovery& state);

// Signals, and the order of the train's objects.
/// Stations, signals, restrictions and code-reduction points, in an order that gives each approach
/// cell its code.
void recover_train_objects(Recovery& state);

}  // namespace scenario::recovery
