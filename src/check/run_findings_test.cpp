/*
 * Tests the run findings through whole checks of sources held in memory. Each table entry edits
 * the fixed line or train source once, checks the pair, and compares the first lines of the
 * findings with its expected text. The same entries are checked again in Italian, where places and
 * ids must match and every message line must differ from its English one. A last test renders the
 * built-in line and train, shifts every time nine hours so the run crosses midnight, and expects
 * no findings either way. The expected texts name the fixed sources' files, lines and columns, so
 * editing those sources means rewriting them.
 */
#include "check/run_findings.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "builtin/builtin_scenario.h"
#include "check/check.h"
#include "check/check_test_util.h"
#include "testing/check_properties.h"
#include "testing/compile_properties.h"
#include "testing/memory_compile.h"

namespace scenario {
namespace {

using test::edited;

// A timetable mistake made by one edit of the fuzzers' small valid pair (a
// line of 1000 m; the train due at Miralto, 1500 m, at 07:16:00).
struct Mistake {
  // Given to SCOPED_TRACE, so a failure names the mistake that caused it.
  const char* name;
  // Each from/to pair is a text edit on one source: line_from/line_to on the line source,
  // train_from/train_to on the train source.
  std::string_view line_from, line_to;    // "" "": no edit
  std::string_view train_from, train_to;
  // A note follows its warning, indented by two blanks; only lines that heads keeps may appear
  // here.
  std::string expected;  // the findings' first lines: "FILE:LINE:COL: severity: message [id]"
};

// With both texts empty the source comes back unchanged; any other pair goes to edited, which the
// "no ..." entries call with an empty `to`.
std::string line_of(std::string_view from, std::string_view to, std::string_view text) {
  return from.empty() && to.empty() ? std::string(text) : edited(text, from, to);
}

// The first line of each finding and note: place, severity, message, id.
std::string heads(const CheckResult& result) {
  // findings_text gives the whole rendered findings, read here one line at a time.
  std::istringstream all(testing::findings_text(result));
  std::string text;
  std::string line;
  // Matches an optional indent (notes are indented), a file name, LINE:COL with an optional
  // -ENDCOL, and one of the three severities; source excerpts and other lines fail it and are
  // dropped.
  const std::regex head(R"(^ *[A-Za-z_0-9.-]+:\d+:\d+(-\d+)?: (warning|error|note): .*)");
  while (std::getline(all, line)) {
    if (std::regex_match(line, head)) text += line + "\n";
  }
  return text;
}

// "FILE:LINE:COL [id]" of each line of `heads`: what stays in every language.
std::string places_and_ids(const std::string& text) {
  std::istringstream lines(text);
  std::string kept;
  std::string line;
  // Group 1 keeps the indent and place, group 2 the severity word, dropped with the message, and
  // group 3 an optional trailing " [id]" that the lazy .*? leaves to it. For "...:5:11-13:
  // warning: ... [clock-field-range]" the kept line is "...:5:11-13 [clock-field-range]"; a note
  // has no id and keeps only its place.
  const std::regex parts(R"(^( *[^ ]+:\d+:\d+(?:-\d+)?): (\w+): .*?( \[[a-z0-9-]+\])?$)");
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, match, parts)) kept += match[1].str() + match[3].str() + "\n";
  }
  return kept;
}

// The small train source without its two stations.
constexpr std::string_view kNoStations =
    "[generale]\r\n"
    "orologio, 7 15 0\r\n"
    "aderenza, 0, 100\r\n"
    "velocita, 0, 100\r\n"
    "[fine]\r\n";

