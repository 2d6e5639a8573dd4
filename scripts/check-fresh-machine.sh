#!/usr/bin/env bash
# The README's commands on a machine with nothing on it. Makes a fresh Debian
# 12 root (debootstrap, minbase), and in a chroot with a clean environment
# (env -i: no LANG, no SDL or CI variables) does what a newcomer does:
#   - as root: apt-get install git, a clone of this checkout's HEAD, ./play.sh
#     until the game says "ready" on QUORVEL_READY_FD (SDL's dummy video
#     driver, no sound card), then SIGTERM, which must close it with 0;
#   - as an ordinary user: ./test.sh in a clone of their own, which prints the
#     apt-get line of the test packages and stops; root runs that line, and
#     the user runs ./test.sh again, then the game, leaving no file in the home;
#   - as root, beside the user's tests: .ci/run in a clone of its own, as CI.
# Needs root. /proc, /sys, /dev, /dev/pts and /dev/shm are mounted into the
# root and unmounted however the script ends; the root is removed at the end
# unless KEEP_ROOT=1. Everything goes to LOG; the summary is printed as well.
#   scripts/check-fresh-machine.sh [LOG]   (default /tmp/quorvel-fresh-DATE.log)
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "check-fresh-machine.sh: run as root" >&2; exit 1; }
src="$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)"
log="${1:-/tmp/quorvel-fresh-$(date +%Y%m%d-%H%M%S).log}"
root="$(mktemp -d /tmp/quorvel-fresh-root.XXXXXX)"
chmod 755 "$root"  # a machine's / is open to its users; mktemp's folder is not
began="$(date +%s)"
summary=()
: >"$log"

say() {
  local line
  line="[$(printf '%4d' $((($(date +%s) - began) / 60))) min] $*"
  echo "$line"
  echo "$line" >>"$log"
  summary+=("$line")
}
fail() {
  say "FAILED: $*"
  exit 1
}

mounts=()
cleanup() {
  local i
  {
    echo
    echo "==== summary"
    printf '%s\n' "${summary[@]}"
  } | tee -a "$log"
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
  done
  if [ "${KEEP_ROOT:-0}" = "1" ]; then
    echo "the root is kept in $root"
  elif ! findmnt -rn -o TARGET | grep -q "^$root/"; then
    rm -rf "$root"
  fi
  echo "log: $log"
}
trap cleanup EXIT
mount_in() {  # mount_in TARGET mount-arguments...
  local target="$root/$1"
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounts+=("$target")
}

# The mirror this machine's own apt reaches for bookworm, so that the fresh
# root fetches from where packages come here (debootstrap's sources.list
# names it, bookworm main, as on any machine it makes).
apt_uri() {  # apt_uri SUITE: the first URI serving SUITE in /etc/apt
  {
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null
    echo
  } | awk -v suite="$1" '
    /^[ \t]*$/ { if (uri != "" && found) { print uri; exit } uri = ""; found = 0; next }
    /^URIs:/ { uri = $2 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) found = 1 }'
  awk -v suite="$1" '$1 == "deb" && $3 == suite { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true
}
mirror="$(apt_uri bookworm | head -n 1)"
mirror="${mirror:-http://deb.debian.org/debian}"

say "checkout: $src at $(git -C "$src" rev-parse --short HEAD); root: $root; mirror: $mirror"
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >>"$log" 2>&1 ||
    fail "debootstrap could not be installed"
fi
debootstrap --variant=minbase bookworm "$root" "$mirror" >>"$log" 2>&1 || fail "debootstrap"
say "fresh Debian 12 root made (debootstrap --variant=minbase bookworm)"

cp -L /etc/resolv.conf "$root/etc/resolv.conf"
mount_in proc -t proc proc
mount_in sys --bind /sys
mount_in dev --bind /dev
mount_in dev/pts --bind /dev/pts
mount_in dev/shm -t tmpfs -o mode=1777 tmpfs
# What a booted system has made before anyone logs in.
install -d -m 1777 "$root/tmp/.X11-unix"

path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
as_root() { chroot "$root" /usr/bin/env -i PATH="$path" HOME=/root TERM=dumb /bin/bash -c "$1" </dev/null; }
as_player() {
  chroot --userspec="$player_ids" --groups="${player_ids#*:}" "$root" /usr/bin/env -i PATH="$path" HOME=/home/player \
    USER=player LOGNAME=player TERM=dumb /bin/bash -c "$1" </dev/null
}

# HEAD as a bundle for the machine to clone from, as a player clones ours
# (a repository owned by root would be refused to the user as not theirs).
git -C "$src" bundle create -q "$root/srv/quorvel.bundle" HEAD
chmod 644 "$root/srv/quorvel.bundle"
as_root 'useradd -m -s /bin/bash player'
player_ids="$(awk -F: '$1 == "player" { print $3 ":" $4 }' "$root/etc/passwd")"

