#!/usr/bin/env python3
"""Golden outputs of the reports, compared as the XML of every part.

Runs `vexil export` for each catalog report on its own, the merge of all four and the
whole-project analysis, on the bundled sample estimate and on two generated ones
(`vexil sample --bills N --seed S`), unzips every saved document and compares the XML of each
part, byte for byte, with the committed golden (tests/golden/fixtures/ESTIMATE/CASE.txt.xz).
Only the compressed bytes of a package may change without changing its golden.

    golden.py --vexil build/bin/vexil            check; exit status 1 on a difference
    golden.py --vexil build/bin/vexil --update   write the goldens anew from this build
    golden.py --show GOLDEN                      print a golden as text, its XML cut into lines

`--show` is git's diff driver for the goldens (.gitattributes, set up by scripts/setup.sh), so
that `git diff` and `git log -p` show an output change line by line.

A difference names the document, the part, and the first differing line (the XML is cut into
lines before each '<', since a part is printed on one line).
"""

import argparse
import lzma
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
SOURCE_DIR = HERE.parent.parent
FIXTURES = HERE / "fixtures"

# A fixed document date, so that the goldens hold whether or not dates follow SOURCE_DATE_EPOCH.
SOURCE_DATE_EPOCH = "1767225600"  # 2026-01-01T00:00:00Z

ESTIMATES = {
    "sample": None,  # examples/sample-estimate.json
    "bills5-seed3": (5, 3),
    "bills40-seed17": (40, 17),
}

ALL_FOUR = ["--report", "QDFX", "--report", "QDFX1", "--report", "QDFX2", "--report", "QDFXBJHZ"]
CASES = {
    "QDFX": ["--report", "QDFX", "--select-all"],
    "QDFX1": ["--report", "QDFX1", "--select-all"],
    "QDFX2": ["--report", "QDFX2", "--select-all"],
    "QDFXBJHZ": ["--report", "QDFXBJHZ", "--select-all"],
    "merge": ALL_FOUR + ["--merge", "--select-all"],
    "whole-project": ["--whole-project"],
}

HEADER = re.compile(rb"^=== (?P<doc>.+?) :: (?P<part>.+?) \((?P<size>\d+) bytes\)$")


def run(command, cwd, env):
    result = subprocess.run(command, cwd=cwd, env=env, capture_output=True)
    if result.returncode != 0:
        sys.exit(f"golden: {' '.join(map(str, command))} failed ({result.returncode}):\n"
                 + result.stderr.decode(errors="replace"))
    return result.stdout


def estimate_file(vexil, name, folder, env):
    if ESTIMATES[name] is None:
        return SOURCE_DIR / "examples" / "sample-estimate.json"
    bills, seed = ESTIMATES[name]
    path = pathlib.Path(folder) / f"{name}.json"
    path.write_bytes(run([vexil, "sample", "--bills", str(bills), "--seed", str(seed)], folder, env))
    return path


def read_documents(folder):
    """{(document, part): xml bytes} of every .docx in folder; each package must be a sound zip."""
    parts = {}
    for docx in sorted(pathlib.Path(folder).glob("*.docx")):
        with zipfile.ZipFile(docx) as package:
            bad = package.testzip()
            if bad is not None:
                sys.exit(f"golden: {docx.name}: entry {bad} fails its CRC check")
            for name in package.namelist():
                parts[(docx.name, name)] = package.read(name)
    return parts


def encode(parts):
    out = bytearray()
    for (doc, part), data in sorted(parts.items()):
        out += f"=== {doc} :: {part} ({len(data)} bytes)\n".encode()
        out += data + b"\n"
    return bytes(out)


def decode(blob):
    parts, at = {}, 0
    while at < len(blob):
        end = blob.index(b"\n", at)
        match = HEADER.match(blob[at:end])
        if not match:
            raise ValueError(f"malformed golden at byte {at}")
        size = int(match["size"])
        start = end + 1
        parts[(match["doc"].decode(), match["part"].decode())] = blob[start:start + size]
        at = start + size + 1
    return parts