const std::vector<Mistake>& mistakes() {
  // Built once, on the first call, and shared by both tests that loop over it.
  static const std::vector<Mistake> table = {
      {"a time before the one before", "", "", "Borgo Sereno", "Borgo Sereno\r\nstazione, 7000, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 0, 7,14,0, Lago",
       "Orvale_Varcona_593-.txt:14:52-53: warning: station \"Lago\" is due at 07:14:00, 2 min 00 s before station \"Miralto\" at 07:16:00: a time may pass midnight, but not go back [time-goes-back]\n"
       "  Orvale_Varcona_593-.txt:9:53-54: note: station \"Miralto\" is due at 07:16:00 here\n"},
      {"a start clock out of range", "", "", "orologio, 7 15 0", "orologio, 25 70 70",
       "Orvale_Varcona_593-.txt:5:11-13: warning: the hours of the start clock are 25, outside 0..23: the time 25:70:70 is read as 02:11:10 [clock-field-range]\n"},
      // Read as 07:16:10, after the first departure; told once, as out of range.
      {"a start clock out of range after the first departure", "", "", "orologio, 7 15 0", "orologio, 7 15 70",
       "Orvale_Varcona_593-.txt:5:16-18: warning: the seconds of the start clock are 70, outside 0..59: the time 7:15:70 is read as 07:16:10 [clock-field-range]\n"},
      {"a station's minutes out of range", "", "", "7,16,0, Miralto", "7,75,0, Miralto",
       "Orvale_Varcona_593-.txt:9:55-57: warning: the minutes of the time of station \"Miralto\" are 75, outside 0..59: the time 7:75:0 is read as 08:15:00 [clock-field-range]\n"},
      {"a stretch faster than its speeds", "", "", "0, 0,0,0, Borgo Sereno", "0, 7,17,0, Borgo Sereno",
       "Orvale_Varcona_593-.txt:13:52-53: warning: the 4500 m from station \"Miralto\" to station \"Borgo Sereno\" are scheduled in 1 min 00 s (departure 07:16:00, arrival 07:17:00), but at the speeds in force they take at least 2 min 15 s, even without accelerating or braking [too-fast]\n"
       "  Orvale_Varcona_593-.txt:9:53-54: note: station \"Miralto\" is due at 07:16:00 here\n"},
      {"a speed limit of 0 km/h", "", "", "velocita, 2000, 140", "velocita, 2000, 0",
       "Orvale_Varcona_593-.txt:8:17-18: warning: the speed limit from 2000 m is 0 km/h: the train cannot run from there to the next speed-limit point [zero-speed]\n"},
      {"a restriction of 0 km/h", "", "", "rallentamento, 3500, 60", "rallentamento, 3500, 0",
       "Orvale_Varcona_593-.txt:10:22-23: warning: the speed restriction from 3500 m over 400 m is 0 km/h: the train cannot run there [zero-speed]\n"},
      {"a curve 0 m long", "curvas4,  600,  100", "curvas4,  600,  0", "", "",
       "Orvale_Varcona_linea.txt:12:17-18: warning: the curve from 600 m is 0 m long: it bends nothing [zero-curve]\n"},
      {"two stations with one name", "", "", "Borgo Sereno", "MIRALTO ",
       "Orvale_Varcona_593-.txt:13:59-67: warning: the station name \"MIRALTO \" ends in blanks or tabs, which the simulator shows as part of it [trailing-blanks]\n"
       "Orvale_Varcona_593-.txt:13:59-67: warning: the station at 6000 m is named \"MIRALTO \", as the station at 1500 m: the driver cannot tell them apart [same-station-name]\n"
       "  Orvale_Varcona_593-.txt:9:61-68: note: the station at 1500 m is here\n"},
      {"a standing time where the train runs through", "", "", "0, 0,0,0, Borgo Sereno", "30, 0,0,0, Borgo Sereno",
       "Orvale_Varcona_593-.txt:13:49-51: warning: station \"Borgo Sereno\" has a standing time of 30 s, but its kind 28 gives it no stop marker: the train runs through it (kinds below 25 stop) [standing-without-stop]\n"},
      {"a stop without a time between timed ones", "", "", "6000, 28, 200, 0, 0, 0, 0,0,0, 0,0,0, 0, 0,0,0, Borgo Sereno",
       "5000, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 0,0,0, Borgo Sereno\r\nstazione, 7000, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 0, 7,30,0, Lago",
       "Orvale_Varcona_593-.txt:13:53-54: warning: station \"Borgo Sereno\" is of kind 12, where the train stops, but has no time (0, 0, 0) between timed stations [untimed-stop]\n"},
      {"a start clock after the first departure", "", "", "orologio, 7 15 0", "orologio, 7 30 0",
       "Orvale_Varcona_593-.txt:5:11-12: warning: the start clock 07:30:00 is 14 min 00 s after the first departure, from station \"Miralto\" at 07:16:00 [clock-after-departure]\n"
       "  Orvale_Varcona_593-.txt:9:53-54: note: station \"Miralto\" is due at 07:16:00 here\n"},
      {"no speed limit", "", "", "velocita, 0, 100\r\nvelocita, 2000, 140\r\n", "",
       "Orvale_Varcona_593-.txt:1:1-11: warning: the train source has no speed-limit point (\"velocita\"): the whole line runs at 0 km/h [missing-run-entry]\n"},
      {"no start clock", "", "", "orologio, 7 15 0\r\n", "",
       "Orvale_Varcona_593-.txt:1:1-11: warning: the train source has no start clock (\"orologio\"): the simulation starts at 00:00:00 [missing-run-entry]\n"},
      {"no adhesion", "", "", "aderenza, 0, 100\r\n", "",
       "Orvale_Varcona_593-.txt:1:1-11: warning: the train source has no adhesion point (\"aderenza\"): the adhesion is 0 along the whole line [missing-run-entry]\n"},
      {"no station", "", "", "*", kNoStations,
       "Orvale_Varcona_593-.txt:1:1-11: warning: the train source has no station (\"stazione\"): the run has no timetable [missing-run-entry]\n"},
      {"a train faster than the line's board", "", "", "velocita, 2000, 140", "velocita, 2000, 160",
       "Orvale_Varcona_593-.txt:8:17-20: warning: the train's speed limit of 160 km/h from 2000 m is above 140 km/h, the highest speed of the line's maximum-speed board at 2050 m [board-speed]\n"
       "  Orvale_Varcona_linea.txt:20:1-16: note: the maximum-speed board at 2050 m is here\n"},
      {"a gradient steeper than adhesion climbs", "pendenza,  150,   6", "pendenza,  150,   90", "", "",
       "Orvale_Varcona_linea.txt:14:19-21: warning: the gradient from 150 m is 90 permille, steeper than the 80 permille that lines worked by adhesion climb [steep-gradient]\n"},
  };
  return table;
}

