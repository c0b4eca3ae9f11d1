#include "run/run_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "model/meanings.h"

namespace scenario {
namespace {

// The grid, and so the speeds the simulator knows, reach this far past the
// line's end.
constexpr std::int64_t kGridBeyondEnd = 7000;
// A time more than half a day before the one before is taken as the next
// day's (23:41 then 02:23); less than that, as a time that goes back.
constexpr std::int64_t kHalfDay = kSecondsPerDay / 2;

std::int64_t time_of_day(std::int64_t seconds) {
  const std::int64_t rest = seconds % kSecondsPerDay;
  return rest < 0 ? rest + kSecondsPerDay : rest;
}

// The speed a speed-limit point gives the cells, as the reader stores it; a
// speed the cells cannot hold (an error of its own) lets the train run nowhere.
std::int32_t speed_in_cells(std::int32_t kmh) {
  const std::optional<std::uint8_t> units = stored_speed(kmh);
  return units ? speed_kmh(*units) : 0;
}

std::vector<SpeedStretch> speeds_in_force(const RunEntries& entries, std::int64_t reach) {
  const std::map<std::int64_t, std::int32_t> limits = speed_limit_points(entries);
  // Where anything changes: a limit point, a restriction's start or end.
  std::vector<std::int64_t> cuts{0, reach};
  for (const auto& [position, kmh] : limits) cuts.push_back(position);
  for (const RestrictionEntry& r : entries.restrictions) {
    cuts.push_back(r.x);
    cuts.push_back(std::int64_t{r.x} + std::max(0, r.l));
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  cuts.erase(std::remove_if(cuts.begin(), cuts.end(),
                            [&](std::int64_t cut) { return cut < 0 || cut > reach; }),
             cuts.end());

  // Restrictions by start, swept with the speeds of those in force.
  std::vector<const RestrictionEntry*> by_start;
  for (const RestrictionEntry& r : entries.restrictions) by_start.push_back(&r);
  std::sort(by_start.begin(), by_start.end(),
            [](const RestrictionEntry* a, const RestrictionEntry* b) { return a->x < b->x; });
  std::multimap<std::int64_t, std::int32_t> active;  // end -> speed
  std::size_t next = 0;

  std::vector<SpeedStretch> stretches;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const std::int64_t from = cuts[i];
    while (next < by_start.size() && by_start[next]->x <= from) {
      const RestrictionEntry& r = *by_start[next++];
      active.emplace(std::int64_t{r.x} + std::max(0, r.l), std::max(0, r.v));
    }
    while (!active.empty() && active.begin()->first <= from) active.erase(active.begin());
    std::int32_t kmh = 0;
    if (auto holds = limits.upper_bound(from); holds != limits.begin()) kmh = std::prev(holds)->second;
    for (const auto& [end, speed] : active) kmh = std::min(kmh, speed);
    if (!stretches.empty() && stretches.back().kmh == kmh) {
      stretches.back().to = cuts[i + 1];
    } else {
      stretches.push_back({from, cuts[i + 1], kmh});
    }
  }
  return stretches;
}

// Times in order of the train source, each placed on the day that keeps it
// at most half a day after the one before.
void place_times(TrainRun& run, const RunEntries& entries) {
  std::optional<std::int64_t> before;
  if (run.start_clock) before = time_of_day(*run.start_clock);
  bool first = true;
  for (RunStation& station : run.stations) {
    const StationEntry& entry = entries.stations[station.entry];
    if (entry.hours == 0 && entry.minutes == 0 && entry.seconds == 0) continue;
    const std::int64_t written = time_of_day(clock_seconds(entry.hours, entry.minutes, entry.seconds));
    std::int64_t at = written;
    if (before) {
      const std::int64_t ahead = time_of_day(written - *before);
      if (ahead <= kHalfDay) {
        at = *before + ahead;
      } else if (first) {
        at = written;  // a start clock after the first departure: told, not followed
      } else {
        at = *before + ahead - kSecondsPerDay;
        station.goes_back = true;
      }
    }
    first = false;
    station.departure = at;
    station.arrival = entry.stop_marker ? at - entry.standing : at;
    before = at;
  }
}

}  // namespace

std::map<std::int64_t, std::int32_t> speed_limit_points(const RunEntries& entries) {
  std::map<std::int64_t, std::int32_t> limits;
  for (const PointEntry& point : entries.speed_limits) {
    limits[std::max<std::int64_t>(0, point.position)] = speed_in_cells(point.value);
  }
  return limits;
}

std::int64_t clock_seconds(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
  return (std::int64_t{hours} * 60 + minutes) * 60 + seconds;
}

std::string day_clock_text(std::int64_t seconds) {
  const std::int64_t t = time_of_day(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(t / 3600),
                static_cast<int>(t / 60 % 60), static_cast<int>(t % 60));
  return text;
}

std::string duration_text(std::int64_t seconds) {
  const bool negative = seconds < 0;
  const std::int64_t s = negative ? -seconds : seconds;
  char text[48];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld h %02lld min %02lld s", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  } else if (s >= 60) {
    std::snprintf(text, sizeof text, "%lld min %02lld s", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(s));
  }
  std::string result;  // appended: GCC 12 sees a false overlap in "-" + text
  if (negative) result += '-';
  result += text;
  return result;
}

