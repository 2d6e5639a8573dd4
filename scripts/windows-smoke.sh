#!/usr/bin/env bash
# The Windows build so far, end to end: the libraries cross-built
# (scripts/windows-deps.sh, cached), the `windows` preset configured and
# built (the libraries' smoke test alone for now), and its tests run: the
# smoke test under Wine in a private X server, and the check that it needs
# no DLL but Windows' own. Not in CI yet.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
quorvel_install_missing "${QUORVEL_WINDOWS_PACKAGES[@]}" "${QUORVEL_WINDOWS_TEST_PACKAGES[@]}"
scripts/windows-deps.sh
mkdir -p build-windows
log=build-windows/windows-smoke.log
echo "Configuring and building the windows preset (log: $log)"
if ! { cmake --preset windows && cmake --build --preset windows -j"${QUORVEL_JOBS:-$(quorvel_jobs)}"; } \
  >"$log" 2>&1; then
  echo "windows-smoke: the windows preset did not build; the end of its log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
ctest --preset windows
