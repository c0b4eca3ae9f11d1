/*
 * Runs the build, export and compile commands over one scenario folder. `compile_in_folder` keeps
 * the order of steps: it checks for edited sources, makes the folder and writes the built-in texts
 * (when asked), then reads the train source for the driver documents, compiles through
 * `memorizza_percorso`, writes the driver papers and ends in `finish`. `finish` prints the
 * warnings and the deciding finding on standard error, optionally writes a JSON report, and
 * chooses the exit status. Export writes the texts and stops without compiling. Compile can run
 * again on each save of a source through `watch_and_run`.
 */
#include "app/commands.h"

#include <iostream>

#include "app/compile.h"
#include "app/papers_step.h"
#include "app/status_finding.h"
#include "app/watch.h"
#include "files/file_names.h"
#include "app/platform.h"
#include "app/report.h"
#include "builtin/builtin_texts.h"
#include "check/check.h"
#include "check/diagnostic_format.h"
#include "language/translate.h"

namespace scenario {
namespace {

// Messages, report and exit status of a command that compiled (or tried to).
RunSummary finish(const BuildContext& context, const CompileOutcome& outcome,
                  const RunOptions& options) {
  // Later branches overwrite this in turn, so a file error after a status finding leaves
  // kFileError as the result.
  int code = exit_status::kSuccess;
  std::vector<Diagnostic> told;
  // Only warnings are taken from the state's diagnostics. The fatal cause or the status finding is
  // appended after them, so the report lists the warnings first.
  for (const Diagnostic& diagnostic : context.state.diagnostics) {
    if (diagnostic.severity == Severity::warning) told.push_back(diagnostic);
  }
  for (const Diagnostic& warning : told) std::cerr << format_diagnostic(warning);
  if (outcome.fatal) {
    // The error box has shown " Errore n. N"; its cause follows it, naming
    // the entry that took the reserved place.
    const Diagnostic cause = fatal_diagnostic(context, *outcome.fatal);
    std::cerr << format_diagnostic(cause) << std::flush;
    told.push_back(cause);
    code = exit_status::kFatal;
  } else {
    // A status code set before a file operation failed is still worth telling.
    if (auto finding = status_finding(context.state, context.options.language)) {
      std::cerr << format_diagnostic(*finding) << std::flush;
      told.push_back(*finding);
      code = exit_status::kBuildStatus;
    }
    // The source error and the file error are both told when both are set. Each sets kFileError,
    // which replaces the kBuildStatus a status finding may have set.
    for (const auto& error : {context.state.source_error, context.state.file_error}) {
      if (!error) continue;
      tell_failure("scenario-compiler: " + *error);
      code = exit_status::kFileError;
    }
  }
  FindingCounts counts = count_findings(told);
  // The file failures are told as plain messages and never enter `told`, so a fatal outcome or a
  // file error adds one to the errors that count_findings found there.
  if (outcome.fatal || code == exit_status::kFileError) ++counts.errors;
  if (options.report) {
    CommandReport report;
    report.status = context.state.status;
    report.fatal = outcome.fatal;
    report.diagnostics = told;
    // The grid's last index is reported only when the build produced a grid.
    if (context.state.grid) report.grid_last_index = context.state.grid->last_index();
    // Written files are listed by bare name, in the order memorizza_percorso wrote them.
    for (const std::string& path : outcome.written) report.written.push_back(bare_name(path));
    IoResult result = context.files.replace(*options.report, report_json(report));
    // A report that cannot be written turns success or a build status into kFileError.
    if (!result.ok) {
      tell_failure("scenario-compiler: " + result.message);
      // A fatal stamping error stays the more important news.
      if (code != exit_status::kFatal) code = exit_status::kFileError;
    }
  }
  return {code, counts};
}

// These are the two files compile --watch watches: the line source and the train source, under the
// same names the build reads.
std::vector<std::string> source_paths(const RunOptions& options) {
  const ScenarioFileNames names =
      scenario_file_names(options.dir, options.base_name, options.train_number);
  return {names.line_source, names.train_source};
}

// Export and build write the built-in sources over whatever the folder holds
// under their names: one an author has edited stops the command before any
// file is written, unless forced. True when the command may go on.
bool sources_may_be_replaced(FileSystem& files, const ScenarioFileNames& names,
                             const RunOptions& options) {
  if (options.force) return true;
  const std::vector<std::string> edited = edited_sources(files, names, options.language);
  for (const std::string& message : edited) {
    tell_failure("scenario-compiler: " + message +
                 tr(options.language, "; nothing written (--force replaces it)"));
  }
  // True only when no edited source was found. Each one was already told above, so the caller only
  // has to stop.
  return edited.empty();
}

// --quiet wins over --progress-window.
ProgressStyle progress_style(const RunOptions& options) {
  if (options.quiet) return ProgressStyle::kNone;
  return options.progress_window ? ProgressStyle::kWindow : ProgressStyle::kLine;
}

RunSummary compile_in_folder(const RunOptions& options, std::int32_t geometry_flag,
                             bool delete_sources, bool write_texts, bool documents = false) {
  DiskFileSystem disk;
  BuildOptions build_options = options_for(options.dir, options.base_name,
                                           options.train_number, delete_sources, options.language);
  build_options.geometry_flag = geometry_flag;
  BuildContext context(disk, build_options);
  // The check comes before prepare_folder, so a refused build makes no folder. finish still runs
  // with an empty outcome so that a requested report is written, and the status is then forced to
  // kFileError whatever finish chose.
  if (write_texts && !sources_may_be_replaced(disk, context.names, options)) {
    RunSummary summary = finish(context, CompileOutcome{}, options);  // the report, if asked
    summary.exit_status = exit_status::kFileError;
    return summary;
  }
  if (write_texts && !prepare_folder(disk, options.dir, options.quiet, options.language)) {
    RunSummary summary = finish(context, CompileOutcome{}, options);
    summary.exit_status = exit_status::kFileError;
    return summary;
  }
  // The display lives until the function returns, so it covers both writing the texts and the
  // compile.
  ProgressDisplay progress(progress_style(options));
  if (write_texts) {
    IoResult result = write_builtin_texts(disk, context.names);
    // A failed write is kept in the state rather than returned: the compile below is then skipped,
    // and finish reports the failure as a file error.
    if (!result.ok) context.state.file_error = result.message;
  }
  // The author's fields for the documents are read before the build, which
  // may delete the train source.
  std::optional<std::string> train_source;
  if (documents) {
    std::string text;
    if (disk.exists(context.names.train_source) && disk.read(context.names.train_source, text).ok) {
      train_source = std::move(text);
    }
  }
  CompileOutcome outcome;
  // With a file error already set, the outcome stays empty: nothing fatal and nothing written.
  if (!context.state.file_error) outcome = memorizza_percorso(context);
  // The papers are asked for with whatever outcome the compile left, including an empty or fatal
  // one.
  if (documents) write_driver_papers(context, outcome, train_source);
  return finish(context, outcome, options);
}

}  // namespace

// `created` tells whether the folder was new. An existing folder is accepted silently.
bool prepare_folder(FileSystem& files, const std::string& folder, bool quiet, Language language) {
  bool created = false;
  if (IoResult result = files.make_folder(folder, created); !result.ok) {
    tell_failure("scenario-compiler: " + result.message);
    return false;
  }
  if (created && !quiet) {
    std::cerr << "scenario-compiler: " << trf(language, "created the folder '{1}'", {folder}) << "\n";
  }
  return true;
}

int run_build(const RunOptions& options) {
  // Build always asks for the plan geometry (flag 1), deletes the sources and writes the built-in
  // texts, but makes no driver documents.
  return compile_in_folder(options, 1, /*delete_sources=*/true, /*write_texts=*/true).exit_status;
}

int run_export(const RunOptions& options) {
  DiskFileSystem disk;
  const ScenarioFileNames names =
      scenario_file_names(options.dir, options.base_name, options.train_number);
  // Export uses the same guard and order as build, but it returns kFileError directly and writes
  // no report.
  if (!sources_may_be_replaced(disk, names, options)) return exit_status::kFileError;
  if (!prepare_folder(disk, options.dir, options.quiet, options.language)) return exit_status::kFileError;
  ProgressDisplay progress(progress_style(options));
  IoResult result = write_builtin_texts(disk, names);
  if (!result.ok) {
    tell_failure("scenario-compiler: " + result.message);
    return exit_status::kFileError;
  }
  return exit_status::kSuccess;
}

int run_compile(const RunOptions& options) {
  auto once = [&] {
    // Each call builds a fresh file system and context, so every watched run starts clean.
    // --no-geometry maps to geometry flag 0.
    return compile_in_folder(options, options.no_geometry ? 0 : 1, options.delete_sources,
                             /*write_texts=*/false, options.documents);
  };
  if (!options.watch) return once().exit_status;
  return watch_and_run(source_paths(options), once);
}

}  // namespace scenario
