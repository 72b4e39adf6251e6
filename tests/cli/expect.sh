#!/usr/bin/env bash
# Runs one command of the game and checks how it ends (used by the tests in CMakeLists.txt):
#   expect.sh [--fails] [--seconds N] -e REGEX [-e REGEX ...] -- COMMAND [ARGS ...]
# The command must end within N seconds (default 120: a wait for ever is a failure too), end
# with status 0 (or, with --fails, with any other status), and print for every REGEX a line that
# matches it (extended regular expressions, standard output and error together). The end of
# its output is shown when a check fails.
set -uo pipefail

want_failure=0
seconds=120
patterns=()
while [ $# -gt 0 ]; do
  case $1 in
    --fails) want_failure=1; shift ;;
    --seconds) seconds=$2; shift 2 ;;
    -e) patterns+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "expect.sh: unknown option '$1'"; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "expect.sh: no command given"; exit 2; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
timeout "$seconds" "$@" >"$out" 2>&1
status=$?

fail() {
  echo "expect.sh: $*"
  echo "--- the end of the output ---"
  tail -40 "$out"
  exit 1
}
[ $status -ne 124 ] || fail "the command was still running after $seconds s"
if [ $want_failure -eq 1 ]; then
  [ $status -ne 0 ] || fail "the command ended with status 0; a failure was expected"
else
  [ $status -eq 0 ] || fail "the command ended with status $status"
fi
for pattern in "${patterns[@]}"; do
  grep -Eq -- "$pattern" "$out" || fail "no line matches: $pattern"
done
echo "expect.sh: status $status; every pattern matched"
