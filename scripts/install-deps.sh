#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and be tested,
# only those that are missing.
set -euo pipefail

packages=(g++ cmake make pkg-config qt6-base-dev qt6-svg-dev libfreexl-dev libgsf-1-dev fonts-liberation
  # anketa-report: the workbook, the sociograms; its tests read the outputs back
  libxlsxwriter-dev libgraphviz-dev chromium python3-openpyxl
  "$@")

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
