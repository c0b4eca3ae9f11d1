/*
 * Holds the explain table. Each status code, the fatal stamping numbers 1250 and 1251, and each
 * warning kind has a meaning, an example with a note on where it comes from, and a fix, all kept
 * as string views. Ids and titles come from the model's id functions and the title functions here.
 * explanations_where walks the three groups in one fixed order and builds only the entries whose
 * id passes its test, so every listing shares that order and a lookup stops at its first match.
 * Texts marked with N_ are stored untranslated and go through tr or trf only when a text or
 * Markdown page is rendered, while example lines are shown as written. Paragraphs are re-flowed to
 * 88 characters and examples are indented or fenced.
 */
#include "check/explanations.h"

#include <algorithm>

#include "language/translate.h"
#include "model/build_status.h"
#include "model/diagnostic.h"
#include "sources/text_match.h"

namespace scenario {
namespace {

// The details of an entry; its id and title come from the code itself.
struct Details {
  // Explanation paragraph, marked with N_ and translated only when rendered; it is wrapped to
  // kWidth before it is shown.
  std::string_view meaning;
  // Says where the example comes from and fills the {1} slot of the translated "Example ({1}):"
  // heading; entries with no example leave it empty as well.
  std::string_view example_of;
  // Source lines in the input format, never translated and shown as written; several entries join
  // two or three lines with \n. An empty example drops the whole example block from both
  // renderings.
  std::string_view example;
  // One-line remedy, placed into the translated "Fix: {1}" pattern by fix_paragraph and then
  // re-flowed with the rest of that paragraph.
  std::string_view fix;
};

// Example source of the out-of-range entry, traced here. A length of 1000 m gives N = (1000 +
// 7000) / 50 = 160, so cells 0 to 160. A position P is accepted up to 50 x 160 - 100 = 7900 m, and
// the example's signal at 7950 m lies beyond it.
constexpr std::string_view kSmallLine = N_("train source, on a line of 1000 m: cells 0 to 160");

// A switch without a default: a code added to the enum without an entry here
// is a compile error (-Wswitch with -Werror).
Details status_details(StatusCode code) {
  // Each case returns the four texts in field order: meaning, example source, example, fix. Codes
  // with no example give two empty strings for the middle pair, and the renderers then skip the
  // example block.
  switch (code) {
    case StatusCode::kNone:
      return {N_("The compile found no inconsistency in the sources. `check` never reports it; "
              "it is the code a report shows for a clean build."),
              "", "", N_("Nothing to fix.")};
    // The example's 1200000 m lies above the 1000000 m bound that the meaning states.
    case StatusCode::kLineTooLong:
      return {N_("The length entry of the line source's header gives a length above 1000000 m or "
              "below 0 m. The line source is refused at that entry: no cell grid is made, so "
              "no scenario file is written and the train source is not read."),
              N_("line source header"), "lunghezza percorso, 1200000",
              N_("Give the line's length in metres, from 0 to 1000000.")};
    // The example's first value, 120, is no multiple of 50 (120 / 50 = 2.4), which is the case
    // this entry describes.
    case StatusCode::kProgressiveNotMultiple:
      return {N_("A kilometre progressive of the line source's header holds a first or second value "
              "that is not a multiple of 50. It is checked once the train source has been read, "
              "so it is reported after everything the train source gave; the scenario files "
              "are still written."),
              N_("line source header"), "progressiva chilometrica uno, 120, 0, 0",
              N_("Round the first two values of each kilometre progressive to a multiple of 50.")};
    // Here the start, 120, fails the multiple-of-50 test while the end, 500, passes. The next case
    // swaps this, with 510 as the failing end.
    case StatusCode::kRepetitionStart:
      return {N_("The start of the signal-repetition stretch is not a multiple of 50 m. The line "
              "source is read no further, nor is the train source; the scenario files are "
              "written from what was read."),
              N_("line source header"), "ripetizione segnali 4 codici, 120, 500",
              N_("Give the start as a multiple of 50.")};
    case StatusCode::kRepetitionEnd:
      return {N_("The end of the signal-repetition stretch is not a multiple of 50 m. The line "
              "source is read no further, nor is the train source."),
              N_("line source header"), "ripetizione segnali 4 codici, 0, 510",
              N_("Give the end as a multiple of 50.")};
    // The example's keyword field reads "ripetizione segnali codici" with no count, so it names
    // neither 4 nor 9 codes.
    case StatusCode::kRepetitionCodes:
      return {N_("The signal-repetition keyword field names neither 4 nor 9 codes. The line "
              "source is read no further, nor is the train source."),
              N_("line source header"), "ripetizione segnali codici, 0, 500",
              N_("Write \"ripetizione segnali 4 codici\" or \"ripetizione segnali 9 codici\".")};
    // The example places two boards 10 m apart; the example source states that both land on cell
    // 14, which makes the second one clash.
    case StatusCode::kIndicationBoardTaken:
      return {N_("An indication board falls on a cell that already holds an object (each cell of "
              "50 m holds one object; a tunnel marker gives way). The reading stops at that "
              "entry: the rest of the line source and the whole train source are not read; "
              "the scenario files are written from what was read."),
              N_("line source body, two boards 10 m apart land on cell 14"),
              "cartello_indicatore, 650, (Km 0+650)\ncartello_indicatore, 660, (Km 0+660)",
              N_("Move the board, or the object already there, by at least 50 m.")};
    // Worked cells by the rules in the meanings: the point at 850 m takes 850 / 50 = 17, and the
    // signal at 800 m takes 800 / 50 + 1 = 17, so both claim one cell.
    case StatusCode::kReductionPointTaken:
      return {N_("An \"abbattimento\" entry's cell (its position / 50, rounded) already holds an "
              "object. The train source is read no further (its final speed and adhesion "
              "fills do not run); the scenario files are written from what was read."),
              N_("train source, the signal at 800 m takes cell 17, as does the point at 850 m"),
              "segnale, 800, 2, 4, 1, 0, 0, 1, 3,1,0, 0\nabbattimento, 850, 1",
              N_("Move the point by at least 50 m, away from the other object.")};
    // The example's 320 m is no multiple of 50. The next case keeps the position at 300 m but
    // gives the length 250 m, which is no multiple of 100.
    case StatusCode::kStationNotMultiple:
      return {N_("A station's position is not a multiple of 50 m. The train source is read no "
              "further (its final speed and adhesion fills do not run); the scenario files "
              "are written from what was read."),
              N_("train source"), "stazione, 320, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Miralto",
              N_("Give the station's position as a multiple of 50.")};
    case StatusCode::kStationLength:
      return {N_("A station's length is not a multiple of 100 m. The train source is read no "
              "further (its final speed and adhesion fills do not run); the scenario files "
              "are written from what was read."),
              N_("train source"), "stazione, 300, 12, 250, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Miralto",
              N_("Give the station's length as a multiple of 100.")};
    // Has no example, so the rendered text goes straight from the meaning to the fix paragraph.
    case StatusCode::kStationsReachSigns:
      return {N_("The record table has one row for each station and one for each indication "
              "board's text, and they have met: there is room for 78 stations, one fewer for "
              "each indication board of the line source, and for at most 79 indication "
              "boards. The reading of that source stops at the entry that does not fit, as "
              "for a cell already taken."),
              "", "",
              N_("Remove stations or indication boards until both fit.")};
    // This code and the next two come from the code-reduction pass rather than from one entry, and
    // none of them carries an example.
    case StatusCode::kNoRoomBeforeSignal:
      return {N_("The code-reduction pass puts a code-reduction point just before each signal that "
              "lies within 1000 m before a speed restriction's warning board; both candidate "
              "cells before this signal hold other objects. The pass goes on; the code is the "
              "last one set, at the signal's cell x 50 m."),
              "", "",
              N_("Leave one of the two cells just before the signal free (move the other object by "
              "50 to 100 m).")};
    // The three bands in metres before the start board, at 50 m a cell: cells 5 to 7 are 250 to
    // 350 m, 11 to 13 are 550 to 650 m, and 18 to 20 are 900 to 1000 m.
    case StatusCode::kBandFull:
      return {N_("Before a speed restriction's start board, the code-reduction pass needs one free "
              "cell in each of three bands (5 to 7, 11 to 13 and 18 to 20 cells before the "
              "board); every cell of one band holds an object. The position given is the start "
              "board's cell x 50 m."),
              "", "",
              N_("Move the objects of that stretch (signals, other boards) so that one cell of each "
              "band stays free, or move the restriction.")};
    case StatusCode::kNoRoomInRestriction:
      return {N_("Within a speed restriction slower than 110 km/h, or before the first signal "
              "after its end, the code-reduction pass found no free cell for a code-reduction "
              "point among its candidates."),
              "", "",
              N_("Leave some cells free inside the restriction and just after its end board.")};
    // Uses kSmallLine as its example source; the grid size and the bound of 7900 m for the
    // example's 7950 m are traced there.
    case StatusCode::kOutOfRange:
      return {N_("An entry's position lies beyond the cell grid: a position P is accepted while "
              "P <= 50 x N - 100 (a station while P <= 50 x N - 800), where the grid has "
              "cells 0 to N, N = (length + 7000) / 50. A board or object cell below 0 fails "
              "too. The reading of that source ends there as if it had reached its end: what "
              "was read stays, the train source is still read after the line source, its "
              "speed and adhesion fills still run, and the scenario files are written."),
              kSmallLine, "segnale, 7950, 2, 4, 1, 0, 0, 1, 3,1,0, 0",
              N_("Check the position against the line's length, or lengthen the line.")};
    // Both example signals land together by the meaning's rule: 800 / 50 + 1 = 17, and 810 / 50 +
    // 1 = 17.2, which rounds to 17.
    case StatusCode::kSignalTaken:
      return {N_("A signal's cell (position / 50 + 1, rounded) already holds an object. The "
              "train source is read no further (its final speed and adhesion fills do not "
              "run); the scenario files are written from what was read."),
              N_("train source, two signals on cell 17"),
              "segnale, 800, 2, 4, 1, 0, 0, 1, 3,1,0, 0\nsegnale, 810, 2, 4, 1, 0, 0, 1, 3,1,0, 0",
              N_("Move the signal, or the object already there, by at least 50 m.")};
    // The restriction starts at 3000 m, beyond 1500 m, so its warning board goes to 3000 - 1200 =
    // 1800 m, where the example's signal already stands.
    case StatusCode::kWarningBoardTaken:
      return {N_("A speed restriction starting beyond 1500 m gets a warning board 1200 m before "
              "its start; that cell already holds an object. The position given is the "
              "restriction's start. The train source is read no further (its final speed and "
              "adhesion fills do not run); the scenario files are written from what was read."),
              N_("train source, the signal at 1800 m takes the warning board's cell"),
              "segnale, 1800, 2, 4, 1, 0, 0, 1, 3,1,0, 0\nrallentamento, 3000, 60, 500, 0, 0, 0",
              N_("Move the restriction or the object 1200 m before its start by at least 50 m.")};
    // The example's signal and the restriction's start board share the position 3000 m, hence one
    // cell.
    case StatusCode::kStartBoardTaken:
      return {N_("A speed restriction's start board falls on a cell that already holds an "
              "object. The train source is read no further (its final speed and adhesion "
              "fills do not run); the scenario files are written from what was read."),
              N_("train source"),
              "segnale, 3000, 2, 4, 1, 0, 0, 1, 3,1,0, 0\nrallentamento, 3000, 60, 500, 0, 0, 0",
              N_("Move the restriction's start or the object by at least 50 m.")};
    // The end board falls at 3000 + 500 = 3500 m, which is the position of the example's signal.
    case StatusCode::kEndBoardTaken:
      return {N_("A speed restriction's end board (at its start plus its length) falls on a cell "
              "that already holds an object. The position given is the restriction's start. "
              "The train source is read no further (its final speed and adhesion fills do not "
              "run); the scenario files are written from what was read."),
              N_("train source"),
              "segnale, 3500, 2, 4, 1, 0, 0, 1, 3,1,0, 0\nrallentamento, 3000, 60, 500, 0, 0, 0",
              N_("Change the restriction's length or move the object by at least 50 m.")};
    // The example's fifth value is 1. The warning board sits at 3000 - 1200 = 1800 m, and the 200
    // m before it, 1600 to 1800 m, hold the signal at 1700 m.
    case StatusCode::kPreWarningTaken:
      return {N_("A speed restriction with the pre-warning flag (its fifth value) set marks the "
              "four cells just before its warning board; one of them already holds an object. "
              "The position given is the restriction's start. The train source is read no "
              "further (its final speed and adhesion fills do not run); the scenario files "
              "are written from what was read."),
              N_("train source, the signal at 1700 m sits among the pre-warning cells"),
              "segnale, 1700, 2, 4, 1, 0, 0, 1, 3,1,0, 0\nrallentamento, 3000, 60, 500, 0, 1, 0",
              N_("Move the object out of the 200 m before the warning board, or move the "
              "restriction.")};
    case StatusCode::kSpeedIndicatorTaken:
      return {N_("A maximum-speed indicator board falls on a cell that already holds an object. "
              "The reading stops at that entry: the rest of the line source and the whole "
              "train source are not read; the scenario files are written from what was read."),
              N_("line source body, two boards on cell 12"),
              "indicatori_vmax, 550, 120, 130, 140, 0, 120, 130, 140, 0\n"
              "indicatori_vmax, 560, 100, 100, 100, 0, 100, 100, 100, 0",
              N_("Move one of the boards by at least 50 m.")};
    // By the example source's own extents, 200..400 m and 600..800 m, the gap is 600 - 400 = 200
    // m, under the 350 m required.
    case StatusCode::kStationsTooClose:
      return {N_("A station's extent starts less than 350 m after the previous station's extent "
              "ends (stations come in the order the train meets them). The train source is "
              "read no further (its final speed and adhesion fills do not run); the scenario "
              "files are written from what was read."),
              N_("train source, extents 200..400 m and 600..800 m"),
              "stazione, 300, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Miralto\n"
              "stazione, 700, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Borgo Lieve",
              N_("Move the later station on, or shorten one of the two.")};
    case StatusCode::kStopMarkerBeforeGrid:
      return {N_("A station where the train stops (kind below 25) puts its stop marker on the "
              "cell just before the end of its extent; for this station that is cell 0 or 1, "
              "which cannot hold it. The train source is read no further (its final speed and "
              "adhesion fills do not run); the scenario files are written from what was read."),
              N_("train source"), "stazione, 0, 12, 100, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Miralto",
              N_("Move the station so that its extent ends at 150 m or later.")};
    // Covers the general reading failure. In "12O" a letter stands where a digit is due, so the
    // number cannot be read.
    case StatusCode::kReadFailure:
      return {N_("A source could not be read to its end: a word or a bad number where a number is "
              "expected (\"12O\", \"1.5\"), a number outside its field's range (0 to 255 for "
              "8-bit values, -32768 to 32767 for 16-bit ones), a file cut short inside an "
              "entry, a missing train source, or a line source header without a length entry. "
              "The reading stops there (the common failure path)."),
              N_("train source"), "percentuale massa frenata, 12O",
              N_("Correct the value at the place named; each entry needs all of its values.")};
    // NAME_linea.txt is a naming pattern shown to the user; this entry has no example, so its text
    // ends with the fix.
    case StatusCode::kNoLineSource:
      return {N_("There is no line source NAME_linea.txt in the folder. Nothing is read and no "
              "scenario file is written."),
              "", "",
              N_("Check --dir and --base, or write the built-in sources with `export` and edit "
              "them.")};
    // The example's "[general]" is one letter short, so no field contains "[generale]" and the
    // header is never found.
    case StatusCode::kNoGeneralSection:
      return {N_("The line source ends before any field containing \"[generale]\": everything "
              "before that field is ignored, so the header is never found. No scenario file "
              "is written."),
              N_("line source"), "[general]\nlunghezza percorso, 1000",
              N_("Start the header with a field \"[generale]\".")};
    // "curvad7" holds the digit 7, which lies outside the classes 1 to 6.
    case StatusCode::kCurveFault:
      return {N_("A curve's keyword field holds no class digit 1 to 6, or the curves carry the "
              "plan geometry past metre 1000000. The reading stops at that entry: the rest of "
              "the line source and the whole train source are not read; the scenario files "
              "are written from what was read."),
              N_("line source body"), "curvad7, 300, 200",
              N_("Write the curve as curvad1 .. curvad6 (clockwise) or curvas1 .. curvas6.")};
  }
  // Reached only by a value that matches no enumerator. It yields four empty views, so the
  // rendered entry has no meaning text and no example block.
  return {};
}

// Same layout as status_details, for warnings. Checked case by case, every warning entry has both
// an example source and an example.
Details warning_details(WarningKind kind) {
  switch (kind) {
    case WarningKind::unknown_keyword:
      return {N_("A field where an entry's keyword is expected matches no keyword of its section. "
              "The compile passes it over silently, so a misspelt entry is simply missing from "
              "the scenario."),
              N_("line source body"), "pendneza, 100, 6",
              N_("Correct the keyword; `docs/formats.md` lists the keywords of both sources.")};
    case WarningKind::extra_values:
      return {N_("An entry is followed by more values than it takes. The compile drops them; "
              "most often a value is missing elsewhere in the entry or a comma was doubled."),
              N_("train source"), "sabbia, 150, 20",
              N_("Remove the extra values, or split the line into the entries it was meant to be.")};
    case WarningKind::comment_marker:
      return {N_("A line starts with #, // or ;. The sources have no such comments: the words of "
              "the line are read as fields, and one that contains a keyword becomes an entry."),
              N_("train source"), "# tolto per prova",
              N_("Start a comment line with \"-\": a field that contains a dash is dropped.")};
    // Worked number: 300 does not fit an 8-bit field, and 300 - 256 = 44 is what its low eight
    // bits keep.
    case WarningKind::narrowed_value:
      return {N_("A value is stored in a field narrower than the number given, and loses its high "
              "bits: an adhesion of 300 is stored as 44."),
              N_("train source"), "aderenza, 0, 300",
              N_("Keep the value within its field's range (docs/formats.md gives the widths).")};
    // In the example the gradient at 100 m follows the one at 500 m, which is the descending order
    // this entry warns of.
    case WarningKind::out_of_order:
      return {N_("Speed, adhesion, gradient or curve entries must come in increasing order of "
              "position; an entry placed before the one above it overwrites or is overwritten "
              "in ways the author seldom means."),
              N_("line source body"), "pendenza, 500, 6\npendenza, 100, 2",
              N_("Sort these entries by position.")};
    case WarningKind::empty_source:
      return {N_("A source contributed nothing to the scenario: no entry after its \"[generale]\"."),
              N_("train source"), "[generale]\n[fine]",
              N_("Check that the right file is named (--base, --train) and that its entries come "
              "after \"[generale]\".")};
    case WarningKind::utf8_text:
      return {N_("A text shown in the simulator (station name, board text) looks like UTF-8. The "
              "simulator reads the sources' texts in code page 1252, so \"Citta\" with an "
              "accented a written in UTF-8 shows as two odd characters."),
              N_("train source, saved as UTF-8"),
              "stazione, 300, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Citt\xc3\xa0 Alta",
              N_("Save the source in code page 1252 (Western European, Windows).")};
    case WarningKind::trailing_blanks:
      return {N_("A station name or board text ends with blanks or tabs. They are kept in the text "
              "and shown by the simulator."),
              N_("train source"), "stazione, 300, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Miralto   ",
              N_("Remove the blanks at the end of the line, or put the text in double quotes.")};
    case WarningKind::keyword_case:
      return {N_("A header keyword of the line source is written in a letter case the reader does "
              "not match: \"progressiva\", \"uno\", \"due\", \"tre\", \"sfondo\", "
              "\"ripetizione\" and \"segnali\" are matched only in lower case, so the entry is "
              "passed over."),
              N_("line source header"), "Progressiva chilometrica uno, 0, 0, 0",
              N_("Write the keyword in lower case.")};
    case WarningKind::empty_text:
      return {N_("A station name or board text is empty: the line ends, or a comma follows, where "
              "the text is due. The simulator shows nothing for it."),
              N_("train source"), "stazione, 300, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0,",
              N_("Write the text after the last comma of the entry.")};
    // The tab-separated example line is read as one field holding the keyword. The values 900 and
    // 0 come from the line after it, as the meaning states.
    case WarningKind::field_separator:
      return {N_("A field holds a tab or a semicolon followed by more text. Fields are separated "
              "by commas only: the whole line is read as one field, its keyword is found in it, "
              "and its values are taken from the line after it (here 900 and 0). When the line "
              "holds a \"-\" anywhere (a negative value), the field is dropped whole instead, "
              "as every field holding \"-\" is."),
              N_("line source body"), "pendenza\t500\t6\n900, 0",
              N_("Separate the fields with commas.")};
    // The example's "-3,5" is read as the whole number -3 followed by a value 5 of its own.
    case WarningKind::decimal_comma:
      return {N_("A whole number is followed by a comma and more digits, as a decimal comma would "
              "be. The sources hold whole numbers only: the number is read up to the comma and "
              "the digits after it are a value of their own (most often dropped)."),
              N_("line source body"), "pendenza, 500, -3,5",
              N_("Give the value as a whole number, in the field's unit.")};
    case WarningKind::tunnel_overlap:
      return {N_("A tunnel starts before the end of an earlier one. The cells they share take the "
              "second tunnel's kind, which the reader sets to 3 for a tunnel that starts less "
              "than 150 m after the previous one ends."),
              N_("line source body"), "montagna, 100, 400, 1\nmontagna, 300, 600, 1",
              N_("Join the two tunnels into one entry, or end the first where the second starts.")};
    // Both example points stand at 500 m, so 80 km/h is what the line has from there on.
    case WarningKind::repeated_position:
      return {N_("A speed-limit, gradient or adhesion point stands at the position of the one "
              "before it. Each point holds from its position to the next one, so the earlier "
              "of the two takes effect on one cell at most: the later one is what the line "
              "has from there on."),
              N_("train source"), "velocita, 500, 100\nvelocita, 500, 80",
              N_("Keep one point at that position, with the value meant there.")};
    case WarningKind::past_line_end:
      return {N_("A tunnel or a speed restriction starts on the line but ends past its end, in the "
              "7000 m the grid goes on beyond it. The compile accepts it; most often a position "
              "or a length has a digit too many, or the line's length is too short."),
              N_("train source"), "rallentamento, 900, 60, 400, 0, 1, 60",
              N_("End the object at the line's end, or make the line as long as it should be.")};
    // The example's 173 km/h lies between 170 and 175 and is nearer 175, so the cells keep 175.
    case WarningKind::rounded_speed:
      return {N_("The cells keep a speed limit in units of 5 km/h. A speed-limit point's speed "
              "that is not a multiple of 5 is rounded to the nearest one, "
              "and the driver meets that speed, not the one written."),
              N_("train source"), "velocita, 500, 173",
              N_("Write the speed as a multiple of 5 km/h: the one the line is meant to have.")};
    // The example's gap is 2100 - 2000 = 100 m, within 150 m, so the second entry's kind 2 is
    // stored as kind 3.
    case WarningKind::close_tunnels:
      return {N_("A tunnel starts at most 150 m after the end of the tunnel before it in the "
              "source. The reader stores such a tunnel as kind 3 (a gap of exactly 150 m still "
              "counts), whatever kind the entry gives; its markers stay as the entry asks."),
              N_("line source body"), "montagna, 1000, 2000, 1\nmontagna, 2100, 3000, 2",
              N_("Give the tunnel kind 3 if that is meant, or leave more than 150 m between the "
              "two tunnels, or join them into one entry.")};
    // The first example line has no name, so "stazione" from the next line becomes that name. The
    // second entry's values are then left over and dropped.
    case WarningKind::station_name_taken:
      return {N_("A station line ends before its name. Fields are separated by line ends as by "
              "commas, so the reader takes the first field of the next line as the name: "
              "there, the keyword of the next entry. That entry is lost, and its values are "
              "dropped as left over."),
              N_("train source"),
              "stazione, 5000, 12, 500, 0, 0, 0, 1,1,0, 4,1,1, 30, 14, 50, 0\n"
              "stazione, 9000, 28, 200, 0, 0, 0, 0,0,0, 0,0,0, 0, 0, 0, 0, BORGO",
              N_("Write the station's name at the end of its line.")};
    // In the example, 14:45 lies 5 minutes before 14:50, which is under 12 hours back, so it
    // counts as going back rather than as the next day.
    case WarningKind::time_goes_back:
      return {N_("A station's scheduled time lies before the time of the timed station before "
              "it. Times may pass midnight (23:41 then 02:23 is the next day), so a time is "
              "taken as going back when it lies less than 12 hours before the one before; the "
              "train cannot keep such a timetable."),
              N_("train source"),
              "stazione, 1500, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 30, 14,50,0, Miralto\n"
              "stazione, 6000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 0, 14,45,0, Fontalbra",
              N_("Give the stations their times in the order the train meets them.")};
    // The example sums to 25 x 3600 + 70 x 60 + 70 = 90000 + 4200 + 70 = 94270 s, which is more
    // than a day of 86400 s.
    case WarningKind::clock_field_range:
      return {N_("The hours of the start clock or of a station's time are not 0 to 23, or its "
              "minutes or seconds not 0 to 59. The compile stores the sum in seconds as it is, "
              "so the time shown is another one (25 h is 01:00 of the next day)."),
              N_("train source"), "orologio, 25, 70, 70",
              N_("Write the time as hours 0 to 23, minutes and seconds 0 to 59.")};
    // The two example stations are 6500 - 1500 = 5000 m apart, and their scheduled times differ by
    // 30 s.
    case WarningKind::too_fast:
      return {N_("Between two timed stations the time from the departure of the first to the "
              "arrival at the second (its time less its standing time) is shorter than the "
              "least running time at the speeds in force: the train's speed limits and the "
              "speed restrictions, each metre run at its full speed. That bound leaves out "
              "acceleration and braking (the sources give no traction data), so the real "
              "run takes longer still: the timetable cannot be kept."),
              N_("train source"),
              "stazione, 1500, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Miralto\n"
              "stazione, 6500, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 0, 7,16,30, Borgo Sereno",
              N_("Give the later station a later time, or the stretch higher speed limits.")};
    // The example's speed of 0 at 5000 m holds up to the next speed-limit point, or along the rest
    // of the line when none follows.
    case WarningKind::zero_speed:
      return {N_("A speed-limit point or a speed restriction gives 0 km/h (a speed limit of -2 "
              "to 2 km/h is kept as 0). The train cannot run where it holds: a speed-limit "
              "point holds up to the next one, a restriction over its length."),
              N_("train source"), "velocita, 5000, 0",
              N_("Give the speed meant there, in km/h.")};
    // The example's curve has length 0, so it bends the plan by nothing.
    case WarningKind::zero_curve:
      return {N_("A curve is 0 m long (or less): it bends the plan by nothing, so the entry does "
              "nothing but hold a place."),
              N_("line source body"), "curvad2, 500, 0",
              N_("Give the curve its length in metres, or remove the entry.")};
    case WarningKind::same_station_name:
      return {N_("Two stations of the train source have one name (letter case and trailing "
              "blanks aside). The simulator and the driver's timetable sheet show the name, "
              "so the two cannot be told apart; most often an entry was copied and not "
              "renamed."),
              N_("train source"),
              "stazione, 1500, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 30, 14,50,0, Miralto\n"
              "stazione, 6000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 0, 14,55,0, Miralto",
              N_("Give each station its own name.")};
    // The example station's kind, 28, is 25 or more, so no stop marker is placed and its standing
    // time is never spent.
    case WarningKind::standing_without_stop:
      return {N_("A station of kind 25 or more has a standing time. Only kinds below 25 get a "
              "stop marker in the cell grid, where the train stops; at the others the train "
              "runs through, and the standing time is never spent."),
              N_("train source"),
              "stazione, 1500, 28, 200, 0, 0, 0, 0,0,0, 0,0,0, 30, 14,53,0, Borgo Sereno",
              N_("Give the station a kind below 25 if the train stops there, or a standing "
              "time of 0.")};
    case WarningKind::untimed_stop:
      return {N_("A station of a kind below 25, where the train stops, has no time (0, 0, 0) "
              "while stations before and after it have one. The stop is then in no "
              "timetable: the driver's sheet has no time for it, and the stretch's running "
              "time is not checked at it."),
              N_("train source"),
              "stazione, 1500, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 30, 14,50,0, Miralto\n"
              "stazione, 3500, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 30, 0,0,0, Fontalbra\n"
              "stazione, 6000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 0, 15,5,0, Valdorsa",
              N_("Give the station its time, or a kind of 25 or more if the train runs "
              "through.")};
    // The example clock, 15:00:00, lies 19 minutes after the first timed station's 14:41:00, under
    // 12 hours, so it counts as after the departure.
    case WarningKind::clock_after_departure:
      return {N_("The start clock, where the simulation begins, lies after the time of the "
              "first timed station (by less than 12 hours): the train is late before it moves."),
              N_("train source"),
              "orologio, 15, 0, 0\n"
              "stazione, 1500, 2, 500, 0, 0, 0, 1,1,0, 4,1,1, 1, 14,41,0, Orvale",
              N_("Set the start clock a little before the first departure.")};
    case WarningKind::missing_run_entry:
      return {N_("The train source has no speed-limit point (the cells' speed limit stays 0 "
              "km/h along the whole line), no start clock (the simulation starts at "
              "00:00:00), no station, or no adhesion point (the adhesion stays 0 along the "
              "whole line). The compile accepts each of these, but the run cannot be driven "
              "as meant."),
              N_("train source"), "[generale]\nvelocita, 0, 100\norologio, 7, 15, 0",
              N_("Add the entry after the \"[generale]\" line: \"velocita\", \"orologio\", "
              "\"stazione\" or \"aderenza\".")};
    // The train's 140 km/h at 600 m is higher than 120, the highest speed of the board at 500 m
    // before it.
    case WarningKind::board_speed:
      return {N_("A speed-limit point of the train gives more than the highest speed of the "
              "line's maximum-speed board before it (the points between a board and the next "
              "are compared with it; where none stands there, the limit in force at the "
              "board). The driver sees one speed beside the line and may run at another."),
              N_("line and train sources"),
              "indicatori_vmax, 500, 100, 110, 120, 0, 100, 110, 120, 0\nvelocita, 600, 140",
              N_("Make the train's speed limit and the board agree.")};
    // The example's 120 permille is above the 80 permille bound.
    case WarningKind::steep_gradient:
      return {N_("A gradient is steeper than 80 permille, up or down. Lines worked by adhesion "
              "alone stay below that (the steepest ordinary ones climb about 70 permille; "
              "steeper lines use a rack or a cable), so such a value is most often a slip: a "
              "digit too many, or a percentage."),
              N_("line source body"), "pendenza, 200, 120",
              N_("Give the gradient in permille, as the line has it.")};
    // By the meaning's packing, left 1 and right 2 make 12. A written value of 12 is not one
    // digit, so it reaches into its neighbour's place.
    case WarningKind::packed_digit:
      return {N_("A signal's cell keeps its left and right values in pairs, each pair as left "
              "times 10 plus right, and its two types as left type times 3 plus right type, "
              "beside the repetition value times 10. A value that is not a single digit 0 to 9, "
              "or a type that is not 0, 1 or 2, spills into its neighbour: the simulator reads "
              "other values than the ones written. The compile takes it without a word."),
              N_("train source"), "segnale, 750, 2, 12, 1, 0, 0, 1, 3,1,0, 0",
              N_("Write each of s1, s2, s3, d1, d2, d3 as one digit 0 to 9 and each type as 0, 1 "
              "or 2.")};
    // The example's field holds the digit 3 and the "s" of "destra", so it is read as a left-hand
    // curve of class 3.
    case WarningKind::curve_words:
      return {N_("The reader takes a curve's class from the first of the digits 1 to 6 its "
              "keyword field holds, and turns it counter-clockwise (to the left) when the field "
              "holds an \"s\" anywhere, clockwise (to the right) otherwise. A keyword written "
              "in words is read by these letters alone: \"curva a destra 3\" holds the \"s\" "
              "of \"destra\" and turns to the left."),
              N_("line source body"), "curva a destra 3, 100, 200",
              N_("Write the keyword as \"curva\", \"d\" (right) or \"s\" (left) and the class "
              "digit, with nothing else: \"curvad3\".")};
    case WarningKind::no_section_title:
      return {N_("The header of the line source runs from \"[generale]\" to the first field in "
              "square brackets. Body entries (gradients, curves, tunnels, boards) written before "
              "any section title are read as header fields, match none of the header's "
              "keywords, and are dropped with their values."),
              N_("line source header"), "pendenza, 100, 6",
              N_("Put a section title such as \"[pendenze]\" on a line of its own before the "
              "first body entry.")};
  }
  return {};
}

// The two fatal numbers, walked after the status codes and before the warnings; find_explanation
// checks these same two values before asking status_code_of.
constexpr std::int32_t kFatalNumbers[] = {1250, 1251};

// Any number other than 1250 gets the 1251 text. Within this file it is called only with the
// values of kFatalNumbers.
Details fatal_details(std::int32_t number) {
  if (number == 1250) {
    return {N_("Cell 1 (positions 0 to 24 m) and row 85 of the record table are reserved for the "
            "integrity stamps. An object in cell 1 with a non-zero first value reached the "
            "first of them. The compile shows \" Errore n. 1250\" and writes no scenario file; "
            "files of an earlier run stay as they were."),
            N_("train source"), "segnale, 0, 2, 4, 1, 0, 0, 1, 3,1,0, 0",
            N_("Move the object to 25 m or later.")};
  }
  return {N_("Cell 1 (positions 0 to 24 m) is reserved for the integrity stamps. An object in "
          "cell 1 with a zero first value but a non-zero second value reached the second "
          "stamp. The compile shows \" Errore n. 1251\" and writes no scenario file."),
          N_("train source"), "segnale, 0, 2, 0, 1, 0, 0, 1, 0,1,0, 0",
          N_("Move the object to 25 m or later.")};
}

// Joins an id and title with the four Details texts into an Explanation. Id and title are moved
// in, and the texts are passed as views of string literals.
Explanation make(std::string id, std::string title, const Details& details) {
  return {std::move(id), std::move(title), details.meaning, details.example_of, details.example,
          details.fix};
}

// Like fatal_details, any number other than 1250 gets the second stamp's title.
std::string fatal_title(std::int32_t number) {
  return number == 1250 ? N_("an object in cell 1 reached the first integrity stamp")
                        : N_("an object in cell 1 reached the second integrity stamp");
}

// Short one-line titles for the list and the headings, marked with N_ and translated by whichever
// renderer shows them.
std::string warning_title(WarningKind kind) {
  switch (kind) {
    case WarningKind::unknown_keyword: return N_("a field that matches no keyword of its section");
    case WarningKind::extra_values: return N_("values left over after an entry (dropped)");
    case WarningKind::comment_marker: return N_("a line that starts with #, // or ; (no comments in this format)");
    case WarningKind::narrowed_value: return N_("a value stored with its high bits cut");
    case WarningKind::out_of_order: return N_("speed, gradient or curve entries out of ascending order");
    case WarningKind::empty_source: return N_("a source that contributed nothing");
    case WarningKind::utf8_text: return N_("a shown text that looks like UTF-8 where code page 1252 is read");
    case WarningKind::trailing_blanks: return N_("blanks or tabs at the end of a station name or board text");
    case WarningKind::keyword_case: return N_("a header keyword in a letter case the reader does not match");
    case WarningKind::empty_text: return N_("an empty station name or board text");
    case WarningKind::field_separator: return N_("values separated by tabs or semicolons instead of commas");
    case WarningKind::decimal_comma: return N_("a decimal comma in a whole number");
    case WarningKind::tunnel_overlap: return N_("a tunnel that overlaps an earlier one");
    case WarningKind::repeated_position: return N_("two points at one position");
    case WarningKind::past_line_end: return N_("an object that runs past the line's end");
    case WarningKind::rounded_speed: return N_("a speed limit kept to the nearest 5 km/h");
    case WarningKind::close_tunnels: return N_("a tunnel close after another, stored as kind 3");
    case WarningKind::station_name_taken: return N_("a station line without its name");
    case WarningKind::time_goes_back: return N_("a station's time before the one before it");
    case WarningKind::clock_field_range: return N_("hours, minutes or seconds out of range");
    case WarningKind::too_fast: return N_("a stretch scheduled faster than its speeds allow");
    case WarningKind::zero_speed: return N_("a speed limit or restriction of 0 km/h");
    case WarningKind::zero_curve: return N_("a curve 0 m long");
    case WarningKind::same_station_name: return N_("two stations with one name");
    case WarningKind::standing_without_stop: return N_("a standing time where the train does not stop");
    case WarningKind::untimed_stop: return N_("a stop without a time between timed stations");
    case WarningKind::clock_after_departure: return N_("a start clock after the first departure");
    case WarningKind::missing_run_entry: return N_("a train source without speed limits, start clock, stations or adhesion");
    case WarningKind::board_speed: return N_("a train speed limit above the line's maximum-speed board");
    case WarningKind::steep_gradient: return N_("a gradient steeper than adhesion lines climb");
    case WarningKind::packed_digit: return N_("a signal value or type that spills into its neighbour");
    case WarningKind::curve_words: return N_("a curve keyword in words, read by its letters");
    case WarningKind::no_section_title: return N_("body entries before any section title");
  }
  // Reached only by a value outside the enumerators; explanation_list would then show an empty
  // title after the id.
  return "";
}

// Accepts one to nine decimal digits and nothing else. The largest such value, 999999999, fits in
// a 32-bit int, so std::stoi in find_explanation meets neither a sign nor an overflow.
bool all_digits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The characters of UTF-8 text: its bytes but the continuation ones.
std::size_t characters(std::string_view text) {
  // Masking with 0xC0 keeps the top two bits, and 0x80 there marks a continuation byte. A two-byte
  // character therefore adds 1, not 2, so wrapping counts shown characters rather than bytes.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Words of a paragraph, re-flowed to lines of at most `width` characters.
std::string wrapped(std::string_view text, std::size_t width) {
  // Trace with width 10 and "ab cde fghij": "ab" gives length 2, then 2 + 1 + 3 = 6 fits so " cde"
  // follows, then 6 + 1 + 5 = 12 exceeds the width, so "fghij" starts a new line. The result is
  // "ab cde\nfghij".
  std::string out;
  std::size_t line_length = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // find returns npos after the last word; the min turns that into the text's end.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    // A word that would push the line past the width starts a new line. A word longer than the
    // width is never split and sits alone on its line.
    if (line_length > 0 && line_length + 1 + characters(word) > width) {
      out += '\n';
      line_length = 0;
    } else if (line_length > 0) {
      out += ' ';
      ++line_length;
    }
    out += word;
    line_length += characters(word);
    // Steps over the single space. After the last word, at passes size and the loop ends. Two
    // spaces in a row give an empty word, which keeps both blanks.
    at = end + 1;
  }
  return out;
}

// Prefixes each line with four spaces and ends it with a newline, so "a\nb" becomes "    a\n
// b\n". The <= test makes an empty input still give one indented blank line, and a trailing
// newline gives an extra one.
std::string indented(std::string_view lines) {
  std::string out;
  std::size_t at = 0;
  while (at <= lines.size()) {
    const std::size_t end = std::min(lines.find('\n', at), lines.size());
    out += "    ";
    out += lines.substr(at, end - at);
    out += '\n';
    at = end + 1;
  }
  return out;
}

// Wrap width, in characters as counted by characters(), for the meaning, fix and Markdown
// introduction; examples are never wrapped.
constexpr std::size_t kWidth = 88;

// Appended piece by piece: GCC 12 sees false overlaps in chains of "+".
void append(std::string& text, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) text += piece;
}

// Translates the fix first, then places it into the translated "Fix: {1}" pattern, so the label
// and the remedy are translated separately and wrapped as one paragraph.
std::string fix_paragraph(const Explanation& explanation, Language language) {
  return trf(language, "Fix: {1}", {tr(language, explanation.fix)});
}

// The example source is translated before it fills the translated heading pattern; only called
// when the entry has an example.
std::string example_heading(const Explanation& explanation, Language language) {
  return trf(language, "Example ({1}):", {tr(language, explanation.example_of)});
}

// The entries of the table, in its order, whose id `wanted` takes; only
// those are made (an entry is six texts), and the first alone when `first`.
template <class Wanted>
std::vector<Explanation> explanations_where(Wanted wanted, bool first) {
  std::vector<Explanation> table;
  // done() is tested before each id is built, so with first set the walk stops right after the
  // first match and builds nothing more.
  auto done = [&] { return first && !table.empty(); };
  // Status codes come first, then fatal numbers, then warnings. This order is the table order in
  // every listing, and it decides which match find_explanation gets.
  for (StatusCode code : kAllStatusCodes) {
    if (done()) return table;
    std::string id = status_id(code);
    // The status title comes from status_meaning; Details are built only for an id that passes the
    // test.
    if (wanted(id)) table.push_back(make(std::move(id), status_meaning(code), status_details(code)));
  }
  for (std::int32_t number : kFatalNumbers) {
    if (done()) return table;
    std::string id = fatal_id(number);
    if (wanted(id)) table.push_back(make(std::move(id), fatal_title(number), fatal_details(number)));
  }
  for (WarningKind kind : kAllWarningKinds) {
    if (done()) return table;
    // warning_id's result is copied into a std::string, so wanted always receives the same type
    // for all three groups.
    std::string id(warning_id(kind));
    if (wanted(id)) table.push_back(make(std::move(id), warning_title(kind), warning_details(kind)));
  }
  return table;
}

}  // namespace

