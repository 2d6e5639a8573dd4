#!/usr/bin/env bash
# Builds the Debian packages from build/ (the release preset, built): checks
# them with lintian (no error or warning may remain), installs them on this
# machine with apt-get, runs the installed programs from their installed
# places, and removes them again, checking that nothing is left behind.
# Needs root (CI runs it as root).
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check_deb.sh: run as root" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "check_deb.sh: $*" >&2; exit 1; }

# Without a locale, as on a fresh machine: the data's Japanese file names
# must still go in.
(cd build && rm -f quorvel*.deb && env -u LC_ALL -u LC_CTYPE -u LANG cpack -G DEB >/dev/null)
game_deb="$(ls build/quorvel_*.deb)"
data_deb="$(ls build/quorvel-data_*_all.deb)"
sim_deb="$(ls build/quorvel-sim_*.deb)"
debs=("$game_deb" "$data_deb" "$sim_deb")
for deb in "${debs[@]}"; do
  echo "package: $deb ($(dpkg-deb -f "$deb" Architecture), $(dpkg-deb -f "$deb" Installed-Size) KiB)"
  echo "  depends: $(dpkg-deb -f "$deb" Depends | sed 's/^$/(nothing)/')"
done
# The data is the same on every architecture: none of it in the game's own
# package, and the game and the driver take the data of their own version.
version="$(dpkg-deb -f "$game_deb" Version)"
[ "$(dpkg-deb -f "$data_deb" Architecture)" = "all" ] || fail "quorvel-data is not Architecture: all"
game_files="$(dpkg-deb -c "$game_deb")"
data_files="$(dpkg-deb -c "$data_deb")"
if grep -q '/usr/share/games/quorvel/' <<<"$game_files"; then fail "data in the game's package"; fi
grep -q '/usr/share/games/quorvel/item/SE/' <<<"$data_files" || fail "no sounds in quorvel-data"
for deb in "$game_deb" "$sim_deb"; do
  dpkg-deb -f "$deb" Depends | grep -qF "quorvel-data (= $version)" || fail "$deb: no quorvel-data (= $version)"
done
# Errors and warnings fail the check; lintian's informational notes are shown.
if command -v lintian >/dev/null; then
  report="$(lintian "${debs[@]}" 2>&1 | grep -v '^running with root privileges' || true)"
  [ -z "$report" ] || echo "$report"
  if grep -q '^[EW]: ' <<<"$report"; then fail "lintian reports errors or warnings"; fi
  echo "lintian: no errors or warnings"
else
  echo "check_deb.sh: lintian is not installed; the packages are not checked by it"
fi
packages=(quorvel quorvel-data quorvel-sim)
for p in "${packages[@]}"; do
  if dpkg -s "$p" >/dev/null 2>&1; then fail "$p is already installed"; fi
done
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$game_deb" "./$data_deb" "./$sim_deb" >/dev/null

desktop-file-validate /usr/share/applications/net.quorvel.Quorvel.desktop
appstreamcli validate --no-net /usr/share/metainfo/net.quorvel.Quorvel.metainfo.xml >/dev/null
for size in 16 32 48 64 128 256; do
  test -s "/usr/share/icons/hicolor/${size}x${size}/apps/net.quorvel.Quorvel.png" || fail "no ${size} px icon"
done
for page in quorvel quorvel-sim; do
  gzip -t "/usr/share/man/man6/$page.6.gz" || fail "no compressed man page for $page"
done
for p in "${packages[@]}"; do
  test -s "/usr/share/doc/$p/copyright" || fail "no copyright file for $p"
  gzip -t "/usr/share/doc/$p/changelog.gz" || fail "no changelog for $p"
done

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# The driver, from its installed place and another folder: it must find the
# installed data (the stage's enemies appear) and have nothing to complain of.
(cd / && env -u XDG_STATE_HOME HOME="$home" /usr/games/quorvel-sim --autoplay --no-render \
   --frames 900 --trace "$home/trace.jsonl" >/dev/null)
grep -q '"func_state":100,.*"enemies":[1-9]' "$home/trace.jsonl" || fail "no enemies: data not found"
[ ! -e "$home/.local/state/quorvel/Log.txt" ] || { cat "$home/.local/state/quorvel/Log.txt"; fail "the run logged errors"; }

# The game itself: says "ready" once its first frame is shown, and SIGTERM
# then closes it with exit code 0.
mkfifo "$home/ready"
(cd / && exec env -u XDG_STATE_HOME HOME="$home" QUORVEL_READY_FD=3 /usr/games/quorvel 3>"$home/ready") &
game=$!
ready=""
read -r -t 60 ready <"$home/ready" || true
[ "$ready" = "ready" ] || fail "the installed game never said it was ready"
kill -TERM "$game"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "the game closed with $status"
[ ! -e /usr/games/Log.txt ] && [ ! -e /usr/share/games/quorvel/Log.txt ] || fail "a log in the install"
echo "installed game ran and closed with 0"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "${packages[@]}" >/dev/null
left="$(ls -d /usr/games/quorvel* /usr/share/games/quorvel /usr/share/applications/net.quorvel.* \
        /usr/share/metainfo/net.quorvel.* /usr/share/man/man6/quorvel* \
        /usr/share/icons/hicolor/*/apps/net.quorvel.* /usr/share/doc/quorvel* 2>/dev/null || true)"
[ -z "$left" ] || fail "left behind: $left"
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 && fail "$p still registered after removal"
done
echo "packages installed, ran and removed cleanly"
