#!/usr/bin/env python3
"""Writes the game's built-in sound clips under assets/Sounds/ as small WAV
files (16-bit mono PCM), the same bytes on every run:

  Sounds/Effects/btn.wav   the UI's button click: a short decaying tone

  tools/make_builtin_sounds.py [--out ASSETS_DIR]
"""

import argparse
import math
import os
import struct
import wave

RATE = 22050


def tone(frequency, seconds, decay, volume=0.5):
    """A sine at `frequency` Hz fading out exponentially (`decay` per second)."""
    frames = int(RATE * seconds)
    out = bytearray()
    for i in range(frames):
        t = i / RATE
        sample = volume * math.exp(-decay * t) * math.sin(2 * math.pi * frequency * t)
        out += struct.pack("<h", int(round(sample * 32767)))
    return bytes(out)


CLIPS = {
    "Sounds/Effects/btn.wav": lambda: tone(1320, 0.06, 60),
}


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"))
    args = parser.parse_args()
    for name, make in CLIPS.items():
        write(os.path.join(args.out, name), make())


if __name__ == "__main__":
    main()
