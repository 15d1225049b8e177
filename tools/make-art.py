#!/usr/bin/env python3
"""Draws the program icon (res/setup.ico) and the link cursor (res/link.cur).

Icon: a cardboard parcel seen from above at an angle, tied with string, a
grey tag on a red cord, a drop shadow. The 32 x 32 image has 256 colours and
a 1-bit mask; the sizes Windows asks for in captions and at higher DPI (16,
20, 24, 40, 48, 64) are drawn from the same shapes and stored as small
palette PNG images, which Windows reads from Vista on, each in the smallest
encoding found.
Cursor: a white hand with a black outline whose index finger points up; the
hot spot is the tip of that finger, (6, 0) in the 32 x 32 monochrome image.
The larger cursors of higher DPI (48, 64) are the same hand, PNG-stored.

    tools/make-art.py [output folder]      (default: res/ beside this script)

Needs zopfli (apt-get install zopfli) for the PNG images.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SIZE = 32  # the grid the shapes are drawn on
SAMPLES = 4  # per axis, for smooth edges decided by coverage
ICON_SIZES = [16, 20, 24, 32, 40, 48, 64]
CURSOR_SIZES = [32, 48, 64]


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


def coverage(test, size=SIZE):
    """Share of each pixel of a size x size image inside the shape, which
    test tells in the coordinates of the 32 x 32 grid."""
    scale = SIZE / float(size)
    grid = [[0] * size for _ in range(size)]
    for py in range(size):
        for px in range(size):
            n = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if test((px + (sx + 0.5) / SAMPLES) * scale, (py + (sy + 0.5) / SAMPLES) * scale):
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


def draw_icon(size=SIZE):
    pix = [[None] * size for _ in range(size)]
    # Lines stay at least a pixel wide on the small images.
    min_width = SIZE / float(size)

    def paint(name, test, threshold=0.5):
        cov = coverage(test, size)
        for y in range(size):
            for x in range(size):
                if cov[y][x] >= threshold:
                    pix[y][x] = name

    def line(name, a, b, width, threshold):
        w = max(width, min_width)
        paint(name, lambda x, y: near_segment(a, b, x, y, w), threshold)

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
        line("string", a, b, 1.4, 0.45)

    # Edges of the box.
    edges = [(top[0], top[1]), (top[1], top[2]), (top[2], top[3]), (top[3], top[0]),
             (left[0], left[3]), (left[3], left[2]), (left[1], left[2]),
             (right[1], right[2]), (right[2], right[3])]
    for a, b in edges:
        line("outline", a, b, 1.0, 0.5)

    # The tag on its red cord, hanging from the knot at the centre of the top.
    knot = (16.0, 9.5)
    tag = [(20, 14), (26, 16), (24.5, 21), (18.5, 19)]
    line("cord", knot, (20.5, 15.5), 1.2, 0.45)
    paint("tagedge", lambda x, y: inside(tag, x, y))
    inner = [(20.9, 14.9), (25.1, 16.5), (24.0, 20.1), (19.6, 18.6)]
    paint("tag", lambda x, y: inside(inner, x, y))
    if size == SIZE:
        pix[16][21] = "hole"
    elif size > SIZE:
        paint("hole", lambda x, y: (x - 21.5) ** 2 + (y - 16.5) ** 2 <= 0.36)
    return pix


def png(width, height, rows, palette, transparent_index=None):
    """A palette PNG of as few bits per pixel as the palette needs: rows of
    palette indexes, top first. setup.exe carries every image, so each is
    stored in the smallest of the encodings tried: every row filter, every
    zlib strategy and memory level; the same pixels give the same bytes."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    depth = next(bits for bits in (1, 2, 4, 8) if len(palette) <= 1 << bits)
    per_byte = 8 // depth
    lines = []
    for row in rows:
        packed = bytearray((width + per_byte - 1) // per_byte)
        for x, index in enumerate(row):
            packed[x // per_byte] |= index << (8 - depth * (x % per_byte + 1))
        lines.append(bytes(packed))
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0))
    out += chunk(b"PLTE", b"".join(struct.pack("BBB", *rgb) for rgb in palette))
    if transparent_index is not None:
        out += chunk(b"tRNS", bytes([255] * transparent_index + [0]))
    out += chunk(b"IDAT", smallest_deflate([filtered(lines, kind) for kind in range(5)]))
    out += chunk(b"IEND", b"")
    return out


