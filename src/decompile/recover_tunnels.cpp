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

struct Tunnel {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::uint8_t type = 0;  // as stored: the low 8 bits
  bool markers = false;
};

std::int32_t recover_open_air_markers(const Recovery& state, std::vector<Tunnel>& tunnels,
                                      std::int32_t c);
bool covered_by_others(const Recovery& state, std::int64_t first, std::int32_t run_start);
std::vector<Numbers> tunnel_entries(const std::vector<Tunnel>& tunnels);
bool tunnel_entries_give_the_grid(const Recovery& state, const std::vector<Numbers>& entries);
std::vector<Tunnel> layered_tunnels(const Recovery& state);

// Markers on open-air cells (type 0): a marked tunnel whose type's low 8
// bits are 0, or a marked one that a later tunnel of such a type covered.
// Either way the cells read as a marked tunnel of type 0 from three cells
// before the first marker to the last one that follows in step over open
// air. Tunnels that wrote over its first cells came after it. Returns the
// cell after the last marker.
std::int32_t recover_open_air_markers(const Recovery& state, std::vector<Tunnel>& tunnels,
                                      std::int32_t c) {
  std::int32_t last = c;
  auto open_air_marker_next = [&] {
    if (last + 4 > state.n) return false;
    for (std::int32_t k = last + 1; k <= last + 4; ++k) {
      if (state.grid[k].tunnel != 0) return false;
    }
    return state.grid[last + 4].kind == cell_kind::kTunnelMarker;
  };
  while (open_air_marker_next()) last += 4;
  const Tunnel tunnel{std::int64_t{c} - 3, last, 0, true};
  auto over = std::find_if(tunnels.begin(), tunnels.end(),
                           [&](const Tunnel& t) { return t.last >= tunnel.first; });
  tunnels.insert(over, tunnel);
  return last + 1;
}

// Every cell from `first` up to `run_start` (those inside the grid) holds
// some tunnel: a tunnel that began at `first` lies under them.
bool covered_by_others(const Recovery& state, std::int64_t first, std::int32_t run_start) {
  for (std::int64_t k = std::max<std::int64_t>(first, 0); k < run_start; ++k) {
    if (state.grid[static_cast<std::int32_t>(k)].tunnel == 0) return false;
  }
  return true;
}

// The "montagna" entries of the tunnels in order.
std::vector<Numbers> tunnel_entries(const std::vector<Tunnel>& tunnels) {
  std::vector<Numbers> entries;
  std::int64_t last_end = 0;
  for (std::size_t i = 0; i < tunnels.size(); ++i) {
    const Tunnel& t = tunnels[i];
    const std::int64_t inizio = t.first * 50;
    const std::int64_t fine = (t.last + 1) * 50;
    if (i > 0 && inizio - last_end <= 150 && t.type != 3) {
      // A tunnel this close to the one before becomes type 3; an empty
      // tunnel ending far back stands between them.
      entries.push_back({0, -1000000, 0});
    }
    // Markers over type 0 come from a type whose low 8 bits are 0: 256.
    // An unmarked type above 10 is written as the negative number with
    // the same low 8 bits, which sets no markers.
    const std::int64_t tipo = t.markers ? (t.type == 0 ? 256 : t.type) + 10
                              : t.type > 10 ? t.type - 256
                                            : t.type;
    entries.push_back({inizio, fine, tipo});
    last_end = fine;
  }
  return entries;
}

// Whether the entries, placed as the line reader places them, give every
// cell's tunnel type and marker. The other objects stay where they are: a
// marker never goes onto them, and one placed later takes a marker's cell.
bool tunnel_entries_give_the_grid(const Recovery& state, const std::vector<Numbers>& entries) {
  CellGrid placed = state.grid;
  for (TrackCell& cell : placed.cells) {
    cell.tunnel = 0;
    if (cell.kind == cell_kind::kTunnelMarker) cell.kind = cell_kind::kNone;
  }
  TunnelList list;
  for (const Numbers& numbers : entries) {
    std::int32_t tipo = static_cast<std::int32_t>(numbers[2]);
    memo_montagna(placed, list, static_cast<std::int32_t>(numbers[0]),
                  static_cast<std::int32_t>(numbers[1]), tipo);
  }
  for (std::int32_t c = 0; c <= state.n; ++c) {
    if (placed[c].tunnel != state.grid[c].tunnel ||
        (placed[c].kind == cell_kind::kTunnelMarker) !=
            (state.grid[c].kind == cell_kind::kTunnelMarker)) {
      return false;
    }
  }
  return true;
}

