#!/usr/bin/python3
"""Writes workbooks of a few hundred kilobytes whose parts inflate to about 60 MB each, below the
reader's 64 MiB part limit, as a hostile or broken file could:

  inflatedcells.xlsx    a first sheet of millions of number cells.
  inflatedstrings.xlsx  millions of shared strings, a first sheet of one cell.
  inflatedboth.xlsx     both parts, the cells naming the strings.

Usage: make_inflated_workbooks.py <folder>
"""
import os
import sys
import zipfile

folder = sys.argv[1]
PART = 60 * 1000 * 1000

CT = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>"""
ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="PROT SET" sheetId="1" r:id="rId1"/></sheets></workbook>"""
WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>"""
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'


def repeated(head, unit, tail):
    """head, then unit as often as fits in PART, then tail."""
    return head + unit * ((PART - len(head) - len(tail)) // len(unit)) + tail


def sheet(shared):
    # Rows and cells without references, each following the one before.
    cell = '<c t="s"><v>0</v></c>' if shared else "<c><v>1</v></c>"
    return repeated(HEAD + "<worksheet %s><sheetData>" % NS, "<row>" + cell * 8 + "</row>", "</sheetData></worksheet>")


def strings():
    return repeated(HEAD + "<sst %s>" % NS, "<si><t>Setting</t></si>", "</sst>")


SMALL = HEAD + '<worksheet %s><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>' % NS
for name, sheet_xml, strings_xml in (("inflatedcells.xlsx", sheet(False), None),
                                     ("inflatedstrings.xlsx", SMALL, strings()),
                                     ("inflatedboth.xlsx", sheet(True), strings())):
    with zipfile.ZipFile(os.path.join(folder, name), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("[Content_Types].xml", CT)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        z.writestr("xl/worksheets/sheet1.xml", sheet_xml)
        if strings_xml is not None:
            z.writestr("xl/sharedStrings.xml", strings_xml)
