/*
 * Loads a scenario for comparison from a folder, either from its compiled files or by building its
 * sources in memory. load_scenario prefers the compiled files when the record table or the cell
 * grid exists, and reads and decodes them through decode_all. It then builds any sources beside
 * them with build_sources and takes their source-line maps through take_lines only if the built
 * bytes equal the files. Otherwise it marks those sources stale. Without compiled files it needs
 * both the line and the train source, builds them, and decodes the built bytes exactly as read
 * files would be decoded.
 */
#include "diff/loaded_scenario.h"

#include "language/translate.h"

#include <utility>

#include "files/file_names.h"
#include "output/scenario_writer.h"
#include "sources/build_model.h"

namespace scenario {
namespace {

// An empty folder is shown as the full path of ".".
std::string quoted_folder(FileSystem& files, const std::string& folder) {
  std::string text(1, '\'');
  text += files.full_path(folder.empty() ? "." : folder);
  text += '\'';
  return text;
}

// The scenario the sources of the folder build, as `compile` would write it.
struct BuiltScenario {
  std::string table_bytes;
  std::string grid_bytes;
  std::optional<std::string> geometry_bytes;
  BuildState state;
};

// The checks run in a fixed order: file and source errors first, then a grid that is missing or
// lacks cell 1, then a fatal error. The build status therefore explains a line source that stopped
// early before any fatal number is reported.
bool build_sources(FileSystem& files, const std::string& folder, const std::string& base_name,
                   const std::string& train_number, BuiltScenario& built, std::string& error,
                   Language language) {
  BuildContext context(files, options_for(folder, base_name, train_number, false));
  const std::optional<std::int32_t> fatal = build_model(context);
  BuildState& state = context.state;
  // The file error is checked before the source error, and the first one set is returned.
  for (const auto& failure : {state.file_error, state.source_error}) {
    if (failure) {
      error = *failure;
      return false;
    }
  }
  if (!state.grid || !state.grid->contains(1)) {
    error = trf(language,
                "the sources in {1} build no scenario: the line source stops with status {2} "
                "before the line length",
                {quoted_folder(files, folder), std::to_string(code_number(state.status.code))});
    return false;
  }
  if (fatal) {
    error = trf(language, "the sources in {1} build no scenario: fatal error {2}",
                {quoted_folder(files, folder), std::to_string(*fatal)});
    return false;
  }
  // The encoding lets callers compare the bytes one for one with the files on disk.
  built.table_bytes = encode_record_table(state.table);
  built.grid_bytes = encode_cell_grid(*state.grid);
  // Geometry bytes are set only when the build produced a geometry, and they stay empty otherwise.
  if (state.geometry) built.geometry_bytes = std::string(plan_geometry_file(*state.geometry));
  // The state is moved only after the encoders above have read its table and grid.
  built.state = std::move(state);
  return true;
}

// The maps are moved out, so `state` must not be read for them afterward; lines_known marks them
// as valid for these bytes.
void take_lines(BuildState& state, LoadedScenario& scenario) {
  scenario.lines_known = true;
  scenario.occupants = std::move(state.occupants);
  scenario.row_origins = std::move(state.row_origins);
  scenario.tunnel_origins = std::move(state.tunnel_origins);
  scenario.speed_origins = std::move(state.speed_origins);
  scenario.adhesion_origins = std::move(state.adhesion_origins);
  scenario.gradient_origins = std::move(state.gradient_origins);
  scenario.curve_origins = std::move(state.curve_origins);
}

// Decodes the bytes through the one decoder of the scenario files; a file
// that is not one is named in the error.
bool decode_all(const ScenarioFileNames& names, LoadedScenario& scenario, std::string& error) {
  DecodedScenario decoded;
  // The plan geometry is handed to the decoder only when the scenario has one.
  ScenarioBytes bytes{scenario.table_bytes, scenario.grid_bytes, std::nullopt};
  if (scenario.geometry_bytes) bytes.plan_geometry = *scenario.geometry_bytes;
  // On a fault the decoded models are not copied in, and the error names the failing file by its
  // path.
  if (const std::optional<DecodeFault> fault = decode_scenario(bytes, decoded)) {
    error = "'" + scenario_file_path(names, fault->file) + "' is not a valid " +
            scenario_file_description(fault->file) + " file: " + fault->error;
    return false;
  }
  scenario.table = std::move(decoded.table);
  scenario.grid = std::move(decoded.grid);
  scenario.geometry = std::move(decoded.geometry);
  return true;
}

}  // namespace

bool load_scenario(FileSystem& files, const std::string& folder, const std::string& base_name,
                   const std::string& train_number, LoadedScenario& scenario, std::string& error,
                   Language language) {
  const ScenarioFileNames names = scenario_file_names(folder, base_name, train_number);
  // The reset ensures that nothing from an earlier load survives, such as lines_known or status.
  scenario = LoadedScenario{};
  scenario.folder = folder;
  const bool table_there = files.exists(names.record_table);
  const bool grid_there = files.exists(names.cell_grid);
  if (table_there || grid_there) {
    scenario.origin = ScenarioOrigin::compiled_files;
    // A record table without its cell grid (or the other way) is half a
    // scenario: reading it stops at the missing one.
    ScenarioFileBytes read;
    if (!read_scenario_bytes(files, names, read, error)) return false;
    scenario.table_bytes = std::move(read.record_table);
    scenario.grid_bytes = std::move(read.cell_grid);
    scenario.geometry_bytes = std::move(read.plan_geometry);
    if (!decode_all(names, scenario, error)) {
      return false;
    }
    // Sources beside the files lend their lines only when they build these
    // very bytes; otherwise a line would point at an entry that is not the
    // one in the files.
    if (files.exists(names.line_source) && files.exists(names.train_source)) {
      BuiltScenario built;
      // The build error is dropped here, because sources that fail only mark the lines as stale
      // and do not fail the load.
      std::string ignored;
      // The geometry is compared only when the files have one, so a built geometry beside files
      // without it does not count against the match.
      if (build_sources(files, folder, base_name, train_number, built, ignored, language) &&
          built.table_bytes == scenario.table_bytes && built.grid_bytes == scenario.grid_bytes &&
          (!scenario.geometry_bytes || built.geometry_bytes == scenario.geometry_bytes)) {
        take_lines(built.state, scenario);
      } else {
        scenario.stale_sources = true;
      }
    }
    return true;
  }
  // A train source alone, or a line source alone, is no scenario: most
  // likely another name or number was meant.
  if (!files.exists(names.line_source) || !files.exists(names.train_source)) {
    // Listing the folder tells an unreadable folder apart from one that simply lacks the files.
    if (!files.list_folder(folder)) {
      error = trf(language, "cannot read the folder {1}", {quoted_folder(files, folder)});
      return false;
    }
    error = trf(language, "{1} holds neither the scenario files {2} and {3} nor the sources {4} and {5}",
                {quoted_folder(files, folder), bare_name(names.record_table),
                 bare_name(names.cell_grid), bare_name(names.line_source),
                 bare_name(names.train_source)});
    return false;
  }
  BuiltScenario built;
  // Unlike the compiled-files path, a build failure here fails the load with the build's error.
  if (!build_sources(files, folder, base_name, train_number, built, error, language)) return false;
  scenario.origin = ScenarioOrigin::sources;
  scenario.table_bytes = std::move(built.table_bytes);
  scenario.grid_bytes = std::move(built.grid_bytes);
  scenario.geometry_bytes = std::move(built.geometry_bytes);
  // Only a scenario built from sources carries a build status.
  scenario.status = built.state.status;
  take_lines(built.state, scenario);
  // Decoding fills the table, grid and geometry models from the built bytes, just as for files
  // read from disk.
  return decode_all(names, scenario, error);
}

}  // namespace scenario
