#!/usr/bin/env python3
"""Writes the game's built-in sound clips under assets/Sounds/ as small WAV
files (mono PCM), the same bytes on every run:

  Sounds/Effects/btn.wav       the UI's button click: a short decaying tone
  Sounds/Effects/cjb.wav       a coin paid into the HUD: two quick high notes
  Sounds/Effects/pt4.wav       the server confirmed the account's new coins
                               and diamonds: a rising three-note chime
  Sounds/Effects/zuanshi.wav   a diamond landed on its counter: a bright
                               falling sparkle over a held high note
  Sounds/Effects/hdkp.wav      a card or prop dropped onto its target: a
                               low thud, then a short rising pair
  Sounds/Effects/qptc.wav      the short-sentence card's bubble opens on a
                               new reading: a soft pop and a quick rising
                               pair of high notes
  Sounds/Effects/豆豆笑.wav    the spelling game's letter keys come up: a
                               bubbly giggle of quick falling-and-rising
                               notes
  Sounds/Effects/djdd.wav      a letter key tapped: a short bright tick
  Sounds/Effects/ddgx.wav      the keys start or stop cheering: a rising
                               major arpeggio
  Sounds/Effects/lichang.wav   the keys turn glum: two slow falling notes
  Sounds/Effects/kapianshengli.wav  the question-and-answer card's faces
                               cheer: a quick rising triad and a ringing
                               high note
  Sounds/Effects/pt2.wav       the win screen comes up: a bright rising
                               fanfare that rings out
  Sounds/Effects/lose.wav      the lose screen comes up: three soft
                               falling notes, the last one long
  Sounds/Effects/English_World.wav  the course map's background music, played
                               in a loop: a light eight-note tune over a
                               slow bass
  Sounds/Effects/情景课堂.wav  the scene card's background music, played in
                               a loop under the lesson: a calm six-note tune
                               over a soft held bass, quiet enough to talk over
  Sounds/Effects/挑战.wav      the challenge card's background music, played
                               in a loop under the lesson: a lively tune of
                               quick rising notes over a bouncing bass,
                               short and quiet enough to talk over
  Sounds/Effects/奖品驿站.wav  the gift station's background music, played
                               in a loop while the station is open: a
                               cheerful music-box tune over a soft bass
  Sounds/Effects/钻石轮盘.wav  the prize wheel's background music, played in
                               a loop while the wheel is open: quick
                               sparkling notes turning round over a light bass
  Sounds/Dialogs/<line>.wav    one clip per prompt line the missions, the
                               card games and the course-map tour play;
                               the file name is the line's text exactly as
                               the callers write it, punctuation included
                               (a clip whose name differs by one mark is a
                               missing clip, and a mission waits on it)

The prompt clips stand in for recorded voices: two soft notes whose pitch
follows the line's place in the list, about as long as the line takes to
say, at 4 kHz and 8 bits so that 22 of them stay small.

  tools/make_builtin_sounds.py [--out ASSETS_DIR]
"""

import argparse
import math
import os
import struct
import wave

RATE = 22050          # effects
DIALOG_RATE = 4000    # prompt lines: enough for the tones below 1 kHz


def tone(frequency, seconds, decay, volume=0.5):
    """A sine at `frequency` Hz fading out exponentially (`decay` per second), 16-bit at RATE."""
    frames = int(RATE * seconds)
    out = bytearray()
    for i in range(frames):
        t = i / RATE
        sample = volume * math.exp(-decay * t) * math.sin(2 * math.pi * frequency * t)
        out += struct.pack("<h", int(round(sample * 32767)))
    return bytes(out)


def mix(*parts):
    """16-bit clips played together from their first sample; as long as the longest."""
    count = max(len(p) for p in parts) // 2
    out = bytearray()
    for i in range(count):
        total = sum(struct.unpack_from("<h", p, 2 * i)[0] for p in parts if 2 * i < len(p))
        out += struct.pack("<h", max(-32768, min(32767, total)))
    return bytes(out)


# Every distinct "Dialogs/..." name the game plays, in groups by who plays it.
DIALOG_LINES = [
    # the built-in lines that missions speak
    "读的非常棒！",
    "前方发现破坏兽！快用咕咕秘术消灭它！",
    "前方发现破坏兽!",
    "Good!",
    "发现一大波破坏兽，迎接挑战！",
    "糟糕，拼错了!",
    "还需继续努力哦",
    # the card games' prologues
    "自己读",
    "跟着读",
    "翻译题",
    "填空题",
    # lines the game modes write with their own punctuation
    "干得好！继续前进",
    "太棒了！继续前进",
    "破坏兽逃走了，快追",
    "太棒了,我们击败了破坏兽。",
    # the course-map tour, one per card type
    "单词魔卡",
    "短句魔卡",
    "翻译卡",
    "钻石轮盘",
    "情景卡",
    "角色扮演卡",
    "奖品驿站",
]


def dialog_seconds(line):
    """About the time the line takes to say: 0.4 s plus 0.05 s a character, in whole 50 ms steps."""
    return round(0.4 + 0.05 * len(line), 2)


