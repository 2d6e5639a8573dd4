#!/usr/bin/env bash
# One golden run, compared with its file. A run that keeps replays (its args
# hold --keep-replays) then has every replay it kept played back in a fresh
# process, each of which must match at every checkpoint.
#   golden_run.sh QUORVEL_SIM GOLDEN_FILE DIFF_FOLDER
# QUORVEL_RUNNER, when set, goes before each run of the driver (the emulator
# of a cross build: "qemu-aarch64-static -L /usr/aarch64-linux-gnu").
set -euo pipefail
read -r -a runner <<<"${QUORVEL_RUNNER:-}"
sim=("${runner[@]}" "$1") golden=$2 diff_out=$3

# Only a run that keeps replays is given a data folder: the others play and
# look as a run without one does.
if ! grep -q '^args .*--keep-replays' "$golden"; then
  exec "${sim[@]}" --golden "$golden" --golden-out "$diff_out"
fi
# Made only here: the exec above would leave it behind.
data=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-golden-XXXXXX")
trap 'rm -rf "$data"' EXIT
"${sim[@]}" --golden "$golden" --golden-out "$diff_out" --data "$data"

shopt -s nullglob
replays=("$data"/replays/*.qrp)
if [ ${#replays[@]} -eq 0 ]; then
  echo "golden: $golden keeps replays, but the run kept none"
  exit 1
fi
for replay in "${replays[@]}"; do
  if ! result=$("${sim[@]}" --no-render --replay "$replay" 2>&1); then
    echo "golden: the kept replay $(basename "$replay") does not play back: $result"
    exit 1
  fi
  echo "golden: kept replay $(basename "$replay"): $(grep '^replay:' <<<"$result")"
done
