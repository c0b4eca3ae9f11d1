/*
 * Generates pairs of line and train sources for tests from a stream of choices, either a seeded
 * splitmix64 sequence or a fuzzer's bytes. A shape (length, density, line endings, spelling,
 * wanted ending) is drawn first; Generator then fills the sections, plans stations and places
 * objects on 50 m cells while tracking which are taken. Both sources are rendered with a spelling
 * sequence of their own, compiled in memory, and the entries each status points at are deleted
 * until the compile ends at 0. Last, one change may be added that makes the compile stop on a
 * wanted status, falling back to the clean pair when none works.
 */
#include "testing/scenario_generator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/meanings.h"
#include "model/rounding.h"
#include "testing/memory_compile.h"

namespace scenario::testing {

// From a fuzzer's bytes each call takes the next byte; once they run out every call gives 0, so a
// short input still makes a whole scenario whose remaining choices are all the lowest.
std::uint64_t Choices::next_byte() {
  if (from_bytes_) {
    if (bytes_.empty()) return 0;
    const auto byte = static_cast<unsigned char>(bytes_.front());
    bytes_.remove_prefix(1);
    return byte;
  }
  // splitmix64: every seed, 0 included, gives a well-spread sequence.
  state_ += 0x9e3779b97f4a7c15u;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  // Only the low 8 bits are returned, so both sources of choices give one byte per call and
  // between() treats them alike.
  return (z ^ (z >> 31)) & 0xff;
}

std::int64_t Choices::between(std::int64_t low, std::int64_t high) {
  // An empty or reversed range gives low without using a byte, so fixed choices do not shift the
  // rest of the stream.
  if (high <= low) return low;
  const auto range = static_cast<std::uint64_t>(high - low) + 1;
  // As many bytes as the range needs, so that a fuzzer's byte stands for one
  // small choice and a mutation changes few of them.
  std::uint64_t value = 0;
  // One byte per factor of 256 the range needs: between(0, 99) reads one byte, between(0, 1000)
  // two, since reach 256 is still below its range of 1001. reach wraps to 0 after eight shifts,
  // which ends the loop.
  for (std::uint64_t reach = 1; reach < range && reach != 0; reach <<= 8) {
    value = (value << 8) | next_byte();
  }
  // For example between(10, 12) with the byte 200 gives 10 + 200 % 3 = 12.
  return low + static_cast<std::int64_t>(value % range);
}

namespace {

constexpr std::int32_t kFatalFirstStamp = 1250;
constexpr std::int32_t kFatalSecondStamp = 1251;

// The endings the generator can aim the compile's status or fatal error at; 0 is the clean ending,
// which draw_shape never picks from here.
constexpr std::int32_t kEndings[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,   10,   11,   12,  13,
                                     15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 102, 103, 1250, 1251};

// One line of a source: a section title or an entry with its values (and a
// trailing text, for station names and board texts).
struct Item {
  std::string keyword;
  // Written comma-separated after the keyword, in this order.
  std::vector<std::string> values;
  std::optional<std::string> text;
  // A title is written bare and maps to no entry, so repair never deletes it.
  bool title = false;
  bool fixed_case = false;     // a header keyword the reader matches only as written
  std::int64_t position = -1;  // metres, where the entry stands on the line
};

using Items = std::vector<Item>;

Item title(std::string name) {
  Item item;
  item.keyword = std::move(name);
  item.title = true;
  return item;
}

// Numbers become their decimal text; the default position -1 marks an entry not placed on the
// line, such as a header entry.
Item entry(std::string keyword, std::initializer_list<std::int64_t> numbers,
           std::int64_t position = -1) {
  Item item;
  item.keyword = std::move(keyword);
  for (const std::int64_t n : numbers) item.values.push_back(std::to_string(n));
  item.position = position;
  return item;
}

// A source as its sections, in file order; section 0 is the header.
struct Source {
  // Sections are rendered in vector order, so swapping two of them changes the order the reader
  // meets them in.
  std::vector<Items> sections;
};

constexpr const char* kStationNames[] = {
    "Valdoro",    "Borgo Lieve", "Miralto",    "Pian d'Erbe", "Castel Rovo", "Santa Ilde",
    "Ponte Sasso", "Cima Lunga", "Rivabella",  "Colle Aperto", "Citt\xe0 Alta", "Fonte Nera",
    "Poggio",     "Lago Scuro",  "Valdorno",   "Case Rosse",  "San Bruno",   "Acquaviva"};

struct Station {
  std::int64_t position = 0;
  std::int64_t kind = 12;
  std::int64_t length = 0;
  // start and end bound the station's extent in metres, laid out from kind and length in
  // plan_stations.
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t stop = -1;  // its stop marker's cell, -1 without one
};

class Generator {
 public:
  Generator(Choices& choices, const ScenarioShape& shape)
      : pick_(choices), shape_(shape), crowded_(shape.density == Density::crowded) {
    // The spelling seed is drawn before anything else, so blanks and letter case hang on one early
    // choice and not on how many choices the entries use.
    spelling_seed_ = static_cast<std::uint64_t>(pick_.between(0, std::int64_t{1} << 40));
    length_ = std::clamp(shape.length, 0, kLongestLine);
    // A cell per 50 m, with 7000 m beyond the line: a 10000 m line gives n_ = 340 cells.
    n_ = round_half_even((length_ + 7000) / 50.0);
    // One flag per cell index 0 to n_, so cells index it directly.
    taken_.assign(static_cast<std::size_t>(n_ + 1), false);
  }

  GeneratedScenario run() {
    // The order matters: stations are planned before the line's indicators and boards so those can
    // cluster near them and find stop cells already taken, and every train object is placed before
    // repair, which compiles the whole sources.
    make_line_header();
    make_curves();
    make_gradients();
    make_tunnels();
    plan_stations();
    make_indicators();
    make_boards();
    make_train_header();
    make_fills();
    make_train_objects();
    repair();
    GeneratedScenario made;
    made.shape = shape_;
    // Without a wanted ending the status is that of the repaired sources; otherwise end_on gives
    // the wanted status, or 0 when it could not reach it.
    made.status = shape_.ending == 0 ? compile_status(false) : end_on(shape_.ending);
    // Rendering again from the same spelling seed reproduces the text last compiled, so the
    // recorded status belongs to these sources.
    made.line_source = render(line_, true).text;
    made.train_source = render(train_, false).text;
    return made;
  }

 private:
  // Train source sections, in file order.
  enum TrainSection { kTrainHeader, kAdhesion, kSpeeds, kStations, kRestrictions, kSignals,
                      kReductions, kTrainSections };
  enum LineSection { kLineHeader, kCurves, kGradients, kTunnels, kIndicators, kBoards,
                     kLineSections };

