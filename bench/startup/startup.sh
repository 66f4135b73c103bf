#!/usr/bin/env bash
# Time from start to the first window on screen, the questionnaire (its
# splash, «Заставка») beside a minimal Qt window, best of five each, printed
# with their ratio. Run on an X display with a window manager (DISPLAY):
#   bench/startup/startup.sh ANKETA MINIMAL_WINDOW [LAUNCHER...]
# e.g. under Wine:
#   bench/startup/startup.sh build-windows/stage/anketa.exe build-windows/minimal_window.exe /usr/lib/wine/wine64
set -euo pipefail
anketa=$1 minimal=$2
shift 2
launcher=("$@")
# The minimal window runs beside the questionnaire, from the same libraries.
if [ "$(dirname "$minimal")" != "$(dirname "$anketa")" ]; then
  cp "$minimal" "$(dirname "$anketa")/"
  trap 'rm -f "$(dirname "$anketa")/$(basename "$minimal")"' EXIT
  minimal=$(dirname "$anketa")/$(basename "$minimal")
fi

# first_window PROGRAM TITLE: milliseconds until a window of that title is visible
first_window() {
  local folder
  folder=$(mktemp -d)
  local start end id=""
  start=$(date +%s%N)
  (cd "$folder" && exec "${launcher[@]}" "$1") >/dev/null 2>&1 &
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

best() { # best PROGRAM TITLE
  local b=999999 t i
  for i in 1 2 3 4 5; do
    t=$(first_window "$1" "$2")
    [ "$t" -lt "$b" ] && b=$t
  done
  echo "$b"
}

first_window "$minimal" "Минимальное окно" >/dev/null # the first start warms the disk cache (and Wine)
m=$(best "$minimal" "Минимальное окно")
a=$(best "$anketa" "Заставка")
echo "minimal Qt window: $m ms, anketa: $a ms, ratio $(awk -v a="$a" -v m="$m" 'BEGIN { printf "%.2f", a / m }') (target: at most 2)"
