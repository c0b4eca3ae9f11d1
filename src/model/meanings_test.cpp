#include "model/meanings.h"

#include <gtest/gtest.h>

#include "model/placement.h"
#include "model/stamps.h"

namespace scenario {
namespace {

TEST(Meanings, SpeedAndGradientOfACell) {
  EXPECT_EQ(speed_kmh(0), 0);
  EXPECT_EQ(speed_kmh(32), 160);
  EXPECT_EQ(speed_kmh(255), 1275);
  // Halves go to the even step, as the train reader rounds them.
  EXPECT_EQ(stored_speed(162), std::optional<std::uint8_t>(32));
  EXPECT_EQ(stored_speed(167), std::optional<std::uint8_t>(33));
  EXPECT_EQ(stored_speed(1277), std::optional<std::uint8_t>(255));
  EXPECT_EQ(stored_speed(1278), std::nullopt);
  EXPECT_EQ(stored_speed(-2), std::optional<std::uint8_t>(0));
  EXPECT_EQ(stored_speed(-3), std::nullopt);

  // 0 is a cell the gradient fill never reached: no gradient, though the
  // byte reads as -100 per mille.
  EXPECT_EQ(gradient_permille(0), std::nullopt);
  EXPECT_EQ(stored_gradient_permille(0), -100);
  EXPECT_EQ(gradient_permille(100), std::optional<int>(0));
  EXPECT_EQ(gradient_permille(112), std::optional<int>(12));
  EXPECT_EQ(gradient_permille(255), std::optional<int>(155));
  EXPECT_EQ(stored_gradient(-8), 92);
  EXPECT_EQ(stored_gradient(-100), 0);
  EXPECT_EQ(stored_gradient(156), 0);  // the low 8 bits only
}

TEST(Meanings, StartClockKeepsHoursPastTheDay) {
  RecordTable table;
  TableRow& train = table.rows[table_row::kTrainHeader];
  train.word_c = 25;
  train.word_d = 1;
  train.word_e = 2;
  EXPECT_EQ(start_clock_seconds(table), 25 * 3600 + 62);
  train.word_c = -1;
  train.word_d = 0;
  train.word_e = 0;
  EXPECT_EQ(start_clock_seconds(table), -3600);
}

TEST(Meanings, SpeedPairUnpacksWhatThePlacementPacked) {
  const struct {
    std::int32_t left, right;
  } cases[] = {{100, 100}, {100, 120}, {5, 0}, {0, 95}, {1635, 0}, {-1635, 0}};
  for (const auto& c : cases) {
    const std::optional<std::int16_t> packed = pack_speed_pair(c.left, c.right);
    ASSERT_TRUE(packed) << c.left << "/" << c.right;
    EXPECT_EQ(unpack_speed_pair(*packed).left_kmh, c.left);
    EXPECT_EQ(unpack_speed_pair(*packed).right_kmh, c.right);
  }
  EXPECT_EQ(pack_speed_pair(100, 120), std::optional<std::int16_t>(2024));
  EXPECT_EQ(pack_speed_pair(1640, 0), std::nullopt);  // past 16 bits: nothing is written
  EXPECT_EQ(pack_speed_pair(-1635, 0), std::optional<std::int16_t>(-32700));
}

// A table as the readers leave it: stations up from row 1, board texts down
// from row 80, each board's cell naming its row.
struct Rows {
  RecordTable table;
  CellGrid grid = make_cell_grid(10000);
  std::int32_t next_cell = 10;
  void station(std::int32_t row, std::int32_t at, const char* name) {
    table.rows[static_cast<std::size_t>(row)].num_c = at;
    table.rows[static_cast<std::size_t>(row)].text = name;
  }
  void board(std::int32_t row, const char* text, bool with_cell = true) {
    table.rows[static_cast<std::size_t>(row)].text = text;
    if (!with_cell) return;
    grid[next_cell].kind = cell_kind::kIndicationBoard;
    grid[next_cell++].val_a = static_cast<std::int16_t>(row);
  }
};

std::vector<std::int32_t> span(std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> rows;
  for (std::int32_t r = first; r <= last; ++r) rows.push_back(r);
  return rows;
}

TEST(StationRows, TheRowsTheReadersWroteStationsTo) {
  Rows plain;
  plain.station(1, 1500, "Miralto");
  plain.station(2, 9000, "Passo");
  plain.board(80, "(Km 1+000)");
  plain.board(79, "(Km 2+000)");
  EXPECT_EQ(sign_row_after_boards(plain.table, &plain.grid), 78);
  EXPECT_EQ(station_rows(plain.table, &plain.grid), span(1, 2));
  EXPECT_EQ(station_rows(plain.table, nullptr), span(1, 2));

  // The last station's record stopped the reading after its name, its
  // numbers all 0: still a station, and no board's text.
  Rows stopped = plain;
  stopped.table.rows[3].text = "Fermata";
  EXPECT_EQ(station_rows(stopped.table, &stopped.grid), span(1, 3));
  EXPECT_EQ(station_rows(stopped.table, nullptr), span(1, 3));

  // A board whose cell a stop marker took keeps its text among the boards'.
  Rows covered = plain;
  covered.board(78, "(Km 3+000)", false);
  EXPECT_EQ(sign_row_after_boards(covered.table, &covered.grid), 77);
  EXPECT_EQ(station_rows(covered.table, &covered.grid), span(1, 2));

  // A board with an empty text is known by its cell alone.
  Rows empty_text = plain;
  empty_text.board(78, "");
  EXPECT_EQ(sign_row_after_boards(empty_text.table, &empty_text.grid), 77);
}

TEST(StationRows, RowOneStaysAStationsWhenTheBoardsReachRowTwo) {
  Rows full;
  for (std::int32_t r = 80; r >= 2; --r) full.board(r, "(Km)");
  EXPECT_EQ(sign_row_after_boards(full.table, &full.grid), 1);
  EXPECT_TRUE(station_rows(full.table, &full.grid).empty());
  full.station(1, 1500, "Miralto");
  EXPECT_EQ(station_rows(full.table, &full.grid), span(1, 1));
  // A text alone in row 1 is a station, never a board's.
  full.table.rows[1] = TableRow{};
  full.table.rows[1].text = "Fermata";
  EXPECT_EQ(station_rows(full.table, nullptr), span(1, 1));
}

TEST(StampMismatches, EveryPlaceAgainstTheNames) {
  RecordTable table;
  name_scenario(table, "Abc", "12");
  CellGrid grid = make_cell_grid(1000);
  ASSERT_EQ(stamp_headers(table, grid), std::nullopt);
  EXPECT_TRUE(stamp_mismatches("Abc", "12", &table, &grid).empty());

  const std::vector<StampMismatch> other = stamp_mismatches("Abd", "12", &table, &grid);
  ASSERT_EQ(other.size(), 2u);
  EXPECT_EQ(other[0].place, StampPlace::table_code);
  EXPECT_EQ(other[1].place, StampPlace::grid_code);
  EXPECT_STREQ(stamp_place_name(other[1].place), "cell 1 val_b");

  table.rows[table_row::kScenarioHeader].word_a = 0;
  grid[1].val_a = 7;
  const std::vector<StampMismatch> markers = stamp_mismatches("Abc", "12", &table, &grid);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].place, StampPlace::table_marker);
  EXPECT_EQ(markers[0].found, 0);
  EXPECT_EQ(markers[0].expected, 610);
  EXPECT_EQ(markers[1].place, StampPlace::grid_marker);
  EXPECT_EQ(markers[1].expected, 5121);
  // Either file may be left out; a grid without cell 1 has no stamps.
  EXPECT_EQ(stamp_mismatches("Abc", "12", &table, nullptr).size(), 1u);
  CellGrid one_cell;
  one_cell.cells.resize(1);
  EXPECT_TRUE(stamp_mismatches("Abc", "12", nullptr, &one_cell).empty());
}

}  // namespace
}  // namespace scenario
