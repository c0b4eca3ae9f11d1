#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "builtin/driver_documents.h"
#include "documents/document_text.h"
#include "documents/driver_papers.h"
#include "documents/paper_lines.h"
#include "language/translate.h"

namespace scenario {
namespace {

// The built-in sheet is the template: its first sheet's lines give the
// header and classification boxes, the table's heading and the empty row;
// the lines between its first and second sheet part every two sheets.
constexpr std::size_t kHeaderTop = 2;      // the boxes' top rule, up to the table's separator
constexpr std::size_t kHeadingLine = 3;    // "SCHEDA n/N"
constexpr std::size_t kTrainLine = 4;      // train number, first station, header box
constexpr std::size_t kLastLine = 5;       // last station, braked mass
constexpr std::size_t kClassLine = 9;      // category, blocked mass
constexpr std::size_t kSeparator = 15;     // also the table's closing rule
constexpr std::size_t kBetweenFirst = 56;  // two empty lines, the dots, two empty lines
constexpr std::size_t kBetweenEnd = 61;
constexpr std::size_t kEmptyRow = 93;
constexpr std::size_t kRowsPerSheet = 39;

// Widths: the header's left box, its middle, its right box; the columns of a
// row between the bars.
constexpr std::size_t kLeftBox = 19;
constexpr std::size_t kMiddle = 45;
constexpr std::size_t kRightBox = 14;
constexpr std::size_t kSpeedWidth = 5;
constexpr std::size_t kKilometreWidth = 10;
constexpr std::size_t kNumberWidth = 5;
constexpr std::size_t kPlaceWidth = 28;
constexpr std::size_t kTimeWidth = 16;
constexpr std::size_t kRecoveryWidth = 5;
constexpr std::size_t kMassIndent = 6;

// Where a row stands among the rows at its metre: a station first, then a
// speed change of its own, then the line points.
enum class RowRank { station, speed_change, line_point };

struct Row {
  std::int64_t position = 0;
  RowRank rank = RowRank::line_point;
  std::string place;
  bool shows_kilometre = true;
  std::string time;  // the whole column
  std::optional<std::int32_t> limit;
  std::optional<std::int32_t> running;
};

// By position; at one metre, by rank, else as they came.
void sort_rows(std::vector<Row>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.position != b.position ? a.position < b.position : a.rank < b.rank;
  });
}

std::int32_t limit_at(const std::map<std::int64_t, std::int32_t>& limits, std::int64_t metre) {
  const auto holds = limits.upper_bound(metre);
  return holds == limits.begin() ? 0 : std::prev(holds)->second;
}

// The time column: the first station its departure, the last its arrival,
// one between them where it stands arrival and departure, else its one time.
std::string time_column(const TrainRun& run, std::size_t index) {
  const RunStation& station = run.stations[index];
  if (!station.departure) return std::string(kTimeWidth, ' ');
  const bool first = index == 0;
  const bool last = index + 1 == run.stations.size();
  if (last && !first) return left_in("  " + hour_minute_text(*station.arrival), kTimeWidth);
  if (!first && station.written->stop_marker && station.written->standing > 0) {
    return left_in("  " + hour_minute_text(*station.arrival) + " - " +
                       hour_minute_text(*station.departure),
                   kTimeWidth);
  }
  return right_in(hour_minute_text(*station.departure) + " ", kTimeWidth);
}

std::string speed_column(std::optional<std::int32_t> kmh) {
  return kmh ? right_in(std::to_string(*kmh), kSpeedWidth - 1) + " " : std::string(kSpeedWidth, ' ');
}

std::string row_line(const Row& row) {
  std::string line = " |";
  line += speed_column(row.limit) + "|" + speed_column(row.running) + "|";
  std::string kilometre;
  if (row.shows_kilometre) {
    kilometre = " ";
    kilometre += kilometres_decimal(row.position);
  }
  line += left_in(kilometre, kKilometreWidth);
  line += "|" + std::string(kNumberWidth, ' ') + "| " + left_in(row.place, kPlaceWidth - 1) + "|";
  line += row.time + "|" + std::string(kRecoveryWidth, ' ') + "|";
  return line;
}

std::vector<Row> station_rows(const TrainRun& run) {
  std::vector<Row> rows;
  for (std::size_t i = 0; i < run.stations.size(); ++i) {
    const StationEntry& s = *run.stations[i].written;
    rows.push_back({s.position, RowRank::station, in_capitals(s.name), true, time_column(run, i), {}, {}});
  }
  return rows;
}

void add_line_points(std::vector<Row>& rows, const RunEntries& entries, std::int64_t from,
                     std::int64_t to) {
  const auto add = [&](std::int64_t at, std::string place) {
    if (at <= from || at >= to) return;
    rows.push_back({at, RowRank::line_point, std::move(place), true, std::string(kTimeWidth, ' '), {}, {}});
  };
  for (std::int32_t signal : entries.signals) add(signal, "Segnale");
  for (const TunnelEntry& tunnel : entries.tunnels) {
    add(tunnel.start, "Imbocco galleria");
    add(tunnel.end, "Uscita galleria");
  }
  for (const IndicationBoardEntry& board : entries.indication_boards) add(board.position, board.text);
}

