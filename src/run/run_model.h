#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/run_entries.h"

namespace scenario {

inline constexpr std::int64_t kSecondsPerDay = 86400;

/// The speed limit from each speed-limit point on, in km/h as the cells
/// store it (0 for one they cannot hold): a point before the line's start
/// counts from 0, and of two points at one position the later one holds.
std::map<std::int64_t, std::int32_t> speed_limit_points(const RunEntries& entries);

/// A time of day written as hours, minutes and seconds, in seconds (fields
/// out of range count as written: 25 h is 90000 s).
std::int64_t clock_seconds(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);

/// "hh:mm:ss" of a time in seconds from the first day's midnight, the day
/// dropped (past midnight the clock starts again at 00:00:00).
std::string day_clock_text(std::int64_t seconds);

/// "2 min 05 s", "45 s", "1 h 02 min 00 s" of a duration in whole seconds.
std::string duration_text(std::int64_t seconds);

/// A least running time in whole seconds, rounded up: a lower bound stays one.
std::int64_t whole_seconds_up(double seconds);

/// The train's speed in force over [from, to): the least of the speed limit
/// and of every restriction over it. 0 where nothing lets the train run.
struct SpeedStretch {
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::int32_t kmh = 0;
};

/// One station of the run in the order of the train source.
struct RunStation {
  std::size_t entry = 0;  // its index in `RunEntries::stations`
  /// The entry as the train source has it (position, kind, length, standing
  /// time in seconds, name, whether it got a stop marker); the run's entries
  /// outlive the run made from them.
  const StationEntry* written = nullptr;
  /// The scheduled time, in seconds from the first day's midnight after the
  /// wrap rule, when the source gives one (not 0:0:0): the departure; the
  /// arrival is `standing` before it.
  std::optional<std::int64_t> departure;
  std::optional<std::int64_t> arrival;
  /// True when the time as written lies before the one before it, also
  /// after the wrap rule (more than 12 hours back).
  bool goes_back = false;
};

/// The run between two consecutive timed stations: from the departure of
/// one to the arrival at the next.
struct RunStretch {
  std::size_t from = 0;  // indices into `TrainRun::stations`
  std::size_t to = 0;
  std::int64_t distance = 0;   // metres
  std::int64_t scheduled = 0;  // seconds; negative when the time goes back
  /// The least time at the speeds in force, without acceleration and
  /// braking: a lower bound. None where a metre of it has 0 km/h.
  std::optional<double> minimum;
  /// `scheduled` less `minimum`; negative: faster than the speeds allow.
  std::optional<double> margin;
};

/// The run of the train as the sources describe it.
struct TrainRun {
  std::optional<std::int64_t> start_clock;  // seconds, as written
  std::vector<RunStation> stations;
  std::vector<SpeedStretch> speeds;  // in order, from metre 0 to the line's end
  std::vector<RunStretch> stretches;
  std::int64_t line_length = 0;

  /// The speed in force at `metre`, km/h.
  std::int32_t speed_at(std::int64_t metre) const;
  /// The least running time from `from` to `to` (metres, from <= to), in
  /// seconds at the speeds in force; none where a metre has 0 km/h.
  std::optional<double> minimum_time(std::int64_t from, std::int64_t to) const;
};

/// The run the entries describe over a line of `line_length` metres.
TrainRun make_run(const RunEntries& entries, std::int64_t line_length);

/// A reading's entries and the run made from them, kept together for a
/// later look (the editor's hover): the run's stations point into the entries.
struct KeptRun {
  RunEntries entries;
  TrainRun run;
};

/// Takes the entries and makes their run over a line of `line_length` metres.
std::shared_ptr<const KeptRun> keep_run(RunEntries entries, std::int64_t line_length);

}  // namespace scenario
