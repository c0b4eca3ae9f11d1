/*
 * Turns a train's read entries and its computed run into warnings about the timetable, the speeds,
 * the boards, the line's curves and gradients, and entries missing from the train source.
 * run_findings makes one Findings collector in the run's language and calls each check in a fixed
 * order. Each check appends warnings, some with a note pointing at a related entry, so the order
 * of calls sets the order of the findings returned. Every message is built with tr or trf from an
 * English pattern with numbered placeholders, so the same text is given in the run's language. The
 * checks share only the collector and do not change the entries or the run.
 */
#include "check/run_findings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "language/translate.h"
#include "model/meanings.h"

namespace scenario {
namespace {

// Plain decimal text for a value in a message.
std::string number(std::int64_t value) { return std::to_string(value); }

// A position or length with its unit, such as 2050 giving "2050 m".
std::string metres(std::int64_t value) {
  std::string text = std::to_string(value);
  text += " m";
  return text;
}

// Collects the warnings of one run in a single language. warn returns a reference into the vector
// so that the caller can attach notes, and a later warn may move the vector's storage. Every
// caller therefore adds its notes before warning again.
class Findings {
 public:
  explicit Findings(Language language) : language_(language) {}

  Language language() const { return language_; }

  // The id comes from the warning kind, and the place and source line from the field's origin. The
  // warning is stored and then returned for notes.
  Diagnostic& warn(WarningKind kind, const FieldOrigin& at, std::string message) {
    Diagnostic finding;
    finding.severity = Severity::warning;
    finding.id = std::string(warning_id(kind));
    finding.where = at.where;
    finding.source_line = at.source_line;
    finding.message = std::move(message);
    found_.push_back(std::move(finding));
    return found_.back();
  }

  // A note is attached inside the given finding, not to the top-level list, so it is reported
  // under that warning.
  void note(Diagnostic& finding, const FieldOrigin& at, std::string message) {
    Diagnostic note;
    note.severity = Severity::note;
    note.where = at.where;
    note.source_line = at.source_line;
    note.message = std::move(message);
    finding.notes.push_back(std::move(note));
  }

  // Moves the collected findings out. It is meant to be called once, after every check has run.
  std::vector<Diagnostic> take() { return std::move(found_); }

