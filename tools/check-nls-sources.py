#!/usr/bin/python3
"""Checks the translators' sources of the module's text table.

Usage: check-nls-sources.py [FOLDER]

FOLDER defaults to DodizAvuvodOza/plugins/di3vud/resources/nls next to this
script's parent folder. Prints one line per problem and exits with 1 when
there is any, else prints a summary and exits with 0.

Checked for each section file (UTF-8, one per language):
  - entries 1..44, each once, in ascending order; only comments and blank
    lines besides them;
  - no TAB, CR, backslash, NUL or other control character, no trailing blank;
  - reserved entries (1-9, 35-37) and entries 7 and 31 empty, all others set;
  - only the quality suffixes (39-41) begin with a blank, with exactly one;
  - the product name, the web address and the kept terms (MP3, CRC) in place;
  - every text converts to the section's Windows code page (Python's codec,
    and glibc iconv when it is installed), and the converted bytes hold no
    backslash byte (a double-byte character ending in 0x5C would be read as
    an escape by the module);
  - translating an already translated text gives it back unchanged (the
    dialog walk may meet a text twice);
  - texts fit their controls (rough width in average characters);
  - same-as-english.txt lists exactly the entries that equal the English text.
"""

import os
import re
import shutil
import subprocess
import sys
import unicodedata

from nlslanguages import read_languages


ENTRY_COUNT = 44
RESERVED = set(range(1, 10)) | {35, 36, 37}
ALWAYS_EMPTY = RESERVED | {7, 31}
SUFFIXES = {39, 40, 41}
SAME_RANGE = set(range(10, 31)) | {32, 34} | set(range(38, 45))
PRODUCT = "Ruro RE3 Zurirer"
URL = "http://lame.sourceforge.net"

ENGLISH = {
    10: "MP3 Settings", 11: "Encoding quality:", 12: "Channel mode:", 13: "Padding:",
    14: "OK", 15: "Cancel", 16: "Settings", 17: "Expert settings", 18: "Expert",
    19: "Original bit", 20: "Private bit", 21: "Copyright bit", 22: "Write CRC",
    23: "Constant bitrate:", 24: "Variable bitrate:", 25: "No", 26: "All", 27: "Adjust",
    28: "About", 29: PRODUCT, 30: "Version 1.0",
    32: "This software is based on the Lame encoder", 33: URL, 34: "OK", 38: "Expert",
    39: " (highest/slowest)", 40: " (good/fast)", 41: " (lowest/fastest)",
    42: "Stereo", 43: "Mono", 44: "Joint Stereo",
}

# Texts the German section must carry word for word.
GERMAN = {10: "MP3-Einstellungen", 12: "Kanal-Modus:", 14: "OK", 15: "Abbrechen",
          25: "Nein", 26: "Alle", 27: "Farbanpassung"}

# Rough room of each control, in average Latin characters (a wide East Asian
# character counts two, a combining mark nothing). Template widths in dialog
# units: labels 131, radio buttons 132, check boxes 110, buttons and the
# padding label 55, padding list 100, other lists 171. The toggle button gets
# " >>" appended, hence 8 for entry 18.
WIDTH = {10: 60, 11: 30, 12: 30, 13: 12, 14: 11, 15: 11, 16: 60, 17: 60, 18: 8,
         19: 24, 20: 24, 21: 24, 22: 24, 23: 28, 24: 28, 25: 20, 26: 20, 27: 20,
         28: 40, 29: 40, 30: 40, 32: 60, 33: 40, 34: 11, 38: 30,
         39: 36, 40: 36, 41: 36, 42: 36, 43: 36, 44: 36}

ENTRY_RE = re.compile(r"^([0-9]+)(?: (.*))?$", re.S)


def display_width(text):
    width = 0
    for ch in text:
        if unicodedata.combining(ch) or unicodedata.category(ch) in ("Mn", "Me"):
            continue
        width += 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1
    return width


def read_section(path, problems):
    """Returns {number: text} for a section file, reporting format faults."""
    entries = {}
    expected = 1
    name = os.path.basename(path)
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        problems.append(f"{name}: cannot read: {e}")
        return entries
    try:
        data = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        problems.append(f"{name}: not UTF-8: {e}")
        return entries
    if data.startswith("\ufeff"):
        problems.append(f"{name}: starts with a byte order mark")
    if not data.endswith("\n"):
        problems.append(f"{name}: last line has no line end")
    for lineno, line in enumerate(data.split("\n"), 1):
        where = f"{name}:{lineno}"
        if line.startswith("#") or line == "":
            if "\r" in line:
                problems.append(f"{where}: CR in line")
            continue
        m = ENTRY_RE.match(line)
        if not m:
            problems.append(f"{where}: neither comment nor entry: {line!r}")
            continue
        number, text = int(m.group(1)), m.group(2)
        if text is None:
            text = ""
        elif text == "":
            problems.append(f"{where}: trailing blank after the number")
        if number != expected:
            problems.append(f"{where}: entry {number} where {expected} was expected")
        expected = number + 1
        if number in entries:
            problems.append(f"{where}: entry {number} given twice")
        for ch in text:
            if ch == "\\":
                problems.append(f"{where}: backslash in text")
            elif unicodedata.category(ch) == "Cc":
                problems.append(f"{where}: control character U+{ord(ch):04X} in text")
            elif ch in "\u00a0\u2026\u2018\u2019\u201c\u201d\ufeff":
                problems.append(f"{where}: character U+{ord(ch):04X} is to be avoided")
        if text != text.rstrip(" "):
            problems.append(f"{where}: trailing blank in text")
        entries[number] = text
    if expected != ENTRY_COUNT + 1:
        problems.append(f"{name}: entries end at {expected - 1}, expected {ENTRY_COUNT}")
    return entries


