#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets in build/, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quorvel_install_missing "${QUORVEL_PLAY_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(quorvel_jobs)" --target quorvel quorvel_assets
exec ./build/quorvel
