/*
 * Drives the language server in memory through framed JSON-RPC streams and checks its replies.
 * check_lsp_properties puts fixed opening frames before any fuzz input: "initialize", then the
 * opening of the fixed line and train sources. It requires well-formed replies, every request
 * answered once, openings answered as in the cached first run, and no file written.
 * check_lsp_over_sources runs a scripted session over two sources. It compares the published
 * diagnostics with check_in_memory's findings, sends requests across each line, and requires the
 * formatting edits to give format_source's text.
 */
#include "testing/lsp_properties.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>
#include <variant>
#include <vector>

#include "files/file_names.h"
#include "format/format_source.h"
#include "lsp/json_rpc.h"
#include "lsp/server.h"
#include "model/build_context.h"
#include "output/cp1252.h"
#include "testing/check_properties.h"
#include "testing/compile_properties.h"
#include "testing/memory_file_system.h"

namespace scenario::testing {
namespace {

using Json = nlohmann::json;

// Returns the body with the framing write_frame adds, as a string to append to a stream.
std::string framed(std::string_view body) {
  std::ostringstream out;
  write_frame(out, body);
  return out.str();
}

// Builds a didOpen notification at version 1. It carries no id, so no response to it is expected.
std::string open_message(const char* uri, std::string_view text) {
  return Json{{"jsonrpc", "2.0"},
              {"method", "textDocument/didOpen"},
              {"params", {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", 1},
                                            {"text", std::string(text)}}}}}}
      .dump();
}

// The frames every stream starts with: "initialize" (a request of id 0),
// then the opening of the fixed sources. Made once: they are the same for
// every input.
constexpr int kOpeningFrames = 3;
// "initialize" is the only request among the openings, so answer_openings demands an answer only
// in frame 0.
constexpr int kInitializeId = 0;
const std::string& opening_frames() {
  // Built by the lambda on the first call. Every later call returns the same string.
  static const std::string frames = [] {
    std::string stream = framed(Json{{"jsonrpc", "2.0"},
                                     {"id", kInitializeId},
                                     {"method", "initialize"},
                                     {"params", {{"capabilities", Json::object()}}}}
                                    .dump());
    // The fixed sources are plain ASCII: their bytes are their UTF-8 text.
    stream += framed(open_message("file:///fuzz/F_linea.txt", fixed_line_source()));
    stream += framed(open_message("file:///fuzz/F_1-.txt", fixed_train_source()));
    return stream;
  }();
  return frames;
}

// A reply that is not well-formed JSON-RPC, or a second answer to the request
// of the frame it replies to.
std::optional<std::string> reply_fault(const Json& sent, const std::string& reply,
                                       const std::optional<Json>& request_id, bool& answered) {
  // Unparsable replies come back from the parse as a discarded value, which is not an object, so
  // they are refused here.
  if (!sent.is_object() || sent.value("jsonrpc", "") != "2.0") return "a malformed reply: " + reply;
  const bool is_response = sent.contains("id");
  // Exactly one of "id" and "method" must be present. A reply with both or neither is refused.
  if (is_response == sent.contains("method")) return "neither response nor notification: " + reply;
  if (is_response && sent.contains("result") == sent.contains("error")) {
    return "a response needs a result or an error: " + reply;
  }
  // `answered` outlives one reply, so a second response carrying the tracked id in the same batch
  // is caught.
  if (is_response && request_id && sent["id"] == *request_id) {
    if (answered) return "a request answered twice";
    answered = true;
  }
  return std::nullopt;
}

std::optional<std::string> reply_fault(const std::string& reply, const std::optional<Json>& request_id,
                                       bool& answered) {
  // Parses without a callback and with exceptions off, so bad JSON reaches the checks instead of
  // throwing.
  return reply_fault(Json::parse(reply, nullptr, false), reply, request_id, answered);
}

struct OpeningReplies {
  std::vector<std::vector<std::string>> replies;  // a list for each opening frame
  std::optional<std::string> fault;
};

