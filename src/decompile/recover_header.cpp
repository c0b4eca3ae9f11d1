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

void recover_progressives(Recovery& state, bool ordered);
bool recover_repetition(Recovery& state, std::vector<RecoveredEntry>& header);
void add_curve(Recovery& state, std::int64_t start, std::int64_t length, double k);

// The three definitions as read, in an order that `progressive_ordina`
// turns into the rows found.
void recover_progressives(Recovery& state, bool ordered) {
  std::array<std::array<std::int64_t, 3>, 3> found;
  for (int r = 0; r < 3; ++r) {
    const TableRow& source = state.row(table_row::kProgressiveTre + r);
    found[static_cast<std::size_t>(r)] = {source.num_a, source.num_b, source.num_c};
  }
  // As read: the ordering adds 100 to num_b where num_c is 1.
  auto as_read = [](std::array<std::int64_t, 3> triple) {
    if (triple[2] == 1) triple[1] -= 100;
    return triple;
  };
  std::array<int, 3> order = {0, 1, 2};  // found row for "tre", "due", "uno"
  bool matched = false;
  if (ordered) do {
    RecordTable trial;
    bool fits = true;
    for (int r = 0; r < 3; ++r) {
      const auto triple =
          as_read(found[static_cast<std::size_t>(order[static_cast<std::size_t>(r)])]);
      if (triple[1] < INT32_MIN) fits = false;
      TableRow& t = trial.rows[static_cast<std::size_t>(table_row::kProgressiveTre + r)];
      t.num_a = static_cast<std::int32_t>(triple[0]);
      t.num_b = static_cast<std::int32_t>(triple[1]);
      t.num_c = static_cast<std::int32_t>(triple[2]);
    }
    if (!fits) continue;
    progressive_ordina(trial);
    bool same = true;
    for (int r = 0; r < 3; ++r) {
      const TableRow& t = trial.rows[static_cast<std::size_t>(table_row::kProgressiveTre + r)];
      const auto& want = found[static_cast<std::size_t>(r)];
      same = same && t.num_a == want[0] && t.num_b == want[1] && t.num_c == want[2];
    }
    if (same) {
      matched = true;
      break;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  if (ordered && !matched) {
    // Rows no ordering gives were never ordered: the reading stopped
    // within the header, before `progressive_ordina`.
    order = {0, 1, 2};
    state.out.line.stop_after_header = true;
  }
  const char* names[] = {"progressiva chilometrica uno", "progressiva chilometrica due",
                         "progressiva chilometrica tre"};
  for (int k = 0; k < 3; ++k) {
    // order[0] is "tre", order[1] "due", order[2] "uno".
    const auto triple =
        matched ? as_read(found[static_cast<std::size_t>(order[static_cast<std::size_t>(2 - k)])])
                : found[static_cast<std::size_t>(2 - k)];
    state.out.line.header.push_back(entry(names[k], {triple[0], triple[1], triple[2]}));
  }
}

// The signal-repetition entry, if any; true when it stops the reading.
bool recover_repetition(Recovery& state, std::vector<RecoveredEntry>& header) {
  const TableRow& train = state.row(table_row::kTrainHeader);
  const std::int64_t start = train.num_a, end = train.num_b, codes = train.num_c;
  const bool multiples = start % 50 == 0 && end % 50 == 0;
  if (multiples && codes == 4 && end != 0) {
    header.push_back(entry("ripetizione segnali 4 codici", {start, end}));
  } else if (multiples && codes == 9 && end != 0) {
    header.push_back(entry("ripetizione segnali 9 codici", {start, end}));
  } else if (codes == 0 && (end == 0 || !multiples)) {
    // With an end of 0 the count is cleared; a start or end off the 50 m
    // grid stops the reading before the count is set.
    if (start != 0 || end != 0)
      header.push_back(entry("ripetizione segnali 4 codici", {start, end}));
    return !multiples;
  } else if (codes == 0) {
    // Neither 4 nor 9 in the keyword stops the reading with the count unset.
    header.push_back(entry("ripetizione segnali", {start, end}));
    return true;
  } else if ((codes == 4 || codes == 9) && (!multiples || end == 0)) {
    // A later entry stopped the reading before its count (off the 50 m
    // grid, or with neither 4 nor 9 in its keyword), leaving the count an
    // earlier entry set.
    const char* keyword =
        codes == 4 ? "ripetizione segnali 4 codici" : "ripetizione segnali 9 codici";
    header.push_back(entry(keyword, {0, 50}));
    header.push_back(entry("ripetizione segnali", {start, end}));
    return true;
  } else {
    state.note("row 86", "the signal repetition holds " + std::to_string(codes) +
                       " codes: only 4 and 9 (or 0) can be read");
    header.push_back(entry("ripetizione segnali 4 codici", {start, end}));
  }
  return false;
}

void add_curve(Recovery& state, std::int64_t start, std::int64_t length, double k) {
  std::string keyword = k < 0 ? "curvas" : "curvad";
  keyword += static_cast<char>('0' + curve_class(k));
  RecoveredEntry curve = entry(keyword, {start, length}, "[curve]");
  // A curve that takes the plan geometry past the longest line's last metre
  // ends the reading.
  curve.stops_reading = start + length >= kLongestLine;
  state.out.line.body.push_back(std::move(curve));
}

}  // namespace

void recover_line_header(Recovery& state) {
  auto& header = state.out.line.header;
  const std::int64_t length = state.row(table_row::kQuantities).num_b;
  const bool fits = length >= 0 && length <= kLongestLine &&
                    grid_last_index_for_length(static_cast<std::int32_t>(length)) == state.n;
  std::optional<std::int64_t> created_by;  // an earlier length that made the grid
  if (!fits) {
    std::int64_t earlier = state.files.geometry
                               ? static_cast<std::int64_t>(state.files.geometry->x.size()) - 7001
                               : std::int64_t{state.n} * 50 - 7000;
    if ((length < 0 || length > kLongestLine) && earlier >= 0 && earlier <= kLongestLine &&
        grid_last_index_for_length(static_cast<std::int32_t>(earlier)) == state.n) {
      created_by = earlier;
    } else {
      state.note("row 84", "the line length " + std::to_string(length) +
                         " m does not give the grid's " + std::to_string(state.n + 1) + " cells");
    }
  }
  state.line_length = created_by ? *created_by : length;
  if (!fits && !created_by) {
    // The nearest: the length of the grid found.
    state.line_length = state.files.geometry
                            ? static_cast<std::int64_t>(state.files.geometry->x.size()) - 7001
                            : std::int64_t{state.n} * 50 - 7000;
  }
  header.push_back(entry("lunghezza percorso", {state.line_length}));
  std::vector<RecoveredEntry> repetition;
  const bool repetition_stops = recover_repetition(state, repetition);
  // A reading that stopped within the header never ordered the progressives
  // (a plan geometry never seeded says so too).
  const bool never_seeded = state.files.geometry && !state.files.geometry->x.empty() &&
                            state.files.geometry->x[0].tag == GeometryTag::empty;
  recover_progressives(state, !(created_by || repetition_stops || never_seeded));
  const TableRow& scenario_row = state.row(table_row::kScenarioHeader);
  header.push_back(entry("sfondo uno", {scenario_row.num_a}));
  header.push_back(entry("sfondo due", {scenario_row.num_c}));
  header.push_back(entry("sfondo tre", {scenario_row.num_b}));
  for (RecoveredEntry& e : repetition) header.push_back(std::move(e));
  state.header_entry_stops = repetition_stops;
  if (created_by) {
    // The longer length stopped the reading before anything of the body.
    header.push_back(entry("lunghezza percorso", {length}));
    state.header_entry_stops = true;
  }
}

void recover_geometry(Recovery& state) {
  if (!state.files.geometry) return;
  const std::int64_t metres = static_cast<std::int64_t>(state.files.geometry->x.size());
  if (metres != state.line_length + 7001) {
    state.note("metre 0", "the plan geometry has " + std::to_string(metres) +
                              " metres, the line length gives " +
                              std::to_string(state.line_length + 7001));
  }
  const RecoveredPlan plan = recover_curves(*state.files.geometry);
  if (plan.fault_metre) {
    state.note("metre " + std::to_string(*plan.fault_metre),
               "a point no straight or curved step reaches");
  }
  if (plan.computed_end == 0) {
    // Never seeded: the reading stopped within the header.
    state.out.line.stop_after_header = true;
    return;
  }
  for (const PlanCurve& curve : plan.curves)
    add_curve(state, curve.start, curve.length, curve.curvature);
  if (plan.computed_end - 1 < metres - 3 && !plan.fault_metre) {
    // The reading stopped before the line was completed: the cursor stands
    // just after the last curve, which may be a straight one of length 0.
    const bool curve_ends_there = !plan.curves.empty() &&
                                  plan.curves.back().start + plan.curves.back().length ==
                                      plan.computed_end - 1;
    if (!curve_ends_there && plan.computed_end > 2) {
      add_curve(state, plan.computed_end - 1, 0, 0.0001);
    }
    state.out.line.stop_after_body = true;
  }
}

void recover_gradients(Recovery& state, bool final_fill) {
  std::vector<std::int64_t> values(state.grid.cells.size());
  for (std::size_t c = 0; c < values.size(); ++c) values[c] = state.grid.cells[c].gradient;
  // Cells before the first entry hold the level, 100: a fill value of 0 is
  // a cell never written, the same as the value 0 (a gradient of -100).
  const auto points = fill_points(values, {final_fill, std::int64_t{state.n} + 1});
  if (!points) {
    state.note("cell " + std::to_string(state.n), "gradients the fill cannot reach");
    return;
  }
  // The level from the start is the reader's own: no entry needed for it.
  std::size_t first = 0;
  if (!points->empty() && points->front().first == 0 && points->front().second == 100) first = 1;
  for (std::size_t i = first; i < points->size(); ++i) {
    const auto [cell, value] = (*points)[i];
    state.out.line.body.push_back(entry(
        "pendenza", {lower_of(cell), stored_gradient_permille(static_cast<std::uint8_t>(value))},
        "[pendenze]"));
  }
}

void recover_train_header(Recovery& state) {
  auto& header = state.out.train.header;
  const TableRow& quantities = state.row(table_row::kQuantities);
  const TableRow& train = state.row(table_row::kTrainHeader);
  header.push_back(entry("numero vetture", {quantities.num_c}));
  header.push_back(entry("percentuale massa frenata", {quantities.num_a}));
  header.push_back(entry("sabbia", {train.word_a}));
  header.push_back(entry("orologio", {train.word_c, train.word_d, train.word_e}));
}

void recover_train_fills(Recovery& state, bool final_fill, bool line_stops) {
  if (line_stops) final_fill = false;
  const FillShape shape{final_fill, state.n};
  std::vector<std::int64_t> adhesion(state.grid.cells.size()), speed(state.grid.cells.size());
  for (std::size_t c = 0; c < state.grid.cells.size(); ++c) {
    adhesion[c] = state.grid.cells[c].adhesion;
    speed[c] = state.grid.cells[c].speed_limit;
  }
  const auto adhesion_points = fill_points(adhesion, shape);
  const auto speed_points = fill_points(speed, shape);
  if (!adhesion_points || !speed_points) {
    state.note(cell_place(state.n), "a speed limit or adhesion the fills cannot reach");
    return;
  }
  for (const auto& [cell, value] : *adhesion_points) {
    state.out.train.body.push_back(entry("aderenza", {lower_of(cell), value}, "[aderenze]"));
  }
  for (const auto& [cell, value] : *speed_points) {
    state.out.train.body.push_back(entry(
        "velocita", {lower_of(cell), speed_kmh(static_cast<std::uint8_t>(value))}, "[vel_limite]"));
  }
}

}  // namespace scenario::recovery
