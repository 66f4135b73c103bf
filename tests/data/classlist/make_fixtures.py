#!/usr/bin/python3
# Builds the class list workbooks the tests read. Run from anywhere:
#   /usr/bin/python3 tests/data/classlist/make_fixtures.py
# Writers: python3-xlwt (BIFF8), Gnumeric's ssconvert (BIFF8, BIFF7, xlsx and
# ods), python3-openpyxl (xlsx), Python's csv module (CSV as Excel writes it)
# and a few hand-made BIFF2 records, so that the reader is not tuned to one
# writer. libgsf-bin packs a compound file. python3-xlsxwriter writes texts to a shared string table, as Excel
# does.
import os
import shutil
import struct
import subprocess
import tempfile
import zipfile

import openpyxl
import xlsxwriter
import xlwt
from xlwt.Cell import StrCell

HERE = os.path.dirname(os.path.abspath(__file__))


def path(name):
    return os.path.join(HERE, name)


def workbook(sheets, active=0):
    """sheets: list of (title, {(row, col): value}); rows and columns from 0."""
    wb = xlwt.Workbook(encoding="utf-8")
    for index, (title, cells) in enumerate(sheets):
        ws = wb.add_sheet(title)
        ws.set_selected(index == active)
        for (row, col), value in cells.items():
            ws.write(row, col, value)
    wb.active_sheet = active
    return wb


def column(values, first_row=0, col=0):
    return {(first_row + i, col): v for i, v in enumerate(values) if v is not None}


def save(wb, name):
    wb.save(path(name))


def xlwt_fixtures():
    save(workbook([("Лист1", column(["Иванов", "Петрова", "Сидоров", "Кузнецова", "Смирнов"]))]),
         "plain.xls")
    save(workbook([("Лист1", column(["Ученик%02d" % i for i in range(1, 41)]))]), "long40.xls")

    c5 = column(["Орлов", "Соколова", "Волков", "Зайцева"], first_row=4, col=2)
    c5[(4, 3)] = "примечание"
    save(workbook([("Лист1", c5)]), "c5.xls")

    save(workbook([("Лист1", column(["Список 9Б", "Григорьев", "Дмитриева", "Егоров"]))]),
         "header.xls")
    save(workbook([("Лист1", column(["Андреев", None, "Белова"]))]), "gap.xls")
    save(workbook([("Лист1", column(["Ершов", 17, 2.5]))]), "number.xls")
    save(workbook([("Первый", column(["Абрамов", "Борисова"])),
                   ("Второй", column(["Власов", "Галкина", "Денисов"]))], active=1),
         "second_active.xls")
    save(workbook([("Лист1", column(["Одинцов"]))]), "single.xls")
    save(workbook([("Лист1", column(["Константинопольский", "Иван\nов", "Łukasz"]))]),
         "long_names.xls")

    # Blank cells that only carry a format lie around the names; they hold no
    # value, so the list still starts at B3 and ends at B4.
    wb = workbook([("Лист1", column(["Жуков", "Зимина"], first_row=2, col=1))])
    ws = wb.get_sheet(0)
    bordered = xlwt.easyxf("borders: left thin, right thin, top thin, bottom thin")
    for row, col in [(0, 0), (2, 0), (9, 1), (3, 5)]:
        ws.write(row, col, None, bordered)
    save(wb, "formatted_blank.xls")

    # xlwt turns "" into a blank cell; put a real empty string in A2.
    wb = workbook([("Лист1", column(["Титов", None, "Фомина"]))])
    ws = wb.get_sheet(0)
    ws.row(1).insert_cell(0, StrCell(1, 0, 0x11, wb.add_str("")))
    save(wb, "empty_text.xls")

    save(workbook([("Лист1", {})]), "empty_sheet.xls")


def gnumeric_exports(exports, **env):
    """Saves one six-name list with Gnumeric's ssconvert: exports is a list
    of (exporter, file name); env is added to ssconvert's environment."""
    names = ["Лебедев", "Макарова", "Никитин", "Осипова", "Павлов", "Романова"]
    with tempfile.TemporaryDirectory() as tmp:
        csv = os.path.join(tmp, "list.csv")
        with open(csv, "w", encoding="utf-8") as f:
            f.write("".join(n + "\n" for n in names))
        for exporter, name in exports:
            subprocess.run(["ssconvert", "--import-encoding=UTF-8", "-T", exporter, csv, path(name)],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           env=dict(os.environ, HOME=tmp, **env))


