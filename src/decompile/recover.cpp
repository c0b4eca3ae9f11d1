#include "decompile/recover.h"

#include <utility>

#include "decompile/recovery.h"

namespace scenario {
namespace recovery {

Recovery::Recovery(const DecodedScenario& files, const std::set<std::int32_t>& reduction_entries)
    : files(files), table(files.table), grid(files.grid), reductions(reduction_entries) {
  n = grid.last_index();
  // The stamps took cell 1's first two values; the object there had 0.
  if (grid.contains(1)) {
    grid[1].val_a = 0;
    grid[1].val_b = 0;
  }
}

namespace {

// Each reader's rule run backwards, in the order the later ones need.
Recovered run(Recovery& recovery) {
  recovery.out.geometry_flag = recovery.files.geometry ? 1 : 0;
  recover_line_header(recovery);
  recover_geometry(recovery);
  recover_boards(recovery);
  recover_stations(recovery);
  const bool line_stops = recovery.out.line.stop_after_header ||
                          recovery.out.line.stop_after_body || recovery.header_entry_stops;
  recover_gradients(recovery, !line_stops);
  recover_tunnels(recovery);
  recover_indicators(recovery);
  recover_train_header(recovery);
  recover_train_fills(recovery, !recovery.train_stops, line_stops);
  recover_train_objects(recovery);
  recovery.out.line.header_entry_stops = recovery.header_entry_stops;
  return std::move(recovery.out);
}

}  // namespace
}  // namespace recovery

std::set<std::int32_t> certain_reduction_entries(const CellGrid& grid) {
  std::set<std::int32_t> cells;
  for (std::int32_t c = 0; c <= grid.last_index(); ++c) {
    const TrackCell& cell = grid[c];
    // Cell 1's first value is the stamp; the point there had 0.
    const std::int64_t value = c == 1 ? 0 : cell.val_a;
    if (cell.kind == cell_kind::kCodeCut ||
        (cell.kind == cell_kind::kReductionPoint && value != recovery::kCodeReductionValue)) {
      cells.insert(c);
    }
  }
  return cells;
}

Recovered recover_sources(const DecodedScenario& files,
                          const std::set<std::int32_t>& reduction_entries) {
  recovery::Recovery recovery(files, reduction_entries);
  return recovery::run(recovery);
}

}  // namespace scenario