// Runs the opening frames once through a fresh server, recording each frame's replies and the
// first fault. check_lsp_properties compares later streams against these.
OpeningReplies answer_openings() {
  OpeningReplies openings;
  MemoryFileSystem disk;
  std::ostringstream log;
  ServerOptions options;
  options.version = "fuzz";
  LanguageServer server(disk, log, options);
  std::istringstream in(opening_frames());
  FrameReader reader(in);
  std::string body;
  // The loop stops early if the reader yields anything but a message. The size check below then
  // reports the missing frame.
  for (int frame = 0; frame < kOpeningFrames && reader.read(body) == FrameRead::message; ++frame) {
    std::vector<std::string>& replies = openings.replies.emplace_back();
    server.handle(body, replies);
    bool answered = false;
    const std::optional<Json> request_id =
        frame == 0 ? std::optional<Json>(kInitializeId) : std::nullopt;  // the openings are notifications
    for (const std::string& reply : replies) {
      if (!openings.fault) openings.fault = reply_fault(reply, request_id, answered);
    }
    // The response to "initialize" must come within its own frame's replies.
    if (frame == 0 && !answered && !openings.fault) openings.fault = "\"initialize\" left unanswered";
  }
  if (openings.replies.size() != kOpeningFrames && !openings.fault) openings.fault = "a frame is missing";
  return openings;
}

}  // namespace

// An input starting with "Content-Length" is appended as raw frames. Any other input is split at
// each 0x1E byte and each piece is framed. Example: "a\x1eb" gives frames "a" and "b". Because the
// loop runs while start <= size, an empty input still gives one empty frame, and a trailing
// separator gives a final empty frame.
std::string lsp_stream_of(std::string_view input) {
  std::string stream = opening_frames();
  if (input.starts_with("Content-Length")) {
    stream += input;
    return stream;
  }
  for (std::size_t start = 0; start <= input.size();) {
    std::size_t end = input.find('\x1e', start);
    if (end == std::string_view::npos) end = input.size();
    stream += framed(input.substr(start, end - start));
    start = end + 1;
  }
  return stream;
}

std::optional<std::string> check_lsp_properties(std::string_view input) {
  // The openings are answered alike on every stream: their replies are
  // checked once, then only compared (parsing them took a tenth of a run).
  static const OpeningReplies openings = answer_openings();
  if (openings.fault) return "the openings: " + *openings.fault;
  MemoryFileSystem disk;
  std::ostringstream log;
  ServerOptions options;
  options.version = "fuzz";
  LanguageServer server(disk, log, options);
  std::istringstream in(lsp_stream_of(input));
  FrameReader reader(in);
  std::string body;
  std::vector<std::string> replies;
  // The loop ends when the server has exited or the stream ends. Frames after an exit are never
  // read.
  for (int frame = 0; !server.exited(); ++frame) {
    replies.clear();
    const FrameRead read = reader.read(body);
    if (read == FrameRead::end) break;
    // The first frames of every stream are the openings, so the replies must match the cached ones
    // exactly, reply for reply.
    if (frame < kOpeningFrames) {
      server.handle(body, replies);
      if (replies != openings.replies[static_cast<std::size_t>(frame)]) {
        return "the openings answered differently from the first stream's";
      }
      continue;
    }
    std::optional<Json> request_id;
    if (read == FrameRead::malformed) {
      // A malformed frame yields no request id. The server's replies to it are still checked for
      // form.
      server.malformed(reader.fault(), replies);
    } else {
      const Json message = Json::parse(body, nullptr, false);
      // Only a message with an id and a string method counts as a request. A message with an id
      // but no method expects no answer.
      if (message.is_object() && message.contains("id") && message.contains("method") &&
          message["method"].is_string()) {
        request_id = message["id"];
      }
      server.handle(body, replies);
    }
    bool answered = false;
    for (const std::string& reply : replies) {
      if (auto fault = reply_fault(reply, request_id, answered)) return *fault + ": " + body;
    }
    // A request is answered even when the server ends after it: "exit" is a
    // notification, and one sent as a request gets its error, not silence.
    if (request_id && (request_id->is_string() || request_id->is_number_integer() || request_id->is_null()) &&
        !answered) {
      return "a request left unanswered: " + body;
    }
  }
  // Every run gets a fresh MemoryFileSystem, which must stay empty.
  if (!disk.files.empty()) return "the server wrote a file";
  return std::nullopt;
}

