/*
 * Builds two integrity codes from the train number and base name in a record table's header rows,
 * and stamps them with two fixed markers into the scenario header row and grid cell 1. Both codes
 * are sums over the same 25-character working string: one plain, one weighted by position.
 * `stamp_headers` writes the stamps into a fresh compile. `stamp_mismatches` checks a finished
 * file against the names by rebuilding a table from them with `name_scenario`.
 */
#include "model/stamps.h"

#include <string>

#include "model/rounding.h"

namespace scenario {
namespace {

constexpr std::size_t kCodedCharacters = 25;
constexpr std::int16_t kTableMarker = 610;
constexpr std::int16_t kGridMarker = 5121;

// Train number, then base name, A-Z folded to a-z, padded by the fill text;
// only the first 25 characters count, as unsigned byte codes.
std::string working_string(const RecordTable& table) {
  // The train header comes first. With train "12" and base "Abc" the string starts "12abc", and
  // the fill text supplies the remaining 20 characters.
  std::string text = table.rows[table_row::kTrainHeader].text +
                     table.rows[table_row::kScenarioHeader].text;
  for (char& c : text) c = ascii_lower(c);
  text += "aabbccddeeffgghhiillmmnnoo";
  // This either cuts a long name or trims the fill, so the string is exactly 25 characters either
  // way.
  text.resize(kCodedCharacters);
  return text;
}

}  // namespace

std::int32_t codice_gara_og(const RecordTable& table) {
  std::int32_t sum = 0;
  for (unsigned char c : working_string(table)) sum += c;
  return sum;
}

std::int32_t codice_gara_st(const RecordTable& table) {
  std::int32_t sum = 0;
  std::int32_t weight = 1;
  // Weights run from 1 to 25, so the sum is at most 255 × 325 = 82875, well inside int32.
  for (unsigned char c : working_string(table)) sum += weight++ * c;
  return sum;
}

std::optional<std::int32_t> stamp_headers(RecordTable& table, CellGrid& grid) {
  TableRow& header = table.rows[table_row::kScenarioHeader];
  TrackCell& first = grid[1];
  // The marker places are checked before anything is written. On 1250 the table and grid are
  // untouched.
  if (header.word_a != 0 || first.val_a != 0) return 1250;
  header.word_a = kTableMarker;
  first.val_a = kGridMarker;
  // The markers are already stamped by this point, so a 1251 leaves them in place.
  if (header.num_d != 0 || first.val_b != 0) return 1251;
  header.num_d = codice_gara_st(table);
  first.val_b = low16(codice_gara_og(table));
  return std::nullopt;
}

const char* stamp_place_name(StampPlace place) {
  switch (place) {
    case StampPlace::table_marker: return "row 85 word_a";
    case StampPlace::table_code: return "row 85 num_d";
    case StampPlace::grid_marker: return "cell 1 val_a";
    case StampPlace::grid_code: break;
  }
  return "cell 1 val_b";
}

std::vector<StampMismatch> stamp_mismatches(const std::string& base_name,
                                            const std::string& train_number,
                                            const RecordTable* table, const CellGrid* grid) {
  RecordTable named;
  name_scenario(named, base_name, train_number);
  std::vector<StampMismatch> found;
  auto check = [&](StampPlace place, std::int64_t value, std::int64_t expected) {
    if (value != expected) found.push_back({place, value, expected});
  };
  if (table != nullptr) {
    const TableRow& header = table->rows[table_row::kScenarioHeader];
    check(StampPlace::table_marker, header.word_a, kTableMarker);
    check(StampPlace::table_code, header.num_d, codice_gara_st(named));
  }
  // A grid too short to hold cell 1 gives no grid mismatches at all, not even for its markers.
  if (grid != nullptr && grid->contains(1)) {
    const TrackCell& first = (*grid)[1];
    check(StampPlace::grid_marker, first.val_a, kGridMarker);
    check(StampPlace::grid_code, first.val_b, low16(codice_gara_og(named)));
  }
  return found;
}

}  // namespace scenario
