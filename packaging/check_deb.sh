#!/usr/bin/env bash
# Builds the Debian package from build/ (the release preset, built), installs
# it on this machine with apt-get, runs the installed programs headless from
# their installed places, and removes the package again, checking that
# nothing is left behind. Needs root (CI runs it as root).
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check_deb.sh: run as root" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "check_deb.sh: $*" >&2; exit 1; }

(cd build && rm -f quorvel_*.deb && cpack -G DEB >/dev/null)
deb="$(ls build/quorvel_*.deb)"
echo "package: $deb"
dpkg-deb -f "$deb" Depends
if dpkg -s quorvel >/dev/null 2>&1; then fail "quorvel is already installed"; fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null

desktop-file-validate /usr/share/applications/net.quorvel.Quorvel.desktop
appstreamcli validate --no-net /usr/share/metainfo/net.quorvel.Quorvel.metainfo.xml >/dev/null
for size in 16 32 48 64 128 256; do
  test -s "/usr/share/icons/hicolor/${size}x${size}/apps/net.quorvel.Quorvel.png" || fail "no ${size} px icon"
done
test -s /usr/share/man/man6/quorvel.6 || fail "no man page for quorvel"
test -s /usr/share/man/man6/quorvel-sim.6 || fail "no man page for quorvel-sim"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# The driver, from its installed place and another folder: it must find the
# installed data (the stage's enemies appear) and have nothing to complain of.
(cd / && env -u XDG_STATE_HOME HOME="$home" /usr/games/quorvel-sim --autoplay --no-render \
   --frames 900 --trace "$home/trace.jsonl" >/dev/null)
grep -q '"func_state":100,.*"enemies":[1-9]' "$home/trace.jsonl" || fail "no enemies: data not found"
[ ! -e "$home/.local/state/quorvel/Log.txt" ] || { cat "$home/.local/state/quorvel/Log.txt"; fail "the run logged errors"; }

# The game itself: starts, runs, and SIGTERM closes it with exit code 0.
(cd / && env -u XDG_STATE_HOME HOME="$home" /usr/games/quorvel) &
game=$!
sleep 3
kill -0 "$game" 2>/dev/null || fail "the installed game ended on its own"
kill -TERM "$game"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "the game closed with $status"
[ ! -e /usr/games/Log.txt ] && [ ! -e /usr/share/games/quorvel/Log.txt ] || fail "a log in the install"
echo "installed game ran and closed with 0"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quorvel >/dev/null
left="$(ls -d /usr/games/quorvel* /usr/share/games/quorvel /usr/share/applications/net.quorvel.* \
        /usr/share/metainfo/net.quorvel.* /usr/share/man/man6/quorvel* \
        /usr/share/icons/hicolor/*/apps/net.quorvel.* /usr/share/doc/quorvel 2>/dev/null || true)"
[ -z "$left" ] || fail "left behind: $left"
dpkg -s quorvel >/dev/null 2>&1 && fail "still registered after removal"
echo "package installed, ran and removed cleanly"
