#!/usr/bin/env python3
"""Draws the program's pictures: the About picture and the application icon.

The About picture is written as a PPM and compressed to a baseline JFIF with
cjpeg (libjpeg-turbo-progs); the icons are written as PNG directly, in every
size the desktop's icon theme asks for, and once as SVG from the same shapes.
The 32 x 32 icon in 16 colours is the window's own (MAINICON). The results
are committed, so this only needs running when the design changes:

    scripts/make-artwork.py resources          # everything
    scripts/make-artwork.py resources icons    # the icons alone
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
# The icon theme's sizes (hicolor); the SVG is the same design at any size.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
# The icon's shapes on its 32-unit grid: the gap around each tile, the tiles'
# corner radius, and the symbols' half stroke and half length, as fractions
# of half a tile; the division dots' distance from the bar and radius.
ICON_GAP, ICON_RADIUS, ICON_STROKE, SYMBOL_HALF_LENGTH = 1, 3, 0.13, 0.62
DOT_OFFSET, DOT_RADIUS = 0.38, 0.16


def in_rounded_rect(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_symbol(code, u, v, w):
    """Whether (u, v), relative to a tile's centre in units of its half size, is inked."""
    length = SYMBOL_HALF_LENGTH
    horizontal = abs(v) <= w and abs(u) <= length
    if code == 1:
        return horizontal or (abs(u) <= w and abs(v) <= length)
    if code == 2:
        return horizontal
    if code == 3:
        a, b = (u + v) / math.sqrt(2), (u - v) / math.sqrt(2)
        return (abs(a) <= w and abs(b) <= length) or (abs(b) <= w and abs(a) <= length)
    return horizontal or u * u + (abs(v) - DOT_OFFSET) ** 2 <= DOT_RADIUS * DOT_RADIUS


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
        c = tile_pixel(x, y, size, size, ICON_COLOURS, gap=ICON_GAP * scale,
                       radius=ICON_RADIUS * scale, stroke=ICON_STROKE)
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


def icon_svg():
    """The icon as SVG on its 32-unit grid, from the shapes icon_picture() samples."""
    half_tile = 8 - ICON_GAP
    shapes = []
    for code, colour in enumerate(ICON_COLOURS, start=1):
        col, row = (code - 1) % 2, (code - 1) // 2
        x0, y0 = col * 16 + ICON_GAP, row * 16 + ICON_GAP
        cx, cy = x0 + half_tile, y0 + half_tile
        fill = "#%02x%02x%02x" % colour
        shapes.append(f'<rect x="{x0}" y="{y0}" width="{2 * half_tile}" height="{2 * half_tile}" '
                      f'rx="{ICON_RADIUS}" fill="{fill}"/>')
        length, stroke = SYMBOL_HALF_LENGTH * half_tile, ICON_STROKE * half_tile
        bar = (f'<rect x="{cx - length:g}" y="{cy - stroke:g}" width="{2 * length:g}" '
               f'height="{2 * stroke:g}"')
        ink = []
        if code in (1, 2, 4):
            ink.append(bar + "/>")
        if code == 1:
            ink.append(bar + f' transform="rotate(90 {cx} {cy})"/>')
        if code == 3:
            ink += [bar + f' transform="rotate({angle} {cx} {cy})"/>' for angle in (45, -45)]
        if code == 4:
            ink += [f'<circle cx="{cx}" cy="{cy + sign * DOT_OFFSET * half_tile:g}" '
                    f'r="{DOT_RADIUS * half_tile:g}"/>' for sign in (-1, 1)]
        shapes.append('<g fill="#ffffff">' + "".join(ink) + "</g>")
    body = "\n  ".join(shapes)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            f'  {body}\n</svg>\n')


def write_icons(out):
    write_png_16_colours(out / "MAINICON.png", icon_picture(32))
    icons = out / "icons"
    icons.mkdir(exist_ok=True)
    for size in ICON_SIZES:
        write_png_rgba(icons / f"{size}.png", icon_picture(size))
    (icons / "scalable.svg").write_text(icon_svg())


def write_about_picture(out):
    width, height, rows = about_picture()
    ppm = b"P6\n%d %d\n255\n" % (width, height) + bytes(v for row in rows for px in row for v in px)
    jpeg = subprocess.run(["cjpeg", "-quality", "80", "-baseline", "-optimize"], input=ppm,
                          capture_output=True, check=True).stdout
    (out / "about.jpg").write_bytes(jpeg)
    print(f"about.jpg: {len(jpeg)} bytes")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "resources")
    what = sys.argv[2] if len(sys.argv) > 2 else "all"
    if what not in ("all", "icons", "about"):
        sys.exit("usage: make-artwork.py [FOLDER [all|icons|about]]")
    out.mkdir(parents=True, exist_ok=True)
    if what in ("all", "icons"):
        write_icons(out)
    if what in ("all", "about"):
        write_about_picture(out)


if __name__ == "__main__":
    main()
