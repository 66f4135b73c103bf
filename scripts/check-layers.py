#!/usr/bin/env python3
"""Checks that the source folders include one another one way only.

Each folder under src/ (a sub-folder such as classlist/pages counted apart)
is a node; an #include "other/File.h" is an edge. Fails, naming the pair,
when a folder includes from a folder that includes it back, directly or
through others, and when a toolkit-free folder includes a widget header.
    scripts/check-layers.py [src folder]
"""
import os
import re
import sys

src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
include = re.compile(r'#include [<"]([^">]+)[">]')
edges = {}
widgets = {}
for root, _, files in os.walk(src):
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        folder = os.path.relpath(root, src)
        with open(os.path.join(root, name), encoding="utf-8") as f:
            for m in include.finditer(f.read()):
                path = m.group(1)
                if path.startswith(("QWidget", "QLabel", "QPushButton", "QApplication", "QPainter", "QScreen")):
                    widgets.setdefault(folder, set()).add(name)
                if "/" not in path or not os.path.exists(os.path.join(src, path)):
                    continue
                target = os.path.dirname(path)
                if target != folder:
                    edges.setdefault(folder, set()).add(target)


def reach(start):
    seen, todo = set(), [start]
    while todo:
        for nxt in edges.get(todo.pop(), ()):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


faults = [f"{a} includes {b}, which leads back to {a}" for a in sorted(edges) for b in sorted(edges[a])
          if a in reach(b)]
# The model folders: every feature folder's top level, and the codec.
models = {"os", "codec", "flow", "subjects", "teachers", "classlist", "results"}
faults += [f"{folder} has no widgets, yet {', '.join(sorted(files))} include widget headers"
           for folder, files in sorted(widgets.items()) if folder in models]
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
