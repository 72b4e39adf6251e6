#!/usr/bin/env bash
# Builds the game's page for the browser in build-web/ (index.html, carwash.js, carwash.wasm and
# carwash.data, the packed assets). With --serve [PORT], then serves it on this machine only
# (http://127.0.0.1:PORT/, 8000 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
port=8000
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      serve=1
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then
        port=$2
        shift
      fi
      ;;
    *)
      echo "usage: $0 [--serve [PORT]]" >&2
      exit 2
      ;;
  esac
  shift
done

bash scripts/web-deps.sh
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build_dir=${BUILD_DIR:-build-web}
emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j"${CARWASH_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"
echo "The page: $build_dir/index.html"

if [ "$serve" -eq 1 ]; then
  echo "Serving http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build_dir"
fi
