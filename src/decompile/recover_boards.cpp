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

std::optional<std::int32_t> end_board_of(const Recovery& state, std::int32_t s,
                                         const TrackCell& start,
                                         const std::set<std::int32_t>& taken);
const std::set<std::int32_t>& ends_of_start_boards_in_view(const Recovery& state);
std::optional<std::int16_t> start_speed_under_stop_marker(const Recovery& state, std::int32_t c);
bool in_pre_warning_run(const Recovery& state, std::int32_t c, std::int64_t v);
bool start_board_after(const Recovery& state, std::int32_t c);
bool something_else_under(const Recovery& state, std::int32_t c);

// The end board of a start board's values (speed, last value, first flag)
// at cell `s`: the nearest one not yet taken after it, before it when none.
std::optional<std::int32_t> end_board_of(const Recovery& state, std::int32_t s,
                                         const TrackCell& start,
                                         const std::set<std::int32_t>& taken) {
  auto free_end = [&](std::int32_t e) {
    const TrackCell& end = state.grid[e];
    return end.kind == cell_kind::kEndBoard && end.val_a == start.val_a &&
           end.val_b == start.val_b && end.val_c == start.val_c && taken.count(e) == 0;
  };
  for (std::int32_t e = s + 1; e <= state.n; ++e) {
    if (free_end(e)) return e;
  }
  for (std::int32_t e = s - 1; e >= 0; --e) {
    if (free_end(e)) return e;
  }
  return std::nullopt;
}

// The end boards the start boards in view take, as the restrictions are
// read: the nearest of the same values after each (before when none). The
// grid does not change once read: found once, when first asked.
const std::set<std::int32_t>& ends_of_start_boards_in_view(const Recovery& state) {
  if (!state.ends_of_start_boards) {
    std::set<std::int32_t> taken;
    for (std::int32_t s = 0; s <= state.n; ++s) {
      if (state.grid[s].kind != cell_kind::kStartBoard) continue;
      if (auto end = end_board_of(state, s, state.grid[s], taken)) taken.insert(*end);
    }
    state.ends_of_start_boards = std::move(taken);
  }
  return *state.ends_of_start_boards;
}

// The speed of a restriction whose start board a stop marker covers, from
// its warning board 24 cells before (the restriction writes none of its
// boards when a cell is taken, so that one says the start board was placed),
// or, for a start without one (at most 1500 m) or whose warning board a
// stop marker covers too, from an end board after it with the same last
// value and first flag that no start board in view claims: only a stop
// marker hides a start board.
std::optional<std::int16_t> start_speed_under_stop_marker(const Recovery& state, std::int32_t c) {
  const TrackCell& cell = state.grid[c];
  if (cell.kind != cell_kind::kStopMarker || cell.timer != 0 || cell.val_d != 0) {
    return std::nullopt;
  }
  if (state.grid.contains(std::int64_t{c} - 24)) {
    const TrackCell& warning = state.grid[c - 24];
    if (warning.kind == cell_kind::kWarningBoard && warning.val_b == cell.val_b) {
      return warning.val_a;
    }
  }
  // Past 1500 m a start board has its warning board; where a stop marker
  // covers that too, it keeps the same last value and nothing else.
  const bool warning_under_marker = state.grid.contains(std::int64_t{c} - 24) &&
                                    state.grid[c - 24].kind == cell_kind::kStopMarker &&
                                    state.grid[c - 24].val_b == cell.val_b &&
                                    state.grid[c - 24].val_c == 0 &&
                                    state.grid[c - 24].val_d == 0 && state.grid[c - 24].timer == 0;
  if (c > 31 && !warning_under_marker) return std::nullopt;
  const std::set<std::int32_t>& taken = ends_of_start_boards_in_view(state);
  for (std::int32_t e = c + 1; e <= state.n; ++e) {
    const TrackCell& end = state.grid[e];
    if (end.kind == cell_kind::kEndBoard && end.val_b == cell.val_b &&
        end.val_c == cell.val_c && taken.count(e) == 0) {
      return end.val_a;
    }
  }
  return std::nullopt;
}

}  // namespace

