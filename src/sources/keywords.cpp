/*
 * The keyword table that both source readers match against, and the lookups over it. Each entry
 * names its source and place, up to two words a keyword field must contain, whether case counts,
 * and the names of the values that follow. value_name and entry_name turn those names into message
 * text. keywords_of cuts out one source's place as a contiguous run of the table, so entries of
 * one source and place must stay together and in the order the readers test them. The line reader
 * runs every entry of that run whose words a field holds, in table order.
 */
#include "sources/keywords.h"

#include "language/translate.h"
#include "sources/field_reader.h"

namespace scenario {
namespace {

using enum SourceKind;
using enum KeywordPlace;
using E = KeywordEntry;

// Each list names an entry's values in reading order. value_name falls back to a numbered name
// past the end of a list, so a list shorter than what the reader reads still works. N_ marks the
// names for translation, and tr translates them where they are used.
constexpr std::string_view kLength[] = {N_("line length in metres")};
// Shared by the three progressive entries, which each read three numbers.
constexpr std::string_view kProgressive[] = {N_("first value"), N_("second value"), N_("third value")};
constexpr std::string_view kBackground[] = {N_("background value")};
constexpr std::string_view kRepetition[] = {N_("repetition start in metres"), N_("repetition end in metres")};
constexpr std::string_view kGradient[] = {N_("position in metres"), N_("gradient in permille")};
constexpr std::string_view kCurve[] = {N_("start in metres"), N_("length in metres")};
constexpr std::string_view kTunnel[] = {N_("start in metres"), N_("end in metres"), N_("tunnel kind")};
// Nine names for the nine numbers the speed-indicator entry reads: the position, three left
// speeds, the left stripes, three right speeds and the right stripes.
constexpr std::string_view kSpeedIndicator[] = {
    N_("position in metres"),    N_("first left speed"),  N_("second left speed"),  N_("third left speed"),
    N_("left stripes"),          N_("first right speed"), N_("second right speed"), N_("third right speed"),
    N_("right stripes")};
constexpr std::string_view kIndicationBoard[] = {N_("position in metres"), N_("board text")};
constexpr std::string_view kBrakedMass[] = {N_("braked-mass percentage")};
constexpr std::string_view kCoaches[] = {N_("number of coaches")};
constexpr std::string_view kSpeed[] = {N_("position in metres"), N_("speed in km/h")};
constexpr std::string_view kAdhesion[] = {N_("position in metres"), N_("adhesion value")};
constexpr std::string_view kClock[] = {N_("first clock value"), N_("second clock value"),
                                       N_("third clock value")};
constexpr std::string_view kSand[] = {N_("sand value")};
// Eleven names: the position, then ten values of aspects and timing, as the table's value text
// says.
constexpr std::string_view kSignal[] = {
    N_("position in metres"), N_("left signal type"), N_("first left value"),  N_("second left value"),
    N_("third left value"),   N_("repetition value"), N_("right signal type"), N_("first right value"),
    N_("second right value"), N_("third right value"), N_("time value")};
constexpr std::string_view kRestriction[] = {N_("position in metres"), N_("speed in km/h"),
                                             N_("length in metres"),   N_("first flag"),
                                             N_("second flag"),        N_("third flag")};
constexpr std::string_view kReductionPoint[] = {N_("position in metres"), N_("code value")};
// Seventeen names; the station name is last, after sixteen numeric values.
constexpr std::string_view kStation[] = {N_("position in metres"),
                                         N_("kind code"),
                                         N_("length in metres"),
                                         N_("option byte"),
                                         N_("long-station option"),
                                         N_("end-extension option"),
                                         N_("first value of the first parameter group"),
                                         N_("second value of the first parameter group"),
                                         N_("third value of the first parameter group"),
                                         N_("first value of the second parameter group"),
                                         N_("second value of the second parameter group"),
                                         N_("third value of the second parameter group"),
                                         N_("standing time in seconds"),
                                         N_("scheduled hours"),
                                         N_("scheduled minutes"),
                                         N_("scheduled seconds"),
                                         N_("station name")};

// The header words other than the length's are matched with their case, as
// the simulator's own sources have always written them.
constexpr SourceKeyword kKeywords[] = {
    {line, section, {"[generale]", ""}, true, N_("start of the header"), "", E::line_general, N_("general section"), "[generale]", {}},
    {line, header, {"lunghezza", "percorso"}, true, N_("line length"), "metres", E::length, N_("line length"), "lunghezza percorso", kLength},
    {line, header, {"progressiva", "tre"}, false, N_("kilometre progressive three"),
     "first, second, third", E::progressive_tre, N_("kilometre progressive"), "progressiva chilometrica tre", kProgressive},
    {line, header, {"progressiva", "due"}, false, N_("kilometre progressive two"),
     "first, second, third", E::progressive_due, N_("kilometre progressive"), "progressiva chilometrica due", kProgressive},
    {line, header, {"progressiva", "uno"}, false, N_("kilometre progressive one"),
     "first, second, third", E::progressive_uno, N_("kilometre progressive"), "progressiva chilometrica uno", kProgressive},
    {line, header, {"sfondo", "uno"}, false, N_("background one"), "value", E::background_uno, N_("background"), "sfondo uno", kBackground},
    {line, header, {"sfondo", "due"}, false, N_("background two"), "value", E::background_due, N_("background"), "sfondo due", kBackground},
    {line, header, {"sfondo", "tre"}, false, N_("background three"), "value", E::background_tre, N_("background"), "sfondo tre", kBackground},
    {line, header, {"ripetizione", "segnali"}, false,
     N_("signal repetition (the keyword holds 4 or 9)"), "start, end", E::repetition, N_("signal repetition"), "ripetizione segnali 4 codici", kRepetition},
    {line, body, {"pendenza", ""}, true, N_("gradient from a position on"), "position, permille", E::gradient, N_("gradient"), "pendenza", kGradient},
    {line, body, {"curva", ""}, true, N_("curve (class digit 1 to 6, \"s\" to the left)"),
     "start, length", E::curve, N_("curve"), "curvad2", kCurve},
    {line, body, {"montagna", ""}, true, N_("tunnel"), "start, end, kind", E::tunnel, N_("tunnel"), "montagna", kTunnel},
    {line, body, {"indicatori_v", ""}, true, N_("maximum-speed indicator boards"),
     "position, eight speeds", E::speed_indicator, N_("maximum-speed indicator board"), "indicatori_vmax", kSpeedIndicator},
    {line, body, {"cartello", "indicat"}, true, N_("indication board"), "position, text", E::indication_board, N_("indication board"), "cartello_indicatore", kIndicationBoard},
    {train, section, {"[generale]", ""}, true, N_("start of the records"), "", E::train_general, N_("general section"), "[generale]", {}},
    {train, records, {"frenata", "massa"}, true, N_("braked-mass percentage"), "percentage", E::braked_mass, N_("braked-mass"), "percentuale massa frenata", kBrakedMass},
    {train, records, {"vetture", ""}, true, N_("number of coaches"), "count", E::coaches, N_("coaches"), "numero vetture", kCoaches},
    {train, records, {"velocit", ""}, true, N_("train speed limit from a position on"),
     "position, km/h", E::speed, N_("speed-limit point"), "velocita", kSpeed},
    {train, records, {"aderenza", ""}, true, N_("adhesion from a position on"),
     "position, adhesion", E::adhesion, N_("adhesion point"), "aderenza", kAdhesion},
    {train, records, {"orologio", ""}, true, N_("clock"), "three values", E::clock, N_("clock"), "orologio", kClock},
    {train, records, {"sabbia", ""}, true, N_("sand"), "value", E::sand, N_("sand"), "sabbia", kSand},
    {train, records, {"segnale", ""}, true, N_("signal"),
     "position and ten values of aspects and timing", E::signal, N_("signal"), "segnale", kSignal},
    {train, records, {"rallentamento", ""}, true, N_("speed restriction"),
     "position, km/h, length, three flags", E::restriction, N_("speed restriction"), "rallentamento", kRestriction},
    {train, records, {"abbattimento", ""}, true, N_("code-reduction point"), "position, value", E::reduction_point, N_("code-reduction point"), "abbattimento", kReductionPoint},
    {train, records, {"stazione", ""}, true, N_("station"),
     "position, kind, length, options, times and name", E::station, N_("station"), "stazione", kStation},
};

}  // namespace

// The whole table, in table order: line section, eight header entries, five body entries, train
// section, ten record entries.
std::span<const SourceKeyword> source_keywords() { return kKeywords; }

// Takes the first run of entries with this source and place. An entry of the same pair placed
// after another group is never returned. A pair with no entry gives an empty span at the table's
// end.
std::span<const SourceKeyword> keywords_of(SourceKind source, KeywordPlace place) {
  // The entries of one place stand together in the table.
  const std::span<const SourceKeyword> all = kKeywords;
  // Skips to the first entry of the pair. For (train, records) this stops at index 15.
  std::size_t first = 0;
  while (first < all.size() && (all[first].source != source || all[first].place != place)) ++first;
  // Extends while the pair holds. For (train, records) this reaches the table's end at 25, so the
  // span holds ten entries.
  std::size_t last = first;
  while (last < all.size() && all[last].source == source && all[last].place == place) ++last;
  // For (line, section) this is subspan(0, 1), the single entry that find_general_section tests as
  // element 0.
  return all.subspan(first, last - first);
}

// Titles are matched exactly on the entry kind. Every kind without its own case falls to the
// default: the header entries, both general entries, and the train entries braked_mass, coaches,
// clock and sand.
std::string_view section_title(KeywordEntry entry) {
  switch (entry) {
    case KeywordEntry::curve: return "[curve]";
    case KeywordEntry::gradient: return "[pendenze]";
    case KeywordEntry::tunnel: return "[montagne]";
    case KeywordEntry::speed_indicator: return "[cartelli]";
    case KeywordEntry::indication_board: return "[indicazioni]";
    case KeywordEntry::adhesion: return "[aderenze]";
    case KeywordEntry::speed: return "[vel_limite]";
    case KeywordEntry::station: return "[stazioni]";
    case KeywordEntry::restriction: return "[rallentamenti]";
    case KeywordEntry::signal: return "[segnali]";
    case KeywordEntry::reduction_point: return "[codici]";
    // The general entries, the header entries and the four train entries above all land here.
    default: return "[generale]";
  }
}

// The two-argument form, with the names given in English.
std::string value_name(const SourceKeyword& keyword, std::size_t index) {
  return value_name(keyword, index, Language::english);
}

std::string value_name(const SourceKeyword& keyword, std::size_t index, Language language) {
  // An index inside the entry's list gives its translated name.
  if (index < keyword.fields.size()) return tr(language, keyword.fields[index]);
  // Past the list, the count starts at one. Index 11 on a signal, whose eleven names fill 0..10,
  // gives "value 12".
  return trf(language, "value {1}", {std::to_string(index + 1)});
}

std::string entry_name(const SourceKeyword& keyword, Language language) {
  // The stored name is a translation key, so the message shows it in `language`.
  return tr(language, keyword.name);
}

// Each nonempty word may stand anywhere in the field, at any offset and in any order; there is no
// whole-word test. So "velocit" matches "velocita", and "ripetizione segnali 4 codici" holds both
// words of the repetition entry.
bool matches(const SourceKeyword& keyword, std::string_view field) {
  for (std::string_view word : keyword.words) {
    // An empty second word is skipped, so a one-word keyword needs only its first word. An entry
    // whose two words were both empty would match every field.
    if (word.empty()) continue;
    // With case counted, "Progressiva chilometrica tre" fails the progressive entries, whose words
    // are lower case.
    const bool found =
        keyword.ignore_case ? contains_ignore_case(field, word) : contains(field, word);
    // One missing word rejects the entry, whatever the other word holds.
    if (!found) return false;
  }
  // Reached only when every nonempty word was found.
  return true;
}

}  // namespace scenario
