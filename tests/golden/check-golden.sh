#!/usr/bin/env bash
# Replays a golden run with --verify and compares its results with the list beside it.
#   tests/golden/check-golden.sh PROGRAM GOLDEN.replay
# A failure means the game plays differently from when the golden run was recorded. When
# that is meant, record it again: tools/update-golden.sh (see docs/replays.md).
set -uo pipefail
program="$1"
golden="$2"
expected="${golden%.replay}.expected"
output="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  "$program" --headless --no-render --replay "$golden" --verify 2>&1)"
status=$?
if [[ $status -ne 0 ]]; then
  echo "$output" | grep -E '^cryptrail: ' >&2
  echo "golden: $golden does not verify (exit $status); if the change is meant: tools/update-golden.sh" >&2
  exit 1
fi
if ! diff -u "$expected" <(echo "$output" | sed -n 's/^verified //p') >&2; then
  echo "golden: $expected does not list the results $golden holds; tools/update-golden.sh writes both" >&2
  exit 1
fi
echo "golden: $(basename "$golden") verifies: $(grep -c '' "$expected") results as recorded"
