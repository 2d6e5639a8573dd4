#!/usr/bin/env bash
# Two copies of quorvel-sim on one fresh data folder, ROUNDS times: the
# built-in player clears the stage at seeds 1 and 2, both started together,
# and both keep their game with Left Ctrl on the results screen. A round is
# lost when a kept replay is missing or best.qrp is not the better game.
#   scripts/two-copies-rounds.sh [SIM] [ROUNDS]
set -euo pipefail
sim=${1:-build/quorvel-sim} rounds=${2:-20}
build=$(cd "$(dirname "$sim")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-rounds-XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
printf '0 11800 AUTO\n11850 11850 LCTRL\n' >"$work/keys.txt"
for seed in 1 2; do
  mkdir "$work/copy$seed"
  ln -s "$build/item" "$build/story(0).csv" "$build/story(0).en.csv" "$work/copy$seed/"
done
run() {  # run SEED: one copy's game, its own replay kept in copy$SEED/game.qrp
  "$sim" --no-render --dir "$work/copy$1" --data "$work/data" --seed "$1" --frames 11900 \
    --input "$work/keys.txt" --record "$work/copy$1/game.qrp" >/dev/null 2>&1
}
kept_lost=0 best_wrong=0
for round in $(seq 1 "$rounds"); do
  rm -rf "$work/data"
  run 1 & first=$!
  run 2
  wait "$first"
  one=$(sha1sum <"$work/copy1/game.qrp") two=$(sha1sum <"$work/copy2/game.qrp")
  kept=$(cat "$work"/data/replays/save*.qrp 2>/dev/null | wc -c)
  want=$(($(wc -c <"$work/copy1/game.qrp") + $(wc -c <"$work/copy2/game.qrp")))
  slots=""
  for f in "$work"/data/replays/save*.qrp; do slots+="$(sha1sum <"$f") "; done
  if [[ $kept -ne $want || $slots != *"$one"* || $slots != *"$two"* ]]; then
    kept_lost=$((kept_lost + 1))
  fi
  # The better game: the larger score in the replay header (the 4 bytes at 28).
  score() { od -An -t d4 -j 28 -N 4 "$1" | tr -d ' '; }
  better=$work/copy1/game.qrp
  [[ $(score "$work/copy2/game.qrp") -gt $(score "$work/copy1/game.qrp") ]] && better=$work/copy2/game.qrp
  cmp -s "$better" "$work/data/replays/best.qrp" || best_wrong=$((best_wrong + 1))
done
echo "rounds=$rounds kept_replay_lost=$kept_lost best_not_the_better=$best_wrong"
