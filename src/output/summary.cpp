/*
 * Builds the data for a summary from whichever of table, grid and geometry is given. It gives the
 * extent of the geometry over the metres that hold a value, the count of grid cells for each kind,
 * and the station and board-text rows found through row_roles. The grid pass runs first, so each
 * station can be given the cell of the stop marker that names its row.
 */
#include "output/summary.h"

#include <algorithm>

#include "model/meanings.h"
#include "output/describe.h"

namespace scenario {
namespace {

GeometrySummary summarize_geometry(const DecodedGeometry& geometry) {
  GeometrySummary out;
  out.metres = geometry.x.size();
  for (std::size_t m = 0; m < geometry.x.size(); ++m) {
    // Only the x tag decides whether a metre counts. y is read at the same index.
    if (geometry.x[m].tag == GeometryTag::empty) continue;
    const double x = geometry.x[m].value, y = geometry.y[m].value;
    // The first written metre seeds the extent, so the default zeros never enter it. Values of -3
    // and 7 give min_x -3, not 0.
    if (out.written_metres++ == 0) {
      out.min_x = out.max_x = x;
      out.min_y = out.max_y = y;
    }
    out.min_x = std::min(out.min_x, x);
    out.max_x = std::max(out.max_x, x);
    out.min_y = std::min(out.min_y, y);
    out.max_y = std::max(out.max_y, y);
  }
  return out;
}

}  // namespace

ScenarioSummary summarize(const RecordTable* table, const CellGrid* grid,
                          const DecodedGeometry* geometry) {
  ScenarioSummary out;
  if (geometry != nullptr) out.geometry = summarize_geometry(*geometry);
  // emplace keeps the first marker for a row, so a later marker naming the same row is not
  // recorded.
  std::map<std::int32_t, std::int32_t> stop_cells;  // station row -> its stop marker's cell
  if (grid != nullptr) {
    GridSummary counts;
    counts.cells = grid->cells.size();
    for (std::size_t i = 0; i < grid->cells.size(); ++i) {
      const TrackCell& cell = grid->cells[i];
      // operator[] creates a kind's entry at 0 on first sight, so only kinds that are present
      // appear.
      ++counts.kind_counts[cell.kind];
      if (cell.kind == cell_kind::kStopMarker) {
        stop_cells.emplace(cell.val_a, static_cast<std::int32_t>(i));
      }
    }
    out.grid = std::move(counts);
  }
  if (table != nullptr) {
    TableSummary rows;
    const RowRoles roles = row_roles(*table, grid);
    // Only rows 1 to kFirstSign are looked at; row 0 and the header rows are skipped.
    for (std::int32_t r = 1; r <= table_row::kFirstSign; ++r) {
      const std::string_view role = roles[static_cast<std::size_t>(r)];
      if (role == "station") {
        // `record` points into *table, so it is valid only while the table lives.
        StationSummary station{r, &table->rows[static_cast<std::size_t>(r)], std::nullopt};
        if (const auto stop = stop_cells.find(r); stop != stop_cells.end()) {
          station.stop_cell = stop->second;
        }
        rows.stations.push_back(station);
      } else if (role == "board-text") {
        rows.board_rows.push_back(r);
      }
    }
    rows.start_clock_seconds = start_clock_seconds(*table);
    out.table = std::move(rows);
  }
  return out;
}

}  // namespace scenario
