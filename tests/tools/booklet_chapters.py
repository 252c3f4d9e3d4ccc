#!/usr/bin/python3
"""Fails unless the course's booklet PDF is A4 and each of its eight weeks begins a page of its
own: "Woche N: ..." / "Week N: ..." the first line of a page, in order, with the heading of that
week's lesson file. Read with pdfinfo and pdftotext.
    booklet_chapters.py BOOKLET.pdf COURSE_FOLDER de|en"""
import re
import subprocess
import sys
import unicodedata

pdf, folder, language = sys.argv[1:4]
word = "Woche" if language == "de" else "Week"
info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
if not re.search(r"Page size:\s+595(\.\d+)? x 842(\.\d+)? pts \(A4\)", info):
    sys.exit(f"{pdf} is not A4:\n{info}")
text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], capture_output=True, text=True, check=True).stdout
text = unicodedata.normalize("NFKC", text)  # the layout's ligatures (fi, ff) as letters
starts = []
for number, page in enumerate(text.split("\f"), 1):
    lines = [l.strip() for l in page.splitlines() if l.strip()]
    if lines and re.match(rf"{word} [1-8]:", lines[0]):
        starts.append((number, lines[0], " ".join(lines[:3])))
weeks = [int(re.match(rf"{word} (\d)", s[1]).group(1)) for s in starts]
if weeks != list(range(1, 9)):
    sys.exit(f"{pdf}: the weeks that begin a page are {weeks}, not 1 to 8")
for week, (page, _, head) in zip(range(1, 9), starts):
    with open(f"{folder}/week{week}.{language}.md", encoding="utf-8") as f:
        heading = f.readline().lstrip("# ").strip()
    # The heading may wrap onto the page's next lines.
    if not " ".join(head.split()).startswith(" ".join(heading.split())):
        sys.exit(f"{pdf}: page {page} begins '{head}', not the lesson's heading '{heading}'")
    print(f"page {page}: {heading}")
print(f"{pdf}: A4, eight chapters")
