#!/usr/bin/env python3
"""Writes the development backend's gift pictures (tools/devserver/data/gifts/*.png).

The backend serves them under /gifts/<name>, the names the gifts of
data/gifts.json carry as "md5" and the prize wheels' awards of
data/turntable.json as "gift_md5". Each is a small drawing of its gift on a
soft round tile, made from shapes with the drawing and PNG helpers of
make_ui_pictures.py (zlib, no imaging library), so the same script always
gives the same bytes.

  tools/make_gift_pictures.py            writes tools/devserver/data/gifts/
  tools/make_gift_pictures.py --out DIR  writes DIR instead
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_pictures import circle, draw, png, polygon, round_rect, stroke, union  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 128
TILE = (255, 246, 236)
ORANGE, SUN, DARK, WHITE = (232, 103, 28), (255, 200, 61), (58, 46, 38), (255, 255, 255)
PINK, BLUE, GREEN, BROWN = (240, 98, 146), (61, 139, 217), (67, 160, 71), (160, 110, 70)


def tile():
    return (round_rect(4, 4, SIZE - 4, SIZE - 4, 28), TILE)


def star(cx, cy, r_out, r_in):
    import math
    points = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(points)


def gem(cx, cy, r):
    """A cut diamond centred on (cx, cy), r wide each way: a pale crown over a blue point."""
    crown = polygon([(cx - r, cy - r * 0.3), (cx - r * 0.5, cy - r * 0.8), (cx + r * 0.5, cy - r * 0.8),
                     (cx + r, cy - r * 0.3)])
    point = polygon([(cx - r, cy - r * 0.3), (cx + r, cy - r * 0.3), (cx, cy + r)])
    facet = polygon([(cx - r * 0.35, cy - r * 0.3), (cx + r * 0.35, cy - r * 0.3), (cx, cy + r * 0.75)])
    return [(crown, (144, 202, 249)), (point, BLUE), (facet, (100, 170, 235))]


GIFTS = {
    # A sheet of stickers: a star and a heart on a white card.
    "sticker.png": [tile(), (round_rect(24, 24, 104, 104, 14), WHITE),
                    (star(52, 56, 22, 10), SUN),
                    (union(circle(74, 78, 10), circle(90, 78, 10),
                           polygon([(65, 82), (99, 82), (82, 100)])), PINK)],
    # Three coloured pencils side by side.
    "color_pencils.png": [tile()] + [
        layer for x, colour in ((40, ORANGE), (64, BLUE), (88, GREEN)) for layer in (
            (round_rect(x - 9, 30, x + 9, 88, 3), colour),
            (polygon([(x - 9, 88), (x + 9, 88), (x, 108)]), (236, 200, 150)),
            (polygon([(x - 3, 101), (x + 3, 101), (x, 108)]), DARK))],
    # An open picture book.
    "picture_book.png": [tile(), (polygon([(20, 36), (64, 44), (64, 100), (20, 92)]), BLUE),
                         (polygon([(108, 36), (64, 44), (64, 100), (108, 92)]), ORANGE),
                         (polygon([(26, 42), (60, 48), (60, 92), (26, 86)]), WHITE),
                         (polygon([(102, 42), (68, 48), (68, 92), (102, 86)]), WHITE),
                         (circle(43, 66, 9), SUN), (stroke([(74, 60), (96, 56)], 4), DARK),
                         (stroke([(74, 72), (96, 68)], 4), DARK)],
    # A teddy bear's head.
    "teddy_bear.png": [tile(), (union(circle(38, 40, 16), circle(90, 40, 16)), BROWN),
                       (circle(64, 70, 38), BROWN), (circle(64, 84, 16), (236, 200, 150)),
                       (union(circle(50, 62, 5), circle(78, 62, 5)), DARK), (circle(64, 78, 6), DARK)],
    # The default gifts of other units: a pencil and an eraser.
    "pencil.png": [tile(), (polygon([(30, 88), (84, 34), (98, 48), (44, 102)]), SUN),
                   (polygon([(30, 88), (44, 102), (22, 108)]), (236, 200, 150)),
                   (polygon([(84, 34), (98, 48), (106, 40), (92, 26)]), PINK)],
    "eraser.png": [tile(), (round_rect(24, 44, 104, 88, 10), PINK),
                   (round_rect(64, 44, 104, 88, 10), BLUE), (round_rect(64, 44, 74, 88, 0), BLUE)],
    # The prize wheels' diamond awards: one gem, and a heap of three.
    "award_diamond.png": [tile()] + gem(64, 66, 34),
    "award_diamonds.png": [tile()] + gem(40, 78, 22) + gem(88, 78, 22) + gem(64, 46, 24),
}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "tools", "devserver", "data", "gifts"))
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for name, layers in GIFTS.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(png(SIZE, SIZE, draw(SIZE, SIZE, layers)))
    print(f"make_gift_pictures: {len(GIFTS)} pictures in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
