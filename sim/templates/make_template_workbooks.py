#!/usr/bin/env python3
"""Writes the template workbooks of a simulated device.

Usage: make_template_workbooks.py TEMPLATE_JSON OUTPUT_DIR

TEMPLATE_JSON is what `torv-sim --dump-template` writes (names, units and factors come from the
device itself, so workbook and device cannot drift apart). The workbooks land in
OUTPUT_DIR/<model>/<model>_<version>_<language>.xlsx and OUTPUT_DIR/<model>/<model>_Chinese.xlsx,
the names under which the tool looks for them in its "xlsx" folder. The control-word headers and
option lists below exist only in the template: they match the units of the device's settings.
"""
import json
import os
import sys

from openpyxl import Workbook

# Row headers of the bit tables of the protection settings (16 signals: one word per column).
SIGNALS = ["OC1 Trip", "OC2 Trip", "EF Trip", "Reclose", "CB Fail", "Pickup", "OC1 Start", "OC2 Start",
           "EF Start", "CT Fail", "VT Fail", "Bat Low", "Remote", "Local", "Test", "Spare"]

CONTROL_WORDS = {
    # column-oriented: one column per setting with that unit
    "BO": (["BO1", "BO2", "BO3", "BO4"], SIGNALS),
    "LED": (["LED1", "LED2", "LED3", "LED4"], SIGNALS),
    "FUNC": (["Function"], ["OC1", "OC2", "EF", "Reclose", "CB Fail"]),
    "COMM": (["Port 1"], ["IEC 103", "Modbus", "Time Sync"]),
}

OPTIONS = {
    "NF1": ["0:Definite", "1:Normal Inv", "2:Very Inv", "3:Extreme Inv"],
    "NF2": ["0:Off", "1:1 Shot", "2:2 Shots"],
    "NF3": ["0:Steady", "1:Flash"],
    "NF4": ["0:1 A", "1:5 A"],
    "NF5": ["0:50 Hz", "1:60 Hz"],
    "NF6": ["0:9600", "1:19200", "2:38400"],
}

EXTENDED = {
    "DO1": ["Out %d" % i for i in range(1, 9)],
    "DO2": ["Alarm %d" % i for i in range(1, 9)],
    # the colour in brackets picks the LED drawn for the column ("y" in the name: yellow)
    "LED1": ["Run[Green]", "Alarm[yellow]", "Trip[Red]", "Fault[yellow]"],
}


def build(template):
    wb = Workbook()
    entries = wb.active
    entries.title = "Sheet1"
    row = 1

    def put(key, c=None, e=None, g=None):
        nonlocal row
        entries.cell(row=row, column=1, value=key)
        if c is not None:
            entries.cell(row=row, column=3, value=c)
        if e is not None:
            entries.cell(row=row, column=5, value=e)
        if g is not None:
            entries.cell(row=row, column=7, value=g)
        row += 1

    for p in template["measured"]:
        put("Analogue", p["name"], p["unit"], p["factor"])
    for name in template["binaryInputs"]:
        put("Digital", name)
    for name1, name2 in template["relays"]:
        put("Relay", name1, name2)
    for p in template["pulses"]:
        put("Pulse", p["name"], p["unit"], p["factor"])
    for name in template["records"]:
        put("Records", None, name)

    units = {s["unit"] for s in template["settings"]}
    for key, (columns, rows) in CONTROL_WORDS.items():
        if key not in units:
            continue
        sheet = wb.create_sheet(key)
        for i, text in enumerate(columns):
            sheet.cell(row=1, column=2 + i, value=text)
        for i, text in enumerate(rows):
            sheet.cell(row=2 + i, column=1, value=text)
    if "BI" in units:
        # row-oriented: one row per setting, one column per binary input
        sheet = wb.create_sheet("BI")
        for i, text in enumerate(template["binaryInputs"][:16]):
            sheet.cell(row=1, column=2 + i, value=text)
        sheet.cell(row=2, column=1, value="Invert")

    nf = wb.create_sheet("NF")
    for r, (header, options) in enumerate(sorted(OPTIONS.items()), start=1):
        nf.cell(row=r, column=1, value=header)
        for i, text in enumerate(options):
            nf.cell(row=r, column=2 + i, value=text)

    general = wb.create_sheet("General")
    rows = [("Settings", ["Device", "System", "LED", "Factory"]), ("ControlWord", ["DO", "LED"])]
    rows += sorted(EXTENDED.items())
    for r, (key, values) in enumerate(rows, start=1):
        general.cell(row=r, column=1, value=key)
        for i, text in enumerate(values):
            general.cell(row=r, column=2 + i, value=text)
    return wb


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        template = json.load(f)
    model = template["model"]
    for part in (model, template["version"], template["language"]):
        if not part or "/" in part or "\\" in part or part in (".", ".."):
            sys.stderr.write("unusable name component: %r\n" % part)
            return 1
    folder = os.path.join(argv[2], model)
    os.makedirs(folder, exist_ok=True)
    wb = build(template)
    for name in ("%s_%s_%s.xlsx" % (model, template["version"], template["language"]), "%s_Chinese.xlsx" % model):
        wb.save(os.path.join(folder, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
