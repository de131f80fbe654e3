#!/usr/bin/env python3
"""Draws the program's icons as small PNG files (no external libraries).

Each icon is drawn on a 22x22 canvas from a few filled shapes; run this
script to regenerate the PNG files beside it."""
import os
import struct
import zlib

SIZE = 22


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(sum(row, ())) for row in pixels)

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def canvas():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def rect(px, x0, y0, x1, y1, colour, outline=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            px[y][x] = outline if (outline and edge) else colour


def line(px, x0, y0, x1, y1, colour, width=2):
    steps = max(abs(x1 - x0), abs(y1 - y0)) or 1
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        for dy in range(width):
            for dx in range(width):
                if 0 <= x + dx < SIZE and 0 <= y + dy < SIZE:
                    px[y + dy][x + dx] = colour


WHITE = (255, 255, 255, 255)
GREY = (90, 90, 90, 255)
BLUE = (40, 90, 170, 255)
RED = (200, 40, 40, 255)
GREEN = (40, 150, 60, 255)
BROWN = (150, 100, 50, 255)


def editcopy():
    px = canvas()
    rect(px, 2, 2, 13, 15, WHITE, GREY)
    rect(px, 8, 6, 19, 19, WHITE, BLUE)
    return px


def editpaste():
    px = canvas()
    rect(px, 3, 3, 16, 19, BROWN, GREY)
    rect(px, 7, 1, 12, 4, GREY)
    rect(px, 9, 8, 19, 20, WHITE, BLUE)
    return px


def editdelete():
    px = canvas()
    line(px, 3, 3, 17, 17, RED, 3)
    line(px, 17, 3, 3, 17, RED, 3)
    return px


def edit_add():
    px = canvas()
    rect(px, 9, 3, 12, 18, GREEN)
    rect(px, 3, 9, 18, 12, GREEN)
    return px


ICONS = {
    "editcopy.png": editcopy,
    "editpaste.png": editpaste,
    "editdelete.png": editdelete,
    "edit_add.png": edit_add,
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in ICONS.items():
        png(os.path.join(here, name), draw())
