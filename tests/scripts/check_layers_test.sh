#!/usr/bin/env bash
# Checks scripts/check_layers.sh on small trees of its own: each case is a layer table and a few
# headers, and the status and message the script must give for them.
set -uo pipefail
cd "$(dirname "$0")/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# tree NAME TABLE FILE=TEXT...: a fresh tree with the table and the files.
tree() {
  local dir="$work/$1"
  shift
  mkdir -p "$dir"
  printf '%b' "$1" >"$dir/layers.txt"
  shift
  for spec in "$@"; do
    mkdir -p "$dir/$(dirname "${spec%%=*}")"
    printf '%s\n' "${spec#*=}" >"$dir/${spec%%=*}"
  done
  echo "$dir"
}

# expect NAME STATUS PATTERN DIR: the script's status on DIR and a line of its output.
expect() {
  local out status
  out=$(bash scripts/check_layers.sh --quiet --src "$4" 2>&1)
  status=$?
  if [ "$status" -ne "$2" ] || ! grep -qE "$3" <<<"$out"; then
    echo "FAIL $1: status $status (wanted $2), output:"
    echo "$out" | sed 's/^/    /'
    failed=1
  else
    echo "ok   $1"
  fi
}

table='low  low  -\nmid  mid  low\ntop  top  mid\nside side low\n'

expect "a clean tree passes, a layer sees what its uses see" 0 "^$" "$(tree clean "$table" \
  'low/a.h=// nothing' 'mid/b.h=#include "low/a.h"' 'top/c.h=#include "low/a.h"' 'top/d.cpp=#include "mid/b.h"')"
expect "an include of a higher layer fails" 1 'low/a.h:1: layer low may not include mid/b.h' "$(tree up "$table" \
  'low/a.h=#include "mid/b.h"' 'mid/b.h=// nothing')"
expect "an include of a layer beside fails" 1 'layer side may not include mid/b.h \(layer mid\); side may use: low' \
  "$(tree beside "$table" 'low/a.h=// nothing' 'mid/b.h=// nothing' 'side/s.h=#include "mid/b.h"')"
expect "a nested layer is a layer of its own" 1 'layer low may not include low/inner/i.h' "$(tree nested \
  'low low -\ninner low/inner low\n' 'low/a.h=#include "low/inner/i.h"' 'low/inner/i.h=#include "low/a.h"')"
expect "an include relative to its folder fails" 1 'is relative to its folder' "$(tree relative "$table" \
  'low/a.h=// nothing' 'low/b.h=#include "a.h"')"
expect "an include that climbs out fails" 1 'climbs out of its folder' "$(tree climb "$table" \
  'low/a.h=// nothing' 'mid/b.h=#include "../low/a.h"')"
expect "an include of nothing fails" 1 'names no file' "$(tree missing "$table" 'low/a.h=#include "low/gone.h"')"
expect "a folder no layer owns fails" 1 'stray/x.h: no layer' "$(tree stray "$table" 'stray/x.h=// nothing')"
expect "a layer may only use layers above it in the table" 1 'which is not a layer listed above it' \
  "$(tree loop 'low low mid\nmid mid low\n' 'low/a.h=// nothing')"

exit $failed