  bool free(std::int64_t cell) const {
    // Cells 0 to 2 and any past n_ are never free, so objects start at cell 3.
    return cell >= 3 && cell <= n_ && !taken_[static_cast<std::size_t>(cell)];
  }
  void take(std::int64_t cell) {
    // Out-of-range cells are ignored, so callers may pass a computed cell, such as a stop marker,
    // unchecked.
    if (cell >= 0 && cell <= n_) taken_[static_cast<std::size_t>(cell)] = true;
  }
  // The last cell an object is placed on: within the line, clear of the end.
  std::int64_t last_object_cell() const {
    // A 10000 m line gives round(200) + 1 = 201, below n_ - 4 = 336; a 0 m line has n_ = 140 and a
    // limit of 1.
    return std::min<std::int64_t>(round_half_even(length_ / 50.0) + 1, n_ - 4);
  }

  // A position whose `cell_index` is `cell`; off the centre by less than
  // half a cell, so that no half is ever rounded.
  std::int64_t position_in(std::int64_t cell) {
    // cell_of() inverts this: cell 10 gives 450 plus or minus 24, and cell_of(474) = round(10.48)
    // = 10, so the offset never moves an object to another cell.
    const std::int64_t off = pick_.chance(65) ? 0 : pick_.between(-24, 24);
    return (cell - 1) * 50 + off;
  }

  // On a line so short that last_object_cell is below 3, every pick is cell 3 and uses no byte.
  std::int64_t random_cell() { return pick_.between(3, std::max<std::int64_t>(3, last_object_cell())); }

  // A free cell near `cell` (within `spread`), or none.
  std::optional<std::int64_t> free_near(std::int64_t cell, std::int64_t spread) {
    // Six draws around cell; a draw past last_object_cell or on a taken cell is wasted, so a
    // crowded stretch may give none and the caller drops that object.
    for (int attempt = 0; attempt < 6; ++attempt) {
      const std::int64_t c = cell + pick_.between(-spread, spread);
      if (c <= last_object_cell() && free(c)) return c;
    }
    return std::nullopt;
  }

  // ---- The line source.

  void make_line_header() {
    // The header entries come in a fixed order and are shuffled only with varied spelling; the
    // other line sections start with just their titles.
    line_.sections.assign(kLineSections, {});
    Items& header = line_.sections[kLineHeader];
    Item length = entry("lunghezza percorso", {length_});
    header.push_back(length);
    for (const char* which : {"uno", "due", "tre"}) {
      // The first two progressive values are multiples of 50; add_ending later breaks that to
      // reach a status.
      Item progressive = pick_.chance(70)
                             ? entry("", {0, 0, 0})
                             : entry("", {50 * pick_.between(0, 3000), 50 * pick_.between(0, 40),
                                          pick_.between(0, 5)});
      progressive.keyword = std::string("progressiva chilometrica ") + which;
      progressive.fixed_case = true;
      header.push_back(progressive);
    }
    for (const char* which : {"uno", "due", "tre"}) {
      Item background = entry(std::string("sfondo ") + which, {pick_.between(0, 4)});
      background.fixed_case = true;
      header.push_back(background);
    }
    // The repetition runs from a multiple of 50 within the line's first quarter to a later
    // multiple of 50 within the line: for 10000 m, from at most 2500 to somewhere between that and
    // 10000.
    const std::int64_t from = 50 * pick_.between(0, length_ / 200);
    Item repetition = entry(pick_.chance(50) ? "ripetizione segnali 4 codici"
                                             : "ripetizione segnali 9 codici",
                            {from, 50 * pick_.between(from / 50, length_ / 50)});
    repetition.fixed_case = true;
    header.push_back(repetition);
    if (shape_.varied_spelling) shuffle(header);
    line_.sections[kCurves] = {title("[curve]")};
    line_.sections[kGradients] = {title("[pendenze]")};
    line_.sections[kTunnels] = {title("[montagne]")};
    line_.sections[kIndicators] = {title("[cartelli]")};
    line_.sections[kBoards] = {title("[indicazioni]")};
  }

  void make_curves() {
    // No curve may carry the plan past the longest line's last metre; the curves stay on the line.
    const std::int64_t last_metre = std::min<std::int64_t>(length_, kLongestLine - 10);
    // Curves are laid left to right with a gap of at least 0, so they never overlap; the first
    // that would end past last_metre stops the walk, so the section may stay empty.
    for (std::int64_t at = pick_.between(0, 3000);;) {
      const std::int64_t length = pick_.between(50, crowded_ ? 700 : 2500);
      if (at + length > last_metre) break;
      const std::string keyword = std::string("curva") + (pick_.chance(50) ? "d" : "s") +
                                  std::to_string(pick_.between(1, 6));
      line_.sections[kCurves].push_back(entry(keyword, {at, length}, at));
      at += length + (crowded_ ? pick_.between(0, 300) : pick_.between(300, 8000));
    }
  }

  void make_gradients() {
    // Gradients run on up to 2000 m past the line's end but stop 100 m short of the grid's end;
    // each step is at least 25 m, so the loop ends.
    const std::int64_t last = std::int64_t{n_} * 50 - 100;
    for (std::int64_t at = pick_.between(0, 2000); at <= std::min<std::int64_t>(last, length_ + 2000);
         at += crowded_ ? pick_.between(25, 400) : pick_.between(300, 6000)) {
      std::int64_t permille = pick_.between(-35, 35);
      if (pick_.chance(2)) permille = pick_.between(-300, 300);  // kept by its low 8 bits
      line_.sections[kGradients].push_back(entry("pendenza", {at, permille}, at));
    }
  }

  void make_tunnels() {
    static constexpr std::int64_t kCommon[] = {1, 2, 3, 4, 11, 12, 13, 14};
    static constexpr std::int64_t kOdd[] = {0, 5, 10, 15, 20, 266, -3, -250};
    // A line no longer than the first drawn start, at least 500 m, gets no tunnel.
    for (std::int64_t at = pick_.between(500, 20000); at < length_;) {
      const std::int64_t length = pick_.between(100, crowded_ ? 900 : 4000);
      const std::int64_t type =
          pick_.chance(6) ? pick_.pick(kOdd) : pick_.pick(kCommon);
      line_.sections[kTunnels].push_back(entry("montagna", {at, at + length, type}, at));
      // Crowded: close together (the 150 m rule), now and then overlapping;
      // each start at least 50 m after the one before, so the walk ends.
      at += std::max<std::int64_t>(
          50, length + (crowded_ ? pick_.between(-150, 400) : pick_.between(1000, 40000)));
    }
  }

