#!/usr/bin/env python3
"""Checks that the sources include one another one way only.

    scripts/check-layers.py [--qt-core DIR] [src folder]

Reads every .h and .cpp under the src folder (default: the one beside this
script) and fails, naming the files that make each fault, when
- units include one another in a circle: a unit (X.h with X.cpp, in one
  folder) includes another that includes it back, directly or through others;
- folders include one another in a circle (every folder apart: ui/widgets
  and classlist/pages are folders of their own);
- a folder includes from a layer that is not below it in LAYERS, or is in
  no layer at all;
- a toolkit-free layer includes a Qt header that is not Qt Core's;
- a sealed folder (SEALED: the widget kit ui/widgets) includes anything but
  its own files, Qt's headers and the standard library's.
Qt Core's headers are found in DIR (CTest passes Qt6::Core's include folder),
else where qtpaths6 says Qt's headers are. Exit code: 0 all hold, 1 a fault,
2 the check cannot be made.
"""
import fnmatch
import os
import re
import subprocess
import sys

# The layers, from the bottom. A folder includes from its own layer and from
# the layers below it: those it builds on, what they build on, and so on down.
# A sub-folder counts as its folder (ui/widgets is ui, which SEALED narrows
# below), except a pages/ folder: each feature's pages, "*/pages", is a layer
# of its own, so one feature's pages never include another's; the report's
# window, report/pages, stands on the report alone. Nothing builds on report
# (the report program, which nothing but itself uses) or on app. A
# folder that is missing is left out; a folder in no layer is a fault.
LAYERS = {
    # folder       toolkit-free  builds on
    "codec":      (True,  []),
    "os":         (True,  []),
    "flow":       (True,  ["codec", "os"]),
    "results":    (True,  ["teachers"]),
    "subjects":   (True,  ["flow"]),
    "classlist":  (True,  ["flow"]),
    "teachers":   (True,  ["subjects"]),
    "report":     (True,  ["results", "subjects", "teachers", "classlist"]),
    "ui":         (False, ["flow"]),
    "report/pages": (False, ["report"]),
    "*/pages":    (False, ["ui", "results", "subjects", "teachers", "classlist"]),
    "app":        (False, ["*/pages"]),
}

# Folders that include nothing of ours but their own files (and their own
# sub-folders'), and of the rest only Qt's headers and the standard library's:
# the widget kit, which ui builds on and which knows nothing of the questionnaire.
SEALED = ["ui/widgets"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)
QT_HEADER = re.compile(r"^(?:Q\w*|Qt\w+/.*)$")  # <QString>, <QtCore/QString>
STD_HEADER = re.compile(r"^[a-z_]+$")  # <vector>, <string_view>, <cmath>: no extension, no folder


def sealed_of(folder):
    """The SEALED folder a folder under src/ stands in, or None."""
    return next((s for s in SEALED if folder == s or folder.startswith(s + "/")), None)


def layer_of(folder):
    """The LAYERS key a folder under src/ falls under (None: in no layer), and the
    name the messages give its layer: the top folder, or the top folder's pages."""
    parts = folder.split("/")
    name = parts[0] + "/pages" if len(parts) > 1 and parts[1] == "pages" else parts[0]
    return next((key for key in LAYERS if fnmatch.fnmatchcase(name, key)), None), name


def below(key):
    """The LAYERS keys a layer may include from, besides its own."""
    seen, todo = set(), list(LAYERS[key][1])
    while todo:
        nxt = todo.pop()
        if nxt not in seen:
            seen.add(nxt)
            todo.extend(LAYERS[nxt][1])
    return seen


def in_qt_core(header, qt_core):
    """Whether a Qt header is one of Qt Core's."""
    module, _, name = header.partition("/")
    return module == "QtCore" if name else os.path.isfile(os.path.join(qt_core, header))


def qt_core_folder(given):
    """Where Qt Core's headers are: the folder given, else where Qt says."""
    if given:
        return given
    try:
        headers = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_HEADERS"], capture_output=True, text=True,
                                 check=True).stdout.strip()
        return os.path.join(headers, "QtCore")
    except (OSError, subprocess.CalledProcessError):
        return None


