#!/usr/bin/env bash
# The portable zip unpacked in a folder of its own (a name with a space and
# Japanese in it) plays a golden run there under Wine, reading its item/
# beside it; portable.txt is in it, so the game keeps the player's files
# beside itself.
# The golden run is played from the source folder, where its key script is.
#   tests/windows/zip_runs_anywhere.sh WINE ZIP SOURCE_DIR GOLDEN_NAME
set -euo pipefail
wine="$1" zip="$2" source_dir="$3" golden="tests/golden/$4.golden"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-zip-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
place="$scratch/ゲーム フォルダ"
mkdir -p "$place"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$place"
folder="$(find "$place" -mindepth 1 -maxdepth 1 -type d)"
[ -f "$folder/portable.txt" ] || { echo "zip_runs_anywhere: no portable.txt in the zip" >&2; exit 1; }
(cd "$source_dir" && "$wine" "$folder/quorvel-sim.exe" --golden "$golden" --golden-out "$scratch/diff")
echo "zip: quorvel-sim.exe ran from $(basename "$place")/$(basename "$folder"), its item/ beside it"
