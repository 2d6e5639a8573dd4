#!/usr/bin/env bash
# Plays every replay of a folder back and fails unless each follows its game
# at every checkpoint: replays recorded on other machines, which must play the
# same game here.
#   replay_files_run.sh QUORVEL_SIM FOLDER
# QUORVEL_RUNNER, when set, goes before each run of the driver (the emulator
# of a cross build).
set -euo pipefail
read -r -a runner <<<"${QUORVEL_RUNNER:-}"
sim=("${runner[@]}" "$1") folder=$2
shopt -s nullglob
files=("$folder"/*.qrp)
if [ ${#files[@]} -eq 0 ]; then
  echo "no replays in $folder"
  exit 1
fi
failed=0
for f in "${files[@]}"; do
  if out=$("${sim[@]}" --no-render --replay "$f" 2>&1) && grep -q '^replay: MATCH' <<<"$out"; then
    echo "$(basename "$f"): $(grep '^replay:' <<<"$out")"
  else
    echo "$(basename "$f") does not follow its game: $(grep '^replay:' <<<"$out" || tail -3 <<<"$out")"
    failed=1
  fi
done
exit "$failed"
