"""Vexil's installation analysis beside the libraries users would pick instead, on one table.

    /usr/bin/python3 bench/peers/run.py [--vexil build/bin/vexil] [--bills 10000] [--rounds 3]
                                        [--node-modules build/peers/node_modules] [--markdown OUT.md]

Writes `vexil sample --bills N`, runs `vexil export --report QDFX1 --select-all` once and reads
the texts of every row of its table (bench/peers/table_texts.py). Each peer then builds that table
from the same template (report1.rep, beside the program) by copying the template's line row
once a row and filling in the same texts, and saves a .docx: python-docx (Debian's python3-docx,
bench/peers/python_docx_rows.py) and docxtemplater with a row loop (bench/peers/setup-node.sh
installs it, bench/peers/docxtemplater_rows.js). Every round runs each contender once, in turn
(Vexil on one deflate thread, Vexil on every core, then each peer), each as a child of
bench/measure_child.py for its own wall time and peak memory; the table gives the median of the
rounds. Each peer's document is read back once and must hold the same rows and texts.
Apache POI is not among the peers.
"""
import argparse
import json
import os
import shutil
import statistics
import sys
import tempfile
import zipfile
import zlib
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.dirname(HERE)
ROOT = os.path.dirname(BENCH)
sys.path.insert(0, HERE)
sys.path.insert(1, BENCH)
import table_texts  # noqa: E402
from report_scale import run_child  # noqa: E402  (wall seconds and peak RSS of one child)


def tagged_template(template, line_row, cells, out):
    """The template with docxtemplater's row loop in its line row, the totals row removed."""
    import docx
    from docx.table import _Cell
    document = docx.Document(template)
    table = document.tables[0]
    rows = table._tbl.tr_lst
    for i, tc in enumerate(rows[line_row - 1].tc_lst[:cells]):
        text = "{c%d}" % i
        if i == 0:
            text = "{#rows}" + text
        if i == cells - 1:
            text += "{/rows}"
        _Cell(tc, table).text = text
    table._tbl.remove(rows[line_row])
    document.save(out)


def document_xml(path):
    with zipfile.ZipFile(path) as z:
        return z.read("word/document.xml")


def deflate_floor(xml):
    best = float("inf")
    for _ in range(3):
        start = time.perf_counter()
        deflater = zlib.compressobj(6, zlib.DEFLATED, -15)
        deflater.compress(xml)
        deflater.flush()
        best = min(best, time.perf_counter() - start)
    return best


def check_rows(name, path, header, expected):
    rows = [r for i, r in enumerate(table_texts.table_rows(path)) if i >= header]
    if rows != expected:
        differing = next((i for i, (a, b) in enumerate(zip(rows, expected)) if a != b), min(len(rows), len(expected)))
        sys.exit(f"{name}: its table differs from Vexil's at data row {differing + 1} "
                 f"({len(rows)} rows against {len(expected)})")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--vexil", default=os.path.join(ROOT, "build", "bin", "vexil"))
    parser.add_argument("--bills", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--node-modules", default=None,
                        help="docxtemplater's node_modules (default: node_modules beside the program's build folder, "
                             "peers/node_modules)")
    parser.add_argument("--markdown", help="also write the table to this file")
    options = parser.parse_args()

    vexil = os.path.abspath(options.vexil)
    template = os.path.join(os.path.dirname(vexil), "report1.rep")
    node_modules = options.node_modules or os.path.join(os.path.dirname(os.path.dirname(vexil)), "peers", "node_modules")
    if not os.path.isdir(os.path.join(node_modules, "docxtemplater")):
        sys.exit(f"no docxtemplater in {node_modules}: run bench/peers/setup-node.sh {os.path.dirname(node_modules)}")

    with tempfile.TemporaryDirectory(prefix="vexil-peers-") as work:
        estimate = os.path.join(work, "estimate.json")
        run_child([vexil, "sample", "--bills", str(options.bills)], stdout_path=estimate)
        saved_dir = os.path.join(work, "vexil")
        os.mkdir(saved_dir)
        run_child([vexil, "export", estimate, "--report", "QDFX1", "--select-all", "--out", saved_dir])
        saved = os.path.join(saved_dir, os.listdir(saved_dir)[0])
        texts = os.path.join(work, "texts.json")
        table_texts.main(saved, template, texts)
        with open(texts, encoding="utf-8") as f:
            data = json.load(f)
        tagged = os.path.join(work, "tagged.docx")
        tagged_template(template, data["line_row"], data["cells"], tagged)
        floor = deflate_floor(document_xml(saved))
        xml_bytes = len(document_xml(saved))
        shutil.rmtree(saved_dir)

        one = dict(os.environ, VEXIL_DEFLATE_THREADS="1")
        node = dict(os.environ, NODE_PATH=node_modules)
        contenders = [
            ("Vexil, one deflate thread", one, lambda out: [vexil, "export", estimate, "--report", "QDFX1",
                                                            "--select-all", "--out", out], True),
            ("Vexil, every core", None, lambda out: [vexil, "export", estimate, "--report", "QDFX1",
                                                     "--select-all", "--out", out], True),
            ("python-docx", None, lambda out: ["/usr/bin/python3", os.path.join(HERE, "python_docx_rows.py"),
                                               template, texts, os.path.join(out, "python-docx.docx")], False),
            ("docxtemplater", node, lambda out: ["node", os.path.join(HERE, "docxtemplater_rows.js"),
                                                 tagged, texts, os.path.join(out, "docxtemplater.docx")], False),
        ]
        results = {name: [] for name, *_ in contenders}
        for round_ in range(options.rounds):
            for name, env, argv, is_vexil in contenders:
                out = tempfile.mkdtemp(dir=work)
                results[name].append(run_child(argv(out), env=env))
                if round_ == 0 and not is_vexil:
                    check_rows(name, os.path.join(out, os.listdir(out)[0]), data["header_rows"], data["rows"])
                shutil.rmtree(out)
                print(f"round {round_ + 1}: {name}: {results[name][-1][0]:.2f} s, "
                      f"{results[name][-1][1] / 2**20:.0f} MiB", file=sys.stderr, flush=True)

    median = {name: (statistics.median(s for s, _ in r), statistics.median(m for _, m in r)) for name, r in results.items()}
    base_time, base_rss = median["Vexil, one deflate thread"]
    all_time = median["Vexil, every core"][0]
    lines = [
        f"One table of {len(data['rows']) + data['header_rows']:,} rows x {data['cells']} cells "
        f"({options.bills:,} bills, {xml_bytes / 1e6:.0f} MB of XML, zlib level-6 floor {floor:.2f} s); "
        f"median of {options.rounds} alternating rounds, load average {os.getloadavg()[0]:.1f} at the end.",
        "",
        "| program | time (s) | time / floor | peak RSS (MiB) | peak / XML | its time / Vexil one thread | "
        "its time / Vexil every core | its peak / Vexil's |",
        "|---|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for name, (seconds, rss) in median.items():
        lines.append(f"| {name} | {seconds:.2f} | {seconds / floor:.1f} | {rss / 2**20:.0f} | {rss / xml_bytes:.2f} | "
                     f"{seconds / base_time:.1f} | {seconds / all_time:.1f} | {rss / base_rss:.2f} |")
    text = "\n".join(lines) + "\n"
    print(text)
    if options.markdown:
        with open(options.markdown, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