def gnumeric_fixtures():
    # BIFF7 keeps 8-bit text; WINDOWS_LANGUAGE makes Gnumeric write it in cp1251.
    gnumeric_exports([("Gnumeric_Excel:excel_biff8", "gnumeric.xls"),
                      ("Gnumeric_Excel:excel_biff7", "gnumeric_biff7.xls")], WINDOWS_LANGUAGE="ru")


def zipped_fixtures():
    gnumeric_exports([("Gnumeric_Excel:xlsx2", "gnumeric.xlsx"),
                      ("Gnumeric_OpenCalc:openoffice", "gnumeric.ods")])
    with tempfile.TemporaryDirectory() as tmp:
        # The second sheet is the active one; the list starts at C5, with a
        # note beside it, a number and a formula (openpyxl stores no result:
        # an empty cell).
        wb = openpyxl.Workbook()
        first = wb.active
        first.title = "Первый"
        first["A1"] = "Не этот лист"
        second = wb.create_sheet("Второй")
        for i, name in enumerate(["Орлов", "Соколова", None, "Волков"]):
            if name:
                second.cell(row=5 + i, column=3, value=name)
        second["D5"] = "примечание"
        second["C9"] = 17
        second["C10"] = 2.5
        wb.active = 1
        wb.save(path("openpyxl_c5_second.xlsx"))
        # The same as OpenDocument through Gnumeric. Gnumeric records the
        # first sheet as the active one in settings.xml; the copy names the
        # second there, as LibreOffice does when it is open on save.
        made = os.path.join(tmp, "c5.ods")
        subprocess.run(["ssconvert", "-T", "Gnumeric_OpenCalc:openoffice", path("openpyxl_c5_second.xlsx"), made],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, HOME=tmp))
        with zipfile.ZipFile(made) as src, zipfile.ZipFile(path("c5_second.ods"), "w") as dst:
            for info in src.infolist():
                data = src.read(info.filename)
                if info.filename == "settings.xml":
                    data = data.replace('"ActiveTable" config:type="string">Первый'.encode(),
                                        '"ActiveTable" config:type="string">Второй'.encode())
                dst.writestr(info, data)

    # Shared strings, a formula with its result, rich text, a name repeated.
    wb = xlsxwriter.Workbook(path("xlsxwriter.xlsx"))
    ws = wb.add_worksheet("Список")
    bold = wb.add_format({"bold": True})
    ws.write_column(1, 1, ["Фёдоров", "Харитонова", "Фёдоров"])
    ws.write_rich_string(4, 1, bold, "Цветкова", " Ю.")
    ws.write_formula(5, 1, '="Чернов"', None, "Чернов")
    ws.write_formula(6, 1, "=2+3", None, 5)
    wb.close()

    # The same through Gnumeric as OpenDocument: rich text as nested spans,
    # formulas with their results.
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["ssconvert", "-T", "Gnumeric_OpenCalc:openoffice", path("xlsxwriter.xlsx"),
                        path("gnumeric_rich.ods")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, HOME=tmp))

    # The benchmark's 40-row list as Excel would keep it.
    wb = xlsxwriter.Workbook(path("long40.xlsx"))
    wb.add_worksheet("Лист1").write_column(0, 0, ["Ученик%02d" % i for i in range(1, 41)])
    wb.close()

    # A workbook part that unpacks to 40 MB of spaces from a file of 40 kB.
    with zipfile.ZipFile(path("zip_bomb.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types"><Override PartName="/xl/workbook.xml" ContentType="application/'
                   'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>')
        z.writestr("xl/workbook.xml", " " * (40 * 1024 * 1024))
    # Excel 2007 and later save a workbook with a password as a compound file
    # with these two streams (libgsf-bin's gsf tool packs them).
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "EncryptionInfo"), "wb") as f:
            f.write(struct.pack("<HHI", 4, 4, 0x40))
        with open(os.path.join(tmp, "EncryptedPackage"), "wb") as f:
            f.write(bytes(range(256)) * 2)
        subprocess.run(["gsf", "createole", path("password.xlsx"), "EncryptionInfo", "EncryptedPackage"],
                       check=True, cwd=tmp, stdout=subprocess.DEVNULL)
    # One text cell repeated over a million rows and every column: a few
    # hundred bytes that name 17 billion cells.
    with zipfile.ZipFile(path("repeat_bomb.ods"), "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", '<?xml version="1.0"?><office:document-content xmlns:office="urn:oasis:names:tc:'
                   'opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
                   'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>'
                   '<table:table table:name="S"><table:table-row table:number-rows-repeated="1048576">'
                   '<table:table-cell table:number-columns-repeated="16384" office:value-type="string">'
                   '<text:p>Иванов</text:p></table:table-cell></table:table-row></table:table>'
                   '</office:spreadsheet></office:body></office:document-content>')
    # An OpenDocument file saved with a password: its manifest says so.
    with zipfile.ZipFile(path("password.ods"), "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("META-INF/manifest.xml", '<?xml version="1.0"?><manifest:manifest xmlns:manifest="urn:oasis:names:'
                   'tc:opendocument:xmlns:manifest:1.0"><manifest:file-entry manifest:full-path="content.xml">'
                   '<manifest:encryption-data manifest:checksum="AAAA"/></manifest:file-entry></manifest:manifest>')
        z.writestr("content.xml", bytes(range(256)))


