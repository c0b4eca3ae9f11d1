#include "app/papers_step.h"

#include <gtest/gtest.h>

#include "testing/memory_compile.h"
#include "testing/memory_file_system.h"
#include "testing/scenario_generator.h"

namespace scenario {
namespace {

// Any generated sources, ending on status 0 or on a status code: the
// documents step changes no byte and no status of the compile, and writes
// the three documents exactly when it says nothing against them.
TEST(PapersStep, GeneratedSourcesGiveDocumentsOrSayWhyAndCompileTheSame) {
  int clean_cases = 0;
  int other_cases = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const testing::GeneratedScenario generated = testing::generate_scenario(seed);
    SCOPED_TRACE(generated.name);
    MemoryFileSystem files;
    BuildOptions options;
    BuildContext context(files, options);
    const ScenarioFileNames& names = context.names;
    files.files[names.line_source] = generated.line_source;
    files.files[names.train_source] = generated.train_source;
    files.files[names.notes] = "earlier notes";

    CompileOutcome outcome = memorizza_percorso(context);
    const std::size_t told = context.state.diagnostics.size();
    write_driver_papers(context, outcome, generated.train_source);
    const MemoryCompile plain = compile_in_memory(generated.line_source, generated.train_source);

    EXPECT_EQ(context.state.status.code, plain.status.code);
    EXPECT_EQ(outcome.fatal, plain.fatal);
    EXPECT_EQ(files.files[names.record_table], plain.record_table.value_or(""));
    EXPECT_EQ(files.files[names.cell_grid], plain.cell_grid.value_or(""));
    const bool clean = !plain.fatal && plain.status.code == status::kNone;
    ++(clean ? clean_cases : other_cases);
    const bool written = files.files.count(names.slow_orders) == 1;
    const bool said = context.state.diagnostics.size() == told + 1;
    EXPECT_NE(written, said) << "documents written or a warning why not, never both or neither";
    if (said) {
      EXPECT_EQ(context.state.diagnostics.back().severity, Severity::warning);
    }
    if (!clean) {
      EXPECT_FALSE(written);
      EXPECT_EQ(files.files[names.notes], "earlier notes");
    }
    if (written) {
      EXPECT_EQ(files.files.count(names.timetable), 1u);
      EXPECT_NE(files.files[names.notes], "earlier notes");
      EXPECT_EQ(outcome.written.back(), names.timetable);
    }
  }
  EXPECT_GT(clean_cases, 0);
  EXPECT_GT(other_cases, 0);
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