namespace {

// Whether cell c stands where a run of pre-warning cells would number it v:
// a cell of the run beside it keeps its kind and number.
bool in_pre_warning_run(const Recovery& state, std::int32_t c, std::int64_t v) {
  const std::int64_t base = std::int64_t{c} + v - 1;
  for (std::int64_t k = base - 3; k <= base; ++k) {
    if (k == c || !state.grid.contains(k)) continue;
    const TrackCell& other = state.grid[static_cast<std::int32_t>(k)];
    if (other.kind == cell_kind::kPreWarning && other.val_a == base - k + 1) return true;
  }
  return false;
}

// Whether a restriction's start board, as it is or under a stop marker,
// stands 24 cells after cell c with the last value c keeps in `val_b`: c
// may be its warning board.
bool start_board_after(const Recovery& state, std::int32_t c) {
  if (!state.grid.contains(std::int64_t{c} + 24)) return false;
  const TrackCell& start = state.grid[c + 24];
  return start.val_b == state.grid[c].val_b &&
         (start.kind == cell_kind::kStartBoard || start_speed_under_stop_marker(state, c + 24));
}

// Whether a stop marker whose other values are clear may stand over
// something besides a board: a start board, warning board or pre-warning
// cell of a restriction whose last value is 0, or a signal of values 0,
// whose approach codes before it stay where nothing later wrote over them.
bool something_else_under(const Recovery& state, std::int32_t c) {
  if (start_speed_under_stop_marker(state, c) || start_board_after(state, c)) return true;
  for (std::int64_t v = 1; v <= 4; ++v) {
    if (in_pre_warning_run(state, c, v)) return true;
  }
  for (std::int64_t k = 1; k <= 4; ++k) {
    const std::int64_t before = std::int64_t{c} - 2 * k;
    if (state.grid.contains(before) && state.grid[static_cast<std::int32_t>(before)].approach == k) {
      return true;
    }
  }
  return false;
}

}  // namespace

Under under_stop_marker(const Recovery& state, std::int32_t c) {
  const TrackCell& cell = state.grid[c];
  if (cell.kind != cell_kind::kStopMarker) return Under::nothing;
  // A restriction's start board keeps its last value in `val_b` and its
  // first flag in `val_c`.
  if (start_speed_under_stop_marker(state, c)) return Under::start_board;
  if (cell.timer == 0 && cell.val_b == 0 && cell.val_c == 0 && cell.val_d == 0) {
    return Under::nothing;
  }
  if (cell.timer != 0) return Under::signal;
  // A restriction's warning board keeps the last value in `val_b`, as its
  // start board 24 cells on does (under a stop marker too).
  if (cell.val_c == 0 && cell.val_d == 0 && start_board_after(state, c)) return Under::warning_board;
  // A restriction's pre-warning cell numbered v keeps v in `val_b` (when
  // the restriction sets it); its neighbours in the run keep their kind.
  const std::int64_t v = cell.val_b;
  if (cell.val_c == 0 && cell.val_d == 0 && v >= 1 && v <= 4 && in_pre_warning_run(state, c, v)) {
    return Under::pre_warning;
  }
  // A signal leaves its approach codes before it, where nothing later
  // wrote over them.
  const std::int64_t types = ((cell.val_d % 10) + 10) % 10;
  for (std::int64_t k = 1; k <= 4; ++k) {
    const std::int64_t before = std::int64_t{c} - 2 * k;
    if (state.grid.contains(before) &&
        state.grid[static_cast<std::int32_t>(before)].approach == low8(types * 10 + k)) {
      return Under::signal;
    }
  }
  return Under::indicator;
}

void recover_indicators(Recovery& state) {
  for (std::int32_t c = 0; c <= state.n; ++c) {
    TrackCell cell = state.grid[c];
    if (under_stop_marker(state, c) == Under::indicator) cell.val_a = 0;
    else if (cell.kind != cell_kind::kSpeedIndicator) continue;
    Numbers numbers = {centre_of(c)};
    const SpeedPair pairs[] = {unpack_speed_pair(cell.val_a), unpack_speed_pair(cell.val_b),
                               unpack_speed_pair(cell.val_c)};
    for (const SpeedPair& pair : pairs) numbers.push_back(pair.left_kmh);
    numbers.push_back(cell.val_d / 10);
    for (const SpeedPair& pair : pairs) numbers.push_back(pair.right_kmh);
    numbers.push_back(cell.val_d % 10);
    state.out.line.body.push_back(entry("indicatori_vmax", numbers, "[cartelli]"));
  }
}

// Boards take rows 80, 79, ... in file order, so they are written in the
// order of the rows their cells name.
void recover_boards(Recovery& state) {
  std::map<std::int32_t, std::int32_t, std::greater<>> by_row;  // row -> cell
  for (std::int32_t c = 0; c <= state.n; ++c) {
    const TrackCell& cell = state.grid[c];
    if (cell.kind != cell_kind::kIndicationBoard) continue;
    if (cell.val_a < 2 || cell.val_a > table_row::kFirstSign || by_row.count(cell.val_a) != 0) {
      state.note(cell_place(c), "an indication board naming row " + std::to_string(cell.val_a));
      continue;
    }
    by_row[cell.val_a] = c;
  }
  // A board's cell may have been taken by a station's stop marker, which is
  // written without the free test: its text row stays. Such a board stood
  // on a stop marker's cell whose other values are clear; one that nothing
  // else seems to have stood on first, since a restriction or signal there
  // would find the board's cell taken.
  std::set<std::int32_t> taken;
  for (const auto& [board_row, cell] : by_row) taken.insert(cell);
  std::int32_t r = table_row::kFirstSign;
  for (; r >= 2; --r) {
    std::int32_t cell = -1;
    if (const auto found = by_row.find(r); found != by_row.end()) {
      cell = found->second;
    } else {
      TableRow numbers = state.row(r);
      if (numbers.text.empty()) break;
      numbers.text.clear();
      if (!(numbers == TableRow{})) break;
      for (const bool any : {false, true}) {
        for (std::int32_t c = 0; c <= state.n && cell < 0; ++c) {
          const TrackCell& under = state.grid[c];
          if (under.kind == cell_kind::kStopMarker && under.val_b == 0 && under.val_c == 0 &&
              under.val_d == 0 && under.timer == 0 && taken.count(c) == 0 &&
              (any || !something_else_under(state, c))) {
            cell = c;
          }
        }
      }
      if (cell < 0) {
        state.note("row " + std::to_string(r), "an indication-board text with no board");
        continue;
      }
      taken.insert(cell);
    }
    state.out.line.body.push_back(text_entry("cartello_indicatore", {centre_of(cell)},
                                        state.row(r).text, "[indicazioni]"));
  }
  for (const auto& [board_row, cell] : by_row) {
    if (board_row <= r) state.note(cell_place(cell), "an indication board below the board rows");
  }
  state.sign_row = r;
}

