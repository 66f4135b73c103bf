#!/bin/sh
# docs/screens/sociogram-30.png: the picture of all four questions of the class of 30 that
# tests/report/tst_sociogramlayout.cpp plants, as the report's page shows it (its figure with the
# page's style), shot by headless chromium; and docs/screens/parent-cards.png: two of that class's
# cards for a talk with a parent, a pupil nobody chose and one in a group of friends. Run from the
# repository with a built test tree:
#   scripts/sociogram-screen.sh [build-test]
set -e
build=${1:-build-test}
out=$(pwd)/docs/screens/sociogram-30.png
cards=$(pwd)/docs/screens/parent-cards.png
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
ANKETA_SOCIOGRAM_FIXTURE="$dir/school" "$build/tst_sociogramlayout" groupsInSectors:names >/dev/null
"$build/anketa-report" "$dir/school" -o "$dir/report" >/dev/null
python3 - "$dir/report/index.html" "$dir/sociogram.html" "$dir/cards.html" <<'PY'
import re, sys
page = open(sys.argv[1], encoding="utf-8").read()
style = re.search(r"<style>.*?</style>", page, re.S).group(0)
chapter = page[page.index("<h2>Класс 9Б</h2>"):]
figure = re.search(r'<figure class="sociogram">.*?</figure>', chapter, re.S).group(0)
head = '<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8">' + style + "</head><body>"
with open(sys.argv[2], "w", encoding="utf-8") as f:
    f.write(head + figure + "</body></html>\n")
cards = re.findall(r'<div class="card parent">.*?</div>', chapter, re.S)
picked = [c for c in cards if "Яковлев" in c or "Белова" in c][:1] + [c for c in cards if "Абрамов" in c][:1]
with open(sys.argv[3], "w", encoding="utf-8") as f:
    f.write(head + '<div class="cards" style="width:900px">' + "".join(picked) + "</div></body></html>\n")
PY
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$dir/profile" --screenshot="$out" \
    --window-size=1400,1100 "file://$dir/sociogram.html" 2>/dev/null
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$dir/profile" --screenshot="$cards" \
    --window-size=940,420 "file://$dir/cards.html" 2>/dev/null
echo "$out"
echo "$cards"
