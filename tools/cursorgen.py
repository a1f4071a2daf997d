#!/usr/bin/env python3
"""Builds a monochrome Windows cursor file (.cur) from a text picture.

The picture file holds comment lines starting with '#', one line
"hotspot X Y", and then the rows of the image from the top, all of the
same length: 'X' is black, 'o' is white, '.' is transparent (screen
shows through). Width and height must be multiples of 8 and at most 256.

usage: cursorgen.py PICTURE OUTPUT.cur
"""

import os
import struct
import sys

PIXELS = {".": (1, 0), "X": (0, 0), "o": (0, 1)}  # (AND bit, XOR bit)


def fail(path, line, message):
    sys.exit(f"{path}:{line}: {message}")


def read_picture(path):
    hotspot = None
    rows = []
    with open(path, encoding="ascii") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if line.startswith("#") or not line:
                continue
            if line.startswith("hotspot"):
                parts = line.split()
                if len(parts) != 3 or not all(p.isdigit() for p in parts[1:]):
                    fail(path, number, "expected 'hotspot X Y'")
                hotspot = (int(parts[1]), int(parts[2]))
                continue
            bad = set(line) - set(PIXELS)
            if bad:
                fail(path, number, f"unknown pixel {sorted(bad)[0]!r}")
            if rows and len(line) != len(rows[0]):
                fail(path, number, "rows differ in length")
            rows.append(line)
    if hotspot is None:
        fail(path, 0, "no hotspot line")
    width, height = (len(rows[0]) if rows else 0), len(rows)
    for size in (width, height):
        if size == 0 or size % 8 or size > 256:
            fail(path, 0, f"size {width}x{height}: each side must be a multiple of 8 up to 256")
    if not (0 <= hotspot[0] < width and 0 <= hotspot[1] < height):
        fail(path, 0, f"hot spot {hotspot} lies outside the image")
    return rows, hotspot


def mask(rows, bit):
    """One 1-bit mask, rows bottom-up, each padded to 32 bits."""
    out = bytearray()
    stride = (len(rows[0]) + 31) // 32 * 4
    for row in reversed(rows):
        packed = bytearray(stride)
        for x, pixel in enumerate(row):
            if PIXELS[pixel][bit]:
                packed[x // 8] |= 0x80 >> (x % 8)
        out += packed
    return bytes(out)


def cursor_file(rows, hotspot):
    width, height = len(rows[0]), len(rows)
    xor_mask, and_mask = mask(rows, 1), mask(rows, 0)
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 1, 0, len(xor_mask) + len(and_mask), 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = header + palette + xor_mask + and_mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rows, hotspot = read_picture(sys.argv[1])
    # The build runs this before anything else writes into the output's
    # folder, and only some generators make that folder first.
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[2])), exist_ok=True)
    with open(sys.argv[2], "wb") as out:
        out.write(cursor_file(rows, hotspot))


if __name__ == "__main__":
    main()