  // Stations come first: the line's boards stand near them.
  void plan_stations() {
    // The board count is drawn here so the stations leave room for it: their count stays below 76
    // less that number.
    const std::int64_t boards = std::min<std::int64_t>(
        pick_.between(0, crowded_ ? 30 : 12), 1 + length_ / (crowded_ ? 1500 : 20000));
    boards_wanted_ = boards;
    const std::int64_t room = 76 - boards;
    static constexpr std::int64_t kKinds[] = {12, 12, 12, 1, 2, 3, 5, 6, 7, 8, 10, 20, 24, 25, 30};
    std::int64_t after = pick_.between(300, 3000);  // the previous extent's end + 350
    while (std::ssize(stations_) < room) {
      Station s;
      s.kind = pick_.pick(kKinds);
      s.length = 100 * pick_.between(1, crowded_ ? 10 : 7);
      const bool extended = pick_.chance(30);
      // The start at `after` or later, the position a multiple of 50.
      const std::int64_t before = (s.kind >= 5 && s.kind <= 8) ? s.length : s.length / 2;
      // The smallest multiple of 50 that keeps the start at or after `after`, plus whole cells:
      // after 1000, kind 12 and length 300 give before 150 and 50 * 23 = 1150, then 0 to 20 or 100
      // to 500 cells more.
      s.position = 50 * ((after + before + 49) / 50) +
                   50 * (crowded_ ? pick_.between(0, 20) : pick_.between(100, 500));
      // Kinds 5 and 6 reach their full length back and 150 m ahead; 7 and 8 their full length both
      // ways; the rest half each way, plus 50 m ahead when extended.
      if (s.kind == 5 || s.kind == 6) {
        s.start = s.position - s.length;
        s.end = s.position + 150;
      } else if (s.kind == 7 || s.kind == 8) {
        s.start = s.position - s.length;
        s.end = s.position + s.length;
      } else {
        s.start = s.position - s.length / 2;
        s.end = s.position + s.length / 2 + (extended ? 50 : 0);
      }
      // The stop cell is the one before the extent's end cell: an end at 1350 gives cell 26; kinds
      // 25 and above get none.
      if (s.kind < 25) s.stop = s.end / 50 - 1;
      // Planning stops at the first station past the line or within 800 m of the grid's end, so
      // the stations stay in position order.
      if (s.end > length_ || s.position > std::int64_t{n_} * 50 - 800) break;
      const std::int64_t c = std::ssize(stations_) + 1;
      Item item;
      item.keyword = "stazione";
      item.position = s.position;
      // Sixteen values: position, kind, length, drawn fields with the extended flag as the sixth,
      // and last the hours, minutes and seconds.
      for (const std::int64_t n :
           {s.position, s.kind, s.length, pick_.between(0, 3), pick_.between(0, 1),
            std::int64_t{extended}, pick_.between(0, 5), pick_.between(0, 5), pick_.between(0, 9),
            pick_.between(0, 9), pick_.between(0, 9), pick_.between(0, 9), pick_.between(0, 255),
            pick_.between(0, 23), pick_.between(0, 59), pick_.between(0, 59)}) {
        item.values.push_back(std::to_string(n));
      }
      // Names cycle through the list by station number, the first station taking the second name.
      item.text = std::string(kStationNames[c % std::size(kStationNames)]);
      station_items_.push_back(item);
      stations_.push_back(s);
      after = s.end + 350;
    }
    // A station section after the signals lets stop markers fall on other
    // objects, which they overwrite.
    stations_last_ = crowded_ && pick_.chance(20);
    if (!stations_last_) {
      for (const Station& s : stations_) take(s.stop);
    }
  }

  // A cell near a station, for the crowded densities, or anywhere.
  std::int64_t object_cell() {
    // Crowded picks may cluster on a station: from 8 cells after its stop cell (or end cell) back
    // over its length and 8 cells more; stop 26 and length 300 give cells 12 to 34.
    if (crowded_ && !stations_.empty() && pick_.chance(60)) {
      const Station& s = stations_[static_cast<std::size_t>(pick_.between(0, std::ssize(stations_) - 1))];
      const std::int64_t anchor = s.stop >= 0 ? s.stop : s.end / 50;
      return anchor + pick_.between(-(s.length / 50) - 8, 8);
    }
    return random_cell();
  }

  // May give fewer cells than asked, since a draw with no free cell near it is dropped; each cell
  // is taken at once, so no two objects share one.
  std::vector<std::int64_t> object_cells(std::int64_t count) {
    std::vector<std::int64_t> cells;
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t wanted = object_cell();
      if (auto c = free_near(wanted, crowded_ ? 2 : 20)) {
        take(*c);
        cells.push_back(*c);
      }
    }
    return cells;
  }

  // Multiples of 5 from 30 to 220 km/h.
  std::int64_t speed_step() { return 5 * pick_.between(6, 44); }

  void make_indicators() {
    // Crowded lines get two plus one per 2 km, realistic ones one per 15 km, so a short realistic
    // line gets none; at most 400.
    const std::int64_t count = crowded_ ? 2 + length_ / 2000 : length_ / 15000;
    for (const std::int64_t c : object_cells(std::min<std::int64_t>(count, 400))) {
      // The 0 given here is replaced by the position once the cell is known.
      Item item = entry("indicatori_vmax", {}, 0);
      item.position = position_in(c);
      item.values.push_back(std::to_string(item.position));
      const std::int64_t stripes_left = pick_.between(0, 2);
      std::array<std::int64_t, 3> left{speed_step(), speed_step(), speed_step()};
      std::array<std::int64_t, 3> right = left;
      if (pick_.chance(30)) right = {speed_step(), speed_step(), speed_step()};
      for (const std::int64_t v : left) item.values.push_back(std::to_string(v));
      item.values.push_back(std::to_string(stripes_left));
      for (const std::int64_t v : right) item.values.push_back(std::to_string(v));
      item.values.push_back(std::to_string(pick_.chance(70) ? stripes_left : pick_.between(0, 2)));
      line_.sections[kIndicators].push_back(item);
    }
  }

  static std::string kilometre_text(std::int64_t position) {
    // The metres are padded to three digits: 3450 gives "(Km 3+450)", 50 gives "(Km 0+050)".
    std::string metres = std::to_string(position % 1000);
    metres.insert(0, 3 - metres.size(), '0');
    return "(Km " + std::to_string(position / 1000) + "+" + metres + ")";
  }

  void make_boards() {
    for (const std::int64_t c : object_cells(boards_wanted_)) {
      Item item = entry("cartello_indicatore", {}, 0);
      item.position = position_in(c);
      item.values.push_back(std::to_string(item.position));
      item.text = kilometre_text(std::max<std::int64_t>(item.position, 0));
      line_.sections[kBoards].push_back(item);
    }
  }

  // ---- The train source.

