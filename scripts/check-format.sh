#!/usr/bin/env bash
# The house formatting: clang-format-14 with .clang-format over the game, its
# tools, tests and benchmarks. Fails, naming each line, on code it would
# change; `--fix` rewrites the files instead. Tables laid out by hand sit
# between "// clang-format off" and "// clang-format on".
set -euo pipefail
cd "$(dirname "$0")/.."
# Pinned by name: other versions break lines differently.
CLANG_FORMAT=clang-format-14
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "check-format: $CLANG_FORMAT is missing (Debian package clang-format-14)" >&2
  exit 2
fi
mapfile -t files < <(find src tools tests bench -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort)
if [ "${1:-}" = "--fix" ]; then
  "$CLANG_FORMAT" -i "${files[@]}"
  exit 0
fi
if ! "$CLANG_FORMAT" --dry-run --Werror "${files[@]}"; then
  echo "check-format: run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
