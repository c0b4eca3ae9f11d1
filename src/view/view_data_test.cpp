/*
 * Tests view_data_json by filling a ViewInput around a grid made for length 20000, serializing it
 * and parsing the JSON back with nlohmann::json to check each field. SetUp places a stop marker, a
 * signal and an indication board in the grid and fills the table rows they refer to. Each test
 * then changes input_ before calling data(), which serializes again on every call, so changes made
 * after a call show only in the next one.
 */
#include "view/view_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/placement.h"

namespace scenario {
namespace {

using nlohmann::json;

class ViewData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expectations below take 540 as this grid's last cell.
    input_.grid = make_cell_grid(20000);
    CellGrid& grid = *input_.grid;
    // Stopping three cells short leaves cells 538 to 540 at their defaults, which is why both the
    // gradient and the speed profiles end with a change point at 538; the gradient also changes at
    // cell 100.
    for (std::int32_t c = 0; c <= grid.last_index() - 3; ++c) {
      grid[c].gradient = c < 100 ? 100 : 108;
      grid[c].speed_limit = 20;
    }
    // Two adjacent tunnel cells are expected to come out as a single tunnel from 200 to 201.
    grid[200].tunnel = 1;
    grid[201].tunnel = 1;
    BuildStatus status;
    memo_segnale(grid, status, 4000, 2, 4, 1, 0, 0, 1, 3, 1, 0, 0);  // cell 81
    // The stop marker's val_a points at table row 1, which makes Porto the station whose stop is
    // cell 44.
    grid[44].kind = cell_kind::kStopMarker;
    grid[44].val_a = 1;
    // The board's val_a of 80 selects row 80, whose text becomes the board's details.
    grid[140].kind = cell_kind::kIndicationBoard;
    grid[140].val_a = 80;
    input_.table.rows[1].text = "Porto";
    input_.table.rows[1].num_a = 1850;
    input_.table.rows[1].num_b = 2250;
    input_.table.rows[1].num_c = 2050;
    // 8 * 3600 + 2 * 60 = 28920, the station time the first test expects.
    input_.table.rows[1].num_d = 8 * 3600 + 2 * 60;
    input_.table.rows[80].text = "VERSO LAGO";
    // Row 84's num_b carries the line length, 20000 here.
    input_.table.rows[84].num_b = 20000;
  }

  json data() { return json::parse(view_data_json(input_)); }

  ViewInput input_;
};

TEST_F(ViewData, GivesTheLineItsObjectsAndItsStations) {
  const json d = data();
  EXPECT_EQ(d["length"], 20000);
  EXPECT_EQ(d["lastCell"], 540);
  EXPECT_EQ(d["gradient"], json::parse("[[0,0],[100,8],[538,null]]"));
  EXPECT_EQ(d["speed"], json::parse("[[0,100],[538,0]]"));
  ASSERT_EQ(d["tunnels"].size(), 1u);
  EXPECT_EQ(d["tunnels"][0]["from"], 200);
  EXPECT_EQ(d["tunnels"][0]["to"], 201);
  // Objects come in cell order: the stop marker at 44, the signal at 81, the board at 140.
  ASSERT_EQ(d["objects"].size(), 3u);
  EXPECT_EQ(d["objects"][0]["name"], "stop-marker");
  EXPECT_EQ(d["objects"][1]["name"], "signal");
  EXPECT_EQ(d["objects"][1]["cell"], 81);
  EXPECT_EQ(d["objects"][2]["details"], "VERSO LAGO");
  // The board's row is no station, though it holds a text.
  ASSERT_EQ(d["stations"].size(), 1u);
  EXPECT_EQ(d["stations"][0]["name"], "Porto");
  EXPECT_EQ(d["stations"][0]["stop"], 44);
  EXPECT_EQ(d["stations"][0]["time"], 28920);
  EXPECT_TRUE(d["status"].is_null());
}

TEST_F(ViewData, NamesEachStationKindByWhatItDoesInTheGrid) {
  // The kinds sit in pairs at the edges of each name, so a shifted boundary between a stop, its
  // two variants and running through fails a case.
  const struct {
    std::uint8_t kind;
    const char* english;
    const char* italian;
  } cases[] = {
      {0, "stop", "fermata"},
      {4, "stop", "fermata"},
      {5, "stop without approach codes", "fermata senza codici di avvicinamento"},
      {6, "stop without approach codes", "fermata senza codici di avvicinamento"},
      {7, "stop, extent twice the length", "fermata, estesa per il doppio della lunghezza"},
      {8, "stop, extent twice the length", "fermata, estesa per il doppio della lunghezza"},
      {9, "stop", "fermata"},
      {24, "stop", "fermata"},
      {25, "runs through", "transito"},
      {255, "runs through", "transito"},
  };
  // Each kind is serialized twice, once per language, because kindName follows input_.language.
  for (const auto& c : cases) {
    input_.table.rows[1].kind = c.kind;
    input_.language = Language::english;
    EXPECT_EQ(data()["stations"][0]["kindName"], c.english) << int{c.kind};
    input_.language = Language::italian;
    EXPECT_EQ(data()["stations"][0]["kindName"], c.italian) << int{c.kind};
  }
}

