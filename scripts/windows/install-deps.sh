#!/usr/bin/env bash
# Installs what the Windows build and its tests need on Debian 12, only what
# is missing, and makes Debian's source packages reachable (apt-get source):
# the Windows Qt and libraries are built from Debian's own sources.
set -euo pipefail
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

"$(dirname "$0")/../install-deps.sh" g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64 \
  fonts-wine nsis zip unzip ninja-build dpkg-dev xvfb openbox xdotool x11-utils python3-openpyxl fonts-liberation

if ! apt-get source --print-uris -qq qt6-base >/dev/null 2>&1; then
  echo "Adding Debian's source packages to apt's sources"
  $sudo tee /etc/apt/sources.list.d/anketa-debian-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $sudo apt-get update -qq
fi
