#!/usr/bin/env python3
"""Draws the program's icons as small PNG files (no external libraries).

Every icon is a list of filled shapes on a square canvas (22x22 for tool
and menu icons, 64x64 for the logos). Each pixel is sampled 4x4 times, so
edges come out smooth. Run this script to regenerate the PNG files beside
it; images.qrc lists them for the program's resources."""
import math
import os
import struct
import zlib

SUB = 4  # samples per pixel along each axis


# --- shapes: each is a test of a point (x, y) in canvas coordinates ---------

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rrect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def ellipse(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def ring(cx, cy, r_out, r_in, a0=None, a1=None):
    """A ring, or only its arc from angle a0 to a1 (degrees, clockwise from
    the right on screen, as y grows downwards)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r_in <= d <= r_out):
            return False
        if a0 is None:
            return True
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        lo, hi = a0 % 360, a1 % 360
        return lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
    return inside


def polygon(*pts):
    def inside(x, y):
        result = False
        n = len(pts)
        for i in range(n):
            xa, ya = pts[i]
            xb, yb = pts[(i + 1) % n]
            if (ya > y) != (yb > y):
                xc = xa + (y - ya) * (xb - xa) / (yb - ya)
                if x < xc:
                    result = not result
        return result
    return inside


def stroke(x0, y0, x1, y1, width):
    """A line with round ends."""
    half = width / 2.0

    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy)
                                                   / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    return inside


def path(points, width):
    parts = [stroke(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


# --- rendering --------------------------------------------------------------

def render(size, layers):
    """layers: list of (shape, (r, g, b, a)) painted in order."""
    offsets = [(i + 0.5) / SUB for i in range(SUB)]
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for oy in offsets:
                for ox in offsets:
                    x, y = px + ox, py + oy
                    sr = sg = sb = sa = 0.0
                    for shape, colour in layers:
                        if shape(x, y):
                            ca = colour[3] / 255.0
                            sr = colour[0] * ca + sr * (1 - ca)
                            sg = colour[1] * ca + sg * (1 - ca)
                            sb = colour[2] * ca + sb * (1 - ca)
                            sa = ca + sa * (1 - ca)
                    r, g, b, a = r + sr, g + sg, b + sb, a + sa
            n = SUB * SUB
            if a > 0:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def write_png(path_name, pixels):
    height = len(pixels)
    width = len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    with open(path_name, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


# --- colours ----------------------------------------------------------------

WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 244, 255)
LINE = (150, 150, 150, 255)
GREY = (90, 90, 90, 255)
DARK = (45, 45, 50, 255)
BLUE = (40, 90, 170, 255)
LIGHTBLUE = (120, 170, 230, 255)
RED = (200, 40, 40, 255)
GREEN = (40, 150, 60, 255)
BROWN = (150, 100, 50, 255)
TAN = (215, 175, 120, 255)
YELLOW = (245, 200, 50, 255)
ORANGE = (240, 130, 30, 255)
FLAME = (250, 180, 40, 255)
BRICK = (180, 70, 45, 255)
MORTAR = (225, 215, 200, 255)
TILE = (235, 225, 200, 255)
SHADOW = (0, 0, 0, 60)


def sheet(x0, y0, x1, y1, border=GREY):
    """A sheet of paper with a few text lines."""
    layers = [(rect(x0, y0, x1, y1), border), (rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1), PAPER)]
    for y in range(int(y0) + 3, int(y1) - 1, 3):
        layers.append((rect(x0 + 2.5, y, x1 - 2.5, y + 0.9), LINE))
    return layers


def pencil(x0, y0, x1, y1, body=YELLOW, width=4.5):
    """A pencil from its tip (x0, y0) to its end (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy * width / 2, ux * width / 2
    tip_len = width * 1.1
    bx, by = x0 + ux * tip_len, y0 + uy * tip_len
    ex, ey = x1 - ux * 2.5, y1 - uy * 2.5
    return [
        (polygon((bx + nx, by + ny), (ex + nx, ey + ny), (ex - nx, ey - ny), (bx - nx, by - ny)),
         body),
        (polygon((ex + nx, ey + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (ex - nx, ey - ny)),
         (230, 120, 150, 255)),
        (polygon((x0, y0), (bx + nx, by + ny), (bx - nx, by - ny)), TAN),
        (polygon((x0, y0), (x0 + ux * 2.2 + nx * 0.45, y0 + uy * 2.2 + ny * 0.45),
                 (x0 + ux * 2.2 - nx * 0.45, y0 + uy * 2.2 - ny * 0.45)), DARK),
        (stroke(bx, by, ex, ey, 0.8), (200, 150, 30, 255)),
    ]


def flame(cx, base, height, width):
    """A flame standing on y = base."""
    h, w = height, width / 2.0
    outer = polygon((cx - w, base - h * 0.25), (cx - w * 0.6, base - h * 0.65),
                    (cx - w * 0.15, base - h * 0.55), (cx, base - h),
                    (cx + w * 0.5, base - h * 0.6), (cx + w, base - h * 0.3),
                    (cx + w * 0.8, base), (cx - w * 0.8, base))
    inner = polygon((cx - w * 0.45, base - h * 0.15), (cx - w * 0.1, base - h * 0.5),
                    (cx + w * 0.2, base - h * 0.35), (cx + w * 0.5, base - h * 0.15),
                    (cx + w * 0.4, base), (cx - w * 0.4, base))
    return [(outer, ORANGE), (inner, YELLOW)]


# --- the icons --------------------------------------------------------------

def editcopy():
    return sheet(2, 2, 13, 15) + sheet(8, 6, 19, 19, BLUE)


def editpaste():
    return ([(rrect(3, 3, 16, 20, 1.5), BROWN), (rect(7, 1.5, 12, 5), GREY)]
            + sheet(9, 8, 19.5, 20.5, BLUE))


def editdelete():
    return [(stroke(4, 4, 18, 18, 3.6), RED), (stroke(18, 4, 4, 18, 3.6), RED)]


def edit_add():
    return [(ellipse(11, 11, 9.5), GREEN), (rect(9.5, 5, 12.5, 17), WHITE),
            (rect(5, 9.5, 17, 12.5), WHITE)]


def clear():
    # A text field's backspace tag with a cross: empty the search field.
    tag = polygon((1, 11), (7, 4), (21, 4), (21, 18), (7, 18))
    return [(tag, GREY), (polygon((2.8, 11), (7.6, 5.5), (19.5, 5.5), (19.5, 16.5),
                                  (7.6, 16.5)), WHITE),
            (stroke(10, 8, 16.5, 14, 2.2), RED), (stroke(16.5, 8, 10, 14, 2.2), RED)]


def editclear():
    return sheet(3, 2, 15, 19) + pencil(7, 19, 20, 4)


def editclear0():
    # Editing off: a grey pencil under a red bar.
    return pencil(5, 18, 18, 3, body=(130, 130, 135, 255)) + [
        (ring(11, 11, 9.5, 7.6), RED), (stroke(4.5, 17.5, 17.5, 4.5, 2.0), RED)]


def editclear1():
    # Editing on a double click: the pencil and one click mark.
    return pencil(8, 19, 20, 3) + [(ellipse(4.5, 17, 3.2), BLUE),
                                   (ellipse(4.5, 17, 1.4), WHITE)]


def editclear2():
    # Editing on every trigger: the pencil and a lightning bolt.
    bolt = polygon((6, 1), (1.5, 10), (4.5, 10), (2.5, 19), (9, 7.5), (6, 7.5), (8.5, 1))
    return pencil(9, 20, 21, 4) + [(bolt, ORANGE)]


def endturn():
    # The mark of the column set in use: a check mark.
    return [(path([(3, 11.5), (8.5, 17), (19, 4.5)], 3.6), GREEN)]


def fonts():
    big_a = [(stroke(2.5, 19, 8.5, 3, 2.6), DARK), (stroke(8.5, 3, 14.5, 19, 2.6), DARK),
             (rect(5, 12, 12, 14), DARK)]
    small_a = [(ring(17, 15.5, 3.6, 2.0), BLUE), (rect(19.2, 11.5, 21, 19.5), BLUE)]
    return big_a + small_a


def grundofen():
    # A tiled stove with its fire door: the fire chambers.
    layers = [(rrect(3, 3, 19, 20, 1.5), BROWN), (rect(4.2, 4.2, 17.8, 18.8), TILE)]
    for y in (8, 13):
        layers.append((rect(4.2, y, 17.8, y + 0.8), TAN))
    for x in (8.5, 13):
        layers.append((rect(x, 4.2, x + 0.8, 8), TAN))
    layers += [(rect(6.5, 10, 15.5, 17), DARK), (rect(2, 1.5, 20, 3.5), GREY),
               (rect(1.5, 19.5, 20.5, 21), GREY)]
    return layers + flame(11, 17, 6, 7)


def korvat():
    # Product logo: a flame in a rounded square, its hearth line below.
    return ([(rrect(2, 2, 62, 62, 12), (170, 40, 30, 255)),
             (rrect(6, 6, 58, 58, 9), (200, 60, 35, 255))]
            + [(polygon((32, 8), (46, 26), (50, 40), (44, 50), (20, 50), (14, 40), (18, 26)),
                FLAME),
               (polygon((32, 22), (40, 34), (40, 44), (24, 44), (24, 34)), YELLOW),
               (rrect(12, 50, 52, 55, 2), WHITE)])


def korvatdb():
    # Database logo: a data cylinder carrying the product's flame.
    body = rect(10, 14, 54, 52)
    layers = [(ellipse(32, 52, 22, 8), (30, 70, 140, 255)), (body, BLUE),
              (ellipse(32, 14, 22, 8), LIGHTBLUE), (ring(32, 14, 22, 20.5), (30, 70, 140, 255))]
    for y in (27, 39):
        layers.append((minus(ellipse(32, y, 22, 8), ellipse(32, y - 1.8, 22, 8)),
                       (30, 70, 140, 255)))
    return layers + flame(32, 48, 30, 26)


def sentrox():
    # Sentrox logo: a chimney in cross-section, flue gas rising.
    layers = [(ellipse(32, 32, 30), (30, 110, 100, 255)), (ellipse(32, 32, 26), WHITE),
              (rect(20, 22, 44, 54), BRICK)]
    for y in (29, 37, 45):
        layers.append((rect(20, y, 44, y + 1.2), MORTAR))
    layers.append((rect(26, 22, 38, 54), DARK))
    layers.append((rect(17, 18, 47, 23), GREY))
    layers.append((path([(32, 17), (28, 12), (34, 8), (30, 3)], 3.5), (130, 130, 130, 200)))
    return layers


def tirso():
    # Maker mark: a "T" on a roof shape.
    return [(polygon((32, 4), (62, 30), (54, 30), (54, 60), (10, 60), (10, 30), (2, 30)),
             (60, 60, 70, 255)),
            (rect(18, 28, 46, 35), WHITE), (rect(28.5, 28, 35.5, 54), WHITE)]


def calculator(face, keys):
    layers = [(rrect(4, 1.5, 18, 20.5, 2), face), (rect(6, 3.5, 16, 7.5), (190, 220, 190, 255)),
              (rect(12, 4.5, 15, 6.5), DARK)]
    for row in range(3):
        for col in range(3):
            x = 6 + col * 3.6
            y = 9.5 + row * 3.6
            colour = ORANGE if (row, col) == (2, 2) else keys
            layers.append((rect(x, y, x + 2.6, y + 2.4), colour))
    return layers


def rechner():
    return calculator(GREY, WHITE)


def xcalc():
    return calculator(BLUE, (230, 235, 245, 255))


def floppy(x0, y0, s, colour):
    return [(rrect(x0, y0, x0 + s, y0 + s, 1), colour),
            (rect(x0 + s * 0.22, y0, x0 + s * 0.78, y0 + s * 0.35), (225, 225, 225, 255)),
            (rect(x0 + s * 0.55, y0 + s * 0.06, x0 + s * 0.68, y0 + s * 0.28), colour),
            (rect(x0 + s * 0.18, y0 + s * 0.55, x0 + s * 0.82, y0 + s - 1), WHITE)]


def save_all():
    return floppy(1.5, 1.5, 13, (90, 110, 150, 255)) + floppy(7.5, 7.5, 13, BLUE)


def schicht():
    # Layers of building material.
    layers = []
    colours = [(180, 180, 175, 255), BRICK, TAN, (120, 150, 90, 255)]
    for i, colour in enumerate(colours):
        y = 3 + i * 4.5
        layers.append((polygon((11, y), (21, y + 3.5), (11, y + 7), (1, y + 3.5)), colour))
        layers.append((minus(polygon((11, y), (21, y + 3.5), (11, y + 7), (1, y + 3.5)),
                             polygon((11, y + 0.9), (19.2, y + 3.5), (11, y + 6.1),
                                     (2.8, y + 3.5))), (60, 60, 60, 140)))
    return layers


def vcs_update():
    # Taking in new tables: two arrows turning into each other.
    return [(ring(11, 11, 9, 6.2, 200, 340), GREEN),
            (polygon((20.5, 6), (20.5, 13), (14, 10)), GREEN),
            (ring(11, 11, 9, 6.2, 20, 160), BLUE),
            (polygon((1.5, 16), (1.5, 9), (8, 12)), BLUE)]


ICONS = {
    "editcopy.png": (22, editcopy),
    "editpaste.png": (22, editpaste),
    "editdelete.png": (22, editdelete),
    "edit_add.png": (22, edit_add),
    "clear.png": (22, clear),
    "editclear.png": (22, editclear),
    "editclear0.png": (22, editclear0),
    "editclear1.png": (22, editclear1),
    "editclear2.png": (22, editclear2),
    "endturn.png": (22, endturn),
    "fonts.png": (22, fonts),
    "grundofen.png": (22, grundofen),
    "rechner.png": (22, rechner),
    "xcalc.png": (22, xcalc),
    "save_all.png": (22, save_all),
    "schicht.png": (22, schicht),
    "vcs_update.png": (22, vcs_update),
    "korvat.png": (64, korvat),
    "korvatdb.png": (64, korvatdb),
    "sentrox.png": (64, sentrox),
    "tirso.png": (64, tirso),
}


def write_qrc(folder):
    lines = ["<RCC>", '    <qresource prefix="/images">']
    lines += ["        <file>%s</file>" % name for name in sorted(ICONS)]
    lines += ["    </qresource>", "</RCC>", ""]
    with open(os.path.join(folder, "images.qrc"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (size, draw) in ICONS.items():
        write_png(os.path.join(here, name), render(size, draw()))
    write_qrc(here)
