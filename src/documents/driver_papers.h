#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "documents/author_fields.h"
#include "language/language.h"
#include "model/diagnostic.h"
#include "model/run_entries.h"
#include "run/run_model.h"

namespace scenario {

/// What the three driver documents are made from: the run of the train and
/// the entries behind it, the train's number and braked-mass percentage, and
/// what the author wrote for them before the train source's "[generale]".
struct PaperSources {
  const RunEntries& entries;
  const TrainRun& run;
  std::string train_number;
  std::int32_t braked_mass_percent = 0;
  AuthorFields author;
};

/// The three documents as their files hold them: code page 1252 bytes,
/// every line ended by CR LF, in the layout of the built-in ones.
struct DriverPapers {
  std::string notes;
  std::string slow_orders;
  std::string timetable;
};

/// The documents, or why they cannot be made (a value that does not fit its
/// column, a train source without stations), as a finding at the entry
/// where there is one.
struct PapersOutcome {
  std::optional<DriverPapers> papers;
  std::optional<Diagnostic> refusal;
};

PapersOutcome make_driver_papers(const PaperSources& sources, Language language);

/// The slow-order form alone: one row per restriction, in the order the
/// train meets them, 24 rows a form over as many forms as they need.
/// None when a value does not fit its column (`refusal` says which).
std::optional<std::string> slow_order_form(const PaperSources& sources, Language language,
                                           std::optional<Diagnostic>& refusal);

/// The timetable sheet alone: a row per station and per line point between
/// the first and the last station, 39 rows a sheet, the sheets numbered n/N.
std::optional<std::string> timetable_sheet(const PaperSources& sources, Language language,
                                           std::optional<Diagnostic>& refusal);

/// The notes: title, the simulated stretch, credit, contact and edition.
std::string notes_text(const PaperSources& sources);

}  // namespace scenario
