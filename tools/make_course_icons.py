#!/usr/bin/env python3
"""Writes the course pictures the shop shows (assets/CourseIcons/{grade}0.png).

One picture per grade code (10, 11, 20, ... 61: the school year, then 0 for
the first term, 1 for the second), named as the shop asks for them
("CourseIcons/" + grade code + "0"). Each is a rounded card in the year's
colour with the year as white dots (as on a die) and a white arrow in the top
right corner: up for the first term, down for the second, so no text (and
no font) is needed. Drawn with the shapes of make_ui_pictures.py and written
as an 8-bit RGBA PNG with zlib, so the same script always gives the same bytes.

  tools/make_course_icons.py            writes assets/CourseIcons/
  tools/make_course_icons.py --out DIR  writes DIR instead
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_pictures as ui  # noqa: E402  (the shared PNG writer and shapes)

SIZE = 128
GRADES = [year * 10 + term for year in range(1, 7) for term in (0, 1)]

# One colour per school year, bright enough for white marks on top.
YEAR_COLOURS = {
    1: (232, 103, 28),   # the palette's orange
    2: (76, 175, 80),
    3: (33, 150, 243),
    4: (156, 39, 176),
    5: (0, 150, 136),
    6: (229, 57, 53),
}

# Die layouts in thirds of the dot area: (column, row), 0..2.
DOTS = {
    1: [(1, 1)],
    2: [(0, 0), (2, 2)],
    3: [(0, 0), (1, 1), (2, 2)],
    4: [(0, 0), (2, 0), (0, 2), (2, 2)],
    5: [(0, 0), (2, 0), (1, 1), (0, 2), (2, 2)],
    6: [(0, 0), (2, 0), (0, 1), (2, 1), (0, 2), (2, 2)],
}


def icon(grade):
    """Rows of RGBA for one grade code."""
    year, term = divmod(grade, 10)
    colour = YEAR_COLOURS[year]
    shade = tuple(max(0, c - 50) for c in colour)
    layers = [
        (ui.round_rect(4, 6, SIZE - 4, SIZE - 2, 18), shade + (255,)),   # the card's edge, a little lower
        (ui.round_rect(4, 2, SIZE - 4, SIZE - 6, 18), colour + (255,)),
    ]
    # The dots fill a square in the lower left of the card.
    left, top, step, radius = 22, 38, 30, 10
    for col, row in DOTS[year]:
        layers.append((ui.circle(left + col * step, top + row * step, radius), ui.WHITE + (255,)))
    # The term's arrow in the top right corner.
    cx, cy = SIZE - 26, 24
    if term == 0:
        arrow = [(cx, cy - 12), (cx + 12, cy + 8), (cx - 12, cy + 8)]
    else:
        arrow = [(cx - 12, cy - 8), (cx + 12, cy - 8), (cx, cy + 12)]
    layers.append((ui.polygon(arrow), ui.WHITE + (255,)))
    return ui.draw(SIZE, SIZE, layers)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ui.ROOT, "assets", "CourseIcons"))
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for grade in GRADES:
        with open(os.path.join(args.out, f"{grade}0.png"), "wb") as f:
            f.write(ui.png(SIZE, SIZE, icon(grade)))
    print(f"make_course_icons: {len(GRADES)} pictures in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
