#!/usr/bin/env bash
# Records the golden runs under tests/golden/ again with the current build and content, after a
# change of the game's behaviour that is meant. Each file keeps its inputs, seed and options;
# its results, fingerprints and the .expected list beside it are written anew. A golden run
# made from steps (tools/golden/make_<name>.py) is made from them again instead, so that its
# taps that are counted from a run's results follow those results. Review the difference of
# the .expected files before committing them.
#   tools/update-golden.sh [BUILD_DIR]     (default: build; the program is built first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target cryptrail > /dev/null
program="$build/platform/desktop/cryptrail"
for golden in "$root"/tests/golden/*.replay; do
  name="$(basename "$golden" .replay)"
  maker="$root/tools/golden/make_${name//-/_}.py"
  if [[ -f "$maker" ]]; then
    python3 "$maker" --record "$build" > /dev/null || {
      echo "update-golden: $golden could not be made from its steps" >&2
      exit 1
    }
    echo "update-golden: $name.replay: $(grep -c '' "${golden%.replay}.expected") results" \
      "(from its steps)"
    continue
  fi
  fresh="$(mktemp "${golden}.XXXXXX")"
  output="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    "$program" --headless --no-render --replay "$golden" --record "$fresh" 2> /dev/null)" || {
    rm -f "$fresh"
    echo "update-golden: $golden could not be played" >&2
    exit 1
  }
  mv "$fresh" "$golden"
  echo "$output" | sed -n 's/^recorded //p' > "${golden%.replay}.expected"
  echo "update-golden: $(basename "$golden"): $(grep -c '' "${golden%.replay}.expected") results"
done
