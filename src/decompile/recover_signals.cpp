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

std::vector<std::size_t> approach_order(
    Recovery& state, const std::vector<Writes>& writes, std::size_t station_count,
    const std::vector<std::pair<std::size_t, std::size_t>>& before);
std::int64_t plain_types(const TrackCell& cell);
Writes signal_writes(const Recovery& state, std::int32_t c, std::int64_t types);
template <typename Explained>
std::int64_t signal_types(const Recovery& state, std::int32_t c, const TrackCell& cell,
                          Explained explained);
RecoveredEntry signal_entry(std::int32_t c, const TrackCell& cell, std::int64_t types);
template <typename Explained>
int unexplained_codes(const Recovery& state, std::int32_t c, std::int64_t types,
                      Explained explained);
bool explained_by_other(const Recovery& state,
                        const std::vector<std::pair<std::size_t, std::int64_t>>& writers,
                        std::size_t signal, std::int64_t at);

// The order of the items (stations first, in their rows' order, then
// signals) in which the last writer of every approach cell wrote the code
// the cell holds. Built from the end: an item may come after all the
// others left when each cell it marks holds its code or is already marked
// by an item placed after it, and no item that must follow it is left.
// Placing such an item last never spoils an order that exists, so the
// search is greedy and ends after one step per item; among the items that
// may come last, the latest in the plain order goes. Where no item may,
// the plain order of the rest is kept.
std::vector<std::size_t> approach_order(
    Recovery& state, const std::vector<Writes>& writes, std::size_t station_count,
    const std::vector<std::pair<std::size_t, std::size_t>>& before) {
  const std::size_t count = writes.size();
  std::vector<std::size_t> followers(count, 0);  // items that must come after it, left
  std::vector<std::vector<std::size_t>> preceding(count);
  auto edge = [&](std::size_t first, std::size_t then) {
    ++followers[first];
    preceding[then].push_back(first);
  };
  for (std::size_t i = 1; i < station_count; ++i) edge(i - 1, i);
  for (const auto& [first, then] : before) edge(first, then);
  // Per cell, its writers; per item, the cells it marks with a code the
  // cell does not hold and that no item after it marks yet.
  std::map<std::int64_t, std::vector<std::pair<std::size_t, std::int64_t>>> by_cell;
  std::vector<std::size_t> blocking(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    for (const auto& [cell, value] : writes[i]) {
      by_cell[cell].emplace_back(i, value);
      if (value != state.grid[static_cast<std::int32_t>(cell)].approach) ++blocking[i];
    }
  }
  std::set<std::int64_t> settled;
  std::vector<bool> placed(count, false);
  std::set<std::size_t> ready;
  for (std::size_t i = 0; i < count; ++i) {
    if (blocking[i] == 0 && followers[i] == 0) ready.insert(i);
  }
  std::vector<std::size_t> reversed;
  while (reversed.size() < count) {
    if (ready.empty()) {
      for (std::size_t i = count; i-- > 0;) {
        if (!placed[i]) reversed.push_back(i);
      }
      break;
    }
    const std::size_t i = *ready.rbegin();
    ready.erase(std::prev(ready.end()));
    placed[i] = true;
    reversed.push_back(i);
    for (const std::size_t first : preceding[i]) {
      if (--followers[first] == 0 && blocking[first] == 0 && !placed[first]) ready.insert(first);
    }
    for (const auto& [cell, value] : writes[i]) {
      if (!settled.insert(cell).second) continue;
      const std::int64_t held = state.grid[static_cast<std::int32_t>(cell)].approach;
      for (const auto& [other, other_value] : by_cell[cell]) {
        if (other_value == held || placed[other]) continue;
        if (--blocking[other] == 0 && followers[other] == 0) ready.insert(other);
      }
    }
  }
  return {reversed.rbegin(), reversed.rend()};
}

// 3 × sx + dx as `val_d` says it: its last digit, right unless rapp ran
// past 16 bits.
std::int64_t plain_types(const TrackCell& cell) { return ((cell.val_d % 10) + 10) % 10; }


// The approach codes a signal of those types in cell c writes.
Writes signal_writes(const Recovery& state, std::int32_t c, std::int64_t types) {
  Writes marks;
  for (std::int64_t k = 1; k <= 4; ++k) {
    if (state.grid.contains(std::int64_t{c} - 2 * k)) {
      marks.emplace_back(std::int64_t{c} - 2 * k, low8(types * 10 + k));
    }
  }
  return marks;
}