# ---- README: git and the clone, then ./play.sh as root --------------------------------
as_root 'apt-get update -q && apt-get install -y -q git' >>"$log" 2>&1 || fail "apt-get install git"
as_root 'git -c advice.detachedHead=false clone -q /srv/quorvel.bundle /root/quorvel' >>"$log" 2>&1 || fail "git clone"
say "git installed and the game cloned into /root/quorvel"
play_out="$root/root/play.out"
status=0
as_root '
  cd /root/quorvel
  mkfifo /tmp/ready
  SDL_VIDEODRIVER=dummy QUORVEL_READY_FD=3 ./play.sh 3>/tmp/ready >/root/play.out 2>&1 &
  game=$!
  line=""
  read -r -t 3600 line </tmp/ready || true
  [ "$line" = "ready" ] || { echo "play.sh: no ready line"; exit 1; }
  kill -TERM "$game"
  wait "$game"
' >>"$log" 2>&1 || status=$?
{
  echo "---- ./play.sh, all it printed:"
  cat "$play_out"
  echo "----"
} >>"$log"
[ "$status" -eq 0 ] || { tail -n 30 "$play_out"; fail "./play.sh as root (status $status)"; }
say "./play.sh as root: the game said ready and closed with 0 on SIGTERM; it printed $(wc -l <"$play_out") lines:"
while IFS= read -r l; do summary+=("    $l"); done <"$play_out"
grep -q "ALSA lib" "$play_out" && fail "ALSA's own lines reached the terminal"

# ---- ./test.sh as an ordinary user; .ci/run as root beside it --------------------------
status=0
as_player 'git -c advice.detachedHead=false clone -q /srv/quorvel.bundle ~/quorvel && cd ~/quorvel && ./test.sh' \
  >"$root/tmp/test-first.out" 2>&1 || status=$?
cat "$root/tmp/test-first.out" >>"$log"
[ "$status" -ne 0 ] || fail "./test.sh as a user installed nothing, yet needed packages"
install_line="$(sed -n 's/^  \(apt-get install .*\)$/\1/p' "$root/tmp/test-first.out")"
[ -n "$install_line" ] || fail "./test.sh printed no apt-get line"
say "./test.sh as user 'player' without sudo stopped and printed: $install_line"
as_root "DEBIAN_FRONTEND=noninteractive $install_line -y -q" >>"$log" 2>&1 || fail "root's $install_line"
say "root ran that line"

as_player 'cd ~/quorvel && ./test.sh' >"$root/tmp/test.out" 2>&1 &
tests=$!
as_root 'git -c advice.detachedHead=false clone -q /srv/quorvel.bundle /root/ci && cd /root/ci && CI=true bash .ci/run' \
  >"$root/tmp/ci.out" 2>&1 &
ci=$!
test_status=0
wait "$tests" || test_status=$?
ci_status=0
wait "$ci" || ci_status=$?
for run in test ci; do
  {
    echo "---- $run:"
    cat "$root/tmp/$run.out"
  } >>"$log"
done
results() {  # the closing lines of each ctest run, the fuzzers, the package
  grep -E "tests passed|tests failed|^fuzz |^lintian:|^installed game|^packages installed|RealHome.Untouched|check-format" "$1" |
    sed 's/^/    /' || true
}
say "./test.sh as user 'player': exit $test_status"
while IFS= read -r l; do summary+=("$l"); done < <(results "$root/tmp/test.out")
say ".ci/run as root (CI=true): exit $ci_status"
while IFS= read -r l; do summary+=("$l"); done < <(results "$root/tmp/ci.out")
[ "$test_status" -eq 0 ] || fail "./test.sh as a user"
[ "$ci_status" -eq 0 ] || fail ".ci/run"

# ---- the game as the user: nothing of theirs written but what playing keeps ------------
status=0
as_player '
  cd ~/quorvel
  mkfifo ~/ready
  SDL_VIDEODRIVER=dummy QUORVEL_READY_FD=3 ./build/quorvel 3>~/ready 2>~/game.err &
  game=$!
  line=""
  read -r -t 120 line <~/ready || true
  rm -f ~/ready
  [ "$line" = "ready" ] || exit 1
  kill -TERM "$game"
  wait "$game"
' >>"$log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the game as user 'player' (status $status)"
left="$(cd "$root/home/player" && ls -d .config/quorvel .local/share/quorvel .local/state/quorvel \
  .cache/fontconfig 2>/dev/null || true)"
[ -z "$left" ] || fail "left in the user's home: $left"
say "the game as user 'player': ready, closed with 0; no ~/.config/quorvel, ~/.local/share/quorvel, ~/.local/state/quorvel or ~/.cache/fontconfig"

say "all passed, in $((($(date +%s) - began) / 60)) min"
