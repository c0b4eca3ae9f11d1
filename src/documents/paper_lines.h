#pragma once

#include <string>
#include <vector>

#include "model/diagnostic.h"
#include "model/run_entries.h"

namespace scenario {

/// The text of a document's lines as its file holds them (each ended by CR
/// LF, the built-in documents' writing).
std::string paper_text(const std::vector<std::string>& lines);

/// The warning that the documents were not written, at the entry whose value
/// stops them, or tied to no place when `origin` has none.
Diagnostic paper_refusal(const FieldOrigin& origin, std::string message);

}  // namespace scenario
