#!/usr/bin/env python3
"""Checks docs/estimate-format.md against the program:

- the worked example's JSON is examples/worked-example.json;
- every JSON example of the page is complete (it parses, holds no "..."), and an example that is
  an estimate, an entry, a fee table or a list of fee lines is valid by docs/estimate.schema.json;
- each table that follows a marker `<!-- vexil export worked-example.json ARGS... -->` says what
  the document of that run prints: a row "| R, C | TEXT | ... |" names the text of cell C of row R
  of the document's first table (cells as the reports address them: the C-th cell of the row),
  "| R, C–D | A / B / ... |" the cells C to D, "(empty)" an empty cell; "| header | TEXT | ... |"
  a text that stands in a paragraph outside the tables.

  worked_example_test.py SOURCE_DIR VEXIL_PROGRAM
"""

import json
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

import jsonschema

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FIXTURE = "examples/worked-example.json"
JSON_BLOCK = re.compile(r"(?:<!-- (?P<marker>[^>]*?) -->\n)?```json\n(?P<body>.*?)\n```", re.DOTALL)
RUN_MARKER = re.compile(r"<!-- vexil export worked-example\.json (?P<args>[^>]*?) -->\n(?P<table>(?:\|.*\n)+)")
CELLS = re.compile(r"^(?P<row>\d+), (?P<first>\d+)(?:–(?P<last>\d+))?$")


def text_of(element):
    return "".join(t.text or "" for t in element.iter(W + "t"))


def json_examples(page):
    """(marker, parsed value) of every JSON block; a `"field": value` fragment is read inside {}."""
    for match in JSON_BLOCK.finditer(page):
        body = match["body"]
        try:
            value = json.loads(body)
        except json.JSONDecodeError:
            value = json.loads("{" + body + "}")
        yield match["marker"], body, value


def schema_for(schema, value):
    """The definition an example is an instance of, or None."""
    if isinstance(value, dict) and "root" in value:
        return schema
    if isinstance(value, dict) and "kind" in value and "sum" in value:
        return {"$ref": "#/$defs/resource"}
    if isinstance(value, dict) and "kind" in value:
        return {"$ref": "#/$defs/entry"}
    if isinstance(value, dict) and list(value) == ["feeLines"]:
        return {"type": "object", "properties": {"feeLines": {"$ref": "#/$defs/feeLines"}}}
    if isinstance(value, dict) and value and all(re.fullmatch(r"[A-Z0-9]+", key) for key in value):
        return {"$ref": "#/$defs/fees"}
    return None


def check_examples(source, page, schema):
    faults = []
    fixture_seen = False
    for marker, body, value in json_examples(page):
        if '"..."' in body or "…" in body:
            faults.append(f"an example is shortened: {body[:60]!r}")
        if marker == FIXTURE:
            fixture_seen = True
            if value != json.loads((source / FIXTURE).read_text(encoding="utf-8")):
                faults.append(f"the worked example's JSON differs from {FIXTURE}")
        definition = schema_for(schema, value)
        if definition is None:
            faults.append(f"an example of no known shape: {body[:60]!r}")
            continue
        validator = jsonschema.Draft202012Validator({**definition, "$defs": schema["$defs"]})
        for error in validator.iter_errors(value):
            faults.append(f"example {body[:40]!r}: {list(error.absolute_path)}: {error.message}")
    if not fixture_seen:
        faults.append(f"no JSON block marked <!-- {FIXTURE} -->")
    return faults


def table_rows(table):
    """(cell, printed) of every row of a markdown table, heading and rule left out."""
    for line in table.splitlines()[2:]:
        columns = [column.strip() for column in line.strip().strip("|").split("|")]
        yield columns[0], columns[1]


def printed(document):
    """The first table's rows as lists of cell texts, and the texts of the other paragraphs."""
    body = ET.fromstring(zipfile.ZipFile(document).read("word/document.xml")).find(W + "body")
    table = body.find(W + "tbl")
    rows = [[text_of(cell) for cell in row.findall(W + "tc")] for row in table.findall(W + "tr")]
    paragraphs = [text_of(paragraph) for paragraph in body.findall(W + "p")]
    return rows, paragraphs


def check_run(program, example, arguments, table):
    faults = []
    with tempfile.TemporaryDirectory(prefix="vexil-worked-example-") as folder:
        run = subprocess.run([program, "export", str(example), *arguments, "--out", folder], capture_output=True,
                             text=True)
        if run.returncode != 0:
            return [f"{' '.join(arguments)}: vexil failed ({run.returncode}): {run.stderr.strip()}"]
        documents = list(pathlib.Path(folder).glob("*.docx"))
        if len(documents) != 1:
            return [f"{' '.join(arguments)}: expected one document, got {[d.name for d in documents]}"]
        rows, paragraphs = printed(documents[0])
    for cell, text in table_rows(table):
        where = f"{' '.join(arguments)}: {cell}"
        if cell == "header":
            if not any(text in paragraph for paragraph in paragraphs):
                faults.append(f"{where}: {text!r} in no paragraph of {paragraphs}")
            continue
        found = CELLS.match(cell)
        if not found:
            faults.append(f"{where}: not a cell")
            continue
        row, first = int(found["row"]), int(found["first"])
        last = int(found["last"] or first)
        expected = ["" if value == "(empty)" else value for value in text.split(" / ")]
        if len(expected) != last - first + 1:
            faults.append(f"{where}: {len(expected)} texts for {last - first + 1} cells")
            continue
        actual = rows[row - 1][first - 1:last] if row <= len(rows) else []
        if actual != expected:
            faults.append(f"{where}: the document prints {actual}, the page says {expected}")
    return faults


def main():
    source, program = pathlib.Path(sys.argv[1]), sys.argv[2]
    page = (source / "docs" / "estimate-format.md").read_text(encoding="utf-8")
    schema = json.loads((source / "docs" / "estimate.schema.json").read_text(encoding="utf-8"))
    faults = check_examples(source, page, schema)
    runs = list(RUN_MARKER.finditer(page))
    if len(runs) != 5:
        faults.append(f"expected a table for each of the five reports, found {len(runs)}")
    for run in runs:
        faults += check_run(program, source / FIXTURE, shlex.split(run["args"]), run["table"])
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
