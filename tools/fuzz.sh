#!/usr/bin/env bash
# Builds the save-file fuzz targets with clang (libFuzzer + ASan + UBSan) and runs each one for
# SECONDS seconds. Exits 77 (skipped) when clang or its fuzzer runtime is missing.
#   tools/fuzz.sh [SECONDS] [BUILD_DIR]      e.g. tools/fuzz.sh 600 for a long run
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-5}"
build="${2:-$root/build-fuzz}"
jobs="${FUZZ_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
targets=(save_container_fuzzer player_data_fuzzer role_ach_data_fuzzer achievement_table_fuzzer
         fb_graph_reader_fuzzer)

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

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" > /dev/null
ninja -C "$build" -j "$jobs" "${targets[@]}"

mkdir -p "$build/artifacts"
status=0
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus; the committed seeds are only read.
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  seeds=()
  [[ -d "$root/fuzz/corpus/$target" ]] && seeds=("$root/fuzz/corpus/$target")
  # The shipped tables are good starting points for the table loader.
  [[ "$target" == achievement_table_fuzzer && -d "$root/Resources/Data" ]] &&
    seeds+=("$root/Resources/Data")
  # The target's scratch directories go here, so that none is left in the system's /tmp.
  scratch="$build/tmp/$target"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  echo "fuzz: $target for ${seconds}s"
  if ! TMPDIR="$scratch" "$build/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$build/artifacts/$target-" \
      "$corpus" "${seeds[@]}" > "$build/$target.log" 2>&1; then
    echo "fuzz: $target found a problem:"
    tail -n 40 "$build/$target.log"
    status=1
  else
    grep -E '^#[0-9]+.*DONE|Done [0-9]+ runs' "$build/$target.log" | tail -n 1 || true
    if [[ -n "$(ls -A "$scratch")" ]]; then
      echo "fuzz: $target left files behind in $scratch"
      status=1
    fi
  fi
  rm -rf "$scratch"
done
exit "$status"
