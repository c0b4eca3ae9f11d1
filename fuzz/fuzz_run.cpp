// Fuzzes the run of the train: both sources split at the first "=====", or,
// after a first byte 'G', the choices of a generated scenario (lines up to
// 1000000 m, crowded, every ending). The run and its findings are worked out
// without a crash, its speeds, least times and stretches hang together, its
// findings sit at lines of the sources in both languages, and working it out
// never changes the files, status or findings of a compile of the same sources.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "testing/run_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (auto broken = scenario::testing::check_run_input(input)) {
    std::fprintf(stderr, "broken property: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
