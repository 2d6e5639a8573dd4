#!/usr/bin/env bash
# A replay recorded by one build plays back in the other, both ways: the
# Linux driver records a run of the built-in player and the Windows driver
# under Wine checks it at every checkpoint, then the other way round.
#   tests/windows/replay_across.sh LINUX_SIM WINE WINDOWS_SIM
set -euo pipefail
linux_sim="$1" wine="$2" windows_sim="$3"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-across-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
run=(--no-render --autoplay --seed 7 --frames 4000)
"$linux_sim" "${run[@]}" --record "$scratch/linux.qrp" >/dev/null
"$wine" "$windows_sim" "${run[@]}" --record "$scratch/windows.qrp" >/dev/null
# A replay holds the day it was made: the files differ in that alone, so
# each is checked by playing it back, never by its bytes.
linux_result=$("$wine" "$windows_sim" --no-render --replay "$scratch/linux.qrp")
windows_result=$("$linux_sim" --no-render --replay "$scratch/windows.qrp")
echo "recorded on Linux, played under Wine: $(grep '^replay:' <<<"$linux_result")"
echo "recorded under Wine, played on Linux: $(grep '^replay:' <<<"$windows_result")"
