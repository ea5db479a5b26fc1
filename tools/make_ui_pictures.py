#!/usr/bin/env python3
"""Writes the pictures the UI packages name (assets/ui/pictures/*.png).

Every picture is drawn here from shapes (circles, strokes, polygons),
supersampled for smooth edges, and written as an 8-bit RGBA PNG with zlib,
so the same script always gives the same bytes. Icons are white on
transparent: the packages put them on coloured round buttons (or tint them).

  tools/make_ui_pictures.py            writes assets/ui/pictures/
  tools/make_ui_pictures.py --out DIR  writes DIR instead
"""

import argparse
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SS = 4   # samples per pixel along each axis

WHITE = (255, 255, 255)
PRIMARY = (232, 103, 28)      # the palette's orange
SUN = (255, 200, 61)
DARK = (58, 46, 38)


# ---------------------------------------------------------------- PNG

def png(width, height, rgba):
    """The PNG bytes of rows of (r, g, b, a) tuples, top row first."""
    raw = bytearray()
    for row in rgba:
        raw.append(0)   # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


# ---------------------------------------------------------------- shapes (coordinates in pixels)

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def stroke(points, width):
    """A polyline of round caps and joins."""
    half = width / 2
    pairs = list(zip(points, points[1:]))
    return lambda x, y: any(segment_distance(x, y, *a, *b) <= half for a, b in pairs)


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: shape(x, y) and not cut(x, y)


# ---------------------------------------------------------------- drawing

