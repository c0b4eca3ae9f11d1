#pragma once

// What the run of the train must keep, whatever the two source texts hold:
// it is worked out and its findings told without a crash, its speeds,
// times and stretches hang together, and working it out never changes what
// `compile` writes or the status it ends with.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scenario::testing {

/// Checks the run of the two sources and returns a description of the first
/// broken property, if any: the compile's files, status, fatal error and
/// findings are the same when the run (its findings in both languages and
/// the editor's hover of each station) is worked out before it, from the
/// check's reading, and after it, from the compile's own entries; the run's
/// speeds cover the line from metre 0 without a gap, its least running times
/// add up over any cut, its times and stretches follow the stations, and its
/// findings are warnings at a line of one of the sources, at the same places
/// with the same ids in both languages. The plan geometry is made as
/// `geometry_flag` says.
std::optional<std::string> check_run_properties(std::string_view line_source,
                                                std::string_view train_source,
                                                std::int32_t geometry_flag = 0);

/// A fuzzer's input as sources for `check_run_properties`: after a first
/// byte 'G', the choices of a generated scenario (long, crowded lines, every
/// ending); otherwise both sources split at the first "=====".
std::optional<std::string> check_run_input(std::string_view input);

}  // namespace scenario::testing
