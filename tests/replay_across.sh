#!/usr/bin/env bash
# A replay recorded by one build plays back in another, both ways: the
# Linux driver records a run of the built-in player and the other build's
# driver checks it at every checkpoint, then the other way round.
#   tests/replay_across.sh LINUX_SIM WHERE OTHER_SIM...
# WHERE names the other build in the lines ("under Wine", "under node");
# OTHER_SIM is its driver with what runs it ("wine quorvel-sim.exe").
set -euo pipefail
linux_sim="$1" where="$2"
shift 2
other_sim=("$@")
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-across-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
run=(--no-render --autoplay --seed 7 --frames 4000)
"$linux_sim" "${run[@]}" --record "$scratch/linux.qrp" >/dev/null
"${other_sim[@]}" "${run[@]}" --record "$scratch/other.qrp" >/dev/null
# A replay holds the day it was made: the files differ in that alone, so
# each is checked by playing it back, never by its bytes.
linux_result=$("${other_sim[@]}" --no-render --replay "$scratch/linux.qrp")
other_result=$("$linux_sim" --no-render --replay "$scratch/other.qrp")
echo "recorded on Linux, played $where: $(grep '^replay:' <<<"$linux_result")"
echo "recorded $where, played on Linux: $(grep '^replay:' <<<"$other_result")"
