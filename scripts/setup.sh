#!/bin/sh
# Installs the Debian packages Kestrel needs; skips what is installed already.
#   scripts/setup.sh          packages to build and run the program and its benchmarks
#   scripts/setup.sh test     also what the tests need (sanitizers, fuzzer, printing, PDF tools, lintian)
#   scripts/setup.sh package  only what the Debian package's build needs, and lintian
set -eu

PACKAGE="g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev scdoc dpkg-dev libcpp-httplib-dev libssl-dev libqrencode-dev"
BUILD="$PACKAGE libinih-dev libxcb1-dev fonts-liberation xdg-utils"
TEST="clang openssl libclang-rt-14-dev xvfb xauth imagemagick poppler-utils cups cups-client cups-bsd printer-driver-cups-pdf desktop-file-utils appstream shared-mime-info lintian tidy chromium chromium-driver python3-selenium"

case "${1:-}" in
    test) wanted="$BUILD $TEST" ;;
    package) wanted="$PACKAGE lintian" ;;
    *) wanted=$BUILD ;;
esac

missing=""
for pkg in $wanted; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
echo "Installing:$missing"
as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
