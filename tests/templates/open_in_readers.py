"""Opens documents with python-docx and converts them to PDF with LibreOffice headless.

usage: open_in_readers.py PATH|TEXT[|PAGES]...
For each document: python-docx must open it and find TEXT in a paragraph or a table cell;
LibreOffice must convert it to PDF, whose text must show TEXT (and which must have PAGES pages,
when given). Exits non-zero, naming the document and what failed, when a check fails.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import docx


def texts(document):
    for paragraph in document.paragraphs:
        yield paragraph.text
    for table in document.tables:
        for row in table.rows:
            for cell in row.cells:
                yield cell.text


def check_python_docx(path, text):
    document = docx.Document(path)
    if not any(text in t for t in texts(document)):
        return f"python-docx finds no {text!r}"
    return None


def check_libreoffice(path, text, pages, work):
    # A copy named .docx, so that LibreOffice picks its Word import by the name as well.
    source = os.path.join(work, "document.docx")
    shutil.copyfile(path, source)
    profile = "file://" + os.path.join(work, "profile")
    result = subprocess.run(
        ["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to", "pdf", "--outdir", work, source],
        capture_output=True, text=True, timeout=180)
    pdf = os.path.join(work, "document.pdf")
    if result.returncode != 0 or not os.path.exists(pdf) or os.path.getsize(pdf) == 0:
        return f"LibreOffice failed ({result.returncode}): {result.stderr.strip()}"
    shown = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
    if text not in shown:
        return f"the PDF does not show {text!r}"
    if pages is not None:
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
        found = re.search(r"^Pages:\s+(\d+)", info, re.M)
        if not found or int(found.group(1)) != pages:
            return f"the PDF has {found.group(1) if found else '?'} pages, not {pages}"
    return None


def main():
    failures = []
    for argument in sys.argv[1:]:
        path, text, *rest = argument.split("|")
        pages = int(rest[0]) if rest else None
        with tempfile.TemporaryDirectory(prefix="vexil-readers-") as work:
            for problem in (check_python_docx(path, text), check_libreoffice(path, text, pages, work)):
                if problem:
                    failures.append(f"{path}: {problem}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
