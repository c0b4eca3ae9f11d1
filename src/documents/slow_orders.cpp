#include <algorithm>
#include <string_view>
#include <vector>

#include "builtin/driver_documents.h"
#include "documents/document_text.h"
#include "documents/driver_papers.h"
#include "documents/paper_lines.h"
#include "language/translate.h"

namespace scenario {
namespace {

// The built-in form is the template: its lines before the first row, its
// empty row and its lines after the last row are kept as they are, but for
// the line and train lines.
constexpr std::size_t kLineLine = 4;
constexpr std::size_t kTrainLine = 6;
constexpr std::size_t kFirstRow = 12;
constexpr std::size_t kRowsPerForm = 24;
constexpr std::size_t kFormWidth = 82;

// The column widths between the bars: number, stretch, kilometre post,
// speed, length, prescriptions.
constexpr std::size_t kNumberWidth = 3;
constexpr std::size_t kStretchWidth = 28;
constexpr std::size_t kPostWidth = 12;
constexpr std::size_t kSpeedWidth = 10;
constexpr std::size_t kLengthWidth = 9;
constexpr std::size_t kPrescriptionWidth = 12;
constexpr std::string_view kNoPrescription = "-----";

// The stations on either side of metre `x`, joined by " - ", or the one
// station whose extent holds it ("o nelle Stazioni di"), or the one there is
// before or after it.
std::string stretch_of(const TrainRun& run, std::int64_t x) {
  const StationEntry* before = nullptr;
  const StationEntry* after = nullptr;
  for (const RunStation& station : run.stations) {
    const StationEntry& s = *station.written;
    if (s.start <= x && x <= s.end) return in_capitals(s.name);
    if (s.position <= x && (!before || s.position >= before->position)) before = &s;
    if (s.position > x && (!after || s.position < after->position)) after = &s;
  }
  if (before && after) return in_capitals(before->name) + " - " + in_capitals(after->name);
  if (before) return in_capitals(before->name);
  if (after) return in_capitals(after->name);
  return "";
}

std::int64_t whole_kilometres(std::int64_t metres) {
  return metres >= 0 ? metres / 1000 : -((-metres + 999) / 1000);
}

std::string cell(std::string_view text, std::size_t width) { return centred_in(text, width); }

}  // namespace

std::optional<std::string> slow_order_form(const PaperSources& sources, Language language,
                                           std::optional<Diagnostic>& refusal) {
  const LineTable form = dati_rallentamenti();
  const std::size_t after_rows = kFirstRow + kRowsPerForm;
  const std::string_view empty_row = form[kFirstRow + kRowsPerForm - 1];

  std::vector<const RestrictionEntry*> in_order;
  for (const RestrictionEntry& r : sources.entries.restrictions) in_order.push_back(&r);
  std::stable_sort(in_order.begin(), in_order.end(),
                   [](const RestrictionEntry* a, const RestrictionEntry* b) { return a->x < b->x; });

  std::vector<std::string> rows;
  for (std::size_t i = 0; i < in_order.size(); ++i) {
    const RestrictionEntry& r = *in_order[i];
    const std::string number = std::to_string(i + 1);
    const std::string speed = std::to_string(r.v);
    const std::string length = std::to_string(r.l);
    if (number.size() > kNumberWidth || speed.size() > kSpeedWidth ||
        length.size() > kLengthWidth) {
      refusal = paper_refusal(
          r.entry, trf(language,
                       "the restriction's {1} does not fit the slow-order form's column "
                       "({2} characters): the driver documents were not written",
                       {number.size() > kNumberWidth ? tr(language, "order number")
                        : speed.size() > kSpeedWidth ? tr(language, "speed")
                                                     : tr(language, "length"),
                        std::to_string(number.size() > kNumberWidth ? kNumberWidth
                                       : speed.size() > kSpeedWidth ? kSpeedWidth
                                                                    : kLengthWidth)}));
      return std::nullopt;
    }
    rows.push_back(" |" + cell(number, kNumberWidth) + "| " +
                   left_in(stretch_of(sources.run, r.x), kStretchWidth - 1) + "|" +
                   cell(std::to_string(whole_kilometres(r.x)), kPostWidth) + "|" +
                   cell(speed, kSpeedWidth) + "|" + cell(length, kLengthWidth) + "|" +
                   cell(kNoPrescription, kPrescriptionWidth) + "|");
  }

  std::string line_name;
  if (!sources.run.stations.empty()) {
    line_name = in_capitals(sources.run.stations.front().written->name) + " - " +
                in_capitals(sources.run.stations.back().written->name);
  }
  const std::size_t forms = std::max<std::size_t>(1, (rows.size() + kRowsPerForm - 1) / kRowsPerForm);
  std::vector<std::string> lines;
  for (std::size_t f = 0; f < forms; ++f) {
    for (std::size_t i = 0; i < kFirstRow; ++i) {
      std::string line(form[i]);
      if (i == kLineLine) line = "  Linea  " + line_name;
      if (i == kTrainLine) {
        line = "  Si ordina al macchinista del treno  " + sources.train_number +
               "  di effettuare i seguenti rallentamenti";
      }
      // More than one form: each says which it is, at the right of its
      // first line, which the single form leaves empty.
      if (i == 0 && forms > 1) {
        line = right_in("Foglio " + std::to_string(f + 1) + "/" + std::to_string(forms), kFormWidth);
      }
      lines.push_back(std::move(line));
    }
    for (std::size_t r = 0; r < kRowsPerForm; ++r) {
      const std::size_t at = f * kRowsPerForm + r;
      lines.emplace_back(at < rows.size() ? rows[at] : std::string(empty_row));
    }
    for (std::size_t i = after_rows; i < form.size() && form[i] != kEndMarker; ++i) {
      lines.emplace_back(form[i]);
    }
  }
  return paper_text(lines);
}

}  // namespace scenario
