#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and be tested,
# only those that are missing.
set -euo pipefail

# file, dpkg-dev, lintian and desktop-file-utils build and check the Debian
# package; Xvfb, openbox, xdotool and x11-utils run the program on a real X
# display in the tests; anketa-report writes workbooks and sociograms, and its
# tests read them back (openpyxl) and open the page in chromium.
packages=(g++ cmake make pkg-config qt6-base-dev qt6-svg-dev libfreexl-dev libgsf-1-dev fonts-liberation
  file dpkg-dev lintian desktop-file-utils xvfb openbox xdotool x11-utils python3
  libxlsxwriter-dev libgraphviz-dev chromium python3-openpyxl "$@")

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
