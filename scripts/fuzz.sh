#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/*_fuzz.cpp) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ and runs them, all at the same time, one process
# each, for a number of seconds. Not part of the test run.
#
#   bash scripts/fuzz.sh [seconds] [target...]     defaults: 60, every target
#   bash scripts/fuzz.sh 300 save_loader_fuzz      one target for five minutes
#
# The seed corpus tests/fuzz/corpus/<name>/ is read, never written; the inputs the fuzzer finds
# go to build-fuzz/corpus/<name>/ and are used again by the next run. Each target's output is in
# build-fuzz/logs/<target>.log; a summary is printed at the end. A crash, hang, leak or failed
# check stops that target, leaves the input as build-fuzz/<crash|timeout|leak>-<hash> and makes
# the script end with status 1. Replay one input with
#   ./build-fuzz/save_loader_fuzz build-fuzz/crash-<hash>
#
# Environment: FUZZ_JOBS (build jobs, default 2), FUZZ_MAX_LEN (largest input, default 8192),
# FUZZ_ARGS (more libFuzzer flags, e.g. "-seed=1").
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

# libFuzzer ships with clang's compiler runtime.
if ! command -v clang++ >/dev/null 2>&1 ||
   ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  CARWASH_EXTRA_PACKAGES="clang libclang-rt-dev" bash scripts/deps.sh
fi

# The libraries get coverage instrumentation too (fuzzer-no-link), so the fuzzer sees inside
# the loader and not only the entry point. UndefinedBehaviorSanitizer's "function" check is left
# out: clang 14 cannot emit it for coroutines ("Cannot represent a difference across sections"),
# and the game's routines and tasks are coroutines; every other check of "undefined" stays.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCARWASH_FUZZ=ON -DCARWASH_TESTS=OFF -DCARWASH_BENCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-fuzz -j"${FUZZ_JOBS:-2}" --target "${targets[@]}"

mkdir -p build-fuzz/logs
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
pids=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  mkdir -p "build-fuzz/corpus/$name"
  args=(-max_total_time="$seconds" -max_len="${FUZZ_MAX_LEN:-8192}" -timeout=10 -rss_limit_mb=2048
        -detect_leaks=1 -print_final_stats=1 -artifact_prefix=build-fuzz/)
  if [ -f "tests/fuzz/$name.dict" ]; then
    args+=(-dict="tests/fuzz/$name.dict")
  fi
  # shellcheck disable=SC2206
  args+=(${FUZZ_ARGS:-})
  seeds=()
  if [ -d "tests/fuzz/corpus/$name" ]; then
    seeds=("tests/fuzz/corpus/$name")
  fi
  echo "Running $target for $seconds s (log: build-fuzz/logs/$target.log)"
  "./build-fuzz/$target" "${args[@]}" "build-fuzz/corpus/$name" "${seeds[@]}" \
    >"build-fuzz/logs/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="build-fuzz/logs/$target.log"
  if wait "${pids[$i]}"; then
    result="no faults"
  else
    result="FAULT, see $log"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' <<<"$last")
  artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n1)
  echo "$target: ${runs:-?} runs (${rate:-?}/s), cov ${cov:-?}, ft ${ft:-?}, corpus ${corpus:-?}: $result${artifact:+ (input: $artifact)}"
done
exit $status
