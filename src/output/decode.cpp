#include "output/decode.h"

#include "files/coding.h"
#include "output/record_fields.h"
#include "output/scenario_writer.h"

namespace scenario {
namespace {

std::string at_byte(std::size_t offset) { return "at byte " + std::to_string(offset); }

// Where the value at `at` ends when its type code is known and all its bytes
// are there; 0 otherwise (`tagged_value_fault` then says what is wrong).
std::size_t tagged_value_end(std::string_view bytes, std::size_t at) {
  if (bytes.size() - at < 2) return 0;
  // A plan geometry is long runs of doubles: the predicted branch lets the
  // next load start before this one's code is known, where the size looked
  // up from the code would make every load wait for the one before.
  constexpr std::uint16_t kReal = static_cast<std::uint16_t>(GeometryTag::real);
  const std::uint16_t code = load_u16(bytes.data() + at);
  const std::size_t size = code == kReal ? tagged_value_size(kReal) : tagged_value_size(code);
  return size != 0 && bytes.size() - at >= size ? at + size : 0;
}

// Why the value at `at` cannot be read, `tagged_value_end` having found so.
std::string tagged_value_fault(std::string_view bytes, std::size_t at) {
  if (bytes.size() - at < 2) return "truncated type code " + at_byte(at);
  const std::uint16_t code = load_u16(bytes.data() + at);
  if (tagged_value_size(code) == 0) {
    return "unknown type code " + std::to_string(code) + " " + at_byte(at) +
           " (expected 0, 2 or 5)";
  }
  return "truncated value of type code " + std::to_string(code) + " " + at_byte(at);
}

// The value at `at`, which `tagged_value_end` has found whole; `at` moves
// past it. A plan geometry holds two values a metre: this is its loop, and
// each branch moves `at` on by a constant, so the next load need not wait.
TaggedValue checked_tagged_value(std::string_view bytes, std::size_t& at) {
  const char* value = bytes.data() + at;
  const std::uint16_t code = load_u16(value);
  if (code == 5) {
    at += 10;
    return {GeometryTag::real, load_f64(value + 2)};
  }
  if (code == 2) {
    at += 4;
    return {GeometryTag::int16, static_cast<double>(static_cast<std::int16_t>(load_u16(value + 2)))};
  }
  at += 2;
  return {GeometryTag::empty, 0.0};
}

}  // namespace

std::optional<ScenarioFileKind> scenario_file_kind(std::string_view file_name) {
  const std::optional<FileNameRole> named = file_role(file_name);
  if (!named) return std::nullopt;
  switch (named->role) {
    case FileRole::plan_geometry: return ScenarioFileKind::plan_geometry;
    case FileRole::record_table: return ScenarioFileKind::record_table;
    case FileRole::cell_grid: return ScenarioFileKind::cell_grid;
    case FileRole::line_source:
    case FileRole::train_source: break;
  }
  return std::nullopt;
}

bool decode_plan_geometry(std::string_view bytes, DecodedGeometry& geometry,
                          std::string& error) {
  // The file does not say where the y part begins: a first pass checks and
  // counts the values, the second fills x with the first half and y with the rest.
  std::size_t count = 0;
  for (std::size_t at = 0; at < bytes.size(); ++count) {
    const std::size_t end = tagged_value_end(bytes, at);
    if (end == 0) {
      error = tagged_value_fault(bytes, at);
      return false;
    }
    at = end;
  }
  if (count == 0) {
    error = "empty file: a plan geometry holds at least one metre";
    return false;
  }
  if (count % 2 != 0) {
    error = "odd number of values (" + std::to_string(count) +
            "): x and y must have one value each per metre";
    return false;
  }
  // Sized once and filled in place: a value a metre, tens of thousands of them.
  geometry.x.resize(count / 2);
  geometry.y.resize(count / 2);
  std::size_t at = 0;
  for (TaggedValue& value : geometry.x) value = checked_tagged_value(bytes, at);
  for (TaggedValue& value : geometry.y) value = checked_tagged_value(bytes, at);
  return true;
}

bool decode_record_table(std::string_view bytes, RecordTable& table, std::string& error) {
  ByteReader reader(bytes);
  for (int index = 0; index < table_row::kCount; ++index) {
    const std::size_t start = reader.position();
    TableRow& row = table.rows[static_cast<std::size_t>(index)];
    row = TableRow{};
    if (!get_record(reader, row, kRowFields)) {
      error = "truncated row " + std::to_string(index) + " starting " + at_byte(start) +
              ": the file ends before its " + std::to_string(table_row::kCount) + " rows";
      return false;
    }
  }
  if (!reader.at_end()) {
    error = std::to_string(reader.left()) + " bytes after the last row (row " +
            std::to_string(table_row::kCount - 1) + ") " + at_byte(reader.position());
    return false;
  }
  return true;
}

bool decode_cell_grid(std::string_view bytes, CellGrid& grid, std::string& error) {
  if (bytes.empty() || bytes.size() % kCellBytes != 0) {
    error = "size " + std::to_string(bytes.size()) + " bytes is not a whole, non-zero number of " +
            std::to_string(kCellBytes) + "-byte cells";
    return false;
  }
  grid.cells.assign(bytes.size() / kCellBytes, TrackCell{});
  ByteReader reader(bytes);
  // The size check above makes every read succeed.
  for (TrackCell& cell : grid.cells) get_record(reader, cell, kCellFields);
  return true;
}

namespace {

std::string not_valid(const std::string& path, const DecodeFault& fault) {
  return "'" + path + "' is not a valid " + scenario_file_description(fault.file) +
         " file: " + fault.error;
}

std::optional<DecodeFault> decode_file(ScenarioFileKind kind, std::string_view bytes,
                                       DecodedScenario& scenario) {
  std::string error;
  switch (kind) {
    case ScenarioFileKind::record_table:
      if (decode_record_table(bytes, scenario.table, error)) return std::nullopt;
      break;
    case ScenarioFileKind::cell_grid:
      if (decode_cell_grid(bytes, scenario.grid, error)) return std::nullopt;
      break;
    case ScenarioFileKind::plan_geometry: {
      DecodedGeometry geometry;
      if (decode_plan_geometry(bytes, geometry, error)) {
        scenario.geometry = std::move(geometry);
        return std::nullopt;
      }
      break;
    }
  }
  return DecodeFault{kind, std::move(error)};
}

}  // namespace

const char* scenario_file_description(ScenarioFileKind kind) {
  switch (kind) {
    case ScenarioFileKind::plan_geometry: return "plan geometry";
    case ScenarioFileKind::record_table: return "record table";
    case ScenarioFileKind::cell_grid: break;
  }
  return "cell grid";
}

const std::string& scenario_file_path(const ScenarioFileNames& names, ScenarioFileKind kind) {
  switch (kind) {
    case ScenarioFileKind::plan_geometry: return names.plan_geometry;
    case ScenarioFileKind::record_table: return names.record_table;
    case ScenarioFileKind::cell_grid: break;
  }
  return names.cell_grid;
}

std::optional<DecodeFault> decode_scenario(const ScenarioBytes& bytes, DecodedScenario& scenario) {
  scenario.geometry.reset();
  if (auto fault = decode_file(ScenarioFileKind::record_table, bytes.record_table, scenario)) {
    return fault;
  }
  if (auto fault = decode_file(ScenarioFileKind::cell_grid, bytes.cell_grid, scenario)) {
    return fault;
  }
  if (!bytes.plan_geometry) return std::nullopt;
  return decode_file(ScenarioFileKind::plan_geometry, *bytes.plan_geometry, scenario);
}

ScenarioBytes ScenarioFileBytes::bytes() const {
  ScenarioBytes view{record_table, cell_grid, std::nullopt};
  if (plan_geometry) view.plan_geometry = *plan_geometry;
  return view;
}

bool read_scenario_bytes(FileSystem& files, const ScenarioFileNames& names,
                         ScenarioFileBytes& bytes, std::string& failure) {
  for (const auto& [path, into] : {std::pair{&names.record_table, &bytes.record_table},
                                   std::pair{&names.cell_grid, &bytes.cell_grid}}) {
    if (IoResult result = files.read(*path, *into); !result.ok) {
      failure = result.message;
      return false;
    }
  }
  bytes.plan_geometry.reset();
  // A scenario compiled without a plan has no plan geometry file.
  if (!files.exists(names.plan_geometry)) return true;
  std::string geometry;
  if (IoResult result = files.read(names.plan_geometry, geometry); !result.ok) {
    failure = result.message;
    return false;
  }
  bytes.plan_geometry = std::move(geometry);
  return true;
}

bool read_scenario_file(FileSystem& files, const std::string& path, ScenarioFileKind kind,
                        DecodedScenario& scenario, std::string& failure) {
  std::string bytes;
  if (IoResult result = files.read(path, bytes); !result.ok) {
    failure = result.message;
    return false;
  }
  if (const auto fault = decode_file(kind, bytes, scenario)) {
    failure = not_valid(path, *fault);
    return false;
  }
  return true;
}

bool read_scenario_files(FileSystem& files, const ScenarioFileNames& names,
                         DecodedScenario& scenario, std::string& failure) {
  ScenarioFileBytes bytes;
  if (!read_scenario_bytes(files, names, bytes, failure)) return false;
  if (const auto fault = decode_scenario(bytes.bytes(), scenario)) {
    failure = not_valid(scenario_file_path(names, fault->file), *fault);
    return false;
  }
  return true;
}

}  // namespace scenario
