#!/usr/bin/env bash
# Tries the Windows installer under Wine, as an administrator would use it on
# the computers of a class: a silent installation into a class folder with a
# Cyrillic name, both Start menu shortcuts run as Windows would run them (the
# report's window builds its report into the login's Documents, and a picture
# of it goes to build-windows/screens/report-window-wine.png, or into
# ANKETA_SCREENS), an upgrade that keeps the folder, a network folder, and a
# silent removal.
#
#   scripts/windows/test-installer.sh SETUP_EXE WINEPREFIX
#
# WINEPREFIX is made if missing (best a fresh one; an existing one must be a
# Wine prefix). Wine runs with a Russian locale, as at a Russian school: the
# ANSI code page is 1251. Needs wine64 (or wine), python3, xdotool and,
# without a DISPLAY, xvfb-run. Prints one line per check; exits with 1 if one failed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

if [ $# -ne 2 ]; then
  echo "usage: $0 SETUP_EXE WINEPREFIX" >&2
  exit 2
fi
setup="$(realpath "$1")"
prefix="$(realpath -m "$2")"
if [ ! -f "$setup" ]; then
  echo "test-installer.sh: no installer $setup" >&2
  exit 2
fi
if [ -e "$prefix" ] && [ ! -f "$prefix/system.reg" ] && [ -n "$(ls -A "$prefix")" ]; then
  echo "test-installer.sh: $prefix is neither empty nor a Wine prefix" >&2
  exit 2
fi

# Wine opens windows (the installer's, the questionnaire's): without a
# display the test runs again inside a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run > /dev/null; then
    echo "test-installer.sh: no DISPLAY and no xvfb-run (apt-get install xvfb)" >&2
    exit 2
  fi
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

find_tool() {
  local candidate
  for candidate in "$@"; do
    if command -v "$candidate" 2> /dev/null; then return 0; fi
  done
  return 1
}
# Debian's wine64 package keeps its loader out of PATH.
wine=$(find_tool wine64 wine /usr/lib/wine/wine64) || {
  echo "test-installer.sh: Wine is missing (apt-get install wine64)" >&2
  exit 2
}
wineserver=$(find_tool wineserver64 wineserver /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver) || {
  echo "test-installer.sh: wineserver is missing" >&2
  exit 2
}

work=$(mktemp -d)
cleanup() {
  "$wineserver" -k 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A Russian locale for Wine; built here when the system has none.
if ! locale -a 2> /dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  export LOCPATH="$work/locale"
  mkdir -p "$LOCPATH"
  localedef -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8" > /dev/null 2>&1 || [ -d "$LOCPATH/ru_RU.UTF-8" ]
fi
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64
# No questions about Mono and Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="

# --- helpers ----------------------------------------------------------------

failures=0
ok() { echo "ok   $*"; }
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
# check DESCRIPTION COMMAND...: one line, ok or FAIL and what was wrong.
check() {
  local what=$1 detail
  shift
  if detail=$("$@" 2>&1); then
    ok "$what"
  else
    fail "$what"
    if [ -n "$detail" ]; then echo "$detail"; fi
  fi
}
same() { [ "$1" = "$2" ] || { echo "     got:      $1" && echo "     expected: $2" && false; }; }
contains() { [[ $1 == *"$2"* ]] || { echo "     got:     $1" && echo "     missing: $2" && false; }; }

# The Unix path of C:\... in the prefix.
unix_path() {
  local path=${1#[Cc]:}
  echo "$prefix/drive_c${path//\\//}"
}
# Windows' view of a Unix path (drive Z: is the root).
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

# running PATTERN: the process ids of this prefix whose command line matches.
running() {
  local pid
  for pid in $(pgrep -f "$1" || true); do
    if tr '\0' '\n' < "/proc/$pid/environ" 2> /dev/null | grep -qxF "WINEPREFIX=$prefix"; then echo "$pid"; fi
  done
}
in_wine() { timeout 300 "$wine" "$@"; }
settle() { timeout 300 "$wineserver" -w; }

# Reads a shortcut and the registry the way Windows stores them.
cat > "$work/read.py" << 'EOF'
import struct, sys

def link(path):
    """Target, arguments and working directory of a .lnk file."""
    data = open(path, 'rb').read()
    flags = struct.unpack_from('<I', data, 0x14)[0]
    pos = 0x4C
    if flags & 0x1:  # an ID list
        pos += 2 + struct.unpack_from('<H', data, pos)[0]
    target = ''
    if flags & 0x2:  # link info
        size, header = struct.unpack_from('<II', data, pos)
        info = data[pos:pos + size]
        if header >= 0x24:
            start = struct.unpack_from('<I', info, 28)[0]
            end = start
            while info[end:end + 2] != b'\0\0':
                end += 2
            target = info[start:end].decode('utf-16-le')
        else:
            start = struct.unpack_from('<I', info, 16)[0]
            target = info[start:info.index(b'\0', start)].decode('cp1251')
        pos += size
    unicode = bool(flags & 0x80)
    strings = {}
    for bit, name in ((0x4, 'name'), (0x8, 'relative'), (0x10, 'workdir'), (0x20, 'args'), (0x40, 'icon')):
        if flags & bit:
            count = struct.unpack_from('<H', data, pos)[0]
            pos += 2
            width = 2 if unicode else 1
            raw = data[pos:pos + count * width]
            strings[name] = raw.decode('utf-16-le' if unicode else 'cp1251')
            pos += count * width
    print(target)
    print(strings.get('args', ''))
    print(strings.get('workdir', ''))

def registry(path, name):
    """One value of a key exported by reg export; nothing if it is missing."""
    text = open(path, 'rb').read().decode('utf-16')
    want = '"%s"=' % name
    for line in text.splitlines():
        if line.startswith(want):
            value = line[len(want):]
            if value.startswith('"'):
                print(value[1:-1].replace('\\"', '"').replace('\\\\', '\\'))
            elif value.startswith('dword:'):
                print(int(value[6:], 16))
            else:
                print(value)

if sys.argv[1] == 'link':
    link(sys.argv[2])
else:
    registry(sys.argv[2], sys.argv[3])
EOF

# reg_value KEY NAME: a value from the 64-bit registry; empty if missing.
reg_value() {
  rm -f "$work/key.reg"
  in_wine reg export "$1" "$(windows_path "$work/key.reg")" /y > /dev/null 2>&1 || return 0
  python3 "$work/read.py" registry "$work/key.reg" "$2"
}
reg_key_missing() { ! in_wine reg query "$1" > /dev/null 2>&1; }

# read_link NAME: sets link_target, link_args and link_workdir.
read_link() {
  local lines=()
  if [ -f "$menu/$1.lnk" ]; then mapfile -t lines < <(python3 "$work/read.py" link "$menu/$1.lnk"); fi
  link_target=${lines[0]-} link_args=${lines[1]-} link_workdir=${lines[2]-}
}

# install ARGUMENTS...: runs the installer; its exit code in $status.
install() {
  status=0
  in_wine "$setup" "$@" > "$work/setup.log" 2>&1 || status=$?
  settle
}

# --- the checks ---------------------------------------------------------------

app_key='HKLM\Software\anketa'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\anketa'
program_dir='C:\Program Files\anketa'
folder='C:\Школа\9Б'
network_folder='\\server\anketa'
menu=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
anketa_link='Анкета школьника'
report_link='Отчёт по анкетам'
version=$(basename "$setup" | sed -n 's/^anketa-\(.*\)-setup\.exe$/\1/p')

echo "Wine $("$wine" --version) in $prefix, installer $setup"
"$wine" wineboot -i > /dev/null 2>&1
settle
# The login's Documents: Wine links it to the Unix home folder; a folder of
# its own here, this login's alone as on Windows, keeps the reports in the prefix.
profile=$(in_wine cmd /c echo %USERPROFILE% 2> /dev/null | tr -d '\r')
documents=$(unix_path "$profile\\Documents")
if [ -L "$documents" ]; then rm "$documents" && mkdir -m 700 "$documents"; fi
screens=${ANKETA_SCREENS:-$here/build-windows/screens}
if [ -e "$(unix_path "$program_dir")" ]; then
  echo "test-installer.sh: anketa is installed in $prefix already; give a fresh prefix" >&2
  exit 2
fi
rm -rf "$(unix_path 'C:\Школа')"

install /S '/FOLDER=Школа\9Б'
check "a relative /FOLDER is refused (exit code $status) and nothing installed" \
  test "$status" -ne 0 -a ! -e "$(unix_path "$program_dir")"

install /S "/FOLDER=$folder"
check "silent installation into $folder ends with exit code 0 (got $status)" test "$status" -eq 0
for file in anketa.exe anketa-report.exe anketa-report-window.exe uninstall.exe; do
  check "$program_dir\\$file installed" test -f "$(unix_path "$program_dir\\$file")"
done
if [ ! -f "$(unix_path "$program_dir\\anketa.exe")" ]; then
  echo "nothing installed: the other checks are left out"
  exit 1
fi
check "class folder $folder made" test -d "$(unix_path "$folder")"
check "$app_key Folder = $folder" same "$(reg_value "$app_key" Folder)" "$folder"
check "$uninstall_key DisplayName" same "$(reg_value "$uninstall_key" DisplayName)" 'Анкета школьника'
if [ -n "$version" ]; then
  check "DisplayVersion = $version" same "$(reg_value "$uninstall_key" DisplayVersion)" "$version"
else
  check "DisplayVersion given" test -n "$(reg_value "$uninstall_key" DisplayVersion)"
fi
check "Publisher given" test -n "$(reg_value "$uninstall_key" Publisher)"
check "UninstallString" same "$(reg_value "$uninstall_key" UninstallString)" "\"$program_dir\\uninstall.exe\""
quiet=$(reg_value "$uninstall_key" QuietUninstallString)
check "QuietUninstallString" same "$quiet" "\"$program_dir\\uninstall.exe\" /S"

version_line=$(in_wine "$program_dir\\anketa.exe" --version 2> /dev/null | tr -d '\r' | head -n 1 || true)
check "anketa.exe --version: $version_line" contains "$version_line" anketa

check "Start menu (all users): $anketa_link.lnk" test -f "$menu/$anketa_link.lnk"
check "Start menu (all users): $report_link.lnk" test -f "$menu/$report_link.lnk"
read_link "$anketa_link"
check "$anketa_link: target $link_target" same "$link_target" "$program_dir\\anketa.exe"
check "$anketa_link: arguments $link_args" same "$link_args" "\"$folder\""
check "$anketa_link: starts in $link_workdir" same "$link_workdir" "$folder"
# The report's window, on the class folder, started in the program's folder:
# the report, which tells of pupils, never goes into the folder they share.
read_link "$report_link"
check "$report_link: target $link_target" same "$link_target" "$program_dir\\anketa-report-window.exe"
check "$report_link: arguments $link_args" same "$link_args" "\"$folder\""
check "$report_link: starts in $link_workdir" same "$link_workdir" "$program_dir"

# The report shortcut itself, opened as Explorer opens it, on a results file
# and a class list put into the class folder: its window «Отчёт по анкетам»
# shows, Enter presses its default button «Построить отчёт», and the report
# is written into the login's Documents, «Отчёты по анкетам\9Б ДАТА», with
# nothing new in the class folder.
before=$(cd "$(unix_path "$program_dir")" && find . | sort)
cp "$here/tests/data/report/school/920.14c" "$here/tests/data/report/school/9Б.csv" "$(unix_path "$folder")/"
class_before=$(cd "$(unix_path "$folder")" && find . | sort)
reports="$documents/Отчёты по анкетам"
report_window_writes() {
  local id="" i attempt index=""
  in_wine start /unix "$menu/$report_link.lnk" < /dev/null > /dev/null 2>&1 || true
  for i in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --name '^Отчёт по анкетам$' 2> /dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "     no window «Отчёт по анкетам»"; return 1; }
  # Wine takes a moment to hand the keys to a window that was just activated.
  for attempt in 1 2 3; do
    sleep 2
    # Activated through the window manager where there is one, and given the keyboard in any case.
    xdotool windowactivate --sync "$id" > /dev/null 2>&1 || true
    xdotool windowfocus --sync "$id" > /dev/null 2>&1 || true
    sleep 0.5
    xdotool key --clearmodifiers Return
    for i in $(seq 1 300); do
      index=$(find "$reports" -mindepth 2 -maxdepth 2 -name index.html 2> /dev/null | head -1)
      [ -n "$index" ] && break 2
      sleep 0.1
    done
  done
  [ -n "$index" ] || { echo "     no index.html under $reports after three presses of Enter"; return 1; }
  echo "     written by press $attempt of Enter: ${index#"$documents"/}"
  # What the window shows then, for a person to look at.
  sleep 2
  mkdir -p "$screens"
  python3 "$here/scripts/screenshot.py" "$screens/report-window-wine.png" || echo "     (no screenshot)"
  case $(basename "$(dirname "$index")") in
    "9Б "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]) ;;
    *) echo "     the report's folder is not named «9Б ГГГГ-ММ-ДД»"; return 1 ;;
  esac
}
check "$report_link: Enter in its window writes the report into Documents\\Отчёты по анкетам" report_window_writes
check "$report_link: nothing new in the class folder" same "$(cd "$(unix_path "$folder")" && find . | sort)" "$class_before"
mapfile -t windows_left < <(running 'anketa-report-window\.exe')
if [ "${#windows_left[@]}" -gt 0 ]; then kill "${windows_left[@]}"; fi
settle

