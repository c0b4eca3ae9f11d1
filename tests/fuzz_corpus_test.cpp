// Every input of the fuzz corpus (the seeds and the inputs that once broke a
// target) compiled with the same property checks as the fuzz targets, so the
// ordinary build keeps them as regression tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/memory_compile.h"
#include "testing/check_properties.h"
#include "testing/compile_properties.h"
#include "testing/decode_properties.h"
#include "testing/decompile_properties.h"
#include "testing/format_properties.h"
#include "testing/lsp_properties.h"
#include "testing/papers_properties.h"
#include "testing/run_properties.h"
#include "run_program.h"

namespace scenario::testing {
namespace {

// Pairs a corpus folder, relative to the fuzz directory, with how its files are split into a line
// source and a train source.
struct CorpusFolder {
  const char* name;
  FuzzInput kind;
};

// Every file of the corpus folders, with the sources it stands for.
template <class Check>
void for_each_input(std::initializer_list<CorpusFolder> folders, Check check) {
  for (const CorpusFolder& folder : folders) {
    // Corpus folders are found under SOURCE_DIR, not under the working directory in which the test
    // runs.
    const std::filesystem::path path = std::filesystem::path(SOURCE_DIR) / "fuzz" / folder.name;
    // A missing folder fails the test and ends the walk instead of silently checking nothing.
    ASSERT_TRUE(std::filesystem::is_directory(path)) << path;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      const std::string input = read_file(entry.path());
      // The kind decides how the raw bytes become the two sources that the check receives; the
      // path is passed on so that a failure names the input.
      const auto [line_source, train_source] = sources_of(folder.kind, input);
      check(line_source, train_source, entry.path());
    }
  }
}

TEST(FuzzCorpus, EveryInputKeepsTheCompileProperties) {
  for_each_input({{"corpus/line_source", FuzzInput::line_source},
                  {"corpus/train_source", FuzzInput::train_source},
                  {"corpus/both_sources", FuzzInput::both_sources},
                  {"corpus/long_lines", FuzzInput::line_source}},
                 [](std::string_view line, std::string_view train, const auto& path) {
                   // Each check returns std::nullopt when every property holds; anything else is
                   // the failure, printed together with the path.
                   EXPECT_EQ(check_compile_properties(line, train), std::nullopt) << path;
                 });
}

TEST(FuzzCorpus, EveryInputKeepsTheCheckProperties) {
  for_each_input({{"corpus/line_source", FuzzInput::line_source},
                  {"corpus/train_source", FuzzInput::train_source},
                  {"corpus/both_sources", FuzzInput::both_sources},
                  {"corpus/check", FuzzInput::both_sources}},
                 [](std::string_view line, std::string_view train, const auto& path) {
                   EXPECT_EQ(check_check_properties(line, train), std::nullopt) << path;
                 });
}

TEST(FuzzCorpus, EveryInputFormatsToSourcesThatCompileTheSame) {
  for_each_input({{"corpus/line_source", FuzzInput::line_source},
                  {"corpus/train_source", FuzzInput::train_source},
                  {"corpus/both_sources", FuzzInput::both_sources},
                  {"corpus/check", FuzzInput::both_sources},
                  {"corpus/long_lines", FuzzInput::line_source},
                  {"corpus/format", FuzzInput::both_sources}},
                 [](std::string_view line, std::string_view train, const auto& path) {
                   EXPECT_EQ(check_format_properties(line, train), std::nullopt) << path;
                 });
}

TEST(FuzzCorpus, EveryScenarioFileDecodesBackToItsBytesOrSaysWhereItBreaks) {
  const std::filesystem::path path =
      std::filesystem::path(SOURCE_DIR) / "fuzz" / "corpus" / "scenario_files";
  ASSERT_TRUE(std::filesystem::is_directory(path)) << path;
  // Each file is taken as raw bytes on its own, with no sources, and must either decode back to
  // the same bytes or report where it breaks.
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    EXPECT_EQ(check_decode_properties(read_file(entry.path())), std::nullopt) << entry.path();
  }
}

TEST(FuzzCorpus, TheLanguageServerAnswersEveryRequestOfEveryStream) {
  const std::filesystem::path path = std::filesystem::path(SOURCE_DIR) / "fuzz" / "corpus" / "lsp";
  ASSERT_TRUE(std::filesystem::is_directory(path)) << path;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    EXPECT_EQ(check_lsp_properties(read_file(entry.path())), std::nullopt) << entry.path();
  }
  // The properties catch a request left unanswered: "exit" as a request is one
  // the server answers with an error, never with silence.
  EXPECT_EQ(check_lsp_properties(R"({"jsonrpc":"2.0","id":5,"method":"exit"})"), std::nullopt);
}

// The seeds hold one message each, so the fuzzer's runs stay short; one
// session of them all, twice over (requests before and after the changes and
// the closing), then "shutdown" and "exit".
TEST(FuzzCorpus, TheLanguageServerAnswersASessionOfEverySeedMessage) {
  const std::filesystem::path path = std::filesystem::path(SOURCE_DIR) / "fuzz" / "corpus" / "lsp";
  std::vector<std::string> messages;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    const std::string input = read_file(entry.path());
    // Only single messages are kept: a leading '{', no 0x1e separator (which marks several
    // messages) and no "shutdown", which would end the session early.
    if (input.starts_with("{") && input.find('\x1e') == std::string::npos &&
        input.find("\"shutdown\"") == std::string::npos) {
      messages.push_back(input);
    }
  }
  // The session must be built from at least ten seed messages.
  ASSERT_GE(messages.size(), 10u);
  // Directory order is unspecified, so sorting keeps the session the same from run to run.
  std::sort(messages.begin(), messages.end());
  std::string session;
  for (int round = 0; round < 2; ++round) {
    // Each message is followed by a 0x1e separator, the same delimiter the filter above used to
    // spot multi-message streams.
    for (const std::string& message : messages) session += message + '\x1e';
  }
  // The stored shutdown and exit messages close the session after both rounds.
  session += read_file(path / "shutdown_exit");
  EXPECT_EQ(check_lsp_properties(session), std::nullopt);
}

