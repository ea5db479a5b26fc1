#!/usr/bin/env python3
"""Writes the course map fixtures of the tests (tests/fixtures/coursemap/):

  six_units.json         grade 10, seven units of four cards (every kind, QA and None too), six unit
                         borders, six backgrounds "cm_1" to "cm_6"
  no_nodes.json          grade 10 without cards, one background
  store_after_card.json  grade 10, one unit: a word card, a store, a word card, a prize wheel, a phrase card
  mapbg/cm_{n}.png       the six backgrounds, drawn as the sample course draws its own

Map profiles are in the content package's JSON form (ContentRecordJson); cards are numbered 1, 2, 3 ...
in map order (index) and have the ids 10001, 10002 ... The same run always writes the same bytes.

  tools/make_course_map_fixtures.py [--out FOLDER]
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sample_course import background_picture  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Card kinds as stored (MapNodeType).
WORD, PHRASE, SCENE, ROLE, QA, WHEEL, TRANS, CHAL, STORE, ABIL, NONE = range(11)
# Words of several parts of speech (1 n, 2 v, 3 adj, 4 ad, 7 prep, 22 group, 0 none); every third one has no picture.
WORDS = [("w1", "apple", "苹果", 1), ("w2", "run", "跑", 2), ("w3", "red", "红色的", 3), ("w4", "quickly", "快地", 4),
         ("w5", "in", "在里面", 7), ("w6", "good morning", "早上好", 22), ("w7", "cat", "猫", 0)]


def word(i):
    """A word record; every third has no picture, so its card shows the package's placeholder."""
    wid, en, ch, pos = WORDS[i % len(WORDS)]
    return {"id": wid, "en": en, "ch": ch, "icon": "" if i % 3 == 2 else f"icon/word/{en}.png", "ipa": "", "pos": pos,
            "audio": f"audio/word/{en}.wav"}


def phrase(i):
    return {"id": f"p{i}", "en": ["How are you?", "I am fine.", "Nice to meet you."][i % 3], "ch": "", "audio": ""}


def content(kind, i):
    """The content a card of `kind` carries (QA cards a word, None cards nothing)."""
    scene = {"scene": "meadow", "path": "meadow_road"}
    if kind in (WORD, QA): return {"kind": "MapNodeContentWord", "data": word(i), **scene}
    if kind == PHRASE: return {"kind": "MapNodeContentPhrase", "data": phrase(i), **scene, "monster": "slime_green"}
    if kind in (SCENE, ROLE, CHAL):
        return {"kind": "MapNodeContentCourseware", "data": {"en": f"Lesson {i}", "ch": "", "url": f"courseware/c{i}.txt"}}
    if kind == WHEEL: return {"kind": "MapNodeContentTurntable", "tid": f"wheel_{i}"}
    if kind == STORE: return {"kind": "MapNodeContentStore", "grade": 10, "unit": 1}
    if kind == TRANS: return {"kind": "MapNodeContentTranslation", "wordDatas": [word(i), word(i + 1)],
                              "phraseDatas": [phrase(i)], **scene, "monsters": ["slime_blue"]}
    if kind == ABIL: return {"kind": "MapNodeContentAbility", "wordDatas": [word(i)], "phraseDatas": [phrase(i)],
                             "tsWordDatas": [word(i + 1)], "tsPhraseDatas": [phrase(i + 1)], **scene,
                             "monsters": ["slime_blue", "slime_red"]}
    return None


def nodes(kinds, per_unit):
    out = []
    for n, kind in enumerate(kinds, start=1):
        out.append({"type": kind, "unit": (n - 1) // per_unit + 1, "id": 10000 + n, "index": n,
                    "pos": {"x": 180.0 + 300.0 * (n - 1), "y": 700.0 if n % 2 else 1100.0},
                    "icon": "" if kind in (WORD, QA, NONE) else f"icon/card/k{kind}.png",
                    "difficulty": 1.0, "content": content(kind, n)})
    return out


def profile(kinds, per_unit, backgrounds, offsets):
    return {"id": 10, "nodes": nodes(kinds, per_unit), "backgrounds": backgrounds, "unitOffsets": offsets,
            "width": 180 * 2 + 300 * (len(kinds) - 1) if kinds else 360}


# Seven units of four cards: six borders, one between each unit and the next.
six = [WORD, WORD, PHRASE, SCENE,  ROLE, WHEEL, WORD, TRANS,  CHAL, STORE, ABIL, QA,
       NONE, WORD, PHRASE, WORD,  WORD, SCENE, WHEEL, STORE,  PHRASE, WORD, ROLE, CHAL,
       WORD, TRANS, ABIL, STORE]


def files():
    return {
        "six_units.json": profile(six, 4, [f"cm_{i}" for i in range(1, 7)], [300 * 4 * u + 30 for u in range(1, 7)]),
        "no_nodes.json": profile([], 1, ["cm_1"], []),
        "store_after_card.json": profile([WORD, STORE, WORD, WHEEL, PHRASE], 5, ["cm_1", "cm_2"], []),
    }


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "tests", "fixtures", "coursemap"))
    args = parser.parse_args(argv)
    os.makedirs(os.path.join(args.out, "mapbg"), exist_ok=True)
    for name, value in files().items():
        with open(os.path.join(args.out, name), "w") as f:
            json.dump(value, f, ensure_ascii=False, indent=1)
            f.write("\n")
    for n in range(1, 7):
        with open(os.path.join(args.out, "mapbg", f"cm_{n}.png"), "wb") as f:
            f.write(background_picture(n - 1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
