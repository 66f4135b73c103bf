#!/usr/bin/env bash
# Builds the Debian package in BUILD_DIR (reusing an earlier build there) and
# checks it: the programs, desktop entries, icon and manual pages are in it,
# its library dependencies were computed, the desktop entries are valid and
# lintian finds no errors.
#   tests/package/check-package.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$1"

deb="$("$here/scripts/package.sh" --reuse "$build" | tail -n 1)"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

version="$(dpkg-deb -f "$deb" Version)"
[ "$(basename "$deb")" = "anketa_${version}_amd64.deb" ] || fail "package file named $(basename "$deb")"

programs=(anketa) desktop=(anketa)
[ -x "$build/anketa-report" ] && programs+=(anketa-report anketa-report-window) desktop+=(anketa-report-window)
contents="$(dpkg-deb --contents "$deb" | awk '{ print $NF }')"
expect() { grep -qxF "$1" <<< "$contents" || fail "$1 is not in the package"; }
for p in "${programs[@]}"; do
  expect "./usr/bin/$p"
  expect "./usr/share/man/ru/man1/$p.1.gz"
done
for p in "${desktop[@]}"; do
  expect "./usr/share/applications/$p.desktop"
done
expect ./usr/share/icons/hicolor/scalable/apps/anketa.svg
expect ./usr/share/doc/anketa/copyright

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libzip4 libxml2 libc6; do
  grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for p in "${desktop[@]}"; do
  desktop-file-validate "$unpacked/usr/share/applications/$p.desktop" || fail "$p.desktop does not validate"
done
grep -q '^Exec=anketa-report-window ' "$unpacked/usr/share/applications/anketa-report-window.desktop" 2>/dev/null \
  || ! [ -x "$build/anketa-report" ] || fail "the report's menu entry does not start its window"
for p in "${programs[@]}"; do
  zcat "$unpacked/usr/share/man/ru/man1/$p.1.gz" | grep -q '^\.SH ИМЯ' || fail "$p.1.gz is no Russian manual page"
done
grep -q '^Name=Анкета школьника$' "$unpacked/usr/share/applications/anketa.desktop" || fail "anketa.desktop Name"
"$unpacked/usr/bin/anketa" --version | grep -qxF "anketa $version" || fail "anketa --version is not $version"

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

[ "$failed" -eq 0 ] && echo "ok: $deb"
exit "$failed"
