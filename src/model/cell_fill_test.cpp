#include "model/cell_fill.h"

#include <gtest/gtest.h>

#include "model/meanings.h"

namespace scenario {
namespace {

// The grid a `check` run reads a source without a valid length over holds
// every cell of the longest line: whatever a reader asks for is there, and
// `cells` is the whole line the encoder, `diff` and the decompiler walk.
TEST(CellGrid, HoldsEveryCellOfTheLongestLine) {
  CellGrid grid = make_cell_grid(kLongestLine);
  EXPECT_EQ(grid.last_index(), 20140);
  EXPECT_EQ(grid.cells.size(), static_cast<std::size_t>(grid.last_index()) + 1);
  const CellGrid& seen = grid;
  grid[grid.last_index()].kind = cell_kind::kSignal;
  EXPECT_EQ(&seen[grid.last_index()], &grid.cells.back());  // a reference, not a copy
}

// Fills and the board search stay inside 0..N whatever range they are given.
TEST(CellFill, FillsAndSearchesStayInsideTheGrid) {
  CellGrid grid = make_cell_grid(0);  // cells 0..140
  const std::int32_t last = grid.last_index();
  fill_cells(grid, &TrackCell::gradient, -5, 3, 7);
  fill_cells(grid, &TrackCell::speed_limit, last - 1, std::int64_t{last} + 50, 9);
  fill_cells(grid, &TrackCell::adhesion, 20, 20, 1);  // an empty range writes nothing
  for (std::int32_t c = 0; c <= last; ++c) {
    EXPECT_EQ(grid[c].gradient, c < 3 ? 7 : 0) << c;
    EXPECT_EQ(grid[c].speed_limit, c >= last - 1 ? 9 : 0) << c;
    EXPECT_EQ(grid[c].adhesion, 0) << c;
  }
  EXPECT_EQ(next_board_cell(grid, -3, last + 10), last + 11);
  grid[last].kind = cell_kind::kWarningBoard;
  grid[5].kind = cell_kind::kSignal;
  EXPECT_EQ(next_board_cell(grid, -3, last + 10), last);
  grid[5].kind = cell_kind::kStartBoard;
  EXPECT_EQ(next_board_cell(grid, -3, last + 10), 5);
  EXPECT_EQ(next_board_cell(grid, 6, last - 1), last);
}

}  // namespace
}  // namespace scenario
