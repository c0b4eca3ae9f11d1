/*
 * Puts together the three driver documents. The notes are built here from the built-in notes and
 * the author's fields. The timetable sheet and the slow-order form come from their own functions,
 * which write any refusal into the outcome they are given. Making the notes cannot fail, so only
 * the other two can stop the result.
 */
#include "documents/driver_papers.h"

#include <vector>

#include "builtin/driver_documents.h"
#include "documents/document_text.h"
#include "documents/paper_lines.h"

namespace scenario {
namespace {

// The built-in notes keep their greeting (lines 3 and 4); the credit and
// contact lines stand as indented there.
constexpr std::size_t kGreeting = 2;
constexpr std::size_t kCreditIndent = 19;
constexpr std::size_t kContactIndent = 18;

}  // namespace

std::string notes_text(const PaperSources& sources) {
  const AuthorFields& author = sources.author;
  const LineTable note = dati_note();
  std::string title = "Simulazione del treno ";
  if (!author.category.empty()) title += author.category + " ";
  title += sources.train_number;
  if (!author.service.empty()) title += " '" + author.service + "'";
  if (!author.route.empty()) title += " " + author.route;
  // The trailing blank after the title is part of the expected title line.
  title += " ";
  std::string stretch;
  // The stretch line stays empty when the run has no stations. Otherwise it names the first and
  // the last station in title case.
  if (!sources.run.stations.empty()) {
    stretch = "(tratto simulato " + in_title_case(sources.run.stations.front().written->name) +
              " - " + in_title_case(sources.run.stations.back().written->name) + ").";
  }
  // The list always holds eight lines. An empty author field gives an empty line rather than
  // dropping it, so every line keeps its place.
  std::vector<std::string> lines{
      title,
      stretch,
      std::string(note[kGreeting]),
      std::string(note[kGreeting + 1]),
      author.credit.empty() ? "" : std::string(kCreditIndent, ' ') + author.credit,
      author.contact.empty() ? "" : std::string(kContactIndent, ' ') + "(" + author.contact + ")",
      author.edition.empty() ? "" : "Orario " + author.edition,
      author.last_note.empty() ? "" : author.last_note + " ",
  };
  return paper_text(lines);
}

PapersOutcome make_driver_papers(const PaperSources& sources, Language language) {
  PapersOutcome outcome;
  // The timetable is made first. When both documents would be refused, the refusal given is the
  // timetable's, and the slow-order form is never attempted.
  std::optional<std::string> timetable = timetable_sheet(sources, language, outcome.refusal);
  if (!timetable) return outcome;
  std::optional<std::string> slow_orders = slow_order_form(sources, language, outcome.refusal);
  if (!slow_orders) return outcome;
  outcome.papers = DriverPapers{notes_text(sources), std::move(*slow_orders), std::move(*timetable)};
  return outcome;
}

}  // namespace scenario
