/*
 * Turns one compiled scenario file into readable text, one line per entry. list_file_entries
 * chooses the decoder from the bare file name, reads the bytes and decodes them into a
 * LoadedScenario. A record table yields its header and station entries, the header row's raw
 * stamps and its board-text rows. A cell grid yields its objects and cell marks in position order,
 * then the runs of each cell property. A plan geometry yields its metre count and its curves.
 * Every entry goes through entry_line, so all three kinds share one line format; failures leave a
 * message in `error` and return false.
 */
#include "diff/entry_listing.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "diff/loaded_scenario.h"
#include "diff/scenario_entries.h"
#include "files/file_names.h"
#include "model/meanings.h"
#include "output/dump.h"

namespace scenario {
namespace {

// Builds "position  kind: field value, field value" and a newline. A header entry shows its name
// in place of the word "header", and a station adds its name in quotes. A field with an empty name
// adds its value alone.
std::string entry_line(const ScenarioEntry& entry) {
  std::string line;
  // An entry without a position starts directly with its kind or name.
  if (entry.at_m) line = kilometre_text(*entry.at_m) + "  ";
  line += entry.entry == "header" ? entry.name : entry.entry;
  if (entry.entry == "station") line += " \"" + entry.name + "\"";
  std::string values;
  for (const auto& [field, value] : entry.fields) {
    if (!values.empty()) values += ", ";
    values += field.empty() ? value.text : field + " " + value.text;
  }
  if (!values.empty()) line += ": " + values;
  return line + "\n";
}

// The runs of equal values of a property of the cells; cell k holds what is
// in force from k × 50 m. Runs of `skip` are left out.
void list_stretches(const CellGrid& grid, const std::string& what,
                    const std::function<int(const TrackCell&)>& get,
                    const std::function<std::string(int)>& show, int skip, std::string& out) {
  // Each pass of the outer loop measures one run, so `end` is exclusive. For example, values 5, 5,
  // 7 in cells 0..2 give "0 to 100 m: 5" and "100 to 150 m: 7", in kilometre_text form.
  std::int32_t i = 0;
  // last_index is inclusive, so the final cell is read too.
  while (i <= grid.last_index()) {
    const int value = get(grid[i]);
    std::int32_t end = i + 1;
    while (end <= grid.last_index() && get(grid[end]) == value) ++end;
    // A run equal to `skip` is still stepped over, so the next run starts after it.
    if (value != skip) {
      out += kilometre_text(std::int64_t{i} * 50) + " to " + kilometre_text(std::int64_t{end} * 50) +
             "  " + what + ": " + show(value) + "\n";
    }
    i = end;
  }
}

void list_grid(const LoadedScenario& scenario, std::string& out) {
  const CellGrid& grid = scenario.grid;
  // The count is the size of the cell vector, which includes cell 0.
  out += "cells: " + std::to_string(grid.cells.size()) + "\n";
  // The stamps are printed only when the grid reaches index 1.
  if (grid.contains(1)) {
    out += "cell 1 stamps: " + std::to_string(grid[1].val_a) + ", " +
           std::to_string(grid[1].val_b) + "\n";
  }
  // The objects and the marks that follow from other entries, in cell order.
  std::vector<std::pair<std::int64_t, std::string>> lines;
  // An object with no position sorts as if it stood at 0 m.
  for (const ScenarioEntry& entry : object_entries(scenario, false)) {
    lines.emplace_back(entry.at_m.value_or(0), entry_line(entry));
  }
  std::size_t approach = 0;
  for (std::int32_t i = 0; i <= grid.last_index(); ++i) {
    const TrackCell& c = grid[i];
    // Marks are placed one cell behind the stretch positions of list_stretches, so cell 0 shows at
    // -50 m.
    const std::int64_t at = (std::int64_t{i} - 1) * 50;
    const std::string place = kilometre_text(at) + "  ";
    if (c.kind == cell_kind::kStopMarker) {
      lines.emplace_back(at, place + "stop marker: row " + std::to_string(c.val_a) + "\n");
    }
    if (c.kind == cell_kind::kTunnelMarker) lines.emplace_back(at, place + "tunnel marker\n");
    if (is_pass_point(c)) lines.emplace_back(at, place + "code-reduction point of the pass\n");
    // Approach codes are only counted and are not listed per cell.
    if (c.approach != 0) ++approach;
  }
  // The sort is stable, so at the same metre the object entries stay ahead of the marks, and each
  // group keeps its own order.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& line : lines) out += line.second;
  out += "approach codes: " + std::to_string(approach) + " cells\n";
  // Passing -1 as `skip` leaves a run out only where the property reads as -1.
  list_stretches(grid, "speed limit", [](const TrackCell& c) { return c.speed_limit; },
                 [](int v) { return std::to_string(speed_kmh(static_cast<std::uint8_t>(v))) + " km/h"; }, -1, out);
  list_stretches(grid, "gradient", [](const TrackCell& c) { return c.gradient; },
                 [](int v) {
                   const std::optional<int> g = gradient_permille(static_cast<std::uint8_t>(v));
                   return g ? std::to_string(*g) + " permille" : std::string("unset");
                 },
                 -1, out);
  list_stretches(grid, "adhesion", [](const TrackCell& c) { return c.adhesion; },
                 [](int v) { return std::to_string(v); }, -1, out);
  // Runs of tunnel type 0 are skipped, so only the stretches inside tunnels appear.
  list_stretches(grid, "tunnel", [](const TrackCell& c) { return c.tunnel; },
                 [](int v) { return "type " + std::to_string(v); }, 0, out);
}

}  // namespace

// The listing is cleared only after the name and the read succeed. On those two failures it keeps
// its earlier contents, while a decode failure leaves it empty.
bool list_file_entries(FileSystem& files, const std::string& path, std::string& listing,
                       std::string& error) {
  const std::optional<ScenarioFileKind> kind = scenario_file_kind(bare_name(path));
  if (!kind) {
    error = "'" + path + "' is not a scenario file name (expected _linea.dat, .sim or .dat)";
    return false;
  }
  std::string bytes;
  // The file system's own message is passed on unchanged.
  if (IoResult result = files.read(path, bytes); !result.ok) {
    error = result.message;
    return false;
  }
  LoadedScenario scenario;
  std::string why;
  listing.clear();
  // Each case either returns true or breaks on a decode failure to the shared message below.
  switch (*kind) {
    case ScenarioFileKind::record_table:
      // The header entry with this key is skipped below, and its raw stamps are printed after the
      // other header entries.
      if (!decode_record_table(bytes, scenario.table, why)) break;
      for (const ScenarioEntry& entry : header_entries(scenario)) {
        // The integrity codes are checked against the cell grid's too,
        // which is not at hand: the row's own values are listed instead.
        if (entry.key == "stamps and integrity codes") continue;
        listing += entry_line(entry);
      }
      listing += "row 85 stamps: " +
                 std::to_string(scenario.table.rows[table_row::kScenarioHeader].word_a) + ", " +
                 std::to_string(scenario.table.rows[table_row::kScenarioHeader].num_d) + "\n";
      for (const ScenarioEntry& entry : station_entries(scenario)) listing += entry_line(entry);
      // Rows are walked downward from kFirstSign to 1, and row 0 is never visited. A row counts as
      // board text when every value except its text equals a default row and its text is not
      // empty. A copy with the text cleared is compared against TableRow{} to test this.
      for (int row = table_row::kFirstSign; row > 0; --row) {
        const TableRow& r = scenario.table.rows[static_cast<std::size_t>(row)];
        TableRow numbers = r;
        numbers.text.clear();
        if (numbers == TableRow{} && !r.text.empty()) {
          listing += "board text row " + std::to_string(row) + ": \"" + r.text + "\"\n";
        }
      }
      return true;
    case ScenarioFileKind::cell_grid:
      if (!decode_cell_grid(bytes, scenario.grid, why)) break;
      list_grid(scenario, listing);
      return true;
    // The braces give the local `geometry` its own scope within the switch.
    case ScenarioFileKind::plan_geometry: {
      DecodedGeometry geometry;
      if (!decode_plan_geometry(bytes, geometry, why)) break;
      listing += "metres: " + std::to_string(geometry.x.size()) + "\n";
      // curve_entries reads the geometry from the scenario, so it has to be moved in first.
      scenario.geometry = std::move(geometry);
      for (const ScenarioEntry& entry : curve_entries(scenario)) listing += entry_line(entry);
      return true;
    }
  }
  // The file description is chosen from the same kind that selected the decoder.
  error = "'" + path + "' is not a valid " +
          (*kind == ScenarioFileKind::record_table ? std::string("record table")
           : *kind == ScenarioFileKind::cell_grid  ? std::string("cell grid")
                                                   : std::string("plan geometry")) +
          " file: " + why;
  return false;
}

}  // namespace scenario
