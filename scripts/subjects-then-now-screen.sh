#!/bin/sh
# docs/screens/subjects-then-now.png: the school's tables of subjects then and now, as the report's
# page shows them (the part of «Школа в целом» with the page's style), for the school that
# tests/report/tst_reportdynamics.cpp plants in subjectsNotStudied: the 8Б that became 9Б and the 5А
# that became 6А; and docs/screens/subjects-by-class.png: the first subjects of «Предметы по классам»,
# the table a deputy head opens first. Shot by headless chromium. Run from the repository with a
# built test tree:
#   scripts/subjects-then-now-screen.sh [build-test]
set -e
build=${1:-build-test}
out=$(pwd)/docs/screens/subjects-then-now.png
byClass=$(pwd)/docs/screens/subjects-by-class.png
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
ANKETA_DYNAMICS_FIXTURE="$dir/school" "$build/tst_reportdynamics" subjectsNotStudied >/dev/null
python3 - "$dir/school/отчёт/index.html" "$dir/table.html" "$dir/byclass.html" <<'PY'
import re, sys
page = open(sys.argv[1], encoding="utf-8").read()
style = re.search(r"<style>.*?</style>", page, re.S).group(0)
start = page.index("<h3>Предметы: раньше и сейчас</h3>")
part = page[start:page.index("<h3>Предметы по классам</h3>", start)]
head = '<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8">' + style + "</head><body>"
with open(sys.argv[2], "w", encoding="utf-8") as f:
    f.write(head + '<div style="width:1240px">' + part + "</div></body></html>\n")
start = page.index("<h3>Предметы по классам</h3>")
ends = [i for i in (page.find("<h3>", start + 4), page.find("<h2>", start)) if i > 0]
part = page[start:min(ends)]
rows = part.split("</tr>")
with open(sys.argv[3], "w", encoding="utf-8") as f:
    f.write(head + '<div style="width:1240px">' + "</tr>".join(rows[:9]) + "</tr></table></div></body></html>\n")
PY
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$dir/profile" --screenshot="$out" \
    --window-size=1300,900 "file://$dir/table.html" 2>/dev/null
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$dir/profile" --screenshot="$byClass" \
    --window-size=1300,520 "file://$dir/byclass.html" 2>/dev/null
echo "$out"
echo "$byClass"