TEST(FuzzCorpus, EveryInputKeepsTheRunProperties) {
  for_each_input({{"corpus/train_source", FuzzInput::train_source},
                  {"corpus/both_sources", FuzzInput::both_sources},
                  {"corpus/check", FuzzInput::both_sources}},
                 [](std::string_view line, std::string_view train, const auto& path) {
                   EXPECT_EQ(check_run_properties(line, train), std::nullopt) << path;
                 });
  // Files in the run folder are passed whole to check_run_input instead of being split into two
  // sources.
  const std::filesystem::path path = std::filesystem::path(SOURCE_DIR) / "fuzz" / "corpus" / "run";
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    EXPECT_EQ(check_run_input(read_file(entry.path())), std::nullopt) << entry.path();
  }
}

TEST(FuzzCorpus, EveryInputGivesDocumentsOrSaysWhyAndCompilesTheSame) {
  for_each_input({{"corpus/train_source", FuzzInput::train_source},
                  {"corpus/both_sources", FuzzInput::both_sources}},
                 [](std::string_view line, std::string_view train, const auto& path) {
                   EXPECT_EQ(check_papers_properties(line, train), std::nullopt) << path;
                 });
  // Files in the documents folder go whole to check_papers_input, after the source-based checks.
  const std::filesystem::path path = std::filesystem::path(SOURCE_DIR) / "fuzz" / "corpus" / "documents";
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    EXPECT_EQ(check_papers_input(read_file(entry.path())), std::nullopt) << entry.path();
  }
}

TEST(FuzzCorpus, EveryCompiledInputDecompilesToSourcesThatCompileToTheSameBytes) {
  for_each_input({{"corpus/line_source", FuzzInput::line_source},
                  {"corpus/train_source", FuzzInput::train_source},
                  {"corpus/both_sources", FuzzInput::both_sources},
                  {"corpus/check", FuzzInput::both_sources},
                  {"corpus/round_trip", FuzzInput::both_sources},
                  {"regressions/round_trip", FuzzInput::both_sources}},
                 [](std::string_view line, std::string_view train, const auto& path) {
                   EXPECT_EQ(check_decompile_round_trip(line, train), std::nullopt) << path;
                 });
}

TEST(FuzzCorpus, EveryGeneratedInputDecompilesToSourcesThatCompileToTheSameBytes) {
  // The generated folders are optional: a folder that does not exist is skipped without failing.
  for (const char* folder : {"corpus/generated", "regressions/generated"}) {
    const std::filesystem::path path = std::filesystem::path(SOURCE_DIR) / "fuzz" / folder;
    if (!std::filesystem::is_directory(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      EXPECT_EQ(check_generated_round_trip(read_file(entry.path()), 60000), std::nullopt)
          << entry.path();
    }
  }
}

TEST(FuzzCorpus, EveryScenarioFileDecompilesExactlyOrSaysWhereNot) {
  const std::filesystem::path path =
      std::filesystem::path(SOURCE_DIR) / "fuzz" / "corpus" / "scenario_files";
  // The built-in sources are compiled once so that each corpus file can be placed in turn among
  // real compiled files.
  const MemoryCompile builtin = compile_in_memory(fixed_line_source(), fixed_train_source());
  // The three results are dereferenced below, so a missing one must stop the test here.
  ASSERT_TRUE(builtin.record_table && builtin.cell_grid && builtin.plan_geometry);
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    const std::string bytes = read_file(entry.path());
    // The input as each of the three files beside the other two of a compile.
    EXPECT_EQ(check_decompile_properties(bytes, *builtin.cell_grid, *builtin.plan_geometry),
              std::nullopt) << entry.path();
    // Here the input stands in for the cell grid, paired with the built-in record table and no
    // plan geometry.
    EXPECT_EQ(check_decompile_properties(*builtin.record_table, bytes, std::nullopt),
              std::nullopt) << entry.path();
    EXPECT_EQ(check_decompile_properties(*builtin.record_table, *builtin.cell_grid, bytes),
              std::nullopt) << entry.path();
  }
}

TEST(FuzzCorpus, FixedSourcesCompileWithoutStatus) {
  // The fixed halves of the single-source targets must be valid themselves,
  // or every input of those targets would stop at the same place.
  const MemoryCompile run = compile_in_memory(fixed_line_source(), fixed_train_source());
  // A failure prints the status position, which points at where in the fixed sources the compile
  // stopped.
  EXPECT_EQ(run.status.code, 0) << "position " << run.status.position;
  EXPECT_EQ(check_compile_properties(fixed_line_source(), fixed_train_source()), std::nullopt);
}

TEST(FuzzCorpus, BothSourcesSplitAtTheFirstSeparator) {
  // Only the first "=====" splits: "line=====train=====x" gives "line" and "train=====x", so later
  // separators stay in the train half.
  EXPECT_EQ(split_sources("line=====train=====x"),
            (std::pair<std::string_view, std::string_view>("line", "train=====x")));
  // Without a separator the train half falls back to the fixed train source.
  EXPECT_EQ(split_sources("line only").second, fixed_train_source());
}

}  // namespace
}  // namespace scenario::testing
