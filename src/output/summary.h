#pragma once

// What `dump --summary` tells of a scenario's files: the extent of the plan
// geometry, the objects of the cell grid by kind, the stations and board
// texts of the record table. The command prints it as text or JSON.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/cell_grid.h"
#include "model/record_table.h"
#include "output/decode.h"

namespace scenario {

struct GeometrySummary {
  std::size_t metres = 0;
  std::size_t written_metres = 0;  // metres that hold a value
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

struct GridSummary {
  std::size_t cells = 0;
  std::map<std::uint8_t, std::size_t> kind_counts;
};

struct StationSummary {
  std::int32_t row = 0;
  const TableRow* record = nullptr;
  std::optional<std::int32_t> stop_cell;  // its stop marker's cell, in a grid at hand
};

struct TableSummary {
  std::vector<StationSummary> stations;
  std::vector<std::int32_t> board_rows;  // in row order
  std::int64_t start_clock_seconds = 0;
};

struct ScenarioSummary {
  std::optional<GeometrySummary> geometry;
  std::optional<GridSummary> grid;
  std::optional<TableSummary> table;
};

/// The summary of whichever files are at hand; the grid lends the stations
/// their stop cells and the boards their rows.
ScenarioSummary summarize(const RecordTable* table, const CellGrid* grid,
                          const DecodedGeometry* geometry);

}  // namespace scenario
