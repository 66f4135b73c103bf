#!/usr/bin/env bash
# Builds both programs for 64-bit Windows on Debian 12, and packs them:
#   scripts/windows/build.sh
# makes build-windows/anketa-<version>-windows-x64.zip and
# build-windows/anketa-<version>-setup.exe beside the sources, with the
# Windows test programs in build-windows/ (scripts/windows/test.sh runs them).
#
# Qt and the libraries are built once from Debian's own sources into a cache
# outside the tree, ANKETA_WINDOWS_CACHE (~/.cache/anketa-windows by
# default): the first build takes about an hour on two cores, later ones
# reuse it. JOBS sets how many compilers run at once (2).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${ANKETA_WINDOWS_CACHE:-$HOME/.cache/anketa-windows}
build=$root/build-windows
mkdir -p "$cache"

"$here/install-deps.sh"
echo "Qt for Windows (cached in $cache/qt; the first build takes about an hour)"
"$here/build-qt.sh" "$cache"
echo "libzip, libxml2 and libxlsxwriter for Windows (cached in $cache/deps)"
"$here/build-libs.sh" "$cache"

echo "anketa for Windows"
export PKG_CONFIG_LIBDIR=$cache/deps/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
  -DANKETA_WINDOWS_PREFIX="$cache/qt;$cache/deps" -DCMAKE_PREFIX_PATH="$cache/qt;$cache/deps" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DANKETA_TESTS=ON -DANKETA_BENCH=ON -DANKETA_SANITIZE=OFF >/dev/null
nice cmake --build "$build" --parallel "${JOBS:-2}"

# What runs: the programs and every DLL they load, found by following their
# imports through the folders below; Windows' own DLLs are not among them.
stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles"
dll_folders=("$cache/qt/bin" "$cache/deps/bin" /usr/x86_64-w64-mingw32/lib /usr/lib/gcc/x86_64-w64-mingw32/12-posix)
copy_imports() {
  local file=$1 name found folder
  for name in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -e "$stage/$name" ] && continue
    found=""
    for folder in "${dll_folders[@]}"; do
      if [ -f "$folder/$name" ]; then found=$folder/$name; break; fi
    done
    [ -z "$found" ] && continue
    cp "$found" "$stage/$name"
    copy_imports "$stage/$name"
  done
}
cp "$build/anketa.exe" "$build/anketa-report.exe" "$build/anketa-report-window.exe" "$stage/"
cp "$cache/qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$cache/qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
for f in "$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll; do copy_imports "$f"; done
find "$stage" -name '*.dll' -o -name '*.exe' | xargs x86_64-w64-mingw32-strip --strip-unneeded

version=$(sed -n 's/^project(anketa VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
"$here/package.sh" "$stage" "$build" "$version"
