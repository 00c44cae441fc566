"""The same table work done with python-docx, as the benchmark's point of comparison.

    /usr/bin/python3 bench/python_docx_table.py ROWS CELLS OUT.docx

Builds one table of ROWS rows of CELLS cells: each new row is inserted above the last row (the
totals row stays at the bottom, as in the installation analysis), every cell of it is written,
then the document is saved. Rows are made by copying the last row's XML and cells are written
through python-docx's cell objects made straight from the row's XML, because table.add_row()
and row.cells walk the whole table on every call.
"""
import copy
import sys

import docx
from docx.table import _Cell


def build(rows, cells, out):
    document = docx.Document()
    table = document.add_table(rows=1, cols=cells)
    last_tr = table._tbl.tr_lst[-1]
    for index, tc in enumerate(last_tr.tc_lst):
        _Cell(tc, table).text = "合计" if index == 0 else ""
    for row in range(1, rows):
        tr = copy.deepcopy(last_tr)
        last_tr.addprevious(tr)
        for column, tc in enumerate(tr.tc_lst):
            _Cell(tc, table).text = f"{row}.{column}"
    document.save(out)


if __name__ == "__main__":
    build(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3])