def read_includes(src):
    """Every include, as (file, include as written, the file it names under src or None, whether in <>),
    and every source file."""
    found, sources = [], []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(root, name), src).replace(os.sep, "/")
            sources.append(path)
            with open(os.path.join(root, name), encoding="utf-8") as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                angle, written = m.group(1) == "<", m.group(2)
                # As the compiler looks: beside the file for "", then the include root src/.
                tries = ([] if angle else [os.path.join(os.path.dirname(path), written)]) + [written]
                target = None
                for t in tries:
                    t = os.path.normpath(t).replace(os.sep, "/")
                    if not t.startswith("../") and os.path.isfile(os.path.join(src, t)):
                        target = t
                        break
                found.append((path, written, target, angle))
    return found, sources


def reach(edges, start):
    """The nodes a node leads to, directly or through others."""
    seen, todo = set(), [start]
    while todo:
        for nxt in edges.get(todo.pop(), ()):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


def circles(edges):
    """Each set of nodes that lead to one another: one circle through its first node, and the nodes off it."""
    reached = {v: reach(edges, v) for v in edges}
    parts = {tuple(sorted(w for w in reached[v] if v in reached.get(w, ()))) for v in edges if v in reached[v]}
    result = []
    for part in sorted(parts):
        # The shortest way from the first node back to it, inside the part.
        start, members = part[0], set(part)
        back, todo = {}, [start]
        while start not in back:
            v = todo.pop(0)
            for w in sorted(edges.get(v, ())):
                if w in members and w not in back:
                    back[w] = v
                    todo.append(w)
        path = [start, back[start]]
        while path[-1] != start:
            path.append(back[path[-1]])
        path.reverse()
        result.append((path, [v for v in part if v not in path]))
    return result


def main(argv):
    args = argv[1:]
    given_qt = None
    if len(args) >= 2 and args[0] == "--qt-core":
        given_qt, args = args[1], args[2:]
    src = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    if not os.path.isdir(src):
        print(f"{src}: no such folder")
        return 2
    qt_core = qt_core_folder(given_qt)
    if not qt_core or not os.path.isfile(os.path.join(qt_core, "QtCore")):
        print(f"Qt Core's headers are not in {qt_core}: give their folder with --qt-core")
        return 2

    faults = []
    includes, sources = read_includes(src)
    folders = {os.path.dirname(path) or "." for path in sources}
    unplaced = sorted({layer_of(folder)[1] for folder in folders if layer_of(folder)[0] is None})
    faults += [f"{name} is in no layer: give it its place in LAYERS in {os.path.basename(__file__)}" for name in unplaced]
    unit_edges, folder_edges, why = {}, {}, {"units": {}, "folders": {}}
    for path, written, target, angle in includes:
        folder = os.path.dirname(path) or "."
        key, name = layer_of(folder)
        if key is None:
            continue
        if angle and LAYERS[key][0] and QT_HEADER.match(written) and not in_qt_core(written, qt_core):
            faults.append(f"{path} includes <{written}>, which is not Qt Core: {name} is toolkit-free")
        sealed = sealed_of(folder)
        if sealed and (target is None or sealed_of(os.path.dirname(target)) != sealed):
            if target is not None:
                faults.append(f"{path} includes {target}: {sealed} includes nothing of ours but its own files")
            elif not (angle and (QT_HEADER.match(written) or STD_HEADER.match(written))):
                shown = f"<{written}>" if angle else f'"{written}"'
                faults.append(f"{path} includes {shown}, "
                              f"which is neither Qt's nor the standard library's: {sealed} includes only those "
                              f"and its own files")
            continue
        if target is None:
            continue
        target_folder = os.path.dirname(target) or "."
        unit = os.path.splitext(path)[0]
        target_unit = os.path.splitext(target)[0]
        if unit != target_unit:
            unit_edges.setdefault(unit, set()).add(target_unit)
            why["units"].setdefault((unit, target_unit), f"{path} includes {target}")
        if target_folder == folder:
            continue
        folder_edges.setdefault(folder, set()).add(target_folder)
        why["folders"].setdefault((folder, target_folder), f"{path} includes {target}")
        target_key, target_name = layer_of(target_folder)
        if target_key is not None and target_name != name and not any(
                fnmatch.fnmatchcase(target_name, k) for k in below(key)):
            faults.append(f"{path} includes {target}: {name} may not include from {target_name}")

    for kind, edges in (("units", unit_edges), ("folders", folder_edges)):
        for circle, others in circles(edges):
            steps = "; ".join(why[kind][(a, b)] for a, b in zip(circle, circle[1:]))
            also = f"; {', '.join(others)} take part too" if others else ""
            faults.append(f"{kind} include one another in a circle: {' -> '.join(circle)} ({steps}){also}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