TEST(RunFindings, EachTimetableMistakeIsFoundAtItsField) {
  for (const Mistake& mistake : mistakes()) {
    SCOPED_TRACE(mistake.name);
    // In each entry only one of the two pairs is filled, so the other source stays as fixed.
    const std::string line = line_of(mistake.line_from, mistake.line_to, testing::fixed_line_source());
    const std::string train =
        line_of(mistake.train_from, mistake.train_to, testing::fixed_train_source());
    // Since heads drops excerpts, the place, severity, message and id of each finding and note are
    // compared, in order.
    EXPECT_EQ(heads(testing::check_in_memory(line, train)), mistake.expected);
    // Warnings only: the compile's status and bytes are those of the same
    // sources without them.
    EXPECT_EQ(testing::check_check_properties(line, train), std::nullopt);
    // The compile still succeeds with every mistake in place, because each finding is a warning.
    EXPECT_EQ(compile_in_memory(line, train).status.code, status::kNone);
  }
}

// In Italian the same findings stand at the same places with the same ids,
// every word of them translated.
TEST(RunFindings, EachMistakeIsToldInItalianAtTheSamePlace) {
  for (const Mistake& mistake : mistakes()) {
    SCOPED_TRACE(mistake.name);
    const std::string line = line_of(mistake.line_from, mistake.line_to, testing::fixed_line_source());
    const std::string train =
        line_of(mistake.train_from, mistake.train_to, testing::fixed_train_source());
    // The same sources as in the English test, checked with Language::italian.
    const std::string italian = heads(testing::check_in_memory(line, train, Language::italian));
    // This also compares the counts of findings and notes, since each head gives exactly one kept
    // line.
    EXPECT_EQ(places_and_ids(italian), places_and_ids(mistake.expected));
    std::istringstream english_lines(mistake.expected);
    std::istringstream italian_lines(italian);
    std::string english_line;
    std::string italian_line;
    // Pairs lines until either text ends; an equal pair would be a message left in English.
    while (std::getline(english_lines, english_line) && std::getline(italian_lines, italian_line)) {
      EXPECT_NE(english_line, italian_line);
    }
  }
}

// The built-in run from 14:41 to 17:23, and the same run nine hours later,
// from 23:41 to 02:23 of the next day, are timetables that can be kept.
TEST(RunFindings, BuiltInRunAndTheSameRunPastMidnightGiveNone) {
  // Both sources are rendered as text from the built-in line and train tables.
  const std::string line = render_line_table(dati_linea());
  const std::string train = render_line_table(dati_treno());
  // findings_text rather than heads: not even an excerpt may appear.
  EXPECT_EQ(testing::findings_text(testing::check_in_memory(line, train)), "");

  // Every clock and station time nine hours on; 0, 0, 0 stays: no time.
  std::string shifted;
  std::istringstream lines(train);
  std::string text_line;
  int moved = 0;
  while (std::getline(lines, text_line)) {
    // The sources end lines in CRLF: the CR is cut before matching and put back with the "\r\n"
    // below.
    if (!text_line.empty() && text_line.back() == '\r') text_line.pop_back();
    std::smatch match;
    // Thirteen comma-separated fields follow "stazione" before the hour: in "stazione, 7000, 12,
    // 200, 0, 0, 0, 1,1,0, 4,1,1, 0, 7,14,0, Lago" group 2 is 7 and group 3 keeps ",14,0, Lago".
    const std::regex station_time(R"(^(stazione(?:,[^,]*){13},\s*)(\d+)(,\s*\d+,\s*\d+,.*)$)");
    // The start clock's hour is the first number after "orologio,".
    const std::regex clock_time(R"(^(orologio,\s*)(\d+)(.*)$)");
    if ((std::regex_match(text_line, match, station_time) ||
         std::regex_match(text_line, match, clock_time)) &&
        std::stoi(match[2].str()) != 0) {  // the built-in run has no time in hour 0
      // Only the hour changes: 14 becomes 23, and 17 becomes 26 % 24 = 2, so the run from 14:41 to
      // 17:23 now runs from 23:41 to 02:23.
      text_line = match[1].str() + std::to_string((std::stoi(match[2].str()) + 9) % 24) + match[3].str();
      ++moved;
    }
    shifted += text_line + "\r\n";
  }
  EXPECT_EQ(moved, 31);  // the clock and 30 timed stations
  // ORVALE at 23:41 and VARCONA CENTRALE at 02:23 show that the shift reached both ends of the
  // timetable and wrapped at midnight.
  EXPECT_NE(shifted.find("23,41, 0, ORVALE"), std::string::npos);
  EXPECT_NE(shifted.find("2,23, 0, VARCONA CENTRALE"), std::string::npos);
  // A time that passes midnight must not count as going back, so the shifted run must also give no
  // findings.
  EXPECT_EQ(testing::findings_text(testing::check_in_memory(line, shifted)), "");
}

}  // namespace
}  // namespace scenario
