"""Opens each .docx given with python-docx and reads every paragraph and cell.

    /usr/bin/python3 open_with_python_docx.py FILE.docx ...

Prints each file's paragraph and cell counts; exits 1 at the first file it cannot read.
"""
import sys

import docx


def read(path):
    document = docx.Document(path)
    paragraphs = sum(1 for _ in document.paragraphs)
    cells = 0
    for table in document.tables:
        for row in table._tbl.tr_lst:
            for tc in row.tc_lst:
                "".join(t.text or "" for t in tc.iter("{http://schemas.openxmlformats.org/wordprocessingml/2006/main}t"))
                cells += 1
    return paragraphs, cells


def main(paths):
    for path in paths:
        try:
            paragraphs, cells = read(path)
        except Exception as error:  # any failure to read is the finding
            print(f"{path}: python-docx cannot read it: {error!r}")
            return 1
        print(f"{path}: {paragraphs} paragraphs, {cells} cells")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
