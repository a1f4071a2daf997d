#!/usr/bin/python3
"""Checks the generated text table byte by byte, independently of its generator.

Usage: check_nls_table.py TABLE SOURCE_DIR RES_FILE

TABLE is the built table, SOURCE_DIR the translators' folder (the UTF-8
sources and same-as-english.txt), RES_FILE the module's compiled resources
(their string table holds the built-in texts that entries 18 and 38 to 44
translate), read with resfiles.py, not with the stand-in. Texts are decoded
with Python's codecs, not with iconv, which built the table. Prints one line
per fault and exits with 1 when there is any.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, HERE)
from nlslanguages import read_languages  # noqa: E402
from resfiles import read_res  # noqa: E402

# (code, codec) pairs in table order; set from the source folder's list.
SECTIONS = []

ENTRIES = 44
LINE_END = b"\0\r\n"
ALWAYS_EMPTY = {7, 31}
TRANSLATED = set(range(10, 31)) | {32, 34} | set(range(38, 45))
SUFFIXES = {39, 40, 41}
GERMAN = {10: "MP3-Einstellungen", 12: "Kanal-Modus:", 14: "OK", 15: "Abbrechen", 25: "Nein", 26: "Alle",
          27: "Farbanpassung"}
# Entries that translate the built-in texts 4 to 10 of the string table.
BUILT_IN = {18: 4, 38: 4, 39: 5, 40: 6, 41: 7, 42: 8, 43: 9, 44: 10}
RT_STRING = 6
ENGLISH_US = 0x0409


class Faults:
    def __init__(self):
        self.lines = []

    def add(self, text):
        self.lines.append(text)


def read_table(data, faults):
    """The table's texts as {code: {number: bytes}}, checking its exact layout."""
    table = {}
    pos = 0

    def line():
        nonlocal pos
        end = data.find(LINE_END, pos)
        if end < 0:
            raise ValueError("offset %d: line without NUL CR LF" % pos)
        content = data[pos:end]
        pos = end + len(LINE_END)
        return content

    try:
        for index, (code, _) in enumerate(SECTIONS):
            if index > 0:
                if data[pos:pos + 1] != b"\n":
                    raise ValueError("offset %d: sections must be separated by one LF" % pos)
                pos += 1
            header = line()
            if header != ("[%s]" % code).encode("ascii"):
                raise ValueError("section %d: header %r, expected [%s]" % (index + 1, header, code))
            entries = {}
            for number in range(1, ENTRIES + 1):
                content = line()
                m = re.match(rb"(\d+)(?: (.*))?$", content, re.DOTALL)
                if m is None or int(m.group(1)) != number or m.group(1) != str(number).encode():
                    raise ValueError("[%s]: entry line %r, expected entry %d" % (code, content, number))
                if m.group(2) == b"":
                    raise ValueError("[%s] %d: a blank after the number but no text" % (code, number))
                entries[number] = m.group(2) or b""
            table[code] = entries
        if pos != len(data):
            raise ValueError("offset %d: %d bytes after the last section" % (pos, len(data) - pos))
    except ValueError as e:
        faults.add("layout: %s" % e)
        return None
    return table


def decode_table(table, faults):
    texts = {}
    for code, codec in SECTIONS:
        texts[code] = {}
        for number, raw in table[code].items():
            where = "[%s] %d" % (code, number)
            for i, byte in enumerate(raw):
                if byte in (0, 9, 10, 13):
                    faults.add("%s: byte 0x%02X inside the text" % (where, byte))
                if byte == 0x5C and raw[i + 1:i + 2] in (b"n", b"r", b"t"):
                    faults.add("%s: 0x5C followed by %r is read as an escape" % (where, raw[i + 1:i + 2]))
            if raw.endswith(b" "):
                faults.add("%s: trailing blank" % where)
            try:
                texts[code][number] = raw.decode(codec)
            except UnicodeDecodeError as e:
                faults.add("%s: not valid %s at byte %d" % (where, codec, e.start))
                texts[code][number] = None
    return texts


