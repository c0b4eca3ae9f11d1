/*
 * Tests make_run on hand-built RunEntries: the speed in force from limits and restrictions, the
 * rules for speed-limit points, minimum running times, stretches between timed stations with their
 * margins, the midnight wrap and go-back rule, and how the start clock places the first day. It
 * also checks the clock and duration texts.
 */
#include "run/run_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace scenario {
namespace {

PointEntry point(std::int32_t position, std::int32_t value) {
  PointEntry entry;
  entry.position = position;
  entry.value = value;
  return entry;
}

// Kinds below 25 get a stop marker, so kinds 12 and 2 have one and kind 28 has none; the name is
// the position as text, and the seconds default to 0.
StationEntry station(std::int32_t position, std::uint8_t kind, std::int32_t standing,
                     std::int32_t hours, std::int32_t minutes, std::int32_t seconds = 0) {
  StationEntry entry;
  entry.position = position;
  entry.kind = kind;
  entry.stop_marker = kind < 25;
  entry.standing = static_cast<std::uint8_t>(standing);
  entry.hours = hours;
  entry.minutes = minutes;
  entry.seconds = seconds;
  entry.name = std::to_string(position);
  return entry;
}

TEST(RunModel, SpeedInForceIsTheLeastOfTheLimitAndEveryRestriction) {
  RunEntries entries;
  entries.speed_limits = {point(0, 100), point(2000, 142), point(5000, 80)};
  // Read as position, km/h and length: 60 over [1000, 1500), 30 over [1200, 1300) and 120 over
  // [4900, 5300).
  entries.restrictions = {{1000, 60, 500, {}, {}}, {1200, 30, 100, {}, {}},
                          {4900, 120, 400, {}, {}}};
  const TrainRun run = make_run(entries, 10000);
  struct Case {
    std::int64_t metre;
    std::int32_t kmh;
  };
  // At 4950 the limit is 140 and the restriction 120, so 120 holds; from 5000 the new limit of 80
  // lies below the restriction. The last limit holds to metre 16999, past the 10000 m given, and 0
  // holds from 17000.
  for (const Case& c : std::vector<Case>{{0, 100},    {999, 100}, {1000, 60}, {1199, 60},
                                         {1200, 30},  {1299, 30}, {1300, 60}, {1499, 60},
                                         {1500, 100}, {2000, 140},  // kept in units of 5 km/h
                                         {4950, 120}, {5000, 80},   {5299, 80}, {16999, 80},
                                         {17000, 0}}) {
    EXPECT_EQ(run.speed_at(c.metre), c.kmh) << c.metre;
  }
  // Stretches never repeat a speed next to itself.
  for (std::size_t i = 1; i < run.speeds.size(); ++i) {
    EXPECT_NE(run.speeds[i].kmh, run.speeds[i - 1].kmh);
    EXPECT_EQ(run.speeds[i].from, run.speeds[i - 1].to);
  }
}

TEST(RunModel, SpeedLimitPointsKeepTheLaterOfTwoAtOneMetreAndCountFromTheLineStart) {
  RunEntries entries;
  // The point at -300 counts from 0, but the later point(0, 60) replaces it; at 2000 the later 142
  // holds and is kept as 140. The order of the entries decides, not their positions.
  entries.speed_limits = {point(-300, 90), point(2000, 100), point(2000, 142), point(0, 60)};
  const std::map<std::int64_t, std::int32_t> expected{{0, 60}, {2000, 140}};  // units of 5 km/h
  EXPECT_EQ(speed_limit_points(entries), expected);
}

TEST(RunModel, BeforeTheFirstLimitPointTheTrainCannotRun) {
  RunEntries entries;
  entries.speed_limits = {point(1000, 100)};
  const TrainRun run = make_run(entries, 5000);
  // The limit starts only at 1000, so metres 0 to 999 have 0 km/h, and any time that runs over
  // them is none.
  EXPECT_EQ(run.speed_at(500), 0);
  EXPECT_EQ(run.minimum_time(0, 2000), std::nullopt);
  ASSERT_TRUE(run.minimum_time(1000, 2000));
  EXPECT_DOUBLE_EQ(*run.minimum_time(1000, 2000), 36.0);  // 1000 m at 100 km/h
}

TEST(RunModel, MinimumRunningTimeAddsEachStretchAtItsSpeed) {
  RunEntries entries;
  entries.speed_limits = {point(0, 90), point(3000, 180)};  // 25 m/s, 50 m/s
  entries.restrictions = {{5000, 45, 1000, {}, {}}};         // 12.5 m/s
  const TrainRun run = make_run(entries, 20000);
  ASSERT_TRUE(run.minimum_time(1000, 8000));
  // 2000 m at 25 m/s, 2000 m at 50, 1000 m at 12.5, 2000 m at 50.
  EXPECT_DOUBLE_EQ(*run.minimum_time(1000, 8000), 80.0 + 40.0 + 80.0 + 40.0);
  // A stretch with no length takes no time.
  EXPECT_DOUBLE_EQ(*run.minimum_time(4000, 4000), 0.0);
}

TEST(RunModel, StretchesRunFromDepartureToArrivalWithTheirMargin) {
  RunEntries entries;
  entries.speed_limits = {point(0, 90)};  // 25 m/s
  // The station at 3000 has 0:0:0 and so no time; stretches join only timed stations, which gives
  // 0 to 2 and 2 to 3.
  entries.stations = {station(1000, 12, 0, 7, 0), station(3000, 28, 0, 0, 0),
                      station(13000, 12, 30, 7, 15), station(14000, 2, 0, 7, 16)};
  const TrainRun run = make_run(entries, 20000);
  ASSERT_EQ(run.stations.size(), 4u);
  EXPECT_FALSE(run.stations[1].departure);  // 0:0:0 is no time
  EXPECT_FALSE(run.stations[1].written->stop_marker);
  EXPECT_EQ(run.stations[2].departure, 7 * 3600 + 15 * 60);
  EXPECT_EQ(run.stations[2].arrival, 7 * 3600 + 15 * 60 - 30);  // its time is the departure
  ASSERT_EQ(run.stretches.size(), 2u);
  const RunStretch& first = run.stretches[0];
  EXPECT_EQ(first.from, 0u);
  EXPECT_EQ(first.to, 2u);
  EXPECT_EQ(first.distance, 12000);
  // From the departure at 7:00 to the arrival at 7:14:30, which is 30 s of standing before 7:15,
  // is 870 s. 12000 m at 25 m/s is 480 s, which leaves 390.
  EXPECT_EQ(first.scheduled, 15 * 60 - 30);
  EXPECT_DOUBLE_EQ(*first.minimum, 480.0);
  EXPECT_DOUBLE_EQ(*first.margin, 390.0);
  // From the departure at 7:15 to the arrival at 7:16, with no standing time, is 60 s; 1000 m at
  // 25 m/s takes 40 s.
  EXPECT_DOUBLE_EQ(*run.stretches[1].margin, 60.0 - 40.0);
}

// Times run on past midnight; one that falls back less than half a day is
// a time that goes back.
TEST(RunModel, TimesWrapPastMidnightAndGoBackOnlyWithinHalfADay) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::int32_t, std::int32_t>> times;  // hours, minutes
    std::vector<std::int64_t> departures;
    std::vector<bool> back;
  };
  // A time of 0:30 after 23:41 is placed on the next day, at 86400 + 1800. A time of 23:55 after
  // 0:10 lies more than 12 hours ahead, so it is read as 15 minutes back and lands at -300, before
  // the first midnight.
  const std::vector<Case> cases = {
      {"in order", {{14, 41}, {14, 50}}, {52860, 53400}, {false, false}},
      {"past midnight", {{23, 41}, {0, 30}, {2, 23}}, {85260, 88200, 94980}, {false, false, false}},
      {"back by five minutes", {{14, 50}, {14, 45}}, {53400, 53100}, {false, true}},
      {"back past midnight", {{0, 10}, {23, 55}}, {600, -300}, {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunEntries entries;
    entries.speed_limits = {point(0, 100)};
    std::int32_t at = 1000;
    // The stations stand at 3000, 5000, 7000 and on, each with a stop marker and no standing time.
    for (const auto& [h, m] : c.times) entries.stations.push_back(station(at += 2000, 12, 0, h, m));
    const TrainRun run = make_run(entries, 50000);
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      EXPECT_EQ(run.stations[i].departure, c.departures[i]) << i;
      EXPECT_EQ(run.stations[i].goes_back, c.back[i]) << i;
    }
  }
}

