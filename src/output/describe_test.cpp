/*
 * Checks the describe helpers on cells written by the placement functions, so object_details is
 * tested as the inverse of their packing. Each case gives a cell with its English and Italian
 * texts. The tests also check row roles for a hand-filled table, and the stamp notes for a table
 * that is named but not stamped.
 */
#include "output/describe.h"

#include <gtest/gtest.h>

#include "model/build_status.h"
#include "model/placement.h"

namespace scenario {
namespace {

TEST(ObjectDetails, UnpacksWhatThePlacementPacked) {
  CellGrid grid = make_cell_grid(200000);
  BuildStatus status;
  RecordTable table;
  // A cp1252 byte, expected back as UTF-8 in case 500.
  table.rows[80].text = "Citt\xE0 Alta";
  memo_segnale(grid, status, 127000, 2, 4, 1, 0, 0, 1, 3, 1, 0, 0);
  memo_indicatori_v_max(grid, status, 130200, 100, 105, 110, 2, 100, 105, 110, 2);
  memo_indicatori_v_max(grid, status, 131200, 100, 105, 110, 0, 120, 105, 110, 1);
  memo_rallentamento(grid, status, 180950, 40, 200, 0, 1, 40);
  // Set by hand: row 80 lies inside the table, and row 200 is past its end.
  grid[500].kind = cell_kind::kIndicationBoard;
  grid[500].val_a = 80;
  grid[501].kind = cell_kind::kIndicationBoard;
  grid[501].val_a = 200;
  // The placements must all succeed before their cells are read.
  ASSERT_EQ(status.code, status::kNone);

  // A cell comes from a position p as p / 50 + 1. So 127000 gives 2541, 130200 gives 2605, 131200
  // gives 2625 and 180950 gives 3620. The slowdown's other cells are set by memo_rallentamento.
  const struct {
    std::int32_t cell;
    const char* details;
    const char* italian;
  } cases[] = {
      {2541, "left type 2 (4,1,0), right type 1 (3,1,0), rapp 0",
       "tipo sinistro 2 (4,1,0), tipo destro 1 (3,1,0), rapp 0"},
      {2605, "a 100, b 105, c 110 km/h; stripes 2/2", "a 100, b 105, c 110 km/h; strisce 2/2"},
      {2625, "a 100/120, b 105, c 110 km/h; stripes 0/1", "a 100/120, b 105, c 110 km/h; strisce 0/1"},
      {3620, "40 km/h, right 40 km/h", "40 km/h, destra 40 km/h"},
      {3596, "40 km/h, right 40 km/h", "40 km/h, destra 40 km/h"},
      {3592, "pre-warning 4 of 4 before the warning board",
       "preavviso 4 di 4 prima del cartello di avviso"},
      {500, "Citt\xC3\xA0 Alta", "Citt\xC3\xA0 Alta"},
      {501, "row 200 (outside the table)", "riga 200 (fuori dalla tabella)"},
  };
  for (const auto& c : cases) {
    // The streamed cell number says which case failed.
    EXPECT_EQ(object_details(grid[c.cell], table, Language::english), c.details) << c.cell;
    EXPECT_EQ(object_details(grid[c.cell], table, Language::italian), c.italian) << c.cell;
  }
}

TEST(RowRoles, StationsBoardTextsHeadersAndRowsThatFitNeither) {
  RecordTable table;
  table.rows[1].num_c = 1500;
  table.rows[1].text = "Miralto";
  table.rows[2].text = "Passo";  // the last station, stopped after its name
  table.rows[80].text = "(Km 1+000)";
  table.rows[79].kind = 3;  // a stray row where only boards' texts go
  // There is no grid, so the board rows come from the table alone.
  const RowRoles roles = row_roles(table, nullptr);
  EXPECT_STREQ(roles[0], "unused");
  EXPECT_STREQ(roles[1], "station");
  EXPECT_STREQ(roles[2], "station");
  EXPECT_STREQ(roles[3], "empty");
  EXPECT_STREQ(roles[79], "other");
  EXPECT_STREQ(roles[80], "board-text");
  EXPECT_STREQ(roles[81], "progressive");
  EXPECT_STREQ(roles[85], "scenario-header");
  // A station whose num_d is 0 reads "none", and its default byte_b reads as 0 s standing.
  EXPECT_EQ(row_readings(table, 1, roles[1]),
            (std::vector<std::pair<std::string, std::string>>{{"time", "none"}, {"stand_s", "0"}}));
}

TEST(StampNotes, NameWhatDoesNotFitTheScenariosNames) {
  RecordTable table;
  CellGrid grid = make_cell_grid(1000);
  // The rows are named to match the arguments, so no name note appears. The stamps stay unset, and
  // each of the two table places gives a note.
  name_scenario(table, "Abc", "12");
  EXPECT_EQ(stamp_notes("Abc", "12", &table, nullptr, Language::english),
            (std::vector<std::string>{"row 85 word_a is 0, not the stamp 610",
                                      "row 85 num_d is 0, the names give 33220"}));
  grid[1].val_a = 5121;
  grid[1].val_b = 2427;
  // There is no table, so the differing base name is never compared. An empty result shows that
  // these cell 1 values are what stamp_mismatches wants for the names given.
  EXPECT_TRUE(stamp_notes("abc", "12", nullptr, &grid, Language::english).empty());
}

}  // namespace
}  // namespace scenario
