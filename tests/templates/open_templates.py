"""Opens each built template with python-docx and converts it to PDF with LibreOffice headless.

usage: open_templates.py TEMPLATE_DIR
Exits non-zero, naming the template and what failed, when a reader rejects a template.
"""
import os
import shutil
import subprocess
import sys
import tempfile

import docx

# file name: (title, columns and rows of table 1)
TEMPLATES = {
    "report.rep": ("综合单价分析表", 16, 9),
    "report1.rep": ("综合单价分析表(安装工程)", 21, 6),
    "report2.rep": ("综合单价计算表(安装工程)", 16, 6),
    "分部分项工程量清单报价汇总表.rep": ("工程量清单报价汇总表(安装工程)", 7, 4),
}


def check_python_docx(path, title, columns, rows):
    document = docx.Document(path)
    if document.paragraphs[0].text != title:
        return f"title is {document.paragraphs[0].text!r}"
    table = document.tables[0]
    if (len(table.columns), len(table.rows)) != (columns, rows):
        return f"table 1 is {len(table.columns)} x {len(table.rows)}"
    return None


def check_libreoffice(path, title, work):
    # A copy named .docx, so that LibreOffice picks its Word import by the name as well.
    source = os.path.join(work, "template.docx")
    shutil.copyfile(path, source)
    profile = "file://" + os.path.join(work, "profile")
    result = subprocess.run(
        ["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to", "pdf", "--outdir", work, source],
        capture_output=True, text=True, timeout=180)
    pdf = os.path.join(work, "template.pdf")
    if result.returncode != 0 or not os.path.exists(pdf) or os.path.getsize(pdf) == 0:
        return f"LibreOffice failed ({result.returncode}): {result.stderr.strip()}"
    text = subprocess.run(["pdftotext", "-l", "1", pdf, "-"], capture_output=True, text=True).stdout
    if title not in text:
        return f"the PDF's first page does not show {title!r}"
    return None


def main():
    folder = sys.argv[1]
    failures = []
    for name, (title, columns, rows) in TEMPLATES.items():
        path = os.path.join(folder, name)
        with tempfile.TemporaryDirectory(prefix="vexil-template-") as work:
            for problem in (check_python_docx(path, title, columns, rows), check_libreoffice(path, title, work)):
                if problem:
                    failures.append(f"{name}: {problem}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
