#!/usr/bin/env python3
"""Converts the sample estimate's documents with `vexil export --pdf` (every report, then the
whole-project analysis) and checks the PDFs against the documents:

- no DejaVu face is used (LibreOffice's own pick for Times New Roman where the Liberation faces
  are not put first), and a sans CJK face sets only text the templates give in 黑体 (the titles);
- every number of the documents (a word of a paragraph that starts with a digit: "29380.33",
  "100m2", "120.000") appears whole in the PDF as often as in the document, so no cell wraps a
  number over two lines. pdftotext -bbox gives the PDF's words; a wrapped number is two words.

  pdf_fonts_test.py SOURCE_DIR VEXIL_PROGRAM
"""

import collections
import html
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
NUMBER = re.compile(r"^[-+]?[0-9][0-9.,:/%]*[A-Za-z0-9]*$")
PDF_WORD = re.compile(r'<word [^>]*>([^<]*)</word>')
SANS_CJK = re.compile(r"Hei|Sans|Gothic|Fallback", re.IGNORECASE)
FONTSPEC = re.compile(r'<fontspec id="(\d+)"[^>]* family="([^"]+)"')
TEXT = re.compile(r'<text [^>]*font="(\d+)"[^>]*>(.*?)</text>')


def run(arguments, folder):
    done = subprocess.run(arguments, cwd=folder, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(arguments)} failed ({done.returncode}):\n{done.stderr}")
    return done.stdout


def document_parts(docx):
    with zipfile.ZipFile(docx) as package:
        return ET.fromstring(package.read("word/document.xml")), ET.fromstring(package.read("word/styles.xml"))


def numbers_of(body):
    """The numbers of the document's paragraphs, with how often each stands."""
    counts = collections.Counter()
    for paragraph in body.iter(W + "p"):
        text = "".join(t.text or "" for t in paragraph.iter(W + "t"))
        counts.update(word for word in text.split() if NUMBER.match(word))
    return counts


def hei_text_of(body, styles):
    """The characters of the paragraphs and runs the document sets in 黑体."""
    def names_hei(properties):
        fonts = properties.find(W + "rFonts") if properties is not None else None
        return fonts is not None and fonts.get(W + "eastAsia") == "黑体"

    hei_styles = {style.get(W + "styleId") for style in styles.iter(W + "style")
                  if names_hei(style.find(W + "rPr"))}
    chars = set()
    for paragraph in body.iter(W + "p"):
        style = paragraph.find(f"{W}pPr/{W}pStyle")
        whole = style is not None and style.get(W + "val") in hei_styles
        for r in paragraph.iter(W + "r"):
            if whole or names_hei(r.find(W + "rPr")):
                chars.update("".join(t.text or "" for t in r.iter(W + "t")))
    return chars


def pdf_words(pdf):
    text = subprocess.run(["pdftotext", "-bbox", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
    return collections.Counter(html.unescape(word) for word in PDF_WORD.findall(text))


def pdf_text_by_font(pdf):
    """(font, text) of every piece of text the PDF shows, through pdftohtml's XML."""
    xml = subprocess.run(["pdftohtml", "-xml", "-i", "-stdout", str(pdf)], capture_output=True, text=True,
                         check=True).stdout
    fonts = dict(FONTSPEC.findall(xml))
    return [(fonts[font], html.unescape(re.sub(r"<[^>]+>", "", text))) for font, text in TEXT.findall(xml)]


def check(docx):
    faults = []
    pdf = docx.with_suffix(".pdf")
    body, styles = document_parts(docx)

    hei = hei_text_of(body, styles)
    for font, text in pdf_text_by_font(pdf):
        if "DejaVu" in font:
            faults.append(f"{pdf.name}: {text!r} is set in {font}")
        elif SANS_CJK.search(font) and not set(text.strip()) <= hei | {" "}:
            faults.append(f"{pdf.name}: {text!r} is set in the sans face {font}, but not in 黑体 in the document")

    words = pdf_words(pdf)
    for number, count in sorted(numbers_of(body).items()):
        if words[number] < count:
            faults.append(f"{pdf.name}: {number} stands {count} times in the document, whole only "
                          f"{words[number]} times in the PDF (wrapped over two lines?)")
    return faults


def main():
    source, program = pathlib.Path(sys.argv[1]), sys.argv[2]
    sample = str(source / "examples" / "sample-estimate.json")
    with tempfile.TemporaryDirectory(prefix="vexil-pdf-fonts-") as folder:
        run([program, "export", sample, "--report", "QDFX", "--report", "QDFX1", "--report", "QDFX2",
             "--report", "QDFXBJHZ", "--select-all", "--pdf"], folder)
        run([program, "export", sample, "--whole-project", "--pdf"], folder)
        documents = sorted(pathlib.Path(folder).glob("*.docx"))
        if len(documents) != 5:
            sys.exit(f"expected five documents, found {[d.name for d in documents]}")
        faults = []
        for docx in documents:
            found = check(docx)
            faults += found
            for fault in found[:10]:
                print(fault)
            if len(found) > 10:
                print(f"{docx.with_suffix('.pdf').name}: {len(found) - 10} more")
    if faults:
        sys.exit(1)
    print(f"{len(documents)} documents: the PDFs' fonts and numbers agree with them")


if __name__ == "__main__":
    main()
