#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/diagnostic.h"

namespace scenario {

/// A field of a source as read: where it stands and the text of its line,
/// for a finding told there later.
struct FieldOrigin {
  SourcePoint where;
  std::string source_line;
};

/// A station entry stored in the record table, with its values as written.
struct StationEntry {
  std::int32_t row = 0;
  std::int32_t position = 0;
  std::uint8_t kind = 0;
  std::int32_t length = 0;
  std::int32_t start = 0;       // the stored extent (`num_a`, `num_b`)
  std::int32_t end = 0;
  std::uint8_t standing = 0;    // seconds
  bool stop_marker = false;     // its kind gives it a stop marker: the train stops there
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
  std::string name;
  FieldOrigin entry;            // its keyword field
  FieldOrigin standing_field;
  std::array<FieldOrigin, 3> time_fields;  // hours, minutes, seconds
  FieldOrigin name_field;
};

/// A point of the sources with one value: a speed-limit, adhesion or
/// gradient point (position, value) or a curve (start, length).
struct PointEntry {
  std::int32_t position = 0;
  std::int32_t value = 0;
  FieldOrigin entry;
  FieldOrigin value_field;
};

/// A speed restriction as written: from `x` over `l` metres at `v` km/h.
struct RestrictionEntry {
  std::int32_t x = 0;
  std::int32_t v = 0;
  std::int32_t l = 0;
  FieldOrigin entry;
  FieldOrigin speed_field;
};

/// The start clock as written.
struct ClockEntry {
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
  FieldOrigin entry;
  std::array<FieldOrigin, 3> fields;
};

/// A maximum-speed indicator board of the line source: its three left and
/// three right speeds, in km/h.
struct SpeedBoardEntry {
  std::int32_t position = 0;
  std::array<std::int32_t, 3> left{};
  std::array<std::int32_t, 3> right{};
  FieldOrigin entry;
};

/// A tunnel of the line source, from its start to its end in metres.
struct TunnelEntry {
  std::int32_t start = 0;
  std::int32_t end = 0;
};

/// An indication board of the line source: its position and its text.
struct IndicationBoardEntry {
  std::int32_t position = 0;
  std::string text;
};

/// The entries the readers stored, in source order, as the author wrote
/// them: what the run of the train is worked out from (run/). An entry
/// refused with an error is not among them.
struct RunEntries {
  std::vector<PointEntry> gradients;
  std::vector<PointEntry> curves;  // value: the length in metres
  std::vector<SpeedBoardEntry> speed_boards;
  /// The line points a driver's timetable names between the stations.
  std::vector<TunnelEntry> tunnels;
  std::vector<IndicationBoardEntry> indication_boards;
  /// The train source's "[generale]" field, once the reading got past it.
  std::optional<FieldOrigin> train_general;
  /// The train source was read to its end without an error (after one, a
  /// `check` run goes on at the next entry and may pass entries over).
  bool train_read_whole = false;
  std::optional<ClockEntry> clock;
  std::vector<PointEntry> speed_limits;  // value: km/h as written
  std::vector<PointEntry> adhesion;
  std::vector<RestrictionEntry> restrictions;
  std::vector<std::int32_t> signals;  // positions, metres
  std::vector<StationEntry> stations;
};

}  // namespace scenario
