#!/usr/bin/env python3
"""Writes the card monsters' flip-book pictures and their death sound.

Each word class has its own colour of creature: a round blob with two eyes
that squashes and stretches over two frames, drawn here from circles and
written as 8-bit RGBA PNGs with zlib, so the same script always gives the
same bytes. The death sound is a short falling noise burst (16-bit mono WAV).

  tools/make_card_monster_pictures.py            writes into assets/
  tools/make_card_monster_pictures.py --out DIR  writes into DIR instead
"""

import argparse
import math
import os
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 32
FRAMES = 2
SETS = {   # the FrameAniMono set name: body colour
    "n": (232, 103, 28),
    "v": (61, 160, 230),
    "adj": (110, 190, 70),
    "adv": (170, 100, 210),
    "group": (240, 190, 50),
    "other": (150, 150, 150),
}


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def creature(colour, frame):
    # Frame 0 stands tall, frame 1 squats: the flip-book bobs.
    rx, ry = (11.0, 13.0) if frame == 0 else (13.0, 11.0)
    cx, cy = SIZE / 2, SIZE - 2 - ry
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            inside = ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0
            pixel = (0, 0, 0, 0)
            if inside:
                pixel = colour + (255,)
                for ex in (cx - 4, cx + 4):
                    d = math.hypot(px - ex, py - (cy - 3))
                    if d <= 2.5:
                        pixel = (255, 255, 255, 255)
                    if d <= 1.2:
                        pixel = (40, 30, 25, 255)
            row.extend(pixel)
        rows.append(row)
    return png(SIZE, SIZE, rows)


def death_sound(rate=22050, seconds=0.4):
    rng = random.Random(7)
    samples = []
    count = int(rate * seconds)
    for i in range(count):
        t = i / count
        tone = math.sin(2 * math.pi * (600 - 400 * t) * i / rate)
        value = (0.5 * tone + 0.5 * rng.uniform(-1, 1)) * (1 - t) * 0.6
        samples.append(int(max(-1.0, min(1.0, value)) * 32767))
    data = struct.pack("<%dh" % len(samples), *samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt +
            b"data" + struct.pack("<I", len(data)) + data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(ROOT, "assets"))
    args = parser.parse_args()
    pictures = os.path.join(args.out, "Textures", "CardMonster")
    os.makedirs(pictures, exist_ok=True)
    for name, colour in SETS.items():
        for frame in range(FRAMES):
            with open(os.path.join(pictures, "%s_%d.png" % (name, frame)), "wb") as f:
                f.write(creature(colour, frame))
    sounds = os.path.join(args.out, "Sounds", "Effects")
    os.makedirs(sounds, exist_ok=True)
    with open(os.path.join(sounds, "card_monster_death.wav"), "wb") as f:
        f.write(death_sound())


if __name__ == "__main__":
    main()
