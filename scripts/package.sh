#!/bin/sh
# Builds the Debian package as a package build does: Debian's hardening
# flags, no tests or benchmarks (so none of their dependencies), then checks
# it with lintian, which must report no error and no warning.
# Usage: scripts/package.sh [build folder]     (the .deb lands in that folder)
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-deb}

scripts/setup.sh package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=None -DKESTREL_TESTS=OFF -DKESTREL_BENCH=OFF
cmake --build "$BUILD_DIR"
(cd "$BUILD_DIR" && cpack -G DEB)

deb=$(ls "$BUILD_DIR"/kestrel_*.deb)
rc=0
report=$(lintian --fail-on error,warning "$deb" 2>&1) || rc=$?
# Root is what CI runs as; lintian's remark about it is no finding.
printf '%s\n' "$report" | grep -v 'running with root privileges' || true
if [ "$rc" -ne 0 ]; then
    echo "lintian reports errors or warnings for $deb" >&2
    exit 1
fi
echo "Package: $deb"
