#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game. Extra arguments go to the program, e.g.
#   tools/run-game.sh --headless --frames 400
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$root/build" --target cryptrail
exec "$root/build/platform/desktop/cryptrail" "$@"
