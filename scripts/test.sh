#!/bin/sh
# Builds Kestrel and runs every test. Usage: scripts/test.sh [build folder]
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-tests}

scripts/setup.sh test

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTREL_WERROR=ON
cmake --build "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure
