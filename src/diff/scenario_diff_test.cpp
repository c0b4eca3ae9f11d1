/*
 * Tests scenario comparison end to end against an in-memory file system. The fixture fills an
 * "old" and a "new" folder with the built-in line and train sources. Each test edits the new
 * sources, or compiles sources into data files, then loads both folders and calls diff_scenarios.
 * It checks the list of changes, the follow-on byte counts, same_bytes and the text rendered in
 * English or Italian. Further tests cover curves read back from plan geometry, refusal of files
 * that are not a scenario, random files of the right layout, and single edits of generated
 * scenarios.
 */
#include "diff/scenario_diff.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "builtin/builtin_scenario.h"
#include "builtin/line_table.h"
#include "files/coding.h"
#include "diff/diff_text.h"
#include "diff/entry_listing.h"
#include "diff/plan_curves.h"
#include "output/scenario_writer.h"
#include "sources/build_model.h"
#include "testing/memory_file_system.h"
#include "testing/scenario_generator.h"

namespace scenario {
namespace {

// Two folders, "old" and "new", each holding the built-in sources, which a
// test edits; the comparison loads them as `diff` does.
class ScenarioDiffTest : public ::testing::Test {
 protected:
  // Every test starts with both folders holding identical built-in sources, so a scenario compared
  // unedited yields no change.
  ScenarioDiffTest() { reset_sources(); }

  void reset_sources() {
    // Clearing first drops compiled files and edits left by an earlier case, because the case
    // loops call this again for each case.
    files_.files.clear();
    for (const char* folder : {"old", "new"}) {
      const ScenarioFileNames names = scenario_file_names(folder, kDefaultBaseName, kDefaultTrainNumber);
      // The line source is rendered from dati_linea and the train source from dati_treno, under
      // the names the folder, base name and default train number give.
      files_.files[names.line_source] = render_line_table(dati_linea());
      files_.files[names.train_source] = render_line_table(dati_treno());
    }
  }

  // Replaces the one occurrence of `from` in a source of the new folder.
  void edit(bool line_source, const std::string& from, const std::string& to) {
    const ScenarioFileNames names = scenario_file_names("new", kDefaultBaseName, kDefaultTrainNumber);
    std::string& text = files_.files[line_source ? names.line_source : names.train_source];
    // The text to replace must occur exactly once: a second match would make the edit ambiguous.
    // Each assertion prints `from` so a failing case shows which search failed.
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
    text.replace(at, from.size(), to);
  }

  // Both scenarios are kept in the members old_ and new_ because diff_text needs them after the
  // diff is made. EXPECT rather than ASSERT lets the diff still run when a load fails.
  ScenarioDiff compare() {
    std::string error;
    EXPECT_TRUE(load_scenario(files_, "old", kDefaultBaseName, kDefaultTrainNumber, old_, error))
        << error;
    EXPECT_TRUE(load_scenario(files_, "new", kDefaultBaseName, kDefaultTrainNumber, new_, error))
        << error;
    return diff_scenarios(old_, new_, kDefaultBaseName, kDefaultTrainNumber);
  }

  // Renders each change in English, one string per change, in the order diff_scenarios gives them.
  std::vector<std::string> change_lines() {
    std::vector<std::string> lines;
    for (const Change& change : compare().changes) lines.push_back(change_text(change, Language::english));
    return lines;
  }

  // Puts the files the sources of "old" compile to into `folder`, without sources.
  void compile_into(const std::string& folder) {
    // Builds the model from the sources of "old"; the test treats a false result from build_model
    // as success.
    BuildContext context(files_, options_for("old", kDefaultBaseName, kDefaultTrainNumber, false));
    ASSERT_FALSE(build_model(context));
    const ScenarioFileNames names = scenario_file_names(folder, kDefaultBaseName, kDefaultTrainNumber);
    // Only the three compiled files are written: the record table, the cell grid and the plan
    // geometry. Without sources in the folder it loads as compiled files, with no source lines
    // known.
    files_.files[names.record_table] = encode_record_table(context.state.table);
    files_.files[names.cell_grid] = encode_cell_grid(*context.state.grid);
    files_.files[names.plan_geometry] = std::string(plan_geometry_file(*context.state.geometry));
  }

