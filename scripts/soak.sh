#!/usr/bin/env bash
# The soak run: the automatic player plays LEVELS levels (300 unless set) from a fresh profile,
# headless, in the AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/). It fails on
# a crash, a leak, a sanitizer report, a level that cannot be won, a wallet that does not add up
# (the final balance against the rewards, bonuses and race coins paid and the prices paid in the
# shop, the garage and for the car's parts), or a side game that a long run never played.
#   bash scripts/soak.sh            # 300 levels
#   LEVELS=50 SEED=9 bash scripts/soak.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export BUILD_DIR=build-asan BUILD_TYPE=RelWithDebInfo CMAKE_ARGS="-DCARWASH_SANITIZE=ON ${CMAKE_ARGS:-}"
bash scripts/build.sh
levels="${LEVELS:-300}"
seed="${SEED:-1}"
data="$(mktemp -d)"
log="${SOAK_LOG:-build-asan/soak.log}"
trap 'rm -rf "$data"' EXIT
start=$(date +%s)
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-asan/carwash --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$data" >"$log" 2>&1 || {
    echo "soak: the run failed; the end of $log:"
    tail -40 "$log"
    exit 1
  }
end=$(date +%s)
won=$(grep -c '^level ' "$log" || true)
summary=$(grep '^autoplay: ' "$log" | tail -1)
echo "$summary"
if [ "$won" -ne "$levels" ]; then
  echo "soak: $won of $levels levels were won"
  exit 1
fi
if ! grep -q 'the wallet adds up' <<<"$summary"; then
  echo "soak: the wallet does not add up"
  exit 1
fi
# A run long enough for the side games plays each of them: the garage, the car and the race.
if [ "$levels" -ge 10 ]; then
  garage=$(grep -c '^garage visit ' "$log" || true)
  car=$(grep -c '^car: ' "$log" || true)
  races=$(grep -c '^race [0-9]' "$log" || true)
  echo "soak: garage visits $garage, car visits $car, races $races"
  if [ "$garage" -eq 0 ] || [ "$car" -eq 0 ] || [ "$races" -eq 0 ]; then
    echo "soak: a side game was never played"
    exit 1
  fi
fi
echo "soak: $levels levels in $((end - start)) s, no sanitizer report (log: $log)"
