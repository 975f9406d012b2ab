#!/usr/bin/python3
"""Writes the workbooks the reader tests read, with writers independent of ours:

  openpyxl.xlsx      written by openpyxl: shared strings, numbers, booleans, Chinese and Russian
                     text, a gap in column A, three sheets.
  handmade.xlsx      written part by part: sheets listed in an order other than their files'
                     (one reached by an absolute target), rich-text shared strings with a phonetic
                     run, inline strings, booleans, a cached formula string, an error value, cells
                     without references, an escaped carriage return, a row without a reference
                     after the grid's last row.
  notworkbook.zip    a zip without workbook parts.
  brokensheet.xlsx   a package whose only sheet is cut off in the middle.
  notzip.xlsx        plain text.
  inflatingsheet.xlsx    a sheet of a few cells and 65 MiB of blanks, its sizes in the package
                         headers changed to 1000 bytes.
  inflatingstrings.xlsx  shared strings padded with 65 MiB of blanks, sizes as they are.

Usage: make_workbooks.py <folder>
"""
import os
import struct
import sys
import zipfile

import openpyxl

folder = sys.argv[1]

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Sheet1"
rows = [
    ["Analogue", "x", "Ia", "x", "A", "x", 0.001],
    ["Digital", None, "跳闸位置", None, None, None, None],
    ["Relay", None, "Реле 1", None, "Реле 2", None, None],
    ["Pulse", None, "Wh", None, "kWh", None, 1000],
    ["Flag", True, False, 12345678901, -2.5, 1e-7, 3],
    [None, None, "after the gap", None, None, None, None],
]
for r, row in enumerate(rows, start=1):
    for c, value in enumerate(row, start=1):
        if value is not None:
            ws.cell(row=r, column=c, value=value)
other = wb.create_sheet("Настройки")
other["A1"] = "中文"
other["B1"] = " padded "
wb.create_sheet("Empty")
wb.save(os.path.join(folder, "openpyxl.xlsx"))

CT = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/book/wb.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/book/strings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
<Override PartName="/book/sheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/book/sheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/book/sheets/sheet3.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
</Types>"""
ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="book/wb.xml"/>
</Relationships>"""
WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets>
<sheet name="Second" sheetId="7" rel:id="rIdB"/>
<sheet name="First" sheetId="3" rel:id="rIdA"/>
<sheet name="Third" sheetId="1" rel:id="rIdC"/>
</sheets>
</workbook>"""
WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rIdA" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/sheet1.xml"/>
<Relationship Id="rIdC" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/sheet2.xml"/>
<Relationship Id="rIdB" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/book/sheets/sheet3.xml"/>
<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
</Relationships>"""
STRINGS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">
<si><t>plain</t></si>
<si><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space="preserve"> and 正常</t></r><rPh sb="0" eb="1"><t>ignored</t></rPh></si>
<si><t>line_x000D_break</t></si>
</sst>"""


def sheet(rows):
    return ("""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>"""
            + rows + "</sheetData></worksheet>")


FIRST = sheet("""
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>inline</t></is></c><c r="B2" t="inlineStr"><is><r><t>Rich </t></r><r><rPr><i/></rPr><t>Русский</t></r></is></c></row>
<row r="3"><c r="A3"><v>42</v></c><c r="B3" t="n"><v>0.1</v></c><c r="C3"><v>1.5E-3</v></c><c r="D3" t="b"><v>1</v></c><c r="E3" t="b"><v>0</v></c></row>
<row r="4"><c r="A4" t="str"><f>CONCAT("a","b")</f><v>ab</v></c><c r="B4" t="e"><v>#DIV/0!</v></c><c r="C4"/></row>
<row><c><v>7</v></c><c t="s"><v>0</v></c></row>
""")
# The last row of the grid, then a row without a reference that would follow it.
THIRD = sheet("""<row r="1"><c r="A1" t="s"><v>2</v></c></row><row r="1048576"><c r="XFD1048576"><v>1</v></c></row>"""
              """<row><c><v>2</v></c></row>""")
SECOND = sheet("""<row r="2"><c r="B2" t="inlineStr"><is><t>second sheet</t></is></c></row>""")

with zipfile.ZipFile(os.path.join(folder, "handmade.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
    # Files stored in an order unrelated to the workbook order.
    z.writestr("book/sheets/sheet2.xml", THIRD)
    z.writestr("[Content_Types].xml", CT)
    z.writestr("book/sheets/sheet3.xml", SECOND)
    z.writestr("_rels/.rels", ROOT_RELS)
    z.writestr("book/wb.xml", WORKBOOK)
    z.writestr("book/_rels/wb.xml.rels", WORKBOOK_RELS)
    z.writestr("book/strings.xml", STRINGS)
    z.writestr("book/sheets/sheet1.xml", FIRST)

with zipfile.ZipFile(os.path.join(folder, "notworkbook.zip"), "w") as z:
    z.writestr("hello.txt", "hello")

with zipfile.ZipFile(os.path.join(folder, "brokensheet.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", CT)
    z.writestr("_rels/.rels", ROOT_RELS)
    z.writestr("book/wb.xml", WORKBOOK.replace('<sheet name="Second" sheetId="7" rel:id="rIdB"/>', "")
               .replace('<sheet name="Third" sheetId="1" rel:id="rIdC"/>', ""))
    z.writestr("book/_rels/wb.xml.rels", WORKBOOK_RELS)
    z.writestr("book/strings.xml", STRINGS)
    z.writestr("book/sheets/sheet1.xml", FIRST[: len(FIRST) // 2])

with open(os.path.join(folder, "notzip.xlsx"), "w") as f:
    f.write("this is not a workbook\n")


def declare_size(path, part, size):
    """Writes size as the uncompressed size of part in its local and central headers."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    name = part.encode()
    for signature, name_length_at, name_at, size_at in ((b"PK\x03\x04", 26, 30, 22), (b"PK\x01\x02", 28, 46, 24)):
        pos = data.find(signature)
        while pos >= 0:
            length = struct.unpack("<H", data[pos + name_length_at:pos + name_length_at + 2])[0]
            if data[pos + name_at:pos + name_at + length] == name:
                data[pos + size_at:pos + size_at + 4] = struct.pack("<I", size)
            pos = data.find(signature, pos + 4)
    with open(path, "wb") as f:
        f.write(data)


# Far above what the reader takes from one part; compresses to a few tens of kilobytes.
BLANKS = " " * (65 * 1024 * 1024)
for name, strings, first in (("inflatingsheet.xlsx", STRINGS, FIRST.replace("</sheetData>", BLANKS + "</sheetData>")),
                             ("inflatingstrings.xlsx", STRINGS.replace("</sst>", BLANKS + "</sst>"), FIRST)):
    with zipfile.ZipFile(os.path.join(folder, name), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CT)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("book/wb.xml", WORKBOOK)
        z.writestr("book/_rels/wb.xml.rels", WORKBOOK_RELS)
        z.writestr("book/strings.xml", strings)
        z.writestr("book/sheets/sheet1.xml", first)
        z.writestr("book/sheets/sheet2.xml", THIRD)
        z.writestr("book/sheets/sheet3.xml", SECOND)
declare_size(os.path.join(folder, "inflatingsheet.xlsx"), "book/sheets/sheet1.xml", 1000)
