#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the native tests,
# then the browser build and its test in headless Chromium (scripts/web-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/check_layers.sh
# CI builds with warnings as errors: a warning that slips in fails the run instead of piling up.
export CMAKE_ARGS="-DCARWASH_WERROR=ON ${CMAKE_ARGS:-}"
bash scripts/build.sh
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure -j"$(nproc)" --timeout 300)
# Then the browser build and its test in a real browser, a step of its own (CARWASH_SKIP_WEB=1
# leaves it out).
if [ "${CARWASH_SKIP_WEB:-0}" != 1 ]; then
  BUILD_DIR=build-web bash scripts/web-test.sh
fi
