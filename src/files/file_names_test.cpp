/*
 * Tests the scenario file-name helpers. They compose the eight names of a run from folder, base
 * name and train number, join and split paths, and read a bare name's role and the base and train
 * it carries. They also group a folder listing into scenarios and lone line sources. Where '/' is
 * the separator, joining and splitting are compared case by case with std::filesystem, so the
 * helpers must follow that library's path rules there.
 */
#include "files/file_names.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace scenario {
namespace {

// The base keeps its own underscore and the folder its blank; both pass unchanged into every one
// of the eight names.
TEST(FileNames, ComposesAllEightNamesInTheFolder) {
  const ScenarioFileNames names =
      scenario_file_names("/data/my scenarios", "Orvale_Varcona", "593");
  EXPECT_EQ(names.line_source, "/data/my scenarios/Orvale_Varcona_linea.txt");
  EXPECT_EQ(names.train_source, "/data/my scenarios/Orvale_Varcona_593-.txt");
  EXPECT_EQ(names.timetable, "/data/my scenarios/Orvale_Varcona_593_scheda_treno.txt");
  EXPECT_EQ(names.slow_orders, "/data/my scenarios/Orvale_Varcona_593_rallentamenti.txt");
  EXPECT_EQ(names.notes, "/data/my scenarios/Orvale_Varcona_593_note.txt");
  EXPECT_EQ(names.plan_geometry, "/data/my scenarios/Orvale_Varcona_linea.dat");
  EXPECT_EQ(names.record_table, "/data/my scenarios/Orvale_Varcona_593.sim");
  EXPECT_EQ(names.cell_grid, "/data/my scenarios/Orvale_Varcona_593.dat");
}

TEST(FileNames, EmptyFolderMeansTheCurrentOneAndBareNamesDropTheFolder) {
  // An empty folder gives the bare name with no separator in front.
  EXPECT_EQ(scenario_file_names("", "Abc", "12").record_table, "Abc_12.sim");
  // A folder already ending in a separator gets no second one.
  EXPECT_EQ(join_path("dir/", "x.dat"), "dir/x.dat");
  EXPECT_EQ(bare_name("/data/my scenarios/Abc_12.sim"), "Abc_12.sim");
}

#ifndef _WIN32
TEST(FileNames, JoiningAndSplittingGiveWhatTheFilesystemLibraryGives) {
  for (const std::string folder : {"", "/", "dir", "dir/", "/data/my scenarios", "a//", ".", ".."}) {
    for (const std::string name : {"x.dat", "", "/abs.txt", ".", "sub/x.dat"}) {
      // The test takes the bare name for an empty folder; otherwise the library decides, so an
      // absolute name such as /abs.txt replaces the folder and "dir" with "" gives "dir/".
      const std::string expected =
          folder.empty() ? name : (std::filesystem::path(folder) / name).string();
      EXPECT_EQ(join_path(folder, name), expected) << folder << " + " << name;
    }
  }
  for (const std::string path : {"", "/", "x.dat", "/data/my scenarios/Abc_12.sim", "dir/", "a//b",
                                 ".", "..", "dir/.", "//host"}) {
    // A trailing separator leaves an empty bare name, as the library gives: "dir/" yields "".
    EXPECT_EQ(bare_name(path), std::filesystem::path(path).filename().string()) << path;
  }
}
#endif

TEST(FileNames, RoleOfANameAndTheNamesItCarries) {
  using R = FileRole;
  // A role of nullopt means file_role must find no role at all; base and train are then not
  // checked.
  const struct {
    const char* name;
    std::optional<FileRole> role;
    const char* base;
    const char* train;
  } cases[] = {
      {"Orvale_Varcona_linea.txt", R::line_source, "Orvale_Varcona", ""},
      {"Orvale_Varcona_593-.txt", R::train_source, "Orvale_Varcona", "593"},
      {"Orvale_Varcona_linea.dat", R::plan_geometry, "Orvale_Varcona", ""},
      {"Orvale_Varcona_593.sim", R::record_table, "Orvale_Varcona", "593"},
      {"Orvale_Varcona_593.dat", R::cell_grid, "Orvale_Varcona", "593"},
      // A name without both parts keeps its role, not the parts.
      {"_linea.txt", R::line_source, "", ""},
      {"593-.txt", R::train_source, "", ""},
      {"_593-.txt", R::train_source, "", ""},
      {"Lago_-.txt", R::train_source, "", ""},
      {"linea.dat", R::cell_grid, "", ""},
      {"Orvale_Varcona_593.txt", std::nullopt, "", ""},
      {"Orvale_Varcona_593_note.txt", std::nullopt, "", ""},
      {"sim", std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    const std::optional<FileNameRole> found = file_role(c.name);
    // ASSERT stops the case here, so *c.role below is read only when a role is expected.
    ASSERT_EQ(found.has_value(), c.role.has_value()) << c.name;
    if (!found) continue;
    EXPECT_EQ(found->role, *c.role) << c.name;
    EXPECT_EQ(found->base_name, c.base) << c.name;
    EXPECT_EQ(found->train_number, c.train) << c.name;
  }
}

TEST(FileNames, ScenariosOfAFolderPairEachLineWithItsTrains) {
  // "A_-.txt" and "_linea.txt" lack a train or a base and drop out, "notes-.txt" has no
  // underscore, and the .sim and _note names are not sources; "A" and "A_B" both have trains, so
  // only "B" is lone.
  const FolderScenarios found = scenarios_in({
      "B_linea.txt", "A_linea.txt", "A_12-.txt", "A_7-.txt", "A_12.sim", "A_B_linea.txt",
      "A_B_5-.txt",   // the longer base claims it
      "C_9-.txt",     // a train without its line stands alone
      "A_-.txt", "_linea.txt", "notes-.txt", "A_12_note.txt",
  });
  using S = FolderScenarios::Scenario;
  // The order is by name as strings, so train "12" comes before "7".
  EXPECT_EQ(found.scenarios,
            (std::vector<S>{{"A", "12"}, {"A", "7"}, {"A_B", "5"}, {"C", "9"}}));
  EXPECT_EQ(found.lone_lines, std::vector<std::string>{"B"});
}

}  // namespace
}  // namespace scenario
