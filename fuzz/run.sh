#!/bin/sh
# Runs the class list reader's fuzzer on one format's seeds:
#   fuzz/run.sh FORMAT SECONDS [fuzzer]
# FORMAT: biff, xlsx, ods, csv or zip (whole .xlsx/.ods files). Findings go to
# build-fuzz/findings-FORMAT/; keep each one as a fixture under
# tests/data/classlist/fuzz/. One run at a time, niced: the machine is shared.
# A single allocation over 200 MB counts as a finding.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
format=$1
seconds=$2
fuzzer=${3:-$root/build-fuzz/classlist_reader_fuzz}
data=$root/tests/data/classlist
work=$(dirname "$fuzzer")
corpus=$work/corpus-$format
findings=$work/findings-$format
mkdir -p "$corpus" "$findings"
mode=raw
case $format in
biff) cp "$data"/*.xls "$data"/fuzz/* "$corpus"/ ;;
csv) cp "$data"/*.csv "$corpus"/ ;;
zip) cp "$data"/*.xlsx "$data"/*.ods "$corpus"/ ;;
xlsx)
    mode=xlsx
    for f in "$data"/*.xlsx; do
        for s in sheet1 sheet2; do
            if unzip -l "$f" "xl/worksheets/$s.xml" >/dev/null 2>&1; then
                { unzip -p "$f" "xl/worksheets/$s.xml"; printf '\0'; unzip -p "$f" xl/sharedStrings.xml 2>/dev/null || true; } \
                    >"$corpus/$(basename "$f").$s"
            fi
        done
    done ;;
ods)
    mode=ods
    for f in "$data"/*.ods; do
        { unzip -p "$f" content.xml; printf '\0'; unzip -p "$f" settings.xml 2>/dev/null || true; } \
            >"$corpus/$(basename "$f")"
    done ;;
*) echo "unknown format $format" >&2; exit 2 ;;
esac
ANKETA_FUZZ_FORMAT=$mode LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp ASAN_OPTIONS=fast_unwind_on_malloc=0 \
    nice -n 19 "$fuzzer" "$corpus" -artifact_prefix="$findings/" -max_total_time="$seconds" -max_len=262144 \
    -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=200 -print_final_stats=1
