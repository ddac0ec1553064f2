#!/bin/sh
# Fuzzes the season file loading and the pick page's request handling for
# the given number of seconds in all (default 60), half each. Any crash,
# hang, leak or sanitizer report fails.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
half=$(( (seconds + 1) / 2 ))

scripts/setup.sh test
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DKESTREL_GUI=OFF -DKESTREL_BENCH=OFF -DKESTREL_FUZZ=ON -DKESTREL_TESTS=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake --build build-fuzz --target fuzz_season fuzz_pick_page

# The checked-in seeds stay untouched; what the run finds goes to a scratch folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/season" "$work/pick-page"
ASAN_OPTIONS=detect_leaks=1 ./build-fuzz/fuzz/fuzz_season -max_total_time="$half" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "$work/season" tests/fuzz/seeds
ASAN_OPTIONS=detect_leaks=1 ./build-fuzz/fuzz/fuzz_pick_page -max_total_time="$half" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "$work/pick-page" tests/fuzz/pick-page-seeds
