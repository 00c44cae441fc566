"""Writes a copy of a report template without its table 1 and without one header bookmark.

usage: template_without_table.py TEMPLATE BOOKMARK OUT
Every Table.Cell a report calls on it then fails (5941, or 91 on the table it could not get),
and so does the bookmark's Item: the errors a report passes over.
"""
import re
import sys
import zipfile


def main():
    source, bookmark, target = sys.argv[1:]
    with zipfile.ZipFile(source) as package, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
        for item in package.infolist():
            data = package.read(item.filename)
            if item.filename == "word/document.xml":
                text = data.decode("utf-8")
                text, tables = re.subn(r"<w:tbl>.*?</w:tbl>", "", text, count=1, flags=re.S)
                found = re.search(r'<w:bookmarkStart w:id="(\d+)" w:name="%s"/>' % re.escape(bookmark), text)
                if tables != 1 or not found:
                    sys.exit(f"{source}: no table or no bookmark {bookmark}")
                text = text.replace(found.group(0), "").replace(f'<w:bookmarkEnd w:id="{found.group(1)}"/>', "")
                data = text.encode("utf-8")
            out.writestr(item, data)


if __name__ == "__main__":
    main()
