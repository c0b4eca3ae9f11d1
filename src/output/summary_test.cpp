/*
 * Checks summarize on a hand-built table and grid. A station gets a stop cell only when a grid is
 * given and a stop marker names its row. Board rows come out in row order, and the geometry extent
 * leaves out empty metres.
 */
#include "output/summary.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

TEST(Summary, StationsWithTheirStopCellsAndBoardRowsInRowOrder) {
  RecordTable table;
  table.rows[1].num_c = 1500;
  table.rows[1].text = "Miralto";
  table.rows[2].text = "Passo";  // a last station the reading stopped in
  table.rows[79].text = "(Km 2+000)";
  table.rows[80].text = "(Km 1+000)";
  // The start clock is expected as 6 × 3600 seconds from this field.
  table.rows[table_row::kTrainHeader].word_c = 6;
  CellGrid grid = make_cell_grid(2000);
  // The marker names row 1 only, so row 2 gets no stop cell.
  grid[30].kind = cell_kind::kStopMarker;
  grid[30].val_a = 1;
  // The board names row 80. Row 79 is still expected among the board rows.
  grid[31].kind = cell_kind::kIndicationBoard;
  grid[31].val_a = 80;

  const ScenarioSummary with_grid = summarize(&table, &grid, nullptr);
  ASSERT_TRUE(with_grid.table);
  ASSERT_EQ(with_grid.table->stations.size(), 2u);
  EXPECT_EQ(with_grid.table->stations[0].stop_cell, std::optional<std::int32_t>(30));
  EXPECT_EQ(with_grid.table->stations[1].row, 2);
  EXPECT_EQ(with_grid.table->stations[1].stop_cell, std::nullopt);
  EXPECT_EQ(with_grid.table->board_rows, (std::vector<std::int32_t>{79, 80}));
  EXPECT_EQ(with_grid.table->start_clock_seconds, 6 * 3600);
  ASSERT_TRUE(with_grid.grid);
  EXPECT_EQ(with_grid.grid->kind_counts.at(cell_kind::kStopMarker), 1u);
  EXPECT_FALSE(with_grid.geometry);

  // Without a grid there are no stop cells and no grid summary.
  const ScenarioSummary table_alone = summarize(&table, nullptr, nullptr);
  EXPECT_EQ(table_alone.table->stations[0].stop_cell, std::nullopt);
  EXPECT_FALSE(table_alone.grid);
}

TEST(Summary, GeometryExtentCountsOnlyWrittenMetres) {
  DecodedGeometry geometry;
  // The empty first metre counts toward `metres` but not toward the extent.
  geometry.x = {{GeometryTag::empty, 0}, {GeometryTag::real, -3}, {GeometryTag::int16, 7}};
  geometry.y = {{GeometryTag::empty, 0}, {GeometryTag::real, 2}, {GeometryTag::int16, -1}};
  const GeometrySummary g = *summarize(nullptr, nullptr, &geometry).geometry;
  EXPECT_EQ(g.metres, 3u);
  EXPECT_EQ(g.written_metres, 2u);
  EXPECT_EQ(g.min_x, -3);
  EXPECT_EQ(g.max_x, 7);
  EXPECT_EQ(g.min_y, -1);
  EXPECT_EQ(g.max_y, 2);
}

}  // namespace
}  // namespace scenario