 private:
  Language language_;
  std::vector<Diagnostic> found_;
};

// Hours 0..23, minutes and seconds 0..59, told at the first field out of range;
// true when one was told.
bool check_clock_fields(Findings& f, std::int32_t hours, std::int32_t minutes,
                        std::int32_t seconds, const std::array<FieldOrigin, 3>& fields,
                        const std::string& what) {
  // Only the first field out of range is warned about, and the function then returns. For example,
  // hours 25 are warned against 0..23 at the hours field. The message also shows the whole time as
  // clock_seconds and day_clock_text read it, so the author sees what the simulator will use.
  const std::int32_t values[] = {hours, minutes, seconds};
  const std::int32_t highest[] = {23, 59, 59};
  // N_ marks the field names for translation without translating them, and tr translates them when
  // the message is built.
  const char* names[] = {N_("hours"), N_("minutes"), N_("seconds")};
  for (std::size_t i = 0; i < 3; ++i) {
    if (values[i] >= 0 && values[i] <= highest[i]) continue;
    const std::int64_t taken = clock_seconds(hours, minutes, seconds);
    f.warn(WarningKind::clock_field_range, fields[i],
           trf(f.language(),
               "the {1} of {2} are {3}, outside 0..{4}: the time {5}:{6}:{7} is read as {8}",
               {tr(f.language(), names[i]), what, number(values[i]), number(highest[i]),
                number(hours), number(minutes), number(seconds), day_clock_text(taken)}));
    return true;
  }
  return false;
}

// Wraps the name as written in double quotes, keeping any spaces in it.
std::string station_name(const RunStation& station) {
  std::string quoted(1, '"');  // appended: GCC 12 sees a false overlap in "\"" + name
  quoted += station.written->name;
  quoted += '"';
  return quoted;
}

// Checks the time fields of the start clock and of each timed station, then times that go back
// between timed stations, then a start clock later than the first departure.
void check_times(Findings& f, const RunEntries& entries, const TrainRun& run) {
  // Remembers whether the start clock was warned about as out of range, so that the last check is
  // skipped for a clock already reported.
  const bool clock_told =
      entries.clock && check_clock_fields(f, entries.clock->hours, entries.clock->minutes,
                                          entries.clock->seconds, entries.clock->fields,
                                          tr(f.language(), "the start clock"));
  // The index of the last station with a departure. Untimed stations are skipped, so each timed
  // station is compared with the timed one before it.
  std::optional<std::size_t> before;
  for (std::size_t i = 0; i < run.stations.size(); ++i) {
    const RunStation& station = run.stations[i];
    const StationEntry& entry = entries.stations[station.entry];
    if (!station.departure) continue;
    check_clock_fields(f, entry.hours, entry.minutes, entry.seconds, entry.time_fields,
                       trf(f.language(), "the time of station {1}", {station_name(station)}));
    // goes_back comes from the run. The gap shown is the earlier departure minus this one. For
    // example, 10:00:00 and then 09:50:00 give 600 s, shown through duration_text.
    if (station.goes_back && before) {
      const RunStation& earlier = run.stations[*before];
      Diagnostic& finding = f.warn(
          WarningKind::time_goes_back, entry.time_fields[0],
          trf(f.language(),
              "station {1} is due at {2}, {3} before station {4} at {5}: a time may pass "
              "midnight, but not go back",
              {station_name(station), day_clock_text(*station.departure),
               duration_text(*earlier.departure - *station.departure), station_name(earlier),
               day_clock_text(*earlier.departure)}));
      f.note(finding, entries.stations[earlier.entry].time_fields[0],
             trf(f.language(), "station {1} is due at {2} here",
                 {station_name(earlier), day_clock_text(*earlier.departure)}));
    }
    before = i;
  }
  // The start clock is where the simulation begins: the train cannot leave before it.
  // A clock out of range is told once, above.
  if (entries.clock && run.start_clock && !clock_told) {
    for (const RunStation& station : run.stations) {
      if (!station.departure) continue;
      const std::int64_t clock = *run.start_clock % kSecondsPerDay;
      // The double modulo keeps the result in 0..86399 even when C++'s % returns a negative
      // remainder. For example, a clock of 08:00:00 (28800) and a departure at 07:50:00 (28200)
      // give -600, then 85800. That is more than half a day, so the departure is read as before
      // the clock, and the warning says 86400 - 85800 = 600 s. A departure at 08:10:00 gives 600
      // and no warning.
      const std::int64_t ahead = ((*station.departure - clock) % kSecondsPerDay + kSecondsPerDay) %
                                 kSecondsPerDay;
      if (ahead > kSecondsPerDay / 2) {
        Diagnostic& finding = f.warn(
            WarningKind::clock_after_departure, entries.clock->fields[0],
            trf(f.language(),
                "the start clock {1} is {2} after the first departure, from station {3} at {4}",
                {day_clock_text(clock), duration_text(kSecondsPerDay - ahead), station_name(station),
                 day_clock_text(*station.departure)}));
        f.note(finding, entries.stations[station.entry].time_fields[0],
               trf(f.language(), "station {1} is due at {2} here",
                   {station_name(station), day_clock_text(*station.departure)}));
      }
      // The loop ends at the first timed station, whether it warned or not.
      break;
    }
  }
}

// Warns when a stretch's margin is negative, meaning it is scheduled in less time than the speeds
// in force allow. Stretches with no margin or a negative scheduled time are skipped. The message
// reads from.departure, to.arrival and minimum, so a stretch with a margin is taken to have all
// three. The minimum is rounded up to whole seconds for the message.
void check_stretches(Findings& f, const RunEntries& entries, const TrainRun& run) {
  for (const RunStretch& stretch : run.stretches) {
    if (!stretch.margin || *stretch.margin >= 0 || stretch.scheduled < 0) continue;
    const RunStation& from = run.stations[stretch.from];
    const RunStation& to = run.stations[stretch.to];
    Diagnostic& finding = f.warn(
        WarningKind::too_fast, entries.stations[to.entry].time_fields[0],
        trf(f.language(),
            "the {1} from station {2} to station {3} are scheduled in {4} (departure {5}, "
            "arrival {6}), but at the speeds in force they take at least {7}, even without "
            "accelerating or braking",
            {metres(stretch.distance), station_name(from), station_name(to),
             duration_text(stretch.scheduled), day_clock_text(*from.departure),
             day_clock_text(*to.arrival), duration_text(whole_seconds_up(*stretch.minimum))}));
    f.note(finding, entries.stations[from.entry].time_fields[0],
           trf(f.language(), "station {1} is due at {2} here",
               {station_name(from), day_clock_text(*from.departure)}));
  }
}

// Warns about repeated station names, standing times at stations without a stop marker, and
// stopping stations with no time between timed ones.
void check_stations(Findings& f, const RunEntries& entries, const TrainRun& run) {
  std::map<std::string, std::size_t> names;
  // The index of the last timed station, so that untimed stops after the last timed station are
  // not warned about.
  std::optional<std::size_t> last_timed;
  for (std::size_t i = 0; i < run.stations.size(); ++i) {
    if (run.stations[i].departure) last_timed = i;
  }
  bool timed_before = false;
  for (std::size_t i = 0; i < run.stations.size(); ++i) {
    const RunStation& station = run.stations[i];
    const StationEntry& entry = entries.stations[station.entry];
    // The key drops trailing spaces and tabs and folds only ASCII capitals, so "Miralto " and
    // "miralto" clash but " Miralto" does not. An empty key is not compared.
    std::string key = station.written->name;
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (!key.empty()) {
      // emplace keeps the first index for a key, so each later repeat is warned at its own name
      // and noted at the first station, not at the previous repeat.
      const auto [seen, fresh] = names.emplace(key, i);
      if (!fresh) {
        const RunStation& first = run.stations[seen->second];
        Diagnostic& finding = f.warn(
            WarningKind::same_station_name, entry.name_field,
            trf(f.language(),
                "the station at {1} is named {2}, as the station at {3}: the driver cannot tell "
                "them apart",
                {metres(station.written->position), station_name(station), metres(first.written->position)}));
        f.note(finding, first.written->name_field,
               trf(f.language(), "the station at {1} is here", {metres(first.written->position)}));
      }
    }
    if (!station.written->stop_marker && station.written->standing > 0) {
      f.warn(WarningKind::standing_without_stop, entry.standing_field,
             trf(f.language(),
                 "station {1} has a standing time of {2} s, but its kind {3} gives it no stop "
                 "marker: the train runs through it (kinds below 25 stop)",
                 {station_name(station), number(station.written->standing), number(station.written->kind)}));
    }
    // An untimed stop is warned about only after some timed station and before the last one. Stops
    // at either end without a time are left alone.
    if (station.departure) {
      timed_before = true;
    } else if (station.written->stop_marker && timed_before && last_timed && i < *last_timed) {
      f.warn(WarningKind::untimed_stop, entry.time_fields[0],
             trf(f.language(),
                 "station {1} is of kind {2}, where the train stops, but has no time (0, 0, 0) "
                 "between timed stations",
                 {station_name(station), number(station.written->kind)}));
    }
  }
}

// Warns about speed limits stored as 0 km/h and about speed restrictions of 0 km/h or less.
void check_speeds(Findings& f, const RunEntries& entries) {
  for (const PointEntry& point : entries.speed_limits) {
    // Kept as 0 km/h; below -2 km/h the cells cannot hold it, an error of its own.
    const std::optional<std::uint8_t> units = stored_speed(point.value);
    // A value that stored_speed cannot store is skipped, and so is any value stored as non-zero. A
    // value of 0 gets the plain message, and any other value stored as 0 gets the "kept as 0"
    // message with its written value.
    if (!units || *units != 0) continue;
    f.warn(WarningKind::zero_speed, point.value_field,
           point.value == 0
               ? trf(f.language(),
                     "the speed limit from {1} is 0 km/h: the train cannot run from there to the "
                     "next speed-limit point",
                     {metres(point.position)})
               : trf(f.language(),
                     "the speed limit from {1} is {2} km/h, kept as 0 km/h: the train cannot run "
                     "from there to the next speed-limit point",
                     {metres(point.position), number(point.value)}));
  }
  for (const RestrictionEntry& r : entries.restrictions) {
    if (r.v > 0) continue;
    f.warn(WarningKind::zero_speed, r.speed_field,
           trf(f.language(),
               "the speed restriction from {1} over {2} is {3} km/h: the train cannot run there",
               {metres(r.x), metres(r.l), number(r.v)}));
  }
}

// The train's speed-limit points between a maximum-speed board and the next
// one stand a little after the board (the board announces them): each must
// stay at or below the board's highest speed. Where none stands there, the
// limit in force at the board must.
void check_boards(Findings& f, const RunEntries& entries) {
  // With no speed-limit points there is nothing to compare. Stable sorts keep source order among
  // equal positions, so at a shared position the last point in source order is the one in force.
  if (entries.speed_limits.empty()) return;
  std::vector<const SpeedBoardEntry*> boards;
  for (const SpeedBoardEntry& board : entries.speed_boards) boards.push_back(&board);
  std::stable_sort(boards.begin(), boards.end(),
                   [](const auto* a, const auto* b) { return a->position < b->position; });
  std::vector<const PointEntry*> points;
  for (const PointEntry& point : entries.speed_limits) points.push_back(&point);
  std::stable_sort(points.begin(), points.end(),
                   [](const auto* a, const auto* b) { return a->position < b->position; });
  for (std::size_t b = 0; b < boards.size(); ++b) {
    const SpeedBoardEntry& board = *boards[b];
    // The board's highest speed over both sides. A board with no positive speed is skipped.
    std::int32_t highest = 0;
    for (std::int32_t speed : board.left) highest = std::max(highest, speed);
    for (std::int32_t speed : board.right) highest = std::max(highest, speed);
    if (highest <= 0) continue;
    // The last board governs to the end of the line. A point exactly at the next board's position
    // belongs to that board.
    const std::int64_t next = b + 1 < boards.size() ? boards[b + 1]->position : INT64_MAX;
    std::vector<const PointEntry*> governed;
    const PointEntry* in_force = nullptr;
    for (const PointEntry* point : points) {
      // For example, a board at 1000 m with a highest speed of 80 km/h, the next board at 3000 m,
      // and points at 500 m (100), 1050 m (90) and 3000 m (60). Only 1050 m is governed, and it
      // warns since 90 is over 80. Without it, the point at 500 m is in force, and 100 warns.
      if (point->position <= board.position) in_force = point;
      if (point->position > board.position && point->position < next) governed.push_back(point);
    }
    if (governed.empty() && in_force != nullptr) governed.push_back(in_force);
    for (const PointEntry* point : governed) {
      // A speed that does not fit the cells is an error of its own.
      if (!stored_speed(point->value) || point->value <= highest) continue;
      Diagnostic& finding = f.warn(
          WarningKind::board_speed, point->value_field,
          trf(f.language(),
              "the train's speed limit of {1} km/h from {2} is above {3} km/h, the highest speed "
              "of the line's maximum-speed board at {4}",
              {number(point->value), metres(point->position), number(highest),
               metres(board.position)}));
      f.note(finding, board.entry,
             trf(f.language(), "the maximum-speed board at {1} is here", {metres(board.position)}));
    }
  }
}

// Warns about curves of zero or negative length and about gradients steeper than
// kSteepestAdhesionGradient.
void check_line(Findings& f, const RunEntries& entries) {
  for (const PointEntry& curve : entries.curves) {
    if (curve.value > 0) continue;
    f.warn(WarningKind::zero_curve, curve.value_field,
           trf(f.language(), "the curve from {1} is {2} long: it bends nothing",
               {metres(curve.position), metres(curve.value)}));
  }
  for (const PointEntry& gradient : entries.gradients) {
    // A value that does not fit its byte is told as narrowed.
    if (stored_gradient_permille(stored_gradient(gradient.value)) != gradient.value) continue;
    if (std::abs(gradient.value) <= kSteepestAdhesionGradient) continue;
    f.warn(WarningKind::steep_gradient, gradient.value_field,
           trf(f.language(),
               "the gradient from {1} is {2} permille, steeper than the {3} permille that lines "
               "worked by adhesion climb",
               {metres(gradient.position), number(gradient.value),
                number(kSteepestAdhesionGradient)}));
  }
}

// Runs only when the train source's general entry was read and the whole source was read. Each
// missing kind of entry gets its own warning, up to four, all placed at the general entry.
void check_missing(Findings& f, const RunEntries& entries) {
  if (!entries.train_general || !entries.train_read_whole) return;
  const bool anything = entries.clock || !entries.speed_limits.empty() ||
                        !entries.adhesion.empty() || !entries.stations.empty() ||
                        !entries.restrictions.empty();
  if (!anything) return;  // told as a source that contributes nothing
  const FieldOrigin& at = *entries.train_general;
  if (entries.speed_limits.empty()) {
    f.warn(WarningKind::missing_run_entry, at,
           tr(f.language(), "the train source has no speed-limit point (\"velocita\"): the whole "
                            "line runs at 0 km/h"));
  }
  if (!entries.clock) {
    f.warn(WarningKind::missing_run_entry, at,
           tr(f.language(), "the train source has no start clock (\"orologio\"): the simulation "
                            "starts at 00:00:00"));
  }
  if (entries.stations.empty()) {
    f.warn(WarningKind::missing_run_entry, at,
           tr(f.language(), "the train source has no station (\"stazione\"): the run has no "
                            "timetable"));
  }
  if (entries.adhesion.empty()) {
    f.warn(WarningKind::missing_run_entry, at,
           tr(f.language(), "the train source has no adhesion point (\"aderenza\"): the adhesion "
                            "is 0 along the whole line"));
  }
}

}  // namespace

// The checks run in this order, and it is the order of the returned findings. The line's warnings
// come first and the board warnings last.
std::vector<Diagnostic> run_findings(const RunEntries& entries, const TrainRun& run, Language language) {
  Findings f(language);
  check_line(f, entries);
  check_missing(f, entries);
  check_times(f, entries, run);
  check_stretches(f, entries, run);
  check_stations(f, entries, run);
  check_speeds(f, entries);
  check_boards(f, entries);
  return f.take();
}

}  // namespace scenario
