#!/usr/bin/env python3
"""Draws the application icon: a desk calendar page in the program's own
colours (grey frame, blue title band, one red day), as SVG and as PNGs.

Usage: mkicon.py OUT_DIR SIZE...   writes OUT_DIR/deskward.svg and
OUT_DIR/deskward-SIZE.png for each SIZE. Plain zlib, no imaging library.
"""
import os
import struct
import sys
import zlib

# The picture on a 64-unit square: (kind, x1, y1, x2, y2, radius, colour).
# Later shapes are drawn over earlier ones.
DARK = (85, 85, 85)
GREY = (170, 170, 170)
WHITE = (255, 255, 255)
BLUE = (0, 0, 170)
RED = (170, 0, 0)
BLACK = (0, 0, 0)

SHAPES = [
    ("rect", 2, 2, 62, 62, 10, DARK),        # the tile
    ("rect", 9, 12, 55, 56, 3, BLACK),       # the page's shadow edge
    ("rect", 10, 13, 54, 54, 2, GREY),       # the page
    ("rect", 10, 13, 54, 24, 2, BLUE),       # its title band
    ("rect", 10, 20, 54, 24, 0, BLUE),       # square lower corners of the band
    ("rect", 19, 8, 23, 18, 2, WHITE),       # the rings
    ("rect", 41, 8, 45, 18, 2, WHITE),
]
# The days: five columns, four rows of cells, one of them today.
for row in range(4):
    for col in range(5):
        x = 14 + col * 8
        y = 28 + row * 6.5
        today = (row, col) == (1, 3)
        SHAPES.append(("rect", x, y, x + 5, y + 4, 0.8, RED if today else WHITE))


def inside(shape, x, y):
    _, x1, y1, x2, y2, r, _ = shape
    if x < x1 or x > x2 or y < y1 or y > y2:
        return False
    # Rounded corners: outside the circle of radius r in each corner box.
    cx = x1 + r if x < x1 + r else (x2 - r if x > x2 - r else x)
    cy = y1 + r if y < y1 + r else (y2 - r if y > y2 - r else y)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def render(size, samples=4):
    rows = []
    step = 64.0 / size
    for py in range(size):
        line = bytearray([0])  # PNG filter: none
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * step
                    y = (py + (sy + 0.5) / samples) * step
                    colour = None
                    for shape in SHAPES:
                        if inside(shape, x, y):
                            colour = shape[6]
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = samples * samples
            if acc[3] == 0:
                line += bytes(4)
            else:
                # Colour averaged over the covered samples, coverage as alpha.
                line += bytes([acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], 255 * acc[3] // n])
        rows.append(bytes(line))
    return rows


def png(size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">']
    for _, x1, y1, x2, y2, r, (cr, cg, cb) in SHAPES:
        out.append(f'  <rect x="{x1:g}" y="{y1:g}" width="{x2 - x1:g}" height="{y2 - y1:g}" rx="{r:g}" '
                   f'fill="#{cr:02x}{cg:02x}{cb:02x}"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "deskward.svg"), "w") as f:
        f.write(svg())
    for arg in sys.argv[2:]:
        size = int(arg)
        with open(os.path.join(out_dir, f"deskward-{size}.png"), "wb") as f:
            f.write(png(size, render(size, 4 if size <= 64 else 2)))


if __name__ == "__main__":
    main()
