#!/usr/bin/env bash
# Pictures drawn by one build are the same bytes in another: the Linux
# driver and the other build's draw the built-in player's run (seed 1) and
# write the pictures of the title, the dialogue, the early waves, the stage
# card, the boss's entry and its first phase (the game's own PNG writer);
# each pair must be byte for byte the same.
#   tests/pictures_across.sh LINUX_SIM WHERE OTHER_SIM...
set -euo pipefail
linux_sim="$1" where="$2"
shift 2
other_sim=("$@")
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-pictures-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
passes=(8 60 440 700 1250 1700)
for build in linux other; do
  mkdir -p "$scratch/$build"
  shots=()
  for pass in "${passes[@]}"; do shots+=(--shot "$pass:$scratch/$build/$pass.png"); done
  if [ "$build" = linux ]; then sim=("$linux_sim"); else sim=("${other_sim[@]}"); fi
  "${sim[@]}" --autoplay --seed 1 --frames 1701 "${shots[@]}" >/dev/null
done
differ=0
for pass in "${passes[@]}"; do
  if [ ! -s "$scratch/other/$pass.png" ]; then
    echo "pictures: pass $pass: no picture drawn $where"
    differ=1
  elif ! cmp -s "$scratch/linux/$pass.png" "$scratch/other/$pass.png"; then
    echo "pictures: pass $pass: the picture drawn $where differs from Linux's"
    differ=1
  fi
done
[ "$differ" -eq 0 ] || exit 1
echo "pictures: passes ${passes[*]} drawn $where are Linux's, byte for byte"
