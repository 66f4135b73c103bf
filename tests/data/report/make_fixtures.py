#!/usr/bin/env python3
"""Writes the small school of results files the report tests read.

Each record is put together field by field, exactly as the questionnaire
lays it out: Windows-1251, fields padded with spaces, CR LF line ends.
Run it from this folder; the files it writes are kept in the repository.
"""
import os


def f(text, width=12):
    return text.ljust(width)


def grades(*gs):
    # "нет" takes 14 characters, every other grade 12
    return "".join(g + " " * 11 for g in gs)


def twelve(*values):
    return "".join(f(v) for v in values)


def seconds(s):
    if s is None:
        return ""
    if s < 0:
        return str(s) + " " * 11
    return f(str(s))


def record(surname, male, g, hw, dist, interest, fav, dem, extra, picks, gs, ts):
    picks = list(picks) + [""] * (12 - len(picks))
    return (f(surname) + f("1" if male else "0") + grades(*g) + twelve(*hw) + twelve(*dist)
            + twelve(*interest) + twelve(*fav) + twelve(*dem) + twelve(*extra)
            + "".join(f(p) for p in picks) + seconds(gs) + seconds(ts))


def write(path, lines, ends=None):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    ends = ends or ["\r\n"] * len(lines)
    data = b"".join(l.encode("cp1251") + e.encode() for l, e in zip(lines, ends))
    with open(path, "wb") as out:
        out.write(data)


S = "school"

# 9Б: three pupils with classmate answers.
ivanov = record("Иванов", True,
                ["5", "4", "нет", "3", "5", "4", "5", "4", "3", "5"],
                ["30", "20", "10", "0", "10", "40", "20", "30", "0", "60"],
                ["5", "10", "0", "20", "5", "0", "10", "30", "40", "0"],
                ["9", "7", "3", "5", "6", "8", "4", "2", "1", "9"],
                ["1", "10", "7"], ["2", "8", "1"], ["3", "0", "9", "1", "5"],
                ["Петрова", "Сидоров", "",
                 "Петрова", "", "",
                 "Сидоров", "Кузнецов", "",
                 "Петрова", "Сидоров", "Кузнецов"],
                95, 610)
petrova = record("Петрова", False,
                 ["4", "4", "5", "5", "5", "5", "5", "5", "4", "4"],
                 ["60", "30", "30", "20", "20", "30", "40", "60", "10", "10"],
                 ["0", "0", "5", "0", "0", "0", "5", "0", "0", "10"],
                 ["8", "6", "7", "9", "9", "8", "9", "9", "6", "5"],
                 ["7", "8", "4"], ["1", "8", "6"], ["9", "6", "0", "0", "2"],
                 ["Иванов", "", "",
                  "Петрова", "", "",
                  "Кузнецов", "Иванов", "Сидоров",
                  "", "", ""],
                 120, None)
sidorov = record("Сидоров", True,
                 ["3", "2", "3", "4", "нет", "3", "3", "3", "4", "5"],
                 ["0", "0", "0", "0", "0", "0", "0", "0", "0", "90"],
                 ["40", "40", "30", "20", "40", "40", "40", "40", "30", "5"],
                 ["2", "1", "0", "3", "1", "0", "2", "1", "4", "9"],
                 ["10", "2", "1"], ["3", "2", "8"], ["0", "0", "9", "0", "0"],
                 ["Иванов", "Кузнецов", "",
                  "Иванов", "", "",
                  "Иванов", "Кузнецов", "",
                  "Иванов", "", ""],
                 40, 100)
write(f"{S}/920.14c", ["3", ivanov, petrova, sidorov])
# The class list of 9Б: Кузнецов, whom others chose, did not answer.
write(f"{S}/9Б.csv", ["Иванов", "Петрова", "Сидоров", "Кузнецов"])

# 5А: physics and chemistry are not studied; the counter line has trailing spaces.
orlova = record("Орлова Анна", False,
                ["5", "0", "0", "5", "4", "5", "5", "4", "5", "4"],
                ["20", "0", "0", "10", "10", "20", "30", "30", "10", "10"],
                ["0", "0", "0", "5", "5", "0", "0", "0", "5", "5"],
                ["7", "0", "0", "6", "8", "9", "7", "6", "5", "8"],
                ["1", "7", "8"], ["8", "1", "6"], ["1", "2", "8", "0", "0"],
                [], 300, 999)
write(f"{S}/510.14c", ["1  ", orlova])

# 7В: damaged: the counter says 4, one line is no record, one ends in a lone LF.
lebedev = record("Лебедев", True,
                 ["4", "3", "нет", "4", "4", "3", "4", "4", "4", "3"],
                 ["20", "20", "0", "10", "10", "20", "20", "20", "10", "10"],
                 ["10", "10", "0", "10", "10", "10", "10", "10", "10", "10"],
                 ["5", "5", "0", "5", "5", "5", "5", "5", "5", "5"],
                 ["4", "5", "9"], ["2", "4", "10"], ["4", "4", "4", "4", "4"],
                 [], 7, 1)
damaged = lebedev.replace("Лебедев     1", "Лебедев     2", 1)
zaitseva = record("Зайцева", False,
                  ["5", "5", "5", "5", "5", "5", "5", "5", "5", "5"],
                  ["90", "90", "90", "90", "90", "90", "90", "90", "90", "90"],
                  ["0", "0", "0", "0", "0", "0", "0", "0", "0", "0"],
                  ["9", "9", "9", "9", "9", "9", "9", "9", "9", "9"],
                  ["3", "2", "1"], ["1", "2", "3"], ["9", "9", "9", "9", "9"],
                  [], 999, None)
write(f"{S}/730.14c", ["4", lebedev, damaged, zaitseva], ["\r\n", "\r\n", "\r\n", "\n"])

# 11, stream "другое", in a subfolder with a prefix: no seconds at all, a
# negative grade time (the clock set back) and a blank surname.
first = record("Ким", True,
               ["4", "4", "4", "4", "4", "4", "4", "4", "4", "4"],
               ["10", "10", "10", "10", "10", "10", "10", "10", "10", "10"],
               ["5", "5", "5", "5", "5", "5", "5", "5", "5", "5"],
               ["3", "3", "3", "3", "3", "3", "3", "3", "3", "3"],
               ["6", "5", "4"], ["6", "5", "4"], ["1", "1", "1", "1", "1"],
               [], None, None)
second = record("", False,
                ["3", "3", "3", "3", "3", "3", "3", "3", "3", "нет"],
                ["40", "40", "40", "40", "40", "40", "40", "40", "40", "40"],
                ["20", "20", "20", "20", "20", "20", "20", "20", "20", "20"],
                ["1", "1", "1", "1", "1", "1", "1", "1", "1", "1"],
                ["2", "3", "5"], ["9", "10", "1"], ["0", "0", "0", "0", "7"],
                [], -3, 700)
write(f"{S}/sub/Школа1170.14c", ["2", first, second])
