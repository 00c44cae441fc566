"""Scale benchmark of the reports, run through the real `vexil` program.

    /usr/bin/python3 bench/report_scale.py [--vexil build/bin/vexil] [--sizes 100,1000,10000]
                                           [--large 50000] [--markdown OUT.md]

For every size N it writes `vexil sample --bills N`, then runs `vexil export` for each catalog
report, for a merge run of all four, and for the whole-project analysis (the installation
analysis and the whole-project analysis also at the large size). Each run is one child process:
its wall time, its peak resident memory (getrusage of that child alone, through wait4), the
size of what it saved and the time per bill item are reported. Beside each run, in the same
process and on the same machine, the floor: deflating the saved word/document.xml with zlib at
the engine's level, and the run's time as a multiple of it. Beside the installation analysis, a
python-docx script doing the same table work (bench/python_docx_table.py) on as many rows and
cells, and how many times faster the engine is. With each run, the engine's seals and thaws
(VEXIL_ENGINE_STATS): a thaw parses every sealed block again.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# The level the engine deflates its parts with (zlib level 6).
ENGINE_DEFLATE_LEVEL = 6

CATALOG = ["QDFX", "QDFX1", "QDFX2", "QDFXBJHZ"]
RUNS = [(key, ["--report", key, "--select-all"]) for key in CATALOG] + [
    ("merge of all four", [a for key in CATALOG for a in ("--report", key)] + ["--merge", "--select-all"]),
    ("whole project", ["--whole-project"]),
]
LARGE_RUNS = {"QDFX1", "whole project"}


def run_child(argv, stdout_path=None, env=None):
    """Runs argv as a child of bench/measure_child.py; gives (wall seconds, peak RSS bytes)."""
    wrapper = ["/usr/bin/python3", os.path.join(HERE, "measure_child.py")]
    if stdout_path:
        wrapper += ["--stdout", stdout_path]
    done = subprocess.run(wrapper + ["--"] + argv, capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit(f"{' '.join(argv)}: the measuring process failed: {done.stderr.strip()}")
    result = json.loads(done.stdout)
    if result["exit"] != 0:
        sys.exit(f"{' '.join(argv)} failed ({result['exit']}): {done.stderr.strip()}")
    return result["seconds"], result["peak_rss"]


def deflate_floor(xml):
    """Best of three: seconds to deflate xml as a zip entry is deflated."""
    best = float("inf")
    for _ in range(3):
        start = time.perf_counter()
        deflater = zlib.compressobj(ENGINE_DEFLATE_LEVEL, zlib.DEFLATED, -15)
        deflater.compress(xml)
        deflater.flush()
        best = min(best, time.perf_counter() - start)
    return best


def saved_documents(folder):
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".docx"))


def xml_size(path):
    with zipfile.ZipFile(path) as z:
        return sum(i.file_size for i in z.infolist() if i.filename.endswith(".xml") or i.filename.endswith(".rels"))


def document_xml(path):
    with zipfile.ZipFile(path) as z:
        return z.read("word/document.xml")


def table_shape(xml):
    """Rows of the document's tables and cells per row (rounded up), counted in the text: the
    installation analysis has a single table, and a parse of a large document costs gigabytes."""
    rows = xml.count(b"<w:tr>") + xml.count(b"<w:tr ")
    cells = xml.count(b"<w:tc>") + xml.count(b"<w:tc ")
    return rows, -(-cells // max(rows, 1))


def python_docx_seconds(rows, cells, work):
    out = os.path.join(work, "python-docx.docx")
    wall, _ = run_child(["/usr/bin/python3", os.path.join(HERE, "python_docx_table.py"), str(rows), str(cells), out])
    return wall


def measure(vexil, estimate, n, name, args, work, python_docx_max_rows):
    out = tempfile.mkdtemp(dir=work)
    stats = os.path.join(work, "engine-stats.json")
    if os.path.exists(stats):
        os.remove(stats)
    wall, rss = run_child([vexil, "export", estimate, *args, "--out", out],
                          env=dict(os.environ, VEXIL_ENGINE_STATS=stats))
    seals = thaws = 0
    if os.path.exists(stats):
        with open(stats) as f:
            for line in f:
                counts = json.loads(line)
                seals, thaws = seals + counts["seals"], thaws + counts["thaws"]
    docs = saved_documents(out)
    if not docs:
        sys.exit(f"{name} on {n} bill items saved no document")
    largest = max(docs, key=os.path.getsize)
    xml = document_xml(largest)
    floor = deflate_floor(xml)
    row = {
        "report": name, "bills": n, "seconds": wall, "peak_rss": rss,
        "output_bytes": sum(os.path.getsize(d) for d in docs),
        "largest_xml": max(xml_size(d) for d in docs),
        "floor_seconds": floor, "python_docx_seconds": None, "table": None,
        "seals": seals, "thaws": thaws,
    }
    if python_docx_max_rows:
        rows, cells = table_shape(xml)
        row["table"] = (rows, cells)
        if rows <= python_docx_max_rows:
            row["python_docx_seconds"] = python_docx_seconds(rows, cells, work)
    shutil.rmtree(out)
    return row


def available_memory():
    """MemAvailable of /proc/meminfo, in bytes."""
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) * 1024
    return float("inf")


def projected_peak(rows, name, n):
    """The peak memory of name at n bill items, scaled from its largest run so far; None if none."""
    earlier = [r for r in rows if r["report"] == name and "skipped" not in r]
    if not earlier:
        return None
    last = max(earlier, key=lambda r: r["bills"])
    return last["peak_rss"] * n / last["bills"]


def mib(b):
    return f"{b / 2**20:.1f}"


def table_lines(rows):
    lines = [
        "| report | bills | time (s) | ms / bill | peak RSS (MiB) | RSS / largest XML | output (MiB) | "
        "deflate floor (s) | time / floor | python-docx (s) | python-docx / engine | seals / thaws |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for r in rows:
        if "skipped" in r:
            lines.append(f"| {r['report']} | {r['bills']:,} | not run: {r['skipped']} |" + " |" * 9)
            continue
        pd = r["python_docx_seconds"]
        lines.append(
            f"| {r['report']} | {r['bills']:,} | {r['seconds']:.2f} | {1000 * r['seconds'] / r['bills']:.3f} | "
            f"{mib(r['peak_rss'])} | {r['peak_rss'] / r['largest_xml']:.1f} | {mib(r['output_bytes'])} | "
            f"{r['floor_seconds']:.3f} | {r['seconds'] / r['floor_seconds']:.1f} | "
            + (f"{pd:.2f} ({r['table'][0]:,} rows x {r['table'][1]}) | {pd / r['seconds']:.1f} |" if pd else " | |")
            + f" {r['seals']} / {r['thaws']} |"
        )
    return lines


def deflate_threads():
    """The threads the engine deflates on in this pass (VEXIL_DEFLATE_THREADS, else every core)."""
    text = os.environ.get("VEXIL_DEFLATE_THREADS", "")
    return int(text) if text.isdigit() and int(text) > 0 else os.cpu_count()


def goal_lines(rows):
    skipped = [r for r in rows if "skipped" in r]
    rows = [r for r in rows if "skipped" not in r]
    by = {(r["report"], r["bills"]): r for r in rows}
    one_thread = deflate_threads() == 1
    lines = [f"Goals for a pass deflating on {deflate_threads()} thread(s):"]

    def verdict(ok):
        return "met" if ok else "MISSED"

    for name, _ in RUNS:
        small, big = by.get((name, 1000)), by.get((name, 10000))
        if small and big:
            ratio = big["seconds"] / small["seconds"]
            lines.append(f"- {name}: time(10,000) / time(1,000) = {ratio:.1f} (goal <= 12): {verdict(ratio <= 12)}")
    for name, goal in (("QDFX1", 1.5 if one_thread else 0.6), ("QDFX", 1.5 if one_thread else None)):
        r = by.get((name, 10000))
        if r:
            ratio = r["seconds"] / r["floor_seconds"]
            lines.append(f"- {name}, 10,000 bills: {ratio:.1f} x the deflate floor"
                         + (f" (goal <= {goal}): {verdict(ratio <= goal)}" if goal else " (no goal on every core)"))
    for name, goal in (("QDFX", 0.3), ("QDFX1", 0.5)):
        r = by.get((name, 10000))
        if r:
            ratio = r["peak_rss"] / r["largest_xml"]
            lines.append(f"- {name}, 10,000 bills: peak memory {ratio:.2f} x its XML (goal <= {goal}): {verdict(ratio <= goal)}")
    r = by.get(("merge of all four", 10000))
    if r:
        ratio = r["seconds"] / r["floor_seconds"]
        gb = r["peak_rss"] / 1e9
        lines.append(f"- merge of all four, 10,000 bills: {r['seconds']:.1f} s = {ratio:.1f} x the floor (goal <= 2), "
                     f"peak {gb:.2f} GB (goal <= 1): {verdict(ratio <= 2 and gb <= 1)}")
    r = by.get(("whole project", 50000))
    if r:
        gib = r["peak_rss"] / 2**30
        lines.append(f"- whole project, 50,000 bills: ran, peak {gib:.1f} GiB (goal <= 4): {verdict(gib <= 4)}")
    for r in rows:
        if r["python_docx_seconds"] and r["bills"] == 10000:
            ratio = r["python_docx_seconds"] / r["seconds"]
            floor_ratio = r["python_docx_seconds"] / r["floor_seconds"]
            lines.append(f"- QDFX1, 10,000 bills: {ratio:.1f} x faster than python-docx on a blank table "
                         f"(python-docx takes {floor_ratio:.1f} x the single-thread deflate floor; the peers' goals are "
                         f"read from bench/peers/run.py)")
    for r in skipped:
        lines.append(f"- {r['report']}, {r['bills']:,} bills: not run, {r['skipped']}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--vexil", default=os.path.join(ROOT, "build", "bin", "vexil"))
    parser.add_argument("--sizes", default="100,1000,10000")
    parser.add_argument("--large", default="50000", help="size for the installation and whole-project analyses only ('' for none)")
    parser.add_argument("--python-docx-max-rows", type=int, default=150000,
                        help="skip the python-docx comparison above this many rows")
    parser.add_argument("--markdown", help="also write the table and the goals to this file")
    options = parser.parse_args()

    sizes = [int(s) for s in options.sizes.split(",") if s]
    large = [int(s) for s in options.large.split(",") if s]
    rows = []
    with tempfile.TemporaryDirectory(prefix="vexil-bench-") as work:
        for n in sizes + large:
            estimate = os.path.join(work, f"sample-{n}.json")
            run_child([options.vexil, "sample", "--bills", str(n), "--compact"], stdout_path=estimate)
            for name, args in RUNS:
                if n in large and n not in sizes and name not in LARGE_RUNS:
                    continue
                projected, free = projected_peak(rows, name, n), available_memory()
                if projected and projected > 0.8 * free:
                    rows.append({"report": name, "bills": n, "skipped":
                                 f"peak memory projected at {projected / 2**30:.1f} GiB from the smaller runs, "
                                 f"{free / 2**30:.1f} GiB available"})
                    print(" ".join(table_lines([rows[-1]])[2:]), flush=True)
                    continue
                python_docx_rows = options.python_docx_max_rows if name == "QDFX1" else 0
                row = measure(options.vexil, estimate, n, name, args, work, python_docx_rows)
                rows.append(row)
                print(" ".join(table_lines([row])[2:]), flush=True)
            os.remove(estimate)
    text = "\n".join(table_lines(rows) + [""] + goal_lines(rows)) + "\n"
    print(text)
    if options.markdown:
        with open(options.markdown, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
