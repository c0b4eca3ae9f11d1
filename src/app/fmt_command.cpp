// The command `fmt`: the sources rewritten in their canonical layout.

#include "app/fmt_command.h"

#include <iostream>

#include "app/commands.h"
#include "files/file_names.h"
#include "format/format_source.h"
#include "language/translate.h"

namespace scenario {
// The kind comes only from the role of the bare file name: a name with no role, or with a role
// other than line or train source, gives no kind, and format_files then refuses with a usage
// status.
std::optional<SourceKind> source_kind_of(const std::string& path) {
  const std::optional<FileNameRole> named = file_role(bare_name(path));
  if (!named) return std::nullopt;
  if (named->role == FileRole::line_source) return SourceKind::line;
  if (named->role == FileRole::train_source) return SourceKind::train;
  return std::nullopt;
}

// With no files given, the line and train sources named from dir, base name and train number are
// formatted. The result is kFileError if any read or write failed, even when check mode also found
// unformatted files; otherwise it is kBuildStatus for an unformatted file in check mode, else
// kSuccess.
int format_files(FileSystem& files, const FmtOptions& options, std::ostream& out,
                 std::ostream& err) {
  std::vector<std::string> paths = options.files;
  if (paths.empty()) {
    const ScenarioFileNames names =
        scenario_file_names(options.dir, options.base_name, options.train_number);
    paths = {names.line_source, names.train_source};
  }
  // Every name is checked before any file is touched.
  for (const std::string& path : paths) {
    if (!source_kind_of(path)) {
      err << "scenario-compiler: "
          << trf(options.language,
                 "{1}: not a source name (a line source ends in \"_linea.txt\", a train source "
                 "in \"-.txt\")",
                 {path})
          << std::endl;
      return exit_status::kUsage;
    }
  }
  bool file_error = false;
  bool unformatted = false;
  // A failed read or write is reported and the loop goes on, so the remaining files are still
  // formatted.
  for (const std::string& path : paths) {
    std::string text;
    if (IoResult read = files.read(path, text); !read.ok) {
      err << "scenario-compiler: " << read.message << std::endl;
      file_error = true;
      continue;
    }
    // The kind is present here because every path passed the name check above.
    const std::string formatted = format_source(text, *source_kind_of(path));
    // A file already in the canonical layout is neither reported nor rewritten.
    if (formatted == text) continue;
    // Check mode writes nothing; it names the file on out rather than err.
    if (options.check) {
      out << trf(options.language,
                 "{1}: not in the canonical layout (scenario-compiler fmt rewrites it)", {path})
          << std::endl;
      unformatted = true;
      continue;
    }
    if (IoResult written = files.replace(path, formatted); !written.ok) {
      err << "scenario-compiler: " << written.message << std::endl;
      file_error = true;
    }
  }
  if (file_error) return exit_status::kFileError;
  return unformatted ? exit_status::kBuildStatus : exit_status::kSuccess;
}

// The same work on the real disk and the standard streams; format_files takes them as parameters
// so it can run on other file systems and streams.
int run_fmt(const FmtOptions& options) {
  DiskFileSystem disk;
  return format_files(disk, options, std::cout, std::cerr);
}

}  // namespace scenario
