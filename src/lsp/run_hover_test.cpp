/*
 * Checks station_run_hover end to end. Each case makes one text replacement in the fixed train
 * source, runs the in-memory check against the fixed line source, and compares the whole hover of
 * one station line with the expected markdown. The cases cover timed and untimed stops and passes,
 * a schedule shorter than the speeds allow, a time that goes back, a speed of 0, a stop whose
 * stretch spans an untimed station, times past midnight in both directions, and the Italian
 * wording.
 */
#include "lsp/run_hover.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "check/check_test_util.h"
#include "testing/check_properties.h"
#include "testing/compile_properties.h"

namespace scenario {
namespace {

using test::edited;

// The hover of one station line of the fuzzers' small train (a 1000 m line;
// 100 km/h to 2000 m, then 140 km/h; 60 km/h from 3500 m over 400 m;
// "Miralto" at 1500 m, a stop due at 07:16:00; "Borgo Sereno" at 6000 m,
// kind 28, no time), after one edit of the train source.
struct StationCase {
  // It is streamed with every failed expectation, so the failing case is named.
  const char* name;
  std::string_view from, to;  // "" "": no edit
  std::int32_t line;          // of the station entry
  // This is the whole hover text, parts and blank lines included. An empty string means no station
  // starts on the line.
  std::string expected;
};

// The case's edit is applied to the fixed train, or the train is used as it is when from is empty.
// A check that builds no run fails the expectation and yields "" rather than dereferencing null,
// so the remaining cases still run.
std::string hover_of(const StationCase& c, Language language) {
  const std::string train = c.from.empty() ? std::string(testing::fixed_train_source())
                                           : edited(testing::fixed_train_source(), c.from, c.to);
  const CheckResult checked = testing::check_in_memory(testing::fixed_line_source(), train, language);
  EXPECT_NE(checked.run, nullptr) << c.name;
  return checked.run == nullptr ? "" : station_run_hover(*checked.run, c.line, language);
}

// From "Miralto" to "Borgo Sereno": 500 m at 100, 1500 m at 140, 400 m at 60
// and 2100 m at 140 km/h, 134.6 s.
constexpr std::string_view kLeast =
    "least running time 2 min 15 s at the speeds in force, without accelerating or braking";

// In the Lago case, a timed stop at 7000 m is added after the untimed Borgo Sereno. Its stretch
// therefore starts at Miralto, and Borgo Sereno is told on its own. The stretch runs from
// Miralto's 07:16:00 departure to Lago's arrival at 07:19:50, which is 07:20:10 less 20 s
// standing. That gives 230 s, or 3 min 50 s, against a least time of 161 s, so the margin is 69 s.
// The going-back case gives 07:10:00 - 07:16:00 = -6 min.
TEST(StationRunHover, TellsTimesDistanceLeastTimeAndMargin) {
  const std::vector<StationCase> cases = {
      {"a timed stop: arrival its standing time before the departure", "", "", 9,
       "**\"Miralto\"**: arrival 07:15:30, departure 07:16:00 (standing 30 s)"},
      {"a station passed without a time: the way from the station before", "", "", 13,
       "**\"Borgo Sereno\"**: passed without a scheduled time (0, 0, 0)\n\n"
       "from station \"Miralto\": 4500 m; " + std::string(kLeast)},
      {"a timed station passed: the stretch and its margin", "0,0,0, Borgo", "7,20,0, Borgo", 13,
       "**\"Borgo Sereno\"**: passed at 07:20:00, without a stop (its kind 28 gives no stop marker)\n\n"
       "from station \"Miralto\" (departure 07:16:00): 4500 m scheduled in 4 min 00 s; " +
           std::string(kLeast) + "; margin 1 min 45 s"},
      {"a stretch scheduled faster than its speeds", "0,0,0, Borgo", "7,17,0, Borgo", 13,
       "**\"Borgo Sereno\"**: passed at 07:17:00, without a stop (its kind 28 gives no stop marker)\n\n"
       "from station \"Miralto\" (departure 07:16:00): 4500 m scheduled in 1 min 00 s; " +
           std::string(kLeast) + "; too fast by 1 min 15 s: the timetable cannot be kept"},
      {"a stretch with a metre at 0 km/h has no least time", "3500, 60, 400", "3500, 0, 400", 13,
       "**\"Borgo Sereno\"**: passed without a scheduled time (0, 0, 0)\n\n"
       "from station \"Miralto\": 4500 m; no least running time: part of the way has a speed of 0 km/h"},
      {"a stop past the untimed station: both ways told",
       "Borgo Sereno\r\n", "Borgo Sereno\r\nstazione, 7000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 20, 7,20,10, Lago\r\n", 14,
       "**\"Lago\"**: arrival 07:19:50, departure 07:20:10 (standing 20 s)\n\n"
       "from station \"Borgo Sereno\": 1000 m; least running time 26 s at the speeds in force, "
       "without accelerating or braking\n\n"
       "from station \"Miralto\" (departure 07:16:00): 5500 m scheduled in 3 min 50 s; least running "
       "time 2 min 41 s at the speeds in force, without accelerating or braking; margin 1 min 09 s"},
      {"a stop without a time", "stazione, 6000, 28", "stazione, 6000, 12", 13,
       "**\"Borgo Sereno\"**: a stop without a scheduled time (0, 0, 0)\n\n"
       "from station \"Miralto\": 4500 m; " + std::string(kLeast)},
      {"a time that goes back has no margin", "0,0,0, Borgo", "7,10,0, Borgo", 13,
       "**\"Borgo Sereno\"**: passed at 07:10:00, without a stop (its kind 28 gives no stop marker)\n\n"
       "from station \"Miralto\" (departure 07:16:00): 4500 m scheduled in -6 min 00 s; " +
           std::string(kLeast) + "; no margin: the time goes back"},
      {"no station starts on a line of another entry", "", "", 10, ""},
  };
  // Each hover is compared in full, so the wording, the order of the parts and the blank lines
  // between them all count.
  for (const StationCase& c : cases) EXPECT_EQ(hover_of(c, Language::english), c.expected) << c.name;
}

// Miralto departs at 23:59:30 and Lago is due at 00:04:00, so the run continues past midnight.
// Lago's times fall on the next day, and the stretch spans 23:59:30 to 00:03:40, which is 4 min 10
// s and not a negative time.
TEST(StationRunHover, PastMidnightTheTimeTellsItsDay) {
  const std::string train = edited(
      edited(testing::fixed_train_source(), "7,16,0, Miralto", "23,59,30, Miralto"), "Borgo Sereno\r\n",
      "Borgo Sereno\r\nstazione, 7000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 20, 0,4,0, Lago\r\n");
  const CheckResult checked = testing::check_in_memory(testing::fixed_line_source(), train, Language::english);
  ASSERT_NE(checked.run, nullptr);
  const std::string hover = station_run_hover(*checked.run, 14, Language::english);
  // Only the times part, the text before the first blank line, is compared here.
  EXPECT_EQ(hover.substr(0, hover.find("\n\n")),
            "**\"Lago\"**: arrival 00:03:40 the next day, departure 00:04:00 the next day (standing 20 s)");
  EXPECT_NE(hover.find("(departure 23:59:30): 5500 m scheduled in 4 min 10 s"), std::string::npos) << hover;
}

// The orologio entry is set to 0 4 0 and Miralto to 00:05:00. The run then places Borgo Sereno's
// 23:59:00 on the day before, which clock_text shows for day -1.
TEST(StationRunHover, ATimeBackPastMidnightIsOnTheDayBefore) {
  const std::string train =
      edited(edited(testing::fixed_train_source(), "orologio, 7 15 0", "orologio, 0 4 0"), "0,0,0, Borgo",
             "23,59,0, Borgo");
  // This edit is applied after the other two and is kept in its own string, so the two edits that
  // build train stay visible on their own.
  const std::string with_miralto = edited(train, "7,16,0, Miralto", "0,5,0, Miralto");
  const CheckResult checked = testing::check_in_memory(testing::fixed_line_source(), with_miralto, Language::english);
  ASSERT_NE(checked.run, nullptr);
  const std::string hover = station_run_hover(*checked.run, 13, Language::english);
  EXPECT_EQ(hover.substr(0, hover.find("\n\n")),
            "**\"Borgo Sereno\"**: passed at 23:59:00 the day before, without a stop (its kind 28 gives no "
            "stop marker)");
}

// This is the same too-fast stretch as in the English table, so each part of the text can be
// matched one to one. The language given to the check, and then to the hover, decides every word,
// including the units' surroundings.
TEST(StationRunHover, SpeaksTheRunsLanguage) {
  const StationCase c{"", "0,0,0, Borgo", "7,17,0, Borgo", 13, ""};
  const std::string hover = hover_of(c, Language::italian);
  EXPECT_EQ(hover,
            "**\"Borgo Sereno\"**: transito alle 07:17:00, senza fermata (il suo tipo 28 non dà un "
            "paletto di fermata)\n\n"
            "dalla stazione \"Miralto\" (partenza 07:16:00): 4500 m in 1 min 00 s secondo l'orario; tempo "
            "minimo di percorrenza 2 min 15 s alle velocità in vigore, senza accelerare né frenare; "
            "troppo veloce di 1 min 15 s: l'orario non può essere rispettato");
}

}  // namespace
}  // namespace scenario
