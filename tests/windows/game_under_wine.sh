#!/usr/bin/env bash
# The game itself under Wine, on the X server run_in_xvfb.sh gives it: it
# starts and shows the title; F11 switches it to full screen, and the
# setting is written to %APPDATA%\quorvel\settings.ini; started again, it
# reads the setting and opens full screen. Screenshots of both starts go to
# OUT_FOLDER (title-window.png, title-full-screen.png). With "portable",
# the game has portable.txt beside it: the setting is then kept in the
# quorvel folder beside the program, and nothing in %APPDATA%.
#   tests/run_in_xvfb.sh tests/windows/game_under_wine.sh WINE WINEPREFIX quorvel.exe OUT_FOLDER [portable]
set -euo pipefail
wine="$1" prefix="$2" game="$3" out="$4" portable="${5:-}"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_VIDEODRIVER=windows
unset SDL_AUDIODRIVER
mkdir -p "$out"
wine_dir="$(dirname "$wine")"
export LC_ALL=C.UTF-8  # Wine names the Japanese asset files in the locale's character set
export PATH="$wine_dir:$PATH"

# Where this prefix keeps %APPDATA%, on this side; the game's folder there starts empty.
appdata_win="$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')"
appdata="$(winepath -u "$appdata_win" 2>/dev/null)"
settings="$appdata/quorvel/settings.ini"
rm -rf "$appdata/quorvel"
where="%APPDATA% ($appdata_win\\quorvel)"
if [ "$portable" = portable ]; then
  [ -f "$(dirname "$game")/portable.txt" ] || { echo "game_under_wine: no portable.txt beside $game" >&2; exit 1; }
  settings="$(dirname "$game")/quorvel/settings.ini"
  rm -rf "$(dirname "$game")/quorvel"
  where="the quorvel folder beside the program"
fi

game_pid=""
stop_game() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wait 2>/dev/null || true
  game_pid=""
}
trap stop_game EXIT

# The screen as a PPM, and the share of its pixels that are not black, and
# whether its top-left corner is lit (the picture covers the screen).
shot() {
  xwd -root -silent | xwdtopnm 2>/dev/null >"$out/screen.ppm"
  python3 - "$out/screen.ppm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
parts, at = [], 0
while len(parts) < 4:  # P6, width, height, maxval
    while data[at:at + 1].isspace(): at += 1
    end = at
    while not data[end:end + 1].isspace(): end += 1
    parts.append(data[at:end]); at = end
at += 1
w, h = int(parts[1]), int(parts[2])
pixels = data[at:]
lit = sum(1 for i in range(0, len(pixels), 3 * 17) if pixels[i] | pixels[i + 1] | pixels[i + 2])
corner = pixels[(8 * w + 8) * 3:(8 * w + 8) * 3 + 3]
print(lit * 17 * 100 // (w * h), 1 if any(corner) else 0)
PY
}
# Waits until the title is on the screen (a tenth of it lit), then saves it.
wait_for_title() {
  local name=$1
  for _ in $(seq 60); do
    read -r lit corner < <(shot)
    if [ "$lit" -ge 10 ]; then
      sleep 2  # the title's fade-in
      read -r lit corner < <(shot)
      pnmtopng "$out/screen.ppm" >"$out/$name.png"
      echo "$name: ${lit}% of the screen lit, top-left corner $([ "$corner" = 1 ] && echo lit || echo dark)"
      return 0
    fi
    sleep 0.5
  done
  echo "game_under_wine: the title did not show within 30 s" >&2
  return 1
}

"$wine" "$game" >"$out/first-start.log" 2>&1 &
game_pid=$!
wait_for_title title-window
[ "$corner" = 0 ] || { echo "game_under_wine: the first start is not in a window" >&2; exit 1; }
[ ! -e "$settings" ] || { echo "game_under_wine: settings.ini was there before F11" >&2; exit 1; }

window="$(xdotool search --sync --name Quorvel | head -n 1)"
xdotool windowfocus --sync "$window" key F11
for _ in $(seq 40); do
  [ -s "$settings" ] && break
  sleep 0.25
done
[ -s "$settings" ] || { echo "game_under_wine: F11 wrote no $settings" >&2; exit 1; }
echo "settings.ini in $where:"
if [ "$portable" = portable ] && [ -e "$appdata/quorvel" ]; then
  echo "game_under_wine: a portable copy wrote into %APPDATA%" >&2
  exit 1
fi
sed 's/^/  /' "$settings"
stop_game

"$wine" "$game" >"$out/second-start.log" 2>&1 &
game_pid=$!
wait_for_title title-full-screen
[ "$corner" = 1 ] || { echo "game_under_wine: the second start did not read the setting (not full screen)" >&2; exit 1; }
echo "game under wine: ok"
