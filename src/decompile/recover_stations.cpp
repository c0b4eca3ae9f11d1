#include "decompile/recovery.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "decompile/fill_points.h"
#include "decompile/recover_curves.h"
#include "model/meanings.h"
#include "model/placement.h"
#include "model/rounding.h"
#include "sources/progressive_ordina.h"

namespace scenario::recovery {
namespace {

bool full_station_fits(Recovery& state, std::int32_t r);
RecoveredEntry station_entry(Recovery& state, std::int32_t r, bool last);

// Whether the row is one a whole "stazione" record stores: its extent
// follows from its position, kind and a length, as the reader makes it.
bool full_station_fits(Recovery& state, std::int32_t r) {
  const TableRow& s = state.row(r);
  const std::int64_t p = s.num_c, start = s.num_a, end = s.num_b;
  if (p % 50 != 0) return false;
  std::int64_t length = 0;
  const StationKind kind = station_kind(s.kind);
  if (kind == StationKind::stop_without_approach) {
    length = p - start;
    if (end != p + 150 || s.byte_c != 0) return false;
  } else if (kind == StationKind::stop_wide) {
    length = p - start;
    if (end != p + length || s.byte_c != 0) return false;
  } else {
    length = 2 * (p - start);
    const std::int64_t extra = end - (p + length / 2);
    if (extra != 0 && extra != 50) return false;
    if (r != table_row::kFirstStation && (extra == 50) != (s.byte_c != 0)) return false;
  }
  if (length % 100 != 0) return false;
  if (r == table_row::kFirstStation && (s.byte_c != 0 || s.byte_d != 0)) return false;
  return length >= 600 || s.byte_d == 0;
}

RecoveredEntry station_entry(Recovery& state, std::int32_t r, bool last) {
  const TableRow& s = state.row(r);
  const std::int64_t p = s.num_c;
  // A record cut short leaves the fields read so far: position, kind,
  // then the options and parameters in order, no extent, time or name.
  TableRow read_part = s;
  read_part.num_c = 0;
  read_part.kind = 0;
  const bool bare = read_part == TableRow{};
  read_part.flag = read_part.byte_a = read_part.byte_b = read_part.byte_c = read_part.byte_d = 0;
  read_part.word_a = read_part.word_b = read_part.word_c = read_part.word_d = read_part.word_e = 0;
  const bool cut_short = last && read_part == TableRow{} && !full_station_fits(state, r);
  if (last && s.num_a == 0 && s.num_b == 0 && s.text.empty() && s.num_d != 0 &&
      !full_station_fits(state, r)) {
    // Cut short at the name, after the time: a name longer than a text
    // field may be takes the failure path there.
    state.train_stops = true;
    const std::int64_t seconds = s.num_d;
    return text_entry("stazione",
                      {p, s.kind, 100, s.flag, s.byte_d, s.byte_c, s.word_a, s.word_b, s.byte_a,
                       s.word_c, s.word_d, s.word_e, s.byte_b, seconds / 3600,
                       seconds % 3600 / 60, seconds % 60},
                      std::string(65536, 'x'), "[stazioni]");
  }
  if (cut_short && bare && !position_in_range(s.num_c, state.n, 800)) {
    // Out of range: the reading ends there, and the fills still run.
    state.last_station_ends_reading = true;
    return text_entry("stazione", {p}, "", "[stazioni]");
  }
  if (cut_short && bare && p % 50 != 0) {
    // Off the 50 m grid: the reading stops before the kind.
    state.train_stops = true;
    return text_entry("stazione", {p, 0, 100}, "", "[stazioni]");
  }
  if (cut_short) {
    // A word where the hours are due takes the failure path there.
    state.train_stops = true;
    return text_entry("stazione",
                      {p, s.kind, 100, s.flag, s.byte_d, s.byte_c, s.word_a, s.word_b, s.byte_a,
                       s.word_c, s.word_d, s.word_e, s.byte_b},
                      "x", "[stazioni]");
  }
  std::int64_t length = 0;
  std::int64_t extension = s.byte_c;
  const std::int64_t start = s.num_a, end = s.num_b;
  bool consistent = true;
  const StationKind kind = station_kind(s.kind);
  if (kind == StationKind::stop_without_approach) {
    length = p - start;
    consistent = end == p + 150 && s.byte_c == 0;
  } else if (kind == StationKind::stop_wide) {
    length = p - start;
    consistent = end == p + length && s.byte_c == 0;
  } else {
    length = 2 * (p - start);
    const std::int64_t extra = end - (p + length / 2);
    if (extra == 50 && r == table_row::kFirstStation) extension = 1;
    consistent = (extra == 50 && extension != 0) || (extra == 0 && extension == 0);
  }
  if (!consistent || length % 100 != 0 || p % 50 != 0) {
    state.note("row " + std::to_string(r), "a station whose extent no length gives");
    // The nearest length the reader takes, so that the stations after it
    // are still read.
    length = (length + (length >= 0 ? 50 : -50)) / 100 * 100;
  }
  const std::int64_t seconds = s.num_d;
  const std::int64_t stop = end / 50 - 1;
  const bool marked = kind != StationKind::run_through;
  if (r > table_row::kFirstStation && start - 350 < state.row(r - 1).num_b)
    state.train_stops = true;
  if (marked && stop < 2) state.train_stops = true;
  if (r + 1 >= state.sign_row) state.train_stops = true;
  if (marked && stop > state.n) state.last_station_ends_reading = true;
  if (state.train_stops && !last)
    state.note("row " + std::to_string(r), "a station that stops the reading before the last");
  return text_entry("stazione",
                    {p, s.kind, length, s.flag, s.byte_d, extension, s.word_a, s.word_b,
                     s.byte_a, s.word_c, s.word_d, s.word_e, s.byte_b, seconds / 3600,
                     seconds % 3600 / 60, seconds % 60},
                    s.text, "[stazioni]");
}

}  // namespace

// The stations, row by row; the last may be one whose record stopped the
// reading (a row filled in part, or a station refused after its marks).
void recover_stations(Recovery& state) {
  const std::vector<std::int32_t> rows = station_rows(state.table, state.sign_row);
  const std::int32_t count = rows.empty() ? 0 : rows.back();
  for (const std::int32_t r : rows) {
    RecoveredEntry station = station_entry(state, r, r == count);
    state.stations.push_back(std::move(station));
    // The approach cells the station marks, as the reader marks them.
    const TableRow& s = state.row(r);
    Writes writes;
    const StationKind kind = station_kind(s.kind);
    if (kind != StationKind::run_through && kind != StationKind::stop_without_approach) {
      const std::int64_t stop = std::int64_t{s.num_b} / 50 - 1;
      for (std::int64_t k = 1; k <= 4; ++k) {
        if (stop - k >= 2 && stop - k <= state.n) writes.emplace_back(stop - k, 80 + k);
      }
    }
    state.station_writes.push_back(std::move(writes));
  }
}

}  // namespace scenario::recovery