// 3 × sx + dx of the signal in cell c. `val_d` holds the low 16 bits of
// rapp × 10 + that, so only its parity is certain; the approach codes
// before the signal, low 8 bits of that × 10 + k, say it where no other
// entry wrote them (`explained` tells a code another entry can have
// written). The value the most such codes give; the plain one on a tie.
template <typename Explained>
std::int64_t signal_types(const Recovery& state, std::int32_t c, const TrackCell& cell,
                          Explained explained) {
  const std::int64_t plain = plain_types(cell);
  std::vector<std::int64_t> candidates = {plain};
  for (std::int64_t k = 1; k <= 4; ++k) {
    const std::int64_t at = std::int64_t{c} - 2 * k;
    if (!state.grid.contains(at)) continue;
    const std::int64_t code = state.grid[static_cast<std::int32_t>(at)].approach;
    // 10 × types + k = code (mod 256): types = (code - k) / 2 × 5⁻¹ (mod 128).
    if ((code - k) % 2 != 0) continue;
    candidates.push_back((((code - k + 256) % 256) / 2 * 77) % 128);
  }
  std::int64_t best = plain;
  int best_votes = -1;
  for (std::int64_t q : candidates) {
    if ((cell.val_d - q) % 2 != 0) continue;  // rapp × 10 is even
    const int votes = unexplained_codes(state, c, q, explained);
    if (votes > best_votes) {
      best_votes = votes;
      best = q;
    }
  }
  return best;
}

// How many approach codes a signal of those types in cell c writes that
// the cells hold and no other entry can have written.
template <typename Explained>
int unexplained_codes(const Recovery& state, std::int32_t c, std::int64_t types,
                      Explained explained) {
  int count = 0;
  for (const auto& [at, code] : signal_writes(state, c, types)) {
    if (state.grid[static_cast<std::int32_t>(at)].approach == code && !explained(at)) ++count;
  }
  return count;
}

// Whether a writer of the cell other than the signal (a station, or
// another signal) writes the code it holds.
bool explained_by_other(const Recovery& state,
                        const std::vector<std::pair<std::size_t, std::int64_t>>& writers,
                        std::size_t signal, std::int64_t at) {
  const std::int64_t held = state.grid[static_cast<std::int32_t>(at)].approach;
  for (const auto& [writer, value] : writers) {
    if (writer != signal && value == held) return true;
  }
  return false;
}

RecoveredEntry signal_entry(std::int32_t c, const TrackCell& cell, std::int64_t types) {
  // val_d = rapp × 10 + 3 × sx + dx (low 16 bits); a timer needs sx = 2.
  // 10 × rapp = val_d - types (mod 65536): rapp = (val_d - types) / 2 × 5⁻¹
  // (mod 32768), the plain quotient where it divides.
  std::int64_t rapp = (cell.val_d - types) / 10;
  if ((cell.val_d - types) % 10 != 0) {
    rapp = ((((cell.val_d - types) / 2) % 32768 + 32768) % 32768) * 19661 % 32768;
  }
  std::int64_t sx = types / 3, dx = types % 3;
  if (types >= 6 || cell.timer != 0) {
    sx = 2;
    dx = types - 6;
  }
  // The time value: 1..100 would be stored as 101, so those timers come
  // from a value 256 higher.
  std::int64_t tempo = cell.timer;
  if (tempo >= 1 && tempo <= 100) tempo += 256;
  Numbers numbers = {centre_of(c), sx};
  const std::int64_t values[] = {cell.val_a, cell.val_b, cell.val_c};
  std::int64_t right[3];
  for (int k = 0; k < 3; ++k) {
    right[k] = ((values[k] % 10) + 10) % 10;
    numbers.push_back((values[k] - right[k]) / 10);
  }
  numbers.push_back(rapp);
  numbers.push_back(dx);
  for (std::int64_t d : right) numbers.push_back(d);
  numbers.push_back(tempo);
  return entry("segnale", numbers, "[segnali]");
}

}  // namespace

