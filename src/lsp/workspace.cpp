/*
 * Keeps the sources open in the editor as Documents keyed by URI, over an overlay file system
 * through which checks and compiles read the editor's text in place of the disk's. Open, change
 * and close each push a document's encoded bytes into the overlay or withdraw them, and empty the
 * grid cache so the next compiled_grid builds again. recheck runs check_sources once per
 * line-and-train pair and sorts the findings into the open documents they belong to. recheck_all
 * does this for every open scenario, giving each document once. A line source is matched to its
 * trains by folder and base name.
 */
#include "lsp/workspace.h"

#include <algorithm>
#include <set>

#include "check/check.h"
#include "files/file_names.h"
#include "output/cp1252.h"
#include "sources/build_model.h"

namespace scenario {

// Returns nullptr when the URI yields no path, or when the bare file name parses as no source
// name, as for "notes.txt". Opening a URI that is already open replaces its document, and the old
// one is freed with its unique_ptr.
Document* Workspace::open(const std::string& uri, std::string text, std::int64_t version) {
  const std::optional<std::string> path = path_of_uri(uri);
  if (!path) return nullptr;
  const std::string file = bare_name(*path);
  const std::optional<SourceName> name = source_name_of(file);
  if (!name) return nullptr;
  auto document = std::make_unique<Document>();
  document->uri = uri;
  // The folder keeps its trailing separator: "/s/Orvale_Varcona_593-.txt" gives "/s/", the form
  // that open_source and open_trains compare.
  document->folder = path->substr(0, path->size() - file.size());
  document->path = join_path(document->folder, file);
  document->name = *name;
  document->version = version;
  // set_text comes first because the overlay takes the bytes it encoded. Any cached grid could
  // have read this file, so all of them are dropped.
  document->set_text(std::move(text), encoder_);
  files_.open(document->path, document->encoded.bytes);
  grids_.clear();
  Document* opened = document.get();
  documents_[uri] = std::move(document);
  return opened;
}

// Applies the changes to a working copy in order, each to the text the previous one left, and
// stores the result only after the last change.
Document* Workspace::change(const std::string& uri, const std::vector<TextChange>& changes,
                            std::optional<std::int64_t> version, PositionEncoding encoding) {
  Document* document = find(uri);
  if (document == nullptr) return nullptr;
  std::string text = document->text;
  for (const TextChange& change : changes) {
    // A whole-text change replaces the working copy, and later range changes apply to that new
    // text.
    if (!change.range) {
      text = change.text;
      continue;
    }
    // An edit of a range, though the server asks for whole texts.
    Document current;
    // Rebuilt for every range change, so that its lines and place() see the text as the previous
    // change left it.
    current.name = document->name;
    current.set_text(text, encoder_);
    // Turns a client position into a byte offset. place() gives a 1-based line and column, and the
    // offset is where that row starts in the text plus the UTF-8 length of the row before the
    // column. An empty text gives 0.
    const auto offset = [&](ClientPosition position) {
      const auto [line, column] = current.place(position, encoding);
      if (current.lines.empty()) return std::size_t{0};
      const std::string_view row = current.lines[static_cast<std::size_t>(line) - 1];
      return static_cast<std::size_t>(row.data() - current.text.data()) +
             static_cast<std::size_t>(units_of(row, column - 1, PositionEncoding::utf8));
    };
    const std::size_t start = offset(change.range->first);
    // The end is held at or after the start, so a reversed range inserts at the start and cuts
    // nothing.
    const std::size_t end = std::max(start, offset(change.range->second));
    // For "abcdef" with start 2, end 4 and text "XY", this gives "abXYef".
    text = current.text.substr(0, start) + change.text + current.text.substr(end);
  }
  // A change without a version keeps the old one. As in open, the overlay gets the new bytes and
  // every grid is dropped.
  if (version) document->version = *version;
  document->set_text(std::move(text), encoder_);
  files_.open(document->path, document->encoded.bytes);
  grids_.clear();
  return document;
}

// Withdrawing the path from the overlay lets checks see the disk's file again. A URI that is not
// open gives nullptr, so a second close of the same URI does too.
std::unique_ptr<Document> Workspace::close(const std::string& uri) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) return nullptr;
  std::unique_ptr<Document> closed = std::move(found->second);
  documents_.erase(found);
  files_.close(closed->path);
  grids_.clear();
  return closed;
}