  MemoryFileSystem files_;
  LoadedScenario old_, new_;
};

TEST_F(ScenarioDiffTest, AScenarioAgainstItselfHasNoDifference) {
  const ScenarioDiff diff = compare();
  EXPECT_TRUE(diff.changes.empty());
  EXPECT_TRUE(diff.follow_on.empty());
  EXPECT_TRUE(diff.same_bytes());
  // A folder loaded from sources is labelled "sources, built in memory", and an empty diff renders
  // as the two header lines plus "no difference".
  EXPECT_EQ(diff_text(diff, old_, new_, "old", "new", Language::english),
            "--- old (sources, built in memory)\n"
            "+++ new (sources, built in memory)\n"
            "no difference\n");
}

TEST_F(ScenarioDiffTest, CompiledFilesAndTheirSourcesHaveNoDifference) {
  compile_into("compiled");
  std::string error;
  ASSERT_TRUE(load_scenario(files_, "old", kDefaultBaseName, kDefaultTrainNumber, old_, error));
  ASSERT_TRUE(
      load_scenario(files_, "compiled", kDefaultBaseName, kDefaultTrainNumber, new_, error));
  EXPECT_EQ(new_.origin, ScenarioOrigin::compiled_files);
  // With no sources in the folder, lines_known is false, so changes against compiled files carry
  // no source link.
  EXPECT_FALSE(new_.lines_known);  // no sources beside the files
  // Built from the same sources, the compiled files must match the in-memory build both in meaning
  // and byte for byte.
  const ScenarioDiff diff = diff_scenarios(old_, new_, kDefaultBaseName, kDefaultTrainNumber);
  EXPECT_TRUE(diff.changes.empty());
  EXPECT_TRUE(diff.same_bytes());
}

// Each edit of the built-in sources is told as that one change, at its
// kilometre, with the line of the new source where it is known.
TEST_F(ScenarioDiffTest, ASingleEditIsOneChangeAtItsKilometre) {
  // Each case gives a label, whether the line source (true) or the train source is edited, the
  // unique text to find, its replacement, and the single change line expected.
  const struct {
    const char* what;
    bool line_source;
    const char* from;
    const char* to;
    const char* change;
  } cases[] = {
      {"station moved", false, "stazione,   121050, 12,", "stazione,   121150, 12,",
       "km 121+150  station \"MIRALTO\" changed: position from km 121+050 to km 121+150  "
       "(new/Orvale_Varcona_593-.txt:47)"},
      {"station renamed", false, "0, MIRALTO", "0, MIRALTO ALTO",
       "km 121+050  station \"MIRALTO ALTO\" changed: name from \"MIRALTO\" to \"MIRALTO ALTO\"  "
       "(new/Orvale_Varcona_593-.txt:47)"},
      {"standing time", false, "30, 14, 50, 0, MIRALTO", "40, 14, 50, 0, MIRALTO",
       "km 121+050  station \"MIRALTO\" changed: standing time from 30 s to 40 s  "
       "(new/Orvale_Varcona_593-.txt:47)"},
      {"scheduled time", false, "30, 14, 50, 0, MIRALTO", "30, 14, 52, 30, MIRALTO",
       "km 121+050  station \"MIRALTO\" changed: scheduled time from 14:50:00 to 14:52:30  "
       "(new/Orvale_Varcona_593-.txt:47)"},
      // The length and end extension are read back from the extent by the
      // kind: a change of kind alone changes neither.
      {"station kind without approach", false, "stazione,   121050, 12,", "stazione,   121050, 5,",
       "km 121+050  station \"MIRALTO\" changed: kind from 12 to 5  (new/Orvale_Varcona_593-.txt:47)"},
      {"station kind wide", false, "stazione,   121050, 12,", "stazione,   121050, 8,",
       "km 121+050  station \"MIRALTO\" changed: kind from 12 to 8  (new/Orvale_Varcona_593-.txt:47)"},
      {"station kind run through", false, "stazione,   121050, 12,", "stazione,   121050, 25,",
       "km 121+050  station \"MIRALTO\" changed: kind from 12 to 25  (new/Orvale_Varcona_593-.txt:47)"},
      {"signal added", false, "segnale,    113050,",
       "segnale,    150000,   2, 4, 1,  0, 0,    1,  3,1,0, 0\r\nsegnale,    113050,",
       "km 150+000  signal added: sx 2, s1 4, s2 1, s3 0, rapp 0, dx 1, d1 3, d2 1, d3 0, "
       "time 0  (new/Orvale_Varcona_593-.txt:87)"},
      {"signal moved", false, "segnale,    113050,", "segnale,    113150,",
       "km 113+150  signal moved: position from km 113+050 to km 113+150  "
       "(new/Orvale_Varcona_593-.txt:87)"},
      {"speed point", false, "velocita,   10350,   175", "velocita,   10350,   170",
       "km 10+350 to km 22+000  speed limit changed: from 175 km/h to 170 km/h  "
       "(new/Orvale_Varcona_593-.txt:11)"},
      {"restriction speed", false, "rallentamento,   180950,    40,", "rallentamento,   180950,    30,",
       "km 180+950  speed restriction changed: speed from 40 km/h to 30 km/h  "
       "(new/Orvale_Varcona_593-.txt:83)"},
      {"curve lengthened", true, "curvad2,  9500,  2250", "curvad2,  9500,  2350",
       "km 9+500  curve changed: length from 2250 m to 2350 m  (new/Orvale_Varcona_linea.txt:13)"},
      {"curve class", true, "curvad2,  9500,  2250", "curvad5,  9500,  2250",
       "km 9+500  curve changed: class from 2 to 5  (new/Orvale_Varcona_linea.txt:13)"},
      {"board text", true, "(Km 208+500)", "(Km 208+501)",
       "km 208+550  indication board changed: text from \"(Km 208+500)\" to \"(Km 208+501)\"  "
       "(new/Orvale_Varcona_linea.txt:216)"},
      {"gradient", true, "pendenza,  8400,   2", "pendenza,  8400,   3",
       "km 8+400 to km 15+900  gradient changed: from 2 permille to 3 permille  "
       "(new/Orvale_Varcona_linea.txt:98)"},
      {"tunnel lengthened", true, "montagna,   135400,  137400,  11", "montagna,   135400,  137600,  11",
       "km 135+400  tunnel changed: length from 2000 m to 2200 m  (new/Orvale_Varcona_linea.txt:163)"},
      {"tunnel moved", true, "montagna,   135400,  137400,  11", "montagna,   135600,  137600,  11",
       "km 135+600  tunnel moved: position from km 135+400 to km 135+600  "
       "(new/Orvale_Varcona_linea.txt:163)"},
      {"line length", true, "lunghezza percorso,    358000", "lunghezza percorso,    360000",
       "header  line length changed: from 358000 m to 360000 m"},
      {"sand", false, "sabbia,    200", "sabbia,    250", "header  sand changed: from 200 to 250"},
  };
  // Sources are reset on every pass so that edits do not pile up across cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_sources();
    edit(c.line_source, c.from, c.to);
    // Exactly one line is expected. It starts with the kilometre or the word header, names the
    // entry and field, gives old and new values, and ends with file:line in the new folder when
    // the edit sits in a source.
    EXPECT_EQ(change_lines(), std::vector<std::string>{c.change});
  }
}

// Header values with numbers in their words are put together in the
// language as well.
TEST_F(ScenarioDiffTest, HeaderValuesWithNumbersSpeakItalian) {
  reset_sources();
  // Both edits are in the line source: one changes a kilometre progressive row, the other changes
  // the code count of the signal repetition.
  edit(true, "progressiva chilometrica uno,    0,    0,    0",
       "progressiva chilometrica uno,    1000,    0,    0");
  edit(true, "ripetizione segnali 4 codici,    0,    349000",
       "ripetizione segnali 9 codici,    0,    349000");
  const ScenarioDiff diff = compare();
  // The Italian text fills the catalogue pattern of the repetition with the same kilometres and
  // count, and ends with a count of changes.
  EXPECT_EQ(diff_text(diff, old_, new_, "vecchio", "nuovo", Language::italian),
            "--- vecchio (sorgenti, compilate in memoria)\n"
            "+++ nuovo (sorgenti, compilate in memoria)\n"
            "intestazione  progressiva chilometrica della riga 81 cambia: da 0, 0, 0 a 1000, 0, "
            "0\n"
            "intestazione  ripetizione segnali cambia: da km 0+000 – km 349+000, 4 codici a "
            "km 0+000 – km 349+000, 9 codici\n"
            "2 modifiche\n");
  // Tools read the English words.
  ASSERT_EQ(diff.changes.size(), 2u);
  // The second change is the signal repetition. Its stored value text stays in English whatever
  // language the rendering uses.
  EXPECT_EQ(diff.changes[1].fields[0].new_value->text, "km 0+000 to km 349+000, 9 codes");
}

// A line source cut inside its last entry keeps the compile from the train
// source: the note says so, as well as the status.
TEST_F(ScenarioDiffTest, ALineSourceThatStopsItsReadingSaysTheTrainWasNotRead) {
  reset_sources();
  // Cutting the last indication board and the end marker leaves the line source stopping inside an
  // entry. The new build then ends with status 25, and the train source is never read.
  edit(true, "cartello_indicatore,  323450,   (Km 323+402)\r\n[fine]\r\n\r\n",
       "cartello_indicatore,  323450");
  const ScenarioDiff diff = compare();
  const std::string text = diff_text(diff, old_, new_, "old", "new", Language::english);
  EXPECT_NE(text.find("note: the sources of new build with status 25 at 0 m\n"
                      "note: the line source of new stops the reading at line 217, so its train "
                      "source is not read: the compared files hold nothing of the train\n"),
            std::string::npos)
      << text;
  // A position beyond the line stops the line source only: the train is read.
  reset_sources();
  // A line length shorter than the positions of entries also gives a non-zero status (15), but the
  // train source is still read, so no note about the train appears.
  edit(true, "lunghezza percorso,    358000", "lunghezza percorso,    300000");
  const std::string beyond =
      diff_text(compare(), old_, new_, "old", "new", Language::english);
  EXPECT_NE(beyond.find("note: the sources of new build with status 15"), std::string::npos);
  EXPECT_EQ(beyond.find("train source is not read"), std::string::npos) << beyond;
}

// The text form in Italian: the words of every part, the values and names
// as the files hold them.
TEST_F(ScenarioDiffTest, TheTextSpeaksItalian) {
  reset_sources();
  // Two train-source edits and one line-source edit. The moved station also shifts approach codes
  // and stop posts, which appear only as counts on the follow-on line.
  edit(false, "stazione,   121050, 12,", "stazione,   121150, 12,");
  edit(false, "rallentamento,   180950,    40,", "rallentamento,   180950,    30,");
  edit(true, "pendenza,  8400,   2", "pendenza,  8400,   3");
  const ScenarioDiff diff = compare();
  // The changes come out ordered by position: the gradient at km 8+400, then the station, then the
  // restriction at km 180+950.
  EXPECT_EQ(diff_text(diff, old_, new_, "vecchio", "nuovo", Language::italian),
            "--- vecchio (sorgenti, compilate in memoria)\n"
            "+++ nuovo (sorgenti, compilate in memoria)\n"
            "da km 8+400 a km 15+900  pendenza cambia: da 2 per mille a 3 per mille  "
            "(new/Orvale_Varcona_linea.txt:98)\n"
            "km 121+150  stazione \"MIRALTO\" cambia: progressiva da km 121+050 a km 121+150  "
            "(new/Orvale_Varcona_593-.txt:47)\n"
            "km 180+950  rallentamento cambia: velocità da 40 km/h a 30 km/h  "
            "(new/Orvale_Varcona_593-.txt:83)\n"
            "byte conseguenti, non elencati uno per uno: 6 codici di avvicinamento (per i segnali "
            "e le stazioni); 2 paletti di fermata (per le stazioni)\n"
            "3 modifiche\n");
}

// Bytes that change with no entry of their own: counted, not listed, and
// when nothing else changed, the first differing byte is named.
TEST_F(ScenarioDiffTest, BytesWithoutAChangeOfMeaningAreToldApart) {
  // Two identical compiled folders. Changing a single byte of b's cell grid alters a value that no
  // entry is built from.
  compile_into("a");
  compile_into("b");
  const ScenarioFileNames b = scenario_file_names("b", kDefaultBaseName, kDefaultTrainNumber);
  files_.files[b.cell_grid][10] = 5;  // cell 0's approach code
  std::string error;
  ASSERT_TRUE(load_scenario(files_, "a", kDefaultBaseName, kDefaultTrainNumber, old_, error));
  ASSERT_TRUE(load_scenario(files_, "b", kDefaultBaseName, kDefaultTrainNumber, new_, error));
  const ScenarioDiff diff = diff_scenarios(old_, new_, kDefaultBaseName, kDefaultTrainNumber);
  // No entry changes, so the byte is reported only as a follow-on count, plus the first differing
  // byte with the cell and field it falls in.
  EXPECT_TRUE(diff.changes.empty());
  EXPECT_EQ(diff_text(diff, old_, new_, "a", "b", Language::english),
            "--- a (compiled files)\n"
            "+++ b (compiled files)\n"
            "follow-on bytes, not listed one by one: 1 approach codes (from the signals and "
            "stations)\n"
            "the same meaning, but the bytes differ:\n"
            "  Orvale_Varcona_593.dat: first difference at byte 10 (cell 0, approach)\n");
}

// The integrity codes follow from the names: a new train number changes
// them without a line of their own, a code that fits no name is a change.
TEST_F(ScenarioDiffTest, IntegrityCodesFollowTheNamesOrAreAChange) {
  compile_into("a");
  {
    // The scenario of train 594 in files named for train 593.
    MemoryFileSystem other;
    // A scenario built for train 594 in a separate file system. Its record table and cell grid are
    // written into b under train 593's names, and no plan geometry is written.
    const ScenarioFileNames names = scenario_file_names("x", kDefaultBaseName, "594");
    other.files[names.line_source] = render_line_table(dati_linea());
    other.files[names.train_source] = render_line_table(dati_treno());
    BuildContext context(other, options_for("x", kDefaultBaseName, "594", false));
    ASSERT_FALSE(build_model(context));
    const ScenarioFileNames b = scenario_file_names("b", kDefaultBaseName, kDefaultTrainNumber);
    files_.files[b.record_table] = encode_record_table(context.state.table);
    files_.files[b.cell_grid] = encode_cell_grid(*context.state.grid);
  }
  std::string error;
  ASSERT_TRUE(load_scenario(files_, "a", kDefaultBaseName, kDefaultTrainNumber, old_, error));
  ASSERT_TRUE(load_scenario(files_, "b", kDefaultBaseName, kDefaultTrainNumber, new_, error));
  ScenarioDiff diff = diff_scenarios(old_, new_, kDefaultBaseName, kDefaultTrainNumber);
  // The train number differs and b has no plan geometry, giving two changes. The integrity codes
  // that follow from the new name count only as follow-on bytes (2).
  ASSERT_EQ(diff.changes.size(), 2u);
  EXPECT_EQ(change_text(diff.changes[0], Language::english), "header  train number changed: from \"593\" to \"594\"");
  EXPECT_EQ(change_text(diff.changes[1], Language::english), "header  plan geometry removed");
  ASSERT_EQ(diff.follow_on.size(), 1u);
  EXPECT_EQ(diff.follow_on[0].what, "integrity codes");
  EXPECT_EQ(diff.follow_on[0].count, 2u);

  // A code that no name gives.
  new_ = old_;
  // Raising num_d of the scenario header row gives a code that fits neither name. It is reported
  // as a change of the "stamps and integrity codes" header entry, with the expected value in
  // brackets.
  new_.table.rows[table_row::kScenarioHeader].num_d += 1;
  diff = diff_scenarios(old_, new_, kDefaultBaseName, kDefaultTrainNumber);
  ASSERT_EQ(diff.changes.size(), 1u);
  EXPECT_EQ(change_text(diff.changes[0], Language::english),
            "header  stamps and integrity codes changed: from fit the names to row 85 num_d " +
                std::to_string(old_.table.rows[table_row::kScenarioHeader].num_d + 1) +
                " (expected " + std::to_string(old_.table.rows[table_row::kScenarioHeader].num_d) +
                ")");
}

TEST_F(ScenarioDiffTest, RefusesWhatIsNoScenario) {
  compile_into("a");
  const ScenarioFileNames a = scenario_file_names("a", kDefaultBaseName, kDefaultTrainNumber);
  // Dropping one byte leaves the cell grid a size that is not a whole number of 15-byte cells, so
  // the load fails with that message.
  files_.files[a.cell_grid].pop_back();
  std::string error;
  EXPECT_FALSE(load_scenario(files_, "a", kDefaultBaseName, kDefaultTrainNumber, old_, error));
  EXPECT_EQ(error, "'a/Orvale_Varcona_593.dat' is not a valid cell grid file: size 109514 bytes "
                   "is not a whole, non-zero number of 15-byte cells");
  // Without the record table the load fails, and the error names the .sim file.
  files_.files.erase(a.record_table);
  EXPECT_FALSE(load_scenario(files_, "a", kDefaultBaseName, kDefaultTrainNumber, old_, error));
  EXPECT_NE(error.find("Orvale_Varcona_593.sim"), std::string::npos) << error;
  // A folder that does not exist fails with a message naming the folder.
  EXPECT_FALSE(load_scenario(files_, "none", kDefaultBaseName, kDefaultTrainNumber, old_, error));
  EXPECT_EQ(error, "cannot read the folder 'none'");
}

TEST(PlanCurves, TheCurvesOfTheSourceComeBackFromThePlan) {
  MemoryFileSystem files;
  const ScenarioFileNames names = scenario_file_names("s", kDefaultBaseName, kDefaultTrainNumber);
  // Four curves of both directions, including a 1 m curve, on a 40 km line. Each source line gives
  // direction letter, class, start and length, e.g. "curvad2, 3000, 800" reads back as {3000, 800,
  // 2, 'd'}.
  files.files[names.line_source] =
      "[generale]\r\nlunghezza percorso, 40000\r\n[curve]\r\ncurvad2, 3000, 800\r\n"
      "curvas4, 12000, 400\r\ncurvad6, 12400, 50\r\ncurvas1, 20000, 1\r\n[fine]\r\n\r\n";
  // A train source with only an empty general section and the end marker, so the build has nothing
  // of the train to place.
  files.files[names.train_source] = "[generale]\r\n[fine]\r\n\r\n";
  BuildContext context(files, options_for("s", kDefaultBaseName, kDefaultTrainNumber, false));
  ASSERT_FALSE(build_model(context));
  DecodedGeometry geometry;
  std::string error;
  // The plan geometry goes through its file form and back before the curves are read from it.
  ASSERT_TRUE(decode_plan_geometry(plan_geometry_file(*context.state.geometry), geometry, error));
  EXPECT_EQ(plan_curves(geometry), (std::vector<CurveOfPlan>{{3000, 800, 2, 'd'},
                                                           {12000, 400, 4, 's'},
                                                           {12400, 50, 6, 'd'},
                                                           {20000, 1, 1, 's'}}));
}

// Files of the right layout whatever they hold (as an editor or another tool
// may leave them): compared with the built-in scenario both ways and with
// themselves, and listed, without a fault; a scenario is always the same as
// itself.
TEST_F(ScenarioDiffTest, AnyFilesOfTheLayoutCompareWithoutFault) {
  compile_into("a");
  // A fixed seed makes every run draw the same files, so a failing round can be repeated.
  std::mt19937 random(21);
  const std::int32_t interesting[] = {0, 1, -1, 2, 5, 10, 14, 25, 80, 180, 255, 256,
                                      5121, 32767, -32768, 1000000, -1000000};
  // One draw in three is a raw 32-bit value. The others come from the list of boundary and typical
  // values, such as -32768 or 255, which the narrowing casts below turn into edge cases.
  auto pick = [&]() -> std::int32_t {
    return random() % 3 == 0 ? static_cast<std::int32_t>(random())
                             : interesting[random() % std::size(interesting)];
  };
  const ScenarioFileNames b = scenario_file_names("b", kDefaultBaseName, kDefaultTrainNumber);
  std::string error;
  ASSERT_TRUE(load_scenario(files_, "a", kDefaultBaseName, kDefaultTrainNumber, old_, error));
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    RecordTable table;
    // About half the rows and a third of the cells are left at their defaults. A cell's kind
    // mostly stays below 16, with an occasional arbitrary byte.
    for (TableRow& row : table.rows) {
      if (random() % 2 == 0) continue;
      row.kind = static_cast<std::uint8_t>(pick());
      row.num_a = pick();
      row.num_b = pick();
      row.num_c = pick();
      row.text = std::string(random() % 4, static_cast<char>('A' + random() % 3));
      row.word_a = static_cast<std::int16_t>(pick());
      row.byte_b = static_cast<std::uint8_t>(pick());
      row.num_d = pick();
    }
    CellGrid grid;
    grid.cells.resize(1 + random() % 400);
    for (TrackCell& cell : grid.cells) {
      if (random() % 3 != 0) continue;
      cell.kind = static_cast<std::uint8_t>(random() % 4 == 0 ? pick() : random() % 16);
      cell.val_a = static_cast<std::int16_t>(pick());
      cell.val_b = static_cast<std::int16_t>(pick());
      cell.val_c = static_cast<std::int16_t>(pick());
      cell.val_d = static_cast<std::int16_t>(pick());
      cell.approach = static_cast<std::uint8_t>(pick());
      cell.tunnel = static_cast<std::uint8_t>(random() % 3);
      cell.speed_limit = static_cast<std::uint8_t>(pick());
      cell.gradient = static_cast<std::uint8_t>(pick());
    }
    files_.files[b.record_table] = encode_record_table(table);
    files_.files[b.cell_grid] = encode_cell_grid(grid);
    // Removed each round, so a round that writes no geometry does not inherit one from the
    // previous round.
    files_.files.erase(b.plan_geometry);
    if (random() % 2 == 0) {
      // Metres of any of the three tags, turning by any amount.
      std::string x, y;
      const std::size_t metres = random() % 300;
      double px = 0, py = 0;
      // Each metre adds one record to the x stream and one to the y stream. A tag 0 record is
      // bare, a tag 2 record holds an int16, and a tag 5 record holds a double that never
      // decreases. The file is all of x followed by all of y.
      for (std::size_t m = 0; m < metres; ++m) {
        for (std::string* half : {&x, &y}) {
          const int tag = random() % 5;
          if (tag == 0) {
            put_u16(*half, 0);
          } else if (tag == 1) {
            put_u16(*half, 2);
            put_i16(*half, static_cast<std::int16_t>(pick()));
          } else {
            double& p = half == &x ? px : py;
            p += (random() % 7 == 0) ? 0.0 : static_cast<double>(random() % 2001) / 1000.0;
            put_u16(*half, 5);
            put_f64(*half, p);
          }
        }
      }
      files_.files[b.plan_geometry] = x + y;
    }
    ASSERT_TRUE(load_scenario(files_, "b", kDefaultBaseName, kDefaultTrainNumber, new_, error))
        << error;
    // The diff is made both ways. The two directions must find the same number of changes, and the
    // text must render without fault.
    const ScenarioDiff there = diff_scenarios(old_, new_, kDefaultBaseName, kDefaultTrainNumber);
    const ScenarioDiff back = diff_scenarios(new_, old_, kDefaultBaseName, kDefaultTrainNumber);
    EXPECT_FALSE(there.same_bytes());
    EXPECT_EQ(there.changes.size(), back.changes.size());
    diff_text(there, old_, new_, "a", "b", Language::english);
    // Any loaded scenario compared with itself must give no changes, no follow-on bytes and
    // identical bytes.
    const ScenarioDiff itself = diff_scenarios(new_, new_, kDefaultBaseName, kDefaultTrainNumber);
    EXPECT_TRUE(itself.changes.empty());
    EXPECT_TRUE(itself.follow_on.empty());
    EXPECT_TRUE(itself.same_bytes());
    // The plan geometry may be absent this round, so only files that exist are listed.
    for (const std::string& path : {b.record_table, b.cell_grid, b.plan_geometry}) {
      std::string listing;
      if (files_.exists(path)) {
        EXPECT_TRUE(list_file_entries(files_, path, listing, error)) << error;
      }
    }
  }
}