namespace {

// The byte offset of a position counted in UTF-8 code units, its character
// clamped to the line's end (before its CR LF or LF); `starts` holds the
// offset of each line.
std::size_t offset_of(const std::string& text, const std::vector<std::size_t>& starts,
                      std::int64_t line, std::int64_t character) {
  if (line < 0) return 0;
  if (static_cast<std::size_t>(line) >= starts.size()) return text.size();
  const std::size_t start = starts[static_cast<std::size_t>(line)];
  std::size_t end = static_cast<std::size_t>(line) + 1 < starts.size()
                        ? starts[static_cast<std::size_t>(line) + 1] - 1
                        : text.size();
  if (end > start && text[end - 1] == '\r') --end;
  return std::min(start + static_cast<std::size_t>(std::max<std::int64_t>(character, 0)), end);
}

// The text with the edits of a formatting answer made, the last first.
std::optional<std::string> edited(std::string text, const Json& edits) {
  // A result that is not an array gives nothing, which never equals the formatted text, so the
  // caller reports it.
  if (!edits.is_array()) return std::nullopt;
  std::vector<std::size_t> starts = {0};
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    starts.push_back(at + 1);
  }
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (const Json& edit : edits) {
    const Json& range = edit.at("range");
    ranges.emplace_back(offset_of(text, starts, range["start"]["line"], range["start"]["character"]),
                        offset_of(text, starts, range["end"]["line"], range["end"]["character"]));
  }
  // Edits are applied from last to first so earlier offsets stay valid. Each edit must be a
  // forward range ending no later than the next edit's start; out-of-order or overlapping edits
  // are refused.
  for (std::size_t k = edits.size(); k-- > 0;) {
    const auto [from, to] = ranges[k];
    if (to < from || (k + 1 < edits.size() && to > ranges[k + 1].first)) return std::nullopt;
    text.replace(from, to - from, edits[k]["newText"].get<std::string>());
  }
  return text;
}

}  // namespace

