/*
 * Builds scenarios from in-memory line and train sources, derives the train run and the driver
 * papers, and checks them. The papers are compared with the built-in documents where the built-in
 * sources are used. The layout of long forms and sheets is checked on generated scenarios. Author
 * fields are checked for reading, for the boxes they fill and for leaving the compiled output
 * unchanged. The text helpers are checked directly with worked values.
 */
#include "documents/driver_papers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "builtin/builtin_scenario.h"
#include "builtin/driver_documents.h"
#include "builtin/line_table.h"
#include "documents/document_text.h"
#include "model/build_context.h"
#include "sources/build_model.h"
#include "testing/memory_compile.h"
#include "testing/memory_file_system.h"
#include "testing/scenario_generator.h"

namespace scenario {
namespace {

struct StationSeen {
  std::string name;
  // True when the run gives the station a departure time, so its timetable row should show a time.
  bool timed = false;
};

// The documents of two source texts, with what the tests compare them with.
struct Made {
  std::int32_t status = 0;
  PapersOutcome outcome;
  std::vector<StationSeen> stations;
  std::size_t restrictions = 0;
};

// Goes the same way a real build does. It writes both sources under the context's file names,
// builds the model and makes the run. The line length counts as 0 when there is none. The
// braked-mass percentage comes from the record table's quantities row, and the author fields are
// read from the train text.
Made papers_of(std::string_view line, std::string_view train, const std::string& number = "593") {
  MemoryFileSystem files;
  BuildOptions options;
  options.train_number = number;
  BuildContext context(files, options);
  files.files[context.names.line_source] = std::string(line);
  files.files[context.names.train_source] = std::string(train);
  build_model(context);
  Made made;
  made.status = code_number(context.state.status.code);
  // The run is made even when the build reported an error, so `status` has to be checked by each
  // test.
  const TrainRun run = make_run(context.state.run_entries, context.state.line_length.value_or(0));
  PaperSources sources{context.state.run_entries, run, number,
                       context.state.table.rows[table_row::kQuantities].num_a,
                       read_author_fields(train)};
  made.outcome = make_driver_papers(sources, Language::english);
  for (const RunStation& station : run.stations) {
    made.stations.push_back({station.written->name, station.departure.has_value()});
  }
  made.restrictions = context.state.run_entries.restrictions.size();
  return made;
}

// Splits the text only on CR LF. A last piece without CR LF fails the test and is left out of the
// result.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF at byte " << at;
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}

// A timetable row's place and time columns (the table is 83 characters:
// bars at 1, 7, 13, 24, 30, 59, 76 and 82).
struct SheetRow {
  std::string place;
  std::string time;
};

// A table row is 83 characters, starts " |" and has bars at 7 and 13. Rule lines (underscores) and
// the heading lines holding "Vel." or "Lim." are left out.
bool is_row(const std::string& line) {
  return line.size() == 83 && line.rfind(" |", 0) == 0 && line[7] == '|' && line[13] == '|' &&
         line.find("_____") == std::string::npos &&
         line.find("Vel.") == std::string::npos && line.find("Lim.") == std::string::npos;
}

std::vector<SheetRow> sheet_rows(const std::string& text) {
  std::vector<SheetRow> rows;
  for (const std::string& line : lines_of(text)) {
    if (!is_row(line)) continue;
    // The place column is 28 characters from offset 31, and the time column 16 from offset 60. A
    // row with a blank place is not counted as a place row.
    const std::string place = trimmed(line.substr(31, 28));
    if (place.empty()) continue;
    rows.push_back({place, line.substr(60, 16)});
  }
  return rows;
}

// Renders a built-in table into the same text its file would hold, so it can be compared byte for
// byte.
std::string builtin_text(LineTable table) { return render_line_table(table); }

TEST(DriverPapers, BuiltInSourcesGiveTheBuiltInFormAndTheSheetsStationsAndTimes) {
  const Made made = papers_of(builtin_text(dati_linea()), builtin_text(dati_treno()));
  ASSERT_EQ(made.status, 0);
  ASSERT_TRUE(made.outcome.papers) << made.outcome.refusal->message;
  // The slow-order form from the built-in sources must equal the built-in form exactly.
  EXPECT_EQ(made.outcome.papers->slow_orders, builtin_text(dati_rallentamenti()));

  // The station rows of both sheets, in order; the built-in one is matched
  // to the station names, its line points left aside.
  const auto station_rows = [&](const std::string& text) {
    std::vector<SheetRow> rows;
    for (const SheetRow& row : sheet_rows(text)) {
      for (const StationSeen& station : made.stations) {
        // A row counts as a station row when its place equals the station name in capitals. This
        // keeps both lists in sheet order.
        if (row.place == in_capitals(station.name)) rows.push_back(row);
      }
    }
    return rows;
  };
  const std::vector<SheetRow> builtin = station_rows(builtin_text(dati_scheda()));
  const std::vector<SheetRow> derived = station_rows(made.outcome.papers->timetable);
  ASSERT_EQ(builtin.size(), made.stations.size());
  ASSERT_EQ(derived.size(), made.stations.size());
  for (std::size_t i = 0; i < made.stations.size(); ++i) {
    EXPECT_EQ(derived[i].place, builtin[i].place);
    if (made.stations[i].timed) {
      EXPECT_EQ(derived[i].time, builtin[i].time) << builtin[i].place;
    } else {
      // A station without a departure time in the source must leave its time column blank.
      EXPECT_EQ(trimmed(derived[i].time), "") << "no time in the source: " << builtin[i].place;
    }
  }
}

// What the author writes before "[generale]" fills the boxes the sources
// cannot, and compiles to the very same bytes.
TEST(DriverPapers, AuthorFieldsFillTheBoxesAndChangeNothingCompiled) {
  const std::string fields =
      "servizio: Lanterna Azzurra\r\n"
      "Categoria :  IC\r\n"
      "massa bloccata: 700\r\n"
      "riquadro: V200 C\r\n"
      "velocita massima: 150\r\n"
      "relazione: Lucedia-Varcona\r\n"
      "autore: Elvio Marrandi\r\n"
      "contatto: scenari@orvale-varcona.example\r\n"
      "orario: Giugno 2001\r\n"
      "nota: 2R\r\n";
  const std::string line = builtin_text(dati_linea());
  const std::string train = builtin_text(dati_treno());
  const MemoryCompile plain = compile_in_memory(line, train);
  const MemoryCompile with_fields = compile_in_memory(line, fields + train);
  // The fields stand before "[generale]", so the record table, the cell grid and the status must
  // match those of the plain train source.
  EXPECT_EQ(with_fields.record_table, plain.record_table);
  EXPECT_EQ(with_fields.cell_grid, plain.cell_grid);
  EXPECT_EQ(with_fields.status.code, plain.status.code);

  const Made made = papers_of(line, fields + train);
  ASSERT_TRUE(made.outcome.papers);
  const std::vector<std::string> sheet = lines_of(made.outcome.papers->timetable);
  const std::vector<std::string> builtin = lines_of(builtin_text(dati_scheda()));
  // The header lines at indexes 2 to 15 are compared with the built-in sheet. These hold the boxes
  // the author fields fill.
  for (std::size_t i = 2; i <= 15; ++i) {
    if (i == 3) continue;  // "SCHEDA n/N": the derived sheet has more sheets
    EXPECT_EQ(sheet[i], builtin[i]) << "line " << i + 1;
  }
  // The running speed is the least of the limit and the train's own.
  EXPECT_NE(made.outcome.papers->timetable.find(" | 170 | 150 | 114.000  |"), std::string::npos);
  const std::vector<std::string> notes = lines_of(made.outcome.papers->notes);
  ASSERT_EQ(notes.size(), 8u);
  EXPECT_EQ(notes[0], "Simulazione del treno IC 593 'Lanterna Azzurra' Lucedia-Varcona ");
  const std::vector<std::string> builtin_notes = lines_of(builtin_text(dati_note()));
  // Apart from the title, these field values reproduce the built-in notes line for line.
  for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(notes[i], builtin_notes[i]) << "line " << i + 1;
}

TEST(DriverPapers, AuthorFieldsAreReadOnlyBeforeGenerale) {
  const struct {
    const char* text;
    const char* service;
    const char* category;
  } cases[] = {
      {"servizio: A\r\n[generale]\r\nservizio: B\r\n", "A", ""},
      {"servizio: A\nSERVIZIO:B\n\n[generale]\n", "B", ""},  // LF ends; the later one holds
      {"servizio: A\rcategoria: R\r[generale]", "A", "R"},   // CR ends
      {"  servizio  :  A B  \r\n", "A B", ""},
      {"x, servizio: A\r\n- categoria: R\r\n", "", ""},         // not a field's form
      {"[generale] servizio: A\r\n", "", ""},
  };
  for (const auto& c : cases) {
    const AuthorFields fields = read_author_fields(c.text);
    EXPECT_EQ(fields.service, c.service) << c.text;
    EXPECT_EQ(fields.category, c.category) << c.text;
  }
  // A misspelt name is kept with its line, to be told; a line of no field's
  // form is not.
  const AuthorFields fields =
      read_author_fields("servizo: A\r\nsome words\r\n\r\nMassa: 700\r\n[generale]\r\nx: y\r\n");
  ASSERT_EQ(fields.unknown.size(), 2u);
  EXPECT_EQ(fields.unknown[0].line, 1);
  EXPECT_EQ(fields.unknown[0].text, "servizo: A");
  EXPECT_EQ(fields.unknown[1].line, 4);
  EXPECT_EQ(fields.service, "");
}

TEST(DriverPapers, ValuesThatDoNotFitARefusalThatSaysWhy) {
  const std::string line = builtin_text(dati_linea());
  const std::string train = builtin_text(dati_treno());
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = train;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Dropping every line that holds "stazione" gives a train source with no stations, which the
  // papers must refuse.
  std::string no_stations;
  for (const std::string& l : lines_of(train)) {
    if (l.find("stazione") == std::string::npos) no_stations += l + "\r\n";
  }
  const struct {
    std::string train;
    std::string number;
    std::string says;
  } cases[] = {
      {no_stations, "593", "no station"},
      {train, "12345678901", "train number 12345678901"},
      {replaced("180950,    40,", "180950, -2000000000,"), "593", "speed"},
      {"velocita massima: fast\r\n" + train, "593", "velocita massima: fast"},
  };
  for (const auto& c : cases) {
    const Made made = papers_of(line, c.train, c.number);
    EXPECT_FALSE(made.outcome.papers) << c.says << " status " << made.status;
    ASSERT_TRUE(made.outcome.refusal) << c.says;
    EXPECT_NE(made.outcome.refusal->message.find(c.says), std::string::npos)
        << made.outcome.refusal->message;
    // A refusal is a warning, not an error.
    EXPECT_EQ(made.outcome.refusal->severity, Severity::warning);
  }
}

// Every table line of a form or sheet has its width, the forms and sheets
// are numbered in order, and each restriction and station has its row.
TEST(DriverPapers, LongGeneratedScenarioEveryRowOnNumberedSheetsAndForms) {
  // The seed and shape are chosen so that the scenario needs more than one slow-order form and
  // more than one timetable sheet, as the asserts below require.
  testing::ScenarioShape shape;
  shape.length = 600000;
  shape.density = testing::Density::crowded;
  const testing::GeneratedScenario generated = testing::generate_scenario(31, shape);
  ASSERT_EQ(generated.status, 0) << generated.name;
  const Made made = papers_of(generated.line_source, generated.train_source);
  ASSERT_EQ(made.status, 0);
  ASSERT_TRUE(made.outcome.papers) << made.outcome.refusal->message;
  ASSERT_GT(made.restrictions, 24u) << "the case should need more than one form";
  ASSERT_GT(made.stations.size(), 39u) << "the case should need more than one sheet";

  // The slow-order forms: 44 lines each, the table from line 9 to 37.
  const std::vector<std::string> form = lines_of(made.outcome.papers->slow_orders);
  ASSERT_EQ(form.size() % 44, 0u);
  const std::size_t forms = form.size() / 44;
  // This is 24 rows a form, rounded up: 25 restrictions need (25 + 23) / 24 = 2 forms.
  EXPECT_EQ(forms, (made.restrictions + 23) / 24);
  std::size_t next_number = 1;
  for (std::size_t f = 0; f < forms; ++f) {
    EXPECT_EQ(trimmed(form[f * 44]), "Foglio " + std::to_string(f + 1) + "/" + std::to_string(forms));
    for (std::size_t i = 8; i < 37; ++i) {
      const std::string& row = form[f * 44 + i];
      EXPECT_EQ(row.size(), 82u) << "form " << f + 1 << " line " << i + 1 << ": " << row;
      // Indexes 12 to 35 are the 24 restriction rows. Where the number column holds a value, it
      // must continue the count across forms, so restrictions are numbered 1, 2, 3 and onward
      // without gaps.
      if (i >= 12 && i < 36 && trimmed(row.substr(2, 3)) != "") {
        EXPECT_EQ(trimmed(row.substr(2, 3)), std::to_string(next_number++));
      }
    }
  }
  EXPECT_EQ(next_number, made.restrictions + 1);

  // The sheets: "SCHEDA n/N" in order, every table line 83 characters, the
  // rule above it 82, and the stations' rows in the source's order.
  const std::vector<std::string> sheet = lines_of(made.outcome.papers->timetable);
  std::size_t sheet_number = 0;
  std::size_t sheets = 0;
  // The sheets are counted first, so each "SCHEDA n/N" can be checked against the total N.
  for (const std::string& line : sheet) {
    if (line.find("SCHEDA ") != std::string::npos) ++sheets;
  }
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    const std::string& line = sheet[i];
    if (const std::size_t at = line.find("SCHEDA "); at != std::string::npos) {
      ++sheet_number;
      EXPECT_EQ(trimmed(line.substr(at, 20)).substr(0, line.substr(at).find(' ', 7)),
                "SCHEDA " + std::to_string(sheet_number) + "/" + std::to_string(sheets));
    }
    // A heading line holding "Vel." starts a sheet's table. The rule line above it must be 82
    // characters, and the 43 lines from the heading on must be 83.
    if (line.rfind(" |", 0) == 0 && line.find("Vel.") != std::string::npos) {
      EXPECT_EQ(sheet[i - 1].size(), 82u);
      for (std::size_t j = i; j < i + 2 + 1 + 39 + 1; ++j) {
        EXPECT_EQ(sheet[j].size(), 83u) << "line " << j + 1 << ": " << sheet[j];
      }
    }
  }
  const std::string empty_row(dati_scheda()[93]);
  const std::size_t filled = static_cast<std::size_t>(
      std::count_if(sheet.begin(), sheet.end(),
                    [&](const std::string& line) { return is_row(line) && line != empty_row; }));
  // This is 39 rows a sheet, rounded up: 40 filled rows need (40 + 38) / 39 = 2 sheets.
  EXPECT_EQ(sheets, (filled + 38) / 39);
  std::size_t found = 0;
  for (const SheetRow& row : sheet_rows(made.outcome.papers->timetable)) {
    // Stations must be met in the source's order. Each name is cut to 27 columns as the sheet
    // writes it before it is compared.
    if (found < made.stations.size() &&
        row.place == trimmed(left_in(in_capitals(made.stations[found].name), 27))) {
      ++found;
    }
  }
  EXPECT_EQ(found, made.stations.size());
}

TEST(DocumentText, ColumnsCapitalsAndTimes) {
  EXPECT_EQ(centred_in("40", 10), "    40    ");
  EXPECT_EQ(centred_in("180", 12), "    180     ");
  EXPECT_EQ(centred_in("toolong", 3), "too");
  EXPECT_EQ(right_in("115", 4), " 115");
  EXPECT_EQ(in_capitals("Citt\xe0 \xe8 \x9c"), "CITT\xc0 \xc8 \x8c");
  EXPECT_EQ(in_title_case("VARCONA CENTRALE"), "Varcona Centrale");
  // An apostrophe does not start a new word, so the letter after it stays small.
  EXPECT_EQ(in_title_case("SANT'ELIA"), "Sant'elia");
  EXPECT_EQ(kilometres_decimal(111050), "111.050");
  EXPECT_EQ(kilometres_decimal(-50), "-0.050");
  EXPECT_EQ(hour_minute_text(14 * 3600 + 49 * 60 + 30), "14.49");
  // Past the first day's midnight the clock starts again: 86400 s plus 2 h 23 min gives "02.23".
  EXPECT_EQ(hour_minute_text(86400 + 2 * 3600 + 23 * 60), "02.23");
}

}  // namespace
}  // namespace scenario
