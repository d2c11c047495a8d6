#!/usr/bin/env python3
"""Prints what an independent reader (openpyxl) finds in an .xlsx file, as
JSON: each sheet's state, and for every cell that holds a value or a format
its value, the value's kind, its four border edges and its fill."""

import json
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                border = cell.border
                fill = cell.fill
                edges = {side: getattr(border, side).style or ""
                         for side in ("left", "right", "top", "bottom")}
                colour = fill.fgColor.rgb if fill.fill_type == "solid" else ""
                if cell.value is None and not any(edges.values()) and not colour:
                    continue
                kind = ("number" if isinstance(cell.value, (int, float)) else
                        "text" if isinstance(cell.value, str) else "none")
                cells[cell.coordinate] = {"value": "" if cell.value is None else str(cell.value),
                                          "kind": kind, "edges": edges,
                                          "fill": colour or ""}
        sheets.append({"title": sheet.title, "state": sheet.sheet_state, "cells": cells})
    json.dump({"sheets": sheets}, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
