#!/usr/bin/env bash
# Lists the layers of src/layers.txt, lowest first, and checks every #include "..." under src/
# against them: a file may include headers of its own layer and of the layers it may use (and
# what those may use), never one of a layer above or beside it. Also fails on a folder that no
# layer owns, an include that climbs out with "..", and an include that names no file under src/.
# The build enforces the same table through each library's include root; this check needs no
# build and names every offending line at once.
#
#   bash scripts/check_layers.sh              list, then check (status 1 on a fault)
#   bash scripts/check_layers.sh --quiet      check only
#   bash scripts/check_layers.sh --src DIR    check another tree (DIR/layers.txt; the script's tests)
set -euo pipefail
cd "$(dirname "$0")/.."

quiet=0
src=src
while [ $# -gt 0 ]; do
  case "$1" in
    --quiet) quiet=1 ;;
    --src) src="${2:?--src needs a folder}"; shift ;;
    *) echo "check_layers: unknown option $1 (try --quiet or --src DIR)" >&2; exit 2 ;;
  esac
  shift
done
if [ ! -f "$src/layers.txt" ]; then
  echo "check_layers: $src/layers.txt not found" >&2
  exit 2
fi

files=$(cd "$src" && find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inl' \) | sed 's|^\./||' | sort)
# file <TAB> line number <TAB> included path
includes=""
if [ -n "$files" ]; then
  includes=$(cd "$src" && grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files |
    sed -E 's|^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*|\1\t\2\t\3|' || true)
fi

awk -v quiet="$quiet" -v src="$src" -F'\t' '
function owner(path,   name, best, len) {
  best = ""; len = -1
  for (name in dir) {
    if ((path == dir[name] || index(path, dir[name] "/") == 1) && length(dir[name]) > len) {
      best = name; len = length(dir[name])
    }
  }
  return best
}
function fault(text) { print text > "/dev/stderr"; faults++ }
FNR == 1 { part++ }
part == 1 {
  sub(/#.*/, "")
  n = split($0, f, /[ \t]+/)
  if (n == 0 || (n == 1 && f[1] == "")) next
  start = (f[1] == "") ? 2 : 1
  name = f[start]; folder = f[start + 1]
  if (folder == "") { fault(src "/layers.txt: " name " names no folder"); next }
  if (name in dir) { fault(src "/layers.txt: " name " is listed twice"); next }
  order[++layers] = name; dir[name] = folder; uses[name] = ""; all[name] = ""
  for (i = start + 2; i <= n; i++) {
    u = f[i]
    if (u == "-" || u == "") continue
    if (!(u in dir)) { fault(src "/layers.txt: " name " uses " u ", which is not a layer listed above it"); continue }
    uses[name] = uses[name] " " u
    m = split(u " " all[u], below, " ")
    for (j = 1; j <= m; j++) {
      if (below[j] != "" && !((name, below[j]) in may)) { may[name, below[j]] = 1; all[name] = all[name] " " below[j] }
    }
  }
  next
}
part == 2 { exists[$0] = 1; own = owner($0); if (own == "") unowned[$0] = 1; next }
part == 3 {
  file = $1; line = $2; inc = $3
  from = owner(file)
  if (from == "") next
  if (inc ~ /(^|\/)\.\.(\/|$)/) { fault(src "/" file ":" line ": #include \"" inc "\" climbs out of its folder; write it from src/"); next }
  if (!(inc in exists)) {
    d = file; sub(/[^\/]*$/, "", d)
    if ((d inc) in exists) { fault(src "/" file ":" line ": #include \"" inc "\" is relative to its folder; write it from src/ (\"" d inc "\")") }
    else { fault(src "/" file ":" line ": #include \"" inc "\" names no file under " src "/") }
    next
  }
  to = owner(inc)
  if (to != from && !((from, to) in may)) {
    allowed = ""
    for (i = 1; i <= layers; i++) if ((from, order[i]) in may) allowed = allowed " " order[i]
    fault(src "/" file ":" line ": layer " from " may not include " inc " (layer " to "); " from " may use:" (allowed == "" ? " nothing" : allowed))
  }
  next
}
END {
  for (file in unowned) fault(src "/" file ": no layer of src/layers.txt owns its folder")
  if (!quiet) {
    printf "%-18s %-28s %s\n", "layer", "folder", "may use (directly)"
    for (i = 1; i <= layers; i++) {
      name = order[i]
      printf "%-18s %-28s %s\n", name, src "/" dir[name], (uses[name] == "" ? " -" : uses[name])
    }
  }
  if (faults) { printf "check_layers: %d fault(s); see the lines above\n", faults > "/dev/stderr"; exit 1 }
  if (!quiet) print "check_layers: every include stays in its layer or below it"
}
' "$src/layers.txt" <(printf '%s\n' "$files") <(printf '%s\n' "$includes")
