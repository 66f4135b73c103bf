#!/usr/bin/env bash
# Builds the Debian package anketa_<version>_amd64.deb from the source tree:
# a fresh Release build of the programs, then CPack.
#
#   scripts/package.sh [--reuse] [BUILD_DIR]
#
# BUILD_DIR defaults to build-package/ beside the sources; it is emptied first
# unless --reuse is given (the package test reuses its own build). The path of
# the package is printed on the last line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

reuse=0
if [ "${1:-}" = "--reuse" ]; then reuse=1; shift; fi
build="${1:-$here/build-package}"

"$here/scripts/install-deps.sh"
if [ "$reuse" -eq 0 ]; then rm -rf "$build"; fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DANKETA_TESTS=OFF -DANKETA_SANITIZE=OFF -DANKETA_BENCH=OFF \
  > /dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/anketa_*.deb
(cd "$build" && cpack -G DEB > /dev/null)
ls "$build"/anketa_*_amd64.deb
