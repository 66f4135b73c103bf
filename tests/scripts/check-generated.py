#!/usr/bin/env python3
"""Checks that the data files written by scripts are what those scripts write
now, space aside (a script lays out its output with clang-format where it can):
    tests/scripts/check-generated.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

GENERATED = [
    ('scripts/code-page-tables.py', 'src/codec/CodePageTables.cpp'),
    ('scripts/splash-picture.py', 'src/flow/pages/SplashPictureData.cpp'),
]


def squeezed(path):
    with open(path, encoding='utf-8') as f:
        return re.sub(r'\s+', '', f.read())


def main():
    root = sys.argv[1]
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for script, data in GENERATED:
            out = os.path.join(tmp, os.path.basename(data))
            subprocess.run([sys.executable, os.path.join(root, script), out], check=True)
            if squeezed(out) != squeezed(os.path.join(root, data)):
                print('%s is not what %s writes' % (data, script))
                failed = True
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
