#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and be tested,
# only those that are missing.
#   scripts/install-deps.sh [--tools] [package...]
# --tools adds what remakes the class list fixtures
# (tests/data/classlist/make_fixtures.py), runs the reader's benchmark beside
# the Python readers and libgsf and the report's benchmark beside Graphviz,
# and builds the fuzzer.
set -euo pipefail

# libzip and libxml2 read the class lists; file, dpkg-dev, lintian
# and desktop-file-utils build and check the Debian package; Xvfb, openbox,
# xdotool and x11-utils run the program on a real X display in the tests;
# anketa-report writes workbooks, and its tests read them back (openpyxl),
# open the page in chromium and read the page printed to PDF (poppler-utils).
packages=(g++ cmake make pkg-config qt6-base-dev libfreexl-dev libzip-dev libxml2-dev
  fonts-liberation file dpkg-dev lintian desktop-file-utils xvfb openbox xdotool x11-utils python3
  libxlsxwriter-dev chromium python3-openpyxl poppler-utils)
if [ "${1:-}" = "--tools" ]; then
  shift
  packages+=(gnumeric python3-xlwt python3-openpyxl python3-xlsxwriter python3-xlrd libgsf-bin libgsf-1-dev clang unzip libgraphviz-dev python3-pandas)
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
