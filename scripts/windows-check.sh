#!/usr/bin/env bash
# The Windows build end to end: the libraries cross-built
# (scripts/windows-deps.sh, cached), the `windows` preset configured and
# built (quorvel.exe, quorvel-sim.exe, the zip and the
# installer), and its tests run under Wine: the golden runs, the game in a
# private X server, the zip from a folder of its own, replays across the
# Linux and the Windows build (when build/quorvel-sim is there: run after
# ./test.sh), and the check that every program needs only Windows' DLLs.
# Each stage's time is printed, and the whole. CI runs it (.ci/run).
set -euo pipefail
# Wine names the Japanese asset files in the locale's character set, and the
# zip and the installer name them too: a UTF-8 locale whatever the caller's.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
source scripts/setup.sh
started=$(date +%s)
stage_start=$started
stage() {
  local now
  now=$(date +%s)
  echo "windows-check: $1 in $((now - stage_start)) s"
  stage_start=$now
}
quorvel_install_missing "${QUORVEL_WINDOWS_PACKAGES[@]}" "${QUORVEL_WINDOWS_TEST_PACKAGES[@]}"
stage "packages"
scripts/windows-deps.sh
stage "the libraries (scripts/windows-deps.sh)"
jobs="${QUORVEL_JOBS:-$(quorvel_jobs)}"
werror=()
[ "${CI:-}" = "true" ] && werror=(-DQUORVEL_WERROR=ON)
mkdir -p build-windows
log=build-windows/windows-check.log
echo "Configuring and building the windows preset (log: $log)"
if ! { cmake --preset windows "${werror[@]}" && cmake --build --preset windows -j"$jobs" &&
  cmake --build --preset windows --target windows_zip windows_installer; } >"$log" 2>&1; then
  echo "windows-check: the windows preset did not build; the end of its log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
stage "the windows preset built"
ctest --preset windows -j"$jobs"
stage "its tests under Wine"
echo "windows-check: $(($(date +%s) - started)) s in all"
