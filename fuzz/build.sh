#!/bin/sh
# Builds the class list reader's fuzzer (not part of the normal build):
#   fuzz/build.sh [output-dir]        (default: build-fuzz beside fuzz/)
# Run it one format at a time on a shared machine, on a copy of that
# format's seeds (fuzz/run.sh does both).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz}
mkdir -p "$out"
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -fno-omit-frame-pointer -Wall -Wextra -Werror \
    -I"$root/src" -I"$root/fuzz" \
    "$root/fuzz/classlist_reader_fuzz.cpp" \
    "$root"/src/classlist/ClassListReader.cpp \
    "$root"/src/classlist/BiffSheet.cpp \
    "$root"/src/classlist/SheetColumn.cpp \
    "$root"/src/classlist/ZipWorkbook.cpp \
    "$root"/src/classlist/CsvSheet.cpp \
    "$root/src/flow/Cp1251.cpp" \
    $(pkg-config --cflags --libs Qt6Core libgsf-1 liborcus-0.17 libzip libxml-2.0) \
    -o "$out/classlist_reader_fuzz"
echo "$out/classlist_reader_fuzz"
