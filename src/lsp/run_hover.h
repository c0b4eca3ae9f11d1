#pragma once

#include <cstdint>
#include <string>

#include "language/language.h"
#include "run/run_model.h"

namespace scenario {

/// What the run of the train says of the station whose entry starts on
/// `line` (1-based) of the train source: its arrival and departure, the
/// distance and least running time from the station before, and the
/// stretch's margin, as markdown. "" when no station of the run starts there.
std::string station_run_hover(const KeptRun& kept, std::int32_t line, Language language);

}  // namespace scenario
