#include "decompile/decompile.h"

#include <gtest/gtest.h>

#include "decompile/write_sources.h"
#include "check/explanations.h"
#include "testing/decompile_properties.h"
#include "testing/example_sources.h"
#include "testing/memory_compile.h"
#include "testing/scenario_generator.h"

namespace scenario {
namespace {

using testing::check_decompile_round_trip;

// Every source made by line_with opens with these four lines, so those cases share one line length
// and one repetition entry. A case that needs another header, such as a second length or kilometre
// progressives, writes its whole line source itself.
constexpr const char* kHeader =
    "[generale]\r\n"
    "lunghezza percorso, 20000\r\n"
    "sfondo uno, 1\r\n"
    "ripetizione segnali 4 codici, 0, 19000\r\n";

// The header, then the body's entries, each under the title of its section
// (an entry the header's section holds is dropped: the header takes no body
// keyword). A body that names its own sections keeps them.
std::string line_with(const std::string& body) {
  // Keyword prefixes mapped to section titles. Matching uses starts_with, so "curvad1" and
  // "curvad3" both fall under "[curve]". A line matching none of them is copied under whatever
  // section is current.
  const std::pair<const char*, const char*> sections[] = {
      {"curva", "[curve]"},          {"pendenza", "[pendenze]"},
      {"montagna", "[montagne]"},    {"indicatori_vmax", "[cartelli]"},
      {"cartello_indicatore", "[indicazioni]"}};
  std::string text = kHeader;
  // The title last written or seen; empty at the start, so the first matching entry always opens
  // its section.
  std::string current;
  std::size_t at = 0;
  while (at < body.size()) {
    // Splits on CRLF. On the last piece find gives npos, substr takes the rest and `at` jumps to
    // the end, so a body without a final CRLF still yields its last line. An empty body skips the
    // loop and gives just the header and "[fine]".
    const std::size_t end = body.find("\r\n", at);
    const std::string line = body.substr(at, end - at);
    at = end == std::string::npos ? body.size() : end + 2;
    // A title line in the body, such as "[montagne]", becomes the current section, so the entries
    // after it are not given a second copy of the same title.
    if (line.starts_with("[")) current = line;
    for (const auto& [keyword, title] : sections) {
      // A title is written only when the section changes. "pendenza" twice in a row gets one
      // "[pendenze]". A "curva", then a "pendenza", then another "curva" gets "[curve]" twice. A
      // quoted text split over two lines, such as "a" CRLF "b", leaves its second piece in the
      // current section.
      if (line.starts_with(keyword) && current != title) {
        current = title;
        text += current + "\r\n";
      }
    }
    text += line + "\r\n";
  }
  // The same closing as train_with: "[fine]" and then one empty line.
  return text + "[fine]\r\n\r\n";
}

// A fixed header with three entries, followed by the body exactly as given. The body must end each
// entry in CRLF, since nothing is added between it and "[fine]".
std::string train_with(const std::string& body) {
  return "[generale]\r\nnumero vetture, 8\r\nvelocita, 0, 100\r\naderenza, 0, 90\r\n" + body +
         "[fine]\r\n\r\n";
}

// Sources whose compile stops early, leaves odd fills or needs entries the
// plain reading of the files would not give: each compiles, decompiles and
// compiles again to the same bytes, with and without the plan geometry.
TEST(DecompileRoundTrip, GivesTheSameBytesWhereverTheCompileStopped) {
  const struct {
    const char* name;
    // Compared at the check below with the fatal error's number when the compile has one, and
    // otherwise with the number of its status code. 0 marks the cases that compile through to the
    // end.
    std::int32_t status;  // what the compile ends on
    std::string line;
    std::string train;
  } cases[] = {
      {"a second length beyond the limit keeps the first one's grid", 1,
       "[generale]\r\nlunghezza percorso, 3000\r\nsfondo due, 4\r\nlunghezza percorso, 2000000\r\n"
       "[curve]\r\ncurvad1, 100, 50\r\n[fine]\r\n\r\n",
       train_with("")},
      {"a reading stopped in the header leaves the progressives as read", 1,
       "[generale]\r\nlunghezza percorso, 3000\r\nprogressiva chilometrica uno, 1000, 200, 1\r\n"
       "progressiva chilometrica due, 3000, 0, 0\r\nlunghezza percorso, 2000000\r\n[fine]\r\n\r\n",
       train_with("")},
      {"a repetition keyword without 4 or 9", 5,
       "[generale]\r\nlunghezza percorso, 3000\r\nripetizione segnali, 100, 200\r\n[fine]\r\n\r\n",
       train_with("")},
      {"a repetition start off the 50 m grid", 3,
       "[generale]\r\nlunghezza percorso, 3000\r\nripetizione segnali 9, 120, 200\r\n[fine]\r\n\r\n",
       train_with("")},
      {"a second repetition off the grid keeps the first one's count", 4,
       "[generale]\r\nlunghezza percorso, 3000\r\nripetizione segnali 9 codici, 0, 2000\r\n"
       "ripetizione segnali 8, 50, 2\r\n[fine]\r\n\r\n",
       train_with("")},
      {"a second repetition without 4 or 9 and an end of 0 keeps the first one's count", 5,
       "[generale]\r\nlunghezza percorso, 3000\r\nripetizione segnali 4 codici, 0, 2000\r\n"
       "ripetizione segnali, 100, 0\r\n[fine]\r\n\r\n",
       train_with("")},
      {"a number too wide in the body after a curve", 25,
       line_with("curvad3, 500, 300\r\npendenza, 1000, 5\r\npendenza, 99999999999, 1\r\n"),
       train_with("segnale, 5000, 2, 4, 1, 0, 0, 1, 3, 1, 0, 0\r\n")},
      {"a board on a taken cell after a tunnel", 6,
       line_with("montagna, 1000, 3000, 12\r\nindicatori_vmax, 4000, 100, 105, 110, 2, 90, 95, "
                 "100, 1\r\ncartello_indicatore, 4000, (Km 4+000)\r\n"),
       train_with("")},
      {"tunnels closer than 150 m, of other types, overlapping", 0,
       line_with("montagna, 1000, 2000, 11\r\nmontagna, 2100, 3000, 2\r\nmontagna, 2900, 4000, "
                 "14\r\nmontagna, 9000, 9500, 1\r\n"),
       train_with("")},
      {"gradients and speeds pushed onto the last cells", 0,
       line_with("pendenza, 26800, 4\r\npendenza, 26800, -3\r\npendenza, 26800, 7\r\n"),
       train_with("velocita, 26800, 60\r\nvelocita, 26800, 70\r\nvelocita, 26800, 80\r\n"
                  "aderenza, 26800, 7\r\naderenza, 26800, 300\r\n")},
      {"a station cut short after its position", 8,
       line_with(""),
       train_with("stazione, 3000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Miralto\r\n"
                  "stazione, 8025, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Borgo\r\n")},
      {"a station length off the 100 m grid", 9,
       line_with(""),
       train_with("stazione, 3000, 12, 450, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Miralto\r\n")},
      {"stations too close, then more entries", 22,
       line_with(""),
       train_with("stazione, 3000, 4, 800, 1, 2, 1, 1,1,0, 4,1,1, 30, 7,16,0, Miralto\r\n"
                  "stazione, 3500, 7, 200, 0, 0, 1, 1,1,0, 4,1,1, 30, 7,16,0, Borgo\r\n"
                  "segnale, 9000, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n")},
      {"a station whose stop marker would fall before cell 2", 24,
       line_with(""),
       train_with("stazione, 0, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, Capo\r\n")},
      {"stations reaching the board rows", 10,
       line_with([] {
         // 76 indication boards, 100 m apart from 1000 m up to 8500 m and named B0 to B75. Each
         // needs its own text row, so together they take a long run of rows, which the three
         // stations' entries then reach.
         std::string boards;
         for (int b = 0; b < 76; ++b) {
           boards += "cartello_indicatore, " + std::to_string(1000 + 100 * b) + ", B" +
                     std::to_string(b) + "\r\n";
         }
         return boards;
       }()),
       train_with("stazione, 3000, 28, 200, 0, 0, 0, 0,0,0, 0,0,0, 0, 0,0,0, A\r\n"
                  "stazione, 4000, 28, 200, 0, 0, 0, 0,0,0, 0,0,0, 0, 0,0,0, B\r\n"
                  "stazione, 5000, 28, 200, 0, 0, 0, 0,0,0, 0,0,0, 0, 0,0,0, C\r\n"
                  "velocita, 9000, 150\r\n")},
      {"a station of every extent rule, the first one extended", 0,
       line_with(""),
       train_with("stazione, 3000, 2, 800, 1, 9, 1, 1,1,0, 4,1,1, 1, 7,16,0, A\r\n"
                  "stazione, 6000, 5, 300, 0, 0, 1, 1,1,0, 4,1,1, 30, 7,20,0, B\r\n"
                  "stazione, 9000, 8, 300, 0, 0, 1, 1,1,0, 4,1,1, 30, 7,25,0, C\r\n"
                  "stazione, 12000, 12, 600, 3, 5, 1, -7,300,255, -2,3,4, 255, 25,70,-5, D\r\n")},
      {"user points beside the pass's own, one of them 180", 0,
       line_with(""),
       train_with("rallentamento, 9000, 60, 1000, 1, 1, 0\r\nsegnale, 8200, 2, 4, 1, 0, 0, 1, "
                  "3,1,0, 0\r\nabbattimento, 8600, 180\r\nabbattimento, 9400, 70\r\n"
                  "abbattimento, 12000, 0\r\nsegnale, 10500, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n")},
      {"a line stopped at 15 stops the train at its first signal", 15,
       line_with("pendenza, 1000, 3\r\npendenza, 900000, 1\r\n"),
       train_with("velocita, 2000, 140\r\nsegnale, 5000, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n"
                  "segnale, 6000, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n")},
      {"signals of every type, timers and values beyond one digit", 0,
       line_with(""),
       train_with("segnale, 4000, 0, 4, 1, 0, 7, 1, 3,1,0, 50\r\n"
                  "segnale, 5000, 2, 14, -1, 0, 0, 2, 3,1,0, 50\r\n"
                  "segnale, 6000, 1, 4, 1, 0, -3, 2, 3,1,0, 0\r\n"
                  "segnale, 6025, 2, 4, 1, 0, 0, 1, 3,1,0, 300\r\n")},
      {"signals before the station whose approach they share", 0,
       line_with(""),
       train_with("segnale, 5050, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n"
                  "stazione, 5000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, A\r\n")},
      {"an entry of 180 where the pass's walk would put its point", 0,
       line_with(""),
       train_with("rallentamento, 9000, 60, 2000, 1, 1, 0\r\nabbattimento, 9450, 180\r\n"
                  "abbattimento, 8700, 180\r\nsegnale, 12000, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n")},
      {"a signal whose rapp runs past 16 bits and a board text over two lines", 0,
       line_with("cartello_indicatore, 3000, \"a\r\nb\"\r\n"),
       train_with("segnale, 9000, 2, 400, -100, 32767, 7777, 1, 3,1,0, 77\r\n")},
      {"a train source that ends inside a station's name", 25,
       line_with(""),
       "[generale]\r\nstazione, 3000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, A\r\n"
       "stazione, 9000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0\r\n"},
      {"a stop marker over a signal", 0,
       line_with(""),
       train_with("segnale, 5000, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n"
                  "stazione, 5000, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, A\r\n")},
      {"a stop marker over an indicator board", 0,
       line_with("indicatori_vmax, 5000, 100, 105, 110, 2, 90, 95, 100, 0\r\n"),
       train_with("stazione, 5000, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,16,0, A\r\n")},
      {"texts that need quotes and kilometre progressives out of order", 0,
       "[generale]\r\nlunghezza percorso, 20000\r\nprogressiva chilometrica uno, 1000, 200, 1\r\n"
       "progressiva chilometrica due, 3000, 0, 0\r\nprogressiva chilometrica tre, 3000, 50, 0\r\n"
       "[x]\r\ncartello_indicatore, 3000, \" (Km 3,000)\"\r\ncartello_indicatore, 4000, "
       "\"\"\r\n[fine]\r\n\r\n",
       train_with("stazione, 3000, 28, 200, 0, 0, 0, 0,0,0, 0,0,0, 0, 0,0,0, \"Borgo, Alto\"\r\n")},
      {"a marked tunnel over the first part of an unmarked one of its type", 0,
       line_with("[montagne]\r\nmontagna, 1000, 6000, 3\r\nmontagna, 1000, 3000, 13\r\n"),
       train_with("")},
      {"a marked tunnel whose first cells later ones took", 0,
       line_with("[montagne]\r\nmontagna, 100, 600, 12\r\nmontagna, 50, 150, 1\r\n"
                 "montagna, 0, 100, 2\r\n"),
       train_with("")},
      {"a tunnel stored with a type above 10 whose first cell a later one took", 0,
       line_with("[montagne]\r\nmontagna, 100, 600, 52\r\nmontagna, 100, 150, 1\r\n"),
       train_with("")},
      {"markers on open air: a marked tunnel whose type's low 8 bits are 0", 0,
       line_with("[montagne]\r\nmontagna, 1000, 3000, 266\r\nmontagna, 5000, 6000, 2\r\n"),
       train_with("")},
      {"markers on open air: a tunnel of type 0 over a marked one", 0,
       line_with("[montagne]\r\nmontagna, 1000, 3000, 11\r\nmontagna, 0, -1000000, 0\r\n"
                 "montagna, 1000, 3000, 0\r\nmontagna, 3100, 4000, 2\r\n"),
       train_with("")},
      {"markers on open air whose first cells a later tunnel took", 0,
       line_with("[montagne]\r\nmontagna, 1000, 3000, 522\r\nmontagna, 900, 1100, 4\r\n"),
       train_with("")},
      {"markers of another step in a run after open air, from a tunnel starting in it", 0,
       line_with("[montagne]\r\nmontagna, 0, 300, 13\r\nmontagna, 500, 3000, 13\r\n"
                 "montagna, 1000, 3000, 13\r\n"),
       train_with("")},
      {"markers of one step on both sides of an unmarked stretch of the type", 0,
       line_with("[montagne]\r\nmontagna, 0, 300, 13\r\nmontagna, 250, 3000, 0\r\n"
                 "montagna, 1000, 3000, 13\r\n"),
       train_with("")},
      {"a marked tunnel whose first part a later tunnel of type 0 took", 0,
       line_with("[montagne]\r\nmontagna, 999, 3000, 11\r\nmontagna, 0, -1000000, 0\r\n"
                 "montagna, 1000, 1500, 0\r\n"),
       train_with("")},
      {"an unmarked tunnel whose type's low 8 bits are above 10", 0,
       line_with("[montagne]\r\nmontagna, 1000, 3000, -64\r\n"), train_with("")},
      {"a marked tunnel that an unmarked one of its type above 10 runs on from", 0,
       line_with("[montagne]\r\nmontagna, 1000, 3000, -206\r\nmontagna, 0, -1000000, 0\r\n"
                 "montagna, 1000, 2000, 60\r\n"),
       train_with("")},
      {"a pre-warned restriction 25 m past a multiple of 100: its pre-warning base 26 cells back", 0,
       line_with(""), train_with("rallentamento, 3325, 60, 1500, 0, 1, 60\r\n")},
      {"a pre-warned restriction before a station whose stop marker takes a pre-warning cell", 0,
       line_with(""),
       train_with("rallentamento, 3325, 60, 1500, 0, 1, 60\r\n"
                  "stazione, 2000, 12, 100, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,4,0, A\r\n")},
      {"a pre-warned restriction refused the pre-warning cells an earlier one holds", 20,
       line_with(""),
       train_with("rallentamento, 3324, 60, 1500, 0, 1, 60\r\n"
                  "stazione, 2000, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,4,0, A\r\n"
                  "rallentamento, 3325, 60, 1500, 0, 1, 60\r\n")},
      {"a restriction before a station whose stop marker takes its warning board", 0,
       line_with(""),
       train_with("rallentamento, 3219, 60, 1500, 0, 1, 60\r\n"
                  "stazione, 2000, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,4,0, A\r\n")},
      {"a restriction before a station whose stop marker takes its start board", 0,
       line_with(""),
       train_with("rallentamento, 3300, 60, 1500, 0, 1, 60\r\n"
                  "stazione, 3300, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,4,0, A\r\n")},
      {"a restriction of values 0 before a station whose stop marker takes its start board", 0,
       line_with(""),
       train_with("rallentamento, 3300, 60, 1500, 0, 0, 0\r\n"
                  "stazione, 3300, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,4,0, A\r\n")},
      {"a restriction without a warning board whose start board a stop marker takes", 0,
       line_with(""),
       train_with("rallentamento, 1000, 60, 1500, 3, 0, 7\r\n"
                  "stazione, 1000, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,4,0, A\r\n")},
      {"a restriction of values 0 without a warning board whose start board a stop marker takes", 0,
       line_with(""),
       train_with("rallentamento, 1000, 60, 510, 0, 0, 0\r\n"
                  "stazione, 1000, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,4,0, A\r\n")},
      {"two restrictions of the same values, the first one's start board under a stop marker", 0,
       line_with(""),
       train_with("rallentamento, 1000, 60, 1500, 3, 0, 7\r\nrallentamento, 500, 60, 1500, 3, 0, 7\r\n"
                  "stazione, 1000, 12, 200, 0, 0, 0, 1,1,0, 4,1,1, 30, 7,4,0, A\r\n")},
      {"a pre-warned restriction whose last value's low 16 bits are 0", 0,
       line_with(""), train_with("rallentamento, 3300, 60, 1500, 0, 1, 3276800\r\n")},
      {"a signal of values 0 under a stop marker: only its approach codes show it", 0,
       line_with(""),
       train_with("segnale, 3450, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
                  "stazione, 3400, 5, 700, 0, 0, 1, 0, 0, 6, 8, 8, 8, 58, 10, 58, 58, A\r\n")},
      {"a board under a stop marker, and a bare marker over a restriction's pre-warning cell 1", 0,
       line_with("cartello_indicatore, 8500, B\r\n"),
       train_with("rallentamento, 4800, 105, 820, 0, 1, 0\r\n"
                  "stazione, 3250, 12, 700, 0, 1, 1, 4, 4, 7, 2, 8, 8, 169, 7, 41, 26, A\r\n"
                  "stazione, 8450, 6, 1000, 2, 0, 0, 3, 3, 1, 1, 6, 2, 160, 5, 48, 25, C\r\n")},
      {"a board under a stop marker, and a bare marker over a warning board of last value 0", 0,
       line_with("cartello_indicatore, 4250, B\r\n"),
       train_with("rallentamento, 3800, 65, 1500, 0, 0, 0\r\n"
                  "stazione, 2550, 5, 900, 2, 0, 1, 2, 3, 2, 5, 4, 2, 129, 3, 32, 8, A\r\n"
                  "stazione, 4150, 12, 300, 1, 0, 1, 1, 4, 0, 2, 7, 6, 91, 17, 27, 32, C\r\n")},
      {"a board under a stop marker, and a bare marker over a start board of last value 0", 0,
       line_with("cartello_indicatore, 4250, B\r\n"),
       train_with("rallentamento, 2100, 55, 970, 0, 0, 0\r\n"
                  "stazione, 1850, 24, 600, 1, 0, 1, 3, 5, 3, 7, 1, 6, 229, 13, 5, 13, A\r\n"
                  "stazione, 4150, 12, 300, 1, 0, 1, 1, 4, 0, 2, 7, 6, 91, 17, 27, 32, C\r\n")},
      {"a restriction whose warning board and start board both lie under stop markers", 0,
       line_with(""),
       train_with("rallentamento, 11800, 75, 370, 1, 1, 75\r\n"
                  "stazione, 10600, 1, 100, 1, 1, 1, 4, 0, 1, 0, 7, 6, 63, 17, 35, 4, A\r\n"
                  "stazione, 11800, 1, 100, 1, 1, 1, 4, 0, 1, 0, 7, 6, 63, 17, 35, 4, C\r\n")},
      {"restrictions near the start, with and without a warning board", 0,
       line_with(""),
       train_with("rallentamento, 1500, 30, 100, 0, 1, 0\r\nrallentamento, 1551, 40, 0, 2, 1, 45"
                  "\r\nrallentamento, 5000, 100, 200, 0, 1, 0\r\n")},
  };
  // Every case is checked on both counts, its status and its round trip. A failure is reported
  // under the case's name, and the loop still goes on to the other cases.
  for (const auto& c : cases) {
    // Each case reaches the status it is about, with every entry read where
    // it stands: none passed over as a word of another section.
    const MemoryCompile run = compile_in_memory(c.line, c.train);
    // `fatal` takes precedence: when it is set, the status code is not looked at at all.
    EXPECT_EQ(run.fatal ? *run.fatal : code_number(run.status.code), c.status) << c.name;
    for (const Diagnostic& finding : run.diagnostics) {
      EXPECT_NE(finding.id, "unknown-keyword") << c.name << ": " << finding.message;
    }
    EXPECT_EQ(check_decompile_round_trip(c.line, c.train), std::nullopt) << c.name;
  }
}

// The example of every status code and fatal error of `explain`: a compile
// of every outcome, each decompiled exactly.
TEST(DecompileRoundTrip, GivesTheSameBytesForTheExampleOfEveryStatus) {
  // Counts the explanations that actually have an example, for the lower bound checked after the
  // loop.
  int examples = 0;
  for (const Explanation& explanation : all_explanations()) {
    // Explanations without an example give no sources to compile and are skipped.
    if (explanation.example.empty()) continue;
    const auto [line, train] = testing::example_sources(explanation);
    EXPECT_EQ(check_decompile_round_trip(line, train), std::nullopt) << explanation.id;
    ++examples;
  }
  // Without this bound, an empty or almost empty list of explanations would let the test pass
  // having checked nothing.
  EXPECT_GT(examples, 15);
}

// Generated lines of every length, density, spelling and ending: each set of
// files their compile writes decompiles to sources that compile back to the
// same bytes. Lines up to 60 km are also taken with their plan geometry.
TEST(DecompileRoundTrip, GivesTheSameBytesForGeneratedScenarios) {
  // 300 seeds, each giving one generated pair of sources. A failure is reported under the name the
  // generator gives the scenario.
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const testing::GeneratedScenario made = testing::generate_scenario(seed);
    EXPECT_EQ(check_decompile_round_trip(made.line_source, made.train_source, 60000),
              std::nullopt)
        << made.name;
  }
}

// Files a compile cannot have written: each place is named with its bytes.
TEST(Decompile, NamesEveryPlaceItCannotExpress) {
  // One gradient and one signal, compiled so that all three files exist as a compile writes them.
  // Those files are then changed in two places.
  const MemoryCompile run = compile_in_memory(
      line_with("pendenza, 1000, 3\r\n"),
      train_with("segnale, 5000, 2, 4, 1, 0, 0, 1, 3,1,0, 0\r\n"));
  // The edits below dereference all three files, so the test stops here if any one of them was not
  // written.
  ASSERT_TRUE(run.record_table && run.cell_grid && run.plan_geometry);
  std::string grid = *run.cell_grid;
  // Byte 15 × 300 = 4500 is the first byte of cell 300, with cells 15 bytes long. The place
  // expected below names cell 300 and finds "09" first, so that byte holds the cell's kind.
  grid[15 * 300] = 9;          // a kind no entry writes
  std::string table = *run.record_table;
  // The first byte of the record table, which belongs to row 0. It is changed from the 0 that the
  // sources always give there.
  table[0] = 1;                // row 0 is never used
  // The three files go in order: table, grid, plan geometry. The scenario takes the default base
  // name and train number.
  const Decompiled made =
      decompile({table, grid, *run.plan_geometry}, kDefaultBaseName, kDefaultTrainNumber);
  // Both edits keep the files' layout, so the files still read as scenario files and the
  // differences come back as places rather than as a broken file.
  ASSERT_FALSE(made.broken_file);
  // Exactly the two edits are found, and no place is reported for anything else in the files.
  ASSERT_EQ(made.place_count, 2u);
  // The row's place comes first. Its found bytes are the edited 01 followed by zeros, and nearest
  // is all zeros: the row the sources can give.
  EXPECT_EQ(place_text(made.places[0]),
            "row 0: found 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00, nearest 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  // The cell's place is named by its index and a metre position. Its found bytes begin with the 9
  // written above, and its nearest bytes begin with 00.
  EXPECT_EQ(made.places[1].where, "cell 300 at 14950 m");
  EXPECT_EQ(made.places[1].found.substr(0, 2), "09");
  EXPECT_EQ(made.places[1].nearest.substr(0, 2), "00");
}

TEST(Decompile, RefusesALayoutThatIsNoScenarioFile) {
  const MemoryCompile run = compile_in_memory(line_with(""), train_with(""));
  ASSERT_TRUE(run.record_table && run.cell_grid);
  // Dropping the grid's first byte leaves a length one short of a multiple of 15, assuming the
  // compiled grid is made of whole cells. No plan geometry is passed.
  const Decompiled made = decompile({*run.record_table, run.cell_grid->substr(1), std::nullopt},
                                    kDefaultBaseName, kDefaultTrainNumber);
  // broken_file names the grid, the file whose layout fails. The error text says why it fails.
  ASSERT_EQ(made.broken_file, ScenarioFileKind::cell_grid);
  EXPECT_NE(made.error.find("is not a whole, non-zero number of 15-byte cells"), std::string::npos)
      << made.error;
}

// text_field writes the field for a text and returns whether reading that field gives the text
// back. A comma or a leading space forces quotes, as with "Borgo, Alto" and " lead". Trailing
// spaces and inner quotes stay plain when nothing else needs quoting. "\"q\", r" needs quotes and
// loses its inner ones, so it comes back not exact.
TEST(TextField, QuotesOnlyWhatAPlainFieldCannotHold) {
  const struct {
    const char* text;
    const char* field;
    // False only where the field written cannot give back the text, here the last case.
    bool exact;
  } cases[] = {
      {"(Km 99+996)", "(Km 99+996)", true},   {"", "", true},
      {"Borgo, Alto", "\"Borgo, Alto\"", true}, {" lead", "\" lead\"", true},
      {"trail  ", "trail  ", true},           {"a \"b\"", "a \"b\"", true},
      {"\"q\", r", "\"q, r\"", false},
  };
  for (const auto& c : cases) {
    std::string field;
    // `field` starts empty for each case, so the comparison below sees only what text_field wrote.
    EXPECT_EQ(text_field(c.text, field), c.exact) << c.text;
    EXPECT_EQ(field, c.field) << c.text;
  }
}

}  // namespace
}  // namespace scenario