  void make_train_header() {
    // Four header entries, shuffled like the line's only with varied spelling, then the titles of
    // the six sections after them.
    train_.sections.assign(kTrainSections, {});
    Items& header = train_.sections[kTrainHeader];
    header.push_back(entry("numero vetture", {pick_.between(1, 20)}));
    header.push_back(entry("percentuale massa frenata", {pick_.between(50, 200)}));
    Item clock = entry("orologio", {pick_.between(0, 23), pick_.between(0, 59), pick_.between(0, 59)});
    header.push_back(clock);
    header.push_back(entry("sabbia", {pick_.between(0, 1000)}));
    if (shape_.varied_spelling) shuffle(header);
    train_.sections[kAdhesion] = {title("[aderenze]")};
    train_.sections[kSpeeds] = {title("[vel_limite]")};
    train_.sections[kStations] = {title("[stazioni]")};
    train_.sections[kRestrictions] = {title("[rallentamenti]")};
    train_.sections[kSignals] = {title("[segnali]")};
    train_.sections[kReductions] = {title("[codici]")};
  }

  void make_fills() {
    // Metre 0 is always a speed change; sorting and removing duplicates leaves one entry per
    // position, in order.
    std::vector<std::int64_t> speeds{0};
    for (std::int64_t at = pick_.between(50, 5000); at < length_;
         at += crowded_ ? pick_.between(50, 3000) : pick_.between(2000, 20000)) {
      speeds.push_back(at);
    }
    if (crowded_) {
      // Speed changes on and beside the cells of stations' approaches.
      for (const Station& s : stations_) {
        // On a cell boundary 0 to 6 cells before the station's end cell.
        if (pick_.chance(60)) speeds.push_back(50 * (s.end / 50 - pick_.between(0, 6)));
      }
    }
    std::sort(speeds.begin(), speeds.end());
    speeds.erase(std::unique(speeds.begin(), speeds.end()), speeds.end());
    for (const std::int64_t at : speeds) {
      const std::int64_t kmh = pick_.chance(90) ? 5 * pick_.between(4, 50) : pick_.between(10, 250);
      train_.sections[kSpeeds].push_back(entry("velocita", {at, kmh}, at));
    }
    // Adhesion entries start at metre 0 and step by whole cells until the count is reached or the
    // line ends.
    std::int64_t at = 0;
    for (std::int64_t k = 0, count = crowded_ ? pick_.between(1, 12) : pick_.between(1, 4);
         k < count && at < length_; ++k) {
      const std::int64_t value = pick_.chance(5) ? pick_.between(256, 400) : pick_.between(0, 255);
      train_.sections[kAdhesion].push_back(entry("aderenza", {at, value}, at));
      at += 50 * pick_.between(1, crowded_ ? 100 : 1000);
    }
  }

  // A restriction whose cells are all free; its items and cells taken.
  bool place_restriction(std::int64_t start_cell) {
    // These values are drawn before the restriction is known to fit, so a refused one still uses
    // its choices and is simply skipped by the caller.
    const std::int64_t x = position_in(start_cell);
    const std::int64_t l = crowded_ ? 50 * pick_.between(0, 30) + pick_.between(0, 1) * 20
                                    : 50 * pick_.between(4, 60);
    const std::int64_t f_ta = pick_.chance(50) ? 1 : 0;
    // The end board's cell: x = 3000 and l = 400 give round(3400 / 50 + 1) = 69; above 1500 a
    // warning cell round(1800 / 50 + 1) = 37 follows, and with f_ta set cells 36 down to 33 too.
    std::vector<std::int64_t> cells{start_cell, round_half_even((x + l) / 50.0 + 1.0)};
    if (x > 1500) {
      const std::int64_t w = round_half_even((x - 1200.0) / 50.0 + 1.0);
      cells.push_back(w);
      if (f_ta != 0) {
        const std::int64_t b = round_half_even((x - 1200.0) / 50.0);
        for (std::int64_t k = 0; k <= 3; ++k) cells.push_back(b - k);
      }
    }
    // A start and an end in one cell make one start board.
    std::vector<std::int64_t> distinct = cells;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // A restriction ending past the last object cell, or touching any taken cell, is refused
    // before anything is taken, so the grid stays as it was.
    if (cells[1] > last_object_cell()) return false;
    for (const std::int64_t c : distinct) {
      if (!free(c)) return false;
    }
    // The code-reduction pass needs a free cell in each band before the
    // start board, and within a slow restriction a free cell every 8: kept
    // free of the objects placed after it.
    std::vector<std::int64_t> kept;
    // For each band the first free cell 5 to 7, 11 to 13 or 18 to 20 cells before the start is
    // reserved; a start too near the line's head for that band skips it, but a band with no free
    // cell refuses the restriction.
    for (const std::int64_t near : {5, 11, 18}) {
      std::optional<std::int64_t> band;
      for (std::int64_t d = near; d <= near + 2 && !band; ++d) {
        if (free(start_cell - d) && std::find(distinct.begin(), distinct.end(), start_cell - d) == distinct.end()) {
          band = start_cell - d;
        }
      }
      if (start_cell > near + 2 && !band) return false;
      if (band) kept.push_back(*band);
    }
    for (const std::int64_t c : distinct) take(c);
    for (const std::int64_t c : kept) take(c);
    const std::int64_t v = crowded_ && pick_.chance(50) ? 5 * pick_.between(4, 21)
                                                       : 5 * pick_.between(6, 30);
    // Below 110 km/h every cell between the start and end boards is taken, so no later object can
    // sit inside the restriction.
    if (v < 110) {
      for (std::int64_t c = start_cell + 1; c < cells[1]; ++c) take(c);
    }
    // When not 0, d_v lies within 20 km/h of v.
    const std::int64_t d_v = pick_.chance(60) ? 0 : v + 10 * pick_.between(-2, 2);
    train_.sections[kRestrictions].push_back(
        entry("rallentamento", {x, v, l, pick_.between(0, 1), f_ta, d_v}, x));
    return true;
  }

  void make_train_objects() {
    // Restrictions come first, so their cells and reserved bands are claimed before signals and
    // reduction points look for room.
    const std::int64_t restrictions =
        crowded_ ? 1 + length_ / 4000 : pick_.between(0, 1 + length_ / 40000);
    for (std::int64_t k = 0; k < std::min<std::int64_t>(restrictions, 300); ++k) {
      place_restriction(object_cell());
    }
    // Signals: a block every few kilometres, and in the crowded densities
    // clusters around the stations and each other.
    const std::int64_t signals =
        crowded_ ? 2 + length_ / 300 : 1 + length_ / pick_.between(1500, 4000);
    // last anchors the crowded clusters: each signal placed becomes the centre of the next nearby
    // draw.
    std::int64_t last = random_cell();
    for (std::int64_t k = 0; k < std::min<std::int64_t>(signals, 4000); ++k) {
      const std::int64_t wanted = crowded_ && pick_.chance(40) ? last + pick_.between(-3, 3)
                                                               : object_cell();
      const auto c = free_near(wanted, crowded_ ? 1 : 10);
      if (!c) continue;
      take(*c);
      last = *c;
      train_.sections[kSignals].push_back(signal_at(position_in(*c)));
    }
    const std::int64_t points = crowded_ ? length_ / 8000 : pick_.between(0, 1 + length_ / 100000);
    static constexpr std::int64_t kValues[] = {180, 180, 36, 27, 262, 0, -1};
    for (std::int64_t k = 0; k < std::min<std::int64_t>(points, 200); ++k) {
      const auto c = free_near(object_cell(), 3);
      if (!c) continue;
      take(*c);
      const std::int64_t at = *c * 50 + (pick_.chance(70) ? 0 : pick_.between(-24, 24));
      train_.sections[kReductions].push_back(
          entry("abbattimento", {at, pick_.pick(kValues)}, at));
    }
    // Station entries planned earlier are appended now, in planning order.
    train_.sections[kStations].insert(train_.sections[kStations].end(), station_items_.begin(),
                                      station_items_.end());
    // Swapping whole sections, titles included, moves the stations to the last section and the
    // reduction points to the fourth; station_ending and restriction_ending follow stations_last_
    // to find them.
    if (stations_last_) std::swap(train_.sections[kStations], train_.sections[kReductions]);
  }