// The tunnel layer as layers: first a marked tunnel for each piece of
// markers of one step with no bare cell of that step between them (from
// three cells before its first marker to its last), then unmarked tunnels
// for each run of one type over them, type 0 included where a marked one
// lies under open air.
std::vector<Tunnel> layered_tunnels(const Recovery& state) {
  std::vector<Tunnel> tunnels;
  std::vector<bool> under_marked(static_cast<std::size_t>(state.n) + 1, false);
  auto add_piece = [&](std::int32_t first_marker, std::int32_t last_marker) {
    tunnels.push_back({std::int64_t{first_marker} - 3, last_marker,
                       state.grid[first_marker].tunnel, true});
    for (std::int32_t k = std::max(first_marker - 3, 0); k <= last_marker; ++k) {
      under_marked[static_cast<std::size_t>(k)] = true;
    }
  };
  for (std::int32_t step = 0; step < 4; ++step) {
    std::optional<std::pair<std::int32_t, std::int32_t>> piece;
    for (std::int32_t k = step; k <= state.n; k += 4) {
      if (state.grid[k].kind == cell_kind::kNone) {
        if (piece) add_piece(piece->first, piece->second);
        piece.reset();
      } else if (state.grid[k].kind == cell_kind::kTunnelMarker) {
        if (piece) piece->second = k;
        else piece.emplace(k, k);
      }
    }
    if (piece) add_piece(piece->first, piece->second);
  }
  for (std::int32_t c = 0; c <= state.n;) {
    const std::uint8_t type = state.grid[c].tunnel;
    const bool needed = type != 0 || under_marked[static_cast<std::size_t>(c)];
    std::int32_t end = c;
    while (end + 1 <= state.n && state.grid[end + 1].tunnel == type &&
           (type != 0 || under_marked[static_cast<std::size_t>(end) + 1] == needed)) {
      ++end;
    }
    if (needed) tunnels.push_back({c, end, type, false});
    c = end + 1;
  }
  return tunnels;
}

}  // namespace