def check_content(code, entries, problems):
    for n in range(1, ENTRY_COUNT + 1):
        text = entries.get(n, "")
        where = f"{code}.txt entry {n}"
        if n in ALWAYS_EMPTY:
            if text:
                problems.append(f"{where}: must be empty")
            continue
        if not text:
            problems.append(f"{where}: empty")
            continue
        if n in SUFFIXES:
            if not text.startswith(" ") or text.startswith("  "):
                problems.append(f"{where}: must begin with exactly one blank")
        elif text.startswith(" "):
            problems.append(f"{where}: begins with a blank")
        w = display_width(text)
        if n in WIDTH and w > WIDTH[n]:
            problems.append(f"{where}: {text!r} is {w} wide, room for about {WIDTH[n]}")
    if entries.get(29) != PRODUCT:
        problems.append(f"{code}.txt entry 29: must be the product name {PRODUCT!r}")
    if entries.get(33) != URL:
        problems.append(f"{code}.txt entry 33: must be {URL!r}")
    for n, term in ((10, "MP3"), (22, "CRC"), (32, "LAME" if code != "enu" else "Lame")):
        if term not in entries.get(n, ""):
            problems.append(f"{code}.txt entry {n}: {term!r} missing")


def iconv_path():
    return shutil.which("iconv")


def check_code_page(code, cp, entries, path, problems):
    codec = f"cp{cp}"
    for n, text in entries.items():
        try:
            encoded = text.encode(codec)
        except UnicodeEncodeError as e:
            problems.append(f"{code}.txt entry {n}: not in code page {cp}: {text[e.start:e.end]!r}")
            continue
        if b"\\" in encoded:
            problems.append(f"{code}.txt entry {n}: a character of {text!r} holds byte 0x5C in code page {cp}")
        if any(b < 0x20 for b in encoded):
            problems.append(f"{code}.txt entry {n}: control byte after conversion")
    tool = iconv_path()
    if tool:
        r = subprocess.run([tool, "-f", "UTF-8", "-t", f"CP{cp}", path],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if r.returncode != 0:
            problems.append(f"{code}.txt: iconv to CP{cp} failed: {r.stderr.decode(errors='replace').strip()}")


def check_round_trip(code, entries, problems):
    """A translated text met again must translate to itself."""
    numbers = sorted(ENGLISH)
    for n, text in entries.items():
        if not text:
            continue
        for m in numbers:
            if ENGLISH[m] == text and entries.get(m):
                if entries[m] != text:
                    problems.append(f"{code}.txt entry {n}: {text!r} is the English text of entry {m}, "
                                    f"which translates to {entries[m]!r}")
                break


def read_same_list(path, problems):
    lists = {}
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except (OSError, UnicodeDecodeError) as e:
        problems.append(f"same-as-english.txt: cannot read: {e}")
        return lists
    for lineno, line in enumerate(lines, 1):
        if line.startswith("#") or not line.strip():
            continue
        m = re.match(r"^([a-z]{3}):((?: [0-9]+)*)$", line)
        if not m:
            problems.append(f"same-as-english.txt:{lineno}: malformed line {line!r}")
            continue
        code = m.group(1)
        if code in lists:
            problems.append(f"same-as-english.txt:{lineno}: {code} listed twice")
        lists[code] = [int(x) for x in m.group(2).split()]
    return lists


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "DodizAvuvodOza", "plugins", "di3vud", "resources", "nls")
    problems = []
    sections = {}
    languages = read_languages(folder)
    for code, cp in languages:
        path = os.path.join(folder, code + ".txt")
        entries = read_section(path, problems)
        sections[code] = entries
        check_content(code, entries, problems)
        check_code_page(code, cp, entries, path, problems)
        check_round_trip(code, entries, problems)

    english = sections.get("enu", {})
    for n, text in ENGLISH.items():
        if english.get(n) != text:
            problems.append(f"enu.txt entry {n}: {english.get(n)!r}, expected {text!r}")
    german = sections.get("deu", {})
    for n, text in GERMAN.items():
        if german.get(n) != text:
            problems.append(f"deu.txt entry {n}: {german.get(n)!r}, expected {text!r}")
    cht = sections.get("cht", {})
    if cht.get(18) and cht.get(18) == cht.get(38):
        problems.append("cht.txt: entries 18 and 38 must differ")

    lists = read_same_list(os.path.join(folder, "same-as-english.txt"), problems)
    for code, _ in languages[1:]:
        entries = sections[code]
        actual = sorted(n for n in SAME_RANGE if entries.get(n) == english.get(n))
        listed = lists.pop(code, None)
        if listed is None:
            problems.append(f"same-as-english.txt: no line for {code}")
            continue
        if listed != sorted(set(listed)):
            problems.append(f"same-as-english.txt: {code}: numbers not ascending or repeated")
        if sorted(set(listed)) != actual:
            problems.append(f"same-as-english.txt: {code}: lists {listed}, identical are {actual}")
    for code in lists:
        problems.append(f"same-as-english.txt: unknown section {code}")

    extra = sorted(set(f for f in os.listdir(folder) if f.endswith(".txt"))
                   - {c + ".txt" for c, _ in languages} - {"same-as-english.txt", "languages.txt"})
    for f in extra:
        problems.append(f"{f}: not a known section")

    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s)")
        return 1
    how = "Python codecs and iconv" if iconv_path() else "Python codecs (iconv not found)"
    print(f"{len(languages)} sections of {ENTRY_COUNT} entries clean; code pages checked with {how}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
