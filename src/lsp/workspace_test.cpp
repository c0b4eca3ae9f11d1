/*
 * Drives a Workspace over an in-memory disk with the line and train sources of one scenario,
 * opened the way an editor would open them. The tests cover which URIs open as sources and where
 * the finding of a missing line source lands. They show how an edit of a range in the line source
 * reaches the open train's findings and run. They also show that the compiled grid ignores a disk
 * change until changed_on_disk, and that recheck_all publishes each open train once.
 */
#include "lsp/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "output/cp1252.h"
#include "run/run_model.h"
#include "testing/compile_properties.h"
#include "testing/memory_file_system.h"

namespace scenario {
namespace {

// Two files of one scenario in folder /s/: the line source, and the train source whose name
// carries train number 593.
const std::string kLineUri = "file:///s/Orvale_Varcona_linea.txt";
const std::string kTrainUri = "file:///s/Orvale_Varcona_593-.txt";
const std::string kLinePath = "/s/Orvale_Varcona_linea.txt";
const std::string kTrainPath = "/s/Orvale_Varcona_593-.txt";

// The sources are CP1252 bytes, while a client sends UTF-8, so they are decoded before opening.
std::string text_of(std::string_view source) { return cp1252_to_utf8(source); }

// Replaces only the first occurrence; the expectation names the text when it is absent.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

bool has_finding(const Document& document, const std::string& id) {
  return std::any_of(document.findings.begin(), document.findings.end(),
                     [&](const Diagnostic& finding) { return finding.id == id; });
}

// "notes.txt" is no source name and an "https:" URI gives no path, so neither opens. The folder
// passed to open_source keeps its "/s/" separator.
TEST(Workspace, OpensOnlySourcesAndTellsThemApart) {
  MemoryFileSystem disk;
  Workspace workspace(disk);
  EXPECT_EQ(workspace.open("file:///s/notes.txt", "x", 1), nullptr);
  EXPECT_EQ(workspace.open("https://host/Orvale_Varcona_593-.txt", "x", 1), nullptr);
  const Document* train = workspace.open(kTrainUri, text_of(testing::fixed_train_source()), 3);
  ASSERT_NE(train, nullptr);
  EXPECT_EQ(train->path, kTrainPath);
  EXPECT_EQ(train->name.kind, SourceKind::train);
  EXPECT_EQ(train->name.train_number, "593");
  EXPECT_EQ(train->version, 3);
  EXPECT_EQ(workspace.find(kTrainUri), train);
  EXPECT_EQ(workspace.open_source("/s/", "Orvale_Varcona_593-.txt"), train);
}

TEST(Workspace, AMissingLineSourceIsToldAtTheTrainsTop) {
  MemoryFileSystem disk;
  Workspace workspace(disk);
  Document* train = workspace.open(kTrainUri, text_of(testing::fixed_train_source()), 1);
  const Rechecked checked = workspace.recheck(*train, Language::english);
  ASSERT_EQ(checked.documents, std::vector<Document*>{train});
  const auto missing = std::find_if(train->findings.begin(), train->findings.end(),
                                    [](const Diagnostic& finding) {
                                      return finding.where && finding.where->file == "Orvale_Varcona_linea.txt";
                                    });
  ASSERT_NE(missing, train->findings.end());
  EXPECT_EQ(missing->severity, Severity::error);
  EXPECT_EQ(missing->where->line, 0);
  EXPECT_NE(missing->message.find("does not exist"), std::string::npos) << missing->message;

  // The line source on disk, the train is clean; its findings in the line
  // source stay with the line source, which is not open.
  disk.files[kLinePath] = replaced(std::string(testing::fixed_line_source()), "pendenza,  500",
                                   "pendeza,  500");
  // This drops only the grids; the check reads the disk in any case. Findings the misspelt key
  // causes in the line source are not whole-source ones, so a train checked alone does not take
  // them.
  workspace.changed_on_disk();
  workspace.recheck(*train, Language::english);
  EXPECT_TRUE(train->findings.empty());
}

TEST(Workspace, ALineSourceChecksItsOpenTrainsAgain) {
  MemoryFileSystem disk;
  Workspace workspace(disk);
  Document* train = workspace.open(kTrainUri, text_of(testing::fixed_train_source()), 1);
  Document* line = workspace.open(kLineUri, text_of(testing::fixed_line_source()), 1);
  // Checking the line also checks its open train, and publishes the line first.
  EXPECT_EQ(workspace.recheck(*line, Language::english).documents,
            (std::vector<Document*>{line, train}));
  EXPECT_TRUE(line->findings.empty());
  EXPECT_TRUE(train->findings.empty());

  // A board moved onto the cell of the train's signal takes it; the change
  // is an edit of a range, in the client's units.
  const auto row = static_cast<std::int64_t>(
      std::find_if(line->lines.begin(), line->lines.end(),
                   [](std::string_view text) { return text.starts_with("cartello_indicatore"); }) -
      line->lines.begin());
  const std::string board(line->lines[static_cast<std::size_t>(row)]);
  // The board's row reads "cartello_indicatore,  2550,   (Km 2+550)", so "2550" starts at column
  // 22 (19 letters, a comma, two spaces). The row is ASCII, so UTF-16 units equal bytes, and
  // columns 22 to 26 cover exactly the four digits.
  const auto digits = static_cast<std::int64_t>(board.find("2550"));
  workspace.change(kLineUri,
                   {TextChange{std::pair{ClientPosition{row, digits}, ClientPosition{row, digits + 4}},
                               "4800"}},
                   7, PositionEncoding::utf16);
  EXPECT_EQ(line->version, 7);
  EXPECT_EQ(std::string(line->lines[static_cast<std::size_t>(row)]),
            "cartello_indicatore,  4800,   (Km 2+550)");
  workspace.recheck(*line, Language::english);
  // Moved to 4800 m, the board lands in the cell of the train's signal, and the train gets finding
  // S16.
  EXPECT_TRUE(has_finding(*train, "S16"));

  // Closed, the line source is read from the disk (which has no line source).
  ASSERT_NE(workspace.close(kLineUri), nullptr);
  // The line source is already closed, so nothing is returned.
  EXPECT_EQ(workspace.close(kLineUri), nullptr);
  EXPECT_EQ(workspace.find(kLineUri), nullptr);
  workspace.recheck(*train, Language::english);
  EXPECT_FALSE(has_finding(*train, "S16"));
  EXPECT_TRUE(std::any_of(train->findings.begin(), train->findings.end(), [](const Diagnostic& finding) {
    return finding.where && finding.where->file == "Orvale_Varcona_linea.txt" && finding.where->line == 0;
  }));
}

// The run a train's hover tells is the one of its text as last checked,
// also when the change was made in its line source.
TEST(Workspace, ATrainKeepsTheRunOfItsLastCheck) {
  MemoryFileSystem disk;
  Workspace workspace(disk);
  Document* train = workspace.open(kTrainUri, text_of(testing::fixed_train_source()), 1);
  Document* line = workspace.open(kLineUri, text_of(testing::fixed_line_source()), 1);
  workspace.recheck(*line, Language::english);
  // Only a train document receives a run, so the line source's run stays null.
  EXPECT_EQ(line->run, nullptr);
  ASSERT_NE(train->run, nullptr);
  ASSERT_EQ(train->run->run.stations.size(), 2u);
  // "7,16,0" gives a first departure of 7*3600 + 16*60 = 26160 seconds. After the edit to "7,17,0"
  // it is 26220.
  EXPECT_EQ(train->run->run.stations[0].departure, 7 * 3600 + 16 * 60);

  // A change with no range replaces the whole text.
  workspace.change(kTrainUri, {TextChange{std::nullopt, replaced(train->text, "7,16,0", "7,17,0")}}, 2,
                   PositionEncoding::utf16);
  workspace.recheck(*train, Language::english);
  ASSERT_NE(train->run, nullptr);
  EXPECT_EQ(train->run->run.stations[0].departure, 7 * 3600 + 17 * 60);

  // A change of the line source's length reaches the train's run.
  ASSERT_GT(train->run->run.line_length, 0);
  workspace.change(kLineUri, {TextChange{std::nullopt, replaced(line->text, "lunghezza percorso,    1000",
                                                                "lunghezza percorso,    0")}},
                   2, PositionEncoding::utf16);
  // Rechecking the line passes the train to the first check, so the train's run is rebuilt from
  // the edited length.
  workspace.recheck(*line, Language::english);
  ASSERT_NE(train->run, nullptr);
  EXPECT_EQ(train->run->run.line_length, 0);

  // Without a line source there is no line to run on.
  workspace.close(kLineUri);
  // After the close, the empty disk has no line source, and the check's null run replaces the old
  // one.
  workspace.recheck(*train, Language::english);
  EXPECT_EQ(train->run, nullptr);
}

TEST(Workspace, AChangeOnDiskReachesTheCompiledModelAndEveryOpenScenarioOnce) {
  MemoryFileSystem disk;
  disk.files[kLinePath] = std::string(testing::fixed_line_source());
  Workspace workspace(disk);
  Document* train = workspace.open(kTrainUri, text_of(testing::fixed_train_source()), 1);
  // cell_index(4800) = round-half-even(4800/50 + 1) = 97, the cell that holds the train's signal.
  const std::int32_t signal_cell = cell_index(4800);
  ASSERT_NE(workspace.compiled_grid(*train), nullptr);
  EXPECT_EQ((*workspace.compiled_grid(*train))[signal_cell].kind, cell_kind::kSignal);

  // Another program moves a board of the line source onto the signal's cell.
  disk.files[kLinePath] = replaced(std::string(testing::fixed_line_source()),
                                   "cartello_indicatore,  2550", "cartello_indicatore,  4800");
  // Until told, the model compiled from the old text is kept.
  EXPECT_EQ((*workspace.compiled_grid(*train))[signal_cell].kind, cell_kind::kSignal);
  // Clearing the cache makes the next call build again from the disk, where the board now sits in
  // cell 97.
  workspace.changed_on_disk();
  EXPECT_EQ((*workspace.compiled_grid(*train))[signal_cell].kind, cell_kind::kIndicationBoard);

  // Opening a second train of the same scenario drops the grids again. No line source is open, so
  // recheck_all checks each train once, in its second pass.
  Document* other = workspace.open("file:///s/Orvale_Varcona_7-.txt",
                                   text_of(testing::fixed_train_source()), 1);
  const Rechecked checked = workspace.recheck_all(Language::english);
  EXPECT_EQ(checked.documents.size(), 2u);
  EXPECT_EQ(std::count(checked.documents.begin(), checked.documents.end(), train), 1);
  EXPECT_EQ(std::count(checked.documents.begin(), checked.documents.end(), other), 1);
  // Both trains share the signal that the board on disk now covers, so both get S16.
  EXPECT_TRUE(has_finding(*train, "S16"));
  EXPECT_TRUE(has_finding(*other, "S16"));
}

}  // namespace
}  // namespace scenario
