#!/usr/bin/env bash
# Checks the Windows packaging without the Qt build: stand-in programs
# (stand-in.c) that record how they were started are staged with the MinGW
# runtime and empty files in place of the Qt DLLs, packed by package.sh, and
# the installer goes through test-installer.sh. Then the records show what
# the shortcuts handed to the programs.
#
#   scripts/windows/test-packaging.sh WORK_DIR
#
# WORK_DIR receives stage/, out/ and the Wine prefix wine/ (made afresh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

if [ $# -ne 1 ]; then
  echo "usage: $0 WORK_DIR" >&2
  exit 2
fi
mkdir -p "$1"
work="$(cd "$1" && pwd)"
version=0.9.1
cc=x86_64-w64-mingw32-gcc-posix
command -v "$cc" > /dev/null || cc=x86_64-w64-mingw32-gcc

stage="$work/stage"
rm -rf "$stage" "$work/out" "$work/wine"
mkdir -p "$stage/platforms" "$stage/styles"
"$cc" -O2 -s -Wall -Wextra -Werror -DNAME='"anketa"' -mwindows -o "$stage/anketa.exe" \
  "$here/scripts/windows/stand-in.c" -lshell32
"$cc" -O2 -s -Wall -Wextra -Werror -DNAME='"anketa-report"' -o "$stage/anketa-report.exe" \
  "$here/scripts/windows/stand-in.c" -lshell32
"$cc" -O2 -s -Wall -Wextra -Werror -DNAME='"anketa-report-window"' -DWINDOW -mwindows \
  -o "$stage/anketa-report-window.exe" "$here/scripts/windows/stand-in.c" -lshell32
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  cp "$("$cc" -print-file-name="$dll")" "$stage/"
  x86_64-w64-mingw32-strip --strip-unneeded "$stage/$dll"
done
for dll in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
  : > "$stage/$dll"
done

mapfile -t packages < <("$here/scripts/windows/package.sh" "$stage" "$work/out" "$version")
zipfile=${packages[0]}
setup=${packages[1]}

failures=0
check() {
  if "${@:2}"; then echo "ok   $1"; else
    echo "FAIL $1"
    failures=$((failures + 1))
  fi
}
listed=$(unzip -Z1 "$zipfile" | grep -v '/$' | sort)
expected=$( (cd "$stage" && find . -type f -printf "anketa-$version/%P\n") && echo "anketa-$version/README.txt")
check "the zip holds the stage and README.txt under anketa-$version/" \
  test "$listed" = "$(echo "$expected" | sort)"
echo "     zip: $(stat -c %s "$zipfile") bytes, installer: $(stat -c %s "$setup") bytes"

"$here/scripts/windows/test-installer.sh" "$setup" "$work/wine" || failures=$((failures + 1))

# What the stand-ins were given: the folder, wide and through the ANSI code
# page (main's argv, which 1251 must carry), and where they started.
records="$work/wine/drive_c/users/Public"
for record in args-anketa.txt args-anketa-report-window.txt; do
  text=$(cat "$records/$record" 2> /dev/null || true)
  for line in 'arg: C:\Школа\9Б' 'ansi: C:\Школа\9Б'; do
    check "$record: $line" grep -qxF "$line" <<< "$text"
  done
done
check "args-anketa.txt: cwd: C:\\Школа\\9Б" grep -qxF 'cwd: C:\Школа\9Б' "$records/args-anketa.txt"
check "args-anketa-report-window.txt: cwd: C:\\Program Files\\anketa" \
  grep -qxF 'cwd: C:\Program Files\anketa' "$records/args-anketa-report-window.txt"

if [ "$failures" -ne 0 ]; then
  echo "packaging: $failures failure(s)"
  exit 1
fi
echo "packaging checked"