def chime(index, seconds):
    """Two notes (a rising fifth from a pitch set by `index`) under a soft envelope, 8-bit unsigned at DIALOG_RATE."""
    frames = int(round(DIALOG_RATE * seconds))
    base = 330.0 * 2 ** ((index % 12) / 12)
    out = bytearray()
    for i in range(frames):
        t = i / DIALOG_RATE
        half = i < frames // 2
        frequency = base if half else base * 1.5
        local = t if half else t - (frames // 2) / DIALOG_RATE
        envelope = min(1.0, local * 40) * math.exp(-4 * local)
        sample = 0.45 * envelope * math.sin(2 * math.pi * frequency * t)
        out.append(max(0, min(255, 128 + int(round(sample * 127)))))
    return bytes(out)


def clips():
    """Path under the assets folder -> (rate, bytes per sample, samples)."""
    out = {
        "Sounds/Effects/btn.wav": (RATE, 2, tone(1320, 0.06, 60)),
        "Sounds/Effects/cjb.wav": (RATE, 2, tone(1976, 0.05, 30, 0.4) + tone(2637, 0.18, 18, 0.4)),
        "Sounds/Effects/pt4.wav": (RATE, 2, tone(1047, 0.08, 12, 0.4) + tone(1319, 0.08, 12, 0.4)
                                   + tone(1568, 0.25, 10, 0.4)),
        "Sounds/Effects/zuanshi.wav": (RATE, 2, mix(tone(2093, 0.45, 6, 0.25),
                                                    tone(3136, 0.06, 30, 0.3) + tone(2637, 0.06, 30, 0.3)
                                                    + tone(2349, 0.33, 12, 0.3))),
        "Sounds/Effects/hdkp.wav": (RATE, 2, tone(196, 0.08, 35, 0.6) + tone(784, 0.07, 20, 0.35)
                                    + tone(1175, 0.2, 14, 0.35)),
        "Sounds/Effects/qptc.wav": (RATE, 2, tone(330, 0.03, 80, 0.5) + tone(1568, 0.05, 30, 0.3)
                                    + tone(2093, 0.16, 16, 0.3)),
        "Sounds/Effects/豆豆笑.wav": (RATE, 2, tone(1175, 0.06, 25, 0.35) + tone(988, 0.06, 25, 0.35)
                                      + tone(1319, 0.06, 25, 0.35) + tone(1568, 0.14, 18, 0.35)),
        "Sounds/Effects/djdd.wav": (RATE, 2, tone(1760, 0.05, 70, 0.45)),
        "Sounds/Effects/ddgx.wav": (RATE, 2, tone(784, 0.07, 14, 0.35) + tone(988, 0.07, 14, 0.35)
                                    + tone(1175, 0.07, 14, 0.35) + tone(1568, 0.2, 10, 0.35)),
        "Sounds/Effects/lichang.wav": (RATE, 2, tone(440, 0.18, 6, 0.4) + tone(349, 0.3, 5, 0.4)),
        "Sounds/Effects/kapianshengli.wav": (RATE, 2, tone(659, 0.07, 14, 0.35) + tone(831, 0.07, 14, 0.35)
                                             + tone(988, 0.07, 14, 0.35) + tone(1319, 0.3, 7, 0.35)),
        "Sounds/Effects/pt2.wav": (RATE, 2, tone(523, 0.1, 10, 0.35) + tone(659, 0.1, 10, 0.35)
                                   + tone(784, 0.1, 10, 0.35) + mix(tone(1047, 0.5, 4, 0.3),
                                                                    tone(1319, 0.5, 5, 0.2))),
        "Sounds/Effects/lose.wav": (RATE, 2, tone(392, 0.22, 5, 0.35) + tone(330, 0.22, 5, 0.35)
                                    + tone(262, 0.5, 3, 0.35)),
        "Sounds/Effects/English_World.wav": (RATE, 2, mix(
            b"".join(tone(f, 0.3, 5, 0.25) for f in (523, 659, 784, 659, 698, 880, 784, 659)),
            tone(131, 1.2, 1.5, 0.2) + tone(175, 0.6, 2, 0.2) + tone(196, 0.6, 2, 0.2))),
        "Sounds/Effects/情景课堂.wav": (RATE, 2, mix(
            b"".join(tone(f, 0.4, 4, 0.2) for f in (392, 440, 523, 440, 392, 330)),
            tone(98, 1.2, 1.2, 0.15) + tone(131, 1.2, 1.2, 0.15))),
        "Sounds/Effects/挑战.wav": (RATE, 2, mix(
            b"".join(tone(f, 0.15, 8, 0.2) for f in (523, 659, 784, 1047, 784, 880, 988, 1047)),
            b"".join(tone(f, 0.3, 6, 0.15) for f in (131, 196, 147, 196))),
        ),
        "Sounds/Effects/奖品驿站.wav": (RATE, 2, mix(
            b"".join(tone(f, 0.25, 7, 0.2) for f in (784, 988, 1175, 988, 1319, 1175, 988, 784)),
            tone(196, 1.0, 1.5, 0.15) + tone(147, 1.0, 1.5, 0.15))),
        "Sounds/Effects/钻石轮盘.wav": (RATE, 2, mix(
            b"".join(tone(f, 0.12, 9, 0.2) for f in (1047, 1319, 1568, 2093, 1568, 1319, 1175, 1568,
                                                   1047, 1319, 1568, 2093, 1760, 1568, 1319, 1175)),
            b"".join(tone(f, 0.48, 4, 0.15) for f in (131, 165, 196, 165)))),
    }
    for index, line in enumerate(DIALOG_LINES):
        out["Sounds/Dialogs/" + line + ".wav"] = (DIALOG_RATE, 1, chime(index, dialog_seconds(line)))
    return out


def write(path, rate, width, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(samples)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"))
    args = parser.parse_args()
    assert len(set(DIALOG_LINES)) == len(DIALOG_LINES), "a prompt line is listed twice"
    for name, (rate, width, samples) in clips().items():
        write(os.path.join(args.out, name), rate, width, samples)


if __name__ == "__main__":
    main()
