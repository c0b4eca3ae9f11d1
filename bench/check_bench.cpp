// Speed of `check` over the built-in scenario, beside the whole compile in
// memory (compile_bench.cpp): a check reads as a compile does and writes
// nothing, so it must be no slower.

#include <benchmark/benchmark.h>

#include "builtin/builtin_scenario.h"
#include "check/check.h"
#include "check/run_findings.h"
#include "run/run_model.h"
#include "testing/check_properties.h"
#include "testing/memory_compile.h"

namespace scenario {
namespace {

void BM_CheckBuiltin(benchmark::State& state) {
  const std::string line = render_line_table(dati_linea());
  const std::string train = render_line_table(dati_treno());
  for (auto _ : state) {
    CheckResult result = testing::check_in_memory(line, train);
    benchmark::DoNotOptimize(result);
  }
  state.counters["findings"] =
      static_cast<double>(testing::check_in_memory(line, train).diagnostics.size());
}
BENCHMARK(BM_CheckBuiltin)->Unit(benchmark::kMillisecond);

// The run of the train alone, as the check above works it out after its
// reading: the stations' times, the speeds in force at every metre, the
// least running times and margins, and the findings they give.
void BM_RunFindingsBuiltin(benchmark::State& state) {
  const std::string line = render_line_table(dati_linea());
  const std::string train = render_line_table(dati_treno());
  const std::shared_ptr<const KeptRun> kept = testing::check_in_memory(line, train).run;
  for (auto _ : state) {
    const TrainRun run = make_run(kept->entries, kept->run.line_length);
    std::vector<Diagnostic> found = run_findings(kept->entries, run, Language::english);
    benchmark::DoNotOptimize(found);
  }
  state.counters["stations"] = static_cast<double>(kept->run.stations.size());
  state.counters["speed_stretches"] = static_cast<double>(kept->run.speeds.size());
}
BENCHMARK(BM_RunFindingsBuiltin)->Unit(benchmark::kMicrosecond);

// With an error near the start: the check also runs the plain read once to
// know the compile's status.
void BM_CheckBuiltinWithAnError(benchmark::State& state) {
  std::string line = render_line_table(dati_linea());
  line.replace(line.find("sfondo uno,    1"), 16, "sfondo uno,    x");
  const std::string train = render_line_table(dati_treno());
  for (auto _ : state) {
    CheckResult result = testing::check_in_memory(line, train);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_CheckBuiltinWithAnError)->Unit(benchmark::kMillisecond);

// Without the length line: the check reads every entry over the longest line
// there can be (20,141 cells), as an editor's check does while the author
// has not written the length yet.
std::string without_length(std::string line) {
  const std::size_t at = line.find("lunghezza percorso");
  line.erase(at, line.find('\n', at) + 1 - at);
  return line;
}

void BM_CheckBuiltinWithoutLength(benchmark::State& state) {
  const std::string line = without_length(render_line_table(dati_linea()));
  const std::string train = render_line_table(dati_treno());
  for (auto _ : state) {
    CheckResult result = testing::check_in_memory(line, train);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_CheckBuiltinWithoutLength)->Unit(benchmark::kMicrosecond);

// A line source that is its section line alone, beside an empty train source.
void BM_CheckHeaderWithoutLength(benchmark::State& state) {
  const std::string line = "[generale]\r\n";
  for (auto _ : state) {
    CheckResult result = testing::check_in_memory(line, "");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_CheckHeaderWithoutLength)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scenario
