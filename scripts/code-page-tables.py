#!/usr/bin/env python3
"""Writes src/codec/CodePageTables.cpp: the upper halves (bytes 0x80 to 0xFF)
of the old single-byte code pages the program reads, from Python's codecs.

Where Python's tables and ICU's differ, the table follows ICU, which the
program read these code pages with before it had tables of its own
(tests/codec/tst_codepage.cpp compares every byte with Qt's converter).
U+FFFD marks a byte the code page leaves undefined.
    scripts/code-page-tables.py [OUTPUT]   (default: src/codec/CodePageTables.cpp)
"""
import codecs
import os
import sys

# Number, Python's codec, name, and the bytes where ICU reads otherwise.
PAGES = [
    (367, 'ascii', 'US-ASCII', {}),
    (437, 'cp437', 'DOS Latin US', {0xE6: 0x03BC}),
    (737, 'cp737', 'DOS Greek', {}),
    (775, 'cp775', 'DOS Baltic', {}),
    (850, 'cp850', 'DOS Latin 1', {}),
    (852, 'cp852', 'DOS Latin 2', {0xAA: 0xFFFD}),
    (855, 'cp855', 'DOS Cyrillic', {}),
    (857, 'cp857', 'DOS Turkish', {}),
    (860, 'cp860', 'DOS Portuguese', {0xE6: 0x03BC}),
    (861, 'cp861', 'DOS Icelandic', {0xE6: 0x03BC}),
    (862, 'cp862', 'DOS Hebrew', {0xE6: 0x03BC}),
    (863, 'cp863', 'DOS Canadian French', {0xE6: 0x03BC}),
    (864, 'cp864', 'DOS Arabic', {0x9F: 0x200B, 0xD7: 0xFEC3, 0xD8: 0xFEC7, 0xF1: 0xFE7C}),
    (865, 'cp865', 'DOS Nordic', {0xE6: 0x03BC}),
    (866, 'cp866', 'DOS Russian', {}),
    (869, 'cp869', 'DOS Modern Greek', {0x88: 0x0387, 0xEF: 0x00B4}),
    (874, 'cp874', 'Windows Thai', dict(zip([0xDB, 0xDC, 0xDD, 0xDE, 0xFC, 0xFD, 0xFE, 0xFF], range(0xF8C1, 0xF8C9)))),
    (1250, 'cp1250', 'Windows Central European', {}),
    (1251, 'cp1251', 'Windows Cyrillic', {}),
    (1252, 'cp1252', 'Windows Western', {}),
    (1253, 'cp1253', 'Windows Greek', {0xAA: 0x00AA}),
    (1254, 'cp1254', 'Windows Turkish', {}),
    (1255, 'cp1255', 'Windows Hebrew', {}),
    (1256, 'cp1256', 'Windows Arabic', {}),
    (1257, 'cp1257', 'Windows Baltic', {}),
    (1258, 'cp1258', 'Windows Vietnamese', {}),
    (10000, 'mac_roman', 'Mac Roman', {}),
    (10007, 'mac_cyrillic', 'Mac Cyrillic', {}),
]


def upper_half(number, codec, icu):
    out = []
    for b in range(0x80, 0x100):
        try:
            c = ord(bytes([b]).decode(codec))
        except UnicodeDecodeError:
            # The Windows code pages read an undefined byte of 0x80 to 0x9F as
            # the control character of the same number, as Windows does.
            windows = codec == 'cp874' or codec.startswith('cp125')
            c = b if windows and b < 0xA0 else 0xFFFD
        out.append(icu.get(b, c))
    return out


def table(number, codec, name, icu):
    rows = []
    high = upper_half(number, codec, icu)
    for r in range(0, 128, 8):
        cells = ', '.join('0x%04X' % c for c in high[r:r + 8])
        rows.append('            %s, // 0x%02X\n' % (cells, 0x80 + r))
    return '    { %d, // %s\n        {\n%s        } },\n' % (number, name, ''.join(rows))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'src', 'codec', 'CodePageTables.cpp')
    text = ('// Written by scripts/code-page-tables.py from Python\'s codecs; change the script, not this file.\n'
            '#include "CodePageTables.h"\n'
            '\n'
            'namespace CodePageTables\n'
            '{\n'
            '\n'
            'namespace\n'
            '{\n'
            '\n'
            'struct Entry {\n'
            '    int number;\n'
            '    UpperHalf high;\n'
            '};\n'
            '\n'
            'constexpr Entry Entries[] = {\n'
            + ''.join(table(*p) for p in PAGES) +
            '};\n'
            '\n'
            '} // namespace\n'
            '\n'
            'const UpperHalf *find(int codePage)\n'
            '{\n'
            '    for (const Entry &e : Entries)\n'
            '        if (e.number == codePage)\n'
            '            return &e.high;\n'
            '    return nullptr;\n'
            '}\n'
            '\n'
            '} // namespace CodePageTables\n')
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
