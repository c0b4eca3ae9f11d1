#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

/// What the driver documents need and the sources cannot give: written by
/// the author as lines "name: value" in the train source before its
/// "[generale]", where the reader looks at nothing, so they never change what
/// compiles. A name missing leaves its place in the documents blank.
struct AuthorFields {
  std::string service;         // "servizio": the service name, in the notes' title
  std::string category;        // "categoria": the category, in the sheet's classification box
  std::string route;           // "relazione": the train's whole route, in the notes' title
  std::string blocked_mass;    // "massa bloccata": tonnes, in the sheet's box beside it
  std::string header_box;      // "riquadro": the text of the sheet's box above the braked mass
  std::string running_speed;   // "velocita massima": km/h, the least of it and the limit runs
  std::string credit;          // "autore": the notes' credit line
  std::string contact;         // "contatto": the notes' contact line
  std::string edition;         // "orario": the timetable edition, in the notes
  std::string last_note;       // "nota": the notes' last line
  /// Lines of that part that read "name: value" but name none of the
  /// above (a misspelt name, said rather than lost silently): the 1-based
  /// line and its text.
  struct Unknown {
    std::int32_t line = 0;
    std::string text;
  };
  std::vector<Unknown> unknown;
};

/// The names of the fields, in the order above, as the author writes them.
inline constexpr std::string_view kAuthorFieldNames[] = {
    "servizio", "categoria", "relazione", "massa bloccata", "riquadro",
    "velocita massima", "autore", "contatto", "orario", "nota"};

/// The fields of a train source's text. Each line before the first one that
/// holds "[generale]" that reads "name: value" (blanks around either and the
/// name's letter case aside) sets that field; a later line of the same name
/// wins. Other lines there are left alone, as the reader leaves them.
AuthorFields read_author_fields(std::string_view train_source);

}  // namespace scenario
