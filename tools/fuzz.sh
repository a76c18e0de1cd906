#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz/, clang with ASan + UBSan) in one tree and runs them side
# by side, each for SECONDS seconds, seeded with the shipped content. Each target's corpus is
# kept in BUILD_DIR/corpus/TARGET and grows from run to run; findings land in
# BUILD_DIR/artifacts. Exits 77 (skipped) when clang or its fuzzer runtime is missing.
#   tools/fuzz.sh [SECONDS] [BUILD_DIR]       e.g. tools/fuzz.sh 3600 for a long run
#   FUZZ_JOBS=N     targets run at once (default: the number of processors)
#   FUZZ_TARGETS="a b"  only these targets
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-5}"
build="${2:-$root/build-fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"

cxx="$(command -v clang++ || command -v clang++-14 || true)"
cc="$(command -v clang || command -v clang-14 || true)"
if [[ -z "$cxx" || -z "$cc" ]]; then
  echo "fuzz: clang not found, skipped"
  exit 77
fi
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' \
  > "$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address "$probe/probe.cpp" -o "$probe/probe" 2> "$probe/log"; then
  echo "fuzz: clang has no libFuzzer runtime (libclang-rt-dev), skipped"
  exit 77
fi

# One tree for every target: the game is compiled once, and a second run only relinks what
# changed.
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" > /dev/null
fi
# Ninja re-runs the configuration when fuzz/CMakeLists.txt changed, so the list is current.
ninja -C "$build" build.ninja > /dev/null
if [[ -n "${FUZZ_TARGETS:-}" ]]; then
  read -r -a targets <<< "$FUZZ_TARGETS"
else
  mapfile -t targets < "$build/fuzz-targets.txt"
fi
ninja -C "$build" -j "$jobs" "${targets[@]}" > "$build/build.log" || {
  tail -n 40 "$build/build.log"
  exit 1
}

# The shipped content each target starts from, besides its committed corpus (fuzz/corpus).
seed() {  # seed TARGET FILE...
  local dir="$build/seeds/$1"
  shift
  for file in "$@"; do
    [[ -f "$file" ]] && cp "$file" "$dir/"
  done
  return 0
}
make_seeds() {  # make_seeds TARGET
  local target="$1" dir="$build/seeds/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  case "$target" in
    achievement_table_fuzzer) seed "$target" "$root/Resources/Data/Achievement.json" ;;
    table_*_fuzzer)
      local want="${target#table_}"
      want="${want%_fuzzer}"
      for file in "$root"/Resources/Data/*.json; do
        local name
        name="$(basename "$file" .json)"
        [[ "${name,,}" == "$want" ]] && seed "$target" "$file"
      done
      ;;
    layout_fuzzer) seed "$target" "$root"/Resources/UI/*.csb ;;
    sheet_fuzzer) seed "$target" "$root"/Resources/UI/*.plist ;;
    picture_fuzzer) seed "$target" "$root"/Resources/*/*.png ;;
    font_fuzzer) seed "$target" "$root"/Resources/Font/*.ttf ;;
    replay_file_fuzzer)
      # Each golden run twice: as it is, and behind the byte that asks for its checksum fixed.
      for file in "$root"/tests/golden/*.replay; do
        [[ -f "$file" ]] || continue
        { printf '\0'; cat "$file"; } > "$dir/$(basename "$file")"
        { printf '\1'; cat "$file"; } > "$dir/fixed-$(basename "$file")"
      done
      ;;
    text_fuzzer)
      # Each text of the text table, behind the four bytes that choose the style.
      if command -v python3 > /dev/null; then
        python3 - "$root/Resources/Data/Text.json" "$dir" <<'PY'
import json, sys
rows = json.load(open(sys.argv[1], encoding="utf-8"))
for i, row in enumerate(rows):
    for key, value in row.items():
        if isinstance(value, str) and value:
            name = "%s/text-%d-%s" % (sys.argv[2], i, key)
            open(name, "wb").write(bytes([24, i % 4, i % 3, 255]) + value.encode("utf-8"))
PY
      fi
      ;;
  esac
}

run_target() {  # run_target TARGET: runs one target; its status is its exit code
  local target="$1"
  local corpus="$build/corpus/$target"
  local scratch="$build/tmp/$target"
  mkdir -p "$corpus" "$build/artifacts"
  make_seeds "$target"
  local inputs=("$corpus" "$build/seeds/$target")
  [[ -d "$root/fuzz/corpus/$target" ]] && inputs+=("$root/fuzz/corpus/$target")
  # The target's scratch directories go here, so that none is left in the system's /tmp.
  rm -rf "$scratch"
  mkdir -p "$scratch"
  # New inputs go to the first directory only; the seeds are only read.
  if ! TMPDIR="$scratch" "$build/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=1048576 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "${inputs[@]}" > "$build/$target.log" 2>&1; then
    return 1
  fi
  if [[ -n "$(ls -A "$scratch")" ]]; then
    echo "fuzz: $target left files behind in $scratch" >> "$build/$target.log"
    return 2
  fi
  rm -rf "$scratch"
}

echo "fuzz: ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
for target in "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= jobs )); do
    wait -n || true
  done
  # Each run leaves its exit status beside its log.
  (
    code=0
    run_target "$target" || code=$?
    echo "$code" > "$build/$target.status"
  ) &
done
wait
status=0
for target in "${targets[@]}"; do
  if [[ "$(cat "$build/$target.status" 2> /dev/null)" != 0 ]]; then
    echo "fuzz: $target found a problem (log: $build/$target.log):"
    tail -n 40 "$build/$target.log"
    status=1
  fi
done

# Executions, coverage (edges reached, features) and corpus size of every target.
printf '%-28s %12s %8s %8s %8s\n' target executions edges features corpus
for target in "${targets[@]}"; do
  log="$build/$target.log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  cov="$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | cut -d' ' -f2)"
  ft="$(grep -oE 'ft: [0-9]+' "$log" | tail -n 1 | cut -d' ' -f2)"
  files="$(find "$build/corpus/$target" -type f | wc -l)"
  printf '%-28s %12s %8s %8s %8s\n' "$target" "${runs:--}" "${cov:--}" "${ft:--}" "$files"
done
exit "$status"