TEST(RunModel, StartClockPlacesAFirstDepartureAfterMidnightOnTheNextDay) {
  RunEntries entries;
  entries.speed_limits = {point(0, 100)};
  // The time 0:10 lies before the start clock of 23:50, so the first departure falls on the next
  // day.
  entries.clock = ClockEntry{23, 50, 0, {}, {}};
  entries.stations = {station(2000, 12, 0, 0, 10)};
  const TrainRun run = make_run(entries, 50000);
  EXPECT_EQ(run.stations[0].departure, kSecondsPerDay + 600);
}

TEST(RunModel, ClockAndDurationTexts) {
  EXPECT_EQ(day_clock_text(53400), "14:50:00");
  EXPECT_EQ(day_clock_text(kSecondsPerDay + 3723), "01:02:03");
  EXPECT_EQ(day_clock_text(-300), "23:55:00");
  // 25 h 70 min 70 s is 94270 s; taking off one day leaves 7870 s, which is 02:11:10.
  EXPECT_EQ(day_clock_text(clock_seconds(25, 70, 70)), "02:11:10");
  EXPECT_EQ(duration_text(45), "45 s");
  EXPECT_EQ(duration_text(125), "2 min 05 s");
  EXPECT_EQ(duration_text(3720), "1 h 02 min 00 s");
}

}  // namespace
}  // namespace scenario
