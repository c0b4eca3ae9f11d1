#!/usr/bin/env python3
"""The page of `scenario-compiler view`, opened in headless Chromium and driven
as a person drives it, through the browser's own input (tests/browser.py).

For the built-in scenario (from its sources, in English and Italian, and from
its compiled files) and for a small faulty one (tests/data/view): the page
draws without an error in its console and loads nothing from elsewhere; it
shows the one status each case has; every station name and the count of every
kind of object (taken from the scenario files themselves) are in the page. On
the whole line every station is named above the profile, and no two names,
gradient labels or tunnel labels run into each other; each tunnel is named
with where the line source begins and ends it, and the station table names
each station's kind. A position typed into the box shows the window around it
with the objects the files hold there and each gradient the cells hold; the
mouse on the signal there, on the speed line and on a station's name (typed
by name) tells what `dump --at` and the record table say. The time-distance
graph names every station, draws a line per stretch and a step per stop, and
the mouse down it tells the times the record table holds; a stretch made too
fast is drawn in the warning colour and tells the margin `check` gives. A
screenshot is a drawn picture. `view` writes no scenario file, and `--watch` writes the page
again after a save.

Usage: view_page_test.py SCENARIO_COMPILER [SCREENSHOT_COPY [GRAPH_SCREENSHOT_COPY]]
(the graph's copy is docs/time-distance.png)
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from browser import Browser

HERE = os.path.dirname(os.path.abspath(__file__))
KIND_NAMES = {1: "signal", 2: "restriction-end", 3: "restriction-start",
              4: "restriction-warning", 5: "pre-warning", 6: "speed-indicator",
              10: "stop-marker", 12: "code-reduction", 13: "code-cut", 14: "indication-board"}
failures = []
# The environment the program runs in: English unless a check picks Italian.
ENGLISH = dict(os.environ, LANGUAGE="", LC_ALL="C", LC_MESSAGES="", LANG="C")
ITALIAN = dict(os.environ, LANGUAGE="", LC_ALL="", LC_MESSAGES="", LANG="it_IT.UTF-8")
# The words the checks look for, in each language.
WORDS = {
    "en": {"stations": "{} stations", "cell": "cell {}", "lang": '<html lang="en">',
           "shown": ["Whole line", "Profile, speed limit and objects", "Station"],
           "whole": "Whole line", "tunnel": "tunnel {} \u2013 {}",
           "arrives": "arrives {}, departs {}", "margin": "margin {} from {} to {}", "margin_to": " to ",
           "too_fast": "faster than the speed limits allow",
           "no_sources": "no time-distance graph: the sources were not read", "signals": "signals", "objects": "({} objects shown)",
           "values": "values {}", "speed": "speed limit {} km/h", "scheduled": "scheduled {}",
           "kinds": {"stop": "stop", "bare": "stop without approach codes",
                     "wide": "stop, extent twice the length", "through": "runs through"}},
    "it": {"stations": "stazioni: {}", "cell": "cella {}", "lang": '<html lang="it">',
           "shown": ["Tutta la linea", "Profilo, limite di velocità e oggetti", "Stazione",
                     "Planimetria"],
           "whole": "Tutta la linea", "tunnel": "galleria da {} a {}",
           "arrives": "arrivo {}, partenza {}", "margin": "margine {} da {} a {}", "margin_to": " a ",
           "too_fast": "più veloce di quanto consentano i limiti di velocità",
           "no_sources": "nessun grafico orario: le sorgenti non sono state lette", "signals": "segnali", "objects": "(oggetti mostrati: {})",
           "values": "valori {}", "speed": "limite di velocità {} km/h", "scheduled": "orario {}",
           "kinds": {"stop": "fermata", "bare": "fermata senza codici di avvicinamento",
                     "wide": "fermata, estesa per il doppio della lunghezza", "through": "transito"}},
}


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)
    return condition


def run(args, env=None, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=120, env=env or ENGLISH, **kwargs)


def km(metres):
    return f"km {metres // 1000}+{metres % 1000:03d}"


def clock(seconds):
    seconds %= 86400
    return f"{seconds // 3600:02d}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"


# --- What the files hold --------------------------------------------------------
def table_rows(sim):
    """The record table's 87 rows as dicts of the fields the page shows."""
    rows, at = [], 0
    for _ in range(87):
        kind = sim[at]
        num_a, num_b, num_c = struct.unpack_from("<iii", sim, at + 1)
        size = struct.unpack_from("<H", sim, at + 14)[0]
        text = sim[at + 16:at + 16 + size]
        stand = sim[at + 27 + size]
        num_d = struct.unpack_from("<i", sim, at + 30 + size)[0]
        rows.append({"kind": kind, "from": num_a, "to": num_b, "at": num_c, "time": num_d,
                     "stand": stand, "text": text})
        at += 34 + size
    return rows


