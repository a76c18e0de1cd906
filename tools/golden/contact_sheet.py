#!/usr/bin/env python3
"""Puts screenshots side by side, shrunk, into one PNG, to look over a session's steps at once.
A picture given as FILE@X,Y gets a red cross at design point (X, Y) (y upward, as touches are),
to see where a tap lands.

  tools/golden/contact_sheet.py OUT.png SHOT.png[@X,Y] ... [--shrink 3] [--columns 6]"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import pngio  # noqa: E402

DESIGN_HEIGHT = 1136


def _shrunk(image, shrink, mark):
    width, height = image.width // shrink, image.height // shrink
    rows = []
    for y in range(height):
        source = image.rows[y * shrink]
        row = bytearray(width * 4)
        for x in range(width):
            row[x * 4:x * 4 + 4] = source[x * shrink * 4:x * shrink * 4 + 4]
        rows.append(row)
    if mark:
        # Design points to pixels: the picture shows the whole design area.
        mx = int(mark[0] * image.width / 640 / shrink)
        my = int((DESIGN_HEIGHT - mark[1]) * image.height / DESIGN_HEIGHT / shrink)
        for d in range(-8, 9):
            for x, y in ((mx + d, my), (mx, my + d), (mx + d, my + 1), (mx + 1, my + d)):
                if 0 <= x < width and 0 <= y < height:
                    rows[y][x * 4:x * 4 + 4] = b"\xff\x20\x20\xff"
    return width, height, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("shots", nargs="+")
    parser.add_argument("--shrink", type=int, default=3)
    parser.add_argument("--columns", type=int, default=6)
    args = parser.parse_args()
    tiles = []
    for shot in args.shots:
        path, _, at = shot.partition("@")
        mark = tuple(float(v) for v in at.split(",")) if at else None
        with open(path, "rb") as source:
            tiles.append(_shrunk(pngio.read(source.read()), args.shrink, mark))
    tile_w = max(t[0] for t in tiles) + 4
    tile_h = max(t[1] for t in tiles) + 4
    columns = min(args.columns, len(tiles))
    lines = (len(tiles) + columns - 1) // columns
    canvas = [bytearray(b"\x30\x30\x30\xff" * (tile_w * columns)) for _ in range(tile_h * lines)]
    for i, (width, height, rows) in enumerate(tiles):
        left, top = (i % columns) * tile_w, (i // columns) * tile_h
        for y in range(height):
            canvas[top + y][left * 4:(left + width) * 4] = rows[y]
    image = pngio.Image(tile_w * columns, tile_h * lines, [bytes(r) for r in canvas])
    with open(args.out, "wb") as out:
        out.write(pngio.write(image))


if __name__ == "__main__":
    main()
