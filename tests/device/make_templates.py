#!/usr/bin/python3
"""Writes the device template workbooks the template tests load, with openpyxl.

  full.xlsx      a junk first sheet, then "Sheet1" with every row key, a gap in column A and
                 rows after it, control-word sheets BO, BI and LED, "NF" and "General".
  nosheet1.xlsx  no sheet named "Sheet1": the entries are on the first sheet; "General" has a
                 "Settings" row without values.

Usage: make_templates.py <folder>
"""
import os
import sys

import openpyxl


def fill(ws, rows):
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row, start=1):
            if value is not None:
                ws.cell(row=r, column=c, value=value)


folder = sys.argv[1]

wb = openpyxl.Workbook()
fill(wb.active, [["Analogue", None, "Not the entry sheet"]])
wb.active.title = "Notes"
fill(wb.create_sheet("Sheet1"), [
    ["Analogue", "ignored", "Ia", "ignored", "A", "ignored", 0.001],
    ["Analogue", None, " Ua ", None, "V", None, None],
    ["Analogue", None, "Pf", None, None, None, "abc"],
    ["Digital", None, "跳闸位置"],
    ["Relay", None, "Trip 1", None, "Trip 2"],
    ["Pulse", None, "Wh", None, "kWh", None, None],
    ["Pulse", None, "Varh", None, "kvarh", None, 0.5],
    ["Records", None, "not the name", None, "Trip report"],
    ["digital", None, "wrong case"],
    ["Unknown", None, "skipped"],
    [None, None, "in the gap"],
    ["Digital", None, "after the gap"],
])
fill(wb.create_sheet("BO"), [
    ["ignored", "Col1", "Col2[0005]", None, "beyond"],
    ["Row1"],
    ["Row2"],
    [None],
    ["beyond"],
])
fill(wb.create_sheet("BI"), [[None, "In1", "In2"], ["R1[3]"]])
fill(wb.create_sheet("LED"), [[None, "Run[Green]"]])
fill(wb.create_sheet("NF"), [
    ["Mode", "0:Off", "1:On"],
    ["Curve", "0:IEC", None, "3:beyond"],
    ["Mode", "0:Replaced"],
    [None, "not read"],
    ["Late", "0:not read"],
])
fill(wb.create_sheet("General"), [
    ["Settings", "Device", "LED"],
    ["ControlWord", "DO", "LED1", "LED2"],
    ["LED1", "Run[Green]", "Alarm[yellow]"],
    ["DO3", "Out1"],
])
wb.save(os.path.join(folder, "full.xlsx"))

wb = openpyxl.Workbook()
wb.active.title = "Data"
fill(wb.active, [
    ["Analogue", None, "Ib", None, "A", None, 2],
    ["Digital", None, "Input 1"],
    ["Digital", None, "Input 2"],
])
fill(wb.create_sheet("Other"), [["Digital", None, "not the entry sheet"]])
fill(wb.create_sheet("General"), [["Settings"]])
wb.save(os.path.join(folder, "nosheet1.xlsx"))
