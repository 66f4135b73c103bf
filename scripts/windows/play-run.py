#!/usr/bin/env python3
"""Plays a pupil's whole run on the real questionnaire with xdotool.

    play-run.py PLAN FOLDER PROGRAM [ARG...]

PLAN holds one press a line, as the keyboard test wrote it: a key,
"<window title>\t<key>" (ANKETA_KEY_PLAN), or a click at a point of the
page, "<window title>\tclick\t<x>\t<y>" (ANKETA_CLICK_PLAN); the pages must
then be at their own size (a screen of 1280 × 1024 or larger). FOLDER is made the program's working folder
and gets the class list tests/data/classlist/plain.xls as 9Б.xls and an
empty Save.txt; PROGRAM [ARG...] is started there (the Linux program, or
wine with anketa.exe) on the X display of DISPLAY, which needs a window
manager. Each key is sent once the window of its title is the active one.
Exit code 0 when the program ended by itself with code 0 after the last key,
1 otherwise; what failed is printed.
"""
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def active_title():
    try:
        return subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True, text=True,
                              timeout=10).stdout.strip()
    except subprocess.TimeoutExpired:
        return ""


def wait_for(title, program, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if active_title() == title:
            return True
        if program.poll() is not None:
            return False
        time.sleep(0.05)
    return False


def main():
    plan_path, folder, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(ROOT, "tests/data/classlist/plain.xls"), os.path.join(folder, "9Б.xls"))
    open(os.path.join(folder, "Save.txt"), "wb").close()
    with open(plan_path, encoding="utf-8") as f:
        plan = [line.rstrip("\n").split("\t") for line in f if line.strip()]

    # Presses in groups: the keys for one page up to a Return, which clicks a
    # moment later; a click is a group of its own.
    groups = []
    for title, *press in plan:
        key = press[0] if len(press) == 1 else press
        if groups and groups[-1][0] == title and isinstance(key, str) and isinstance(groups[-1][1][-1], str) \
                and groups[-1][1][-1] != "Return":
            groups[-1][1].append(key)
        else:
            groups.append((title, [key]))

    started = time.monotonic()
    program = subprocess.Popen(command, cwd=folder)
    try:
        for i, (title, keys) in enumerate(groups):
            # The first page comes after the splash and, under Wine, after Wine itself starts.
            if not wait_for(title, program, 120 if i == 0 else 30):
                print(f"play-run: the window «{title}» did not become active (active: «{active_title()}»)",
                      file=sys.stderr)
                return 1
            # A window that has just become active under Wine may not have given its focus yet.
            if i == 0 or groups[i - 1][0] != title:
                time.sleep(0.5)
            if isinstance(keys[0], list):
                _, x, y = keys[0]
                window = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                                        timeout=10).stdout.strip()
                subprocess.run(["xdotool", "mousemove", "--sync", "--window", window, x, y, "click", "1"],
                               check=True, timeout=60)
                time.sleep(0.15)
            else:
                subprocess.run(["xdotool", "key", "--delay", "40"] + keys, check=True, timeout=60)
                time.sleep(0.4 if keys[-1] == "Return" else 0.05)
        code = program.wait(timeout=60)
    except subprocess.TimeoutExpired:
        print("play-run: the program did not end after the last page", file=sys.stderr)
        return 1
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    print(f"play-run: {len(plan)} presses, the program ended with code {code} after "
          f"{time.monotonic() - started:.1f} s")
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
