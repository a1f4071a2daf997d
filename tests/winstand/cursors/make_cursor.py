#!/usr/bin/env python3
"""Writes a monochrome cursor file (.cur) for the stand-in's cursor tests.

    make_cursor.py OUTPUT SIZE:X,Y [SIZE:X,Y ...]

Each argument after the output is one image of the file: SIZE x SIZE pixels,
1 bit per pixel, with its hot spot at (X, Y). The image is a black wedge
whose tip is the hot spot, on a transparent ground.
"""

import struct
import sys


def mask_rows(size, inside):
    """The rows of a 1-bit mask, bottom row first, each padded to 4 bytes."""
    stride = (size + 31) // 32 * 4
    rows = []
    for y in reversed(range(size)):
        row = bytearray(stride)
        for x in range(size):
            if inside(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    return b''.join(rows)


def image(size, hot_x, hot_y):
    def in_wedge(x, y):
        return y >= hot_y and hot_x <= x <= hot_x + (y - hot_y) // 2

    xor_mask = mask_rows(size, lambda x, y: False)  # black where the AND mask lets it through
    and_mask = mask_rows(size, lambda x, y: not in_wedge(x, y))  # 1: transparent
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 1, 0, len(xor_mask) + len(and_mask), 0, 0, 2, 0)
    return header + palette + xor_mask + and_mask


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    images = []
    for arg in argv[2:]:
        size, hot = arg.split(':')
        hot_x, hot_y = (int(v) for v in hot.split(','))
        size = int(size)
        if not (0 < size <= 256 and 0 <= hot_x < size and 0 <= hot_y < size):
            print(f'make_cursor.py: bad image {arg}', file=sys.stderr)
            return 2
        images.append((size, hot_x, hot_y, image(size, hot_x, hot_y)))
    out = bytearray(struct.pack('<HHH', 0, 2, len(images)))
    offset = 6 + 16 * len(images)
    for size, hot_x, hot_y, data in images:
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, hot_x, hot_y, len(data), offset)
        offset += len(data)
    for _, _, _, data in images:
        out += data
    with open(argv[1], 'wb') as f:
        f.write(out)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
