#!/usr/bin/env bash
# Runs a command in a window on a private X server of its own: Xvfb (screen
# QUORVEL_XVFB_SCREEN, default 1024x768x24; Mesa's llvmpipe for a graphics
# driver if one is asked for), SDL on its x11 driver and silent audio, whatever the caller's
# environment says (the test runs export SDL_VIDEODRIVER=dummy). The server is
# stopped again however the command ends; its exit code is the command's.
#   tests/run_in_xvfb.sh build/quorvel-sim --golden ... --window
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
  echo "run_in_xvfb.sh: Xvfb is missing (apt-get install xvfb; scripts/setup.sh installs it)" >&2
  exit 1
fi
scratch="$(mktemp -d)"
# -noreset: a test that ends the platform and starts it again leaves the
# server without clients for a moment, and a server that resets then refuses
# the next connection while it does.
Xvfb -displayfd 3 -screen 0 "${QUORVEL_XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
  3>"$scratch/display" 2>"$scratch/xvfb.log" &
server=$!
stop() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap stop EXIT
# The server writes its display number once it accepts clients.
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run_in_xvfb.sh: Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! [ -s "$scratch/display" ]; then
  echo "run_in_xvfb.sh: Xvfb gave no display within 10 s" >&2
  exit 1
fi
display=":$(head -n 1 "$scratch/display")"
# On a loaded machine the server may name its display a moment before it
# takes clients: wait (up to 10 s) until one connects.
for _ in $(seq 100); do
  xdpyinfo -display "$display" >/dev/null 2>&1 && break
  sleep 0.1
done
status=0
env DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe "$@" || status=$?
exit "$status"
