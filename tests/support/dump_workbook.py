#!/usr/bin/python3
"""Prints, as JSON, what openpyxl reads from a workbook: the sheet names in order, and per sheet
its cells (row, column, Python type, value, font name, number format), its column widths and its last row."""
import json
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": wb.sheetnames, "data": {}}
for ws in wb.worksheets:
    cells = []
    # Only the cells the file holds: iterating the used range would visit every empty cell too.
    for (r, col), c in sorted(ws._cells.items()):
        if c.value is None:
            continue
        cells.append([r, col, type(c.value).__name__, c.value, c.font.name, c.number_format])
    widths = {}
    hidden = []
    for dim in ws.column_dimensions.values():
        if dim.min is None:
            continue
        for i in range(dim.min, dim.max + 1):
            if dim.customWidth:
                widths[str(i)] = dim.width
            if dim.hidden:
                hidden.append(i)
    out["data"][ws.title] = {"cells": cells, "widths": widths, "hidden": hidden, "max_row": ws.max_row}
print(json.dumps(out))
