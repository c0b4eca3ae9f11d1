#include "app/papers_step.h"

#include "documents/driver_papers.h"
#include "language/translate.h"
#include "run/run_model.h"

namespace scenario {

void write_driver_papers(BuildContext& context, CompileOutcome& outcome,
                         const std::optional<std::string>& train_source) {
  BuildState& state = context.state;
  const Language language = context.options.language;
  const auto not_written = [&](std::string message) {
    Diagnostic warning;
    warning.severity = Severity::warning;
    warning.message = std::move(message);
    state.diagnostics.push_back(std::move(warning));
  };
  if (outcome.fatal || state.file_error || state.source_error) {
    not_written(tr(language, "the driver documents were not written: the build did not end "
                             "with status 0"));
    return;
  }
  if (state.status.code != status::kNone) {
    not_written(trf(language, "the driver documents were not written: the build ended with "
                              "status {1}",
                    {std::to_string(code_number(state.status.code))}));
    return;
  }
  const TrainRun run = make_run(state.run_entries, state.line_length.value_or(0));
  PaperSources sources{state.run_entries, run, context.options.train_number,
                       state.table.rows[table_row::kQuantities].num_a,
                       read_author_fields(train_source.value_or(""))};
  PapersOutcome papers = make_driver_papers(sources, language);
  if (!papers.papers) {
    if (papers.refusal) state.diagnostics.push_back(std::move(*papers.refusal));
    return;
  }
  const ScenarioFileNames& names = context.names;
  for (const auto& [path, text] : {std::pair{&names.notes, &papers.papers->notes},
                                   std::pair{&names.slow_orders, &papers.papers->slow_orders},
                                   std::pair{&names.timetable, &papers.papers->timetable}}) {
    IoResult result = context.files.replace(*path, *text);
    if (!result.ok) {
      state.file_error = result.message;
      return;
    }
    outcome.written.push_back(*path);
  }
}

}  // namespace scenario
