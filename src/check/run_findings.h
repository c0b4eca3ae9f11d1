#pragma once

#include <cstdint>
#include <vector>

#include "language/language.h"
#include "model/diagnostic.h"
#include "model/run_entries.h"
#include "run/run_model.h"

namespace scenario {

/// The steepest gradient, in permille either way, that a line worked by
/// adhesion alone is taken to have (steeper lines are rack or cable lines).
inline constexpr std::int32_t kSteepestAdhesionGradient = 80;

/// What the run of the train shows an author most likely did not mean: a
/// timetable that cannot be kept, times and clocks out of range, speeds of
/// 0 km/h, entries missing. Warnings only, each at the field to change.
std::vector<Diagnostic> run_findings(const RunEntries& entries, const TrainRun& run, Language language);

}  // namespace scenario
