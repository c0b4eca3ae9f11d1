/*
 * Turns decoded record-table rows and track-grid cells into readable text. object_details picks a
 * wording for each cell kind, unpacking the digit-packed fields of signals and speed indicators
 * and reading board texts from table rows. row_roles labels each table row, and row_readings adds
 * derived values for a row once its label is known. Clock, quoting and hex helpers format raw
 * numbers and bytes, and stamp_notes compares a table's and a grid's names and stamps with the
 * scenario's file names. Wording goes through tr/trf with the caller's Language; N_ only marks a
 * template that trf translates where it is used.
 */
#include "output/describe.h"

#include <string_view>
#include <type_traits>

#include "language/translate.h"
#include "model/meanings.h"
#include "model/stamps.h"
#include "model/text_cat.h"
#include "output/cp1252.h"

namespace scenario {
namespace {

std::string number_text(std::int64_t value) { return std::to_string(value); }


// A signal packs single digits: left × 10 + right, and rapp × 10 + 3 × sx + dx.
std::string signal_details(const TrackCell& cell, Language language) {
  // The last digit of val_d, made non-negative even when val_d is negative: -7 % 10 is -7, plus 10
  // is 3, and 3 % 10 is 3. Since it is at most 9, the left type (types / 3) falls in 0..3 and the
  // right type (types % 3) in 0..2. For example, 7 gives left 2 and right 1.
  const int types = ((cell.val_d % 10) + 10) % 10;
  // Lists the tens digits (side 0) or the units digits (side 1) of val_a, val_b and val_c,
  // separated by commas. With val_a 43, val_b 11 and val_c 0 this gives "4,1,0" and "3,1,0". C++
  // division truncates, so -43 would give -4 and -3.
  auto digits = [&](int side) {
    std::string text;
    for (const std::int16_t value : {cell.val_a, cell.val_b, cell.val_c}) {
      if (!text.empty()) text += ',';
      text += number_text(side == 0 ? value / 10 : value % 10);
    }
    return text;
  };
  // rapp is taken from the raw val_d, not from the normalised `types`, so val_d 7 gives rapp 0.
  std::string text = trf(language, "left type {1} ({2}), right type {3} ({4}), rapp {5}",
                         {number_text(types / 3), digits(0), number_text(types % 3), digits(1),
                          number_text(cell.val_d / 10)});
  // A timer of 0 is left out of the text.
  if (cell.timer != 0) text += trf(language, ", timer {1}", {number_text(cell.timer)});
  return text;
}

// Prints one number when both sides have the same speed, and "left/right" otherwise, such as
// "100/120".
std::string speed_pair(std::int16_t packed) {
  const SpeedPair speeds = unpack_speed_pair(packed);
  return speeds.left_kmh == speeds.right_kmh ? number_text(speeds.left_kmh)
                                             : cat(speeds.left_kmh, "/", speeds.right_kmh);
}

std::string row_text(const RecordTable& table, std::int16_t row, Language language) {
  // The row number comes from a cell's value, so it is checked before it is used to index the
  // table. A row of 200 is reported instead of being read.
  if (row < 0 || row >= table_row::kCount) {
    return trf(language, "row {1} (outside the table)", {number_text(row)});
  }
  // Row texts are held in cp1252. The byte 0xE0 comes out as the two UTF-8 bytes C3 A0.
  return cp1252_to_utf8(table.rows[static_cast<std::size_t>(row)].text);
}

// Returns an untranslated template, which stamp_notes passes to trf. grid_code breaks out to the
// final return, and so does any value outside the enum.
const char* stamp_note(StampPlace place) {
  switch (place) {
    case StampPlace::table_marker: return N_("row 85 word_a is {1}, not the stamp {2}");
    case StampPlace::table_code: return N_("row 85 num_d is {1}, the names give {2}");
    case StampPlace::grid_marker: return N_("cell 1 val_a is {1}, not the stamp {2}");
    case StampPlace::grid_code: break;
  }
  return N_("cell 1 val_b is {1}, the names give {2}");
}

}  // namespace

// Cell 1 is at 0 m and cell 3 is at 100 m. Index 0 gives -50.
std::int64_t cell_metres(std::size_t index) { return (static_cast<std::int64_t>(index) - 1) * 50; }

const char* cell_kind_label(std::uint8_t kind) {
  // An empty name from cell_kind_name is what makes a kind "unknown".
  return *cell_kind_name(kind) != '\0' ? cell_kind_name(kind) : "unknown";
}

std::string object_details(const TrackCell& cell, const RecordTable& table, Language language) {
  switch (cell.kind) {
    case cell_kind::kSignal: return signal_details(cell, language);
    case cell_kind::kEndBoard:
    case cell_kind::kStartBoard:
    case cell_kind::kWarningBoard: {
      // Boards show val_a as the speed. The right speed val_b appears only when it is non-zero,
      // and the flag val_c only on end and start boards, never on a warning board.
      std::string text = number_text(cell.val_a) + " km/h";
      if (cell.val_b != 0) text += trf(language, ", right {1} km/h", {number_text(cell.val_b)});
      if (cell.kind != cell_kind::kWarningBoard && cell.val_c != 0) {
        text += trf(language, ", flag {1}", {number_text(cell.val_c)});
      }
      return text;
    }
    case cell_kind::kPreWarning:
      return trf(language, "pre-warning {1} of 4 before the warning board",
                 {number_text(cell.val_a)});
    case cell_kind::kSpeedIndicator:
      // Each of a, b and c is a packed pair of speeds. The tens and units digits of val_d are the
      // two stripe counts.
      return trf(language, "a {1}, b {2}, c {3} km/h; stripes {4}/{5}",
                 {speed_pair(cell.val_a), speed_pair(cell.val_b), speed_pair(cell.val_c),
                  number_text(cell.val_d / 10), number_text(cell.val_d % 10)});
    case cell_kind::kStopMarker:
      return trf(language, "stop of {1}", {row_text(table, cell.val_a, language)});
    case cell_kind::kTunnelMarker: return tr(language, "tunnel marker");
    case cell_kind::kReductionPoint: return trf(language, "value {1}", {number_text(cell.val_a)});
    case cell_kind::kCodeCut: return tr(language, "code cut");
    // An indication board shows its row's text itself, or the out-of-table note.
    case cell_kind::kIndicationBoard: return row_text(table, cell.val_a, language);
    // The kind code is printed as a number, so an unlisted kind stays traceable.
    default: return trf(language, "unknown kind {1}", {number_text(cell.kind)});
  }
}

RowRoles row_roles(const RecordTable& table, const CellGrid* grid) {
  RowRoles roles;
  // Every row starts as "empty", and the fixed roles are written over it. The later loops run in
  // order, so each one can override the one before.
  roles.fill("empty");
  roles[0] = "unused";
  roles[table_row::kProgressiveTre] = roles[table_row::kProgressiveDue] =
      roles[table_row::kProgressiveUno] = "progressive";
  roles[table_row::kQuantities] = "quantities";
  roles[table_row::kScenarioHeader] = "scenario-header";
  roles[table_row::kTrainHeader] = "train-header";
  const std::int32_t sign_row = sign_row_after_boards(table, grid);
  // board-text runs from the row after sign_row up to kFirstSign. Which rows these are depends on
  // what sign_row_after_boards finds in the table and, when given, in the grid.
  for (std::int32_t r = sign_row + 1; r <= table_row::kFirstSign; ++r) {
    roles[static_cast<std::size_t>(r)] = "board-text";
  }
  for (std::int32_t r = table_row::kFirstStation; r <= sign_row; ++r) {
    // A row counts as holding something when any field differs from a default TableRow. A single
    // stray `kind` of 3 is enough.
    if (!(table.rows[static_cast<std::size_t>(r)] == TableRow{})) {
      roles[static_cast<std::size_t>(r)] = "other";
    }
  }
  // Station rows are written last, so a station between kFirstStation and sign_row ends up
  // "station", not "other".
  for (const std::int32_t r : station_rows(table, sign_row)) {
    roles[static_cast<std::size_t>(r)] = "station";
  }
  return roles;
}

std::vector<std::pair<std::string, std::string>> row_readings(const RecordTable& table,
                                                              std::size_t index,
                                                              std::string_view role) {
  const TableRow& row = table.rows[index];
  std::vector<std::pair<std::string, std::string>> readings;
  // Only a station gets readings by role. The train header and quantities rows are chosen by
  // index, and any other row returns an empty list.
  if (role == "station") {
    readings.emplace_back("time", scheduled_text(row.num_d));
    readings.emplace_back("stand_s", std::to_string(row.byte_b));
  } else if (index == static_cast<std::size_t>(table_row::kTrainHeader)) {
    readings.emplace_back("clock", clock_text(start_clock_seconds(table)));
  } else if (index == static_cast<std::size_t>(table_row::kQuantities)) {
    readings.emplace_back("line_length_m", std::to_string(row.num_b));
  }
  return readings;
}

std::string clock_text(std::int64_t seconds) {
  // The sign is split off so that each part prints as positive. -3725 gives "-01:02:05", and 90000
  // gives "25:00:00" because hours are never wrapped.
  std::string sign = seconds < 0 ? "-" : "";
  if (seconds < 0) seconds = -seconds;
  auto two = [](std::int64_t value) {
    std::string digits = std::to_string(value);
    // Pads to two digits only: an hour count of 100 or more keeps all its digits.
    return digits.size() < 2 ? "0" + digits : digits;
  };
  sign += two(seconds / 3600);
  sign += ':';
  sign += two(seconds / 60 % 60);
  sign += ':';
  sign += two(seconds % 60);
  return sign;
}

std::string scheduled_text(std::int32_t seconds) {
  return seconds == 0 ? "none" : clock_text(seconds);
}

std::string quoted(const std::string& text) {
  static const char* digits = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : text) {
    // A quote and a backslash are escaped with a backslash. Any byte below 0x20 or from 0x7F up
    // becomes \x and two lower-case digits, so 0xE0 becomes \xe0.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string hex(std::string_view bytes, std::string_view between) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    // `between` goes only between bytes, never before the first. The bytes 01 and AB with " " give
    // "01 ab".
    if (!out.empty()) out += between;
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::vector<std::string> stamp_notes(const std::string& base_name,
                                     const std::string& train_number, const RecordTable* table,
                                     const CellGrid* grid, Language language) {
  std::vector<std::string> notes;
  // The name check needs a table. Stamp mismatches are then added one note each, whichever of
  // table and grid is given.
  if (table != nullptr) {
    const TableRow& header = table->rows[table_row::kScenarioHeader];
    const TableRow& train = table->rows[table_row::kTrainHeader];
    if (header.text != base_name || train.text != train_number) {
      notes.push_back(trf(language,
                          "rows 85 and 86 name the scenario {1} and train {2}, the file name "
                          "says {3} and {4}",
                          {quoted(header.text), quoted(train.text), quoted(base_name),
                           quoted(train_number)}));
    }
  }
  for (const StampMismatch& m : stamp_mismatches(base_name, train_number, table, grid)) {
    notes.push_back(trf(language, stamp_note(m.place),
                        {std::to_string(m.found), std::to_string(m.expected)}));
  }
  return notes;
}

}  // namespace scenario
