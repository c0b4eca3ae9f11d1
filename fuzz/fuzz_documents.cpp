// Fuzzes `compile --documents`: both sources split at the first "=====", or,
// after a first byte 'G', the choices of a generated scenario. The driver
// documents are made or refused without a crash, never change the files or
// status of the compile, and keep the widths of their tables.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "testing/papers_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (auto broken = scenario::testing::check_papers_input(input)) {
    std::fprintf(stderr, "broken property: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
