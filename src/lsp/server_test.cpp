#include "lsp/server.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/lsp_properties.h"
#include "testing/scenario_generator.h"

namespace scenario {
namespace {

// Generated scenarios of every density, spelling and ending, open in the
// server as a pair: it shows check's findings in each source, answers hover
// and completion anywhere on every line, and formats as fmt does. Lines up
// to 120 km: a request on a line costs a walk over the document's entries,
// and a crowded line near the limit holds ten thousand of them.
TEST(LanguageServer, ServesGeneratedScenariosAsCheckAndFmtSeeThem) {
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    testing::Choices choices(seed);
    testing::ScenarioShape shape = testing::draw_shape(choices);
    shape.length = std::min(shape.length, 120000);
    const testing::GeneratedScenario made = testing::generate_scenario(seed, shape);
    EXPECT_EQ(testing::check_lsp_over_sources(made.line_source, made.train_source), std::nullopt)
        << made.name;
  }
}

}  // namespace
}  // namespace scenario
