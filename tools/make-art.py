#!/usr/bin/env python3
"""Draws the program icon (res/setup.ico) and the link cursor (res/link.cur).

Icon: 32 x 32, 256 colours with a 1-bit mask: a cardboard parcel seen from
above at an angle, tied with string, a grey tag on a red cord, a drop shadow.
Cursor: 32 x 32 monochrome, a white hand with a black outline whose index
finger points up; the hot spot (6, 0) is the tip of that finger.

    tools/make-art.py [output folder]      (default: res/ beside this script)
"""
import os
import struct
import sys

SIZE = 32
SAMPLES = 4  # per axis, for smooth edges decided by coverage


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def near_segment(a, b, x, y, width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
    px, py = ax + t * dx - x, ay + t * dy - y
    return px * px + py * py <= (width / 2.0) ** 2


def coverage(test):
    grid = [[0] * SIZE for _ in range(SIZE)]
    for py in range(SIZE):
        for px in range(SIZE):
            n = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if test(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                        n += 1
            grid[py][px] = n / float(SAMPLES * SAMPLES)
    return grid


# Palette: index 0 stays black (the masked background); the rest as drawn.
PALETTE = {
    "outline": (72, 44, 18),
    "top": (222, 178, 112),
    "left": (196, 146, 80),
    "right": (160, 112, 56),
    "string": (246, 236, 206),
    "shadow": (112, 112, 112),
    "tag": (176, 176, 176),
    "tagedge": (96, 96, 96),
    "cord": (206, 24, 24),
    "hole": (255, 255, 255),
}
ORDER = list(PALETTE)


def draw_icon():
    pix = [[None] * SIZE for _ in range(SIZE)]

    def paint(name, test, threshold=0.5):
        cov = coverage(test)
        for y in range(SIZE):
            for x in range(SIZE):
                if cov[y][x] >= threshold:
                    pix[y][x] = name

    # The parcel: a box seen from above and the front, corners of its faces.
    top = [(4, 10), (17, 4), (28, 9), (15, 15)]
    left = [(4, 10), (15, 15), (15, 27), (4, 22)]
    right = [(15, 15), (28, 9), (28, 21), (15, 27)]
    shadow = [(6, 24), (17, 29), (31, 23), (31, 13), (29, 12), (29, 22), (16, 28), (5, 23)]

    paint("shadow", lambda x, y: inside(shadow, x, y))
    paint("left", lambda x, y: inside(left, x, y))
    paint("right", lambda x, y: inside(right, x, y))
    paint("top", lambda x, y: inside(top, x, y))

    # The string: once round each way over the top and down the sides.
    def mid(a, b):
        return ((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0)

    strings = [
        (mid(top[0], top[1]), mid(top[2], top[3])),
        (mid(top[1], top[2]), mid(top[3], top[0])),
        (mid(top[3], top[0]), (9.5, 24.5)),
        (mid(top[2], top[3]), (21.5, 24.0)),
    ]
    for a, b in strings:
        paint("string", lambda x, y, a=a, b=b: near_segment(a, b, x, y, 1.4), 0.45)

    # Edges of the box.
    edges = [(top[0], top[1]), (top[1], top[2]), (top[2], top[3]), (top[3], top[0]),
             (left[0], left[3]), (left[3], left[2]), (left[1], left[2]),
             (right[1], right[2]), (right[2], right[3])]
    for a, b in edges:
        paint("outline", lambda x, y, a=a, b=b: near_segment(a, b, x, y, 1.0), 0.5)

    # The tag on its red cord, hanging from the knot at the centre of the top.
    knot = (16.0, 9.5)
    tag = [(20, 14), (26, 16), (24.5, 21), (18.5, 19)]
    paint("cord", lambda x, y: near_segment(knot, (20.5, 15.5), x, y, 1.2), 0.45)
    paint("tagedge", lambda x, y: inside(tag, x, y))
    inner = [(20.9, 14.9), (25.1, 16.5), (24.0, 20.1), (19.6, 18.6)]
    paint("tag", lambda x, y: inside(inner, x, y))
    pix[16][21] = "hole"
    return pix


def write_icon(path, pix):
    palette = [(0, 0, 0)] * 256
    for i, name in enumerate(ORDER):
        palette[i + 1] = PALETTE[name]
    index = {name: i + 1 for i, name in enumerate(ORDER)}

    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bottom-up
        xor_rows.append(bytes(index[p] if p else 0 for p in pix[y]))
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (0 if pix[y][x] else 1)
        and_rows.append(struct.pack(">I", bits))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    pal = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in palette)
    image = header + pal + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + image)


# The hand: X black outline, o white, anything else transparent.
HAND = [
    "......XX",
    ".....XooX",
    ".....XooX",
    ".....XooX",
    ".....XooX",
    ".....XooXXX",
    ".....XooXooXXX",
    ".....XooXooXooXX",
    ".....XooXooXooXoX",
    ".XXX.XooXooXooXoX",
    "XoooXXooooooooooX",
    "XooooXooooooooooX",
    ".XooooooooooooooX",
    "..XoooooooooooooX",
    "..XooooooooooooX",
    "...XoooooooooooX",
    "...XooooooooooX",
    "....XoooooooooX",
    "....XooooooooX",
    ".....XooooooX",
    ".....XooooooX",
    ".....XXXXXXXX",
]
HOT_SPOT = (6, 0)


def write_cursor(path):
    rows = [row.ljust(SIZE, ".") for row in HAND] + ["." * SIZE] * (SIZE - len(HAND))
    xor_rows, and_rows = [], []
    for row in reversed(rows):
        xor_bits = and_bits = 0
        for ch in row:
            xor_bits = (xor_bits << 1) | (1 if ch == "o" else 0)
            and_bits = (and_bits << 1) | (0 if ch in "Xo" else 1)
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    pal = struct.pack("BBBB", 0, 0, 0, 0) + struct.pack("BBBB", 255, 255, 255, 0)
    image = header + pal + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack(
        "<BBBBHHII", SIZE, SIZE, 2, 0, HOT_SPOT[0], HOT_SPOT[1], len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + image)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")
    write_icon(os.path.join(out, "setup.ico"), draw_icon())
    write_cursor(os.path.join(out, "link.cur"))


if __name__ == "__main__":
    main()
