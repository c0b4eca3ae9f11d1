#include "testing/run_properties.h"

#include <gtest/gtest.h>

#include <string>

#include "builtin/builtin_scenario.h"
#include "check/check_test_util.h"
#include "testing/compile_properties.h"
#include "testing/scenario_generator.h"

namespace scenario::testing {
namespace {

TEST(RunProperties, HoldForTheBuiltInPairWithItsPlanGeometry) {
  EXPECT_EQ(check_run_properties(render_line_table(dati_linea()), render_line_table(dati_treno()), 1),
            std::nullopt);
}

// Timetables that cannot be kept, and sources the run can hardly be made
// of: the run is still worked out, and the compile stays as it is.
TEST(RunProperties, HoldForBrokenTimetablesAndBrokenSources) {
  struct Edit {
    std::string_view from, to;
  };
  const Edit edits[] = {
      {"", ""},
      {"0, 0,0,0, Borgo Sereno", "0, 7,17,0, Borgo Sereno"},   // too fast
      {"7,16,0, Miralto", "23,59,30, Miralto"},                // past midnight, clock after
      {"7,16,0, Miralto", "99,99,99, Miralto"},                // out of range
      {"velocita, 0, 100\r\nvelocita, 2000, 140\r\n", ""},    // the line at 0 km/h
      {"rallentamento, 3500, 60, 400", "rallentamento, 3500, 0, 400000"},  // past the grid
      {"stazione, 6000, 28", "stazione, 6000, 12"},            // an untimed stop
      {"stazione, 1500,", "stazione, 1500x,"},                 // a read failure
      {"[generale]", ""},                                      // no header
  };
  for (const Edit& edit : edits) {
    const std::string train = edit.from.empty() ? std::string(fixed_train_source())
                                                : test::edited(fixed_train_source(), edit.from, edit.to);
    EXPECT_EQ(check_run_properties(fixed_line_source(), train), std::nullopt) << edit.to;
  }
  EXPECT_EQ(check_run_properties("", ""), std::nullopt);
  EXPECT_EQ(check_run_properties(fixed_line_source(), ""), std::nullopt);
}

// Long generated lines, crowded, clean or ending on a status code.
TEST(RunProperties, HoldForGeneratedScenarios) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    const GeneratedScenario generated = generate_scenario(seed);
    EXPECT_EQ(check_run_properties(generated.line_source, generated.train_source), std::nullopt)
        << generated.name;
  }
  EXPECT_EQ(check_run_input("G"), std::nullopt);  // the generator's choices all zero
}

}  // namespace
}  // namespace scenario::testing