def csv_fixtures():
    import csv
    # Excel in a Russian locale: Windows-1251, ';', CR LF, quotes where needed.
    rows = [["Список 7В", ""], ["Абрамов", "7В"], ["Беляева; староста", "7В"], ['Гусев "младший"', "7В"],
            ["", ""], ["Дьякова", "7В"]]
    with open(path("excel_1251.csv"), "w", encoding="cp1251", newline="") as f:
        csv.writer(f, delimiter=";", lineterminator="\r\n").writerows(rows)
    # UTF-8 with a byte order mark, commas, the list in the second column.
    with open(path("utf8_bom.csv"), "w", encoding="utf-8-sig", newline="") as f:
        csv.writer(f, delimiter=",", lineterminator="\n").writerows(
            [["", "Ёлкин"], ["", "Щукина, Анна"], ["", "Łukasz"]])
    # Tabs, no quotes.
    with open(path("tabs.csv"), "w", encoding="utf-8", newline="") as f:
        f.write("Жаров\t1\nЗуева\t2\n")
    # A web page saved as .xls, as e-journals export lists.
    with open(path("html_table.xls"), "w", encoding="utf-8") as f:
        f.write("<html><body><table><tr><td>Иванов</td></tr></table></body></html>\n")


def biff2_record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def biff2_fixture():
    # A BIFF2 worksheet is a bare record stream, not a compound file.
    cells = [(0, 0, "Савельев"), (1, 0, "Тихонова"), (2, 0, 7.0)]
    out = biff2_record(0x0009, struct.pack("<HH", 0x0002, 0x0010))
    out += biff2_record(0x0042, struct.pack("<H", 1251))
    out += biff2_record(0x0000, struct.pack("<HHHH", 0, len(cells), 0, 1))
    for row, col, value in cells:
        if isinstance(value, str):
            text = value.encode("cp1251")
            out += biff2_record(0x0004, struct.pack("<HH3sB", row, col, b"\0\0\0", len(text)) + text)
        else:
            out += biff2_record(0x0003, struct.pack("<HH3sd", row, col, b"\0\0\0", value))
    out += biff2_record(0x000A, b"")
    with open(path("biff2.xls"), "wb") as f:
        f.write(out)


def broken_fixtures():
    with open(path("plain.xls"), "rb") as f:
        data = f.read()
    with open(path("damaged.xls"), "wb") as f:
        f.write(data[: len(data) * 2 // 3])
    # Neither a workbook nor text: the start of a PNG picture.
    with open(path("not_a_workbook.xls"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0")


if __name__ == "__main__":
    xlwt_fixtures()
    gnumeric_fixtures()
    zipped_fixtures()
    csv_fixtures()
    biff2_fixture()
    broken_fixtures()
