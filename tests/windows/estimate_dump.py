#!/usr/bin/env python3
"""Prints, from an estimate file, the lines host_dump.vbs writes from the VBScript host that
host_from_estimate.py made of it: the values the estimate reader gives each member, numbers as
exact binary fractions (M*2^-E, M odd or E = 0).

    estimate_dump.py ESTIMATE [--select KEY ...]
"""

import argparse
import json
import sys

KINDS = {"group": 0, "bill": 1, "quota": 2, "material": 3}


def kind_of(entry):
    kind = entry.get("kind")
    return KINDS[kind] if isinstance(kind, str) else int(kind)


def exact(value):
    value = float(value or 0)
    sign = "-" if value < 0 else ""
    numerator, denominator = abs(value).as_integer_ratio()
    return f"{sign}{numerator}*2^-{denominator.bit_length() - 1}"


def text(value):
    return value or ""


def lines(estimate, select):
    out = []

    def put(path, field, value):
        out.append(f"{path} {field}={value}")

    def fees(path, table):
        for code, value in (table or {}).items():
            put(path, f"Fees({code})", "'" + value if isinstance(value, str) else exact(value))

    def fee_lines(path, rows):
        for i, row in enumerate(rows or [], 1):
            row = row or {}
            put(f"{path}/FeeLines({i})", "Line", "|".join(text(row.get(k)) for k in ("feeCode", "feeName", "feeBasis"))
                + "|" + exact(row.get("rate")))

    bills = {}

    def entry(path, e):
        g = e.get
        kind = kind_of(e)
        put(path, "Kind", str(kind))
        put(path, "Name", text(g("name")))
        children = g("children") or []
        if kind == 0:
            put(path, "Remark", text(g("remark")))
            put(path, "Total", exact(g("total")))
            fees(path, g("fees"))
            for i, child in enumerate(children, 1):
                entry(f"{path}/{i}", child)
        elif kind == 1:
            bills.setdefault(text(g("key")), e)
            put(path, "Key", text(g("key")))
            put(path, "Code", text(g("code")))
            put(path, "Unit", text(g("unit")))
            put(path, "Numbers", " ".join(exact(g(k)) for k in ("quantity", "unitPrice", "amount")))
            count = g("childCount")
            if count is None:
                count = sum(1 for c in children if kind_of(c) in (2, 3))
            put(path, "ChildCount", str(int(count)))
            fee_lines(path, g("feeLines"))
            for i, child in enumerate(children, 1):
                entry(f"{path}/{i}", child)
        elif kind == 2:
            put(path, "Texts", "|".join(text(g(k)) for k in ("code", "displayName", "unit", "managementFeeBasis")))
            put(path, "Numbers", " ".join(exact(g(k)) for k in (
                "quantity", "unitPrice", "amount", "labourCost", "materialCost", "machineCost", "managementFee",
                "profit")))
            fees(path, g("fees"))
            fee_lines(path, g("feeLines"))
            for i, r in enumerate(g("resources") or [], 1):
                r = r or {}
                put(f"{path}/Resources({i})", "Resource", f"{int(r.get('kind') or 0)}|{text(r.get('name'))}|"
                    f"{text(r.get('unit'))}|" + " ".join(exact(r.get(k)) for k in ("price", "amount", "rate", "sum")))
        elif kind == 3:
            put(path, "Texts", f"{text(g('code'))}|{text(g('unit'))}")
            put(path, "Numbers", " ".join(exact(g(k)) for k in (
                "quantity", "unitPrice", "amount", "materialCost", "rate", "profit")))
            fees(path, g("fees"))

    for caption, value in (estimate.get("info") or {}).items():
        put("Info", caption, text(value))
    put("Info", "(absent)", "")
    entry("Root", estimate.get("root") or {"kind": "group"})
    for key in select:
        put("Selection", key, text(bills[key].get("code")))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("estimate")
    parser.add_argument("--select", nargs="*", default=[], metavar="KEY")
    options = parser.parse_args()
    with open(options.estimate, encoding="utf-8") as f:
        estimate = json.load(f)
    sys.stdout.write("".join(line + "\n" for line in lines(estimate, options.select)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
