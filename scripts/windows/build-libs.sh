#!/usr/bin/env bash
# Builds the libraries the programs use beside Qt (libzip, libxml2,
# libxlsxwriter) for Windows from Debian's own sources, with Debian's patches,
# into the cache: $CACHE/deps. zlib is Debian's MinGW package. Called by
# build.sh; a finished library (its stamp file) is never rebuilt.
#   scripts/windows/build-libs.sh CACHE
set -euo pipefail
cache=$1
here=$(cd "$(dirname "$0")" && pwd)
prefix=$cache/deps
src=$cache/src
mkdir -p "$src" "$prefix"

# source PACKAGE: the unpacked, patched source folder of a Debian source package.
source_of() {
  local package=$1 dsc
  cd "$src"
  dsc=$(ls "${package}"_*.dsc 2>/dev/null | head -1 || true)
  if [ -z "$dsc" ]; then
    apt-get source --download-only -qq "$package" >/dev/null
    dsc=$(ls "${package}"_*.dsc | head -1)
  fi
  local folder
  folder=$(dpkg-source --no-check -x "$dsc" "$src/$package-debian" >/dev/null 2>&1; echo "$src/$package-debian")
  echo "$folder"
}

# build NAME SOURCE CMAKE_OPTIONS...
build() {
  local name=$1 source=$2
  shift 2
  [ -f "$prefix/.$name-built" ] && return 0
  local dir=$cache/build/$name
  rm -rf "$dir"
  cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
    -DANKETA_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=ON "$@" >/dev/null
  nice cmake --build "$dir" --parallel "${JOBS:-2}" >/dev/null
  cmake --install "$dir" >/dev/null
  touch "$prefix/.$name-built"
}

for p in libzip libxml2 libxlsxwriter; do
  [ -d "$src/$p-debian" ] || source_of "$p" >/dev/null
done

# Deflate only: the class lists are zip files of that kind, and nothing encrypts.
build libzip "$src/libzip-debian" -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
# The parser only: no network, no iconv (the workbooks are UTF-8 XML), no Python.
build libxml2 "$src/libxml2-debian" -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
  -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_HTTP=OFF \
  -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_MODULES=OFF -DLIBXML2_WITH_CATALOG=OFF -DLIBXML2_WITH_DEBUG=OFF
# As Debian builds it: numbers written by the C library's printf ("%.16G"), as
# on Linux, so that both builds write the same cells. The report never sets a
# locale, so the decimal point is the C locale's.
build libxlsxwriter "$src/libxlsxwriter-debian" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
