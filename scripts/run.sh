#!/usr/bin/env bash
# Builds the desktop program and starts it on a scratch copy of the 1995
# sample season, so the repository's copy is never changed.
# Extra arguments go to the program (e.g. -platform offscreen).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$ROOT/scripts/setup.sh"

cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$ROOT/build" --target kestrel

SEASON=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-season.XXXXXX")
cp "$ROOT/examples/season-1995/KESTREL.INI" "$SEASON/"
echo "Season folder: $SEASON"
exec "$ROOT/build/kestrel" --season-dir "$SEASON" "$@"