def xml_lines(data):
    return re.split(rb"(?=<)", data)


def first_difference(golden, actual):
    a, b = xml_lines(golden), xml_lines(actual)
    for number, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            return number, x, y
    number = min(len(a), len(b)) + 1
    return number, (a[number - 1] if number <= len(a) else b"<end>"), (b[number - 1] if number <= len(b) else b"<end>")


def compare(label, golden, actual):
    """The differences between two part maps, as lines of text (empty when equal)."""
    problems = []
    for key in sorted(set(golden) - set(actual)):
        problems.append(f"{label}: {key[0]} :: {key[1]}: missing (the golden has it)")
    for key in sorted(set(actual) - set(golden)):
        problems.append(f"{label}: {key[0]} :: {key[1]}: not in the golden")
    for key in sorted(set(golden) & set(actual)):
        if golden[key] != actual[key]:
            number, want, got = first_difference(golden[key], actual[key])
            problems.append(f"{label}: {key[0]} :: {key[1]}: differs from line {number} (lines cut before '<')\n"
                            f"    golden: {want.decode(errors='replace')[:400]}\n"
                            f"    actual: {got.decode(errors='replace')[:400]}")
    return problems


def show(golden_path):
    """Writes a golden as text: each part's header line, then its XML one line per '<'."""
    out = sys.stdout.buffer
    for (doc, part), data in sorted(decode(lzma.decompress(pathlib.Path(golden_path).read_bytes())).items()):
        out.write(f"=== {doc} :: {part} ({len(data)} bytes)\n".encode())
        for line in xml_lines(data):
            if line:
                out.write(line if line.endswith(b"\n") else line + b"\n")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--vexil", help="the vexil program to run")
    parser.add_argument("--show", metavar="GOLDEN", help="print a golden as text (git's diff driver) and exit")
    parser.add_argument("--update", action="store_true", help="write the goldens from this build")
    parser.add_argument("--only", action="append", default=[], metavar="ESTIMATE/CASE",
                        help="run only these (e.g. sample/merge); repeatable")
    args = parser.parse_args()
    if args.show:
        return show(args.show)
    if not args.vexil:
        parser.error("--vexil is required")
    vexil = str(pathlib.Path(args.vexil).resolve())
    env = dict(os.environ, SOURCE_DATE_EPOCH=SOURCE_DATE_EPOCH)

    problems, checked = [], 0
    with tempfile.TemporaryDirectory(prefix="vexil-golden-") as scratch:
        for estimate_name in ESTIMATES:
            for case, options in CASES.items():
                label = f"{estimate_name}/{case}"
                if args.only and label not in args.only:
                    continue
                folder = pathlib.Path(scratch) / estimate_name / case
                folder.mkdir(parents=True)
                estimate = estimate_file(vexil, estimate_name, folder, env)
                run([vexil, "export", str(estimate), *options, "--out", str(folder)], folder, env)
                actual = read_documents(folder)
                if not actual:
                    problems.append(f"{label}: the run saved no document")
                    continue
                golden_path = FIXTURES / estimate_name / f"{case}.txt.xz"
                if args.update:
                    golden_path.parent.mkdir(parents=True, exist_ok=True)
                    golden_path.write_bytes(lzma.compress(encode(actual), preset=9 | lzma.PRESET_EXTREME))
                    print(f"golden: wrote {golden_path.relative_to(SOURCE_DIR)}")
                    continue
                if not golden_path.exists():
                    problems.append(f"{label}: no golden at {golden_path} (run with --update)")
                    continue
                problems += compare(label, decode(lzma.decompress(golden_path.read_bytes())), actual)
                checked += 1

    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"golden: {len(problems)} difference(s); if the change is intended, run with --update", file=sys.stderr)
        return 1
    if not args.update:
        print(f"golden: {checked} runs, every part as in its golden")
    return 0


if __name__ == "__main__":
    sys.exit(main())