Document* Workspace::find(const std::string& uri) {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : found->second.get();
}

// Scans every open document for the full path, joined the same way open joined it.
Document* Workspace::open_source(const std::string& folder, const std::string& file) {
  const std::string path = join_path(folder, file);
  for (auto& [uri, document] : documents_) {
    if (document->path == path) return document.get();
  }
  return nullptr;
}

// Gives the trains in URI order; recheck and train_for take the first one as the line's partner.
std::vector<Document*> Workspace::open_trains(const std::string& folder, const std::string& base) {
  std::vector<Document*> trains;
  for (auto& [uri, document] : documents_) {
    if (document->folder == folder && document->name.kind == SourceKind::train &&
        document->name.base_name == base) {
      trains.push_back(document.get());
    }
  }
  return trains;
}

std::vector<Document*> Workspace::documents() {
  std::vector<Document*> all;
  for (auto& [uri, document] : documents_) all.push_back(document.get());
  return all;
}

// Tries the first open train, then the folder listing's first train file with the same base. A
// listing that fails or holds no such train gives kDefaultTrainNumber.
std::string Workspace::train_for(const Document& line) {
  const std::vector<Document*> trains = open_trains(line.folder, line.name.base_name);
  if (!trains.empty()) return trains.front()->name.train_number;
  if (const auto names = files_.list_folder(line.folder)) {
    for (const std::string& name : *names) {
      const std::optional<SourceName> source = source_name_of(name);
      if (source && source->kind == SourceKind::train && source->base_name == line.name.base_name) {
        return source->train_number;
      }
    }
  }
  return kDefaultTrainNumber;
}

Rechecked Workspace::recheck(const Document& document, Language language) {
  Rechecked out;
  const std::string& folder = document.folder;
  const std::string& base = document.name.base_name;
  // A train is checked once with its own number. No line document is passed, so the line source's
  // findings are not set here even when it is open. The train document itself is found again by
  // its path, as a non-const pointer.
  if (document.name.kind == SourceKind::train) {
    check_pair(folder, base, document.name.train_number, nullptr,
               open_source(folder, bare_name(document.path)), language, out);
    return out;
  }
  // A line source: its findings from the check with its first open train,
  // and every open train checked again against it.
  Document* line = open_source(folder, scenario_file_names("", base, "").line_source);
  const std::vector<Document*> trains = open_trains(folder, base);
  // With no open train, the line is checked against a train number from train_for, and only its
  // own findings are kept.
  if (trains.empty()) {
    check_pair(folder, base, train_for(document), line, nullptr, language, out);
    return out;
  }
  // check_pair clears the line's findings before filling them, so only the first train's check
  // gets the line; passing it every time would leave just the last train's findings. The output
  // holds the line, then each train.
  for (std::size_t k = 0; k < trains.size(); ++k) {
    check_pair(folder, base, trains[k]->name.train_number, k == 0 ? line : nullptr, trains[k],
               language, out);
  }
  return out;
}

// Line sources go first, so the trains they check are marked done and are not checked again alone.
// Trains whose line source is not open are checked in the second pass. A document is published
// once, by pointer, but the file errors of every check are all kept.
Rechecked Workspace::recheck_all(Language language) {
  Rechecked all;
  std::set<const Document*> done;
  const auto take = [&](Rechecked one) {
    for (Document* document : one.documents) {
      if (done.insert(document).second) all.documents.push_back(document);
    }
    for (std::string& error : one.file_errors) all.file_errors.push_back(std::move(error));
  };
  // The line sources first: each checks its open trains too.
  for (Document* document : documents()) {
    if (document->name.kind == SourceKind::line) take(recheck(*document, language));
  }
  for (Document* document : documents()) {
    if (!done.contains(document)) take(recheck(*document, language));
  }
  return all;
}

