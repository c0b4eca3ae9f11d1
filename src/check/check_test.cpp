/*
 * Tests the `check` run over in-memory sources, from the message one mistake gives to where its
 * notes point. Most cases edit one line of a small valid pair and expect the text of every finding
 * verbatim, with file, line, start and end column, and ask check_check_properties for no
 * complaint. Further tests check the places a finding names as data, that independent mistakes in
 * both sources are all reported while a compile stops at the first, that the built-in sources give
 * nothing, what a missing source tells about its folder, and how a fatal stamping error names the
 * entry on cell 1.
 */
#include "check/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "builtin/builtin_scenario.h"
#include "check/check_test_util.h"
#include "testing/check_properties.h"
#include "testing/compile_properties.h"
#include "testing/test_support.h"

namespace scenario {
namespace {

using namespace std::string_view_literals;

// The sources of the table below: the fuzzers' small valid pair (a line of
// 1000 m, cells 0..160), with one edit each.
using test::edited;

// One row of a table: the edit made in each source and the text expected of all findings together.
struct Mistake {
  const char* name;
  std::string_view line_from, line_to;    // an edit of the line source ("" none, "*" all)
  std::string_view train_from, train_to;  // an edit of the train source
  std::string expected;                   // every finding, one a line, notes indented
};

// Each row runs under its name, so a failure tells which mistake gave it.
void expect_findings(const std::vector<Mistake>& mistakes) {
  for (const Mistake& mistake : mistakes) {
    SCOPED_TRACE(mistake.name);
    // Both fields empty keeps the fixed source; any other pair goes through edited, so an empty
    // replacement deletes the text found and "*" stands for the whole text, as its field's comment
    // says.
    const std::string line =
        mistake.line_from.empty() && mistake.line_to.empty()
            ? std::string(testing::fixed_line_source())
            : edited(testing::fixed_line_source(), mistake.line_from, mistake.line_to);
    // The train source is chosen the same way, independently of the line source's edit.
    const std::string train =
        mistake.train_from.empty() && mistake.train_to.empty()
            ? std::string(testing::fixed_train_source())
            : edited(testing::fixed_train_source(), mistake.train_from, mistake.train_to);
    // findings_text writes one finding a line, prefixed by "FILE:LINE:COL-END:" when it has a
    // place, with notes indented by two blanks.
    EXPECT_EQ(testing::findings_text(testing::check_in_memory(line, train)), mistake.expected);
    // The compile's own status is among them.
    EXPECT_EQ(testing::check_check_properties(line, train), std::nullopt);
  }
}

// An author's mistakes, one at a time: each message verbatim, with its file,
// line, column and end column ("FILE:LINE:COL-END:").
TEST(Check, LineSourceMistakes) {
  // End columns lie one past the last character: "curvd2" from column 1 is told as 1-7, an empty
  // board text as 31-31. A value kept in a narrower field keeps its low bits, so a gradient of 200
  // in a signed byte becomes 200 - 256 = -56. One mistake can give two findings: a misspelt length
  // keyword also leaves the header without a length, and a gradient past the line's end gets,
  // under its error, the note for the status 15 that compile reports on a train-source line.
  expect_findings({
      {"misspelt curve keyword", "curvad2", "curvd2", "", "",
       "Orvale_Varcona_linea.txt:11:1-7: warning: \"curvd2\" matches no keyword of the line source's body and is dropped, with the values after it; did you mean \"curvad2\"? [unknown-keyword]\n"},
      {"misspelt gradient keyword", "pendenza,  500", "pendeza,  500", "", "",
       "Orvale_Varcona_linea.txt:15:1-8: warning: \"pendeza\" matches no keyword of the line source's body and is dropped, with the values after it; did you mean \"pendenza\"? [unknown-keyword]\n"},
      {"a value too many", "pendenza,  150,   6", "pendenza,  150,   6, 7", "", "",
       "Orvale_Varcona_linea.txt:14:22-23: warning: values left over after the gradient entry are dropped, from \"7\" on [extra-values]\n"},
      {"a hash in front of a line", "pendenza,  500", "# pendenza,  500", "", "",
       "Orvale_Varcona_linea.txt:15:1-11: warning: this source format has no comments: the line is read like any other and its entry is taken; to leave an entry out, put a \"-\" in front of its keyword (a field holding \"-\" is dropped by the readers) [comment-marker]\n"},
      {"a gradient of 200 kept in a byte", "pendenza,  900,   0", "pendenza,  900,   200", "", "",
       "Orvale_Varcona_linea.txt:16:19-22: warning: the value 200 of the gradient in permille does not fit its field (-100..155): only its low bits are kept, and it is stored as -56 [narrowed-value]\n"},
      {"gradients out of order", "pendenza,  500", "pendenza,  100", "", "",
       "Orvale_Varcona_linea.txt:15:1-9: warning: the gradient at 100 m comes after one at 150 m (line 14): these entries must go in ascending order of position, or they do not take effect where they say [out-of-order]\n"},
      {"curves out of order", "curvas4,  600", "curvas4,  100", "", "",
       "Orvale_Varcona_linea.txt:12:1-8: warning: the curve at 100 m comes after one at 200 m (line 11): these entries must go in ascending order of position, or they do not take effect where they say [out-of-order]\n"},
      {"a gradient past the end of the line", "pendenza,  900,   0", "pendenza,  9000,   0", "", "",
       "Orvale_Varcona_linea.txt:16:12-16: error: the position 9000 m lies outside the line: valid are positions up to 7900 m (the line is 1000 m long; the rest of the line source is passed over) [S15]\n"
       "  Orvale_Varcona_593-.txt:10:16-20: note: compile reports status 15 here instead: the status this error leaves set stops the train reading at the first signal or speed restriction\n"},
      {"a decimal number", "pendenza,  150,   6", "pendenza,  150,   6.5", "", "",
       "Orvale_Varcona_linea.txt:14:19-22: error: expected a whole number for the gradient in permille, found \"6.5\": the sources hold whole numbers only, with no decimals [S25]\n"},
      {"a gradient cut short", "pendenza,  900,   0", "pendenza,  900", "", "",
       "Orvale_Varcona_linea.txt:16:1-9: error: the gradient entry is cut short: missing the gradient in permille (found \"[montagne]\" on line 17 instead) [S25]\n"},
      {"a number past 32 bits", "sfondo uno,    1", "sfondo uno,    99999999999", "", "",
       "Orvale_Varcona_linea.txt:6:16-27: error: the background value \"99999999999\" is outside the range of a number, -2147483648..2147483647 [S25]\n"},
      {"a line too long", "lunghezza percorso,    1000", "lunghezza percorso,    2000000", "", "",
       "Orvale_Varcona_linea.txt:2:24-31: error: the line length 2000000 m is outside 0..1000000 m [S1]\n"},
      {"the length keyword misspelt", "lunghezza percorso,    1000", "lunghezza percorsso,    1000", "", "",
       "Orvale_Varcona_linea.txt:2:1-20: warning: \"lunghezza percorsso\" matches no keyword of the line source's header and is dropped, with the values after it; did you mean \"lunghezza percorso\"? [unknown-keyword]\n"
       "Orvale_Varcona_linea.txt:10:0: error: the header ends without a \"lunghezza percorso\" entry: the line has no length, and no cell grid is made [S25]\n"},
      {"a header keyword in capitals", "sfondo uno", "Sfondo uno", "", "",
       "Orvale_Varcona_linea.txt:6:1-11: warning: \"Sfondo uno\" is not taken: the words of this keyword are matched in lower case only, as in \"sfondo uno\" [keyword-case]\n"},
      {"a repetition start off the 50 m grid", "0,    900", "25,    900", "", "",
       "Orvale_Varcona_linea.txt:9:34-36: error: the signal-repetition start 25 m is not a multiple of 50 m [S3]\n"},
      {"a repetition keyword without 4 or 9", "ripetizione segnali 4 codici", "ripetizione segnali codici", "", "",
       "Orvale_Varcona_linea.txt:9:1-27: error: the signal-repetition keyword \"ripetizione segnali codici\" holds neither the digit 4 nor the digit 9 (the number of codes) [S5]\n"},
      {"a curve without class digit", "curvas4", "curvas", "", "",
       "Orvale_Varcona_linea.txt:12:1-7: error: the curve keyword \"curvas\" holds no class digit 1 to 6 (as in \"curvad2\") [S103]\n"},
      {"an indication board on a taken cell", "cartello_indicatore,  2550", "cartello_indicatore,  2050", "", "",
       "Orvale_Varcona_linea.txt:22:23-27: error: the cell of the indication board at 2050 m (cell 42) is taken by a maximum-speed indicator board at 2050 m, from Orvale_Varcona_linea.txt line 20 [S6]\n"},
      {"no general section", "[generale]", "[general]", "", "",
       "Orvale_Varcona_linea.txt:0:0: error: the line source has no \"[generale]\" section [S102]\n"},
      {"speeds of an indicator board past 16 bits", "indicatori_vmax,  2050,  120", "indicatori_vmax,  2050,  2000", "", "",
       "Orvale_Varcona_linea.txt:20:1-16: error: the speeds of the maximum-speed indicator board do not fit its 16-bit fields: each left speed times 20 plus the right speed over 5 must stay within -32768..32767 [S25]\n"},
      {"blanks after a board text", "(Km 2+550)", "(Km 2+550)  ", "", "",
       "Orvale_Varcona_linea.txt:22:31-43: warning: the board text \"(Km 2+550)  \" ends in blanks or tabs, which the simulator shows as part of it [trailing-blanks]\n"},
      {"a board text in UTF-8", "(Km 2+550)", "(Citt\xC3\xA0)", "", "",
       "Orvale_Varcona_linea.txt:22:31-39: warning: the board text \"(Citt\xC3\xA0)\" holds bytes that look like UTF-8 (\"\xC3\xA0\"): the simulator reads code page 1252 and shows each of them as a character of its own [utf8-text]\n"},
      {"a gradient written with tabs", "pendenza,  150,   6", "pendenza\t150\t6", "", "",
       "Orvale_Varcona_linea.txt:14:1-15: warning: \"pendenza\" and the values after it are read as one field, with tabs between them: fields are separated by commas, not tabs [field-separator]\nOrvale_Varcona_linea.txt:14:1-15: error: the gradient entry is cut short: missing the position in metres and the gradient in permille (found \"pendenza\" on line 15 instead) [S25]\n"},
      {"a gradient written with semicolons", "pendenza,  150,   6", "pendenza; 150; 6", "", "",
       "Orvale_Varcona_linea.txt:14:1-17: warning: \"pendenza; 150; 6\" is read as one field: fields are separated by commas, not semicolons [field-separator]\nOrvale_Varcona_linea.txt:14:1-17: error: the gradient entry is cut short: missing the position in metres and the gradient in permille (found \"pendenza\" on line 15 instead) [S25]\n"},
      // What the layout itself corrupts, without a status.
      {"a curve keyword in words", "curvas4,  600", "curva a destra 4,  600", "", "",
       "Orvale_Varcona_linea.txt:12:1-17: warning: the curve keyword \"curva a destra 4\" is read by its letters alone: class 4, the first of the digits 1 to 6 it holds, turning to the left (counter-clockwise), for the \"s\" it holds; write \"curvad4\" [curve-words]\n"},
      {"body entries without a section title", "[curve]\r\n", "", "", "",
       "Orvale_Varcona_linea.txt:10:1-8: warning: \"curvad2\" is an entry of the line source's body, but no section title stands before it: the header runs to the first field in square brackets, so this entry and every body entry after it up to a title are dropped; put a title such as \"[curve]\" on a line of its own before it [no-section-title]\n"},
      {"signal values past one digit", "", "", "segnale, 4800, 2, 4, 1, 0, 0, 1, 3,1,0, 0",
       "segnale, 4800, 2, 14, 1, 0, 0, 3, 3,1,-1, 0",
       "Orvale_Varcona_593-.txt:11:19-21: warning: the first left value 14 is not a single digit 0 to 9: a signal's left and right values are packed as left times 10 plus right, so it spills into its neighbour and the simulator reads other values [packed-digit]\n"
       "Orvale_Varcona_593-.txt:11:32-33: warning: the right signal type 3 is not 0, 1 or 2: the two types are packed as left type times 3 plus right type beside the repetition value times 10, so it spills into its neighbour and the simulator reads other values [packed-digit]\n"
       "Orvale_Varcona_593-.txt:11:39-41: warning: the third right value -1 is not a single digit 0 to 9: a signal's left and right values are packed as left times 10 plus right, so it spills into its neighbour and the simulator reads other values [packed-digit]\n"},
      {"a falling gradient written with semicolons", "pendenza,  500,   -4", "pendenza;  500;   -4", "", "",
       "Orvale_Varcona_linea.txt:15:1-21: warning: \"pendenza;  500;   -4\" is read as one field, and dropped for the \"-\" it holds: fields are separated by commas, not semicolons [field-separator]\n"},
      {"a decimal comma", "pendenza,  150,   6", "pendenza,  150,   -3,5", "", "",
       "Orvale_Varcona_linea.txt:14:19-23: warning: \"-3,5\" is read as -3: the sources hold whole numbers only, with no decimals, and the \"5\" after the comma is dropped [decimal-comma]\n"},
      {"two gradients at one position", "pendenza,  500,   -4", "pendenza,  150,   -4", "", "",
       "Orvale_Varcona_linea.txt:15:1-9: warning: the gradient at 150 m stands at the position of the one on line 14: this later one takes effect from there, and the earlier one holds one cell at most [repeated-position]\n"},
      {"a tunnel past the line's end", "montagna,   2000,  2600,  11", "montagna,   900,  1300,  11", "", "",
       "Orvale_Varcona_linea.txt:18:13-16: warning: the tunnel from 900 m ends at 1300 m, past the end of the line at 1000 m: the part beyond lies in the margin after the line [past-line-end]\n"},
      {"a tunnel 100 m after another", "montagna,   2000,  2600,  11", "montagna,   2000,  2600,  11\r\nmontagna,   2700,  3000,  2", "", "",
       "Orvale_Varcona_linea.txt:19:13-17: warning: the tunnel from 2700 m starts 100 m after the tunnel ending at 2600 m (line 18): a tunnel at most 150 m after the one before is stored as kind 3, not 2 [close-tunnels]\n  Orvale_Varcona_linea.txt:18:1-9: note: the tunnel from 2000 m to 2600 m is here\n"},
      {"overlapping tunnels", "montagna,   2000,  2600,  11", "montagna,   2000,  2600,  11\r\nmontagna,   2400,  3000,  11", "", "",
       "Orvale_Varcona_linea.txt:19:13-17: warning: the tunnel from 2400 m to 3000 m overlaps the tunnel from 2000 m to 2600 m (line 18): the cells they share take this tunnel's kind [tunnel-overlap]\n  Orvale_Varcona_linea.txt:18:1-9: note: the tunnel from 2000 m to 2600 m is here\n"},
      {"a tunnel kind past 8 bits", "montagna,   2000,  2600,  11", "montagna,   2000,  2600,  266", "", "",
       "Orvale_Varcona_linea.txt:18:27-30: warning: the value 256 of the tunnel kind does not fit its field (0..255): only its low bits are kept, and it is stored as 0 [narrowed-value]\n"},
      {"an empty board text", "(Km 2+550)", "", "", "",
       "Orvale_Varcona_linea.txt:22:31-31: warning: the board text is empty: the simulator shows nothing for it [empty-text]\n"},
      {"an empty line source", "*", "", "", "",
       "Orvale_Varcona_linea.txt:1:1-1: error: the line source ends before its \"[generale]\" line (the text is empty) [S25]\n"},
  });
}

// The train source's mistakes, with the line source left as it is.
TEST(Check, TrainSourceMistakes) {
  expect_findings({
      {"signals filling a band before a restriction's start board", "", "",
       "segnale, 4800",
       "segnale, 3150, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n"
       "segnale, 3200, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n"
       "segnale, 3250, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n"
       "segnale, 4800",
       "Orvale_Varcona_593-.txt:10:1-14: error: all three cells of a band before the start board "
       "(at 3550 m (cell 71)) of the speed restriction at 3500 m are taken: no room for its "
       "code-reduction point [S12]\n"},
      {"misspelt speed keyword", "", "", "velocita, 2000", "velocta, 2000",
       "Orvale_Varcona_593-.txt:8:1-8: warning: \"velocta\" matches no keyword of the train source and is dropped, with the values after it; did you mean \"velocita\"? [unknown-keyword]\n"},
      {"misspelt station keyword", "", "", "stazione, 6000", "stazone, 6000",
       "Orvale_Varcona_593-.txt:13:1-8: warning: \"stazone\" matches no keyword of the train source and is dropped, with the values after it; did you mean \"stazione\"? [unknown-keyword]\n"},
      {"misspelt signal keyword", "", "", "segnale,", "segnal,",
       "Orvale_Varcona_593-.txt:11:1-7: warning: \"segnal\" matches no keyword of the train source and is dropped, with the values after it; did you mean \"segnale\"? [unknown-keyword]\n"},
      {"a signal on the start board of a restriction", "", "", "segnale, 4800", "segnale, 3500",
       "Orvale_Varcona_593-.txt:11:10-14: error: the cell of the signal at 3500 m (cell 71) is taken by the start board of a speed restriction at 3500 m, from Orvale_Varcona_593-.txt line 10 [S16]\n"},
      {"a signal past the end of the line", "", "", "segnale, 4800", "segnale, 8000",
       "Orvale_Varcona_593-.txt:11:10-14: error: the signal position 8000 m lies outside the line: valid are positions up to 7900 m (the rest of the train source is passed over) [S15]\n"},
      {"a station off the 50 m grid", "", "", "stazione, 1500", "stazione, 1525",
       "Orvale_Varcona_593-.txt:9:11-15: error: the station position 1525 m is not a multiple of 50 m [S8]\n"},
      {"a station length off the 100 m grid", "", "", "12, 400, 0", "12, 450, 0",
       "Orvale_Varcona_593-.txt:9:21-24: error: the station length 450 m is not a multiple of 100 m [S9]\n"},
      {"stations out of order", "", "", "stazione, 6000, 28", "stazione, 1000, 28",
       "Orvale_Varcona_593-.txt:13:1-9: error: the station at 1000 m (extent 900..1100 m) is out of order: it comes before the previous station at 1500 m (extent 1300..1700 m); stations go in ascending order of position [S22]\n"},
      {"stations too close", "", "", "stazione, 6000, 28", "stazione, 2000, 28",
       "Orvale_Varcona_593-.txt:13:1-9: error: the station at 2000 m (extent 1900..2100 m) is too close to the previous station at 1500 m (extent 1300..1700 m): a station must start at least 350 m after the previous one ends [S22]\n"},
      {"a sand value wider than its field", "", "", "sabbia, 150", "sabbia, 70000",
       "Orvale_Varcona_593-.txt:4:9-14: error: the sand value 70000 does not fit its field: allowed -32768..32767 [S25]\n"},
      {"a speed too high for its byte", "", "", "velocita, 2000, 140", "velocita, 2000, 1400",
       "Orvale_Varcona_593-.txt:8:1-9: error: the speed 1400 km/h does not fit the cells' speed limit, kept in units of 5 km/h: allowed -2..1277 km/h [S25]\n"},
      {"blanks after a station name", "", "", "Miralto", "Miralto ",
       "Orvale_Varcona_593-.txt:9:61-69: warning: the station name \"Miralto \" ends in blanks or tabs, which the simulator shows as part of it [trailing-blanks]\n"},
      {"a code-reduction point on a signal", "", "", "abbattimento, 5500", "abbattimento, 4850",
       "Orvale_Varcona_593-.txt:12:15-19: error: the cell of the code-reduction point at 4850 m (cell 97) is taken by a signal at 4800 m, from Orvale_Varcona_593-.txt line 11 [S7]\n"},
      {"a value too many in the train source", "", "", "numero vetture, 8", "numero vetture, 8, 9",
       "Orvale_Varcona_593-.txt:2:20-21: warning: values left over after the coaches entry are dropped, from \"9\" on [extra-values]\n"},
      {"speed points out of order", "", "", "velocita, 0, 100", "velocita, 3000, 100",
       "Orvale_Varcona_593-.txt:8:1-9: warning: the speed-limit point at 2000 m comes after one at 3000 m (line 7): these entries must go in ascending order of position, or they do not take effect where they say [out-of-order]\n"},
      {"two speed points at one position", "", "", "velocita, 2000, 140", "velocita, 0, 140",
       "Orvale_Varcona_593-.txt:8:1-9: warning: the speed-limit point at 0 m stands at the position of the one on line 7: this later one takes effect from there, and the earlier one holds one cell at most [repeated-position]\n"},
      {"two adhesion points at one position", "", "", "aderenza, 0, 100", "aderenza, 0, 100\r\naderenza, 0, 90",
       "Orvale_Varcona_593-.txt:7:1-9: warning: the adhesion point at 0 m stands at the position of the one on line 6: this later one takes effect from there, and the earlier one holds one cell at most [repeated-position]\n"},
      {"a speed that is no multiple of 5", "", "", "velocita, 2000, 140", "velocita, 2000, 143",
       "Orvale_Varcona_593-.txt:8:17-20: warning: the speed 143 km/h is kept in units of 5 km/h: the cells hold 145 km/h [rounded-speed]\n"
       "Orvale_Varcona_593-.txt:8:17-20: warning: the train's speed limit of 143 km/h from 2000 m is above 140 km/h, the highest speed of the line's maximum-speed board at 2050 m [board-speed]\n"
       "  Orvale_Varcona_linea.txt:20:1-16: note: the maximum-speed board at 2050 m is here\n"},
      {"a restriction past the line's end", "", "", "rallentamento, 3500", "rallentamento, 800",
       "Orvale_Varcona_593-.txt:10:1-14: warning: the speed restriction at 800 m over 400 m ends at 1200 m, past the end of the line at 1000 m: the part beyond lies in the margin after the line [past-line-end]\n"},
      {"an adhesion wider than its byte", "", "", "aderenza, 0, 100", "aderenza, 0, 300",
       "Orvale_Varcona_593-.txt:6:14-17: warning: the value 300 of the adhesion value does not fit its field (0..255): only its low bits are kept, and it is stored as 44 [narrowed-value]\n"},
      {"a station cut short", "", "", "0,0,0, Borgo Sereno", "0,0",
       "Orvale_Varcona_593-.txt:13:1-9: error: the station entry is cut short: missing the scheduled seconds and the station name (found \"[fine]\" on line 14 instead) [S25]\n"},
      {"a station without its name", "", "", "7,16,0, Miralto", "7,16,0,",
       "Orvale_Varcona_593-.txt:9:60-60: warning: the station name is empty: the simulator shows nothing for it [empty-text]\n"},
      {"a station line without its name, the next entry taken as it", "", "", "7,16,0, Miralto", "7,16,0",
       "Orvale_Varcona_593-.txt:9:1-9: warning: this station has no name on its line: \"rallentamento\", the keyword of the speed restriction on line 10, is taken as its name, and that speed restriction is lost [station-name-taken]\n"
       "Orvale_Varcona_593-.txt:10:16-20: warning: values left over after the station entry are dropped, from \"3500\" on [extra-values]\n"},
      {"signals past the end of the line, folded into the first", "", "", "[fine]",
       "segnale, 8000, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n"
       "segnale, 8100, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n"
       "segnale, 8200, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n"
       "[fine]",
       "Orvale_Varcona_593-.txt:14:10-14: error: the signal position 8000 m lies outside the line: valid are positions up to 7900 m (the rest of the train source is passed over) [S15]\n"
       "  note: 2 more entries after it lie outside the line too (lines 15 to 16)\n"},
      {"an empty train source", "", "", "*", "",
       "Orvale_Varcona_593-.txt:0:0: warning: the train source contributes nothing: no station, signal or speed (the text is empty) [empty-source]\n"},
      {"a train source saved as UTF-16", "", "", "*", "\xFF\xFE[\x00g\x00" "e\x00"sv,
       "Orvale_Varcona_593-.txt:0:0: warning: the train source contributes nothing: no station, signal or speed (it is saved as UTF-16: save it as plain text in code page 1252) [empty-source]\n"},
      {"no general line in the train source", "", "", "[generale]", "[generali]",
       "Orvale_Varcona_593-.txt:0:0: warning: the train source contributes nothing: no station, signal or speed (it has no \"[generale]\" line: everything before that line is passed over) [empty-source]\n"},
  });
}

// The other places a finding names are data, not words to be read back out
// of its message: the entry whose object holds a taken cell, the entry one
// out of order comes after, the entry a station without its name swallowed.
TEST(Check, FindingsCarryTheOtherPlacesTheyName) {
  // Each case edits the train source once and compares the `related` list of the finding with the
  // given id.
  struct Case {
    const char* name;
    std::string_view from, to;
    // The id the finding is looked up by: a status id such as "S16" or a warning's name.
    std::string id;
    // The kind of the place and its file, line, start and end column.
    RelatedPlace related;
  };
  // The bare name of the train source, as findings give it.
  const std::string train = "Orvale_Varcona_593-.txt";
  const Case cases[] = {
      {"a signal on a restriction's start board", "segnale, 4800", "segnale, 3500", "S16",
       {RelatedKind::cell_occupant, {train, 10, 1, 14}}},
      {"speed points out of order", "velocita, 0, 100", "velocita, 3000, 100", "out-of-order",
       {RelatedKind::earlier_entry, {train, 7, 1, 9}}},
      {"a station without its name", "7,16,0, Miralto", "7,16,0", "station-name-taken",
       {RelatedKind::lost_entry, {train, 10, 1, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the train source is edited; the line source stays fixed.
    const CheckResult result = testing::check_in_memory(
        testing::fixed_line_source(), test::edited(testing::fixed_train_source(), c.from, c.to));
    // The first finding with the case's id; ASSERT_NE ends the case before the dereference when
    // none has it.
    const auto finding = std::find_if(result.diagnostics.begin(), result.diagnostics.end(),
                                      [&](const Diagnostic& d) { return d.id == c.id; });
    ASSERT_NE(finding, result.diagnostics.end());
    // The finding must carry exactly this one related place.
    EXPECT_EQ(finding->related, std::vector<RelatedPlace>{c.related});
  }
}

// Eight independent mistakes, four in each source, go into one run; every one must be reported, in
// source order.
TEST(Check, ReportsEveryIndependentMistakeOfOneRun) {
  std::string line(testing::fixed_line_source());
  line = edited(line, "curvad2", "curvd2");
  // "6x" is no whole number: an S25 read error.
  line = edited(line, "pendenza,  150,   6", "pendenza,  150,   6x");
  // Only a warning: 200 is narrowed to -56 and the reading goes on.
  line = edited(line, "pendenza,  900,   0", "pendenza,  900,   200");
  line = edited(line, "cartello_indicatore,  2550", "cartello_indicatore,  2050");
  std::string train(testing::fixed_train_source());
  // 70000 is outside the 16-bit range of the sand field: S25.
  train = edited(train, "sabbia, 150", "sabbia, 70000");
  // 1525 m is off the 50 m grid of stations: S8.
  train = edited(train, "stazione, 1500", "stazione, 1525");
  // A misspelt keyword drops the signal line with a warning, so that signal takes no cell.
  train = edited(train, "segnale,", "segnal,");
  // 3550 m falls on cell 71, the cell of the restriction's start board: S7.
  train = edited(train, "abbattimento, 5500", "abbattimento, 3550");
  const CheckResult result = testing::check_in_memory(line, train);
  // The line source's findings come first, each source by line; no note or error for the compile's
  // status is added, so one of these errors already tells it.
  EXPECT_EQ(testing::findings_text(result),
            "Orvale_Varcona_linea.txt:11:1-7: warning: \"curvd2\" matches no keyword of the line "
            "source's body and is dropped, with the values after it; did you mean \"curvad2\"? "
            "[unknown-keyword]\n"
            "Orvale_Varcona_linea.txt:14:19-21: error: expected a whole number for the gradient in "
            "permille, found \"6x\" [S25]\n"
            "Orvale_Varcona_linea.txt:16:19-22: warning: the value 200 of the gradient in permille "
            "does not fit its field (-100..155): only its low bits are kept, and it is stored as "
            "-56 [narrowed-value]\n"
            "Orvale_Varcona_linea.txt:22:23-27: error: the cell of the indication board at 2050 m "
            "(cell 42) is taken by a maximum-speed indicator board at 2050 m, from "
            "Orvale_Varcona_linea.txt line 20 [S6]\n"
            "Orvale_Varcona_593-.txt:4:9-14: error: the sand value 70000 does not fit its field: "
            "allowed -32768..32767 [S25]\n"
            "Orvale_Varcona_593-.txt:9:11-15: error: the station position 1525 m is not a multiple "
            "of 50 m [S8]\n"
            "Orvale_Varcona_593-.txt:11:1-7: warning: \"segnal\" matches no keyword of the train "
            "source and is dropped, with the values after it; did you mean \"segnale\"? "
            "[unknown-keyword]\n"
            "Orvale_Varcona_593-.txt:12:15-19: error: the cell of the code-reduction point at 3550 m "
            "(cell 71) is taken by the start board of a speed restriction at 3500 m, from "
            "Orvale_Varcona_593-.txt line 10 [S7]\n");
  // A compile stops at the first of them.
  EXPECT_EQ(result.compile_status.code, status::kReadFailure);
  // The properties hold for this pair of many mistakes as well.
  EXPECT_EQ(testing::check_check_properties(line, train), std::nullopt);
}

// The built-in scenario's tables, rendered as sources, give no finding, no status, no fatal number
// and no file error.
TEST(Check, BuiltinSourcesGiveNoFinding) {
  const CheckResult result =
      testing::check_in_memory(render_line_table(dati_linea()), render_line_table(dati_treno()));
  EXPECT_EQ(testing::findings_text(result), "");
  EXPECT_EQ(result.compile_status.code, status::kNone);
  EXPECT_EQ(result.compile_fatal, std::nullopt);
  EXPECT_FALSE(result.file_error);
}

// A missing source gives its error, then a note for each name in the folder that could be the
// source meant, with what to try instead.
TEST(Check, MissingSourcesNameTheirPathAndWhatTheFolderHolds) {
  // The names to try are quoted for a shell: one with a blank goes in single quotes, a quote
  // inside is written as '\'', and a base name starting with "-" is joined to its option by "=".
  // In these cases no note is given for "_linea.txt", "_2041-.txt" or "Lago_-.txt".
  const struct {
    const char* name;
    std::vector<std::string> present;  // bare names in the folder "scenarios"
    std::string expected;
  } cases[] = {
      {"train source without its dash",
       {"Orvale_Varcona_linea.txt", "Orvale_Varcona_593.txt"},
       "Orvale_Varcona_593-.txt:0:0: error: the train source "
       "\"scenarios/Orvale_Varcona_593-.txt\" does not exist [S25]\n"
       "  note: the folder holds \"Orvale_Varcona_593.txt\": the name of a train source ends in "
       "\"-.txt\"\n"},
      {"another train number",
       {"Orvale_Varcona_linea.txt", "Orvale_Varcona_2417-.txt"},
       "Orvale_Varcona_593-.txt:0:0: error: the train source "
       "\"scenarios/Orvale_Varcona_593-.txt\" does not exist [S25]\n"
       "  note: the folder holds \"Orvale_Varcona_2417-.txt\": try --train 2417\n"},
      {"another base name",
       {"Selvamare_linea.txt", "Orvale_Varcona_593-.txt"},
       "Orvale_Varcona_linea.txt:0:0: error: the line source "
       "\"scenarios/Orvale_Varcona_linea.txt\" does not exist [S101]\n"
       "  note: the folder holds \"Selvamare_linea.txt\": try --base Selvamare\n"},
      // The names to try are written as a shell takes them back.
      {"a base name with a blank and a quote",
       {"Lago Nero_linea.txt", "Sant'Anna_linea.txt", "_linea.txt", "-x_linea.txt",
        "Orvale_Varcona_593-.txt"},
       "Orvale_Varcona_linea.txt:0:0: error: the line source "
       "\"scenarios/Orvale_Varcona_linea.txt\" does not exist [S101]\n"
       "  note: the folder holds \"-x_linea.txt\": try --base=-x\n"
       "  note: the folder holds \"Lago Nero_linea.txt\": try --base 'Lago Nero'\n"
       "  note: the folder holds \"Sant'Anna_linea.txt\": try --base 'Sant'\\''Anna'\n"},
      {"a train of another base name with a blank",
       {"Orvale_Varcona_linea.txt", "Lago Nero_2041-.txt", "_2041-.txt", "Lago_-.txt"},
       "Orvale_Varcona_593-.txt:0:0: error: the train source "
       "\"scenarios/Orvale_Varcona_593-.txt\" does not exist [S25]\n"
       "  note: the folder holds \"Lago Nero_2041-.txt\": try --base 'Lago Nero' --train 2041\n"},
      {"no folder",
       {},
       "Orvale_Varcona_linea.txt:0:0: error: the line source "
       "\"scenarios/Orvale_Varcona_linea.txt\" does not exist [S101]\n"
       "  note: the folder \"scenarios\" does not exist\n"
       "Orvale_Varcona_593-.txt:0:0: error: the train source "
       "\"scenarios/Orvale_Varcona_593-.txt\" does not exist [S25]\n"
       "  note: the folder \"scenarios\" does not exist\n"},
  };
  // Each case starts from an empty memory build, so no file of another case remains.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MemoryBuild build;
    // Every listed name is written under "scenarios/", the folder the expected paths name.
    for (const std::string& name : c.present) {
      // A name ending in "_linea.txt" gets the fixed line source, any other the fixed train
      // source, so the files differ from a valid pair only in their names.
      const bool line = name.ends_with("_linea.txt");
      build.files.files["scenarios/" + name] = std::string(
          line ? testing::fixed_line_source() : testing::fixed_train_source());
    }
    // The build's default options give the folder, base name and train number the messages name;
    // no geometry points are asked for.
    const CheckResult result = check_sources(build.files, build.context.options);
    // When no folder exists, both sources are missing, and each error gets its own note about the
    // folder.
    EXPECT_EQ(testing::findings_text(result), c.expected);
  }
}

// A signal moved to 0 m stands on cell 1, which the header stamps reserve.
TEST(Check, FatalStampErrorNamesTheEntryOnCellOne) {
  const std::string train = edited(testing::fixed_train_source(), "segnale, 4800", "segnale, 0");
  // Nothing else is wrong, so the check reading goes as a compile's and its own fatal number is
  // the compile's.
  const CheckResult result = testing::check_in_memory(testing::fixed_line_source(), train);
  EXPECT_EQ(testing::findings_text(result),
            "Orvale_Varcona_593-.txt:11:1-8: error: cell 1 of the grid is reserved for the header "
            "stamps (the grid marker), but a signal at 0 m stands there: move that entry so that "
            "its object leaves cell 1; no scenario file is written [F1250]\n");
  EXPECT_EQ(result.compile_fatal, 1250);
  // After an error a compile stops before it stamps the grid.
  const CheckResult after_error = testing::check_in_memory(
      testing::fixed_line_source(), edited(train, "numero vetture, 8", "numero vetture, x"));
  // The coach count "x" is an error on the way, so the compile's own reading is made, and stopping
  // at that error it reports no fatal number.
  EXPECT_EQ(after_error.compile_fatal, std::nullopt);
}

}  // namespace
}  // namespace scenario
