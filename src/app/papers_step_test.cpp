#include "app/papers_step.h"

#include <gtest/gtest.h>

#include "testing/memory_file_system.h"
#include "testing/papers_properties.h"
#include "testing/scenario_generator.h"

namespace scenario {
namespace {

// Generated sources that compile cleanly and that end on each status code
// the generator gives: documents or a warning why not, the compile the same.
TEST(PapersStep, GeneratedSourcesGiveDocumentsOrSayWhyAndCompileTheSame) {
  for (std::int32_t ending : testing::generated_endings()) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      testing::ScenarioShape shape;
      shape.ending = ending;
      shape.length = static_cast<std::int32_t>(20000 * seed * seed);
      const testing::GeneratedScenario generated = testing::generate_scenario(seed, shape);
      EXPECT_EQ(testing::check_papers_properties(generated.line_source, generated.train_source),
                std::nullopt)
          << generated.name;
    }
  }
}

// A document that cannot be written is the build's failed file operation;
// the documents before it stay written.
TEST(PapersStep, AFailedWriteIsTheFileError) {
  const testing::GeneratedScenario generated = testing::generate_scenario(3, {});
  MemoryFileSystem files;
  BuildContext context(files, BuildOptions{});
  files.files[context.names.line_source] = generated.line_source;
  files.files[context.names.train_source] = generated.train_source;
  files.failing.insert(context.names.slow_orders);
  CompileOutcome outcome = memorizza_percorso(context);
  ASSERT_EQ(context.state.status.code, status::kNone);
  write_driver_papers(context, outcome, generated.train_source);
  EXPECT_TRUE(context.state.file_error);
  EXPECT_EQ(files.files.count(context.names.notes), 1u);
  EXPECT_EQ(files.files.count(context.names.timetable), 0u);
}

}  // namespace
}  // namespace scenario