  Item signal_at(std::int64_t at) {
    static constexpr std::int64_t kTimes[] = {0, 0, 0, 1, 50, 100, 101, 210, 300, -5};
    const std::int64_t sx = pick_.between(0, 2);
    Item item = entry("segnale", {at, sx}, at);
    for (int k = 0; k < 3; ++k) item.values.push_back(std::to_string(pick_.between(0, 9)));
    item.values.push_back(std::to_string(pick_.between(0, 9)));  // rapp
    item.values.push_back(std::to_string(pick_.between(0, 2)));  // dx
    for (int k = 0; k < 3; ++k) item.values.push_back(std::to_string(pick_.between(0, 9)));
    item.values.push_back(std::to_string(pick_.pick(kTimes)));
    return item;
  }

  // ---- Spelling.

  void shuffle(Items& items) {
    // A Fisher-Yates shuffle driven by the main choices, so the order belongs to the scenario's
    // choices and not to its spelling.
    for (std::int64_t k = std::ssize(items) - 1; k > 0; --k) {
      std::swap(items[static_cast<std::size_t>(k)],
                items[static_cast<std::size_t>(pick_.between(0, k))]);
    }
  }

  std::string blanks(Choices& spelling, bool before_comma) {
    // Plain spelling puts no blank before a comma and one blank after it.
    if (!shape_.varied_spelling) return before_comma ? "" : " ";
    static constexpr const char* kBefore[] = {"", "", "", " ", "  ", "\t"};
    static constexpr const char* kAfter[] = {"", " ", " ", "  ", "\t", "   "};
    return before_comma ? spelling.pick(kBefore) : spelling.pick(kAfter);
  }

  std::string spelled_keyword(Choices& spelling, const Item& item) {
    if (!shape_.varied_spelling || item.fixed_case || item.title) return item.keyword;
    std::string keyword = item.keyword;
    // Values 0 and 3 keep the keyword, 1 upper-cases all its ASCII letters and 2 only the first.
    switch (spelling.between(0, 3)) {
      case 1:
        for (char& c : keyword) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        break;
      case 2:
        if (!keyword.empty() && keyword[0] >= 'a' && keyword[0] <= 'z') keyword[0] -= 32;
        break;
      default:
        break;
    }
    return keyword;
  }

  struct Rendered {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> item_of_line;  // (section, index) by line - 1
  };

  // The spelling is drawn from a sequence of its own, so that the text
  // compiled while the entries are chosen is the text given.
  Rendered render(const Source& source, bool line_source) {
    // A fresh Choices from the same seed each time, so two renders of unchanged sources match;
    // once repair deletes an entry, the spellings after it shift.
    Choices spelling(spelling_seed_);
    Rendered out;
    const std::string end = shape_.crlf ? "\r\n" : "\n";
    // Lines that belong to no entry (the general line, titles, comments and the closing lines) map
    // to this marker, which repair skips.
    const std::pair<std::size_t, std::size_t> none{SIZE_MAX, SIZE_MAX};
    auto line = [&](std::string text, std::pair<std::size_t, std::size_t> item) {
      out.text += text + end;
      out.item_of_line.push_back(item);
    };
    // Only the line source gets the spoiled general line, and only after add_ending set it.
    const std::string general = line_source && spoil_general_ ? "[general]" : "[generale]";
    line(general + (shape_.varied_spelling ? blanks(spelling, true) + "," + blanks(spelling, false) : ""),
         none);
    for (std::size_t s = 0; s < source.sections.size(); ++s) {
      for (std::size_t i = 0; i < source.sections[s].size(); ++i) {
        const Item& item = source.sections[s][i];
        if (item.title) {
          line(item.keyword + (shape_.varied_spelling && spelling.chance(50) ? blanks(spelling, true) + "," : ""),
               none);
          continue;
        }
        // Now and then a comment line in the body: one dash field.
        if (s != 0 && shape_.varied_spelling && spelling.chance(3)) line("- nota di servizio", none);
        std::string text = blanks(spelling, false) + spelled_keyword(spelling, item);
        for (const std::string& value : item.values) {
          text += blanks(spelling, true) + "," + blanks(spelling, false);
          // A plus sign goes only before a value that is neither negative nor "0".
          text += (shape_.varied_spelling && value[0] != '-' && value != "0" && spelling.chance(2))
                      ? "+" + value
                      : value;
        }
        if (item.text) {
          text += blanks(spelling, true) + "," + blanks(spelling, false);
          const bool quoted = shape_.varied_spelling && spelling.chance(10);
          text += quoted ? "\"" + *item.text + "\"" : *item.text;
        } else {
          text += blanks(spelling, true);
        }
        line(text, {s, i});
      }
    }
    // The text ends with the "[fine]" line and an empty line, so it closes with two line ends.
    line("[fine]", none);
    line("", none);
    return out;
  }

  // ---- Compiling and repairing.

  struct Outcome {
    std::int32_t status = 0;
    std::optional<bool> line_source;  // which source set it, when a reader did
    // The 1-based source line the status names; stays 0 without an origin.
    std::int32_t line = 0;
    std::int32_t position = 0;
  };

  // Renders both sources, keeps their line maps for repair and compiles them under the default
  // names; a fatal error is reported in place of the status code.
  Outcome compile(bool geometry) {
    Rendered line = render(line_, true);
    Rendered train = render(train_, false);
    line_lines_ = std::move(line.item_of_line);
    train_lines_ = std::move(train.item_of_line);
    const MemoryCompile run = compile_in_memory(line.text, train.text, kDefaultBaseName,
                                                kDefaultTrainNumber, geometry ? 1 : 0);
    Outcome outcome;
    outcome.status = run.fatal ? *run.fatal : code_number(run.status.code);
    outcome.position = run.status.position;
    if (run.status.origin) {
      // The line source is told from the train source by "_linea" in the file name the status
      // names.
      outcome.line_source = run.status.origin->file.find("_linea") != std::string::npos;
      outcome.line = run.status.origin->line;
    }
    return outcome;
  }

