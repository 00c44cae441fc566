#!/usr/bin/env python3
"""Checks docs/estimate.schema.json: it is a valid JSON Schema, it accepts the bundled, the
minimal and generated estimates, and it rejects each bad estimate below at the field that is bad.
It also names the fields the reader knows: an estimate holding every field the schema has, in
every kind of record, is read by `vexil export --strict` without a warning or an error.

  check_estimate_schema.py SOURCE_DIR VEXIL_PROGRAM
"""

import json
import pathlib
import subprocess
import sys
import tempfile

import jsonschema

# (name, estimate, the path of the error the schema must report)
BAD_ESTIMATES = [
    ("UnknownTopLevelField", {"root": {"kind": "group"}, "rooot": {}}, []),
    ("MisspeltBillField", {"root": {"kind": "group", "children": [{"kind": "bill", "qty": 1}]}},
     ["root", "children", 0]),
    ("NumberAsText", {"root": {"kind": "group", "children": [{"kind": "quota", "quantity": "1.2"}]}},
     ["root", "children", 0, "quantity"]),
    ("EntryWithoutKind", {"root": {"kind": "group", "children": [{"name": "x"}]}}, ["root", "children", 0]),
    ("UnknownKindName", {"root": {"kind": "group", "children": [{"kind": "item"}]}},
     ["root", "children", 0, "kind"]),
    ("RootThatIsABill", {"root": {"kind": "bill"}}, ["root", "kind"]),
    ("FieldOfAnotherKind", {"root": {"kind": "group", "rate": 1}}, ["root"]),
    ("ResourceKindAsText", {"root": {"kind": "group", "children": [
        {"kind": "quota", "resources": [{"kind": "1"}]}]}}, ["root", "children", 0, "resources", 0, "kind"]),
    ("FeeAsList", {"root": {"kind": "group", "fees": {"SUM": [1]}}}, ["root", "fees", "SUM"]),
    ("InfoValueAsNumber", {"info": {"工程名称": 1}}, ["info", "工程名称"]),
    ("ChildCountWithFraction", {"root": {"kind": "group", "children": [{"kind": "bill", "childCount": 1.5}]}},
     ["root", "children", 0, "childCount"]),
]


def errors(validator, estimate):
    return sorted(validator.iter_errors(estimate), key=lambda e: list(e.absolute_path))


def every_field(schema, name, kind=None, children=()):
    """A record of the schema's definition `name` with each of its fields: null where the schema
    allows it, `kind` as given, the lists holding the records given."""
    record = {}
    for field in schema["$defs"][name]["properties"]:
        if field == "kind":
            if kind is not None:
                record["kind"] = kind
        elif field == "children":
            record["children"] = list(children)
        elif field == "feeLines":
            record["feeLines"] = [every_field(schema, "feeLine")]
        elif field == "resources":
            record["resources"] = [every_field(schema, "resource", kind=1)]
        else:
            record[field] = None
    return record


def every_field_estimate(schema):
    quota = every_field(schema, "quota", "quota")
    material = every_field(schema, "material", "material")
    bill = every_field(schema, "bill", "bill", [quota, material])
    division = every_field(schema, "group", "group", [bill])
    estimate = {field: None for field in schema["properties"]}
    estimate["root"] = every_field(schema, "group", "group", [division])
    return estimate


def strict_read_failures(schema, validator, program):
    estimate = every_field_estimate(schema)
    failures = [f"every-field estimate: {list(e.absolute_path)}: {e.message}" for e in errors(validator, estimate)]
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "every-field.json"
        path.write_text(json.dumps(estimate, ensure_ascii=False), encoding="utf-8")
        run = subprocess.run([program, "export", str(path), "--report", "QDFXBJHZ", "--strict",
                              "--out", str(pathlib.Path(folder) / "out")], capture_output=True, text=True)
        if run.returncode != 0 or run.stderr:
            failures.append(f"every-field estimate, read strictly: status {run.returncode}: {run.stderr.strip()}")
    return failures


def main():
    source, program = pathlib.Path(sys.argv[1]), sys.argv[2]
    schema = json.loads((source / "docs" / "estimate.schema.json").read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures = []

    good = {name: json.loads((source / "examples" / name).read_text(encoding="utf-8"))
            for name in ("sample-estimate.json", "minimal-estimate.json", "worked-example.json")}
    for bills, seed in ((0, 1), (1, 1), (300, 7)):
        text = subprocess.run([program, "sample", "--bills", str(bills), "--seed", str(seed)],
                              check=True, capture_output=True).stdout
        good[f"vexil sample --bills {bills} --seed {seed}"] = json.loads(text)
    for name, estimate in good.items():
        for error in errors(validator, estimate)[:5]:
            failures.append(f"{name}: {list(error.absolute_path)}: {error.message}")

    for name, estimate, path in BAD_ESTIMATES:
        found = errors(validator, estimate)
        if not any(list(error.absolute_path) == path for error in found):
            failures.append(f"{name}: expected an error at {path}, got "
                            f"{[(list(e.absolute_path), e.message) for e in found]}")

    failures += strict_read_failures(schema, validator, program)

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