def grid_counts(dat):
    counts = {}
    for i in range(0, len(dat), 15):
        kind = dat[i]
        if kind in KIND_NAMES:
            counts[KIND_NAMES[kind]] = counts.get(KIND_NAMES[kind], 0) + 1
    return counts


def stations_of(sim, dat):
    """The station rows, in order: up from row 1, below the indication-board texts."""
    rows = table_rows(sim)
    signs = {struct.unpack_from("<h", dat, i + 1)[0] for i in range(0, len(dat), 15) if dat[i] == 14}
    stations = []
    for r in range(1, 80):
        if r in signs or not rows[r]["text"]:
            break
        stations.append(dict(rows[r], name=rows[r]["text"].decode("cp1252")))
    return stations


def tunnels_of(folder, base):
    """The tunnels the line source writes: (start, end) in metres."""
    text = open(os.path.join(folder, base + "_linea.txt"), encoding="cp1252").read()
    return [(int(m.group(1)), int(m.group(2)))
            for m in re.finditer(r"^montagna\s*,\s*(\d+)\s*,\s*(\d+)", text, re.M)]


def dump_at(exe, dat_path, metre):
    """The cell `dump --at` names for a position, as JSON."""
    result = run([exe, "dump", dat_path, "--at", str(metre), "--json"])
    return json.loads(result.stdout)["records"][0]


