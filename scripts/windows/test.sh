#!/usr/bin/env bash
# Builds the Windows programs (build.sh) and tests them under Wine on Xvfb:
#   scripts/windows/test.sh
# - the Windows test programs (file layer, store, code pages, list readers,
#   the pages' fit with Windows' fonts) through CTest;
# - the real anketa.exe from the zip's folder, played with xdotool by window
#   titles through a whole run with a class list: the same record as the
#   Linux program stores for the same keys; a closed page ends it with
#   nothing written; a store into a read-only file says so and keeps the
#   answers until the file may be written;
# - anketa-report.exe on the report tests' school: the same results.csv and
#   workbook cells as the Linux program, and a last line that says when other
#   logins may read the report's folder;
# - the installer: a silent install, the installed program starts, the
#   report's shortcut opens its window, which writes the report into the
#   login's Documents (a picture of it in build-windows/screens), a silent
#   uninstall.
# Exit code 0 when everything holds. Wine keeps its prefix in build-windows/wine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${ANKETA_WINDOWS_CACHE:-$HOME/.cache/anketa-windows}
build=$root/build-windows
"$here/build.sh"

version=$(sed -n 's/^project(anketa VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip=$build/anketa-$version-windows-x64.zip
setup=$build/anketa-$version-setup.exe
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  WINEPREFIX=$build/wine /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() { # check WHAT COMMAND...: runs the command, says how it went
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

# The Linux programs to compare with, and the keyboard test that writes the pupil's keys.
linux=$build/linux
cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=Release -DANKETA_TESTS=ON -DANKETA_SANITIZE=OFF >/dev/null
nice cmake --build "$linux" --parallel "${JOBS:-2}" --target anketa anketa-report tst_keyboard >/dev/null
(cd "$linux" && ANKETA_KEY_PLAN=$work/keys.txt ANKETA_CLICK_PLAN=$work/clicks.txt QT_QPA_PLATFORM=offscreen \
  ./tst_keyboard wholeRunStoresTheMouseRunsRecord >/dev/null)

# X screens of the sizes the pages are fitted to, each with a window manager.
declare -A screens
start_screen() { # start_screen SIZE: screens[SIZE] is its display
  local fifo=$work/display-$1
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  pids+=($!)
  local display
  read -r display <"$fifo"
  DISPLAY=:$display openbox >/dev/null 2>&1 &
  pids+=($!)
  screens[$1]=:$display
}
for size in 1024x768 1366x768 1280x1024; do start_screen "$size"; done
# Wine's desktop keeps the size of the screen it first met while its server
# runs: the server is stopped before Wine goes to another screen.
on_screen() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  export DISPLAY=${screens[$1]}
}

# Wine: its own prefix, no Mono or Gecko prompts, a Russian Windows (code page
# 1251). Wine takes its code pages and the charset of this machine's file names
# from the locale, which is made here when the system has no Russian one.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
russian=(LC_ALL=ru_RU.UTF-8)
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  mkdir -p "$work/locale"
  localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >/dev/null 2>&1 || [ -d "$work/locale/ru_RU.UTF-8" ]
  russian+=(LOCPATH="$work/locale")
fi
wine=$work/wine
printf '#!/bin/sh\nexec env %s /usr/lib/wine/wine64 "$@"\n' "${russian[*]}" >"$wine"
chmod +x "$wine"
winpath() { echo "Z:${1//\//\\}"; }
export WINEPATH="$(winpath "$cache/qt/bin");$(winpath "$cache/deps/bin");$(winpath /usr/x86_64-w64-mingw32/lib);$(winpath /usr/lib/gcc/x86_64-w64-mingw32/12-posix)"
[ -d "$WINEPREFIX" ] || { echo "Preparing Wine's prefix"; $wine wineboot -i >/dev/null 2>&1; }

echo "== The Windows test programs under Wine"
on_screen 1024x768
windows_tests() {
  (cd "$build" && env "${russian[@]}" ctest --timeout 600) && return 0
  # What the failed programs said (Qt Test writes it to NAME.txt under Wine).
  grep -l -E "^FAIL|Totals: .* [1-9][0-9]* failed" -r "$build/tests" --include='tst_*.txt' | xargs -r -n1 sh -c 'echo "--- $0"; grep -E -A2 "^FAIL|^Totals" "$0"'
  return 1
}
check "CTest of the Windows build" windows_tests
for size in 1366x768 1280x1024; do
  on_screen "$size"
  check "the pages fit $size with Windows' fonts" $wine "$build/tst_pagesfit.exe" "$size" -platform windows \
    -o "$(winpath "$build/tst_pagesfit-$size.txt"),txt"
done

echo "== The real programs from the zip"
rm -rf "$work/zip"
unzip -q "$zip" -d "$work/zip"
exe=$(ls -d "$work"/zip/*/)anketa.exe
report_exe=$(dirname "$exe")/anketa-report.exe
# Without WINEPATH: what the programs need must be in the zip.
nowinepath() { env -u WINEPATH "$@"; }

same_record() { # same_record LINUX_FILE WINDOWS_FILE: equal but for the two times at the end of the record
  python3 - "$1" "$2" <<'PY'
import sys
a, b = (open(p, "rb").read() for p in sys.argv[1:])
# Each file: the counter line and one record; the record ends with the grades
# page's seconds and the whole test's seconds, 12 characters each.
ra, rb = a.split(b"\r\n")[1], b.split(b"\r\n")[1]
ok = a.startswith(b"1\r\n") and b.startswith(b"1\r\n") and len(ra) == len(rb) == 806 and ra[:-24] == rb[:-24]
ok = ok and all(f.strip().isdigit() for f in (rb[-24:-12], rb[-12:]))
print(f"  records of {len(ra)} and {len(rb)} bytes; times Linux {ra[-24:].split()} Windows {rb[-24:].split()}")
sys.exit(0 if ok else 1)
PY
}
# The pages at their own size, so that a click lands where the test clicked.
on_screen 1280x1024
for how in keys clicks; do
  check "a whole run with the Linux program ($how)" python3 "$here/play-run.py" "$work/$how.txt" "$work/linux-$how" "$linux/anketa"
  check "a whole run with anketa.exe under Wine ($how)" nowinepath python3 "$here/play-run.py" "$work/$how.txt" "$work/wine-$how" $wine "$exe"
  check "the same record from both ($how)" same_record "$work/linux-$how/920.14c" "$work/wine-$how/920.14c"
done

# The id of the visible window titled exactly TITLE, waiting up to TENTHS tenths of a second;
# fails when none shows.
window_titled() {
  local title=$1 tenths=$2 id i
  for i in $(seq 1 "$tenths"); do
    id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

closing_ends_quietly() {
  local folder=$work/closed
  mkdir -p "$folder"
  cp "$root/tests/data/classlist/plain.xls" "$folder/9Б.xls"
  (cd "$folder" && exec env -u WINEPATH $wine "$exe") &
  local pid=$! id="" i
  id=$(window_titled 'Введение' 1200) || { echo "  no window «Введение»"; kill $pid; return 1; }
  # As a pupil would: the window manager's Alt+F4 on the active page, once Wine has made it so.
  for i in $(seq 1 100); do
    [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Введение" ] && break
    sleep 0.1
  done
  # Wine takes a moment to hand the keys to a window the window manager activated.
  local attempt
  for attempt in 1 2 3; do
    sleep 1
    xdotool windowactivate --sync "$id" 2>/dev/null || break
    sleep 0.5
    xdotool key --clearmodifiers alt+F4
    for i in $(seq 1 50); do
      kill -0 $pid 2>/dev/null || break 2
      sleep 0.1
    done
  done
  if kill -0 $pid 2>/dev/null; then
    echo "  still running after three presses of Alt+F4"
    kill $pid
    return 1
  fi
  echo "  closed by press $attempt of Alt+F4"
  local code=0
  wait $pid || code=$?
  echo "  ended with code $code; files: $(ls "$folder" | tr '\n' ' ')"
  [ "$code" -eq 0 ] && [ -z "$(ls "$folder" | grep -v '^9Б.xls$')" ]
}
check "closing the first page ends anketa.exe with nothing written" closing_ends_quietly

read_only_store_waits() {
  local folder=$work/readonly
  mkdir -p "$folder"
  printf '1\r\n%s\r\n' "$(sed -n 2p "$work/linux-keys/920.14c" | tr -d '\r')" >"$folder/920.14c"
  cp "$folder/920.14c" "$work/readonly-before"
  chmod a-w "$folder/920.14c" # Wine shows it as a read-only file
  python3 "$here/play-run.py" "$work/keys.txt" "$folder" env -u WINEPATH $wine "$exe" >"$work/readonly.log" 2>&1 &
  local play=$! id="" i
  id=$(window_titled 'Ошибка' 1800) || { echo "  no error box"; kill $play; return 1; }
  cmp -s "$folder/920.14c" "$work/readonly-before" || { echo "  the read-only file changed"; return 1; }
  # The answers are kept: with the file writable again, the same page stores them.
  chmod u+w "$folder/920.14c"
  xdotool windowactivate --sync "$id" key Return
  sleep 1
  local page
  page=$(xdotool search --onlyvisible --name '^Завершение работы$' | head -1)
  [ -n "$page" ] || { echo "  the last page is gone"; return 1; }
  xdotool windowactivate --sync "$page" key Return
  wait $play || true
  head -c 3 "$folder/920.14c" | grep -q '^2' && [ "$(grep -c . "$folder/920.14c")" -eq 3 ]
}
check "a store into a read-only file says why and keeps the answers" read_only_store_waits

echo "== anketa-report.exe beside the Linux report"
# Both from the sources' root with the same relative folder, so that the files are named alike.
cd "$root"
"$linux/anketa-report" tests/data/report/school -o "$work/report-linux" >/dev/null
check "anketa-report.exe writes the report" nowinepath $wine "$report_exe" tests/data/report/school -o "$(winpath "$work/report-wine")"
check "the same results.csv" cmp "$work/report-linux/results.csv" "$work/report-wine/results.csv"
check "the same index.html" cmp "$work/report-linux/index.html" "$work/report-wine/index.html"
check "the same workbook cells" /usr/bin/python3 - "$work/report-linux/results.xlsx" "$work/report-wine/results.xlsx" <<'PY'
import sys, openpyxl
a, b = (openpyxl.load_workbook(p, read_only=True) for p in sys.argv[1:])
assert a.sheetnames == b.sheetnames, (a.sheetnames, b.sheetnames)
for name in a.sheetnames:
    ra = [tuple(c for c in r) for r in a[name].iter_rows(values_only=True)]
    rb = [tuple(c for c in r) for r in b[name].iter_rows(values_only=True)]
    assert ra == rb, f"sheet {name} differs"
print(f"  {len(a.sheetnames)} sheets, every cell the same")
PY

# The report tells of pupils: its last line names a folder other logins may
# read (here one every Unix login may, which Wine shows as everyone's), and
# says nothing of a folder it made itself, which is this login's alone.
readable_folder_said() {
  local said
  mkdir -m 755 "$work/report-shared"
  said=$(nowinepath $wine "$report_exe" tests/data/report/school -o "$(winpath "$work/report-shared")" 2>&1) || return 1
  grep -q 'Внимание: папку отчёта .* могут читать другие пользователи' <<<"$said" || { echo "  not said: $said"; return 1; }
  said=$(nowinepath $wine "$report_exe" tests/data/report/school -o "$(winpath "$work/report-own")" 2>&1) || return 1
  ! grep -q 'Внимание' <<<"$said" || { echo "  said of its own folder: $said"; return 1; }
}
check "anketa-report.exe says when others may read its folder, and only then" readable_folder_said

echo "== The installer"
rm -rf "$build/wine-installer" # a prefix of its own, where nothing is installed yet
check "a silent install, the installed program, a silent uninstall" "$here/test-installer.sh" "$setup" "$build/wine-installer"

echo "== Sizes"
echo "  $(du -h "$zip" | cut -f1) $(basename "$zip"), $(du -h "$setup" | cut -f1) $(basename "$setup")"
check "the zip is under 40 MB" test "$(stat -c %s "$zip")" -lt $((40 * 1024 * 1024))

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "Every check passed"
