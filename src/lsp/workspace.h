#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/file_system.h"
#include "language/language.h"
#include "lsp/document.h"
#include "lsp/overlay_file_system.h"
#include "lsp/text_coding.h"
#include "model/cell_grid.h"

namespace scenario {

/// One change of an open text: the whole text, or the text of a range.
struct TextChange {
  std::optional<std::pair<ClientPosition, ClientPosition>> range;
  std::string text;
};

/// What checking a scenario again gave: the open sources whose findings it
/// set, in the order to publish them, and the files that could not be read.
struct Rechecked {
  std::vector<Document*> documents;
  std::vector<std::string> file_errors;
};

/// The sources open in the editor over the files of the disk: opening,
/// changing and closing them, which train goes with which line source, the
/// check that gives each its findings, and the compiled model of a scenario
/// kept until something changes. It knows nothing of the protocol.
class Workspace {
 public:
  explicit Workspace(FileSystem& disk) : files_(disk) {}

  /// Opens the source a "file:" URI names; nullptr when it names none.
  Document* open(const std::string& uri, std::string text, std::int64_t version);
  /// Applies the changes in order; nullptr when the URI is not open.
  Document* change(const std::string& uri, const std::vector<TextChange>& changes,
                   std::optional<std::int64_t> version, PositionEncoding encoding);
  /// Closes a source; the closed document, or nullptr when it was not open.
  std::unique_ptr<Document> close(const std::string& uri);

  /// A file of the disk changed under the editor (saved by another program):
  /// what was compiled from it is stale.
  void changed_on_disk() { grids_.clear(); }

  Document* find(const std::string& uri);
  /// The open source of `file` in `folder`, nullptr when it is not open.
  Document* open_source(const std::string& folder, const std::string& file);
  /// The open train sources of a line source's scenario.
  std::vector<Document*> open_trains(const std::string& folder, const std::string& base);
  /// Every open source, in the order of their URIs.
  std::vector<Document*> documents();

  /// Checks the scenario of `document` and gives every open source the
  /// findings that belong to it: a train, or a line source and its open
  /// trains. A finding on a whole source that is not open (a missing line
  /// source) goes to the top of the train.
  Rechecked recheck(const Document& document, Language language);
  /// Every open scenario checked again, each once.
  Rechecked recheck_all(Language language);

  /// The cell grid a compile of the document's scenario builds; nullptr when
  /// it builds none.
  const CellGrid* compiled_grid(const Document& document);
  /// The line source of a train: the open one, else the one on disk; nullptr
  /// when it cannot be read.
  std::unique_ptr<Document> line_source_of(const Document& train);

 private:
  /// A train number to check a line source with: an open train's, else one
  /// on disk beside it, else the default.
  std::string train_for(const Document& line);
  void check_pair(const std::string& folder, const std::string& base, const std::string& train,
                  Document* line, Document* train_document, Language language, Rechecked& out);

  OverlayFileSystem files_;
  Cp1252Encoder encoder_;
  std::map<std::string, std::unique_ptr<Document>> documents_;  // by URI
  std::map<std::string, std::optional<CellGrid>> grids_;         // by scenario, until a change
};

}  // namespace scenario