// The entry lines of a source whose keyword field holds `keyword` (any case).
std::vector<std::size_t> entry_lines(const std::vector<std::string>& lines, std::string_view keyword) {
  std::vector<std::size_t> found;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string field = lines[k].substr(0, lines[k].find(','));
    for (char& c : field) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (field.find(keyword) != std::string::npos && lines[k].find(',') != std::string::npos) {
      found.push_back(k);
    }
  }
  return found;
}

// A generated scenario against a copy with one value of one entry changed
// (a station's standing time, or a signal's first left value): the
// comparison tells that one change of that entry, whatever else stands
// around it on a crowded line of any length.
TEST_F(ScenarioDiffTest, OneGeneratedChangeIsTheOneChangeTold) {
  int compared = 0;
  // Seeds 1 to 80. Scenarios that do not build cleanly, or lines longer than 100 km, are skipped.
  for (std::uint64_t seed = 1; seed <= 80; ++seed) {
    const testing::GeneratedScenario made = testing::generate_scenario(seed);
    // The comparison builds both in memory, plan geometry included: lines
    // up to 100 km keep the test fast.
    if (made.status != 0 || made.shape.length > 100000) continue;
    std::vector<std::string> lines;
    // Each piece keeps its '\n', so joining the pieces rebuilds the source exactly.
    for (std::size_t at = 0; at < made.train_source.size();) {
      const std::size_t end = made.train_source.find('\n', at);
      lines.push_back(made.train_source.substr(at, end - at + 1));
      at = end + 1;
    }
    // Even seeds change a station and odd seeds a signal. The seed also picks which matching entry
    // line is changed.
    const bool station = seed % 2 == 0;
    const std::vector<std::size_t> candidates = entry_lines(lines, station ? "stazione" : "segnale");
    if (candidates.empty()) continue;
    std::string& line = lines[candidates[seed % candidates.size()]];
    // The value's field: the standing time is the 13th number, s1 the 3rd.
    std::size_t field = 0;
    // The field starts just after the 13th comma for a station, or after the 3rd for a signal.
    for (int commas = 0; commas < (station ? 13 : 3); ++commas) field = line.find(',', field) + 1;
    const std::size_t digits = line.find_first_of("0123456789", field);
    const std::size_t after = line.find_first_not_of("0123456789", digits);
    const int old_value = std::stoi(line.substr(digits, after - digits));
    // The new value always differs from the old and stays in range. A standing time of 250 becomes
    // 1 (257 mod 256), and a signal value of 9 becomes 0.
    line.replace(digits, after - digits, std::to_string(station ? (old_value + 7) % 256 : (old_value + 1) % 10));
    std::string changed;
    for (const std::string& l : lines) changed += l;
    // Reset clears the fixture's files; the generated line source and the old or changed train
    // source then replace the built-in ones.
    reset_sources();
    for (const char* folder : {"old", "new"}) {
      const ScenarioFileNames names = scenario_file_names(folder, kDefaultBaseName, kDefaultTrainNumber);
      files_.files[names.line_source] = made.line_source;
      files_.files[names.train_source] = std::string(folder) == "old" ? made.train_source : changed;
    }
    const ScenarioDiff diff = compare();
    ASSERT_EQ(diff.changes.size(), 1u) << made.name;
    const Change& change = diff.changes[0];
    EXPECT_EQ(change.kind, ChangeKind::changed) << made.name;
    EXPECT_EQ(change.entry, station ? "station" : "signal") << made.name;
    // The change must name exactly that field, so a single changed value does not spill into other
    // fields of the entry.
    ASSERT_EQ(change.fields.size(), 1u) << made.name << ": " << change_text(change, Language::english);
    EXPECT_EQ(change.fields[0].field, station ? "standing time" : "s1") << made.name;
    ++compared;
  }
  // At least 26 seeds must reach the comparison, so skipped seeds cannot leave the test checking
  // next to nothing.
  EXPECT_GT(compared, 25);
}

}  // namespace
}  // namespace scenario
