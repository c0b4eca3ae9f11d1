#pragma once

// A generator of scenarios for property tests, fuzz targets and benchmarks:
// the two sources of a line of a few kilometres up to the 1000000 m limit,
// with every entry kind of both sources at realistic or crowded densities
// (stations next to signals, restrictions and speed changes in the same and
// neighbouring cells, tunnels close together, boards near stations), in every
// spelling the readers accept, compiling cleanly or ending on a status code
// asked for. A case is named and reproduced by its seed; its choices can also
// be drawn from bytes (a fuzzer's input).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace scenario::testing {

/// Where the generator's choices come from: a seeded pseudo-random sequence,
/// or the bytes of an input, read in order (zeros once they run out).
class Choices {
 public:
  explicit Choices(std::uint64_t seed) : state_(seed) {}
  explicit Choices(std::string_view bytes) : bytes_(bytes), from_bytes_(true) {}

  /// A whole number from `low` to `high`, both included.
  std::int64_t between(std::int64_t low, std::int64_t high);
  /// True `percent` times in a hundred.
  bool chance(std::int64_t percent) { return between(0, 99) < percent; }
  /// Whether the choices are an input's bytes (a fuzzer's) rather than a seed.
  bool from_bytes() const { return from_bytes_; }
  /// One of the options.
  template <typename T, std::size_t N>
  const T& pick(const T (&options)[N]) {
    return options[static_cast<std::size_t>(between(0, std::int64_t{N} - 1))];
  }

 private:
  std::uint64_t next_byte();

  std::uint64_t state_ = 0;
  std::string_view bytes_;
  bool from_bytes_ = false;
};

enum class Density : std::uint8_t { realistic, crowded };

/// What a case is made of; the entries themselves are drawn.
struct ScenarioShape {
  std::int32_t length = 20000;  ///< metres, up to 1000000
  Density density = Density::realistic;
  bool crlf = true;             ///< CR LF line ends, or LF
  bool varied_spelling = true;  ///< keyword case, blanks and tabs around fields, quoted texts
  /// 0 for a clean compile; otherwise the status code (or the fatal 1250 or
  /// 1251) its compile ends on.
  std::int32_t ending = 0;
};

struct GeneratedScenario {
  std::string name;  ///< says the seed and the shape
  std::uint64_t seed = 0;
  ScenarioShape shape;
  std::string line_source;
  std::string train_source;
  /// What the compile ends on: 0, a status code, or 1250/1251 (103 with the
  /// plan geometry, the others with or without it). `shape.ending`, or 0
  /// where that ending found no room on this line (a few places are tried;
  /// the clean case then stands).
  std::int32_t status = 0;
};

/// Every ending the generator can give a case: 0 first, then the status codes
/// and the two fatal errors. A missing line source (101) is not a text.
std::span<const std::int32_t> generated_endings();

/// The case of a seed: its shape drawn from the seed too.
GeneratedScenario generate_scenario(std::uint64_t seed);
/// The case of a seed with the shape given.
GeneratedScenario generate_scenario(std::uint64_t seed, const ScenarioShape& shape);
/// The case whose shape and entries are drawn from `choices` (a fuzz input).
GeneratedScenario generate_scenario(Choices& choices);

/// A shape drawn from the choices: mostly lines of tens of kilometres, some of
/// hundreds and a few near the limit; about a third end on a status code.
ScenarioShape draw_shape(Choices& choices);

}  // namespace scenario::testing
