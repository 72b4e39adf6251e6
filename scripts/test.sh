#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/check_layers.sh
# CI builds with warnings as errors: a warning that slips in fails the run instead of piling up.
export CMAKE_ARGS="-DCARWASH_WERROR=ON ${CMAKE_ARGS:-}"
bash scripts/build.sh
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" --timeout 300
