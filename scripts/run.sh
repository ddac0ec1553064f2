#!/usr/bin/env bash
# Builds the desktop program and starts it on a scratch copy of the 1995
# sample season, so the repository's copy is never changed.
# Extra arguments go to the program (e.g. -platform offscreen).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ -f "$ROOT/scripts/setup.sh" ]; then
    bash "$ROOT/scripts/setup.sh"
else
    as_root() {
        if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
    }
    packages="cmake ninja-build g++ qt6-base-dev libinih-dev fonts-liberation xdg-utils"
    missing=""
    for pkg in $packages; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing="$missing $pkg"
    done
    if [ -n "$missing" ]; then
        echo "Installing:$missing"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        # shellcheck disable=SC2086
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
    fi
fi

cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$ROOT/build" --target kestrel

SEASON=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-season.XXXXXX")
cp "$ROOT/examples/season-1995/KESTREL.INI" "$SEASON/"
echo "Season folder: $SEASON"
exec "$ROOT/build/kestrel" --season-dir "$SEASON" "$@"
