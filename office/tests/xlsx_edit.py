#!/usr/bin/env python3
"""Edits an .xlsx file the way a user in a spreadsheet program might: sets
cell CELL of sheet SHEET to TEXT, and adds a sheet NEW holding "mine" in A1.
The whole file is written again by openpyxl, in its own layout."""

import sys

import openpyxl


def main(path, sheet, cell, text, new):
    book = openpyxl.load_workbook(path)
    book[sheet][cell] = text
    book.create_sheet(new)["A1"] = "mine"
    book.save(path)


if __name__ == "__main__":
    main(*sys.argv[1:6])