std::int64_t whole_seconds_up(double seconds) {
  // The tolerance keeps a sum of exact parts (12000 m at 120 km/h) from
  // rounding up by one for the last bit of a double.
  return static_cast<std::int64_t>(std::ceil(seconds - 1e-9));
}

std::int32_t TrainRun::speed_at(std::int64_t metre) const {
  const auto holds = std::upper_bound(
      speeds.begin(), speeds.end(), metre,
      [](std::int64_t at, const SpeedStretch& stretch) { return at < stretch.from; });
  if (holds == speeds.begin()) return 0;
  const SpeedStretch& stretch = *std::prev(holds);
  return metre < stretch.to ? stretch.kmh : 0;
}

std::optional<double> TrainRun::minimum_time(std::int64_t from, std::int64_t to) const {
  double seconds = 0;
  auto stretch = std::upper_bound(
      speeds.begin(), speeds.end(), from,
      [](std::int64_t at, const SpeedStretch& s) { return at < s.from; });
  if (stretch != speeds.begin()) --stretch;
  std::int64_t at = from;
  for (; at < to && stretch != speeds.end(); ++stretch) {
    if (stretch->to <= at) continue;
    const std::int64_t end = std::min(to, stretch->to);
    if (stretch->kmh <= 0) return std::nullopt;
    seconds += static_cast<double>(end - at) * 3.6 / stretch->kmh;
    at = end;
  }
  if (at < to) return std::nullopt;  // past the metres the speeds reach
  return seconds;
}

TrainRun make_run(const RunEntries& entries, std::int64_t line_length) {
  TrainRun run;
  run.line_length = line_length;
  if (entries.clock) {
    run.start_clock = clock_seconds(entries.clock->hours, entries.clock->minutes,
                                    entries.clock->seconds);
  }
  std::int64_t reach = std::max<std::int64_t>(0, line_length) + kGridBeyondEnd;
  for (const StationEntry& entry : entries.stations) reach = std::max<std::int64_t>(reach, entry.end);
  run.speeds = speeds_in_force(entries, reach);

  for (std::size_t i = 0; i < entries.stations.size(); ++i) {
    const StationEntry& entry = entries.stations[i];
    RunStation station;
    station.entry = i;
    station.written = &entry;
    run.stations.push_back(std::move(station));
  }
  place_times(run, entries);

  std::optional<std::size_t> before;
  for (std::size_t i = 0; i < run.stations.size(); ++i) {
    const RunStation& station = run.stations[i];
    if (!station.departure) continue;
    if (before) {
      const RunStation& from = run.stations[*before];
      RunStretch stretch;
      stretch.from = *before;
      stretch.to = i;
      const std::int64_t start = from.written->position;
      stretch.distance = std::max<std::int64_t>(0, std::int64_t{station.written->position} - start);
      stretch.scheduled = *station.arrival - *from.departure;
      stretch.minimum = run.minimum_time(start, start + stretch.distance);
      if (stretch.minimum) stretch.margin = static_cast<double>(stretch.scheduled) - *stretch.minimum;
      run.stretches.push_back(stretch);
    }
    before = i;
  }
  return run;
}

std::shared_ptr<const KeptRun> keep_run(RunEntries entries, std::int64_t line_length) {
  auto kept = std::make_shared<KeptRun>();
  kept->entries = std::move(entries);
  kept->run = make_run(kept->entries, line_length);
  return kept;
}

}  // namespace scenario