def png_pixels(data):
    """Width, height and rows of RGB(A) pixels of an 8-bit PNG, unfiltered."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat = 8, b""
    while at < len(data):
        size, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack_from(">IIBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + size
    assert depth == 8 and colour in (2, 6), "unexpected PNG type"
    step = 3 if colour == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), width * step, [], bytearray(width * step)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = prev[i], prev[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, step, rows


# --- What the page shows ----------------------------------------------------------
# The corners on the screen of each text the selector finds, as drawn (slanted
# names too), with its text.
QUADS = """Array.from(document.querySelectorAll(%s)).map(function (n) {
  var b = n.getBBox(), m = n.getScreenCTM();
  return { text: n.textContent, quad: [[b.x, b.y], [b.x + b.width, b.y],
      [b.x + b.width, b.y + b.height], [b.x, b.y + b.height]].map(function (p) {
        var q = new DOMPoint(p[0], p[1]).matrixTransform(m); return [q.x, q.y]; }) };
})"""
# The centre on the screen of each element the selector finds, with its text.
CENTRES = """Array.from(document.querySelectorAll(%s)).map(function (n) {
  var r = n.getBoundingClientRect();
  return { text: n.textContent, x: r.left + r.width / 2, y: r.top + r.height / 2 };
})"""


def shown(browser, selector, what=CENTRES):
    return browser.evaluate(what % json.dumps(selector))


def text_of(browser, selector):
    return browser.evaluate("(function (n) { return n ? n.textContent : null; })"
                            f"(document.querySelector({json.dumps(selector)}))")


def overlapping(quads):
    """Pairs of drawn texts whose outlines meet (two convex quadrilaterals are
    apart when some edge's normal separates them)."""
    def apart(p, q):
        for poly in (p, q):
            for i in range(4):
                (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % 4]
                nx, ny = y2 - y1, x1 - x2
                a = [nx * x + ny * y for x, y in p]
                b = [nx * x + ny * y for x, y in q]
                if max(a) <= min(b) + 0.01 or max(b) <= min(a) + 0.01:
                    return True
        return False
    return [(quads[i]["text"], quads[j]["text"]) for i in range(len(quads))
            for j in range(i + 1, len(quads)) if not apart(quads[i]["quad"], quads[j]["quad"])]


def tooltip(browser):
    return browser.evaluate("(function (t) { return t.style.display === 'block' ? t.textContent : ''; })"
                            "(document.getElementById('tooltip'))")


def jump(browser, text):
    """Types `text` into the position box and presses Enter, as a person would."""
    box = shown(browser, "#jump")[0]
    browser.click(box["x"], box["y"])
    browser.evaluate("document.getElementById('jump').select()")
    browser.type_text(text)
    browser.press("Enter", "Enter", 13)


def gradient_values(dat, a, b):
    """The gradients (‰) of the cells from a to b metres, unset cells left out."""
    values = set()
    for cell in range(max(0, a // 50), min(len(dat) // 15, b // 50 + 1)):
        byte = dat[cell * 15 + 13]
        if byte:
            values.add(byte - 100)
    return values


def gradient_runs(dat):
    """How many runs of one gradient the cells hold, unset cells left out."""
    bytes_ = [dat[i + 13] for i in range(0, len(dat), 15)]
    return sum(1 for i, b in enumerate(bytes_) if b and (i == 0 or bytes_[i - 1] != b))


def check_labels(browser, label, words, stations, tunnels, dat):
    """The whole line's labels: every station named above the profile, no two
    names, gradients or tunnel labels running into each other, each tunnel
    named with where it begins and ends, each station's kind named."""
    names = shown(browser, "#station-names text", QUADS)
    drawn = [n["text"] for n in names]
    check(sorted(drawn) == sorted(s["name"] for s in stations),
          f"{label}: every station named on the whole line's profile: "
          f"{sorted(set(s['name'] for s in stations) - set(drawn))} missing")
    check(not overlapping(names), f"{label}: station names overlap: {overlapping(names)[:3]}")
    gradients = shown(browser, "#profile .grad-label", QUADS)
    check(len(gradients) >= min(10, gradient_runs(dat)),
          f"{label}: gradient labels on the whole line: {len(gradients)} of {gradient_runs(dat)} runs")
    check(not overlapping(gradients), f"{label}: gradient labels overlap: {overlapping(gradients)[:3]}")
    marks = [n["text"] for n in shown(browser, "#profile .tunnel-label")]
    check(sorted(marks) == sorted(words["tunnel"].format(km(a), km(b)) for a, b in tunnels),
          f"{label}: each tunnel named with where it begins and ends: {marks}, source {tunnels}")
    cells = browser.evaluate("Array.from(document.querySelectorAll('#stations tbody tr'))"
                             ".map(function (r) { return r.cells[1].textContent; })")
    expected = [f"{words['kinds'][station_kind(s['kind'])]} ({s['kind']})" for s in stations]
    check(cells == expected, f"{label}: the station table names each kind: {cells[:4]} "
                             f"for {expected[:4]}")


def station_kind(kind):
    """What a kind code does in the grid: below 25 a stop (5, 6 without the
    approach codes, 7, 8 with an extent of twice the length), else none."""
    if kind >= 25:
        return "through"
    return {5: "bare", 6: "bare", 7: "wide", 8: "wide"}.get(kind, "stop")


def check_input(browser, exe, label, words, case, dat_path, stations):
    """Real input: a position typed into the box, the mouse over what is drawn
    there; what the page tells is compared with the compiled files."""
    dat = open(dat_path, "rb").read()
    metre = case["object_at"]
    jump(browser, km(metre))
    a, b = metre - 2500, metre + 2500
    inside = sum(1 for i in range(0, len(dat), 15)
                 if dat[i] in KIND_NAMES and a <= (i // 15 - 1) * 50 <= b)
    shown_range = text_of(browser, "#range")
    check(shown_range == f"{km(a)} \u2013 {km(b)}  " + words["objects"].format(inside),
          f"{label}: typing {km(metre)} shows {km(a)} to {km(b)} with its {inside} objects: "
          f"{shown_range!r}")
    labels = {n["text"] for n in shown(browser, "#profile .grad-label")}
    values = {(f"+{v}" if v > 0 else str(v)) + "\u2030" for v in gradient_values(dat, a + 100, b - 100)}
    check(values <= labels, f"{label}: every gradient from {km(a)} to {km(b)} labelled: "
                            f"{sorted(values - labels)} missing from {sorted(labels)}")

    # The mouse over the signals' lane at the cursor the jump drew.
    cursor = shown(browser, "#profile .cursor-line")
    lane = [n for n in shown(browser, "#profile .lane-label") if n["text"] == words["signals"]]
    if check(cursor and lane, f"{label}: the cursor and the signals' lane are drawn"):
        browser.mouse_move(cursor[0]["x"], lane[0]["y"])
        tip = tooltip(browser)
        cell = dump_at(exe, dat_path, metre)
        values = ", ".join(str(cell[k]) for k in ("val_a", "val_b", "val_c", "val_d"))
        check(words["cell"].format(cell["cell"]) in tip and f"{km(metre)} ({metre} m)" in tip and
              words["values"].format(values) in tip,
              f"{label}: the mouse on the signal at {metre} m tells cell {cell['cell']}, "
              f"values {values}: {tip!r}")
        # Down the cursor, over the speed limit's line: the speed of the files.
        speed = dump_at(exe, dat_path, case["speed_at"])["speed_kmh"]
        jump(browser, km(case["speed_at"]))
        cursor = shown(browser, "#profile .cursor-line")[0]
        told = ""
        for y in range(int(cursor["y"]), int(cursor["y"]) + 300, 3):
            browser.mouse_move(cursor["x"], y, settle=False)
            told = tooltip(browser)
            if told.startswith(words["speed"].split("{")[0]):
                break
        check(told.startswith(words["speed"].format(speed)),
              f"{label}: the mouse on the speed line at {case['speed_at']} m tells {speed} km/h: {told!r}")

    # A station typed by name, and the mouse over its name.
    station = next(s for s in stations if s["time"])
    jump(browser, station["name"].lower())
    name = [n for n in shown(browser, "#station-names text") if n["text"] == station["name"]]
    if check(name, f"{label}: {station['name']} named after typing it"):
        browser.mouse_move(name[0]["x"], name[0]["y"])
        tip = tooltip(browser)
        check(tip.startswith(station["name"] + " \u2013 " + words["kinds"][station_kind(station["kind"])])
              and words["scheduled"].format(clock(station["time"])) in tip
              and f"{station['from']} \u2013 {station['to']} m" in tip,
              f"{label}: the mouse on {station['name']} tells its kind, extent and time: {tip!r}")
    # On the plan, which now shows the stretch around it: the mouse over its point.
    told = []
    for point in shown(browser, "#plan .plan-station"):
        browser.mouse_move(point["x"], point["y"], settle=False)
        told.append(tooltip(browser))
    mine = [tip for tip in told if tip.split("\n")[0] == station["name"]]
    check(mine and f"{km(station['at'])}" in mine[0] and words["scheduled"].format(clock(station["time"]))
          in mine[0] and f"{station['from']} \u2013 {station['to']} m" in mine[0],
          f"{label}: the mouse on {station['name']}'s point of the plan tells where and when: {told[:3]}")


def seconds_of(duration):
    """Seconds of "1 h 02 min 05 s", "2 min 05 s", "45 s"."""
    units = {"h": 3600, "min": 60, "s": 1}
    return sum(int(n) * units[u] for n, u in re.findall(r"(\d+) (h|min|s)\b", duration))


def duration(seconds):
    sign, seconds = ("-" if seconds < 0 else ""), abs(seconds)
    if seconds >= 3600:
        return f"{sign}{seconds // 3600} h {seconds // 60 % 60:02d} min {seconds % 60:02d} s"
    if seconds >= 60:
        return f"{sign}{seconds // 60} min {seconds % 60:02d} s"
    return f"{sign}{seconds} s"


def graph_walk(browser):
    """The mouse moved down the middle of the time-distance graph, as a person
    reads it: what it tells at each height, in order."""
    box = browser.evaluate("(function (r) { return [r.left, r.top, r.width, r.height]; })"
                           "(document.getElementById('graph').getBoundingClientRect())")
    browser.evaluate(f"scrollTo(0, {box[1]} + scrollY - 20)")
    box = browser.evaluate("(function (r) { return [r.left, r.top, r.width, r.height]; })"
                           "(document.getElementById('graph').getBoundingClientRect())")
    told = []
    for y in range(int(box[1]) + 2, int(box[1] + box[3]) - 2, 2):
        browser.mouse_move(box[0] + box[2] / 2, y, settle=False)
        told.append((y, tooltip(browser)))
    return told


def check_graph(browser, label, words, stations, too_fast=None):
    """The time-distance graph: every station named; one scheduled line per
    stretch between timed stations, a flat step at each stop, the stretches
    faster than the speed limits allow in the warning colour; the mouse down
    the graph tells each station's times as the record table holds them and,
    between stations, the margin `check` tells of a stretch too fast."""
    names = shown(browser, "#graph-stations text", QUADS)
    check(sorted(n["text"] for n in names) == sorted(s["name"] for s in stations),
          f"{label}: every station named on the graph: {[n['text'] for n in names][:5]}")
    check(not overlapping(names), f"{label}: station names on the graph overlap: {overlapping(names)[:3]}")
    timed = [s for s in stations if s["time"]]
    lines = browser.evaluate("Array.from(document.querySelectorAll('#graph > line.scheduled'))"
                             ".map(function (l) { return l.getAttribute('class'); })")
    steps = sum(1 for c in lines if "stop-step" in c)
    runs = [c for c in lines if "stop-step" not in c]
    check(len(runs) == len(timed) - 1, f"{label}: one scheduled line per stretch: {len(runs)} for "
                                       f"{len(timed)} timed stations")
    check(steps == sum(1 for s in timed if s["stand"] and s["kind"] < 25),
          f"{label}: a flat step at each stop: {steps}")
    fast = browser.evaluate("Array.from(document.querySelectorAll('#graph > line.too-fast'))"
                            ".map(function (l) { return l.getAttribute('data-stretch'); })")
    check(fast == ([too_fast["stretch"]] if too_fast else []),
          f"{label}: the stretches too fast in the warning colour: {fast}")

    told = graph_walk(browser)
    seen = []
    for y, tip in told:
        name = tip.split("\n")[0]
        if any(s["name"] == name for s in stations) and (not seen or seen[-1] != name):
            seen.append(name)
    order = [s["name"] for s in stations]
    check(seen == [n for n in order if n in seen] and len(seen) >= len(order) * 2 // 3,
          f"{label}: down the graph the stations come in order: {seen[:6]}")
    for s in timed:
        tips = [tip for y, tip in told if tip.split("\n")[0] == s["name"]]
        if not tips:
            continue
        arrival = s["time"] - (s["stand"] if s["kind"] < 25 else 0)
        expected = (words["arrives"].format(clock(arrival), clock(s["time"])) if arrival != s["time"]
                    else words["scheduled"].format(clock(s["time"])))
        check(expected in tips[0], f"{label}: the mouse on {s['name']} tells {expected!r}: {tips[0]!r}")
    if too_fast:
        between = [tip for y, tip in told if too_fast["stretch"].replace(
            " \u2013 ", words["margin_to"]) in tip]
        margin = duration(too_fast["scheduled"] - too_fast["least"])
        check(between and words["margin"].format(margin, *too_fast["stretch"].split(" \u2013 ")) in between[0]
              and words["too_fast"] in between[0],
              f"{label}: between the stations of the stretch too fast the mouse tells its margin "
              f"{margin}: {between[:1]}")


def check_page(exe, case, screenshot=None):
    label, folder, base, train = case["label"], case["folder"], case["base"], case["train"]
    language = case.get("language", "en")
    words = WORDS[language]
    before = sorted(os.listdir(folder))
    page = os.path.join(folder, base + "_" + train + ".html")
    result = run([exe, "view", "--dir", folder, "--base", base, "--train", train] + case.get("extra", []),
                 env=ITALIAN if language == "it" else ENGLISH)
    if not check(result.returncode == 0, f"{label}: view exits 0, got {result.returncode}: "
                                         f"{result.stderr.decode()}"):
        return
    after = sorted(os.listdir(folder))
    check(sorted(set(after) - set(before)) in ([], [os.path.basename(page)]),
          f"{label}: view writes the page and nothing else: {sorted(set(after) - set(before))}")
    html = open(page, encoding="utf-8").read()
    check(not re.search(r"(src|href)\s*=\s*[\"']?(https?:|//)", html, re.I) and
          "@import" not in html and "url(http" not in html,
          f"{label}: the page refers to nothing outside itself")
    check(words["lang"] in html, f"{label}: {words['lang']}")

    files = case["files"]
    sim = open(os.path.join(files, base + "_" + train + ".sim"), "rb").read()
    dat_path = os.path.join(files, base + "_" + train + ".dat")
    dat = open(dat_path, "rb").read()
    stations = stations_of(sim, dat)

    with Browser(env=ENGLISH) as browser:
        browser.open("file://" + page)
        text = browser.evaluate("document.body.textContent")
        for station in stations:
            check(station["name"] in text, f"{label}: station {station['name']!r} in the page")
        counts = text_of(browser, "#counts") or ""
        for kind, count in grid_counts(dat).items():
            check(f"{kind} {count}" in counts, f"{label}: '{kind} {count}' among the counts: {counts}")
        check(words["stations"].format(len(stations)) in counts, f"{label}: station count: {counts}")
        for word in words["shown"]:
            check(word in text, f"{label}: {word!r} in the page")
        status = text_of(browser, "#status")
        check(status == case["status"], f"{label}: the status is {case['status']!r}: {status!r}")
        badge = browser.evaluate("document.getElementById('status').className")
        marks = shown(browser, "#profile .finding-mark.error")
        check((badge, bool(marks)) == (("badge bad", True) if case.get("faulty")
                                       else ("badge " + case.get("badge", "ok"), False)),
              f"{label}: the badge is {badge!r}, {len(marks)} errors marked on the profile")
        check(browser.evaluate("Number(document.getElementById('profile').getAttribute('data-drawn'))")
              == sum(grid_counts(dat).values()), f"{label}: the whole line draws every object")
        check_labels(browser, label, words, stations, case["tunnels"], dat)
        if case.get("graph", True):
            check_graph(browser, label, words, stations, case.get("too_fast"))
            if case.get("graph_shot"):
                browser.screenshot(case["graph_shot"], "#graph-panel")
        else:
            check(text_of(browser, "#graph-none") == words[case["no_graph"]],
                  f"{label}: the graph says why it is not drawn: {text_of(browser, '#graph-none')!r}")
        if "object_at" in case:
            check_input(browser, exe, label, words, case, dat_path, stations)
        errors = browser.console_errors()
        check(not errors, f"{label}: no error in the page's console: {errors}")

        if screenshot:
            whole = [n for n in shown(browser, "#controls button") if n["text"] == words["whole"]]
            browser.click(whole[0]["x"], whole[0]["y"])
            shot = os.path.join(browser.user_dir, "shot.png")
            browser.screenshot(shot)
            width, height, step, pixels = png_pixels(open(shot, "rb").read())
            colours, background = set(), 0
            for row in pixels[::3]:
                for x in range(0, width * step, step * 3):
                    colour = row[x:x + 3]
                    colours.add(colour)
                    background += colour in (b"\xff\xff\xff", b"\xf6\xf7\xf9")
            total = len(pixels[::3]) * len(range(0, width * step, step * 3))
            check(len(colours) > 50, f"{label}: the screenshot has many colours: {len(colours)}")
            check(background < total * 0.9,
                  f"{label}: the screenshot is not blank: {background} of {total} background")
            if screenshot is not True:
                shutil.copy(shot, screenshot)
    return html


def check_watch(exe, folder):
    """--watch writes the page again after a source is saved, and the page reloads itself."""
    page = os.path.join(folder, "Lago_7.html")
    if os.path.exists(page):
        os.remove(page)
    process = subprocess.Popen([exe, "view", "--dir", folder, "--base", "Lago", "--train", "7",
                                "--watch"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=ENGLISH)
    try:
        # Generous waits: on a loaded machine the first page and the rewrite
        # after a save can take seconds; a quick machine leaves the loops early.
        for _ in range(600):
            if os.path.exists(page):
                break
            time.sleep(0.05)
        first = open(page, encoding="utf-8").read()
        check('"watch":true' in first, "watch: the page knows it is watched (and reloads)")
        source = os.path.join(folder, "Lago_7-.txt")
        with open(source, "rb") as f:
            text = f.read()
        with open(source, "wb") as f:
            f.write(text.replace(b"PORTO FINTO", b"PORTO NUOVO MARE"))
        again = first
        for _ in range(300):
            time.sleep(0.1)
            again = open(page, encoding="utf-8").read()
            if again != first:
                break
        check("PORTO NUOVO MARE" in again, "watch: the page is written again after the save")
    finally:
        process.terminate()
        process.wait(timeout=10)


def main():
    exe = os.path.abspath(sys.argv[1])
    copy = sys.argv[2] if len(sys.argv) > 2 else True
    graph_copy = sys.argv[3] if len(sys.argv) > 3 else None
    work = tempfile.mkdtemp(prefix="view test ")
    try:
        built = os.path.join(work, "built")
        sources = os.path.join(work, "sources")
        faulty = os.path.join(work, "faulty")
        os.makedirs(built)
        os.makedirs(sources)
        check(run([exe, "build", "--dir", built, "--quiet"]).returncode == 0, "build of the built-in")
        check(run([exe, "export", "--dir", sources, "--quiet"]).returncode == 0, "export")
        shutil.copytree(os.path.join(HERE, "data", "view"), faulty)
        builtin = {"folder": sources, "base": "Orvale_Varcona", "train": "593", "files": built,
                   "tunnels": tunnels_of(sources, "Orvale_Varcona"),
                   # The signal at 127000 m; a speed limit away from its changes.
                   "object_at": 127000, "speed_at": 126000}

        # The built-in scenario from its sources.
        kept = {n: open(os.path.join(sources, n), "rb").read() for n in os.listdir(sources)}
        check_page(exe, dict(builtin, label="built-in sources", status="compiles: status 0"),
                   screenshot=copy)
        check(all(open(os.path.join(sources, n), "rb").read() == b for n, b in kept.items()),
              "the sources are kept unchanged")
        # Once more in Italian: the station names (the scenario's own bytes) and the
        # data are the same, the page's words Italian.
        page = check_page(exe, dict(builtin, label="built-in sources in Italian", language="it",
                                    status="si compila: codice di stato 0"))
        check(page is None or "compilato in memoria da Orvale_Varcona_linea.txt" in page,
              "Italian: the origin in Italian")
        # A stretch scheduled faster than its speed limits allow: drawn in the
        # warning colour, its margin told as `check` tells the two times.
        fast = os.path.join(work, "too fast")
        shutil.copytree(sources, fast)
        train = os.path.join(fast, "Orvale_Varcona_593-.txt")
        with open(train, "rb") as f:
            text = f.read()
        with open(train, "wb") as f:
            f.write(text.replace(b"0, 14, 55, 0, FONTALBRA", b"0, 14, 52, 0, FONTALBRA"))
        fast_files = os.path.join(work, "too fast compiled")
        shutil.copytree(fast, fast_files)
        run([exe, "compile", "--dir", fast_files, "--base", "Orvale_Varcona", "--train", "593", "--quiet"])
        told = run([exe, "check", "--dir", fast, "--base", "Orvale_Varcona", "--train", "593"])
        found = re.search(rb"are scheduled in (.*?) \(departure.*?take at least (.*?), even", told.stderr + told.stdout)
        if check(found, f"check tells the stretch too fast: {told.stderr.decode()}"):
            check_page(exe, dict(builtin, label="too fast", folder=fast, files=fast_files,
                                 status="compiles: status 0, 1 warning", badge="warn",
                                 too_fast={"stretch": "MIRALTO \u2013 FONTALBRA",
                                           "scheduled": seconds_of(found.group(1).decode()),
                                           "least": seconds_of(found.group(2).decode())},
                                 graph_shot=graph_copy))

        # The same from its compiled files.
        check_page(exe, dict(builtin, label="compiled files", folder=built, extra=["--compiled"],
                             status="read from the scenario files", graph=False, no_graph="no_sources"))

        # A small faulty scenario: its status and finding are shown and marked.
        compiled = os.path.join(work, "faulty-compiled")
        shutil.copytree(faulty, compiled)
        run([exe, "compile", "--dir", compiled, "--base", "Lago", "--train", "7", "--quiet"])
        check_page(exe, {"label": "faulty", "folder": faulty, "base": "Lago", "train": "7",
                                "files": compiled, "tunnels": tunnels_of(faulty, "Lago"),
                                "status": "status 16 at 9000 m: the cell of a signal is not free "
                                          "(Lago_7-.txt:13)",
                                "object_at": 4000, "speed_at": 3000, "faulty": True}, screenshot=True)
        check_watch(exe, faulty)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
