/*
 * Builds the single JSON text a view reads from a ViewInput: title and status, diagnostics,
 * thinned plan points, per-cell gradient and speed runs, tunnels, track objects, stations and the
 * train's run. Every helper appends its fragment to one output string. add_place and add_run start
 * with a comma and a key, so they can only follow a field that is already written. Names stored as
 * cp1252 are converted to UTF-8 before json_string escapes them. Without a grid, lastCell is -1
 * and the four grid arrays are written empty.
 */
#include "view/view_data.h"

#include <map>
#include <string_view>
#include <type_traits>

#include "language/translate.h"
#include "model/meanings.h"
#include "model/text_cat.h"
#include "output/cp1252.h"
#include "run/run_model.h"
#include "view/json_text.h"

namespace scenario {
namespace {

std::string number_text(std::int64_t value) { return std::to_string(value); }


// Writes "file:line" as one JSON string, or null when no place is known.
void add_place(std::string& out, const std::optional<SourcePlace>& place) {
  out += ",\"src\":";
  if (!place) {
    out += "null";
    return;
  }
  json_string(out, cat(place->file, ":", place->line));
}

// A plain lookup in any map whose mapped value converts to SourcePlace; a missing key gives
// nullopt rather than throwing.
template <class Key, class Map>
std::optional<SourcePlace> find_place(const Map& map, const Key& key) {
  const auto found = map.find(key);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

// Any severity other than error or warning is written as "note". When there is no place, file,
// line and column are all null, so every diagnostic has the same keys.
void add_diagnostic(std::string& out, const Diagnostic& d) {
  out += "{\"severity\":";
  json_string(out, d.severity == Severity::error ? "error"
                   : d.severity == Severity::warning ? "warning" : "note");
  out += ",\"id\":";
  json_string(out, d.id);
  out += ",\"message\":";
  json_string(out, d.message);
  out += ",\"position\":";
  out += d.position ? number_text(*d.position) : "null";
  out += ",\"file\":";
  if (d.where) {
    json_string(out, d.where->file);
    out += cat(",\"line\":", d.where->line, ",\"column\":", d.where->column);
  } else {
    out += "null,\"line\":null,\"column\":null";
  }
  out += ",\"sourceLine\":";
  json_string(out, d.source_line);
  out += ",\"notes\":[";
  for (std::size_t i = 0; i < d.notes.size(); ++i) {
    if (i != 0) out += ',';
    json_string(out, d.notes[i].message);
  }
  out += "]}";
}

// Values that hold over runs of cells, as [first cell, value] at each change.
template <class Value>
void add_runs(std::string& out, const CellGrid& grid, Value value) {
  out += '[';
  bool first = true;
  std::optional<std::string> last;
  // Each value is inserted raw, not quoted, so value must return ready JSON such as a number or
  // null. For example, cell values 5,5,3,3,3 give [[0,5],[2,3]].
  for (std::int32_t c = 0; c <= grid.last_index(); ++c) {
    std::string v = value(grid[c]);
    if (last && *last == v) continue;
    if (!first) out += ',';
    first = false;
    out += cat("[", c, ",", v, "]");
    last = std::move(v);
  }
  out += ']';
}

std::string optional_number(const std::optional<std::int64_t>& value) {
  return value ? number_text(*value) : std::string("null");
}

// The run of the train for the time-distance graph: the stations in order
// with their times (seconds from the first day's midnight, past it after the
// wrap rule), and for each stretch between timed stations its times, margin
// and the fastest run at the speeds in force, as points (metre, seconds)
// where the speed changes, from the scheduled departure.
void add_run(std::string& out, const TrainRun& run) {
  // The start clock is null when the run has none; stations follow in run order.
  out += ",\"run\":{\"start\":" + optional_number(run.start_clock) + ",\"stations\":[";
  for (std::size_t i = 0; i < run.stations.size(); ++i) {
    const RunStation& station = run.stations[i];
    if (i != 0) out += ',';
    out += "{\"name\":";
    json_string(out, cp1252_to_utf8(station.written->name));
    out += cat(",\"at\":", station.written->position,
               ",\"stops\":", station.written->stop_marker ? "true" : "false",
               ",\"arrival\":", optional_number(station.arrival),
               ",\"departure\":", optional_number(station.departure),
               ",\"goesBack\":", station.goes_back ? "true" : "false", "}");
  }
  out += "],\"stretches\":[";
  for (std::size_t i = 0; i < run.stretches.size(); ++i) {
    const RunStretch& stretch = run.stretches[i];
    // Each stretch takes its start metre and its departure from the station it leaves. That
    // station must have a departure, because it is dereferenced without a check.
    const std::int64_t start = run.stations[stretch.from].written->position;
    const std::int64_t departure = *run.stations[stretch.from].departure;
    if (i != 0) out += ',';
    out += cat("{\"from\":", stretch.from, ",\"to\":", stretch.to, ",\"distance\":", stretch.distance,
               ",\"scheduled\":", stretch.scheduled);
    if (stretch.minimum) {
      const std::int64_t least = whole_seconds_up(*stretch.minimum);
      // The margin is scheduled minus least, so with scheduled 300 and least 270 it is 30. It is
      // negative when the schedule is shorter than the fastest run.
      out += cat(",\"minimum\":", least, ",\"margin\":", stretch.scheduled - least,
                 ",\"minimumText\":");
      json_string(out, duration_text(least));
      out += ",\"marginText\":";
      json_string(out, duration_text(stretch.scheduled - least));
    } else {
      out += ",\"minimum\":null,\"margin\":null";
    }
    // Trace with start 1000, distance 3000 and speed stretches ending at 800, 2500 and 6000. The
    // 800 stretch is skipped. A point is written at 2500, then one at 4000, where the loop stops
    // because the stretch end is reached. The loop also stops at the first metre minimum_time
    // cannot give.
    out += cat(",\"fastest\":[[", start, ",", departure, "]");
    for (const SpeedStretch& speed : run.speeds) {
      if (speed.to <= start) continue;
      const std::int64_t until = std::min(speed.to, start + stretch.distance);
      const std::optional<double> time = run.minimum_time(start, until);
      if (!time) break;
      out += ',';
      out += cat("[", until, ",");
      // Times are the departure plus the fastest time, written to one decimal.
      json_number(out, static_cast<double>(departure) + *time, 1);
      out += ']';
      if (until >= start + stretch.distance) break;
    }
    out += "]}";
  }
  out += "]}";
}

}  // namespace

std::string view_data_json(const ViewInput& input) {
  std::string out = "{\"title\":";
  json_string(out, input.title);
  out += ",\"origin\":";
  json_string(out, input.origin);
  out += input.watch ? ",\"watch\":true" : ",\"watch\":false";
  // The line length is read from num_b of the quantities row of the table.
  const std::int32_t length = input.table.rows[table_row::kQuantities].num_b;
  out += cat(",\"length\":", length);
  out += cat(",\"lastCell\":", input.grid ? input.grid->last_index() : -1);

  out += ",\"status\":";
  if (input.status) {
    const BuildStatus& s = *input.status;
    out += cat("{\"code\":", code_number(s.code), ",\"position\":", s.position, ",\"meaning\":");
    // The meaning is empty for status kNone; otherwise it is translated into the input's language.
    json_string(out, s.code == status::kNone ? "" : tr(input.language, status_meaning(s.code)));
    out += ",\"src\":";
    if (s.origin) {
      json_string(out, cat(s.origin->file, ":", s.origin->line));
    } else {
      out += "null";
    }
    out += '}';
  } else {
    out += "null";
  }
  out += ",\"fatal\":" + (input.fatal ? number_text(*input.fatal) : std::string("null"));
  out += ",\"problems\":[";
  for (std::size_t i = 0; i < input.problems.size(); ++i) {
    if (i != 0) out += ',';
    json_string(out, input.problems[i]);
  }
  out += "],\"diagnostics\":[";
  for (std::size_t i = 0; i < input.diagnostics.size(); ++i) {
    if (i != 0) out += ',';
    add_diagnostic(out, input.diagnostics[i]);
  }

  // Each plan point is [metre, x, y], with x and y written to one decimal.
  out += "],\"plan\":[";
  for (std::size_t i = 0; i < input.plan.size(); ++i) {
    if (i != 0) out += ',';
    out += cat("[", input.plan[i].metre, ",");
    json_number(out, input.plan[i].x, 1);
    out += ',';
    json_number(out, input.plan[i].y, 1);
    out += ']';
  }
  out += ']';

  // The key is the station row held in the marker's val_a. emplace keeps the first marker's cell
  // when a row has several.
  std::map<std::int32_t, std::int32_t> stop_cells;  // station row -> its stop marker's cell
  if (input.grid) {
    const CellGrid& grid = *input.grid;
    for (std::int32_t c = 0; c <= grid.last_index(); ++c) {
      if (grid[c].kind == cell_kind::kStopMarker) stop_cells.emplace(grid[c].val_a, c);
    }
    out += ",\"gradient\":";
    add_runs(out, grid, [](const TrackCell& cell) {
      // Cells whose gradient gives no per-mille value become null in the runs.
      const std::optional<int> gradient = gradient_permille(cell.gradient);
      return gradient ? number_text(*gradient) : std::string("null");
    });
    out += ",\"speed\":";
    add_runs(out, grid,
             [](const TrackCell& cell) { return number_text(speed_kmh(cell.speed_limit)); });
    out += ",\"tunnels\":[";
    bool first = true;
    // Consecutive cells with the same nonzero tunnel value form one tunnel, from its first cell to
    // its last inclusive. Setting c to end makes the loop resume after it. For example, cells 4 to
    // 7 of type 2 followed by cell 8 of type 3 give two tunnels.
    for (std::int32_t c = 0; c <= grid.last_index(); ++c) {
      if (grid[c].tunnel == 0) continue;
      std::int32_t end = c;
      while (end < grid.last_index() && grid[end + 1].tunnel == grid[c].tunnel) ++end;
      if (!first) out += ',';
      first = false;
      out += cat("{\"from\":", c, ",\"to\":", end, ",\"type\":", grid[c].tunnel);
      add_place(out, find_place(input.places.tunnels, c));
      out += '}';
      c = end;
    }
    out += "],\"objects\":[";
    first = true;
    // Ids count only the objects written, in cell order, so they are not cell numbers.
    std::int32_t id = 0;
    for (std::int32_t c = 0; c <= grid.last_index(); ++c) {
      const TrackCell& cell = grid[c];
      // Empty cells and tunnel markers are skipped, since tunnels are listed on their own above.
      if (cell.kind == cell_kind::kNone || cell.kind == cell_kind::kTunnelMarker) continue;
      if (!first) out += ',';
      first = false;
      out += cat("{\"id\":", id++, ",\"kind\":", cell.kind, ",\"name\":");
      const char* name = cell_kind_name(cell.kind);
      json_string(out, *name != '\0' ? name : "unknown");
      out += cat(",\"cell\":", c, ",\"details\":");
      json_string(out, object_details(cell, input.table, input.language));
      out += cat(",\"values\":[", cell.val_a, ",", cell.val_b, ",", cell.val_c, ",", cell.val_d, "]");
      // Places are keyed by cell and kind. Stop markers and indication boards also give their row,
      // and fall back to that row's place when they have none of their own.
      std::optional<SourcePlace> place = find_place(input.places.objects, std::pair{c, cell.kind});
      if (cell.kind == cell_kind::kStopMarker || cell.kind == cell_kind::kIndicationBoard) {
        out += cat(",\"row\":", cell.val_a);
        if (!place) place = find_place(input.places.rows, std::int32_t{cell.val_a});
      }
      add_place(out, place);
      out += '}';
    }
    out += ']';
  } else {
    out += ",\"gradient\":[],\"speed\":[],\"tunnels\":[],\"objects\":[]";
  }

  out += ",\"stations\":[";
  // station_rows gets the grid when there is one, else nullptr.
  const std::vector<std::int32_t> rows =
      station_rows(input.table, input.grid ? &*input.grid : nullptr);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TableRow& row = input.table.rows[static_cast<std::size_t>(rows[i])];
    if (i != 0) out += ',';
    out += cat("{\"row\":", rows[i], ",\"name\":");
    json_string(out, cp1252_to_utf8(row.text));
    out += cat(",\"kind\":", row.kind, ",\"kindName\":");
    json_string(out, tr(input.language, station_kind_name(station_kind(row.kind))));
    out += cat(",\"from\":", row.num_a, ",\"to\":", row.num_b,
               ",\"at\":", row.num_c, ",\"time\":", row.num_d, ",\"stand\":", row.byte_b);
    const auto stop = stop_cells.find(rows[i]);
    // stop is the cell of the row's first stop marker, or null when no marker names the row.
    out += ",\"stop\":" + (stop != stop_cells.end() ? number_text(stop->second) : std::string("null"));
    add_place(out, find_place(input.places.rows, rows[i]));
    out += '}';
  }
  out += ']';
  // Without a computed run, the key is still present with null.
  if (input.run) {
    add_run(out, input.run->run);
  } else {
    out += ",\"run\":null";
  }
  out += '}';
  return out;
}

}  // namespace scenario
