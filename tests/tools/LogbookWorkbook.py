#!/usr/bin/env python3
"""The log book's workbook, read back by readers independent of its writer: olefile reads
the compound file and its "Book" stream, which must equal the BIFF5 records built here from
the format's own description; xlrd then opens it as a spreadsheet and reads the cells.

Usage: LogbookWorkbook.py <logbook program> <scratch folder>"""

import os
import shutil
import struct
import subprocess
import sys

import olefile
import xlrd


def record(kind, body=b""):
    return struct.pack("<HH", kind, len(body)) + body


def font(attributes, weight, marker=0):
    return record(0x0031, struct.pack("<HHHHHBBBBB", 200, attributes, 0x7FFF, weight, 0, 0, 0, 0,
                                      marker, 5) + b"Arial")


def xf(font_index, kind, flags):
    return record(0x00E0, struct.pack("<HHHH", font_index, 0, kind, flags) +
                  bytes.fromhex("c020000000000000"))


def expected_book(rows):
    globals_ = record(0x0809, bytes.fromhex("000505003d11ca07"))
    globals_ += record(0x003D, struct.pack("<HHHHHHHHH", 0, 105, 13215, 7005, 0x38, 0, 0, 1, 600))
    globals_ += font(0, 400, 0x37) + font(1, 700) + font(2, 400) + font(3, 700) + font(0, 400)
    globals_ += xf(0, 0xFFF5, 0x0020)
    globals_ += xf(1, 0xFFF5, 0xF420) * 2 + xf(2, 0xFFF5, 0xF420) * 2
    globals_ += xf(0, 0xFFF5, 0xF420) * 10
    globals_ += xf(0, 0x0001, 0x0020)
    globals_ += record(0x0093, bytes(4))
    globals_ += record(0x0085, struct.pack("<IBBB", 503, 0, 0, 6) + b"Sheet1")
    globals_ += record(0x000A)
    assert len(globals_) == 503, len(globals_)
    sheet = record(0x0809, bytes.fromhex("000510003d11ca07"))
    sheet += record(0x020B, struct.pack("<IHHI", 0, 0, 1, 0))
    sheet += record(0x0000, struct.pack("<HHHHH", 0, 1, 0, 1, 0))
    for row, line in enumerate(rows):
        cells = line.split(b"\t")
        if line.endswith(b"\t"):
            cells.pop()  # a tab at the end ends the last cell
        if line == b"":
            cells = []
        for column, cell in enumerate(cells):
            cell = cell[:247]
            sheet += record(0x0204, struct.pack("<HHHH", row, column, 15, len(cell)) + cell)
    sheet += record(0x023E, struct.pack("<HHHHH", 0x06B6, 0, 0, 0, 0))
    sheet += record(0x000A)
    return globals_ + sheet


def main():
    program, scratch = sys.argv[1], sys.argv[2]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    rows = [b"Points\tCity\tStreet", b"A\t\tB", b"Start\tBramwick\t", b"End\tx\x07y\tz"]
    rows += [b"row %d" % n for n in range(4, 300)]
    rows += [b"row 300\t" + b"c" * 300]
    text_log = os.path.join(scratch, "trip.tmp")
    with open(text_log, "wb") as out:
        out.write(b"\r\n".join(rows) + b"\r\n")
    workbook = os.path.join(scratch, "trip.xls")
    subprocess.run([program, text_log, workbook], check=True)

    ole = olefile.OleFileIO(workbook)
    assert ole.dll_version == 3, ole.dll_version
    assert ole.sector_size == 512, ole.sector_size
    assert ole.listdir() == [["Book"]], ole.listdir()
    book = ole.openstream("Book").read()
    expected = expected_book(rows)
    if book != expected:
        at = next(i for i in range(min(len(book), len(expected))) if book[i] != expected[i])
        sys.exit("Book differs at byte %d: %r against %r" % (at, book[at:at + 16],
                                                          expected[at:at + 16]))
    assert b"\x2c\x01\x00\x00\x0f\x00" in book  # row 300 as 2c 01, column 0, format 15
    ole.close()

    sheet = xlrd.open_workbook(workbook).sheet_by_name("Sheet1")
    assert sheet.cell_value(1, 0) == "A" and sheet.cell_value(1, 1) == "" and \
        sheet.cell_value(1, 2) == "B", sheet.row_values(1)
    assert sheet.cell_value(2, 1) == "Bramwick"
    assert sheet.cell_value(300, 1) == "c" * 247

    # An existing workbook is never replaced.
    assert subprocess.run([program, text_log, workbook]).returncode != 0
    print("the workbook reads back with olefile and xlrd")


if __name__ == "__main__":
    main()
