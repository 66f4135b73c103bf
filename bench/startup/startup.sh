#!/usr/bin/env bash
# Time from start to the first window on screen, a program's beside a minimal
# Qt window's, best of five each, printed with their ratio: the questionnaire
# (its splash, «Заставка»; target at most 2) or the report's window («Отчёт по
# анкетам», opened on the report tests' school; target at most 1.5). Run on an
# X display with a window manager (DISPLAY):
#   bench/startup/startup.sh PROGRAM MINIMAL_WINDOW [LAUNCHER...]
# e.g. bench/startup/startup.sh build-bench/anketa-report-window build-bench/bench/startup/minimal_window
# or under Wine:
#   bench/startup/startup.sh build-windows/stage/anketa.exe build-windows/minimal_window.exe /usr/lib/wine/wine64
set -euo pipefail
anketa=$(realpath "$1") minimal=$(realpath "$2")
shift 2
launcher=("$@")
school=$(cd "$(dirname "$0")/../.." && pwd)/tests/data/report/school
case $(basename "$anketa") in
  anketa-report-window*) title='Отчёт по анкетам' target=1.5 args=("$school") ;;
  *) title='Заставка' target=2 args=() ;;
esac
# The minimal window runs beside the questionnaire, from the same libraries.
if [ "$(dirname "$minimal")" != "$(dirname "$anketa")" ]; then
  cp "$minimal" "$(dirname "$anketa")/"
  trap 'rm -f "$(dirname "$anketa")/$(basename "$minimal")"' EXIT
  minimal=$(dirname "$anketa")/$(basename "$minimal")
fi

# first_window PROGRAM TITLE [ARGUMENT...]: milliseconds until a window of that title is visible
first_window() {
  local folder
  folder=$(mktemp -d)
  local start end id=""
  start=$(date +%s%N)
  # A Linux program keeps no settings of the user's between the runs (Wine keeps them in its prefix).
  local settings=()
  [ ${#launcher[@]} -eq 0 ] && settings=("XDG_CONFIG_HOME=$folder")
  (cd "$folder" && exec env "${settings[@]}" "${launcher[@]}" "$1" "${@:3}") >/dev/null 2>&1 &
  local pid=$!
  while [ -z "$id" ]; do
    id=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -1 || true)
    [ -z "$id" ] && sleep 0.01
  done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  while xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do sleep 0.05; done
  rm -rf "$folder"
  echo $(((end - start) / 1000000))
}

best() { # best PROGRAM TITLE [ARGUMENT...]
  local b=999999 t i
  for i in 1 2 3 4 5; do
    t=$(first_window "$@")
    [ "$t" -lt "$b" ] && b=$t
  done
  echo "$b"
}

first_window "$minimal" "Минимальное окно" >/dev/null # the first start warms the disk cache (and Wine)
m=$(best "$minimal" "Минимальное окно")
a=$(best "$anketa" "$title" "${args[@]}")
echo "minimal Qt window: $m ms, $(basename "$anketa"): $a ms, ratio $(awk -v a="$a" -v m="$m" 'BEGIN { printf "%.2f", a / m }') (target: at most $target)"
