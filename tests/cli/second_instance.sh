#!/usr/bin/env bash
# Two games on one data folder (used by CMakeLists.txt): second_instance.sh CARWASH FOLDER
# The first game runs on FOLDER; a second one started on it meanwhile must stop at once with a
# non-zero status and say that the folder is in use, naming the first game's process. Once the
# first has ended, the folder is free again.
set -uo pipefail
carwash=$1
folder=$2
rm -rf "$folder"
mkdir -p "$(dirname "$folder")"
first_log=$(mktemp)
first=
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -f "$first_log"' EXIT

fail() {
  echo "second_instance.sh: $*"
  echo "--- the first game's output ---"
  tail -20 "$first_log"
  exit 1
}

"$carwash" --headless --frames 0 --data-dir "$folder" >"$first_log" 2>&1 &
first=$!
for _ in $(seq 400); do
  grep -q "Data folder: " "$first_log" && break
  kill -0 "$first" 2>/dev/null || fail "the first game ended before it held the folder"
  sleep 0.05
done
grep -q "Data folder: " "$first_log" || fail "the first game did not take the folder within 20 s"

second_out=$(timeout 60 "$carwash" --headless --frames 60 --data-dir "$folder" 2>&1)
status=$?
echo "$second_out" | tail -3
[ $status -ne 0 ] || fail "the second game ended with status 0"
[ $status -ne 124 ] || fail "the second game did not stop"
grep -q "is in use by another running copy of the game (process $first)" <<<"$second_out" ||
  fail "the second game did not say that the folder is in use by process $first"

kill "$first"
wait "$first" 2>/dev/null
first=
timeout 60 "$carwash" --headless --frames 30 --data-dir "$folder" >/dev/null 2>&1 ||
  fail "the folder was not free once the first game had ended"
echo "second_instance.sh: the second game was refused while the first ran, and the folder was free after"
