/*
 * Runs a language server over framed JSON-RPC. serve reads one frame at a time,
 * LanguageServer::handle checks the message's shape, dispatch sends notifications and requests on
 * to their handlers, and every reply or server notification is collected in out, which serve
 * writes back as frames before reading the next frame. Requests are refused before initialize and
 * after shutdown, and notifications other than exit are ignored before initialize. Opening,
 * changing or closing a source, or a change on disk, has the workspace recheck the affected
 * documents and republishes their diagnostics. The settings from initialize, its locale and later
 * configuration choose the position encoding, snippets, inlay hints and language.
 */
#include "lsp/server.h"

#include <algorithm>

#include "files/file_names.h"
#include "lsp/features.h"
#include "lsp/json_rpc.h"

namespace scenario {
namespace {

using Json = nlohmann::json;

// Compact JSON. With the replace error handler, invalid UTF-8 in a string is substituted instead
// of making dump throw, so writing a reply cannot fail on odd text.
std::string message_text(const Json& message) {
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string response(const Json& id, Json result) {
  return message_text({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

// An error reply always carries an id member, which is null when the request's id is missing or
// could not be read.
std::string error_response(const Json& id, int code, std::string message) {
  return message_text(
      {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", std::move(message)}}}});
}

std::string notification_text(std::string method, Json params) {
  return message_text({{"jsonrpc", "2.0"}, {"method", std::move(method)}, {"params", std::move(params)}});
}

// JSON-RPC ids may be strings, integers or null. A fractional number, a boolean, an array or an
// object is refused.
bool valid_id(const Json& id) { return id.is_string() || id.is_number_integer() || id.is_null(); }

// The setting that turns the hints on or off, wherever a client puts it:
// "inlayHints" at the top or in one section, a boolean or {"enabled": ...}.
std::optional<bool> hints_setting(const Json& settings) {
  const auto read = [](const Json& value) -> std::optional<bool> {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_object() && value.contains("enabled") && value["enabled"].is_boolean()) {
      return value["enabled"].get<bool>();
    }
    return std::nullopt;
  };
  if (!settings.is_object()) return std::nullopt;
  // A top-level inlayHints wins even when its value has the wrong shape: {"inlayHints": "yes"}
  // gives nullopt without looking into any section. Otherwise the first section that holds one
  // decides, in the order items() visits the sections.
  if (settings.contains("inlayHints")) return read(settings["inlayHints"]);
  for (const auto& [key, section] : settings.items()) {
    if (section.is_object() && section.contains("inlayHints")) return read(section["inlayHints"]);
  }
  return std::nullopt;
}

}  // namespace

LanguageServer::LanguageServer(FileSystem& disk, std::ostream& log, ServerOptions options)
    : workspace_(disk), log_(log), options_(std::move(options)) {}

// No id could be read from the frame, so the parse error goes out with a null id. The reason is
// also logged.
void LanguageServer::malformed(const std::string& why, std::vector<std::string>& out) {
  log_ << "scenario-compiler lsp: " << why << std::endl;
  out.push_back(error_response(nullptr, rpc_error::kParseError, why));
}

void LanguageServer::handle(std::string_view body, std::vector<std::string>& out) {
  // Parsing with exceptions turned off gives a discarded value instead of throwing on bad JSON.
  Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    malformed("a message that is not JSON", out);
    return;
  }
  if (message.is_array()) {
    // Batches are not part of the editor protocol.
    out.push_back(error_response(nullptr, rpc_error::kInvalidRequest, "batches are not supported"));
    return;
  }
  if (!message.is_object()) {
    out.push_back(error_response(nullptr, rpc_error::kInvalidRequest, "a message must be an object"));
    return;
  }
  const auto method = message.find("method");
  const auto id = message.find("id");
  if (method == message.end()) {
    // A response to a request of ours: the server sends none, so it is dropped.
    if (id != message.end() && (message.contains("result") || message.contains("error"))) return;
    // The id is echoed only when its type is valid, and null is sent otherwise.
    out.push_back(error_response(id != message.end() && valid_id(*id) ? *id : Json(nullptr),
                                 rpc_error::kInvalidRequest, "a message without a method"));
    return;
  }
  if (!method->is_string() || (id != message.end() && !valid_id(*id))) {
    out.push_back(error_response(id != message.end() && valid_id(*id) ? *id : Json(nullptr),
                                 rpc_error::kInvalidRequest,
                                 "the method must be a string and the id a number or a string"));
    return;
  }
  // Missing params become an empty object. A handler's at() on a field that is not there then
  // throws a JSON exception, which dispatch answers as invalid params.
  const Json params = message.contains("params") ? message["params"] : Json::object();
  // The id pointer points into message, which lives until dispatch returns.
  dispatch(method->get<std::string>(), params, id == message.end() ? nullptr : &*id, out);
}

void LanguageServer::dispatch(const std::string& method, const Json& params, const Json* id,
                              std::vector<std::string>& out) {
  // A notification never gets a reply, even when it fails. Its errors are only logged, because the
  // client has no id to match an error against.
  if (id == nullptr) {
    try {
      notification(method, params, out);
    } catch (const std::exception& error) {
      log_ << "scenario-compiler lsp: " << method << ": " << error.what() << std::endl;
    }
    return;
  }
  // The order of these checks matters. Before initialize, everything except initialize is refused.
  // A second initialize is refused. After shutdown, every request is refused, including a second
  // shutdown.
  if (!initialized_ && method != "initialize") {
    out.push_back(error_response(*id, rpc_error::kServerNotInitialized, "the server is not initialized"));
    return;
  }
  if (initialized_ && method == "initialize") {
    out.push_back(error_response(*id, rpc_error::kInvalidRequest, "the server is already initialized"));
    return;
  }
  if (shut_down_) {
    out.push_back(error_response(*id, rpc_error::kInvalidRequest, "the server is shut down"));
    return;
  }
  try {
    // request clears known for a method it does not handle, so that case is answered as method not
    // found rather than with a null result.
    bool known = true;
    Json result = request(method, params, out, known);
    if (!known) {
      out.push_back(error_response(*id, rpc_error::kMethodNotFound, "no method '" + method + "'"));
      return;
    }
    out.push_back(response(*id, std::move(result)));
  } catch (const Json::exception& error) {
    out.push_back(error_response(*id, rpc_error::kInvalidParams, error.what()));
  } catch (const std::exception& error) {
    out.push_back(error_response(*id, rpc_error::kInternalError, error.what()));
  }
}

LanguageServer::Json LanguageServer::request(const std::string& method, const Json& params,
                                             std::vector<std::string>& out, bool& known) {
  (void)out;
  if (method == "initialize") return initialize(params);
  if (method == "shutdown") {
    shut_down_ = true;
    return nullptr;
  }
  if (method == "textDocument/codeAction") return code_actions(params);
  if (method == "textDocument/definition") return definition(params);
  Document* document = nullptr;
  const bool on_document = method == "textDocument/inlayHint" || method == "textDocument/hover" ||
                           method == "textDocument/completion" ||
                           method == "textDocument/signatureHelp" ||
                           method == "textDocument/documentSymbol" ||
                           method == "textDocument/formatting";
  if (!on_document) {
    known = false;
    return nullptr;
  }
  // A document that is not open gives an empty array for the methods that answer with a list, and
  // null for the others.
  document = document_of(params);
  if (method == "textDocument/documentSymbol") {
    return document == nullptr ? Json::array() : document_symbols(*document, encoding_);
  }
  if (method == "textDocument/inlayHint") {
    if (document == nullptr || !inlay_hints_) return Json::array();
    const Json& range = params.at("range");
    // LSP lines are 0-based and the document's lines are 1-based. Clamping first stops a huge or
    // negative client value from overflowing: -5 becomes -1 and then 0, and anything from
    // INT32_MAX up becomes INT32_MAX.
    const auto line_of = [](const Json& position) {
      return static_cast<std::int32_t>(
          std::clamp<std::int64_t>(client_whole_number(position.at("line")), -1, INT32_MAX - 1) + 1);
    };
    return inlay_hints(*document, line_of(range.at("start")), line_of(range.at("end")), encoding_,
                       options_.language);
  }
  if (method == "textDocument/formatting") {
    return document == nullptr ? Json::array() : formatting_edits(*document, encoding_);
  }
  if (document == nullptr) return method == "textDocument/completion" ? Json::array() : Json(nullptr);
  // This is the client position converted, in the negotiated encoding, to a 1-based line and
  // column of the stored text.
  const auto [line, column] = document->place(params.at("position"), encoding_);
  if (method == "textDocument/hover") {
    return hover(*document, line, column, encoding_, workspace_.compiled_grid(*document),
                 options_.language);
  }
  if (method == "textDocument/completion") {
    return completion(*document, line, column, encoding_, snippets_, options_.language);
  }
  // Of the listed methods, only signatureHelp is left at this point.
  return signature_help(*document, line, column, options_.language);
}

// The Italian explanations link is used only when the language is Italian and such a link was
// given. Every other case uses the default link.
std::string LanguageServer::explanations_uri() const {
  if (options_.language == Language::italian && !options_.italian_explanations_uri.empty()) {
    return options_.italian_explanations_uri;
  }
  return options_.explanations_uri;
}

void LanguageServer::notification(const std::string& method, const Json& params,
                                  std::vector<std::string>& out) {
  // exit is honoured even before initialize, so serve's loop can always be stopped.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_) return;
  if (method == "initialized") return initialized(out);
  if (method == "textDocument/didOpen") return open(params, out);
  if (method == "textDocument/didChange") return change(params, out);
  if (method == "textDocument/didClose") return close(params, out);
  if (method == "workspace/didChangeConfiguration") {
    if (params.contains("settings")) configure(params["settings"]);
    return;
  }
  if (method == "workspace/didChangeWatchedFiles") {
    // A source changed on disk (by fmt, git, another editor): what was
    // checked against it is stale, in every open scenario.
    workspace_.changed_on_disk();
    // Every open scenario is rechecked, and the diagnostics of each document the recheck returns
    // are published again.
    return publish(workspace_.recheck_all(options_.language), out);
  }
  // "didSave", "$/cancelRequest", "$/setTrace" and the rest
  // need nothing: every request is answered before the next message is read.
}

// initialized_ is set at once, so the notifications that follow this answer are no longer dropped.
LanguageServer::Json LanguageServer::initialize(const Json& params) {
  initialized_ = true;
  const Json* encodings = nullptr;
  if (params.contains("capabilities") && params["capabilities"].contains("general") &&
      params["capabilities"]["general"].contains("positionEncodings")) {
    encodings = &params["capabilities"]["general"]["positionEncodings"];
  }
  // UTF-16 is the protocol's default. UTF-8 is chosen when the client lists it anywhere among the
  // encodings it offers.
  encoding_ = PositionEncoding::utf16;
  if (encodings != nullptr && encodings->is_array()) {
    for (const Json& offered : *encodings) {
      if (offered == "utf-8") encoding_ = PositionEncoding::utf8;
    }
  }
  // Only a boolean true at the end of the whole path counts. A missing key or a non-object along
  // the way gives false.
  const auto capability = [&](std::initializer_list<const char*> path) {
    const Json* at = &params;
    for (const char* key : path) {
      if (!at->is_object() || !at->contains(key)) return false;
      at = &(*at)[key];
    }
    return at->is_boolean() && at->get<bool>();
  };
  snippets_ = capability({"capabilities", "textDocument", "completion", "completionItem", "snippetSupport"});
  watch_registration_ =
      capability({"capabilities", "workspace", "didChangeWatchedFiles", "dynamicRegistration"});
  // initializationOptions is read with the same rules as a later didChangeConfiguration, so hints
  // can be set either way.
  if (params.contains("initializationOptions")) configure(params["initializationOptions"]);
  // The editor's own language, where it names one of ours ("it", "it-CH",
  // "en-US"); any other keeps the environment's.
  if (params.contains("locale") && params["locale"].is_string()) {
    const std::string locale = params["locale"].get<std::string>();
    // The prefix check takes "it", "it-CH" and "italian" alike. A locale with neither prefix keeps
    // the language the options came with.
    if (locale.starts_with("it")) options_.language = Language::italian;
    if (locale.starts_with("en")) options_.language = Language::english;
  }
  return {{"capabilities",
           {{"positionEncoding", encoding_ == PositionEncoding::utf8 ? "utf-8" : "utf-16"},
            {"textDocumentSync", {{"openClose", true}, {"change", 1}}},
            {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
            {"inlayHintProvider", true},
            {"hoverProvider", true},
            {"completionProvider", {{"triggerCharacters", {"["}}}},
            {"signatureHelpProvider", {{"triggerCharacters", {","}}, {"retriggerCharacters", {" "}}}},
            {"documentSymbolProvider", true},
            {"definitionProvider", true},
            {"documentFormattingProvider", true}}},
          {"serverInfo", {{"name", "scenario-compiler"}, {"version", options_.version}}}};
}

void LanguageServer::configure(const Json& settings) {
  // Only inlay hints are configurable, and a settings object without a readable value leaves the
  // current choice as it is.
  if (const std::optional<bool> hints = hints_setting(settings)) inlay_hints_ = *hints;
}

void LanguageServer::initialized(std::vector<std::string>& out) {
  // Only a client that allows dynamic registration is asked to watch files. Otherwise changes on
  // disk are never reported.
  if (!watch_registration_) return;
  // The sources on disk, for a change made outside the editor; the answer
  // to this request needs nothing done.
  const Json watchers = Json::array({{{"globPattern", "**/*_linea.txt"}}, {{"globPattern", "**/*-.txt"}}});
  out.push_back(message_text(
      {{"jsonrpc", "2.0"},
       {"id", "scenario-compiler/" + std::to_string(next_request_id_++)},
       {"method", "client/registerCapability"},
       {"params",
        {{"registrations",
          {{{"id", "scenario-sources"},
            {"method", "workspace/didChangeWatchedFiles"},
            {"registerOptions", {{"watchers", watchers}}}}}}}}}));
}

Document* LanguageServer::document_of(const Json& params) {
  // A params object without textDocument.uri throws a JSON exception here, which is answered as
  // invalid params for a request and logged for a notification.
  return workspace_.find(params.at("textDocument").at("uri").get<std::string>());
}

void LanguageServer::open(const Json& params, std::vector<std::string>& out) {
  const Json& item = params.at("textDocument");
  Document* opened = workspace_.open(item.at("uri").get<std::string>(),
                                     item.at("text").get<std::string>(),
                                     item.contains("version") ? client_whole_number(item["version"]) : 0);
  if (opened != nullptr) publish(workspace_.recheck(*opened, options_.language), out);
}

void LanguageServer::change(const Json& params, std::vector<std::string>& out) {
  std::vector<TextChange> changes;
  for (const Json& change : params.at("contentChanges")) {
    TextChange one{std::nullopt, change.at("text").get<std::string>()};
    if (change.contains("range")) {
      const auto position = [](const Json& at) {
        return ClientPosition{client_whole_number(at.at("line")), client_whole_number(at.at("character"))};
      };
      // Ranges stay as client positions. The workspace converts them using the current encoding,
      // since the earlier changes in the list can move the text they refer to.
      one.range = {position(change["range"].at("start")), position(change["range"].at("end"))};
    }
    changes.push_back(std::move(one));
  }
  std::optional<std::int64_t> version;
  if (const Json& changed = params.at("textDocument"); changed.contains("version")) {
    version = client_whole_number(changed["version"]);
  }
  Document* document = workspace_.change(params.at("textDocument").at("uri").get<std::string>(),
                                         changes, version, encoding_);
  if (document != nullptr) publish(workspace_.recheck(*document, options_.language), out);
}

void LanguageServer::close(const Json& params, std::vector<std::string>& out) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  // closed is owned here, so its folder and name stay valid while the trains that read it are
  // rechecked.
  const std::unique_ptr<Document> closed = workspace_.close(uri);
  if (closed == nullptr) return;
  // An empty list clears the closed document's diagnostics from the editor, which would otherwise
  // keep showing them.
  out.push_back(notification_text("textDocument/publishDiagnostics",
                                  {{"uri", uri}, {"diagnostics", Json::array()}}));
  // The open trains of a closed line source read it from the disk now.
  if (closed->name.kind == SourceKind::line) {
    for (Document* train : workspace_.open_trains(closed->folder, closed->name.base_name)) {
      publish(workspace_.recheck(*train, options_.language), out);
    }
  }
}

void LanguageServer::publish(const Rechecked& checked, std::vector<std::string>& out) {
  // Errors about files go only to the log and are never published, since they belong to no open
  // document.
  for (const std::string& error : checked.file_errors) log_ << "scenario-compiler lsp: " << error << std::endl;
  for (const Document* document : checked.documents) publish(*document, out);
}

FindingPlaces LanguageServer::finding_places(const Document& document) {
  FindingPlaces places;
  places.encoding = encoding_;
  places.explanations_uri = explanations_uri();
  places.language = options_.language;
  // Both callbacks capture document by reference, so the places must not outlive it. A file that
  // is open in the editor is linked by its editor uri, and any other file by the uri of its path
  // in the document's folder.
  places.uri_of_file = [this, &document](const std::string& file) {
    if (const Document* open = workspace_.open_source(document.folder, file)) return open->uri;
    return uri_of_path(join_path(document.folder, file));
  };
  places.open_document = [this, &document](const std::string& file) -> const Document* {
    return workspace_.open_source(document.folder, file);
  };
  return places;
}

void LanguageServer::publish(const Document& document, std::vector<std::string>& out) {
  out.push_back(notification_text(
      "textDocument/publishDiagnostics",
      {{"uri", document.uri}, {"version", document.version},
       {"diagnostics", editor_diagnostics(document, finding_places(document))}}));
}

LanguageServer::Json LanguageServer::code_actions(const Json& params) {
  Json actions = Json::array();
  const Document* document = document_of(params);
  if (document == nullptr) return actions;
  const Json& context = params.at("context");
  // Without only, every action is wanted. An empty kind is accepted as well as quickfix.
  if (context.contains("only") && context["only"].is_array()) {
    const Json& only = context["only"];
    const bool wanted = std::any_of(only.begin(), only.end(), [](const Json& kind) {
      return kind == "quickfix" || kind == "";
    });
    if (!wanted) return actions;
  }
  for (const Json& diagnostic : context.at("diagnostics")) {
    Json fix;
    if (diagnostic.contains("data") && diagnostic["data"].is_object() &&
        diagnostic["data"].contains("fix")) {
      // The fix stored in the published diagnostic's data is sent back as it is, already in client
      // edits.
      fix = diagnostic["data"]["fix"];
    } else {
      // A client that keeps no "data": the finding published at that range.
      for (const Diagnostic& finding : document->findings) {
        // A finding matches by its id and by its exact published range. The first match ends the
        // search even when fix_of finds no fix for it.
        if (!diagnostic.contains("code") || diagnostic["code"] != finding.id ||
            finding_range(finding, *document, encoding_) != diagnostic.at("range")) {
          continue;
        }
        if (const std::optional<SourceFix> found = fix_of(finding, *document, options_.language)) {
          Json edits = Json::array();
          for (const SourceEdit& edit : found->edits) edits.push_back(text_edit(edit, *document, encoding_));
          fix = {{"title", found->title}, {"edits", std::move(edits)}};
        }
        break;
      }
      // A diagnostic without a fix gives no action, so the list can be shorter than the
      // diagnostics.
      if (fix.is_null()) continue;
    }
    // One action is made per diagnostic, with all of its edits applied to this document's uri.
    actions.push_back({{"title", fix.at("title")},
                       {"kind", "quickfix"},
                       {"diagnostics", {diagnostic}},
                       {"isPreferred", true},
                       {"edit", {{"changes", {{document->uri, fix.at("edits")}}}}}});
  }
  return actions;
}

LanguageServer::Json LanguageServer::definition(const Json& params) {
  const Document* document = document_of(params);
  if (document == nullptr) return nullptr;
  const auto [line, column] = document->place(params.at("position"), encoding_);
  Json locations = Json::array();
  // From a finding to the other places it names.
  const Json published = editor_diagnostics(*document, finding_places(*document));
  // The document's lines are 0-based in their vector and line is 1-based. The column is converted
  // to the client's units, so it compares directly with the published ranges.
  const std::int32_t units =
      units_of(document->lines[static_cast<std::size_t>(line) - 1], column - 1, encoding_);
  for (const Json& diagnostic : published) {
    const Json& range = diagnostic["range"];
    // Only findings that start on the cursor's line and name other places are considered. The
    // cursor matches from the range's start character to its end character, both included, so a
    // cursor just past the finding still counts.
    if (range["start"]["line"] != line - 1 || !diagnostic.contains("relatedInformation")) continue;
    if (units < range["start"]["character"].get<std::int32_t>() ||
        units > range["end"]["character"].get<std::int32_t>()) {
      continue;
    }
    for (const Json& related : diagnostic["relatedInformation"]) locations.push_back(related["location"]);
  }
  // Only a train source falls back to the line source, and only when no finding has given a place.
  if (!locations.empty() || document->name.kind != SourceKind::train) return locations;
  // From a train's position to what stands there in the line source.
  const std::unique_ptr<Document> line_source = workspace_.line_source_of(*document);
  if (line_source == nullptr) return locations;
  return line_places_of(*document, line, column, *line_source, encoding_);
}

int serve(std::istream& in, std::ostream& out, std::ostream& log, FileSystem& disk,
          ServerOptions options) {
  LanguageServer server(disk, log, std::move(options));
  FrameReader reader(in);
  std::string body;
  std::vector<std::string> replies;
  // exit, or the end of the input, ends the loop. exit_status then gives the process's result.
  while (!server.exited()) {
    replies.clear();
    const FrameRead read = reader.read(body);
    // At the end of the input, the server is told and no further frame is read or written.
    if (read == FrameRead::end) {
      server.end_of_input();
      break;
    }
    if (read == FrameRead::malformed) {
      server.malformed(reader.fault(), replies);
    } else {
      server.handle(body, replies);
    }
    // All of a message's replies are written only after it has been fully handled, in the order
    // they were produced.
    for (const std::string& reply : replies) write_frame(out, reply);
  }
  return server.exit_status();
}

}  // namespace scenario