// Each start board with the end board of the same speeds nearest after it
// (before it when none follows), the warning board 24 cells before it and
// the pre-warning cells before that.
RestrictionEntries restriction_entries(const Recovery& state) {
  RestrictionEntries out;
  std::set<std::int32_t> ends_taken;
  std::set<std::int32_t> bases_taken;  // pre-warning cells another restriction placed
  for (std::int32_t s = 0; s <= state.n; ++s) {
    TrackCell start = state.grid[s];
    const std::optional<std::int16_t> speed = start_speed_under_stop_marker(state, s);
    const bool start_under_stop_marker = speed.has_value();
    if (start_under_stop_marker) {
      start.val_a = *speed;
    } else if (start.kind != cell_kind::kStartBoard) {
      continue;
    }
    const std::optional<std::int32_t> end = end_board_of(state, s, start, ends_taken);
    // A stop marker found by an end board is a start only with one of its own.
    if (start_under_stop_marker && !end &&
        !(state.grid.contains(s - 24) && state.grid[s - 24].kind == cell_kind::kWarningBoard)) {
      continue;
    }
    if (end) ends_taken.insert(*end);
    const std::int32_t e = end ? *end : s;
    // A start at 1500 m or before has no warning board.
    std::int64_t x = centre_of(s);
    if (s == 31 && state.grid.contains(7) && state.grid[7].kind == cell_kind::kWarningBoard)
      x = 1501;
    const bool warned = x > 1500;
    // The four pre-warning cells from the base down, numbered 1 to 4;
    // stop markers may stand on some of them.
    bool stop_marker_on_cells = false;
    auto pre_warning_base = [&](std::int32_t base) {
      if (bases_taken.count(base) != 0) return false;
      bool seen = false, stop_marker = false;
      for (std::int32_t n = 0; n <= 3; ++n) {
        if (!state.grid.contains(base - n)) continue;
        const TrackCell& cell = state.grid[base - n];
        if (cell.kind == cell_kind::kStopMarker) {
          stop_marker = true;
        } else if (cell.kind != cell_kind::kPreWarning || cell.val_a != n + 1) {
          return false;
        } else {
          seen = true;
        }
      }
      stop_marker_on_cells = stop_marker_on_cells || (seen && stop_marker);
      return seen;
    };
    std::int32_t base = s - 25;
    bool pre_warned = warned && pre_warning_base(base);
    std::int64_t length = (std::int64_t{e} - s) * 50;
    // The pre-warning base is rounded on its own: for a start 25 m past a
    // multiple of 100 it lies 26 cells before the start board (an even
    // cell then), and the length makes up the 25 m.
    if (warned && !pre_warned && s % 2 == 0 && pre_warning_base(s - 26)) {
      pre_warned = true;
      base = s - 26;
      x -= 25;
      length += 25;
    }
    if (pre_warned) bases_taken.insert(base);
    const bool warning_under_stop_marker =
        warned && state.grid.contains(s - 24) && state.grid[s - 24].kind == cell_kind::kStopMarker;
    out.before_stations = out.before_stations || (pre_warned && stop_marker_on_cells) ||
                          warning_under_stop_marker || start_under_stop_marker;
    // The boards keep the low 16 bits of the last value; the pre-warning
    // cells get their numbers there whenever it is not 0, so a value
    // whose low 16 bits are 0 shows only on them.
    std::int64_t last_value = start.val_b;
    if (last_value == 0 && pre_warned) {
      for (std::int32_t n = 0; n <= 3; ++n) {
        if (state.grid.contains(base - n) && state.grid[base - n].kind == cell_kind::kPreWarning &&
            state.grid[base - n].val_b != 0) {
          last_value = 65536;
        }
      }
    }
    out.entries.push_back(entry("rallentamento",
                                {x, start.val_a, length, start.val_c, pre_warned ? 1 : 0,
                                 last_value},
                                "[rallentamenti]"));
  }
  return out;
}

}  // namespace scenario::recovery