def filtered(lines, kind):
    """The image data with every row under one PNG filter (0 none, 1 sub,
    2 up, 3 average, 4 Paeth); a pixel of under a byte counts as one byte."""
    def paeth(a, b, c):
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        return a if pa <= pb and pa <= pc else b if pb <= pc else c

    raw = b""
    prior = bytes(len(lines[0]))
    for line in lines:
        out = bytearray()
        for i, x in enumerate(line):
            a = line[i - 1] if i else 0
            b = prior[i]
            c = prior[i - 1] if i else 0
            predictor = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
            out.append((x - predictor) & 0xFF)
        raw += bytes([kind]) + bytes(out)
        prior = line
    return raw


def smallest_deflate(candidates):
    best = None
    for raw in candidates:
        # zopfli (Debian's zopfli package) searches much further than zlib.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "image")
            with open(path, "wb") as f:
                f.write(raw)
            data = subprocess.run(["zopfli", "--zlib", "--i1000", "-c", path], check=True,
                                  stdout=subprocess.PIPE).stdout
        if best is None or len(data) < len(best):
            best = data
        for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED, zlib.Z_HUFFMAN_ONLY, zlib.Z_RLE, zlib.Z_FIXED):
            for level in range(1, 10):
                packer = zlib.compressobj(9, zlib.DEFLATED, 15, level, strategy)
                data = packer.compress(raw) + packer.flush()
                if best is None or len(data) < len(best):
                    best = data
    return best


def directory(kind, entries):
    """An icon or cursor file: entries of (size, colour count, field 1,
    field 2, image bytes); the two fields are planes and bits per pixel for
    an icon, the hot spot for a cursor."""
    head = struct.pack("<HHH", 0, kind, len(entries))
    offset = len(head) + 16 * len(entries)
    table, images = b"", b""
    for size, colours, first, second, image in entries:
        table += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, first, second, len(image), offset)
        images += image
        offset += len(image)
    return head + table + images


def bmp_icon_image(pix):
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
    return header + pal + b"".join(xor_rows) + b"".join(and_rows)


def png_icon_image(pix):
    # Index 0 is the transparent background, as in the 256-colour image.
    palette = [(0, 0, 0)] + [PALETTE[name] for name in ORDER]
    index = {name: i + 1 for i, name in enumerate(ORDER)}
    rows = [[index[p] if p else 0 for p in row] for row in pix]
    return png(len(pix), len(pix), rows, palette, 0)


def write_icon(path):
    entries = []
    for size in ICON_SIZES:
        pix = draw_icon(size)
        if size == SIZE:
            entries.append((size, 0, 1, 8, bmp_icon_image(pix)))
        else:
            entries.append((size, 0, 1, 32, png_icon_image(pix)))
    with open(path, "wb") as f:
        f.write(directory(1, entries))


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


def hand_rows(size):
    """The hand at size x size: the 32 x 32 drawing, each pixel grown to the
    block it covers, so that the outline stays unbroken."""
    rows = [row.ljust(SIZE, ".") for row in HAND] + ["." * SIZE] * (SIZE - len(HAND))
    return ["".join(rows[y * SIZE // size][x * SIZE // size] for x in range(size)) for y in range(size)]


def bmp_cursor_image(rows):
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
    return header + pal + b"".join(xor_rows) + b"".join(and_rows)


def png_cursor_image(rows):
    index = {".": 0, "X": 1, "o": 2}
    return png(len(rows), len(rows), [[index[ch] for ch in row] for row in rows],
               [(0, 0, 0), (0, 0, 0), (255, 255, 255)], 0)


def write_cursor(path):
    entries = []
    for size in CURSOR_SIZES:
        rows = hand_rows(size)
        hot_x, hot_y = HOT_SPOT[0] * size // SIZE, HOT_SPOT[1] * size // SIZE
        image = bmp_cursor_image(rows) if size == SIZE else png_cursor_image(rows)
        entries.append((size, 2 if size == SIZE else 0, hot_x, hot_y, image))
    with open(path, "wb") as f:
        f.write(directory(2, entries))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")
    write_icon(os.path.join(out, "setup.ico"))
    write_cursor(os.path.join(out, "link.cur"))


if __name__ == "__main__":
    main()
