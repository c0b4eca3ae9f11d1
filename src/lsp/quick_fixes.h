#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "language/language.h"
#include "lsp/document.h"
#include "model/diagnostic.h"

namespace scenario {

/// One text edit, in places of the stored text (1-based lines and columns;
/// the end is exclusive), with the new text in UTF-8.
struct SourceEdit {
  std::int32_t line = 1;
  std::int32_t column = 1;
  std::int32_t end_line = 1;
  std::int32_t end_column = 1;
  std::string text;
};

/// The change that mends a finding.
struct SourceFix {
  std::string title;
  std::vector<SourceEdit> edits;
};

/// The fix of a warning, where one mends it: the keyword meant, its letter
/// case, trailing blanks, values left over, a comment mark, an entry out of
/// order, a shown text written as UTF-8.
std::optional<SourceFix> fix_of(const Diagnostic& finding, const Document& document,
                                Language language);

}  // namespace scenario