std::optional<std::string> check_lsp_over_sources(std::string_view line_source,
                                                  std::string_view train_source) {
  // An empty directory gives the bare file names with the default base name and train number.
  const ScenarioFileNames names = scenario_file_names("", kDefaultBaseName, kDefaultTrainNumber);
  struct Opened {
    std::string file;
    std::string uri;
    std::string text;  // UTF-8, as the editor holds it
    std::string formatted;
  };
  // Both the text and format_source's output are converted from CP1252 to UTF-8, so the formatting
  // edits are compared in the encoding the server sees.
  const Opened sources[] = {
      {names.line_source, "file:///s/" + names.line_source, cp1252_to_utf8(line_source),
       cp1252_to_utf8(format_source(line_source, SourceKind::line))},
      {names.train_source, "file:///s/" + names.train_source, cp1252_to_utf8(train_source),
       cp1252_to_utf8(format_source(train_source, SourceKind::train))}};

  MemoryFileSystem disk;
  std::ostringstream log;
  ServerOptions options;
  options.version = "test";
  LanguageServer server(disk, log, options);
  // Each publishDiagnostics message replaces the URI's entry, so only the last findings are
  // compared.
  std::map<std::string, Json> published;  // the last findings of each URI
  std::int64_t next_id = 1;
  // Sends a message and checks the replies; a request's result.
  auto send = [&](const std::string& method, Json params,
                  bool is_request) -> std::variant<Json, std::string> {
    Json message = {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
    std::optional<Json> id;
    if (is_request) message["id"] = *(id = next_id++);
    std::vector<std::string> replies;
    server.handle(message.dump(), replies);
    bool answered = false;
    Json result;
    for (const std::string& reply : replies) {
      const Json sent = Json::parse(reply, nullptr, false);
      if (auto fault = reply_fault(sent, reply, id, answered)) return *fault + ": " + message.dump();
      if (sent.value("method", "") == "textDocument/publishDiagnostics") {
        published[sent["params"]["uri"]] = sent["params"]["diagnostics"];
      }
      if (id && sent.contains("id") && sent["id"] == *id) {
        if (sent.contains("error")) return "an error answered " + message.dump() + ": " + reply;
        result = sent["result"];
      }
    }
    if (id && !answered) return "a request left unanswered: " + message.dump();
    return result;
  };
  auto fault_of = [](const std::variant<Json, std::string>& answer) -> std::optional<std::string> {
    if (const auto* fault = std::get_if<std::string>(&answer)) return *fault;
    return std::nullopt;
  };

  // The client offers only UTF-8, so positions count UTF-8 code units, as offset_of assumes.
  const Json capabilities = {{"general", {{"positionEncodings", {"utf-8"}}}}};
  const auto initialized = send("initialize", {{"capabilities", capabilities}}, true);
  if (auto fault = fault_of(initialized)) return fault;
  if (std::get<Json>(initialized)["capabilities"].value("positionEncoding", "") != "utf-8") {
    return "the server took another position encoding than UTF-8";
  }
  for (const Opened& source : sources) {
    const Json document = {
        {"uri", source.uri}, {"languageId", "scenario"}, {"version", 1}, {"text", source.text}};
    if (auto fault = fault_of(send("textDocument/didOpen", {{"textDocument", document}}, false))) {
      return fault;
    }
  }

  // The findings of check, each where the server shows it: in the line
  // source, or else (the train source's and those of no source) in the train.
  const CheckResult checked = check_in_memory(line_source, train_source);
  std::vector<Diagnostic> expected[2];
  // Findings with no place, or placed in any file but the line source, are expected in the train
  // source's diagnostics.
  for (const Diagnostic& finding : checked.diagnostics) {
    const bool on_line = finding.where && finding.where->file == names.line_source;
    expected[on_line ? 0 : 1].push_back(finding);
  }
  for (int k = 0; k < 2; ++k) {
    const Opened& source = sources[k];
    const Json& shown = published[source.uri];
    if (!shown.is_array() || shown.size() != expected[k].size()) {
      return source.file + ": the server shows " + shown.dump().substr(0, 400) +
             " where check finds:\n" + findings_text(checked);
    }
    for (std::size_t i = 0; i < expected[k].size(); ++i) {
      const Diagnostic& finding = expected[k][i];
      const Json& diagnostic = shown[i];
      const std::int64_t line =
          finding.where && finding.where->line > 0 ? finding.where->line - 1 : 0;
      const std::string message = diagnostic.value("message", "");
      // Severity maps error to 1, warning to 2 and anything else to 3. The message is compared
      // only as a prefix.
      if (diagnostic["range"]["start"]["line"] != line ||
          diagnostic.value("code", "") != finding.id ||
          diagnostic.value("severity", 0) != (finding.severity == Severity::error     ? 1
                                              : finding.severity == Severity::warning ? 2
                                                                                      : 3) ||
          !message.starts_with(message_to_utf8(finding.message))) {
        return source.file + ": the server shows " + diagnostic.dump() + " where check finds " +
               finding_text(finding);
      }
    }
  }

  for (const Opened& source : sources) {
    const Json document = {{"uri", source.uri}};
    if (auto fault = fault_of(send("textDocument/documentSymbol", {{"textDocument", document}}, true))) {
      return fault;
    }
    std::int64_t row = 0;
    // Probes each line at its start, middle and end with hover and completion. A text ending in a
    // newline gets no probe on the empty line after it.
    for (std::size_t start = 0; start < source.text.size(); ++row) {
      std::size_t end = source.text.find('\n', start);
      if (end == std::string::npos) end = source.text.size();
      const std::int64_t width = static_cast<std::int64_t>(end - start);
      for (const std::int64_t character : {std::int64_t{0}, width / 2, width}) {
        const Json at = {{"textDocument", document},
                         {"position", {{"line", row}, {"character", character}}}};
        for (const char* method : {"textDocument/hover", "textDocument/completion"}) {
          if (auto fault = fault_of(send(method, at, true))) return fault;
        }
      }
      start = end + 1;
    }
    const auto edits = send("textDocument/formatting",
                            {{"textDocument", document},
                             {"options", {{"tabSize", 4}, {"insertSpaces", true}}}},
                            true);
    if (auto fault = fault_of(edits)) return fault;
    // The edits are applied to the UTF-8 text the server was given, and the result must equal the
    // formatted text converted alike.
    const std::optional<std::string> formatted = edited(source.text, std::get<Json>(edits));
    if (formatted != source.formatted) {
      return source.file + ": the formatting edits do not give the text fmt makes: " +
             std::get<Json>(edits).dump().substr(0, 400);
    }
  }
  if (!disk.files.empty()) return "the server wrote a file";
  return std::nullopt;
}

}  // namespace scenario::testing
