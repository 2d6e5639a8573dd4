#!/usr/bin/env bash
# The game's page in Debian's chromium, headless: served from the build
# folder by python3's http.server on a port of its own, left 15 s of the
# page's time, its screenshot must show the game's 640 x 480 picture (the
# title: many colours inside the canvas, black around it). Skipped (77)
# without chromium or python3.
#   tests/web/page_in_chromium.sh BUILD_DIR SCREENSHOT.png
set -euo pipefail
build="$1" shot="$2"
for tool in chromium python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "page: $tool is missing: the page is not tried"
    exit 77
  fi
done
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-page-XXXXXX")"
server=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# Port 0: the system picks a free one, which the server prints.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$build" >"$scratch/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$scratch/server.log" | head -n 1)"
  [ -z "$port" ] || break
  sleep 0.1
done
[ -n "$port" ] || { echo "page: the server did not start"; cat "$scratch/server.log"; exit 1; }
mkdir -p "$(dirname "$shot")"
rm -f "$shot"
# SwiftShader gives the headless browser its WebGL; the profile is the test's own.
chromium --headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader \
  --user-data-dir="$scratch/profile" --window-size=800,600 --virtual-time-budget=15000 \
  --enable-logging=stderr --screenshot="$shot" "http://127.0.0.1:$port/quorvel.html" \
  >"$scratch/chromium.log" 2>&1 || true
if grep -q 'INFO:CONSOLE.*\(Uncaught\|Aborted\)' "$scratch/chromium.log"; then
  echo "page: the page stopped:"
  grep 'INFO:CONSOLE' "$scratch/chromium.log"
  exit 1
fi
[ -s "$shot" ] || { echo "page: no screenshot"; tail -n 20 "$scratch/chromium.log"; exit 1; }
# Not exec: the trap must still stop the server.
python3 "$(dirname "$0")/shows_picture.py" "$shot"