# The questionnaire's shortcut: it must either run, with its first page
# «Введение» waiting for a pupil, or end well. An empty Save.txt: results
# into the class folder, no error box.
: > "$(unix_path "$folder\\Save.txt")"
read_link "$anketa_link"
args=${link_args#\"}
args=${args%\"}
(cd "$(unix_path "$link_workdir")" && exec timeout 300 "$wine" "$link_target" "$args" > "$work/anketa.log" 2>&1) &
anketa_pid=$!
anketa_status=running
for _ in $(seq 1 20); do
  sleep 0.5
  if ! kill -0 "$anketa_pid" 2> /dev/null; then
    anketa_status=0
    wait "$anketa_pid" || anketa_status=$?
    break
  fi
done
windows=
if [ "$anketa_status" = running ] && command -v xdotool > /dev/null; then
  windows=$(for id in $(xdotool search --onlyvisible --name . 2> /dev/null || true); do
    xdotool getwindowname "$id" 2> /dev/null || true
  done | sort -u | paste -sd ',' -)
fi
if [ "$anketa_status" = running ]; then
  kill "$anketa_pid" 2> /dev/null || true
  wait "$anketa_pid" 2> /dev/null || true
fi
settle
check "$anketa_link runs from its shortcut (after 10 s: $anketa_status)" test "$anketa_status" = running -o "$anketa_status" = 0
if [ "$anketa_status" = running ]; then
  if command -v xdotool > /dev/null; then
    check "$anketa_link shows its windows: $windows" contains ",$windows," ',Введение,'
  else
    echo "     (no xdotool: its windows are not looked at)"
  fi
fi
if [ -s "$work/anketa.log" ]; then sed 's/^/     | /' "$work/anketa.log" | head -n 5; fi
after=$(cd "$(unix_path "$program_dir")" && find . | sort)
check "nothing written into $program_dir by running the programs" same "$after" "$before"

# An upgrade (here the same version again) without /FOLDER keeps the folder.
install /S
check "silent reinstallation without /FOLDER ends with exit code 0 (got $status)" test "$status" -eq 0
check "reinstallation keeps Folder = $folder" same "$(reg_value "$app_key" Folder)" "$folder"
read_link "$anketa_link"
check "reinstallation keeps $anketa_link on $folder" same "$link_args" "\"$folder\""
check "reinstallation keeps the class folder's files" test -f "$(unix_path "$folder\\920.14c")" -a -f "$(unix_path "$folder\\9Б.csv")"
check "anketa.exe still installed" test -f "$(unix_path "$program_dir\\anketa.exe")"

# A network folder is taken as it is, reachable or not.
install /S "/FOLDER=$network_folder"
check "silent installation with /FOLDER=$network_folder ends with exit code 0 (got $status)" test "$status" -eq 0
check "Folder = $network_folder" same "$(reg_value "$app_key" Folder)" "$network_folder"
read_link "$anketa_link"
check "$anketa_link: arguments $link_args, starts in $link_workdir" \
  same "$link_args|$link_workdir" "\"$network_folder\"|$network_folder"
read_link "$report_link"
check "$report_link: arguments $link_args, starts in $link_workdir" \
  same "$link_args|$link_workdir" "\"$network_folder\"|$program_dir"

# Another program folder (/D=, the installer's own option): the earlier
# installation goes, the shortcuts follow.
moved_dir='C:\Программы\anketa'
install /S "/D=$moved_dir"
check "silent installation with /D=$moved_dir ends with exit code 0 (got $status)" test "$status" -eq 0
check "$moved_dir\anketa.exe installed" test -f "$(unix_path "$moved_dir\anketa.exe")"
check "$program_dir removed by the move" test ! -e "$(unix_path "$program_dir")"
read_link "$anketa_link"
check "$anketa_link: target $link_target" same "$link_target" "$moved_dir\anketa.exe"

# Removal, as Programs and Features runs it without questions.
# remove: runs QuietUninstallString; its exit code in $status.
remove() {
  local quiet uninstaller
  quiet=$(reg_value "$uninstall_key" QuietUninstallString)
  uninstaller=${quiet%\" /S}
  uninstaller=${uninstaller#\"}
  status=0
  if [ "$quiet" != "\"$uninstaller\" /S" ]; then
    echo "     QuietUninstallString: $quiet"
    status=1
    return
  fi
  in_wine "$uninstaller" /S > /dev/null 2>&1 || status=$?
  settle
}
remove
check "silent removal by QuietUninstallString ends with exit code 0 (got $status)" test "$status" -eq 0
check "$moved_dir removed" test ! -e "$(unix_path "$moved_dir")"
check "Start menu shortcuts removed" test ! -e "$menu/$anketa_link.lnk" -a ! -e "$menu/$report_link.lnk"
check "$app_key removed" reg_key_missing "$app_key"
check "$uninstall_key removed" reg_key_missing "$uninstall_key"
check "the class folder and its files kept" test -f "$(unix_path "$folder\\920.14c")" -a -f "$(unix_path "$folder\\9Б.csv")"

# A first installation without /FOLDER takes «Анкета» in the public
# documents, which every login may write, and makes it.
install /S
default_folder=$(reg_value "$app_key" Folder)
check "silent installation without /FOLDER ends with exit code 0 (got $status)" test "$status" -eq 0
check "default Folder = $default_folder" contains "$default_folder" '\Public\Documents\Анкета'
check "default class folder made" test -n "$default_folder" -a -d "$(unix_path "$default_folder")"
check "back in $program_dir" test -f "$(unix_path "$program_dir\\anketa.exe")"
read_link "$anketa_link"
check "$anketa_link: arguments $link_args" same "$link_args" "\"$default_folder\""
remove
check "removed again, the default class folder kept" \
  test ! -e "$(unix_path "$program_dir")" -a -n "$default_folder" -a -d "$(unix_path "$default_folder")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
