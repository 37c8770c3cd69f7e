#!/usr/bin/env python3
"""Draws the program's pictures: the About picture and the application icon.

The About picture is written as a PPM and compressed to a baseline JFIF with
cjpeg (libjpeg-turbo-progs); the icons are written as PNG directly. The
results are committed, so this only needs running when the design changes:

    scripts/make-artwork.py resources
"""
import math
import random
import struct
import subprocess
import sys
import zlib
from pathlib import Path

# Four tiles, one per operator, in the order of the operator codes.
TILE_COLOURS = [(200, 40, 40), (40, 150, 60), (40, 70, 190), (230, 140, 20)]
INK = (255, 255, 255)

# The 16 colours of the classic VGA palette, for the 32 x 32 icon.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
ICON_COLOURS = [(255, 0, 0), (0, 128, 0), (0, 0, 255), (128, 128, 0)]


def in_rounded_rect(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_symbol(code, u, v, w):
    """Whether (u, v), relative to a tile's centre in units of its half size, is inked."""
    horizontal = abs(v) <= w and abs(u) <= 0.62
    if code == 1:
        return horizontal or (abs(u) <= w and abs(v) <= 0.62)
    if code == 2:
        return horizontal
    if code == 3:
        a, b = (u + v) / math.sqrt(2), (u - v) / math.sqrt(2)
        return (abs(a) <= w and abs(b) <= 0.62) or (abs(b) <= w and abs(a) <= 0.62)
    dot = 0.16
    return horizontal or u * u + (abs(v) - 0.38) ** 2 <= dot * dot


def tile_pixel(x, y, width, height, colours, gap, radius, stroke):
    """Colour at (x, y) of a 2 x 2 arrangement of operator tiles, or None between them."""
    tw, th = width / 2, height / 2
    col, row = int(x // tw), int(y // th)
    col, row = min(col, 1), min(row, 1)
    x0, y0 = col * tw + gap, row * th + gap
    x1, y1 = (col + 1) * tw - gap, (row + 1) * th - gap
    if not in_rounded_rect(x, y, x0, y0, x1, y1, radius):
        return None
    code = 1 + 2 * row + col
    half = min(x1 - x0, y1 - y0) / 2
    u = (x - (x0 + x1) / 2) / half
    v = (y - (y0 + y1) / 2) / half
    return INK if in_symbol(code, u, v, stroke) else colours[code - 1]


def render(width, height, shade, samples):
    """Supersampled picture as rows of (r, g, b)."""
    rows = []
    offsets = [(i + 0.5) / samples for i in range(samples)]
    for y in range(height):
        row = []
        for x in range(width):
            acc = [0, 0, 0]
            for dy in offsets:
                for dx in offsets:
                    c = shade(x + dx, y + dy)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = samples * samples
            row.append(tuple(round(a / n) for a in acc))
        rows.append(row)
    return rows


def about_picture():
    width, height = 358, 480
    rng = random.Random(9321)

    def shade(x, y):
        c = tile_pixel(x, y, width, height, TILE_COLOURS, gap=14, radius=26, stroke=0.09)
        if c is None:
            # A soft vertical gradient from dusk blue to sand behind the tiles.
            t = y / height
            return (int(30 + 190 * t), int(40 + 160 * t), int(90 + 60 * t))
        return c

    rows = render(width, height, shade, samples=2)
    # A fine grain, like paper, so the picture is not flat colour.
    for row in rows:
        for i, (r, g, b) in enumerate(row):
            n = rng.randint(-4, 4)
            row[i] = tuple(max(0, min(255, c + n)) for c in (r, g, b))
    return width, height, rows


def icon_picture(size):
    scale = size / 32

    def shade(x, y):
        c = tile_pixel(x, y, size, size, ICON_COLOURS, gap=1 * scale, radius=3 * scale,
                       stroke=0.13)
        return c if c is not None else (0, 0, 0, 0)

    def shade_rgba(x, y):
        c = shade(x, y)
        return c if len(c) == 4 else (*c, 255)

    rows = []
    samples = 4
    offsets = [(i + 0.5) / samples for i in range(samples)]
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for dy in offsets:
                for dx in offsets:
                    r, g, b, a = shade_rgba(x + dx, y + dy)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (samples * samples)
            if acc[3]:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                            round(acc[2] / acc[3]), round(alpha)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def write_png_rgba(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)
    data = (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))
    Path(path).write_bytes(data)


def write_png_16_colours(path, rows):
    """A 4-bit palette PNG; index 16 of the palette list is kept for transparency."""
    palette = VGA16
    height, width = len(rows), len(rows[0])

    def index(px):
        r, g, b, a = px
        if a < 128:
            return 0  # black is never drawn opaque in the icon, so it doubles as transparent
        return min(range(1, 16), key=lambda i: sum((c - p) ** 2 for c, p in zip((r, g, b), palette[i])))

    raw = bytearray()
    for row in rows:
        raw.append(0)
        indices = [index(px) for px in row]
        for i in range(0, width, 2):
            raw.append(indices[i] << 4 | (indices[i + 1] if i + 1 < width else 0))
    plte = b"".join(bytes(c) for c in palette)
    trns = b"\x00"  # palette entry 0 fully transparent, the rest opaque
    data = (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
            + png_chunk(b"PLTE", plte) + png_chunk(b"tRNS", trns)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))
    Path(path).write_bytes(data)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "resources")
    out.mkdir(parents=True, exist_ok=True)

    width, height, rows = about_picture()
    ppm = b"P6\n%d %d\n255\n" % (width, height) + bytes(v for row in rows for px in row for v in px)
    jpeg = subprocess.run(["cjpeg", "-quality", "80", "-baseline", "-optimize"], input=ppm,
                          capture_output=True, check=True).stdout
    (out / "about.jpg").write_bytes(jpeg)
    print(f"about.jpg: {len(jpeg)} bytes")

    write_png_16_colours(out / "MAINICON.png", icon_picture(32))
    for size in (48, 64, 128, 256):
        icons = out / "icons"
        icons.mkdir(exist_ok=True)
        write_png_rgba(icons / f"{size}.png", icon_picture(size))


if __name__ == "__main__":
    main()