def draw(width, height, layers):
    """Layers of (shape, colour), bottom first, each supersampled; returns rows of RGBA."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0.0   # premultiplied
            for shape, colour in layers:
                # Every feature is wider than a pixel: a pixel whose corners agree is wholly in or out.
                corners = [shape(px + dx, py + dy) for dx in (0, 1) for dy in (0, 1)]
                if all(corners) or not any(corners):
                    hits = SS * SS if corners[0] else 0
                else:
                    hits = sum(1 for sy in range(SS) for sx in range(SS)
                               if shape(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS))
                if not hits:
                    continue
                cover = hits / (SS * SS) * (colour[3] / 255 if len(colour) > 3 else 1)
                r = colour[0] * cover + r * (1 - cover)
                g = colour[1] * cover + g * (1 - cover)
                b = colour[2] * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            if a > 0:
                row.append((round(r / a), round(g / a), round(b / a), round(a * 255)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def gradient(width, height, top, bottom):
    rows = []
    for y in range(height):
        t = y / (height - 1)
        c = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        rows.append([c + (255,)] * width)
    return rows


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        angle = -math.pi / 2 + i * math.pi / n
        pts.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return pts


def arc_points(cx, cy, r, start_deg, end_deg, steps=24):
    return [(cx + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
             cy + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / steps))) for i in range(steps + 1)]


def pictures():
    """Name -> (width, height, rows)."""
    out = {}
    # A warm light wash for full-screen backgrounds, stretched to the screen.
    out["bg_warm"] = (4, 128, gradient(4, 128, (255, 247, 232), (255, 226, 190)))
    # Plain white, tinted where a flat colour must follow a fill amount (progress bars).
    out["white"] = (4, 4, [[(255, 255, 255, 255)] * 4 for _ in range(4)])

    # The app's mascot: a smiling star.
    s = 192
    star = polygon(star_points(96, 104, 92, 44))
    inner = polygon(star_points(96, 104, 80, 37))
    out["logo"] = (s, s, draw(s, s, [
        (star, PRIMARY), (inner, SUN),
        (circle(78, 100, 7), DARK), (circle(114, 100, 7), DARK),
        (stroke(arc_points(96, 108, 18, 30, 150), 6), DARK),
        (circle(70, 118, 7), (255, 140, 110, 160)), (circle(122, 118, 7), (255, 140, 110, 160)),
    ]))

    s = 64
    out["icon_back"] = (s, s, draw(s, s, [(stroke([(40, 14), (22, 32), (40, 50)], 8), WHITE)]))
    out["icon_close"] = (s, s, draw(s, s, [(stroke([(18, 18), (46, 46)], 8), WHITE),
                                          (stroke([(46, 18), (18, 46)], 8), WHITE)]))
    out["icon_check"] = (s, s, draw(s, s, [(stroke([(16, 33), (28, 45), (49, 21)], 8), WHITE)]))
    out["icon_person"] = (s, s, draw(s, s, [(circle(32, 22, 11), WHITE),
                                           (minus(circle(32, 60, 22), lambda x, y: y > 54), WHITE)]))
    corners = [[(12, 24), (12, 12), (24, 12)], [(40, 12), (52, 12), (52, 24)],
               [(52, 40), (52, 52), (40, 52)], [(24, 52), (12, 52), (12, 40)]]
    out["icon_scan"] = (s, s, draw(s, s, [(stroke(c, 5), WHITE) for c in corners] +
                                   [(stroke([(18, 32), (46, 32)], 4), WHITE)]))
    out["icon_mail"] = (s, s, draw(s, s, [
        (minus(round_rect(10, 16, 54, 48, 5), round_rect(14, 20, 50, 44, 2)), WHITE),
        (stroke([(14, 21), (32, 35), (50, 21)], 4), WHITE)]))
    out["icon_replay"] = (s, s, draw(s, s, [
        (stroke(arc_points(32, 33, 17, -60, 220), 6), WHITE),
        (polygon([(36, 8), (50, 17), (36, 26)]), WHITE)]))
    out["icon_bag"] = (s, s, draw(s, s, [
        (round_rect(14, 24, 50, 54, 5), WHITE),
        (stroke(arc_points(32, 24, 9, 180, 360, 12), 4), WHITE)]))
    out["icon_gift"] = (s, s, draw(s, s, [
        (minus(round_rect(12, 26, 52, 54, 3), lambda x, y: 29 <= x <= 35), WHITE),
        (minus(round_rect(8, 18, 56, 27, 3), lambda x, y: 29 <= x <= 35), WHITE),
        (ring(24, 14, 7, 3), WHITE), (ring(40, 14, 7, 3), WHITE)]))

    out["spinner"] = (128, 128, spinner(128))

    # The volume ripple: a white ring the code colours by loudness and grows from the voice button.
    out["ring"] = (128, 128, draw(128, 128, [(ring(64, 64, 62, 52), WHITE)]))

    # Three flying insects (top view, heads up): a bee, a ladybird and a dragonfly.
    wings = (255, 255, 255, 200)
    s = 96
    out["insect_bee"] = (s, s, draw(s, s, [
        (circle(30, 40, 18), wings), (circle(66, 40, 18), wings),
        (round_rect(34, 30, 62, 82, 14), SUN),
        (lambda x, y: 34 <= x <= 62 and (48 <= y <= 55 or 64 <= y <= 71), DARK),
        (circle(48, 24, 11), DARK)]))
    out["insect_ladybird"] = (s, s, draw(s, s, [
        (circle(48, 22, 12), DARK),
        (circle(48, 54, 30), (229, 57, 53)),
        (stroke([(48, 26), (48, 84)], 3), DARK),
        (circle(36, 46, 6), DARK), (circle(60, 46, 6), DARK),
        (circle(34, 64, 5), DARK), (circle(62, 64, 5), DARK)]))
    out["insect_dragonfly"] = (s, s, draw(s, s, [
        (polygon([(46, 30), (8, 20), (6, 30), (46, 36)]), wings),
        (polygon([(50, 30), (88, 20), (90, 30), (50, 36)]), wings),
        (polygon([(46, 42), (10, 50), (12, 58), (46, 48)]), wings),
        (polygon([(50, 42), (86, 50), (84, 58), (50, 48)]), wings),
        (stroke([(48, 30), (48, 90)], 6), (61, 139, 217)),
        (circle(48, 22, 9), (61, 139, 217))]))

    # The HUD's rewards: a coin, a diamond, a heart and a sparkle, drawn in their own colours (not tinted).
    s = 96
    out["coin"] = (s, s, draw(s, s, [
        (circle(48, 48, 44), (214, 140, 20)), (circle(48, 48, 38), SUN),
        (ring(48, 48, 30, 25), (232, 163, 23)),
        (stroke([(48, 32), (48, 64)], 7), (232, 163, 23))]))
    gem = [(26, 16), (70, 16), (90, 38), (48, 88), (6, 38)]
    out["diamond"] = (s, s, draw(s, s, [
        (polygon(gem), (47, 114, 196)),
        (polygon([(26, 16), (70, 16), (78, 38), (18, 38)]), (156, 200, 242)),
        (polygon([(18, 38), (78, 38), (48, 84)]), (61, 139, 217)),
        (polygon([(30, 20), (44, 20), (36, 34)]), (255, 255, 255, 200))]))
    heart = union(circle(31, 36, 22), circle(65, 36, 22), polygon([(11, 46), (85, 46), (48, 86)]))
    out["heart"] = (s, s, draw(s, s, [
        (heart, (229, 57, 53)),
        (circle(28, 30, 8), (255, 255, 255, 150))]))
    s = 48
    out["sparkle"] = (s, s, draw(s, s, [
        (polygon([(24, 2), (29, 19), (46, 24), (29, 29), (24, 46), (19, 29), (2, 24), (19, 19)]), WHITE)]))

    # A speech bubble whose tail hangs from its lower right corner, its tip at 0.88 of a 640-wide bubble
    # (where the bubble is pinned); mirrored, it hangs from the lower left. Nine-sliced by [36, 36, 96, 76]:
    # the tail lies wholly in the lower right corner, which keeps its size.
    edge = (227, 203, 176)
    outer = union(round_rect(0, 0, 160, 104, 30), polygon([(92, 90), (138, 90), (84, 139)]))
    inner = union(round_rect(3, 3, 157, 101, 27), polygon([(99, 90), (133, 90), (88, 132)]))
    out["bubble"] = (160, 140, draw(160, 140, [(outer, edge), (inner, WHITE)]))

    # What a word without a picture shows: a framed landscape (a sun over two hills) in the quiet
    # warm tones, so it reads as "a picture goes here" and never as the word's own picture.
    s = 128
    paper, line, hill, far_hill = (255, 244, 224), (227, 203, 176), (243, 210, 181), (250, 226, 204)
    frame = round_rect(6, 6, 122, 122, 22)
    window = round_rect(12, 12, 116, 116, 17)
    out["no_picture"] = (s, s, draw(s, s, [
        (frame, line), (window, paper),
        (lambda x, y: window(x, y) and circle(42, 124, 52)(x, y), far_hill),
        (lambda x, y: window(x, y) and circle(100, 140, 58)(x, y), hill),
        (circle(86, 44, 14), SUN)]))

    # The course map's level buttons: a star of the card's score and the padlock of a card not open yet,
    # white, tinted by the package.
    s = 64
    out["star"] = (s, s, draw(s, s, [(polygon(star_points(32, 34, 30, 13)), WHITE)]))
    out["lock"] = (s, s, draw(s, s, [
        (minus(round_rect(10, 28, 54, 60, 8), circle(32, 43, 5)), WHITE),
        (ring(32, 26, 16, 10), WHITE)]))
    return out


def spinner(s):
    """A loading ring: an arc clockwise from 12 o'clock that fades in from its tail to a round head."""
    c, r, half = s / 2, s * 0.375, s * 0.055
    sweep = 300.0
    head = (c + r * math.cos(math.radians(-90 + sweep)), c + r * math.sin(math.radians(-90 + sweep)))
    rows = []
    for py in range(s):
        row = []
        for px in range(s):
            cover = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    x, y = px + (sx + 0.5) / SS, py + (sy + 0.5) / SS
                    turn = (math.degrees(math.atan2(y - c, x - c)) + 90) % 360
                    on_ring = abs(math.hypot(x - c, y - c) - r) <= half and turn <= sweep
                    if on_ring:
                        cover += 0.12 + 0.88 * turn / sweep
                    elif math.hypot(x - head[0], y - head[1]) <= half:
                        cover += 1
            a = cover / (SS * SS)
            row.append(PRIMARY + (round(a * 255),) if a > 0 else (0, 0, 0, 0))
        rows.append(row)
    return rows


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "ui", "pictures"))
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for name, (w, h, rows) in sorted(pictures().items()):
        with open(os.path.join(args.out, name + ".png"), "wb") as f:
            f.write(png(w, h, rows))
    print(f"make_ui_pictures: {len(pictures())} pictures in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
