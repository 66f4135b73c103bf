#!/bin/sh
# Builds the class list reader's fuzzer (not part of the normal build) with
# the project's own CMake files, under clang++ with libFuzzer, ASan and UBSan:
#   fuzz/build.sh [output-dir]        (default: build-fuzz beside fuzz/)
# Run it one format at a time on a shared machine, on a copy of that
# format's seeds (fuzz/run.sh does both).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz}
cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANKETA_FUZZ=ON \
    -DANKETA_TESTS=OFF >/dev/null
cmake --build "$out" --target classlist_reader_fuzz -j"$(nproc)" >/dev/null
echo "$out/classlist_reader_fuzz"
