"""The rows a Vexil installation analysis wrote, as the peers' input.

    /usr/bin/python3 bench/peers/table_texts.py SAVED.docx TEMPLATE.rep OUT.json

Reads the one table of SAVED.docx (a `vexil export --report QDFX1` document) as a stream and
writes, for every row after the template's header rows, the texts of its cells in order:
{"header_rows": H, "line_row": H + 1, "cells": C, "rows": [[text, ...], ...]}. The peers copy the
template's line row (row H + 1) once for each of these rows and fill in its texts.
"""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def table_rows(document):
    """Yields each w:tr of the body's first table as a list of its cells' texts."""
    depth = 0
    with zipfile.ZipFile(document) as z, z.open("word/document.xml") as xml:
        for event, element in ET.iterparse(xml, events=("start", "end")):
            if element.tag == W + "tbl":
                depth += 1 if event == "start" else -1
            elif event == "end" and element.tag == W + "tr" and depth == 1:
                yield ["".join(t.text or "" for t in tc.iter(W + "t")) for tc in element.iter(W + "tc")]
                element.clear()


def header_rows(template):
    """The rows of the template's table before its line row (the second-to-last row)."""
    rows = list(table_rows(template))
    return len(rows) - 2


def main(saved, template, out):
    header = header_rows(template)
    rows = [cells for index, cells in enumerate(table_rows(saved)) if index >= header]
    cells = max(len(r) for r in rows)
    with open(out, "w", encoding="utf-8") as f:
        json.dump({"header_rows": header, "line_row": header + 1, "cells": cells, "rows": rows}, f,
                  ensure_ascii=False)


if __name__ == "__main__":
    main(*sys.argv[1:4])