void Workspace::check_pair(const std::string& folder, const std::string& base,
                           const std::string& train, Document* line, Document* train_document,
                           Language language, Rechecked& out) {
  // options_for turns off source deletion, so the check reads through the overlay and removes
  // nothing.
  CheckResult result = check_sources(files_, options_for(folder, base, train, false, language));
  if (result.file_error) out.file_errors.push_back(*result.file_error);
  const ScenarioFileNames names = scenario_file_names("", base, train);
  const std::string& line_file = names.line_source;
  const std::string& train_file = names.train_source;
  // This asks whether the line is open, not whether it was passed. For a train checked alone while
  // its line is open, whole-source findings on the line go nowhere rather than to the train.
  const bool line_is_open = open_source(folder, line_file) != nullptr;
  // Findings are cleared even when the check yields nothing. The train's run is replaced by this
  // check's run, null included, so a train whose line source is gone has no run.
  if (line != nullptr) line->findings.clear();
  if (train_document != nullptr) {
    train_document->findings.clear();
    train_document->run = std::move(result.run);
  }
  // Findings on other files are dropped. So are line findings when no line document was passed,
  // unless they are whole-source findings of a line that is not open.
  for (Diagnostic& finding : result.diagnostics) {
    const bool on_line = finding.where && finding.where->file == line_file;
    if (on_line && line != nullptr) {
      line->findings.push_back(std::move(finding));
    } else if (train_document != nullptr &&
               (!finding.where || finding.where->file == train_file ||
                (on_line && !line_is_open && finding.where->line < 1))) {
      // Findings of no source text, or of a whole line source the editor
      // does not hold (missing, unreadable), show at the train's top.
      train_document->findings.push_back(std::move(finding));
    }
  }
  if (line != nullptr) out.documents.push_back(line);
  if (train_document != nullptr) out.documents.push_back(train_document);
}

// Caches grids by folder, base and train, joined with newlines; a train uses its own number, a
// line source the one train_for picks. A build that makes no grid is cached as empty too, so it
// gives nullptr until a change clears the cache. Clearing the cache also invalidates any pointer
// returned before.
const CellGrid* Workspace::compiled_grid(const Document& document) {
  const std::string train = document.name.kind == SourceKind::train ? document.name.train_number
                                                                    : train_for(document);
  const std::string key = document.folder + '\n' + document.name.base_name + '\n' + train;
  auto found = grids_.find(key);
  if (found == grids_.end()) {
    // The model a compile builds, without the plan geometry (which changes
    // no cell) and without writing or deleting anything.
    BuildOptions options = options_for(document.folder, document.name.base_name, train, false);
    options.geometry_flag = 0;
    BuildContext context(files_, options);
    build_model(context);
    found = grids_.emplace(key, std::move(context.state.grid)).first;
  }
  return found->second ? &*found->second : nullptr;
}

// Hands back a Document the caller owns. An open line source is copied by encoding its text again,
// without its version or findings. Otherwise the file is read through the overlay and decoded from
// CP1252 to UTF-8; a failed read gives nullptr.
std::unique_ptr<Document> Workspace::line_source_of(const Document& train) {
  const std::string file = scenario_file_names("", train.name.base_name, "").line_source;
  if (const Document* open = open_source(train.folder, file)) {
    auto copy = std::make_unique<Document>();
    copy->uri = open->uri;
    copy->path = open->path;
    copy->folder = open->folder;
    copy->name = open->name;
    copy->set_text(open->text, encoder_);
    return copy;
  }
  const std::string path = join_path(train.folder, file);
  std::string bytes;
  if (!files_.read(path, bytes).ok) return nullptr;
  auto document = std::make_unique<Document>();
  document->uri = uri_of_path(path);
  document->path = path;
  document->folder = train.folder;
  document->name = SourceName{SourceKind::line, train.name.base_name, ""};
  document->set_text(cp1252_to_utf8(bytes), encoder_);
  return document;
}

}  // namespace scenario