// The run for the time-distance graph comes from the run model: a stretch's
// times and margin, and the fastest run as points where the speed changes.
TEST_F(ViewData, GivesTheRunWithEachStretchsFastestRunPastMidnight) {
  // With input_.run left empty the field is null; keep_run below supplies one.
  EXPECT_TRUE(data()["run"].is_null());  // no sources read
  RunEntries entries;
  auto limit = [](std::int32_t position, std::int32_t kmh) {
    PointEntry p;
    p.position = position;
    p.value = kmh;
    return p;
  };
  entries.speed_limits = {limit(0, 90), limit(3000, 45)};
  auto station = [](std::int32_t position, std::int32_t h, std::int32_t m, std::uint8_t standing,
                    const char* name) {
    StationEntry s;
    s.position = position;
    s.kind = 12;
    s.stop_marker = true;
    s.standing = standing;
    s.hours = h;
    s.minutes = m;
    s.name = name;
    return s;
  };
  // 23:58 to 00:02 the next day: 2000 m at 90 km/h (80 s) and 2000 m at
  // 45 km/h (160 s) against 240 s less 30 s standing.
  entries.stations = {station(1000, 23, 58, 0, "A"), station(5000, 0, 2, 30, "B"),
                      station(6000, 0, 0, 0, "C")};
  input_.run = keep_run(entries, 20000);
  const json run = data()["run"];
  ASSERT_EQ(run["stations"].size(), 3u);
  // B's 0:02 follows A's 23:58, so it lands on the next day at 86400 + 120; its arrival is the 30
  // s of standing earlier, 86400 + 90.
  EXPECT_EQ(run["stations"][1]["departure"], 86400 + 120);
  EXPECT_EQ(run["stations"][1]["arrival"], 86400 + 90);
  // The last station has no departure.
  EXPECT_TRUE(run["stations"][2]["departure"].is_null());
  ASSERT_EQ(run["stretches"].size(), 1u);
  const json& stretch = run["stretches"][0];
  EXPECT_EQ(stretch["distance"], 4000);
  // Scheduled 210 is the 240 s between the clocks less B's 30 s standing; the margin is scheduled
  // less the minimum, 210 - 240 = -30, written as "-30 s".
  EXPECT_EQ(stretch["scheduled"], 210);
  EXPECT_EQ(stretch["minimum"], 240);
  EXPECT_EQ(stretch["margin"], -30);
  EXPECT_EQ(stretch["marginText"], "-30 s");
  const std::int64_t leaves = 23 * 3600 + 58 * 60;
  // The fastest-run points fall at A, at the speed-limit change at 3000 and at B, with their times
  // as doubles.
  EXPECT_EQ(stretch["fastest"], json::parse(nlohmann::to_string(json::array(
                                    {{1000, leaves}, {3000, leaves + 80.0}, {5000, leaves + 240.0}}))));
}

TEST_F(ViewData, ShowsASourceLineOnlyForAnObjectOfTheRecordedKind) {
  SourcePlaces& places = input_.places;
  // Source places are keyed by cell and kind, so an entry matches only an object of that kind at
  // that cell.
  places.objects[{44, cell_kind::kStopMarker}] = {"T-.txt", 3};
  places.objects[{81, cell_kind::kSignal}] = {"T-.txt", 2};
  // A signal once read for the board's cell is not that board's source.
  places.objects[{140, cell_kind::kSignal}] = {"U-.txt", 1};
  places.rows[1] = {"T-.txt", 3};
  json d = data();
  EXPECT_EQ(d["objects"][0]["src"], "T-.txt:3");  // the stop marker: its station's line
  EXPECT_EQ(d["objects"][1]["src"], "T-.txt:2");
  EXPECT_TRUE(d["objects"][2]["src"].is_null());
  EXPECT_EQ(d["stations"][0]["src"], "T-.txt:3");
  // Adding an entry under the board's own kind at cell 140 makes the board's source appear.
  places.objects[{140, cell_kind::kIndicationBoard}] = {"L.txt", 4};
  d = data();
  EXPECT_EQ(d["objects"][2]["src"], "L.txt:4");
}

TEST_F(ViewData, CarriesTheStatusAndTheFindings) {
  BuildStatus status;
  status.code = status::kSignalTaken;
  status.position = 9000;
  status.origin = SourceLine{"T-.txt", 13};
  input_.status = status;
  Diagnostic finding;
  finding.severity = Severity::warning;
  finding.id = "unknown-keyword";
  finding.position = 3000;
  finding.where = SourcePoint{"L.txt", 7, 1};
  // A message holding </script> tests the escaping: the raw text must contain no "</", yet it must
  // parse back to the same message.
  finding.message = "no keyword matches </script>";
  input_.diagnostics.push_back(finding);
  const std::string text = view_data_json(input_);
  EXPECT_EQ(text.find("</"), std::string::npos);
  const json d = json::parse(text);
  // kSignalTaken is written as its number, 16.
  EXPECT_EQ(d["status"]["code"], 16);
  EXPECT_EQ(d["status"]["src"], "T-.txt:13");
  EXPECT_EQ(d["diagnostics"][0]["severity"], "warning");
  EXPECT_EQ(d["diagnostics"][0]["message"], "no keyword matches </script>");
  EXPECT_EQ(d["diagnostics"][0]["line"], 7);
  EXPECT_EQ(d["diagnostics"][0]["position"], 3000);
}

}  // namespace
}  // namespace scenario
