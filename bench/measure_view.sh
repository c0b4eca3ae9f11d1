#!/usr/bin/env bash
# The page of `scenario-compiler view` for a 1000000 m line (and the built-in
# 358 km one): the time to write it, its size, and the time headless chromium
# takes to open and draw it. Use a Release build:
#   bench/measure_view.sh build-release
set -euo pipefail
build=${1:?usage: measure_view.sh BUILD_DIR}
compiler="$build/scenario-compiler"
folder=$(mktemp -d)
tests=$(cd "$(dirname "$0")/../tests" && pwd)
trap 'rm -rf "$folder"' EXIT

ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

measure() {  # LABEL: writes, sizes and opens the page of the sources in $folder
  local start page opened ready
  start=$(date +%s%N)
  "$compiler" view --dir "$folder" --out "$folder/page.html" 2>/dev/null
  echo "$1:"
  echo "  view writes the page:        $(ms_since "$start") ms"
  echo "  page size:                   $(stat -c %s "$folder/page.html") bytes"
  start=$(date +%s%N)
  # The load event ends after the page's script has drawn it.
  ready=$(python3 - "$tests" "$folder/page.html" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from browser import Browser
with Browser() as browser:
    browser.open("file://" + sys.argv[2])
    print(round(browser.evaluate("performance.getEntriesByType('navigation')[0].loadEventEnd")))
PY
)
  opened=$(ms_since "$start")
  echo "  chromium opens and draws it: $opened ms in all (browser start included)"
  echo "  the page ready after:        $ready ms (its own clock)"
}

"$build/write_scenario" "$folder" 1000000
measure "1000000 m line"
rm -f "$folder"/*
"$compiler" export --dir "$folder" --quiet
measure "built-in 358000 m line"