// Accepts every id, so each call builds the whole table anew; each of the renderers and
// explanation_ids calls it once.
std::vector<Explanation> all_explanations() {
  return explanations_where([](const std::string&) { return true; }, false);
}

// Looks an entry up by id, ignoring letter case, and returns the first match in table order, or
// nothing when none matches.
std::optional<Explanation> find_explanation(std::string_view id) {
  std::string wanted(id);
  // A bare number is first turned into an id: 1250 and 1251 into fatal ids, and any other number
  // that status_code_of knows into that status's id. Other input, digits included, is matched as
  // written.
  if (all_digits(id)) {
    const std::int32_t number = std::stoi(wanted);
    // The fatal numbers are tested before status_code_of, so they never resolve to a status id.
    if (number == 1250 || number == 1251) {
      wanted = fatal_id(number);
    } else if (auto code = status_code_of(number)) {
      wanted = status_id(*code);
    }
  }
  // With first set the walk ends at the first match, sparing the construction of the later
  // entries.
  std::vector<Explanation> found = explanations_where(
      [&](const std::string& entry) { return equal_ignoring_case(entry, wanted); }, true);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

std::vector<std::string> explanation_ids() {
  std::vector<std::string> ids;
  // Ids come out in table order: status codes, fatal numbers, then warnings.
  for (const Explanation& explanation : all_explanations()) ids.push_back(explanation.id);
  return ids;
}

// Renders one entry as plain text: "id: title", a blank line, the wrapped meaning, an optional
// indented example under its heading, and the wrapped fix. The text always ends with a newline.
std::string explanation_text(const Explanation& explanation, Language language) {
  std::string text;
  append(text, {explanation.id, ": ", tr(language, explanation.title), "\n\n",
                wrapped(tr(language, explanation.meaning), kWidth), "\n"});
  // Without an example the heading and block are skipped, and the fix follows the meaning after
  // one blank line.
  if (!explanation.example.empty()) {
    append(text, {"\n", example_heading(explanation, language), "\n\n",
                  indented(explanation.example)});
  }
  append(text, {"\n", wrapped(fix_paragraph(explanation, language), kWidth), "\n"});
  return text;
}

std::string explanation_list(Language language) {
  std::string text;
  for (const Explanation& explanation : all_explanations()) {
    std::string id = explanation.id;
    // Pads with spaces to at least 18 characters and always at least two past the id. A
    // 5-character id becomes 18 wide and a 20-character one 22 wide, so titles line up for ids of
    // up to 16 characters.
    id.resize(std::max<std::size_t>(id.size() + 2, 18), ' ');
    append(text, {id, tr(language, explanation.title), "\n"});
  }
  return text;
}

// Builds the Markdown page: a translated heading, an untranslated generated-file notice inside an
// HTML comment, and a wrapped introduction. Then each entry gets a level-two heading, its meaning,
// an optional fenced example and its fix.
std::string diagnostics_markdown(Language language) {
  std::string text = tr(language, "# Diagnostics") +
                     "\n\n"
                     "<!-- Generated from the table of `scenario-compiler explain` "
                     "(src/check/explanations.cpp)\n"
                     "     at build time; edit the table, then run\n"
                     "     cmake --build build --target update_diagnostics_doc -->\n\n";
  append(text, {wrapped(tr(language,
                           "Every finding of `scenario-compiler check` (and every status code "
                           "`compile` ends with) has an id: S and the number for a status code, "
                           "F and the number for a fatal stamping error, a word for a warning. "
                           "`scenario-compiler explain ID` prints the same entry."),
                        kWidth),
                "\n\n"});
  for (const Explanation& explanation : all_explanations()) {
    append(text, {"## ", explanation.id, ": ", tr(language, explanation.title), "\n\n",
                  wrapped(tr(language, explanation.meaning), kWidth), "\n\n"});
    if (!explanation.example.empty()) {
      // Here the example goes into a fenced block unindented, whereas explanation_text indents it
      // by four spaces.
      append(text, {example_heading(explanation, language), "\n\n```\n", explanation.example,
                    "\n```\n\n"});
    }
    append(text, {wrapped(fix_paragraph(explanation, language), kWidth), "\n\n"});
  }
  // Every entry ends with two newlines, and dropping the last character leaves the page ending in
  // one. The introduction always adds text, so pop_back never meets an empty string.
  text.pop_back();
  return text;
}

}  // namespace scenario
