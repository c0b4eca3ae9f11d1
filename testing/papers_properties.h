#pragma once

// What `compile --documents` must keep, whatever the two source texts hold:
// the driver documents are made or refused without a crash, never change
// what the compile writes or the status it ends with, and keep their layout.

#include <optional>
#include <string>
#include <string_view>

namespace scenario::testing {

/// Compiles the two sources in memory with the documents step after it and
/// returns a description of the first broken property, if any: the scenario
/// files, status and fatal error are those of the plain compile; the three
/// documents are written exactly when the step adds no warning, never after
/// a build with a status or a fatal error (the earlier ones then stay); and
/// written, every line ends in CR LF, every line of a slow-order form's
/// table is 82 characters and every row of a sheet's table 83.
std::optional<std::string> check_papers_properties(std::string_view line_source,
                                                   std::string_view train_source);

/// A fuzzer's input as sources for `check_papers_properties`, read as
/// `check_run_input` reads it: after a first byte 'G', the choices of a
/// generated scenario; otherwise both sources split at the first "=====".
std::optional<std::string> check_papers_input(std::string_view input);

}  // namespace scenario::testing