void recover_train_objects(Recovery& state) {
  auto& body = state.out.train.body;
  // Stations first, as the built-in source has them; a station whose
  // record stops the reading goes last.
  std::optional<RecoveredEntry> stopping;
  if (!state.stations.empty() && (state.train_stops || state.last_station_ends_reading)) {
    stopping = std::move(state.stations.back());
    state.stations.pop_back();
  }
  // Stations and signals both mark approach cells, and the later one
  // wins: they go in an order that lets each cell's winner come last.
  std::vector<RecoveredEntry> items = std::move(state.stations);
  std::vector<Writes> writes(
      state.station_writes.begin(),
      state.station_writes.begin() + static_cast<std::ptrdiff_t>(items.size()));
  const std::size_t station_count = items.size();
  struct SignalCell {
    std::int32_t c;
    TrackCell cell;
  };
  std::vector<SignalCell> signals;
  std::vector<std::int32_t> bare_markers;  // stop markers with nothing else in the cell
  for (std::int32_t c = 0; c <= state.n; ++c) {
    const Under under = under_stop_marker(state, c);
    if (state.grid[c].kind == cell_kind::kStopMarker && under == Under::nothing) {
      bare_markers.push_back(c);
    }
    if (state.grid[c].kind != cell_kind::kSignal && under != Under::signal) continue;
    TrackCell cell = state.grid[c];
    if (under == Under::signal) cell.val_a = 0;
    signals.push_back({c, cell});
  }
  // The approach codes each entry writes, per cell: (signal, code), a
  // station's as no signal.
  auto codes_written = [&](const std::vector<std::int64_t>& types) {
    std::map<std::int64_t, std::vector<std::pair<std::size_t, std::int64_t>>> codes;
    for (std::size_t i = 0; i < station_count; ++i) {
      for (const auto& [cell, value] : writes[i]) codes[cell].emplace_back(SIZE_MAX, value);
    }
    for (std::size_t i = 0; i < signals.size(); ++i) {
      for (const auto& [cell, value] : signal_writes(state, signals[i].c, types[i])) {
        codes[cell].emplace_back(i, value);
      }
    }
    return codes;
  };
  // Each signal's 3 × sx + dx, first from its own `val_d`, then once more
  // with the approach codes no other entry can have written.
  std::vector<std::int64_t> types(signals.size());
  for (std::size_t i = 0; i < signals.size(); ++i) types[i] = plain_types(signals[i].cell);
  for (int pass = 0; pass < 2; ++pass) {
    auto codes = codes_written(types);
    std::vector<std::int64_t> chosen(signals.size());
    for (std::size_t i = 0; i < signals.size(); ++i) {
      chosen[i] = signal_types(state, signals[i].c, signals[i].cell, [&](std::int64_t at) {
        return explained_by_other(state, codes[at], i, at);
      });
    }
    types = std::move(chosen);
  }
  // A signal whose values are all 0 under a stop marker leaves a cell like
  // a marker over an empty one: its approach codes alone show it, where no
  // other entry can have written them (a code 0 may be one nothing wrote).
  {
    auto codes = codes_written(types);
    std::vector<SignalCell> found;
    std::vector<std::int64_t> found_types;
    for (const std::int32_t c : bare_markers) {
      TrackCell cell = state.grid[c];
      cell.val_a = 0;
      auto explained = [&](std::int64_t at) {
        return state.grid[static_cast<std::int32_t>(at)].approach == 0 ||
               explained_by_other(state, codes[at], SIZE_MAX, at);
      };
      const std::int64_t q = signal_types(state, c, cell, explained);
      if (unexplained_codes(state, c, q, explained) == 0) continue;
      found.push_back({c, cell});
      found_types.push_back(q);
    }
    for (std::size_t k = 0; k < found.size(); ++k) {
      const auto at = std::lower_bound(
          signals.begin(), signals.end(), found[k].c,
          [](const SignalCell& signal, std::int32_t c) { return signal.c < c; });
      types.insert(types.begin() + (at - signals.begin()), found_types[k]);
      signals.insert(at, found[k]);
    }
  }
  // A signal under a stop marker comes before every station whose marker
  // covers it: the marker's row names the last of them, which may be one
  // whose record stopped the reading.
  std::vector<std::pair<std::size_t, std::size_t>> before;  // (item, station item)
  for (std::size_t i = 0; i < signals.size(); ++i) {
    if (state.grid[signals[i].c].kind != cell_kind::kStopMarker) continue;
    for (std::size_t j = 0; j < station_count; ++j) {
      const TableRow& station = state.row(static_cast<std::int32_t>(j) + table_row::kFirstStation);
      if (station_kind(station.kind) != StationKind::run_through && std::int64_t{station.num_b} / 50 - 1 == signals[i].c) {
        before.emplace_back(station_count + i, j);
      }
    }
  }
  for (std::size_t i = 0; i < signals.size(); ++i) {
    items.push_back(signal_entry(signals[i].c, signals[i].cell, types[i]));
    writes.push_back(signal_writes(state, signals[i].c, types[i]));
  }
  RestrictionEntries restrictions = restriction_entries(state);
  bool restrictions_written = false;
  auto write_restrictions = [&] {
    for (RecoveredEntry& restriction : restrictions.entries) body.push_back(std::move(restriction));
    restrictions_written = true;
  };
  if (restrictions.before_stations) write_restrictions();
  for (std::size_t i : approach_order(state, writes, station_count, before)) {
    if (i >= station_count && !restrictions_written) write_restrictions();
    body.push_back(std::move(items[i]));
  }
  if (!restrictions_written) write_restrictions();
  for (std::int32_t c = 0; c <= state.n; ++c) {
    const TrackCell& cell = state.grid[c];
    if (state.reductions.count(c) == 0) continue;
    if (cell.kind == cell_kind::kCodeCut) {
      body.push_back(entry("abbattimento", {lower_of(c), 0}, "[codici]"));
    } else if (cell.kind == cell_kind::kReductionPoint) {
      const std::int64_t value = cell.val_a > 0 ? cell.val_a : cell.val_a + 65536;
      body.push_back(entry("abbattimento", {lower_of(c), value}, "[codici]"));
    }
  }
  if (stopping) body.push_back(std::move(*stopping));
}

}  // namespace scenario::recovery
