#!/usr/bin/env bash
# Runs a Windows program under Wine in a Wine prefix of its own (made on the
# first run; Mono and Gecko, which Wine would offer to download, left out),
# on SDL's windows driver, with Wine's own messages off; waits until that
# prefix's Wine server has ended, so nothing of Wine outlives the run (and
# the X server run_in_xvfb.sh stops after it). Its exit code is the program's.
#   tests/windows/run_under_wine.sh WINE WINEPREFIX PROGRAM.exe [ARG...]
set -euo pipefail
wine="$1" prefix="$2"
shift 2
# Wine turns Unix file names into Windows ones in the locale's character set:
# the asset names are Japanese UTF-8, so a UTF-8 locale whatever the caller's.
export LC_ALL=C.UTF-8
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_VIDEODRIVER=windows
mkdir -p "$prefix"
status=0
"$wine" "$@" || status=$?
wineserver -w || true
exit "$status"
