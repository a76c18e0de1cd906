#!/usr/bin/env bash
# Instructions per step of the game benchmark's timed run, counted by callgrind: the physics
# part of each game step and each step of the same world in plain Chipmunk, for the team sizes
# given (default 1 5 20 100). Repeatable where wall-clock time is not.
#
#   tools/bench/step-instructions.sh [BUILD_DIR] [TEAM...]
set -euo pipefail

build=${1:-build}
shift || true
teams=("$@")
[ ${#teams[@]} -eq 0 ] && teams=(1 5 20 100)
bench="$build/bench/Game/game_bench"
[ -x "$bench" ] || { echo "step-instructions: no $bench (build the Release tree)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "step-instructions: valgrind is missing" >&2; exit 2; }

out=$(mktemp -d /tmp/cryptrail-step-instructions-XXXXXX)
trap 'rm -rf "$out"' EXIT
printf '%5s | %10s %10s %10s | %10s %10s %10s | %6s %6s\n' team "game med" "game mean" "game p99" \
  "plain med" "plain mean" "plain p99" "ratio" "mean r"
for team in "${teams[@]}"; do
  rm -f "$out"/cg*
  GAME_BENCH_CALLGRIND=1 valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$out/cg" "$bench" --benchmark_filter="/$team/" >/dev/null 2>&1
  python3 - "$out" "$team" <<'PY'
import glob, statistics, sys
out, team = sys.argv[1], sys.argv[2]
sides = {"game physics": [], "plain": []}
for name in sorted(glob.glob(out + "/cg.*"), key=lambda n: int(n.rsplit(".", 1)[1])):
    side, total = None, None
    with open(name) as f:
        for line in f:
            if line.startswith("desc: Trigger: Client Request: "):
                side = line[len("desc: Trigger: Client Request: "):].strip()
            elif line.startswith("summary:") or line.startswith("totals:"):
                total = int(line.split()[1])
    if side in sides:
        sides[side].append(total or 0)
def figures(v):
    v = sorted(v)
    return v[len(v) // 2], sum(v) / len(v), v[int(0.99 * (len(v) - 1))]
g, p = figures(sides["game physics"]), figures(sides["plain"])
print("%5s | %10d %10.0f %10d | %10d %10.0f %10d | %6.3f %6.3f" %
      (team, g[0], g[1], g[2], p[0], p[1], p[2], g[0] / p[0], g[1] / p[1]))
PY
done
