#!/usr/bin/env python3
"""What a user would otherwise do with pandas: read every results file with
read_fwf at the record's fixed positions and take the same per-class means.

    pandas_report.py FOLDER

Prints the number of records and of classes. read_fwf cuts at fixed
positions only, so a record with a grade "нет" is read shifted; it is given
that advantage, not held to the report's checks.
"""
import glob
import os
import re
import sys

import pandas as pd

folder = sys.argv[1]
specs = [(0, 12), (12, 24)]
names = ["surname", "sex"]
for part, start in (("grade", 24), ("homework", 144), ("distraction", 264), ("interest", 384)):
    for k in range(10):
        specs.append((start + 12 * k, start + 12 * k + 12))
        names.append(f"{part}{k + 1}")

frames = []
for path in sorted(glob.glob(os.path.join(folder, "**", "*.14c"), recursive=True)):
    m = re.search(r"(10|11|[5-9])([1-7])0\.14c$", path)
    if not m:
        continue
    df = pd.read_fwf(path, colspecs=specs, names=names, skiprows=1, encoding="cp1251", header=None,
                     dtype=str)
    df["cls"] = m.group(1) + "-" + m.group(2)
    frames.append(df)
records = pd.concat(frames, ignore_index=True)
means = {}
for part in ("grade", "homework", "distraction", "interest"):
    cols = [f"{part}{k + 1}" for k in range(10)]
    values = records[cols].apply(pd.to_numeric, errors="coerce")
    if part == "grade":
        values = values.where(values >= 2)
    values["cls"] = records["cls"]
    means[part] = values.groupby("cls").mean()
print(len(records), len(means["grade"]))
