#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_names.h"
#include "files/file_system.h"
#include "model/cell_grid.h"
#include "model/record_table.h"
#include "model/plan_geometry.h"

namespace scenario {

/// The three scenario files, told apart by name.
enum class ScenarioFileKind { plan_geometry, record_table, cell_grid };

/// Which of the three a file name is, by `file_role`; none for a source's
/// name or any other.
std::optional<ScenarioFileKind> scenario_file_kind(std::string_view file_name);

/// One tagged value of the plan geometry file; a 16-bit value is held as a double.
struct TaggedValue {
  GeometryTag tag = GeometryTag::empty;
  double value = 0.0;
};

/// The plan geometry file: x and y of metres 0..M.
struct DecodedGeometry {
  std::vector<TaggedValue> x;
  std::vector<TaggedValue> y;
};

/// Decodes a plan geometry file. False, with `error` saying what and where,
/// when it is not a whole, even number of tagged values of codes 0, 2 and 5.
bool decode_plan_geometry(std::string_view bytes, DecodedGeometry& geometry, std::string& error);

/// Decodes a record table file: exactly 87 rows and nothing after them.
bool decode_record_table(std::string_view bytes, RecordTable& table, std::string& error);

/// Decodes a cell grid file: a non-empty whole number of 15-byte cells.
bool decode_cell_grid(std::string_view bytes, CellGrid& grid, std::string& error);

/// The three files of a scenario, decoded into the model of the track.
struct DecodedScenario {
  RecordTable table;
  CellGrid grid;
  std::optional<DecodedGeometry> geometry;  // none without a plan geometry file
};

/// The bytes of a scenario's three files; the plan geometry none without
/// its file.
struct ScenarioBytes {
  std::string_view record_table;
  std::string_view cell_grid;
  std::optional<std::string_view> plan_geometry;
};

/// A file that is not a valid one of its kind, and what breaks its layout where.
struct DecodeFault {
  ScenarioFileKind file;
  std::string error;
};

/// Decodes the record table, the cell grid and, when given, the plan
/// geometry; the first that is not one is the fault.
std::optional<DecodeFault> decode_scenario(const ScenarioBytes& bytes, DecodedScenario& scenario);

/// "record table", "cell grid" or "plan geometry".
const char* scenario_file_description(ScenarioFileKind kind);

/// The full name of a kind of file among the names of a run.
const std::string& scenario_file_path(const ScenarioFileNames& names, ScenarioFileKind kind);

/// The files' bytes as read; the plan geometry only when its file exists.
struct ScenarioFileBytes {
  std::string record_table;
  std::string cell_grid;
  std::optional<std::string> plan_geometry;
  ScenarioBytes bytes() const;
};

/// Reads the scenario files of `names`. False, with the system's message
/// naming the file, when one cannot be read.
bool read_scenario_bytes(FileSystem& files, const ScenarioFileNames& names,
                         ScenarioFileBytes& bytes, std::string& failure);

/// Reads one file and decodes it as `kind` into `scenario` (a plan geometry
/// into `scenario.geometry`). False, with `failure` naming the file ("'F' is
/// not a valid cell grid file: ..."), when it cannot be read or decoded.
bool read_scenario_file(FileSystem& files, const std::string& path, ScenarioFileKind kind,
                        DecodedScenario& scenario, std::string& failure);

/// Reads and decodes the scenario files of `names`: the plan geometry only
/// when it exists. False, with `failure` naming the file, when one cannot be
/// read or is not a scenario file.
bool read_scenario_files(FileSystem& files, const ScenarioFileNames& names,
                         DecodedScenario& scenario, std::string& failure);

}  // namespace scenario