// Runs of one tunnel type are tunnels. Markers stand on every 4th cell
// counted from a tunnel's first; markers in a run out of its step belong to
// the tunnel before it, which then runs on under this one (a later tunnel
// writes its type over an earlier one's).
void recover_tunnels(Recovery& state) {
  std::vector<Tunnel> tunnels;
  auto phase = [](std::int64_t cell) { return ((cell % 4) + 4) % 4; };
  for (std::int32_t c = 0; c <= state.n;) {
    const std::uint8_t type = state.grid[c].tunnel;
    if (type == 0) {
      if (state.grid[c].kind == cell_kind::kTunnelMarker)
        c = recover_open_air_markers(state, tunnels, c);
      else ++c;
      continue;
    }
    std::int32_t end = c;
    while (end + 1 <= state.n && state.grid[end + 1].tunnel == type) ++end;
    Tunnel tunnel{c, end, type, false};
    bool own_step_seen = false;
    // The tunnel before can run on under this one only across cells that
    // hold a tunnel: open air between them ends it.
    Tunnel* before = tunnels.empty() || !tunnels.back().markers ||
                             !covered_by_others(state, tunnels.back().last + 1, c)
                         ? nullptr
                         : &tunnels.back();
    const std::int64_t before_phase = before ? phase(before->first + 3) : -1;
    std::int64_t own_phase = phase(std::int64_t{c} + 3);
    std::int64_t under = -1;  // the last marker of the tunnel before
    // Markers of another step inside the run: a tunnel of the same type
    // that starts inside it (first and last marker of each step).
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> inner;
    // Markers in the run's own step that begin only after a bare cell of
    // that step belong to a tunnel starting later inside the run.
    for (std::int32_t m = c + 3; m <= end; m += 4) {
      if (state.grid[m].kind == cell_kind::kTunnelMarker) break;
      if (state.grid[m].kind == cell_kind::kNone) {
        own_phase = -1;
        break;
      }
    }
    // A stored type above 10 comes from a marked tunnel (the type plus 10)
    // or from a negative one (the type less 256). Marked, unless a bare
    // cell of its step comes before its first marker, where a marked one
    // would have put one. Whether a marker of the run's own step was seen
    // is asked apart from that.
    tunnel.markers = type > 10 && own_phase >= 0;
    for (std::int32_t m = c; m <= end; ++m) {
      if (state.grid[m].kind != cell_kind::kTunnelMarker) continue;
      if (phase(m) == own_phase) {
        own_step_seen = true;
      } else if (phase(m) == before_phase) {
        under = m;
      } else if (c == 0 && own_phase >= 0 && !own_step_seen && inner.empty()) {
        // A tunnel that began before cell 0 keeps its markers' step.
        tunnel.first = c - phase(std::int64_t{c} - (m - 3));
        own_phase = phase(m);
        own_step_seen = true;
      } else if (m - 3 >= c) {
        auto [at, fresh] = inner.try_emplace(phase(m), m, m);
        if (!fresh) at->second.second = m;
      } else if (!own_step_seen && inner.empty() && under < 0 &&
                 covered_by_others(state, m - 3, c)) {
        // A tunnel whose first cells later tunnels took: it began at the
        // marker's step, under them.
        tunnel.first = m - 3;
        own_phase = phase(m);
        own_step_seen = true;
      }
      // Any other marker is left to the layers below.
    }
    tunnel.markers = tunnel.markers || own_step_seen;
    if (under >= 0) before->last = std::max(before->last, under);
    // Markers that stop with bare cells of their step after them: the
    // marked tunnel ends there and an unmarked one of the type runs on.
    std::optional<Tunnel> rest;
    if (tunnel.markers && own_phase >= 0) {
      std::int64_t bare = -1;
      bool marker_after = false;
      for (std::int64_t m = tunnel.first + 3; m <= end; m += 4) {
        if (m < c) continue;
        const std::uint8_t kind = state.grid[static_cast<std::int32_t>(m)].kind;
        if (kind == cell_kind::kNone && bare < 0) bare = m;
        if (kind == cell_kind::kTunnelMarker && bare >= 0) marker_after = true;
      }
      if (bare >= 0 && !marker_after) {
        tunnel.last = bare - 1;
        rest = Tunnel{bare, end, type, false};
      }
    }
    if (tunnel.first < c && c > 0) {
      // It goes before the tunnels that wrote over its first cells, and
      // none of them may reach its run.
      auto over = std::find_if(tunnels.begin(), tunnels.end(),
                               [&](const Tunnel& t) { return t.last >= tunnel.first; });
      if (std::any_of(over, tunnels.end(), [&](const Tunnel& t) { return t.last >= c; })) {
        tunnel.first = c;
        tunnels.push_back(tunnel);
      } else {
        tunnels.insert(over, tunnel);
      }
    } else {
      tunnels.push_back(tunnel);
    }
    if (rest) tunnels.push_back(*rest);
    for (const auto& [step, markers] : inner) {
      tunnels.push_back({markers.first - 3, markers.second, type, true});
    }
    c = end + 1;
  }
  // Tunnels laid over one another can leave patterns the reading above
  // does not take apart; the layers always can.
  std::vector<Numbers> entries = tunnel_entries(tunnels);
  if (!tunnel_entries_give_the_grid(state, entries)) {
    entries = tunnel_entries(layered_tunnels(state));
  }
  for (Numbers& numbers : entries) {
    state.out.line.body.push_back(entry("montagna", std::move(numbers), "[montagne]"));
  }
}

}  // namespace scenario::recovery
