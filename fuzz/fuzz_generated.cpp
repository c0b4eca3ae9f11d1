// Fuzzes the round trip over generated scenarios: the input's bytes are the
// generator's choices (the line's length up to 1000000 m, the density, each
// entry, the spelling, the status the compile ends on), so a mutation moves
// objects among the many of a long, crowded line where a fixed short line
// never reaches. The scenario is compiled, the files decompiled, and the
// sources made must compile to the same bytes (decompile's own check
// compiles them); the plan geometry for lines up to kFastLongestLine.

#include "fuzz_target.h"
#include "testing/decompile_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (auto broken = scenario::testing::check_generated_round_trip(
          input, scenario::fuzz::kFastLongestLine,
          scenario::testing::CompileBack::by_decompile_check)) {
    std::fprintf(stderr, "broken property: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