  std::int32_t compile_status(bool geometry) { return compile(geometry).status; }

  // Drops the entries that keep the compile from ending cleanly, one at a
  // time: each status names the entry that set it, or (the code-reduction
  // pass) the place where it found no room.
  void repair() {
    // Each round compiles the whole line again. A fuzzer's input gets fewer
    // rounds: a long crowded line under the sanitizers would otherwise spend
    // minutes on one input, and what the rounds leave goes below all the same.
    const int rounds = pick_.from_bytes() ? 40 : 400;
    // Each round makes one change and compiles again: the entry on the source line the status
    // names is deleted, unless that line is in the header or maps to no entry.
    for (int round = 0; round < rounds; ++round) {
      const Outcome outcome = compile(false);
      if (outcome.status == 0) return;
      if (outcome.line_source && outcome.line > 0) {
        auto& lines = *outcome.line_source ? line_lines_ : train_lines_;
        Source& source = *outcome.line_source ? line_ : train_;
        const auto [s, i] = lines[static_cast<std::size_t>(outcome.line - 1)];
        if (s != SIZE_MAX && s != 0) {
          source.sections[s].erase(source.sections[s].begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
      }
      // Statuses 11 to 13 give only a place: train objects within 1600 m on either side go.
      if (outcome.status >= 11 && outcome.status <= 13) {
        drop_train_objects_near(outcome.position, 1600);
        // A restriction whose start board took its end board's cell walks
        // on to the next end board: the last one before the place goes too.
        Items& restrictions = train_.sections[kRestrictions];
        auto walked = restrictions.end();
        for (auto it = restrictions.begin(); it != restrictions.end(); ++it) {
          if (!it->title && it->position <= outcome.position &&
              (walked == restrictions.end() || it->position > walked->position)) {
            walked = it;
          }
        }
        if (walked != restrictions.end()) restrictions.erase(walked);
        continue;
      }
      // Any other status with no entry to blame ends the rounds early.
      break;
    }
    // What no single entry explains: the train's objects go.
    for (const int s : {kRestrictions, kSignals, kReductions, kStations}) {
      std::erase_if(train_.sections[s], [](const Item& item) { return !item.title; });
    }
  }

  void drop_train_objects_near(std::int64_t position, std::int64_t reach) {
    for (const int s : {kRestrictions, kSignals, kReductions}) {
      // Both bounds are inclusive; stations are not dropped here.
      std::erase_if(train_.sections[s], [&](const Item& item) {
        return !item.title && item.position >= position - reach &&
               item.position <= position + reach;
      });
    }
  }

  // ---- Endings.

  std::int32_t end_on(std::int32_t wanted) {
    // The repaired sources are saved so each attempt starts from them; add_ending draws new
    // choices each time, so the attempts differ.
    const Source line = line_;
    const Source train = train_;
    for (int attempt = 0; attempt < 8; ++attempt) {
      line_ = line;
      train_ = train;
      spoil_general_ = false;
      if (!add_ending(wanted)) continue;
      // Ending 103 is compiled with the plan geometry made, every other one without.
      if (compile_status(wanted == 103) == wanted) return wanted;
    }
    // No room for that ending on this line: the clean case stands.
    line_ = line;
    train_ = train;
    spoil_general_ = false;
    return 0;
  }

  Items& body(Source& source, int section) { return source.sections[static_cast<std::size_t>(section)]; }

  // An index to insert at within a section: after its title.
  std::ptrdiff_t insertion_in(const Items& items, std::ptrdiff_t from = 1) {
    // An index from `from` to the end, inclusive: a section holding only its title gives 1,
    // appending after it.
    return pick_.between(std::min<std::ptrdiff_t>(from, std::ssize(items)), std::ssize(items));
  }

  void insert(Source& source, int section, Item item, std::optional<std::ptrdiff_t> at = {}) {
    Items& items = body(source, section);
    const std::ptrdiff_t index = at ? *at : insertion_in(items);
    items.insert(items.begin() + index, std::move(item));
  }

  // The cells an entry of the section takes (the first object of it).
  std::optional<std::pair<std::ptrdiff_t, std::int64_t>> some_entry(int section, Source& source) {
    const Items& items = body(source, section);
    // A section holding only its title has no entry to give.
    if (items.size() < 2) return std::nullopt;
    const std::ptrdiff_t k = pick_.between(1, std::ssize(items) - 1);
    return std::pair{k, items[static_cast<std::size_t>(k)].position};
  }

  // 650 gives round(14) = 14, and 674 gives round(14.48) = 14.
  std::int64_t cell_of(std::int64_t position) { return round_half_even(position / 50.0 + 1.0); }

  // A stretch of `width` free cells, its first cell: somewhere on the line,
  // or else past its end, where the grid's last 7000 m hold no object.
  std::optional<std::int64_t> free_stretch(std::int64_t width) {
    auto clear = [&](std::int64_t first) {
      // Checks width + 1 cells, first to first + width inclusive, and keeps the last at or below
      // n_ - 4.
      if (first + width > n_ - 4) return false;
      for (std::int64_t c = first; c <= first + width; ++c) {
        if (!free(c)) return false;
      }
      return true;
    };
    for (int attempt = 0; attempt < 20; ++attempt) {
      const std::int64_t first = random_cell();
      if (clear(first)) return first;
    }
    // After twenty random tries, scans upward from the cell after the last object cell.
    for (std::int64_t first = last_object_cell() + 1; first + width <= n_ - 4; ++first) {
      if (clear(first)) return first;
    }
    return std::nullopt;
  }

  Item restriction(std::int64_t x, std::int64_t v, std::int64_t l, std::int64_t f_ta) {
    // The fourth and sixth values are 0, unlike the restrictions place_restriction draws.
    return entry("rallentamento", {x, v, l, 0, f_ta, 0}, x);
  }

  // Signals on the cells given, in the signal section's list.
  void signals_on(std::initializer_list<std::int64_t> cells) {
    // Each signal stands at (c - 1) * 50, the position cell_of maps back to c, with no offset.
    for (const std::int64_t c : cells) insert(train_, kSignals, signal_at((c - 1) * 50));
  }

  // Puts the entry (or change) that ends the compile on the status asked for
  // somewhere in the sources; false when this line has no room for it.
  bool add_ending(std::int32_t wanted) {
    Items& header = body(line_, kLineHeader);
    // The first header item whose keyword starts with the text; every keyword the cases below look
    // up is one make_line_header always writes.
    auto header_item = [&](std::string_view keyword) -> Item* {
      for (Item& item : header) {
        if (item.keyword.starts_with(keyword)) return &item;
      }
      return nullptr;
    };
    switch (wanted) {
      case 1:
        if (pick_.chance(50)) {
          // Case 1 sets the line length past kLongestLine, or adds a second length entry.
          header_item("lunghezza")->values[0] = std::to_string(kLongestLine + pick_.between(1, 500000));
        } else {
          header.push_back(entry("lunghezza percorso", {2000000}));
        }
        return true;
      case 2:
        // Cases 2 to 4 set a header value 1 to 49 m off a multiple of 50, such as 50 * 7 + 3 =
        // 353.
        header_item(pick_.chance(50) ? "progressiva chilometrica uno" : "progressiva chilometrica tre")
            ->values[static_cast<std::size_t>(pick_.between(0, 1))] =
            std::to_string(50 * pick_.between(0, 100) + pick_.between(1, 49));
        return true;
      case 3:
      case 4:
        header_item("ripetizione")->values[wanted == 3 ? 0 : 1] =
            std::to_string(50 * pick_.between(0, 100) + pick_.between(1, 49));
        return true;
      case 5:
        // A code count make_line_header never writes.
        header_item("ripetizione")->keyword = "ripetizione segnali 6 codici";
        return true;
      case 6:
      case 21: {
        // A second board or indicator on the cell of an earlier line object.
        const int section = wanted == 6 ? kBoards : kIndicators;
        Item first = wanted == 6 ? entry("cartello_indicatore", {650}, 650)
                                 : entry("indicatori_vmax", {650, 120, 130, 140, 0, 120, 130, 140, 0}, 650);
        if (wanted == 6) first.text = "(Km 0+650)";
        // An existing entry of the section gives the cell; an empty section first gets one at 650
        // m to repeat. The copy is inserted after the entry it repeats, so it is read later.
        auto taken = some_entry(section, line_);
        if (!taken) {
          insert(line_, section, first, 1);
          taken = std::pair<std::ptrdiff_t, std::int64_t>{1, 650};
        }
        Item again = first;
        const std::int64_t at = position_in(cell_of(taken->second));
        again.values[0] = std::to_string(at);
        insert(line_, section, again, insertion_in(body(line_, section), taken->first + 1));
        return true;
      }
      case 7: {
        auto signal = some_entry(kSignals, train_);
        if (!signal) return false;
        const std::int64_t at = 50 * cell_of(signal->second);
        // The last section is read after the signals, whichever it holds.
        insert(train_, kReductions, entry("abbattimento", {at, 180}, at));
        return true;
      }
      case 8:
      case 9:
      case 22:
      case 24:
        return station_ending(wanted);
      case 10: {
        // Counts the boards already there, less the title, then adds one on each free cell in
        // order until there are 80; a line with too few free cells fails.
        std::int64_t boards = std::ssize(body(line_, kBoards)) - 1;
        for (std::int64_t c = 3; boards < 80 && c <= n_ - 4; ++c) {
          if (!free(c)) continue;
          Item board = entry("cartello_indicatore", {(c - 1) * 50}, (c - 1) * 50);
          board.text = kilometre_text((c - 1) * 50);
          insert(line_, kBoards, board, std::ssize(body(line_, kBoards)));
          ++boards;
        }
        return boards == 80;
      }
      case 11:
      case 12:
      case 13: {
        // A run of 71 free cells with the start board 40 cells in, so every signal below stays
        // inside it: first 100 gives s = 140, x = 6950, w = 116, and case 11 signals on cells 111
        // to 109.
        const auto first = free_stretch(70);
        if (!first) return false;
        const std::int64_t s = *first + 40;  // the start board's cell
        const std::int64_t x = (s - 1) * 50;
        if (wanted == 11) {
          const std::int64_t w = round_half_even((x - 1200.0) / 50.0 + 1.0);
          insert(train_, kRestrictions, restriction(x, 120, 400, 0));
          signals_on({w - 5, w - 6, w - 7});
        } else if (wanted == 12) {
          insert(train_, kRestrictions, restriction(x, 120, 400, 0));
          signals_on({s - 5, s - 6, s - 7});
        } else {
          insert(train_, kRestrictions, restriction(x, 60, 1000, 0));
          signals_on({s + 7, s + 8, s + 9});
        }
        return true;
      }
      case 15:
        if (pick_.chance(50)) {
          // Either a signal at n_ * 50, or a gradient one cell before that, appended last in its
          // section.
          insert(train_, kSignals, signal_at(std::int64_t{n_} * 50));
        } else {
          const std::int64_t at = std::int64_t{n_} * 50 - 50;
          insert(line_, kGradients, entry("pendenza", {at, 5}, at), std::ssize(body(line_, kGradients)));
        }
        return true;
      case 16: {
        auto signal = some_entry(kSignals, train_);
        // With no signal yet, one is placed on a free cell first; the second is then inserted
        // after the chosen one on its cell.
        if (!signal) {
          const auto c = free_near(random_cell(), 20);
          if (!c) return false;
          insert(train_, kSignals, signal_at(position_in(*c)), 1);
          signal = some_entry(kSignals, train_);
        }
        insert(train_, kSignals, signal_at(position_in(cell_of(signal->second))),
               insertion_in(body(train_, kSignals), signal->first + 1));
        return true;
      }
      case 17:
      case 18:
      case 19:
      case 20:
        return restriction_ending(wanted);
      case 25: {
        // A bad number in some entry of either source.
        Source& source = pick_.chance(50) ? line_ : train_;
        for (int attempt = 0; attempt < 20; ++attempt) {
          Items& items = source.sections[static_cast<std::size_t>(
              pick_.between(1, std::ssize(source.sections) - 1))];
          if (items.size() < 2) continue;
          Item& item = items[static_cast<std::size_t>(pick_.between(1, std::ssize(items) - 1))];
          static constexpr const char* kBad[] = {"12O", "1.5", "7,5x", "99999999999"};
          std::string& value = item.values[static_cast<std::size_t>(
              pick_.between(0, std::ssize(item.values) - 1))];
          value = pick_.pick(kBad);
          return true;
        }
        header_item("lunghezza")->values[0] = "1O00";
        return true;
      }
      case 102:
        spoil_general_ = true;
        return true;
      case 103:
        // A curve keyword with a digit beyond the 1 to 6 that make_curves writes.
        insert(line_, kCurves, entry("curvad7", {100, 50}, 100));
        return true;
      case kFatalFirstStamp:
      case kFatalSecondStamp: {
        // A signal at metre 0; the two stamps differ only in the third and eighth values.
        Item signal = entry("segnale", {0, 2, wanted == kFatalFirstStamp ? 4 : 0, 1, 0, 0, 1,
                                        wanted == kFatalFirstStamp ? 3 : 0, 1, 0, 0}, 0);
        insert(train_, kSignals, signal);
        return true;
      }
      default:
        // Any other wanted status fails every attempt, leaving the clean pair.
        return false;
    }
  }

  bool station_ending(std::int32_t wanted) {
    // The stations sit in the last section when stations_last_ moved them there.
    Items& items = body(train_, stations_last_ ? kReductions : kStations);
    const std::int64_t count = std::ssize(items) - 1;
    if (wanted == 24) {
      // Case 24 adds one more station at metre 0 anywhere among the others.
      Item s = entry("stazione", {0, 12, 100, 0, 0, 0, 1, 1, 0, 4, 1, 1, 30, 7, 16, 0}, 0);
      s.text = "Miralto";
      items.insert(items.begin() + insertion_in(items), s);
      return true;
    }
    if (count == 0) {
      // A line without stations gets one to change.
      const std::int64_t at = 50 * pick_.between(20, std::max<std::int64_t>(20, length_ / 50 - 10));
      Item s = entry("stazione", {at, 12, 200, 0, 0, 0, 1, 1, 0, 4, 1, 1, 30, 7, 16, 0}, at);
      s.text = "Miralto";
      items.push_back(s);
    }
    const std::ptrdiff_t k = pick_.between(1, std::ssize(items) - 1);
    Item s = items[static_cast<std::size_t>(k)];
    if (wanted == 8) {
      // Case 8 moves a station 1 to 49 m off its multiple of 50; case 9 lengthens it by 50 m;
      // otherwise the station is repeated.
      s.values[0] = std::to_string(std::stoll(s.values[0]) + pick_.between(1, 49));
      items[static_cast<std::size_t>(k)] = s;
    } else if (wanted == 9) {
      s.values[2] = std::to_string(std::stoll(s.values[2]) + 50);
      items[static_cast<std::size_t>(k)] = s;
    } else {
      // The same station again right after it: its extent meets the first.
      items.insert(items.begin() + k + 1, s);
    }
    return true;
  }

  bool restriction_ending(std::int32_t wanted) {
    // A cell taken before the restrictions are read: a line object's or a stop marker's.
    std::vector<std::int64_t> taken;
    // Cells held before the restrictions are read: each indicator's and board's cell_of, and the
    // stop cells when the stations come first.
    for (const int section : {kIndicators, kBoards}) {
      for (const Item& item : body(line_, section)) {
        if (!item.title) taken.push_back(cell_of(item.position));
      }
    }
    if (!stations_last_) {
      for (const Station& s : stations_) {
        if (s.stop >= 0) taken.push_back(s.stop);
      }
    }
    if (taken.empty()) return false;
    const std::int64_t c = taken[static_cast<std::size_t>(pick_.between(0, std::ssize(taken) - 1))];
    std::int64_t x = 0;
    std::int64_t l = 500;
    // Each case puts one restriction cell on c: for 17 the warning cell round((x - 1200) / 50 + 1)
    // = c; for 18 the start board; for 19 the end board, since x + 500 = (c - 1) * 50.
    switch (wanted) {
      case 17: x = (c - 1) * 50 + 1200; break;
      case 18: x = (c - 1) * 50; break;
      case 19: x = (c - 1) * 50 - l; break;
      default: x = (c + 2) * 50 + 1200; break;  // the pre-warning cells c + 2 down to c - 1
    }
    if (x <= 1500 && wanted != 18) return false;
    insert(train_, kRestrictions, restriction(x, 60, l, wanted == 20 ? 1 : 0));
    return true;
  }

  // Every draw here, while building, repairing and ending, comes from this one stream, so a seed
  // fixes the whole scenario apart from spelling.
  Choices& pick_;
  ScenarioShape shape_;
  bool crowded_;
  std::int32_t length_ = 0;
  std::int64_t n_ = 0;
  // True once an object or a reserved cell holds that cell; free() and take() read and write it.
  std::vector<bool> taken_;
  std::vector<Station> stations_;
  // Station entries, held aside until make_train_objects appends them to the station section.
  Items station_items_;
  bool stations_last_ = false;
  // Set by ending 102 and cleared before each ending attempt; render reads it for the line
  // source's first line.
  bool spoil_general_ = false;
  std::uint64_t spelling_seed_ = 0;
  std::int64_t boards_wanted_ = 0;
  Source line_;
  Source train_;
  // The item maps from the last compile(), used by repair to find the entry a status line names.
  std::vector<std::pair<std::size_t, std::size_t>> line_lines_;
  std::vector<std::pair<std::size_t, std::size_t>> train_lines_;
};

std::string shape_name(std::uint64_t seed, const ScenarioShape& shape) {
  // Seed 3, crowded, 12000 m, CR LF, varied spelling and ending 7 give
  // "seed3-crowded-12000m-crlf-ends7"; plain spelling adds "-plain" before the ending.
  std::string name = "seed" + std::to_string(seed) + "-" +
                     (shape.density == Density::crowded ? "crowded" : "realistic") + "-" +
                     std::to_string(shape.length) + "m-" + (shape.crlf ? "crlf" : "lf");
  if (!shape.varied_spelling) name += "-plain";
  if (shape.ending != 0) name += "-ends" + std::to_string(shape.ending);
  return name;
}

}  // namespace

std::span<const std::int32_t> generated_endings() { return kEndings; }

ScenarioShape draw_shape(Choices& choices) {
  ScenarioShape shape;
  // Of the 100 band values, 75 give lines of 2 to 40 km, 20 of 40 to 400 km, and 5 up to
  // kLongestLine.
  const std::int64_t band = choices.between(0, 99);
  if (band < 75) {
    shape.length = static_cast<std::int32_t>(choices.between(2000, 40000));
  } else if (band < 95) {
    shape.length = static_cast<std::int32_t>(choices.between(40000, 400000));
  } else {
    shape.length = static_cast<std::int32_t>(choices.between(400000, kLongestLine));
  }
  shape.density = choices.chance(50) ? Density::crowded : Density::realistic;
  shape.crlf = choices.chance(60);
  shape.varied_spelling = choices.chance(85);
  // Index 0, the clean ending, is never drawn here.
  if (choices.chance(35)) shape.ending = kEndings[choices.between(1, std::ssize(kEndings) - 1)];
  return shape;
}

GeneratedScenario generate_scenario(Choices& choices) {
  const ScenarioShape shape = draw_shape(choices);
  GeneratedScenario made = Generator(choices, shape).run();
  // The shape comes from the same choices the generator then uses; the name shows seed 0, and no
  // seed is set.
  made.name = shape_name(0, shape);
  return made;
}

GeneratedScenario generate_scenario(std::uint64_t seed, const ScenarioShape& shape) {
  Choices choices(seed);
  // The shape is given, so the seed drives only the entries.
  GeneratedScenario made = Generator(choices, shape).run();
  made.seed = seed;
  made.name = shape_name(seed, shape);
  return made;
}

GeneratedScenario generate_scenario(std::uint64_t seed) {
  Choices choices(seed);
  // Shape and entries come from one seeded sequence, so the seed alone reproduces the scenario.
  const ScenarioShape shape = draw_shape(choices);
  GeneratedScenario made = Generator(choices, shape).run();
  made.seed = seed;
  made.name = shape_name(seed, shape);
  return made;
}

}  // namespace scenario::testing
