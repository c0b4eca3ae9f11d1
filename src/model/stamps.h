#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/cell_grid.h"
#include "model/record_table.h"

namespace scenario {

/// Plain character sum of the working string (train number, base name, fill text).
std::int32_t codice_gara_og(const RecordTable& table);

/// Position-weighted character sum of the same working string.
std::int32_t codice_gara_st(const RecordTable& table);

/// Stamps the markers 610 and 5121 and the two integrity codes into row 85
/// and cell 1. Returns the fatal error number (1250 or 1251) when a reserved
/// place was already taken; nothing after the check is stamped then.
/// The grid must hold cell 1.
std::optional<std::int32_t> stamp_headers(RecordTable& table, CellGrid& grid);

/// The four places the stamps take: the markers and the integrity codes.
enum class StampPlace { table_marker, table_code, grid_marker, grid_code };

/// The field of a stamp's place: "row 85 word_a", "row 85 num_d",
/// "cell 1 val_a", "cell 1 val_b".
const char* stamp_place_name(StampPlace place);

/// A stamp that is not what the names give: what the file holds and what a
/// compile under the names would have written there.
struct StampMismatch {
  StampPlace place;
  std::int64_t found;
  std::int64_t expected;
};

/// The stamps of a record table and of a cell grid checked against the base
/// name and train number; either may be left out, and a grid without cell 1
/// has nothing to check. The simulator refuses a file with any mismatch.
std::vector<StampMismatch> stamp_mismatches(const std::string& base_name,
                                            const std::string& train_number,
                                            const RecordTable* table, const CellGrid* grid);

}  // namespace scenario
