"""The installation analysis's table built with python-docx, as its users would build it.

    /usr/bin/python3 bench/peers/python_docx_rows.py TEMPLATE.rep TEXTS.json OUT.docx

Opens the template, and for every row of TEXTS.json (bench/peers/table_texts.py) copies the
template's line row above the totals row and writes the row's texts into its cells; then the two
template rows it copied from are removed and the document is saved. The fastest form python-docx
allows: the row's XML copied with deepcopy, each cell written through its own cell object, made
straight from the row's XML (table.add_row() and row.cells walk the whole table each call).
"""
import copy
import json
import sys

import docx
from docx.table import _Cell


def build(template, texts, out):
    with open(texts, encoding="utf-8") as f:
        data = json.load(f)
    document = docx.Document(template)
    table = document.tables[0]
    rows = table._tbl.tr_lst
    line_row, totals_row = rows[data["line_row"] - 1], rows[data["line_row"]]
    for texts_of_row in data["rows"]:
        tr = copy.deepcopy(line_row)
        totals_row.addprevious(tr)
        for tc, text in zip(tr.tc_lst, texts_of_row):
            _Cell(tc, table).text = text
    table._tbl.remove(line_row)
    table._tbl.remove(totals_row)
    document.save(out)


if __name__ == "__main__":
    build(*sys.argv[1:4])
