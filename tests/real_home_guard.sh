#!/usr/bin/env bash
# Proves that the tests leave the tester's own files alone: `snapshot FILE`
# before the suite lists what the real game folders and the font cache hold
# (names, kinds, sizes, times), `compare FILE` after it fails on any change.
#   tests/real_home_guard.sh snapshot|compare FILE
set -euo pipefail
mode="$1"
file="$2"
listing() {
  if [ -z "${HOME:-}" ]; then
    echo "no home"
    return
  fi
  local dir
  for dir in "${XDG_CONFIG_HOME:-$HOME/.config}/quorvel" "${XDG_DATA_HOME:-$HOME/.local/share}/quorvel" \
    "${XDG_STATE_HOME:-$HOME/.local/state}/quorvel" "${XDG_CACHE_HOME:-$HOME/.cache}/fontconfig"; do
    if [ -e "$dir" ] || [ -L "$dir" ]; then
      echo "$dir:"
      find "$dir" -printf '  %P %y %s %T@\n' | LC_ALL=C sort
    else
      echo "$dir: absent"
    fi
  done
}
case "$mode" in
  snapshot)
    listing >"$file"
    echo "real folders before the tests:"
    cat "$file"
    ;;
  compare)
    [ -f "$file" ] || { echo "real_home_guard.sh: no snapshot in $file" >&2; exit 1; }
    if ! diff -u "$file" <(listing); then
      echo "real_home_guard.sh: the tests changed the tester's own files (above: before, after)" >&2
      exit 1
    fi
    echo "the tester's own game folders and font cache are as they were"
    ;;
  *)
    echo "usage: real_home_guard.sh snapshot|compare FILE" >&2
    exit 2
    ;;
esac
