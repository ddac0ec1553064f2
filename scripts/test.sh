#!/bin/sh
# Builds Kestrel and runs every test. Usage: scripts/test.sh [build folder]
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-tests}

scripts/setup.sh test
# The printer tests print through a local CUPS-PDF queue.
scripts/cups-test-setup.sh >/dev/null

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure
