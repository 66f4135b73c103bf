#!/bin/sh
# Builds the class list reader's fuzzer (not part of the normal build):
#   fuzz/build.sh [output-dir]        (default: build-fuzz beside fuzz/)
# Run it on a copy of the seed corpus, one job on a shared machine (the slow
# unwinder lets the suppression see through libgsf's frames):
#   cp tests/data/classlist/*.xls tests/data/classlist/fuzz/* CORPUS/
#   LSAN_OPTIONS=suppressions=fuzz/lsan.supp ASAN_OPTIONS=fast_unwind_on_malloc=0 \
#     build-fuzz/classlist_reader_fuzz CORPUS -max_len=65536 -timeout=5 -rss_limit_mb=2048
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz}
mkdir -p "$out"
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -fno-omit-frame-pointer -Wall -Wextra -Werror \
    -I"$root/src" \
    "$root/fuzz/classlist_reader_fuzz.cpp" \
    "$root/src/classlist/ClassListReader.cpp" \
    "$root/src/classlist/BiffSheet.cpp" \
    "$root/src/flow/Cp1251.cpp" \
    $(pkg-config --cflags --libs Qt6Core freexl libgsf-1) \
    -o "$out/classlist_reader_fuzz"
echo "$out/classlist_reader_fuzz"
