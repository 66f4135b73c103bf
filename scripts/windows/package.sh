#!/usr/bin/env bash
# Packs the Windows programs in two forms:
#   OUT_DIR/anketa-VERSION-windows-x64.zip  the folder anketa-VERSION, to run
#                                           from anywhere (a USB stick too);
#   OUT_DIR/anketa-VERSION-setup.exe        the installer, from
#                                           packaging/windows/anketa.nsi.
#
#   scripts/windows/package.sh STAGE_DIR OUT_DIR VERSION
#
# STAGE_DIR holds everything the programs need to run: anketa.exe,
# anketa-report.exe, anketa-report-window.exe, the Qt and MinGW DLLs,
# platforms/, styles/. Both
# packages carry exactly that; the zip adds README.txt. Needs makensis (nsis)
# and zip. Prints the paths of both packages.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

if [ $# -ne 3 ]; then
  echo "usage: $0 STAGE_DIR OUT_DIR VERSION" >&2
  exit 2
fi
stage="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
version=$3

if ! [[ $version =~ ^[0-9][0-9A-Za-z.+~-]*$ ]]; then
  echo "package.sh: version \"$version\" should start with a digit and hold only letters, digits and . + ~ -" >&2
  exit 2
fi
for program in anketa.exe anketa-report.exe anketa-report-window.exe; do
  if [ ! -f "$stage/$program" ]; then
    echo "package.sh: $stage has no $program" >&2
    exit 1
  fi
done
for tool in makensis zip; do
  if ! command -v "$tool" > /dev/null; then
    echo "package.sh: $tool is missing (apt-get install nsis zip)" >&2
    exit 1
  fi
done

# Debian's MinGW runtime DLLs come with their debug information (libstdc++
# alone is 23 MB instead of 2): a stage should be stripped.
objdump=$(command -v x86_64-w64-mingw32-objdump || true)
if [ -n "$objdump" ]; then
  while IFS= read -r -d '' binary; do
    if "$objdump" -h "$binary" 2> /dev/null | grep -q ' \.debug_'; then
      echo "package.sh: warning: ${binary#"$stage"/} carries debug information (x86_64-w64-mingw32-strip --strip-unneeded)" >&2
    fi
  done < <(find -L "$stage" -type f \( -iname '*.dll' -o -iname '*.exe' \) -print0)
fi

# The file properties of the installer want four numbers: 1.2-rc1 gives 1.2.0.0.
numbers=$(printf '%s' "$version" | grep -o '^[0-9]\+\(\.[0-9]\+\)*' || true)
IFS=. read -r v1 v2 v3 v4 _ <<< "$numbers"
version4="${v1:-0}.${v2:-0}.${v3:-0}.${v4:-0}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every staged file and folder, for the installer to put in and the
# uninstaller to take out again (and nothing else).
mapfile -t files < <(cd "$stage" && find -L . -type f -printf '%P\n' | LC_ALL=C sort)
mapfile -t folders < <(cd "$stage" && find -L . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort)
for name in "${files[@]}" "${folders[@]}"; do
  case $name in
    *'"'* | *'$'* | *'`'* | *\\*)
      echo "package.sh: the file name \"$name\" cannot go into the installer script" >&2
      exit 1
      ;;
  esac
done
# $INSTDIR is NSIS's own variable.
# shellcheck disable=SC2016
{
  echo '!macro InstallFiles'
  echo '  SetOutPath "$INSTDIR"'
  for folder in "${folders[@]}"; do
    echo "  CreateDirectory \"\$INSTDIR\\${folder//\//\\}\""
  done
  for file in "${files[@]}"; do
    dir=$(dirname "$file")
    if [ "$dir" = . ]; then
      echo '  SetOutPath "$INSTDIR"'
    else
      echo "  SetOutPath \"\$INSTDIR\\${dir//\//\\}\""
    fi
    echo "  File \"$stage/$file\""
  done
  echo '  SetOutPath "$INSTDIR"'
  echo '!macroend'
  echo '!macro UninstallFiles'
  for file in "${files[@]}"; do
    echo "  Delete \"\$INSTDIR\\${file//\//\\}\""
  done
  # the deepest first
  for ((i = ${#folders[@]} - 1; i >= 0; i--)); do
    echo "  RMDir \"\$INSTDIR\\${folders[i]//\//\\}\""
  done
  echo '!macroend'
} > "$work/files.nsh"

setup="$out/anketa-$version-setup.exe"
rm -f "$setup"
nice makensis -V2 -WX -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DVERSION4="$version4" -DFILES="$work/files.nsh" -DOUTFILE="$setup" \
  "$here/packaging/windows/anketa.nsi"

# The zip: the stage under anketa-VERSION, with the README as Windows'
# Notepad reads it (UTF-8 with a byte order mark, CR LF).
top="$work/zip/anketa-$version"
mkdir -p "$top"
cp -RL "$stage/." "$top/"
{
  printf '\357\273\277'
  sed 's/$/\r/' "$here/packaging/windows/README.txt"
} > "$top/README.txt"
zipfile="$out/anketa-$version-windows-x64.zip"
rm -f "$zipfile"
(cd "$work/zip" && find "anketa-$version" | LC_ALL=C sort | nice zip -q -9 -X -@ "$zipfile")

echo "$zipfile"
echo "$setup"
