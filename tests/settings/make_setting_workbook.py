#!/usr/bin/env python3
"""Writes a setting workbook as another program would: make_setting_workbook.py OUT.xlsx ROWS_JSON

ROWS_JSON is a list of [name, value, unit, precision, range]; value and precision are written as
numbers when they are JSON numbers and as text when they are strings."""
import json
import sys

from openpyxl import Workbook

out, rows = sys.argv[1], json.loads(sys.argv[2])
wb = Workbook()
ws = wb.active
ws.title = "PROT SET"
ws["A1"] = "PROT SET"
ws["B1"] = "SIM-R1"
for c, text in enumerate(["Name", "Value", "Unit", "Precision", "Value Range"], start=1):
    ws.cell(row=2, column=c, value=text)
for r, row in enumerate(rows, start=3):
    for c, value in enumerate(row, start=1):
        ws.cell(row=r, column=c, value=value)
wb.save(out)
