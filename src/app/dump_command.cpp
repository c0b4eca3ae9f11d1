#include "app/dump_command.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "diff/entry_listing.h"
#include "files/file_names.h"
#include "files/file_system.h"
#include "model/meanings.h"
#include "model/rounding.h"
#include "output/cp1252.h"
#include "output/describe.h"
#include "output/decode.h"
#include "output/summary.h"
#include "output/record_fields.h"

namespace scenario {
namespace {

using Json = nlohmann::ordered_json;

// Collects the output and hands it to standard output in large pieces: a
// plan geometry file gives a million lines.
class Printer {
 public:
  ~Printer() { flush(); }
  void line(const std::string& text) {
    buffer_ += text;
    buffer_ += '\n';
    if (buffer_.size() >= (1u << 20)) flush();
  }
  void json_record(const Json& record) {
    if (records_++ != 0) buffer_ += ",\n";
    buffer_ += record.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (buffer_.size() >= (1u << 20)) flush();
  }
  void flush() {
    std::cout.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

 private:
  std::string buffer_;
  std::size_t records_ = 0;
};

// The shortest text that reads back as the same double.
std::string real_text(double value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

const char* tag_name(GeometryTag tag) {
  switch (tag) {
    case GeometryTag::int16: return "i16";
    case GeometryTag::real: return "f64";
    case GeometryTag::empty: break;
  }
  return "empty";
}

std::string value_text(const TaggedValue& value) {
  switch (value.tag) {
    case GeometryTag::int16: return std::string("i16:") + std::to_string(static_cast<int>(value.value));
    case GeometryTag::real: return "f64:" + real_text(value.value);
    case GeometryTag::empty: break;
  }
  return "empty";
}

Json value_json(const TaggedValue& value) {
  Json json;
  json["type"] = tag_name(value.tag);
  if (value.tag == GeometryTag::empty) {
    json["value"] = nullptr;
  } else if (value.tag == GeometryTag::int16) {
    json["value"] = static_cast<int>(value.value);
  } else {
    json["value"] = value.value;
  }
  return json;
}

void print_geometry(const DecodedGeometry& geometry, const DumpOptions& options, Printer& out) {
  std::size_t first = 0, last = geometry.x.size();
  if (options.at) {
    first = static_cast<std::size_t>(*options.at);  // inside: checked before printing
    last = first + 1;
  }
  for (std::size_t m = first; m < last; ++m) {
    if (options.json) {
      Json record;
      record["metre"] = m;
      record["x"] = value_json(geometry.x[m]);
      record["y"] = value_json(geometry.y[m]);
      out.json_record(record);
    } else {
      out.line("metre=" + std::to_string(m) + " x=" + value_text(geometry.x[m]) +
               " y=" + value_text(geometry.y[m]));
    }
  }
}

void print_table(const RecordTable& table, const CellGrid* grid, bool json, Printer& out) {
  const RowRoles roles = row_roles(table, grid);
  for (std::size_t index = 0; index < table.rows.size(); ++index) {
    const TableRow& r = table.rows[index];
    if (json) {
      Json record;
      record["row"] = index;
      for (const RowField& field : kRowFields) {
        if (is_text(field)) {
          record["text"] = cp1252_to_utf8(r.text);
        } else {
          record[field.name] = field_number(r, field);
        }
      }
      record["text_hex"] = hex(r.text);
      record["role"] = roles[index];
      for (const auto& [name, value] : row_readings(table, index, roles[index])) {
        record[name] = value;
      }
      out.json_record(record);
    } else {
      std::string line = "row=" + std::to_string(index);
      for (const RowField& field : kRowFields) {
        line += ' ';
        line += field.name;
        line += '=';
        line += is_text(field) ? quoted(r.text) : std::to_string(field_number(r, field));
      }
      line += " role=";
      line += roles[index];
      for (const auto& [name, value] : row_readings(table, index, roles[index])) {
        line += " " + name + "=" + value;
      }
      out.line(line);
    }
  }
}

void print_cell(const CellGrid& grid, std::size_t index, const RecordTable* table, bool json,
                Language language, Printer& out) {
  const TrackCell& c = grid.cells[index];
  static const RecordTable no_table;
  const std::string details =
      c.kind == cell_kind::kNone
          ? ""
          // The JSON form is for programs: its words stay English.
          : object_details(c, table != nullptr ? *table : no_table,
                           json ? Language::english : language);
  if (json) {
    Json record;
    record["cell"] = index;
    record["kind"] = c.kind;
    record["kind_name"] = cell_kind_label(c.kind);
    for (const CellField& field : kCellFields) {
      if (std::string_view(field.name) != "kind") record[field.name] = field_number(c, field);
    }
    record["at_m"] = cell_metres(index);
    record["speed_kmh"] = speed_kmh(c.speed_limit);
    const std::optional<int> gradient = gradient_permille(c.gradient);
    record["gradient_permille"] = gradient ? Json(*gradient) : Json(nullptr);
    if (!details.empty()) record["details"] = details;
    out.json_record(record);
    return;
  }
  std::string line = "cell=" + std::to_string(index) + " kind=" + std::to_string(c.kind) +
                     " kind_name=" + cell_kind_label(c.kind);
  for (const CellField& field : kCellFields) {
    if (std::string_view(field.name) == "kind") continue;
    line += ' ';
    line += field.name;
    line += '=';
    line += std::to_string(field_number(c, field));
  }
  line += " at_m=" + std::to_string(cell_metres(index));
  line += " speed_kmh=" + std::to_string(speed_kmh(c.speed_limit));
  const std::optional<int> gradient = gradient_permille(c.gradient);
  line += " gradient_permille=";
  line += gradient ? std::to_string(*gradient) : std::string("unset");
  if (!details.empty()) line += " details=" + quoted(details);
  out.line(line);
}

void print_grid(const CellGrid& grid, const RecordTable* table, const DumpOptions& options,
                Printer& out) {
  std::size_t first = 0, last = grid.cells.size();
  if (options.at) {
    const std::int64_t cell = round_half_even(*options.at / 50.0 + 1.0);
    first = static_cast<std::size_t>(cell);  // inside: checked before printing
    last = first + 1;
  }
  for (std::size_t index = first; index < last; ++index) {
    if (options.kind && *options.kind != cell_kind_label(grid.cells[index].kind)) continue;
    print_cell(grid, index, table, options.json, options.language, out);
  }
}

const char* kind_label(ScenarioFileKind kind) {
  switch (kind) {
    case ScenarioFileKind::plan_geometry: return "plan_geometry";
    case ScenarioFileKind::record_table: return "record_table";
    case ScenarioFileKind::cell_grid: break;
  }
  return "cell_grid";
}

// The other file of the pair: NAME_NUMBER.sim beside NAME_NUMBER.dat and back.
std::string sibling(const std::string& path, const char* extension) {
  const std::size_t dot = path.rfind('.');
  return path.substr(0, dot) + extension;
}

void print_summary(const std::string& bare, const RecordTable* table, const CellGrid* grid,
                   const DecodedGeometry* geometry, bool json, Printer& out) {
  const ScenarioSummary facts = summarize(table, grid, geometry);
  Json summary;
  std::vector<std::string> lines;
  if (const auto& g = facts.geometry) {
    summary["metres"] = g->metres;
    summary["written_metres"] = g->written_metres;
    summary["x_range"] = {g->min_x, g->max_x};
    summary["y_range"] = {g->min_y, g->max_y};
    lines.push_back("metres=" + std::to_string(g->metres) +
                    " written_metres=" + std::to_string(g->written_metres) + " x_m=" +
                    real_text(g->min_x) + ".." + real_text(g->max_x) + " y_m=" +
                    real_text(g->min_y) + ".." + real_text(g->max_y));
  }
  if (const auto& cells = facts.grid) {
    summary["cells"] = cells->cells;
    lines.push_back("cells=" + std::to_string(cells->cells) + " last_index=" +
                    std::to_string(grid->last_index()) + " reach_m=" +
                    std::to_string(cell_metres(cells->cells - 1)));
    Json count_json = Json::object();
    for (const auto& [kind, count] : cells->kind_counts) {
      count_json[cell_kind_label(kind)] = count;
      lines.push_back("kind=" + std::to_string(kind) + " kind_name=" + cell_kind_label(kind) +
                      " count=" + std::to_string(count));
    }
    summary["counts"] = count_json;
  }
  if (const auto& rows = facts.table) {
    Json stations = Json::array(), boards = Json::array();
    for (const StationSummary& s : rows->stations) {
      const TableRow& row = *s.record;
      Json station = {{"row", s.row},          {"name", cp1252_to_utf8(row.text)},
                      {"kind", row.kind},      {"at_m", row.num_c},
                      {"from_m", row.num_a},   {"to_m", row.num_b},
                      {"time", scheduled_text(row.num_d)}, {"stand_s", row.byte_b}};
      station["stop_cell"] = s.stop_cell ? Json(*s.stop_cell) : Json(nullptr);
      stations.push_back(station);
      lines.push_back("station row=" + std::to_string(s.row) + " name=" + quoted(row.text) +
                      " kind=" + std::to_string(row.kind) + " at_m=" + std::to_string(row.num_c) +
                      " from_m=" + std::to_string(row.num_a) + " to_m=" +
                      std::to_string(row.num_b) + " time=" + scheduled_text(row.num_d) +
                      " stand_s=" + std::to_string(row.byte_b) +
                      (s.stop_cell ? " stop_cell=" + std::to_string(*s.stop_cell) : std::string()));
    }
    for (const std::int32_t r : rows->board_rows) {
      const std::string& text = table->rows[static_cast<std::size_t>(r)].text;
      boards.push_back({{"row", r}, {"text", cp1252_to_utf8(text)}});
      lines.push_back("board row=" + std::to_string(r) + " text=" + quoted(text));
    }
    summary["stations"] = stations;
    summary["boards"] = boards;
    const TableRow& train = table->rows[table_row::kTrainHeader];
    summary["line_length_m"] = table->rows[table_row::kQuantities].num_b;
    summary["start_clock"] = clock_text(rows->start_clock_seconds);
    lines.insert(lines.begin(), "scenario=" + quoted(table->rows[table_row::kScenarioHeader].text) +
                                    " train=" + quoted(train.text) + " line_length_m=" +
                                    std::to_string(table->rows[table_row::kQuantities].num_b) +
                                    " start_clock=" + summary["start_clock"].get<std::string>());
  }
  if (json) {
    Json head;
    head["file"] = bare;
    head["summary"] = summary;
    out.line(head.dump(-1, ' ', false, Json::error_handler_t::replace));
  } else {
    out.line("file=" + bare);
    for (const std::string& line : lines) out.line(line);
  }
}

bool known_kind_name(const std::string& name) {
  for (int kind = 0; kind < 256; ++kind) {
    if (name == cell_kind_name(static_cast<std::uint8_t>(kind))) return true;
  }
  return name == "unknown";
}

// The file's entries by meaning; a name that is no scenario file's is a
// usage error, as for the other forms.
int print_entries(const std::string& path) {
  if (!scenario_file_kind(bare_name(path))) {
    std::cerr << "scenario-compiler: '" << path
              << "' is not a scenario file name (expected _linea.dat, .sim or .dat)" << std::endl;
    return exit_status::kUsage;
  }
  DiskFileSystem disk;
  std::string listing, error;
  if (!list_file_entries(disk, path, listing, error)) {
    std::cerr << "scenario-compiler: " << error << std::endl;
    return exit_status::kFileError;
  }
  std::cout << listing;
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "scenario-compiler: cannot write standard output" << std::endl;
    return exit_status::kFileError;
  }
  return exit_status::kSuccess;
}

}  // namespace

int run_dump(const DumpOptions& options) {
  const std::string& path = options.path;
  if (options.entries) return print_entries(path);
  const std::optional<ScenarioFileKind> kind = scenario_file_kind(bare_name(path));
  if (!kind) {
    std::cerr << "scenario-compiler: '" << path
              << "' is not a scenario file name (expected _linea.dat, .sim or .dat)" << std::endl;
    return exit_status::kUsage;
  }
  if ((options.at || options.kind) && *kind == ScenarioFileKind::record_table) {
    std::cerr << "scenario-compiler: --at and --kind select cells or metres, not rows of a "
                 "record table" << std::endl;
    return exit_status::kUsage;
  }
  if (options.kind && (*kind != ScenarioFileKind::cell_grid || !known_kind_name(*options.kind))) {
    std::cerr << "scenario-compiler: --kind takes the kind name of a cell (signal, "
                 "stop-marker, none, ...), not '" << *options.kind << "'" << std::endl;
    return exit_status::kUsage;
  }
  DiskFileSystem disk;
  DecodedScenario decoded;
  if (std::string failure; !read_scenario_file(disk, path, *kind, decoded, failure)) {
    std::cerr << "scenario-compiler: " << failure << std::endl;
    return exit_status::kFileError;
  }
  RecordTable& table = decoded.table;
  CellGrid& grid = decoded.grid;
  const DecodedGeometry no_geometry;
  const DecodedGeometry& geometry = decoded.geometry ? *decoded.geometry : no_geometry;
  if (options.at) {
    // A position outside the file has no record to show: say so rather than
    // print the nearest one as if it were there.
    const std::int64_t records = *kind == ScenarioFileKind::cell_grid
                                     ? static_cast<std::int64_t>(grid.cells.size())
                                     : static_cast<std::int64_t>(geometry.x.size());
    const std::int64_t index = *kind == ScenarioFileKind::cell_grid
                                   ? round_half_even(*options.at / 50.0 + 1.0)
                                   : *options.at;
    if (index < 0 || index >= records) {
      std::cerr << "scenario-compiler: --at " << *options.at << " lies outside '" << bare_name(path)
                << "' (" << (*kind == ScenarioFileKind::cell_grid ? "cells" : "metres") << " 0 to "
                << records - 1 << ")" << std::endl;
      return exit_status::kUsage;
    }
  }

  // The other file of the pair, where it is there, lends the texts of the
  // cells' rows and the stations of the summary.
  const RecordTable* table_seen = nullptr;
  const CellGrid* grid_seen = nullptr;
  std::string ignored;
  if (*kind == ScenarioFileKind::record_table) {
    table_seen = &table;
    if (options.summary && disk.exists(sibling(path, ".dat")) &&
        read_scenario_file(disk, sibling(path, ".dat"), ScenarioFileKind::cell_grid, decoded,
                           ignored)) {
      grid_seen = &grid;
    }
  } else if (*kind == ScenarioFileKind::cell_grid) {
    grid_seen = &grid;
    if (disk.exists(sibling(path, ".sim")) &&
        read_scenario_file(disk, sibling(path, ".sim"), ScenarioFileKind::record_table, decoded,
                           ignored)) {
      table_seen = &table;
    }
  }
  const std::optional<FileNameRole> names = file_role(bare_name(path));
  for (const std::string& note :
       !names || names->train_number.empty()
           ? std::vector<std::string>{}
           : stamp_notes(names->base_name, names->train_number,
                         *kind == ScenarioFileKind::record_table ? &table : nullptr,
                         *kind == ScenarioFileKind::cell_grid ? &grid : nullptr, options.language)) {
    std::cerr << "scenario-compiler: note: " << bare_name(path) << ": " << note << std::endl;
  }

  {
    Printer out;
    if (options.summary) {
      print_summary(bare_name(path), table_seen, grid_seen,
                    *kind == ScenarioFileKind::plan_geometry ? &geometry : nullptr, options.json,
                    out);
    } else {
      if (options.json) {
        Json head;
        head["file"] = bare_name(path);
        head["kind"] = kind_label(*kind);
        std::string text = head.dump(-1, ' ', false, Json::error_handler_t::replace);
        text.pop_back();  // the records array goes inside the object
        out.line(text + ",\"records\":[");
      }
      switch (*kind) {
        case ScenarioFileKind::plan_geometry: print_geometry(geometry, options, out); break;
        case ScenarioFileKind::record_table: print_table(table, grid_seen, options.json, out); break;
        case ScenarioFileKind::cell_grid: print_grid(grid, table_seen, options, out); break;
      }
      if (options.json) out.line("\n]}");
    }
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "scenario-compiler: cannot write standard output" << std::endl;
    return exit_status::kFileError;
  }
  return exit_status::kSuccess;
}

}  // namespace scenario
