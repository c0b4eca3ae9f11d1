/*
 * Decides whether a finished build may produce the driver documents, and writes them when it may.
 * It checks the outcome and build state, builds the train run from the state's run entries and
 * line length, and gathers the paper sources, including author fields read from the train source
 * text as it was before the build. It then asks make_driver_papers for the three documents and
 * writes them through the context's file system. Each refusal becomes a warning in the state's
 * diagnostics, and a failed write becomes the state's file_error.
 */
#include "app/papers_step.h"

#include "documents/driver_papers.h"
#include "files/file_names.h"
#include "language/translate.h"
#include "run/run_model.h"

namespace scenario {

bool write_driver_papers(BuildContext& context, CompileOutcome& outcome,
                         const std::optional<std::string>& train_source) {
  BuildState& state = context.state;
  const Language language = context.options.language;
  // Each refusal is a warning with no source position, appended to the state's diagnostics.
  const auto not_written = [&](std::string message) {
    Diagnostic warning;
    warning.severity = Severity::warning;
    warning.message = std::move(message);
    state.diagnostics.push_back(std::move(warning));
  };
  // A fatal outcome or a file or source error refuses before the status code is looked at.
  if (outcome.fatal || state.file_error || state.source_error) {
    not_written(tr(language, "the driver documents were not written: the build did not end "
                             "with status 0"));
    return false;
  }
  // The message carries the number that code_number gives for the status code.
  if (state.status.code != status::kNone) {
    not_written(trf(language, "the driver documents were not written: the build ended with "
                              "status {1}",
                    {std::to_string(code_number(state.status.code))}));
    return false;
  }
  // A line length that was never read is passed as 0.
  const TrainRun run = make_run(state.run_entries, state.line_length.value_or(0));
  PaperSources sources{state.run_entries, run, context.options.train_number,
                       state.table.rows[table_row::kQuantities].num_a,
                       read_author_fields(train_source.value_or(""))};
  // Joins the known names with ", ": for names A, B and C the text is "A, B, C".
  std::string field_names;
  for (std::string_view name : kAuthorFieldNames) {
    field_names += (field_names.empty() ? "" : ", ") + std::string(name);
  }
  for (const AuthorFields::Unknown& unknown : sources.author.unknown) {
    Diagnostic unknown_field;
    unknown_field.severity = Severity::warning;
    // Each unknown field points at column 1 of its line in the train source, named by its bare
    // file name.
    unknown_field.where = SourcePoint{bare_name(context.names.train_source), unknown.line, 1, 0};
    unknown_field.source_line = unknown.text;
    unknown_field.message = trf(language, "this line before [generale] reads like a field of the driver "
                                 "documents but names none of them ({1}): it is left out of them",
                       {field_names});
    state.diagnostics.push_back(std::move(unknown_field));
  }
  PapersOutcome papers = make_driver_papers(sources, language);
  // The refusal is optional, so this can return false without adding any warning.
  if (!papers.papers) {
    if (papers.refusal) state.diagnostics.push_back(std::move(*papers.refusal));
    return false;
  }
  const ScenarioFileNames& names = context.names;
  // Written in the order notes, slow orders, timetable. The first failure stops the loop, so
  // earlier documents stay written, later ones are not attempted, and outcome.written lists only
  // those written.
  for (const auto& [path, text] : {std::pair{&names.notes, &papers.papers->notes},
                                   std::pair{&names.slow_orders, &papers.papers->slow_orders},
                                   std::pair{&names.timetable, &papers.papers->timetable}}) {
    IoResult result = context.files.replace(*path, *text);
    if (!result.ok) {
      state.file_error = result.message;
      return false;
    }
    outcome.written.push_back(*path);
  }
  return true;
}

}  // namespace scenario
