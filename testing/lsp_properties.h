#pragma once

// What the language server must keep, whatever messages it is sent: it never
// crashes, writes no file, answers every request once (until "exit"), and
// sends only well-formed JSON-RPC messages. Its answers to the openings every
// stream starts with are the same each time.

#include <optional>
#include <string>
#include <string_view>

namespace scenario::testing {

/// The messages of a fuzz input as one framed stream after an "initialize"
/// and the opening of a small line and train source: bytes that start with
/// "Content-Length" are taken as they are; any other input is cut at each
/// 0x1E byte into message bodies, each framed.
std::string lsp_stream_of(std::string_view input);

/// Serves the stream in memory and returns a description of the first broken
/// property, if any.
std::optional<std::string> check_lsp_properties(std::string_view input);

/// Opens the two sources (code page 1252 bytes) in a server in memory, as the
/// line and train of one scenario, and returns a description of the first
/// broken property, if any: the findings published for each are the ones
/// `check` finds in that source (place, severity, id and message, in order),
/// hover and completion at the start, middle and end of every line and the
/// outline are answered once each with a result, and the formatting edits
/// turn each text into the one `fmt` makes.
std::optional<std::string> check_lsp_over_sources(std::string_view line_source,
                                                  std::string_view train_source);

}  // namespace scenario::testing
