#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "language/language.h"
#include "lsp/document.h"
#include "lsp/quick_fixes.h"
#include "model/diagnostic.h"

namespace scenario {

/// What turning findings into the editor's diagnostics needs besides them.
struct FindingPlaces {
  PositionEncoding encoding = PositionEncoding::utf16;
  /// The URI of docs/diagnostics.md, "" when it is not known.
  std::string explanations_uri;
  /// The language of the words for a person (fix titles, related places).
  Language language = Language::english;
  /// The URI of a source of the document's folder by its bare file name.
  std::function<std::string(const std::string& file)> uri_of_file;
  /// The open document of a source of that folder, nullptr when it is not open.
  std::function<const Document*(const std::string& file)> open_document;
};

/// The findings of a check that belong to `document`, as the editor's
/// diagnostics: range over the field, id as code, a link to its
/// explanation, notes and other places as related information, and the
/// fix (in "data") where there is one. The document's characters that code
/// page 1252 cannot hold are errors of their own.
nlohmann::json editor_diagnostics(const Document& document, const FindingPlaces& places);

/// The range a finding covers in the document.
nlohmann::json finding_range(const Diagnostic& finding, const Document& document,
                             PositionEncoding encoding);

/// An edit as the protocol writes it.
nlohmann::json text_edit(const SourceEdit& edit, const Document& document,
                         PositionEncoding encoding);

/// The anchor of an id's entry in docs/diagnostics.md ("#s25-..."), or in
/// the page of `language`.
std::string explanation_anchor(const std::string& id, Language language);

}  // namespace scenario
