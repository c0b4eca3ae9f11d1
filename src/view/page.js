// Draws the scenario held in #scenario-data: the plan of the line, the profile
// (elevation, speed limit, objects) along a km axis that zooms and pans, and the
// findings. Positions are metres from the start of the line. An object in cell
// i stands at (i - 1) * 50 m; the line's properties (gradient, speed limit) of
// cell c hold from c * 50 m, as the compiler fills them.
(function () {
  "use strict";
  var errors = [];
  window.addEventListener("error", function (event) { errors.push(String(event.message)); });

  var data = JSON.parse(document.getElementById("scenario-data").textContent);
  // The page's words in the reader's language, by their English text; {1}, {2}
  // in a text take the values that follow it.
  var WORDS = JSON.parse(document.getElementById("page-words").textContent);
  function T(text) {
    var values = arguments;
    return (WORDS[text] || text).replace(/\{(\d)\}/g, function (whole, n) {
      return n >= 1 && n < values.length ? String(values[n]) : whole;
    });
  }
  var SVG = "http://www.w3.org/2000/svg";
  var CELL = 50;
  var KIND_LABELS = {
    1: T("signal"), 2: T("restriction end board"), 3: T("restriction start board"),
    4: T("restriction warning board"), 5: T("pre-warning cell"), 6: T("maximum-speed indicator board"),
    10: T("station stop marker"), 12: T("code-reduction point"), 13: T("code-cut point"),
    14: T("indication board")
  };
  // Lanes of the profile, top to bottom, and the kinds drawn in each.
  var LANES = [
    { title: T("signals"), kinds: [1] },
    { title: T("boards"), kinds: [6, 14] },
    { title: T("restrictions"), kinds: [2, 3, 4, 5] },
    { title: T("stops, codes"), kinds: [10, 12, 13] }
  ];

  function objectMetres(o) { return (o.cell - 1) * CELL; }
  function pad2(n) { return (n < 10 ? "0" : "") + n; }
  function clock(seconds) {
    if (!seconds) return "";
    var s = ((seconds % 86400) + 86400) % 86400;
    return pad2(Math.floor(s / 3600)) + ":" + pad2(Math.floor(s / 60) % 60) + ":" + pad2(s % 60);
  }
  function km(m) {
    var whole = Math.floor(m / 1000), rest = Math.round(m - whole * 1000);
    return "km " + whole + "+" + ("00" + rest).slice(-3);
  }
  function el(tag, attrs, text) {
    var node = document.createElementNS(SVG, tag);
    for (var key in attrs) node.setAttribute(key, attrs[key]);
    if (text !== undefined) node.textContent = text;
    return node;
  }
  function html(tag, attrs, text) {
    var node = document.createElement(tag);
    for (var key in attrs) node.setAttribute(key, attrs[key]);
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // --- The line's extent and its properties per cell ---------------------------
  var lastCell = data.lastCell;
  var lineEnd = data.length > 0 ? data.length
              : Math.max(0, (lastCell - 1) * CELL - 7000);
  var fullEnd = Math.max(lineEnd, lastCell > 0 ? lastCell * CELL : 1000, 1000);
  var cells = Math.max(lastCell + 1, 1);

  // Elevation at the start of every cell, integrated from the gradients
  // (permille over 50 m); cells with no gradient written count as level.
  var gradient = new Float64Array(cells), elevation = new Float64Array(cells + 1);
  (function () {
    var runs = data.gradient;
    for (var r = 0; r < runs.length; r++) {
      var to = r + 1 < runs.length ? runs[r + 1][0] : cells;
      for (var c = runs[r][0]; c < to; c++) gradient[c] = runs[r][1] === null ? 0 : runs[r][1];
    }
    for (var i = 0; i < cells; i++) elevation[i + 1] = elevation[i] + gradient[i] * CELL / 1000;
  })();
  var elevMin = Infinity, elevMax = -Infinity;
  for (var i0 = 0; i0 <= cells; i0++) {
    elevMin = Math.min(elevMin, elevation[i0]);
    elevMax = Math.max(elevMax, elevation[i0]);
  }
  var maxSpeed = 0;
  data.speed.forEach(function (run) { maxSpeed = Math.max(maxSpeed, run[1]); });
  data.objects.forEach(function (o) {
    if (o.kind === 6) {
      for (var k = 0; k < 3; k++) maxSpeed = Math.max(maxSpeed, Math.floor(o.values[k] / 100) * 5);
    }
  });
  maxSpeed = Math.max(20, Math.ceil((maxSpeed + 10) / 20) * 20);

  var byId = {};
  data.objects.forEach(function (o) { byId[o.id] = o; });
  var counts = {};
  data.objects.forEach(function (o) { counts[o.name] = (counts[o.name] || 0) + 1; });

  // Speed restrictions: each start board with the next end board after it.
  var restrictions = [];
  (function () {
    var open = null;
    data.objects.forEach(function (o) {
      if (o.kind === 3) open = o;
      if (o.kind === 2 && open) {
        restrictions.push({ from: objectMetres(open), to: objectMetres(o), speed: open.values[0] });
        open = null;
      }
    });
  })();

  // --- Page skeleton ---------------------------------------------------------
  var app = document.getElementById("app");
  app.textContent = "";
  var header = html("header");
  header.appendChild(html("h1", {}, data.title));
  header.appendChild(html("span", { "class": "origin" }, data.origin));
  var status = html("span", { "class": "badge", id: "status" });
  var errorCount = data.diagnostics.filter(function (d) { return d.severity === "error"; }).length;
  var warningCount = data.diagnostics.filter(function (d) { return d.severity === "warning"; }).length;
  if (data.fatal) {
    status.className += " bad";
    status.textContent = T("fatal error {1}: no scenario file would be written", data.fatal);
  } else if (data.status && data.status.code !== 0) {
    status.className += " bad";
    status.textContent = T("status {1} at {2} m: {3}", data.status.code, data.status.position,
        data.status.meaning) + (data.status.src ? " (" + data.status.src + ")" : "");
  } else if (data.problems.length) {
    status.className += " bad";
    status.textContent = data.problems.join("; ");
  } else if (data.status) {
    status.className += warningCount ? " warn" : " ok";
    status.textContent = warningCount === 1 ? T("compiles: status 0, 1 warning")
                       : warningCount ? T("compiles: status 0, {1} warnings", warningCount)
                       : T("compiles: status 0");
  } else {
    status.className += " ok";
    status.textContent = T("read from the scenario files");
  }
  header.appendChild(status);
  var countText = Object.keys(counts).sort().map(function (name) {
    return name + " " + counts[name];
  });
  header.appendChild(html("span", { id: "counts" },
      T("{1} km, {2} stations; ", (lineEnd / 1000).toFixed(1), data.stations.length) +
      countText.join(", ")));
  app.appendChild(header);
  if (data.problems.length && (data.fatal || (data.status && data.status.code !== 0))) {
    data.diagnostics = data.diagnostics.concat(data.problems.map(function (p) {
      return { severity: "error", id: "", message: p, position: null, file: null, notes: [] };
    }));
  }

  // What is marked on the line: every finding with a position, and the build's
  // status code at its recorded position when no finding tells of it already.
  var marks = data.diagnostics.filter(function (d) { return d.position !== null; });
  // (A code that records no position leaves 0 there: nothing to mark then.)
  if (data.status && data.status.code !== 0 && data.status.position !== 0 &&
      !marks.some(function (d) { return d.id === "S" + data.status.code; })) {
    marks.push({ severity: "error", id: "S" + data.status.code, position: data.status.position,
                 message: T("status {1}: {2}", data.status.code, data.status.meaning),
                 file: data.status.src ? data.status.src.replace(/:\d+$/, "") : null,
                 line: data.status.src ? data.status.src.replace(/^.*:/, "") : null });
  }

  var findings = html("ul", { id: "findings" });
  data.diagnostics.forEach(function (d) {
    var item = html("li", { "class": d.severity });
    var where = d.file ? d.file + ":" + d.line + (d.column ? ":" + d.column : "") + ": " : "";
    item.appendChild(html("span", { "class": "src" }, where));
    item.appendChild(document.createTextNode(d.severity + ": " + d.message +
        (d.id ? " [" + d.id + "]" : "") + (d.position !== null ? T(" at {1}", km(d.position)) : "")));
    if (d.position !== null) item.addEventListener("click", function () { jumpTo(d.position); });
    findings.appendChild(item);
  });
  app.appendChild(findings);

  var controls = html("div", { id: "controls" });
  var input = html("input", { id: "jump", type: "text", placeholder: T("127000, 127+000 or a name"),
                              "aria-label": T("position or station to jump to") });
  var go = html("button", { type: "button" }, T("Go"));
  var zoomIn = html("button", { type: "button", title: T("zoom in (+)") }, "+");
  var zoomOut = html("button", { type: "button", title: T("zoom out (-)") }, "\u2212");
  var whole = html("button", { type: "button" }, T("Whole line"));
  var range = html("span", { id: "range" });
  controls.appendChild(html("label", { "for": "jump" }, T("Jump to")));
  [input, go, zoomIn, zoomOut, whole, range].forEach(function (n) { controls.appendChild(n); });
  app.appendChild(controls);

  var main = html("div", { id: "main" });
  var planPanel = html("div", { "class": "panel" });
  planPanel.appendChild(html("h2", {}, T("Plan")));
  var plan = el("svg", { id: "plan", role: "img", "aria-label": T("plan of the line") });
  planPanel.appendChild(plan);
  var profilePanel = html("div", { "class": "panel" });
  profilePanel.appendChild(html("h2", {}, T("Profile, speed limit and objects")));
  var profile = el("svg", { id: "profile", role: "img", "aria-label": T("profile of the line") });
  profilePanel.appendChild(profile);
  main.appendChild(planPanel);
  main.appendChild(profilePanel);
  app.appendChild(main);

  var graphPanel = html("div", { "class": "panel", id: "graph-panel" });
  graphPanel.appendChild(html("h2", {}, T("Time\u2013distance graph")));
  var graph = el("svg", { id: "graph", role: "img", "aria-label": T("time-distance graph of the run") });
  graphPanel.appendChild(graph);
  var graphRow = html("div", { id: "graph-row" });
  graphRow.appendChild(graphPanel);
  app.appendChild(graphRow);

  var tables = html("div", { id: "tables" });
  var stationTable = html("table", { id: "stations" });
  var head = html("tr");
  [T("Station"), T("Kind"), T("At"), T("Extent"), T("Scheduled"), T("Stands"), T("Source")]
      .forEach(function (text, i) {
        head.appendChild(html("th", i >= 2 && i <= 5 ? { "class": "num" } : {}, text));
      });
  stationTable.appendChild(html("thead")).appendChild(head);
  var stationBody = html("tbody");
  data.stations.forEach(function (s) {
    var row = html("tr");
    [s.name, s.kindName + " (" + s.kind + ")", km(s.at), s.from + " \u2013 " + s.to + " m", clock(s.time),
     s.stand ? s.stand + " s" : "", s.src || T("row {1}", s.row)].forEach(function (text, i) {
      row.appendChild(html("td", i >= 2 && i <= 5 ? { "class": "num" } : {}, text));
    });
    row.addEventListener("click", function () { showRange(s.from - 2000, s.to + 2000); });
    stationBody.appendChild(row);
  });
  stationTable.appendChild(stationBody);
  tables.appendChild(stationTable);
  app.appendChild(tables);

  var tooltip = html("div", { id: "tooltip" });
  document.body.appendChild(tooltip);

  // --- The window of the km axis ---------------------------------------------
  var view = { a: 0, b: fullEnd };
  var cursorAt = null;
  var MIN_SPAN = 400;

  function showRange(a, b) {
    var span = Math.max(MIN_SPAN, Math.min(b - a, fullEnd));
    var mid = (a + b) / 2;
    a = Math.max(0, Math.min(mid - span / 2, fullEnd - span));
    view.a = a;
    view.b = a + span;
    draw();
    if (history.replaceState) {
      history.replaceState(null, "", "#view=" + Math.round(view.a) + "," + Math.round(view.b) +
                           location.hash.replace(/^#view=\d+,\d+/, "").replace(/^#.*/, ""));
    }
  }
  function jumpTo(m) {
    cursorAt = m;
    var span = view.b - view.a >= fullEnd * 0.9 ? 5000 : view.b - view.a;
    showRange(m - span / 2, m + span / 2);
  }
  function zoom(factor, around) {
    var at = around === undefined ? (view.a + view.b) / 2 : around;
    showRange(at - (at - view.a) * factor, at + (view.b - at) * factor);
  }
  // "127000", "127000 m", "127+000", "km 127+000", "127 km", "127,5 km" or a station name.
  function parsePosition(text) {
    var t = text.trim().toLowerCase().replace(/^km\s*/, "");
    var plus = /^(-?\d+)\s*\+\s*(\d{1,3})$/.exec(t);
    if (plus) return Number(plus[1]) * 1000 + Number(plus[2]);
    var kmText = /^(-?\d+(?:[.,]\d+)?)\s*km$/.exec(t);
    if (kmText) return Number(kmText[1].replace(",", ".")) * 1000;
    var metres = /^(-?\d+(?:\.\d+)?)\s*m?$/.exec(t);
    if (metres) return Number(metres[1]);
    for (var i = 0; i < data.stations.length; i++) {
      if (data.stations[i].name.toLowerCase().indexOf(t) >= 0 && t) return data.stations[i].at;
    }
    return null;
  }
  function doJump() {
    var m = parsePosition(input.value);
    if (m === null) {
      input.style.outline = "2px solid " + "#c0262d";
      return;
    }
    input.style.outline = "";
    jumpTo(m);
  }
  go.addEventListener("click", doJump);
  input.addEventListener("keydown", function (e) { if (e.key === "Enter") doJump(); });
  zoomIn.addEventListener("click", function () { zoom(0.5); });
  zoomOut.addEventListener("click", function () { zoom(2); });
  whole.addEventListener("click", function () { cursorAt = null; showRange(0, fullEnd); });
  document.addEventListener("keydown", function (e) {
    if (e.target === input) return;
    if (e.key === "+" || e.key === "=") zoom(0.5);
    if (e.key === "-") zoom(2);
    if (e.key === "ArrowLeft") showRange(view.a - (view.b - view.a) / 4, view.b - (view.b - view.a) / 4);
    if (e.key === "ArrowRight") showRange(view.a + (view.b - view.a) / 4, view.b + (view.b - view.a) / 4);
  });

  // --- Hover -----------------------------------------------------------------
  function objectText(o) {
    var m = objectMetres(o);
    return (KIND_LABELS[o.kind] || o.name) + "\n" + o.details + "\n" +
        T("{1} ({2} m), cell {3}", km(m), m, o.cell) + "\n" + T("values {1}", o.values.join(", ")) +
        "\n" + (o.src ? T("source {1}", o.src) : T("no source line: cell {1}, {2} m", o.cell, m));
  }
  function showTip(text, x, y) {
    tooltip.textContent = text;
    tooltip.style.display = "block";
    tooltip.style.left = Math.min(x + 14, window.innerWidth - 370) + "px";
    tooltip.style.top = (y + 14) + "px";
  }
  function hideTip() { tooltip.style.display = "none"; }
  function hover(id) {
    var o = byId[id];
    if (!o) return null;
    var m = objectMetres(o);
    if (m < view.a || m > view.b) jumpTo(m);
    var node = profile.querySelector('[data-id="' + id + '"]');
    var text = objectText(o);
    var box = node ? node.getBoundingClientRect() : { left: 100, top: 100 };
    Array.prototype.forEach.call(profile.querySelectorAll(".hovered"), function (n) {
      n.classList.remove("hovered");
    });
    if (node) node.classList.add("hovered");
    showTip(text, box.left, box.top);
    return text;
  }
  profile.addEventListener("mousemove", function (e) {
    var target = e.target.closest ? e.target.closest("[data-tip]") : null;
    if (target) showTip(target.getAttribute("data-tip"), e.clientX, e.clientY);
    else if (e.target.getAttribute && e.target.getAttribute("data-id") !== null) {
      showTip(objectText(byId[e.target.getAttribute("data-id")]), e.clientX, e.clientY);
    } else hideTip();
  });
  profile.addEventListener("mouseleave", hideTip);
  plan.addEventListener("mousemove", function (e) {
    var target = e.target.closest ? e.target.closest("[data-tip]") : null;
    if (target) showTip(target.getAttribute("data-tip"), e.clientX, e.clientY); else hideTip();
  });
  plan.addEventListener("mouseleave", hideTip);

  // --- Zoom and pan with the mouse --------------------------------------------
  var geometry = { left: 72, right: 40, width: 900 };
  function metresAt(clientX) {
    var box = profile.getBoundingClientRect();
    var x = (clientX - box.left) * (geometry.width / box.width);
    return view.a + (x - geometry.left) / (geometry.width - geometry.left - geometry.right) *
        (view.b - view.a);
  }
  profile.addEventListener("wheel", function (e) {
    e.preventDefault();
    zoom(e.deltaY > 0 ? 1.25 : 0.8, metresAt(e.clientX));
  }, { passive: false });
  var drag = null;
  profile.addEventListener("mousedown", function (e) {
    drag = { x: e.clientX, a: view.a, b: view.b };
    profile.classList.add("dragging");
  });
  window.addEventListener("mousemove", function (e) {
    if (!drag) return;
    var box = profile.getBoundingClientRect();
    var scale = (drag.b - drag.a) / (box.width * (geometry.width - geometry.left - geometry.right) /
        geometry.width);
    var shift = (drag.x - e.clientX) * scale;
    showRange(drag.a + shift, drag.b + shift);
  });
  window.addEventListener("mouseup", function () {
    drag = null;
    profile.classList.remove("dragging");
  });
  profile.addEventListener("dblclick", function (e) { zoom(0.5, metresAt(e.clientX)); });

  // --- The plan ----------------------------------------------------------------
  var points = data.plan;
  function planAt(m) {
    if (!points.length) return null;
    var lo = 0, hi = points.length - 1;
    if (m <= points[0][0]) return points[0];
    if (m >= points[hi][0]) return points[hi];
    while (hi - lo > 1) {
      var mid = (lo + hi) >> 1;
      if (points[mid][0] <= m) lo = mid; else hi = mid;
    }
    var p = points[lo], q = points[hi], t = (m - p[0]) / (q[0] - p[0]);
    return [m, p[1] + (q[1] - p[1]) * t, p[2] + (q[2] - p[2]) * t];
  }
  function tickStep(span, count) {
    var raw = span / count, unit = Math.pow(10, Math.floor(Math.log10(raw)));
    var steps = [1, 2, 5, 10];
    for (var i = 0; i < steps.length; i++) if (steps[i] * unit >= raw) return steps[i] * unit;
    return 10 * unit;
  }

  function drawPlan() {
    plan.textContent = "";
    var W = 420, H = 470;
    plan.setAttribute("viewBox", "0 0 " + W + " " + H);
    if (!points.length) {
      plan.appendChild(el("text", { x: 20, y: 40, "class": "lane-label" },
          T("no plan geometry in this scenario")));
      return;
    }
    // Fit the part of the line in the window (all of it when the window is the line).
    var minX = Infinity, maxX = -Infinity, minY = Infinity, maxY = -Infinity;
    function include(p) {
      minX = Math.min(minX, p[1]); maxX = Math.max(maxX, p[1]);
      minY = Math.min(minY, p[2]); maxY = Math.max(maxY, p[2]);
    }
    var a = Math.min(view.a, lineEnd), b = Math.min(view.b, Math.max(lineEnd, 1));
    include(planAt(a));
    include(planAt(b));
    points.forEach(function (p) { if (p[0] >= a && p[0] <= b) include(p); });
    var spanX = Math.max(maxX - minX, 200), spanY = Math.max(maxY - minY, 200);
    var scale = Math.min((W - 40) / spanX, (H - 40) / spanY);
    var cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    function sx(x) { return (W / 2 + (x - cx) * scale).toFixed(1); }
    function sy(y) { return (H / 2 - (y - cy) * scale).toFixed(1); }
    function path(from, to) {
      var d = [];
      var first = planAt(from);
      d.push(sx(first[1]) + "," + sy(first[2]));
      points.forEach(function (p) { if (p[0] > from && p[0] < to) d.push(sx(p[1]) + "," + sy(p[2])); });
      var last = planAt(to);
      d.push(sx(last[1]) + "," + sy(last[2]));
      return d.join(" ");
    }
    var lastMetre = points[points.length - 1][0];
    plan.appendChild(el("polyline", { "class": "plan-line", points: path(0, lastMetre) }));
    plan.appendChild(el("polyline", { "class": "plan-seen", points: path(a, b) }));
    // Kilometre marks along the line.
    var step = tickStep(b - a, 6);
    for (var m = Math.ceil(a / step) * step; m <= Math.min(b, lineEnd); m += step) {
      var p = planAt(m);
      var g = el("g", {});
      g.appendChild(el("circle", { cx: sx(p[1]), cy: sy(p[2]), r: 2, fill: "#2f6db5" }));
      g.appendChild(el("text", { x: Number(sx(p[1])) + 4, y: Number(sy(p[2])) + 10,
                                 "class": "plan-km" }, "km " + Math.round(m / 1000 * 10) / 10));
      plan.appendChild(g);
    }
    var shown = data.stations.filter(function (s) { return s.at >= a - 1 && s.at <= b + 1; });
    var labels = [];  // boxes of the names drawn, so that no two overlap
    shown.forEach(function (s) {
      var p = planAt(s.at);
      var g = el("g", { "data-tip": s.name + "\n" + T("{1}, extent {2} \u2013 {3} m", km(s.at), s.from, s.to) +
                                    (s.time ? "\n" + T("scheduled {1}", clock(s.time)) : "") });
      g.appendChild(el("circle", { cx: sx(p[1]), cy: sy(p[2]), r: 4, "class": "plan-station" }));
      var lx = Number(sx(p[1])) + 6, ly = Number(sy(p[2])) - 4, lw = s.name.length * 7.8;
      // Near the right edge the name goes to the left of its point.
      if (lx + lw > W - 2) lx -= lw + 12;
      var free = labels.every(function (l) {
        return lx + lw < l[0] || lx > l[0] + l[2] || ly + 3 < l[1] - 11 || ly - 11 > l[1] + 3;
      });
      if (free) {
        labels.push([lx, ly, lw]);
        g.appendChild(el("text", { x: lx, y: ly, "class": "plan-label" }, s.name));
      }
      plan.appendChild(g);
    });
    marks.forEach(function (d) {
      if (d.position < a || d.position > b) return;
      var p = planAt(d.position);
      plan.appendChild(el("circle", { cx: sx(p[1]), cy: sy(p[2]), r: 6,
                                      "class": "finding-mark " + d.severity,
                                      "data-tip": d.severity + ": " + d.message }));
    });
    if (cursorAt !== null) {
      var c = planAt(cursorAt);
      plan.appendChild(el("circle", { cx: sx(c[1]), cy: sy(c[2]), r: 7, fill: "none",
                                      stroke: "#e0218a", "stroke-width": 2 }));
    }
  }

  // --- The profile -------------------------------------------------------------
  // The widths of text nodes in the drawing's units, measured together (one
  // layout of the page for all of them).
  function textWidths(nodes) {
    var group = el("g", { visibility: "hidden" });
    nodes.forEach(function (node) { group.appendChild(node); });
    profile.appendChild(group);
    var widths = nodes.map(function (node) {
      try { return node.getComputedTextLength(); } catch (e) { return node.textContent.length * 6; }
    });
    profile.removeChild(group);
    nodes.forEach(function (node) { group.removeChild(node); });
    return widths;
  }
  function measure(items) {
    textWidths(items.map(function (item) { return item.node; })).forEach(function (w, i) {
      items[i].width = w;
    });
  }
  // Labels along one axis that must not overlap: each item {node, x, weight,
  // centred} takes the first of `rows` rows (each 12 units above the one
  // before, from `baseline`) where it runs into no label placed before it,
  // the heavier items first, and is drawn into `parent`; an item with no room
  // is left out (its drawing still tells it on hover).
  function drawInRows(items, rows, left, right, baseline, parent) {
    measure(items);
    items.forEach(function (item) { if (item.centred) item.x -= item.width / 2; });
    placeInRows(items, rows, left, right).forEach(function (row, i) {
      if (row < 0) return;
      items[i].node.setAttribute("x", items[i].x.toFixed(1));
      items[i].node.setAttribute("y", baseline - row * 12);
      parent.appendChild(items[i].node);
    });
  }
  function placeInRows(items, rows, left, right) {
    var taken = [];
    for (var r = 0; r < rows; r++) taken.push([]);
    var order = items.map(function (item, i) { return i; });
    order.sort(function (i, j) { return items[j].weight - items[i].weight || items[i].x - items[j].x; });
    var placed = items.map(function () { return -1; });
    order.forEach(function (i) {
      var item = items[i];
      item.x = Math.max(left, Math.min(item.x, right - item.width));
      for (var r = 0; r < rows; r++) {
        var free = taken[r].every(function (t) { return item.x + item.width + 4 <= t[0] || item.x >= t[1] + 4; });
        if (free) {
          taken[r].push([item.x, item.x + item.width]);
          placed[i] = r;
          return;
        }
      }
    });
    return placed;
  }
  // Slanted names above the profile, one per station: each stands over its
  // station or, where stations crowd, is moved aside along a leader line;
  // where even that leaves no room every second one is left out, the first
  // and the last kept. Returns the x of each name, or null where left out.
  var SLANT = 45, NAME_GAP_SLANTED = 18;
  function spreadNames(xs, limits, left, gap) {
    var NAME_GAP = gap || NAME_GAP_SLANTED;
    for (var every = 1; every <= xs.length; every++) {
      var keep = xs.map(function (x, i) { return i % every === 0 || i === xs.length - 1; });
      var at = xs.map(function (x) { return x; });
      var kept = [];
      keep.forEach(function (k, i) { if (k) kept.push(i); });
      for (var pass = 0; pass < 3; pass++) {
        for (var f = 0; f < kept.length; f++) {
          at[kept[f]] = Math.max(at[kept[f]], f ? at[kept[f - 1]] + NAME_GAP : left);
        }
        for (var g = kept.length - 1; g >= 0; g--) {
          at[kept[g]] = Math.min(at[kept[g]], limits[kept[g]],
                                 g + 1 < kept.length ? at[kept[g + 1]] - NAME_GAP : Infinity);
        }
      }
      var fits = kept.every(function (i, f) {
        return at[i] >= left - 0.5 && at[i] <= limits[i] + 0.5 &&
               (f === 0 || at[i] - at[kept[f - 1]] >= NAME_GAP - 0.5);
      });
      if (fits) return at.map(function (x, i) { return keep[i] ? x : null; });
    }
    return xs.map(function () { return null; });
  }

  function drawProfile() {
    profile.textContent = "";
    var W = geometry.width, L = geometry.left, R = W - geometry.right;
    var a = view.a, b = view.b;
    function X(m) { return L + (m - a) / (b - a) * (R - L); }

    // The band of the station names: as high as the longest slanted name needs.
    var named = data.stations.filter(function (s) { return s.at >= a && s.at <= b; });
    var nameWidths = textWidths(named.map(function (s) {
      return el("text", { "class": "station-name" }, s.name);
    }));
    var cosine = Math.cos(SLANT * Math.PI / 180);
    var TOP = Math.round(Math.min(130, Math.max(16, Math.max.apply(null, [0].concat(nameWidths)) *
                                               cosine + 20)));
    var H = TOP + 474;
    profile.setAttribute("viewBox", "0 0 " + W + " " + H);
    var laneTop = TOP + 20, laneH = 24;
    var elevTop = laneTop + LANES.length * laneH + 28, elevBottom = elevTop + 150;
    var speedTop = elevBottom + 22, speedBottom = H - 30;

    var defs = el("clipPath", { id: "inside" });
    defs.appendChild(el("rect", { x: L, y: 0, width: R - L, height: H }));
    profile.appendChild(defs);
    var body = el("g", { "clip-path": "url(#inside)" });

    // Kilometre grid and axis.
    var step = tickStep(b - a, 10);
    var axis = el("g", { "class": "axis" });
    for (var m = Math.ceil(a / step) * step; m <= b; m += step) {
      axis.appendChild(el("line", { x1: X(m), x2: X(m), y1: TOP, y2: H - 22 }));
      axis.appendChild(el("text", { x: X(m), y: H - 8, "text-anchor": "middle" },
          step >= 1000 ? "km " + Math.round(m / 1000 * 10) / 10 : km(m)));
    }
    profile.appendChild(axis);
    if (lineEnd < b) {
      body.appendChild(el("rect", { x: X(lineEnd), y: TOP, width: Math.max(0, X(b) - X(lineEnd)),
                                    height: H - 22 - TOP, fill: "#eef0f3" }));
    }

    // Stations: a band over their extent, and their names above the profile.
    function stationTip(s) {
      return s.name + " \u2013 " + s.kindName + " " + T("(kind {1})", s.kind) + "\n" +
          T("{1}, extent {2} \u2013 {3} m", km(s.at), s.from, s.to) +
          (s.time ? "\n" + T("scheduled {1}", clock(s.time)) : "") +
          (s.stand ? T(", stands {1} s", s.stand) : "") +
          "\n" + T("source {1}", s.src || T("row {1}", s.row));
    }
    data.stations.forEach(function (s) {
      if (s.to < a || s.from > b) return;
      var g = el("g", { "data-tip": stationTip(s) });
      g.appendChild(el("rect", { x: X(s.from), y: TOP, width: Math.max(2, X(s.to) - X(s.from)),
                                 height: H - 22 - TOP, "class": "station-band" }));
      body.appendChild(g);
    });
    var nameAt = spreadNames(named.map(function (s) { return X(s.at); }),
                             nameWidths.map(function (w) { return W - 4 - w * cosine; }), 4);
    var names = el("g", { id: "station-names" });
    named.forEach(function (s, i) {
      if (nameAt[i] === null) return;
      var x = X(s.at), nx = nameAt[i];
      var g = el("g", { "class": "station-label", "data-tip": stationTip(s) });
      g.appendChild(el("path", { d: "M" + x.toFixed(1) + "," + TOP + " L" + x.toFixed(1) + "," + (TOP - 4) +
                                    " L" + nx.toFixed(1) + "," + (TOP - 10), "class": "station-leader" }));
      g.appendChild(el("text", { x: nx.toFixed(1), y: TOP - 12, "class": "station-name",
                                 transform: "rotate(-" + SLANT + " " + nx.toFixed(1) + " " + (TOP - 12) + ")" },
                       s.name));
      names.appendChild(g);
    });
    profile.appendChild(names);

    // Tunnels over the elevation, each named with where it begins and ends.
    var tunnelLabels = [];
    data.tunnels.forEach(function (t) {
      var from = t.from * CELL, to = (t.to + 1) * CELL;
      if (to < a || from > b) return;
      var tip = T("tunnel, type {1}", t.type) + "\n" + km(from) + " \u2013 " + km(to) +
                T(", {1} m long", to - from) + "\n" +
                (t.src ? T("source {1}", t.src) : T("cells {1} \u2013 {2}", t.from, t.to));
      body.appendChild(el("rect", { x: X(from), y: elevTop - 6, width: Math.max(2, X(to) - X(from)),
                                    height: 5, "class": "tunnel", "data-tip": tip }));
      var label = el("text", { "class": "tunnel-label", "data-tip": tip },
                     T("tunnel {1} \u2013 {2}", km(from), km(to)));
      tunnelLabels.push({ node: label, x: (X(from) + X(to)) / 2, weight: to - from, centred: true });
    });
    drawInRows(tunnelLabels, 2, L, R, elevTop - 9, body);

    // Elevation, sampled at most twice a pixel.
    var c0 = Math.max(0, Math.floor(a / CELL)), c1 = Math.min(cells, Math.ceil(b / CELL) + 1);
    var lo = Infinity, hi = -Infinity;
    for (var c = c0; c <= c1; c++) { lo = Math.min(lo, elevation[c]); hi = Math.max(hi, elevation[c]); }
    if (hi - lo < 10) { var mid = (hi + lo) / 2; lo = mid - 5; hi = mid + 5; }
    function EY(e) { return elevBottom - (e - lo) / (hi - lo) * (elevBottom - elevTop - 8); }
    var every = Math.max(1, Math.floor((c1 - c0) / ((R - L) * 2)));
    var d = "M" + X(c0 * CELL).toFixed(1) + "," + elevBottom;
    for (c = c0; c <= c1; c += every) d += " L" + X(c * CELL).toFixed(1) + "," + EY(elevation[c]).toFixed(1);
    d += " L" + X(c1 * CELL).toFixed(1) + "," + EY(elevation[c1]).toFixed(1);
    d += " L" + X(c1 * CELL).toFixed(1) + "," + elevBottom + " Z";
    body.appendChild(el("path", { d: d, "class": "elevation" }));
    profile.appendChild(el("text", { x: 4, y: elevTop + 4, "class": "lane-label" },
        Math.round(hi) + " m"));
    profile.appendChild(el("text", { x: 4, y: elevBottom, "class": "lane-label" },
        Math.round(lo) + " m"));
    profile.appendChild(el("text", { x: 4, y: (elevTop + elevBottom) / 2, "class": "lane-label" },
        T("height")));
    // Gradient values at their changes, on two rows; where they crowd, the
    // values of the longest runs.
    var gradientLabels = [];
    data.gradient.forEach(function (run, i) {
      if (run[1] === null) return;
      var to = i + 1 < data.gradient.length ? data.gradient[i + 1][0] : cells;
      var from = run[0] * CELL, end = to * CELL;
      if (end < a || from > b) return;
      var x = X(Math.max(from, a));
      var tip = T("gradient {1} \u2030", run[1]) + "\n" + km(from) + " \u2013 " + km(end);
      body.appendChild(el("rect", { x: X(from), y: elevBottom - 4, width: Math.max(1, X(end) - X(from)),
                                    height: 4, fill: run[1] > 0 ? "#c98b4a" : run[1] < 0 ? "#6f9bd1" : "#c9cfd6",
                                    "data-tip": tip }));
      var label = el("text", { "class": "grad-label", "data-tip": tip },
                     (run[1] > 0 ? "+" : "") + run[1] + "\u2030");
      gradientLabels.push({ node: label, x: x + 2, weight: Math.min(end, b) - Math.max(from, a) });
    });
    drawInRows(gradientLabels, 2, L, R, elevBottom - 7, body);

    // Speed limit (the train's, from the cells) and the restrictions.
    function SY(v) { return speedBottom - v / maxSpeed * (speedBottom - speedTop); }
    for (var v = 0; v <= maxSpeed; v += maxSpeed > 120 ? 40 : 20) {
      profile.appendChild(el("line", { x1: L, x2: R, y1: SY(v), y2: SY(v), "class": "gridline" }));
      profile.appendChild(el("text", { x: R + 4, y: SY(v) + 3, "class": "lane-label" }, v));
    }
    profile.appendChild(el("text", { x: 4, y: (speedTop + speedBottom) / 2, "class": "lane-label" },
        "km/h"));
    var sd = "";
    data.speed.forEach(function (run, i) {
      var to = i + 1 < data.speed.length ? data.speed[i + 1][0] : cells;
      var from = run[0] * CELL, end = to * CELL;
      if (end < a || from > b) return;
      sd += (sd ? " L" : "M") + X(Math.max(from, a - 1)).toFixed(1) + "," + SY(run[1]).toFixed(1) +
            " L" + X(Math.min(end, b + 1)).toFixed(1) + "," + SY(run[1]).toFixed(1);
      body.appendChild(el("rect", { x: X(from), y: SY(run[1]) - 5, width: Math.max(1, X(end) - X(from)),
                                    height: 10, fill: "transparent",
                                    "data-tip": T("speed limit {1} km/h", run[1]) + "\n" + km(from) +
                                    " \u2013 " + km(end) }));
    });
    body.appendChild(el("path", { d: sd, "class": "speed-line" }));
    restrictions.forEach(function (r) {
      if (r.to < a || r.from > b) return;
      body.appendChild(el("rect", { x: X(r.from), y: SY(r.speed), width: Math.max(2, X(r.to) - X(r.from)),
                                    height: speedBottom - SY(r.speed), "class": "restriction",
                                    "data-tip": T("speed restriction {1} km/h", r.speed) + "\n" + km(r.from) +
                                    " \u2013 " + km(r.to) }));
    });

    // Objects, one lane per family.
    LANES.forEach(function (lane, i) {
      var y = laneTop + i * laneH + laneH / 2;
      profile.appendChild(el("line", { x1: L, x2: R, y1: y, y2: y, "class": "gridline" }));
      profile.appendChild(el("text", { x: 4, y: y + 3, "class": "lane-label" }, lane.title));
    });
    var drawn = 0;
    data.objects.forEach(function (o) {
      var m = objectMetres(o);
      if (m < a || m > b) return;
      var lane = 0;
      for (var i = 0; i < LANES.length; i++) if (LANES[i].kinds.indexOf(o.kind) >= 0) lane = i;
      var y = laneTop + lane * laneH + laneH / 2, x = X(m);
      var shape;
      var attrs = { "class": "object", "data-id": o.id };
      if (o.kind === 1) {
        attrs.cx = x; attrs.cy = y; attrs.r = 4;
        attrs.fill = (o.values[3] % 10) >= 6 ? "#1f8a4c" : (o.values[3] % 10) >= 3 ? "#d9a21b" : "#d1342f";
        shape = el("circle", attrs);
      } else if (o.kind === 6 || o.kind === 14) {
        attrs.x = x - 4; attrs.y = y - 5; attrs.width = 8; attrs.height = 10;
        attrs.fill = o.kind === 6 ? "#ffffff" : "#2f6db5";
        attrs.stroke = o.kind === 6 ? "#d1342f" : "#1d4f86";
        shape = el("rect", attrs);
      } else if (o.kind >= 2 && o.kind <= 5) {
        var s = o.kind === 5 ? 3 : 6;
        attrs.points = x + "," + (y - s) + " " + (x + s) + "," + (y + s) + " " + (x - s) + "," + (y + s);
        attrs.fill = o.kind === 4 ? "#f2c94c" : o.kind === 5 ? "#f6e3a1" : o.kind === 3 ? "#d1342f" : "#6fcf97";
        attrs.stroke = "#7a5a00";
        shape = el("polygon", attrs);
      } else if (o.kind === 10) {
        attrs.points = x + "," + (y + 7) + " " + x + "," + (y - 7) + " " + (x + 8) + "," + (y - 4) +
                       " " + x + "," + (y - 1);
        attrs.fill = "#7b4fb3"; attrs.stroke = "#7b4fb3";
        shape = el("polygon", attrs);
      } else {
        attrs.cx = x; attrs.cy = y; attrs.r = 3;
        attrs.fill = o.kind === 12 ? "#0f7b8a" : "#555";
        shape = el("circle", attrs);
      }
      body.appendChild(shape);
      if ((o.kind === 6 || o.kind === 14) && (b - a) < 30000) {
        body.appendChild(el("text", { x: x + 6, y: y + 3, "class": "lane-label" },
            o.kind === 6 ? String(Math.floor(o.values[0] / 100) * 5) : o.details.slice(0, 24)));
      }
      drawn++;
    });

    // Findings and the jump cursor.
    marks.forEach(function (f) {
      if (f.position < a || f.position > b) return;
      var x = X(f.position);
      body.appendChild(el("polygon", { points: x + "," + (TOP + 14) + " " + (x + 7) + "," + (TOP + 2) +
                                                " " + (x - 7) + "," + (TOP + 2),
                                       "class": "finding-mark " + f.severity,
                                       "data-tip": f.severity + ": " + f.message +
                                       (f.file ? "\n" + f.file + ":" + f.line : "") }));
      body.appendChild(el("line", { x1: x, x2: x, y1: TOP + 14, y2: H - 22, stroke: "#c0262d",
                                    "stroke-width": 1, opacity: 0.5,
                                    "class": "finding-line" }));
    });
    if (cursorAt !== null && cursorAt >= a && cursorAt <= b) {
      body.appendChild(el("line", { x1: X(cursorAt), x2: X(cursorAt), y1: TOP, y2: H - 22,
                                    "class": "cursor-line" }));
    }
    profile.appendChild(body);
    profile.setAttribute("data-drawn", drawn);
    range.textContent = km(a) + " \u2013 " + km(b) + "  " + T("({1} objects shown)", drawn);
  }

  // --- The time-distance graph -----------------------------------------------
  // Time along, distance down: each station a line across, the scheduled run
  // from departure to arrival with its stops as flat steps, and beside each
  // stretch the fastest run at the speeds in force from the same departure.
  function dayClock(seconds) {
    var s = ((Math.round(seconds) % 86400) + 86400) % 86400;
    return pad2(Math.floor(s / 3600)) + ":" + pad2(Math.floor(s / 60) % 60) + ":" + pad2(s % 60);
  }
  function drawGraph() {
    graph.textContent = "";
    var run = data.run;
    var W = 1300, H = 540, L = 190, R = W - 24, TOP = 34, BOTTOM = H - 30;
    if (!run || !run.stretches.length) {
      graph.setAttribute("viewBox", "0 0 " + W + " 36");
      graph.appendChild(el("text", { x: 12, y: 22, "class": "lane-label", id: "graph-none" },
          run ? T("no time-distance graph: fewer than two stations have a time")
              : T("no time-distance graph: the sources were not read")));
      return;
    }
    graph.setAttribute("viewBox", "0 0 " + W + " " + H);
    var stations = run.stations;
    var t0 = Infinity, t1 = -Infinity, d0 = Infinity, d1 = -Infinity;
    stations.forEach(function (s) {
      d0 = Math.min(d0, s.at); d1 = Math.max(d1, s.at);
      if (s.departure !== null) {
        t0 = Math.min(t0, s.arrival); t1 = Math.max(t1, s.departure);
      }
    });
    run.stretches.forEach(function (st) {
      st.fastest.forEach(function (p) { t0 = Math.min(t0, p[1]); t1 = Math.max(t1, p[1]); });
    });
    var tPad = Math.max(600, t1 - t0) * 0.02, dPad = Math.max(1000, d1 - d0) * 0.02;
    t0 -= tPad; t1 += tPad; d0 -= dPad; d1 += dPad;
    function GX(t) { return L + (t - t0) / (t1 - t0) * (R - L); }
    function GY(d) { return TOP + (d - d0) / (d1 - d0) * (BOTTOM - TOP); }

    // Time grid.
    var steps = [60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600];
    var step = steps[steps.length - 1];
    for (var k = 0; k < steps.length; k++) if ((t1 - t0) / steps[k] <= 16) { step = steps[k]; break; }
    var grid = el("g", { "class": "axis" });
    for (var t = Math.ceil(t0 / step) * step; t <= t1; t += step) {
      grid.appendChild(el("line", { x1: GX(t), x2: GX(t), y1: TOP, y2: BOTTOM }));
      grid.appendChild(el("text", { x: GX(t), y: H - 12, "text-anchor": "middle" }, dayClock(t).slice(0, 5)));
    }
    graph.appendChild(grid);

    // Stations as lines across, named at the left, spread where they crowd.
    var order = stations.map(function (s, i) { return i; });
    order.sort(function (i, j) { return stations[i].at - stations[j].at; });
    var ys = order.map(function (i) { return GY(stations[i].at); });
    var placed = spreadNames(ys, ys.map(function () { return H - 4; }), 10, 12);
    var lines = el("g", {}), names = el("g", { id: "graph-stations" });
    order.forEach(function (i, n) {
      var s = stations[i], y = GY(s.at);
      lines.appendChild(el("line", { x1: L, x2: R, y1: y, y2: y,
                                     "class": "graph-station" + (s.stops ? "" : " through") }));
      if (placed[n] === null) return;
      names.appendChild(el("path", { d: "M" + (L - 14) + "," + placed[n].toFixed(1) + " L" + (L - 4) + "," +
                                        placed[n].toFixed(1) + " L" + L + "," + y.toFixed(1),
                                     "class": "station-leader" }));
      names.appendChild(el("text", { x: L - 16, y: (placed[n] + 3.5).toFixed(1), "text-anchor": "end",
                                     "class": "graph-name" + (s.stops ? "" : " through") }, s.name));
    });
    graph.appendChild(lines);
    graph.appendChild(names);

    // The fastest runs, then the scheduled run over them.
    run.stretches.forEach(function (st) {
      graph.appendChild(el("polyline", { "class": "fastest", points: st.fastest.map(function (p) {
        return GX(p[1]).toFixed(1) + "," + GY(p[0]).toFixed(1);
      }).join(" ") }));
    });
    run.stretches.forEach(function (st) {
      var from = stations[st.from], to = stations[st.to];
      graph.appendChild(el("line", { x1: GX(from.departure), y1: GY(from.at), x2: GX(to.arrival), y2: GY(to.at),
                                     "class": "scheduled" + (st.margin !== null && st.margin < 0 ? " too-fast" : ""),
                                     "data-stretch": from.name + " \u2013 " + to.name }));
    });
    stations.forEach(function (s) {
      if (s.departure === null || s.arrival === s.departure) return;
      graph.appendChild(el("line", { x1: GX(s.arrival), y1: GY(s.at), x2: GX(s.departure), y2: GY(s.at),
                                     "class": "scheduled stop-step" }));
    });

    // The legend.
    var legend = el("g", { id: "graph-legend" }), lx = L;
    [["scheduled", T("scheduled run, stops as flat steps")],
     ["fastest", T("fastest run at the speed limits")],
     ["scheduled too-fast", T("faster than the speed limits allow")]].forEach(function (item) {
      legend.appendChild(el("line", { x1: lx, x2: lx + 26, y1: 14, y2: 14, "class": item[0] }));
      var text = el("text", { x: lx + 32, y: 18, "class": "lane-label" }, item[1]);
      legend.appendChild(text);
      lx += 40 + item[1].length * 6;
    });
    graph.appendChild(legend);

    // Hover: the station or position under the mouse, the scheduled and the
    // fastest time there, and the margin of its stretch.
    var marker = el("circle", { r: 4, "class": "graph-marker", visibility: "hidden" });
    graph.appendChild(marker);
    function interpolate(points, d) {
      for (var i = 1; i < points.length; i++) {
        if (d <= points[i][0]) {
          var p = points[i - 1], q = points[i];
          return q[0] === p[0] ? q[1] : p[1] + (q[1] - p[1]) * (d - p[0]) / (q[0] - p[0]);
        }
      }
      return points.length ? points[points.length - 1][1] : null;
    }
    graph.addEventListener("mousemove", function (e) {
      var box = graph.getBoundingClientRect();
      var y = (e.clientY - box.top) * (H / box.height);
      var d = d0 + (y - TOP) / (BOTTOM - TOP) * (d1 - d0);
      var near = null;
      stations.forEach(function (s) {
        if (Math.abs(GY(s.at) - y) <= 5 && (near === null || Math.abs(s.at - d) < Math.abs(near.at - d))) near = s;
      });
      if (near) d = near.at;
      var lines = [near ? near.name : km(Math.round(d))];
      var stretch = null;
      run.stretches.forEach(function (st) {
        if (stretch === null && d >= stations[st.from].at && d <= stations[st.to].at) stretch = st;
      });
      if (near && near.departure !== null) {
        lines.push(near.arrival !== near.departure ? T("arrives {1}, departs {2}", dayClock(near.arrival),
                                                     dayClock(near.departure))
                                                   : T("scheduled {1}", dayClock(near.departure)));
      }
      var at = null;
      if (stretch) {
        var from = stations[stretch.from], to = stations[stretch.to];
        var part = stretch.distance ? (d - from.at) / stretch.distance : 0;
        at = near && near.departure !== null ? (near === from ? from.departure : to.arrival)
                                             : from.departure + part * (to.arrival - from.departure);
        if (!near || near.departure === null) lines.push(T("scheduled {1}", dayClock(at)));
        var fastest = interpolate(stretch.fastest, d);
        if (fastest !== null && stretch.margin !== null) lines.push(T("fastest {1}", dayClock(fastest)));
        if (stretch.margin !== null) {
          lines.push(T("margin {1} from {2} to {3}", stretch.marginText, from.name, to.name) +
                     (stretch.margin < 0 ? "\n" + T("faster than the speed limits allow") : ""));
        } else {
          lines.push(T("from {1} to {2} the train cannot run: a speed of 0 km/h", from.name, to.name));
        }
      } else if (near && near.departure !== null) {
        at = near.departure;
      }
      if (at !== null) {
        marker.setAttribute("cx", GX(at));
        marker.setAttribute("cy", GY(d));
        marker.setAttribute("visibility", "visible");
      } else {
        marker.setAttribute("visibility", "hidden");
      }
      showTip(lines.join("\n"), e.clientX, e.clientY);
    });
    graph.addEventListener("mouseleave", function () {
      hideTip();
      marker.setAttribute("visibility", "hidden");
    });
  }

  function draw() {
    drawPlan();
    drawProfile();
  }

  // What a test (or a curious author) can drive from outside.
  window.scenarioView = {
    zoomTo: function (a, b) {
      showRange(a, b);
      return { a: view.a, b: view.b, drawn: Number(profile.getAttribute("data-drawn")) };
    },
    jumpTo: function (m) { jumpTo(m); return { a: view.a, b: view.b }; },
    hover: hover,
    find: function (kind, cell) {
      for (var i = 0; i < data.objects.length; i++) {
        if (data.objects[i].kind === kind && data.objects[i].cell === cell) return data.objects[i].id;
      }
      return null;
    },
    view: function () { return { a: view.a, b: view.b }; },
    errors: errors
  };

  drawGraph();
  var start = /#view=(\d+),(\d+)/.exec(location.hash);
  if (start) showRange(Number(start[1]), Number(start[2])); else showRange(0, fullEnd);
  // "#view=A,B&hover=KIND:CELL" opens with that object's values shown.
  var hoverAsked = /hover=(\d+):(\d+)/.exec(location.hash);
  if (hoverAsked) {
    var asked = window.scenarioView.find(Number(hoverAsked[1]), Number(hoverAsked[2]));
    if (asked !== null) hover(asked);
  }

  // In watch mode the compiler writes this file again after each save.
  if (data.watch) setTimeout(function () { location.reload(); }, 2000);
})();
