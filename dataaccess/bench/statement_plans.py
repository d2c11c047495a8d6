#!/usr/bin/env python3
"""Which index each statement of the program uses, on a loaded SQLite source database.

Run the benchmarks whose statements matter (the load, the viewer, the query
window, the measurement) with VELTRANE_STATEMENT_LOG naming one file: every
statement text a connection compiles is appended to it. This script cuts those
texts to their shapes (literals and parameters become "?"), asks SQLite for the
plan of one text of each shape with EXPLAIN QUERY PLAN on the database given,
and lists each shape with the indexes its plan reads, every index of the
database with the number of shapes that use it, and the shapes that read a
large table whole.

    statement_plans.py LOG DATABASE [--tables QZWORD,QZROW] [--shapes]

The database is opened read-only. Exit status 0; 1 when an argument is wrong.
"""

import argparse
import collections
import re
import sqlite3
import sys

LARGE_TABLES = ("QZWORD", "QZROW", "QZDEPENDENCIES", "QZDATAFLOW", "QZOBJECT", "QZENTRY")

_LITERAL = re.compile(
    r"'(?:[^']|'')*'"                     # a quoted text
    r"|(?<![\w$?])-?\d+(?:\.\d+)?(?![\w])"  # a number that is not part of a name
    r"|\?\d*"                             # a parameter of SQLite
    r"|\$\d+"                             # a parameter of PostgreSQL
)
_LIST = re.compile(r"\(\s*\?(?:\s*,\s*\?)+\s*\)")
_BLANKS = re.compile(r"\s+")


def shape(sql):
    """The statement with every literal and parameter written as "?"."""
    text = _LITERAL.sub("?", sql)
    text = _LIST.sub("(?)", text)
    return _BLANKS.sub(" ", text).strip()


def explained(sql):
    head = sql.lstrip().split(None, 1)[0].upper() if sql.strip() else ""
    if head in ("SELECT", "WITH", "UPDATE", "DELETE"):
        return True
    return head == "INSERT" and re.search(r"\bSELECT\b", sql, re.IGNORECASE) is not None


def plan(db, sql):
    """The plan lines of one statement, its parameters left unbound (NULL)."""
    values = ()
    for _ in range(2):
        try:
            return [row[3] for row in db.execute("EXPLAIN QUERY PLAN " + sql, values)]
        except sqlite3.ProgrammingError as failure:
            wanted = re.search(r"uses (\d+)", str(failure))
            if not wanted:
                raise
            values = (None,) * int(wanted.group(1))
    return []


_USING = re.compile(r"\b(?:USING (?:COVERING )?INDEX|USING INTEGER PRIMARY KEY) (\w+)")
_WHOLE = re.compile(r"^SCAN (\w+)\b")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("log")
    parser.add_argument("database")
    parser.add_argument("--tables", default=",".join(LARGE_TABLES),
                        help="tables whose indexes and whole reads are listed")
    parser.add_argument("--shapes", action="store_true", help="list every shape and its plan")
    args = parser.parse_args()
    tables = {t.strip().upper() for t in args.tables.split(",") if t.strip()}

    try:
        db = sqlite3.connect("file:" + args.database + "?mode=ro", uri=True)
    except sqlite3.Error as failure:
        print("cannot open %s: %s" % (args.database, failure), file=sys.stderr)
        return 1
    indexes = {name.upper(): table.upper() for name, table in db.execute(
        "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")}

    samples = collections.OrderedDict()
    texts = collections.Counter()
    with open(args.log, encoding="utf-8", errors="replace") as log:
        for line in log:
            sql = line.rstrip("\n")
            if not sql.strip() or not explained(sql) or "$" in sql:
                continue  # PostgreSQL's texts are planned by PostgreSQL
            key = shape(sql)
            texts[key] += 1
            samples.setdefault(key, sql)

    uses = collections.Counter()
    weighted = collections.Counter()
    whole = []
    failed = []
    for key, sql in samples.items():
        try:
            lines = plan(db, sql)
        except sqlite3.Error as failure:
            failed.append((key, str(failure)))
            continue
        used = set()
        for line in lines:
            found = _USING.search(line)
            if found and found.group(1).upper() in indexes:
                used.add(found.group(1).upper())
            scan = _WHOLE.match(line)
            if scan and scan.group(1).upper() in tables:
                whole.append((key, line))
        for name in used:
            uses[name] += 1
            weighted[name] += texts[key]
        if args.shapes:
            print("%5d  %s" % (texts[key], key))
            for line in lines:
                print("         " + line)

    print("%d statement texts, %d shapes planned, %d not planned"
          % (sum(texts.values()), len(samples) - len(failed), len(failed)))
    print()
    print("%-28s %-16s %8s %8s" % ("index", "table", "shapes", "texts"))
    for name in sorted(indexes, key=lambda n: (indexes[n], n)):
        if indexes[name] in tables:
            print("%-28s %-16s %8d %8d" % (name, indexes[name], uses[name], weighted[name]))
    unused = [n for n in sorted(indexes) if indexes[n] in tables and uses[n] == 0]
    print()
    print("used by no plan: " + (", ".join(unused) if unused else "none"))
    print()
    print("whole reads of %s: %d" % (", ".join(sorted(tables)), len(whole)))
    for key, line in whole:
        print("  %s\n      %s" % (key, line))
    for key, reason in failed:
        print("not planned: %s\n      %s" % (key, reason))
    return 0


if __name__ == "__main__":
    sys.exit(main())