// The speeds stand on the first row and on each row where the limit
// changes; a change where no row stands gets a row of its own, "Km" and
// its kilometre.
void add_speeds(std::vector<Row>& rows, const RunEntries& entries,
                std::optional<std::int32_t> running_speed) {
  const auto limits = speed_limit_points(entries);
  const std::int64_t from = rows.front().position;
  const std::int64_t to = rows.back().position;
  std::vector<std::pair<std::int64_t, std::int32_t>> changes{{from, limit_at(limits, from)}};
  std::int32_t before = changes.front().second;
  for (const auto& [at, kmh] : limits) {
    if (at <= from || at >= to || kmh == before) continue;
    changes.emplace_back(at, kmh);
    before = kmh;
  }
  // The rows are in order of position here: a change finds the first row at
  // its metre, or adds one; the rows added are put in their places at the end.
  std::vector<Row> added;
  for (const auto& [at, kmh] : changes) {
    auto row = std::lower_bound(rows.begin(), rows.end(), at,
                                [](const Row& r, std::int64_t metre) { return r.position < metre; });
    Row* holder = nullptr;
    if (row != rows.end() && row->position == at) {
      holder = &*row;
    } else {
      added.push_back({at, RowRank::speed_change, "Km " + kilometres_decimal(at), true,
                       std::string(kTimeWidth, ' '), {}, {}});
      holder = &added.back();
    }
    holder->limit = kmh;
    holder->running = running_speed ? std::min(kmh, *running_speed) : kmh;
  }
  rows.insert(rows.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  sort_rows(rows);
}

std::string header_middle(std::size_t indent, const std::string& text) {
  return left_in(std::string(indent, ' ') + text, kMiddle);
}

}  // namespace

std::optional<std::string> timetable_sheet(const PaperSources& sources, Language language,
                                           std::optional<Diagnostic>& refusal) {
  const TrainRun& run = sources.run;
  if (run.stations.empty()) {
    refusal = paper_refusal({}, tr(language, "the train source has no station, so there is no "
                                             "timetable: the driver documents were not written"));
    return std::nullopt;
  }
  const std::string train = "TRENO n. " + sources.train_number;
  if (train.size() > kLeftBox) {
    refusal = paper_refusal(
        {}, trf(language, "the train number {1} is longer than the timetable sheet's box holds "
                          "({2} characters): the driver documents were not written",
                {sources.train_number, std::to_string(kLeftBox - (train.size() - sources.train_number.size()))}));
    return std::nullopt;
  }
  std::optional<std::int32_t> running_speed;
  if (const std::string& written = sources.author.running_speed; !written.empty()) {
    const bool digits = written.size() <= 4 && std::all_of(written.begin(), written.end(), [](char c) {
                          return c >= '0' && c <= '9';
                        });
    if (!digits || std::stoi(written) == 0) {
      refusal = paper_refusal(
          {}, trf(language, "\"velocita massima: {1}\" before [generale] in the train source is "
                            "no speed in km/h (1 to 9999): the driver documents were not written",
                  {written}));
      return std::nullopt;
    }
    running_speed = std::stoi(written);
  }

  std::vector<Row> rows = station_rows(run);
  add_line_points(rows, sources.entries, rows.front().position, rows.back().position);
  sort_rows(rows);
  add_speeds(rows, sources.entries, running_speed);

  const LineTable sheet = dati_scheda();
  const std::string first = in_title_case(run.stations.front().written->name);
  const std::string last = in_title_case(run.stations.back().written->name);
  const std::size_t sheets = (rows.size() + kRowsPerSheet - 1) / kRowsPerSheet;
  std::vector<std::string> lines{std::string(sheet[0]), std::string(sheet[1])};
  for (std::size_t n = 0; n < sheets; ++n) {
    if (n > 0) {
      for (std::size_t i = kBetweenFirst; i < kBetweenEnd; ++i) lines.emplace_back(sheet[i]);
    }
    for (std::size_t i = kHeaderTop; i <= kSeparator; ++i) {
      std::string line(sheet[i]);
      const std::string left_box = " |" + std::string(kLeftBox, ' ') + "|";
      if (i == kHeadingLine) {
        line = left_box +
               header_middle(20, "SCHEDA " + std::to_string(n + 1) + "/" + std::to_string(sheets)) +
               "|" + std::string(kRightBox, ' ') + "|";
      } else if (i == kTrainLine) {
        line = " |" + centred_in(train, kLeftBox) + "|" + header_middle(19, "da: " + first) + "|" +
               centred_in(sources.author.header_box, kRightBox) + "|";
      } else if (i == kLastLine) {
        line = " |" + std::string(kLeftBox, '_') + "|" + header_middle(20, "a: " + last) + "|" +
               centred_in(std::to_string(sources.braked_mass_percent) + "%", kRightBox) + "|";
      } else if (i == kClassLine) {
        const std::string& mass = sources.author.blocked_mass;
        line = " |" + centred_in(sources.author.category, kLeftBox) + "|              |" +
               left_in(mass.empty() ? "" : std::string(kMassIndent, ' ') + mass + "T", kLeftBox) +
               "|";
      }
      lines.push_back(std::move(line));
    }
    for (std::size_t r = 0; r < kRowsPerSheet; ++r) {
      const std::size_t at = n * kRowsPerSheet + r;
      lines.push_back(at < rows.size() ? row_line(rows[at]) : std::string(sheet[kEmptyRow]));
    }
    lines.emplace_back(sheet[kSeparator]);
  }
  lines.emplace_back(sheet[kBetweenFirst]);
  lines.emplace_back(sheet[kBetweenFirst + 1]);
  return paper_text(lines);
}

}  // namespace scenario
