#!/usr/bin/env bash
# Builds Qt for Windows once, from Debian's own source of the Qt the Linux
# build uses, into the cache: $CACHE/qt. Called by build.sh; a finished Qt
# (its stamp file) is never rebuilt.
#   scripts/windows/build-qt.sh CACHE
set -euo pipefail
cache=$1
here=$(cd "$(dirname "$0")" && pwd)
prefix=$cache/qt
[ -f "$prefix/.anketa-built" ] && exit 0

src=$cache/src
mkdir -p "$src"
cd "$src"
if [ ! -d qtbase-everywhere-src-6.4.2 ]; then
  [ -f qt6-base_6.4.2+dfsg.orig.tar.xz ] || apt-get source --download-only -qq qt6-base
  tar xf qt6-base_6.4.2+dfsg.orig.tar.xz
fi

# Only what the two programs use: Core, Gui and Widgets with the Windows
# platform plugin and its styles. Qt's bundled zlib, PCRE2, FreeType,
# HarfBuzz and libpng, so that nothing else is needed beside the DLLs.
# Debian's source leaves out wintab, hence no tablet events. OpenGL stays at
# its default: the Windows platform plugin of 6.4 does not build without it.
build=$cache/build/qtbase
rm -rf "$build"
mkdir -p "$build"
cmake -S "$src/qtbase-everywhere-src-6.4.2" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON -DFEATURE_png=ON -DFEATURE_jpeg=OFF \
  -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl_desktop=OFF \
  -DFEATURE_testlib=ON -DFEATURE_widgets=ON \
  -DFEATURE_style_fusion=ON -DFEATURE_style_windows=ON -DFEATURE_style_windowsvista=ON
nice cmake --build "$build" --parallel "${JOBS:-2}"
cmake --install "$build"
touch "$prefix/.anketa-built"
