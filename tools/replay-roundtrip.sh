#!/usr/bin/env bash
# Records the bot's runs on many seeds and replays each recording with --verify: every one must
# verify. Prints one line per seed and a summary; exits 1 when any seed does not round-trip.
#   tools/replay-roundtrip.sh PROGRAM [SEEDS] [RUNS] [OPTION...]
# (defaults: 20 seeds, 3 runs each); further options go to every recording, e.g.
# `--foresight --frames 1500` for the bot that looks ahead, cut short.
set -uo pipefail
program="$1"
seeds="${2:-20}"
runs="${3:-3}"
shift $(( $# < 3 ? $# : 3 ))
extra=("$@")
work="$(mktemp -d "${TMPDIR:-/tmp}/cryptrail-roundtrip-XXXXXX")"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
failed=0
for seed in $(seq 1 "$seeds"); do
  file="$work/seed-$seed.replay"
  if ! "$program" --headless --no-render --autoplay --runs "$runs" --seed "$seed" \
      ${extra[@]+"${extra[@]}"} --record "$file" > "$work/record-$seed.log" 2>&1; then
    echo "seed $seed: recording failed"; tail -n 20 "$work/record-$seed.log"; failed=1; continue
  fi
  if ! "$program" --headless --no-render --replay "$file" --verify > "$work/verify-$seed.log" 2>&1; then
    echo "seed $seed: does not verify"; grep '^cryptrail: ' "$work/verify-$seed.log"; failed=1
    continue
  fi
  floors="$(sed -n 's/^run [0-9]*: floors \([0-9]*\).*/\1/p' "$work/record-$seed.log" | paste -sd, -)"
  echo "seed $seed: $runs runs verify (floors $floors)"
done
if [[ $failed -ne 0 ]]; then
  echo "roundtrip: some seeds do not replay as recorded"
  exit 1
fi
echo "roundtrip: $seeds seeds, $runs runs each, every recording verifies"
