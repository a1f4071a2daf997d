#!/usr/bin/python3
"""Builds the module's localised text table from one UTF-8 file per language.

Each source file <code>.txt holds the entries 1 to 44 of one language, one
entry a line: the number, one blank and the text, or the number alone for an
empty text. Lines that begin with '#' and blank lines are ignored.

The table is plain 8-bit text: for every language, in a fixed order, a header
line "[code]" and then its 44 entry lines, each line followed by the bytes
NUL, CR, LF, and one extra LF between languages. A language's texts are
stored in its Windows ANSI code page, converted by the iconv program.

Usage: nlsgen.py SOURCE_DIR OUTPUT_FILE
Exits with status 1 and one message a fault on stderr when a source is wrong.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from nlslanguages import read_languages

ENTRY_COUNT = 44
LINE_END = b"\0\r\n"
SECTION_GAP = b"\n"

# Characters a text must not hold: the reader ends a line at TAB, CR and LF,
# cuts it at NUL, and takes a backslash as the start of an escape.
FORBIDDEN = {"\t": "TAB", "\r": "CR", "\n": "LF", "\\": "backslash", "\0": "NUL"}


class SourceError(Exception):
    pass


def describe(ch):
    return "%r (U+%04X)" % (ch, ord(ch))


def parse_source(path):
    """Returns the texts of one source file by entry number, and the faults found."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        return {}, ["%s: cannot be read: %s" % (path, e.strerror)]
    try:
        content = raw.decode("utf-8-sig")
    except UnicodeDecodeError as e:
        line_no = raw[:e.start].count(b"\n") + 1
        return {}, ["%s:%d: not valid UTF-8 (byte 0x%02X)" % (path, line_no, raw[e.start])]

    errors = []
    texts = {}
    seen = set()
    last = 0
    # Split on LF only, so that a CR of a CRLF file is reported as a CR in a text.
    for line_no, line in enumerate(content.split("\n"), start=1):
        where = "%s:%d" % (path, line_no)
        if line.startswith("#") or line.strip(" \r") == "":
            continue
        digits = len(line) - len(line.lstrip("0123456789"))
        if digits == 0:
            errors.append("%s: not an entry line (an entry begins with its number): %r" % (where, line))
            continue
        number = int(line[:digits])
        rest = line[digits:]
        if rest != "" and not rest.startswith(" "):
            errors.append("%s: entry %s: the number must be followed by one blank and the text"
                          % (where, line[:digits]))
            continue
        text = rest[1:]
        if not 1 <= number <= ENTRY_COUNT:
            errors.append("%s: entry %d: number outside 1..%d" % (where, number, ENTRY_COUNT))
            continue
        if number in seen:
            errors.append("%s: entry %d: duplicated" % (where, number))
            continue
        if number < last:
            errors.append("%s: entry %d: out of order (after entry %d)" % (where, number, last))
        elif number > last + 1:
            missing = ", ".join(str(n) for n in range(last + 1, number))
            errors.append("%s: entry %d: entries missing before it: %s" % (where, number, missing))
        last = max(last, number)
        seen.add(number)
        bad = [describe(ch) + " " + FORBIDDEN[ch] for ch in text if ch in FORBIDDEN]
        if bad:
            errors.append("%s: entry %d: text holds a forbidden character: %s" % (where, number, ", ".join(bad)))
        if text.endswith(" ") or (text == "" and rest != ""):
            errors.append("%s: entry %d: trailing blanks after the text" % (where, number))
        if not bad and not text.endswith(" "):
            texts[number] = text
    if last < ENTRY_COUNT:
        missing = ", ".join(str(n) for n in range(last + 1, ENTRY_COUNT + 1))
        errors.append("%s: entries missing at the end: %s" % (path, missing))
    return texts, errors


def find_iconv():
    iconv = shutil.which("iconv")
    if iconv is None:
        raise SourceError("the iconv program is needed to build the text table and was not found")
    return iconv


def iconv_convert(iconv, data, code_page):
    """Converts UTF-8 bytes to the code page; None when iconv refuses them."""
    result = subprocess.run([iconv, "-f", "UTF-8", "-t", "CP%d" % code_page], input=data,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    return result.stdout if result.returncode == 0 else None


def encode_section(iconv, path, code_page, texts):
    """Returns the texts (by entry number) as bytes of the code page, and the
    faults found; one iconv run when they all fit."""
    numbers = sorted(texts)
    joined = "\n".join(texts[n] for n in numbers).encode("utf-8")
    out = iconv_convert(iconv, joined, code_page)
    if out is not None:
        parts = out.split(b"\n")
        if len(parts) == len(numbers):
            return dict(zip(numbers, parts)), []
    # Find the culprits text by text, character by character.
    errors = []
    encoded = {}
    for number in numbers:
        text = texts[number]
        data = iconv_convert(iconv, text.encode("utf-8"), code_page)
        if data is None:
            bad = [describe(ch) for ch in dict.fromkeys(text)
                   if iconv_convert(iconv, ch.encode("utf-8"), code_page) is None]
            errors.append("%s: entry %d: not representable in code page %d: %s"
                          % (path, number, code_page, ", ".join(bad) or "(the text as a whole)"))
        else:
            encoded[number] = data
    if not errors:
        errors.append("%s: iconv gave an unexpected result for code page %d" % (path, code_page))
    return encoded, errors


def check_encoded(path, code_page, texts, encoded):
    """Returns the faults of bytes that the reader would misread, such as a
    double-byte character whose second byte is a backslash followed by n, r or t."""
    errors = []
    for number, data in sorted(encoded.items()):
        for i, byte in enumerate(data):
            if byte in (0, 9, 10, 13):
                errors.append("%s: entry %d: byte 0x%02X in code page %d ends the line early"
                              % (path, number, byte, code_page))
            elif byte == 0x5C and data[i + 1:i + 2] in (b"n", b"r", b"t"):
                errors.append("%s: entry %d: in code page %d a byte 0x5C followed by %r would be read as an "
                              "escape; reword the text near %r" % (path, number, code_page,
                                                                   chr(data[i + 1]), texts[number]))
        if data.endswith(b" "):
            errors.append("%s: entry %d: ends with a blank in code page %d" % (path, number, code_page))
    return errors


def build_table(source_dir):
    iconv = find_iconv()
    errors = []
    sections = []
    for code, code_page in read_languages(source_dir):
        path = os.path.join(source_dir, code + ".txt")
        texts, faults = parse_source(path)
        encoded, encode_faults = encode_section(iconv, path, code_page, texts) if texts else ({}, [])
        faults += encode_faults + check_encoded(path, code_page, texts, encoded)
        if faults:
            errors += faults
            continue
        lines = [("[%s]" % code).encode("ascii")]
        for number in range(1, ENTRY_COUNT + 1):
            data = encoded[number]
            lines.append(str(number).encode("ascii") + (b" " + data if data else b""))
        sections.append(b"".join(line + LINE_END for line in lines))
    if errors:
        raise SourceError("\n".join(errors))
    return SECTION_GAP.join(sections)


def write_atomically(path, data):
    directory = os.path.dirname(os.path.abspath(path))
    os.makedirs(directory, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=directory, prefix=".nlsgen-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(tmp, 0o666 & ~umask)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: nlsgen.py SOURCE_DIR OUTPUT_FILE\n")
        return 2
    source_dir, output = argv[1], argv[2]
    try:
        table = build_table(source_dir)
    except SourceError as e:
        sys.stderr.write("nlsgen: the text table cannot be built:\n%s\n" % e)
        if os.path.exists(output):
            os.unlink(output)
        return 1
    write_atomically(output, table)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