def read_built_in(res_path):
    """The module's US English string table as {id: text}: block n holds the
    ids 16 * (n - 1) to 16 * (n - 1) + 15 as counted UTF-16 strings."""
    texts = {}
    for type_, block, language, data in read_res(res_path):
        if type_ != RT_STRING or language != ENGLISH_US:
            continue
        pos = 0
        for index in range(16):
            length = int.from_bytes(data[pos:pos + 2], "little")
            text = data[pos + 2:pos + 2 + 2 * length].decode("utf-16-le")
            pos += 2 + 2 * length
            if text:
                texts[(block - 1) * 16 + index] = text
    return texts


def read_sources(source_dir):
    sources = {}
    for code, _ in SECTIONS:
        entries = {}
        with open(os.path.join(source_dir, code + ".txt"), encoding="utf-8") as f:
            for line in f.read().split("\n"):
                if line.startswith("#") or line.strip() == "":
                    continue
                m = re.match(r"(\d+)(?: (.*))?$", line)
                if m:
                    entries[int(m.group(1))] = m.group(2) or ""
        sources[code] = entries
    return sources


def read_same_as_english(path):
    same = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                code, _, numbers = line.partition(":")
                same[code.strip()] = {int(n) for n in numbers.split()}
    return same


def check_texts(texts, sources, same, built_in, faults):
    english = texts["enu"]
    for code, _ in SECTIONS:
        entries = texts[code]
        for number in range(1, ENTRIES + 1):
            text = entries[number]
            if text is None:
                continue
            where = "[%s] %d" % (code, number)
            if sources[code].get(number) != text:
                faults.add("%s: %r differs from the source %r" % (where, text, sources[code].get(number)))
            if number in ALWAYS_EMPTY and text != "":
                faults.add("%s: must be empty" % where)
            if english[number] == "" and text != "":
                faults.add("%s: has a text although English has none (an empty text would translate to it)"
                           % where)
            if number in SUFFIXES and not (text.startswith(" ") and text[1:2] not in ("", " ")):
                faults.add("%s: a quality suffix begins with exactly one blank: %r" % (where, text))
            if code == "enu" or number not in TRANSLATED:
                continue
            listed = number in same.get(code, set())
            if text == "":
                faults.add("%s: empty" % where)
            elif text == english[number] and not listed:
                faults.add("%s: %r is the English text, and same-as-english.txt does not list it" % (where, text))
            elif text != english[number] and listed:
                faults.add("%s: same-as-english.txt lists it, but it differs from English" % where)
    for number, expected in GERMAN.items():
        if texts["deu"][number] != expected:
            faults.add("[deu] %d: %r, expected %r" % (number, texts["deu"][number], expected))
    if not (texts["deu"][39] or "").startswith(" "):
        faults.add("[deu] 39: must begin with a blank")
    if texts["cht"][18] == texts["cht"][38]:
        faults.add("[cht] 18 and 38 must differ (the toggle takes 18, never 38)")
    for number, string_id in BUILT_IN.items():
        if built_in.get(string_id) != english[number]:
            faults.add("[enu] %d: %r differs from built-in text %d %r"
                       % (number, english[number], string_id, built_in.get(string_id)))


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("table")
    ap.add_argument("source_dir")
    ap.add_argument("res_file")
    args = ap.parse_args(argv[1:])

    SECTIONS[:] = [(code, "cp%d" % code_page) for code, code_page in read_languages(args.source_dir)]
    faults = Faults()
    with open(args.table, "rb") as f:
        data = f.read()
    table = read_table(data, faults)
    if table is not None:
        texts = decode_table(table, faults)
        sources = read_sources(args.source_dir)
        same = read_same_as_english(os.path.join(args.source_dir, "same-as-english.txt"))
        built_in = read_built_in(args.res_file)
        check_texts(texts, sources, same, built_in, faults)
    for line in faults.lines:
        print(line)
    if faults.lines:
        print("%d faults in %s" % (len(faults.lines), args.table))
        return 1
    print("%s: %d bytes, %d sections of %d entries" % (args.table, len(data), len(SECTIONS), ENTRIES))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
