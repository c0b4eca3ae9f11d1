/*
 * Builds the markdown hover of one station entry of a train's run. station_run_hover finds the
 * station whose written entry starts on the given line, then joins the station's times, the way
 * from the station just before when no stretch starts there, and the timed stretch that ends
 * there, with blank lines between the parts. Names lose their trailing blanks and are converted
 * from the code page to UTF-8. Clock times carry their day once the run is past its first day.
 * Every shown sentence goes through tr or trf in the requested language.
 */
#include "lsp/run_hover.h"

#include <algorithm>
#include <optional>

#include "language/translate.h"
#include "output/cp1252.h"

namespace scenario {
namespace {

// Trailing spaces and tabs used as padding in the source would otherwise show up inside the
// quotes.
std::string quoted_name(const RunStation& station) {
  std::string name = station.written->name;
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  std::string quoted(1, '"');  // appended: GCC 12 sees a false overlap in "\"" + name
  quoted += cp1252_to_utf8(name);
  quoted += '"';
  return quoted;
}

std::string metres(std::int64_t value) { return std::to_string(value) + " m"; }

// A time of the run on the clock, with its day when it is not the first:
// past midnight the clock starts again, the day goes on.
std::string clock_text(std::int64_t seconds, Language language) {
  // This is floor division, so negative times fall on earlier days. With seconds = -1 the result
  // is -((1 - 1) / day) - 1 = -1, the day before, while seconds = 0 stays on day 0. Plain
  // truncating division would put both on day 0.
  const std::int64_t day = seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds - 1) / kSecondsPerDay) - 1;
  const std::string clock = day_clock_text(seconds);
  if (day == 0) return clock;
  if (day == 1) return trf(language, "{1} the next day", {clock});
  if (day == -1) return trf(language, "{1} the day before", {clock});
  // Day 0 is the first day, so day 2 is shown as "on day 3".
  return trf(language, "{1} on day {2}", {clock, std::to_string(day + 1)});
}

// There are three shapes. With no departure the station is untimed, and only the stop marker picks
// the wording. A departure without a stop marker is a pass at that time. Otherwise the text shows
// the arrival, the departure and the standing time, and the arrival is read unchecked, so a timed
// stop must carry one.
std::string times_part(const RunStation& station, Language language) {
  const StationEntry& entry = *station.written;
  std::string text = "**" + quoted_name(station) + "**: ";
  if (!station.departure) {
    return text + (entry.stop_marker
                       ? tr(language, "a stop without a scheduled time (0, 0, 0)")
                       : tr(language, "passed without a scheduled time (0, 0, 0)"));
  }
  if (!entry.stop_marker) {
    return text + trf(language, "passed at {1}, without a stop (its kind {2} gives no stop marker)",
                      {clock_text(*station.departure, language), std::to_string(entry.kind)});
  }
  return text + trf(language, "arrival {1}, departure {2} (standing {3})",
                    {clock_text(*station.arrival, language),
                     clock_text(*station.departure, language),
                     duration_text(entry.standing)});
}

// An empty minimum stands for a way with a stretch at 0 km/h. Otherwise the time is shown in the
// same whole seconds, from whole_seconds_up, that stretch_part subtracts for the margin.
std::string least_time_text(std::optional<double> minimum, Language language) {
  if (!minimum) {
    return tr(language, "no least running time: part of the way has a speed of 0 km/h");
  }
  return trf(language, "least running time {1} at the speeds in force, without accelerating or braking",
             {duration_text(whole_seconds_up(*minimum))});
}

// From the station just before, timed or not (the station rule keeps each
// station at least 350 m past the one before).
std::string before_part(const TrainRun& run, std::size_t index, Language language) {
  // The caller guarantees index > 0. Clamping to at least from keeps the distance from going
  // negative and hands minimum_time an ordered span.
  const RunStation& before = run.stations[index - 1];
  const std::int64_t from = before.written->position;
  const std::int64_t to = std::max<std::int64_t>(from, run.stations[index].written->position);
  return trf(language, "from station {1}: {2}; {3}",
             {quoted_name(before), metres(to - from), least_time_text(run.minimum_time(from, to), language)});
}

// The stretch's from station is expected to have a departure, which is read unchecked. The checks
// run in order: a negative scheduled time beats any margin, a missing margin leaves the plain
// text, and otherwise the sign of margin chooses between "too fast" and "margin". The amount shown
// is recomputed from the rounded least time, so that the numbers in the hover add up. The clamps
// keep a margin from showing below 0 and a too-fast amount from showing below 1 s.
std::string stretch_part(const TrainRun& run, const RunStretch& stretch, Language language) {
  const RunStation& from = run.stations[stretch.from];
  std::string text = trf(language, "from station {1} (departure {2}): {3} scheduled in {4}; {5}",
                         {quoted_name(from), clock_text(*from.departure, language),
                          metres(stretch.distance), duration_text(stretch.scheduled),
                          least_time_text(stretch.minimum, language)});
  if (stretch.scheduled < 0) {
    return text + "; " + tr(language, "no margin: the time goes back");
  }
  if (!stretch.margin) return text;
  // The margin in the whole seconds the least running time is shown in.
  const std::int64_t shown = stretch.scheduled - whole_seconds_up(*stretch.minimum);
  if (*stretch.margin < 0) {
    return text + "; " + trf(language, "too fast by {1}: the timetable cannot be kept",
                             {duration_text(std::max<std::int64_t>(1, -shown))});
  }
  return text + "; " + trf(language, "margin {1}", {duration_text(std::max<std::int64_t>(0, shown))});
}

}  // namespace

// Stations are matched by the line where their written entry starts, and the first match wins. The
// stretch is the one whose to index is this station, so a station that ends no timed stretch gets
// only its times and, when it is not the first, the way from the station before.
std::string station_run_hover(const KeptRun& kept, std::int32_t line, Language language) {
  const TrainRun& run = kept.run;
  const auto at = std::find_if(run.stations.begin(), run.stations.end(), [&](const RunStation& station) {
    return station.written->entry.where.line == line;
  });
  // A line inside another entry, or one that holds no station, gives an empty hover.
  if (at == run.stations.end()) return "";
  const auto index = static_cast<std::size_t>(at - run.stations.begin());
  std::string text = times_part(*at, language);
  const auto stretch = std::find_if(run.stretches.begin(), run.stretches.end(),
                                    [&](const RunStretch& s) { return s.to == index; });
  // The station just before is said on its own when the stretch does not start there.
  if (index > 0 && (stretch == run.stretches.end() || stretch->from != index - 1)) {
    text += "\n\n" + before_part(run, index, language);
  }
  // When the stretch starts at the station just before, this part alone tells the way, with its
  // departure and margin.
  if (stretch != run.stretches.end()) text += "\n\n" + stretch_part(run, *stretch, language);
  return text;
}

}  // namespace scenario
