#!/usr/bin/env python3
"""Writes a small sample course as a content store folder, so the game can be
played against a local store.

The folder is the store's root: what the game asks for below the asset root
lies at the same relative path here, packages below "android2018/".

  grade 10's course map   android2018/map104001/map10.ab  (one unit, a card of every playable kind)
  word pictures, sounds   icon/word/{en}.png, audio/word/{en}.wav
  phrase sounds           audio/phrase/{id}.wav
  card pictures           icon/card/{kind}.png
  map backgrounds         mapbg/{name}.png
  avatars                 android2018/encrypt/{md5 of "avatar/{name}.ab"} (scrambled), icon/avatar/{name}.png
                          and {name}_min.png; the shared figure "avatar/toonkid.ab" likewise
  lessons                 courseware/{id} (gzipped JSON, one per courseware card), with what they load:
                          the park scene and two characters (scrambled, android2018/encrypt/{md5 of url}),
                          audio/courseware/{id}_{n}.wav, icon/courseware/{id}.png, video/courseware/{id}.mp4
  guide videos            guide/{name}.mp4 (one .mov), one per video a game mode's first-run guide plays
  the course road         android2018/qzpath/park_road.ab (plain): the lap round the park the scene cards
                          drive, with three key points carrying a monster's and a prop's place each
  the vehicle             android2018/encrypt/{md5 of "vehicle/allex_alligator.ab"} (scrambled)
  the card scene          android2018/encrypt/{md5 of "cardscene/park.ab"} (scrambled): the park the scene
                          cards play in, a lawn under the whole lap with a light and a few props
  the phrase monster      android2018/encrypt/{md5 of "monster/slime_green.ab"} (scrambled): the monster the
                          phrase cards fight, an object with its Monster and a box on the layer "Animal"
  the blue slime          android2018/encrypt/{md5 of "monster/slime_blue.ab"} (scrambled): the translation
                          card's first phrase monster, the green one's body under its own name
  the red slime           android2018/encrypt/{md5 of "monster/slime_red.ab"} (scrambled): the ability
                          card's second monster (and the translation card's second), made like the blue one
  the phrase props        android2018/encrypt/{md5 of "component/{name}.ab"} (scrambled), one for each of the
                          nine mushrooms and crystals a phrase card may draw: a small model with a sound source
  the crow flock          android2018/encrypt/{md5 of "flock/crow.ab"} (scrambled): the bird a scene's flock
                          controller builds its birds from, a body under an animator of two clips and its cry
  the magic-card table    android2018/mc/magiccardprofile.ab (plain): the printed cards the magic-card mode
                          knows, each with a word and a phrase of the course; the cards themselves are the
                          word cards of the built-in set assets/mc10.json
  the resource update     assetfilelist: every other file with its MD5 and size

Pictures and sounds are drawn here (PNG through zlib, WAV tones), and the
park, the vehicle, the monsters, the props, the crow and the characters get
low-poly shapes from tools/make_sample_meshes.py (a mesh asset each, in the
package of the template or scene whose renderer names it, made to fill that
renderer's box), so the tool needs nothing beyond Python's standard library,
those two tools and tools/pack_content.py. The
same run always writes the same bytes. With --video-tool (the build's
make_sample_video) the videos are real: a colour a second and a tone,
encoded by that tool; without it they are the one-line descriptions the
video player also plays.

  make_sample_course.py -o STORE_FOLDER [--voice WAV_FILE] [--video-tool PROGRAM]

With --voice it also writes, outside the store, a loud voice-like WAV that
tools/run-game.sh gives the game's stand-in microphone.
"""

import argparse
import gzip
import hashlib
import io
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sample_meshes as meshes  # noqa: E402
import pack_content  # noqa: E402

GRADE = 10
MAP_VERSION = "104001"
BUNDLE_FOLDER = "android2018/"
FILE_LIST = "assetfilelist"
SAMPLE_RATE = 16000

# Part-of-speech values as the records store them.
NOUN, VERB, ADJ = 1, 2, 3

# id, en, ch, ipa, part of speech, tone (Hz) of the stand-in recording
WORDS = [
    ("w10101", "apple", "苹果", "ˈæpl", NOUN, 392.0),
    ("w10102", "cat", "猫", "kæt", NOUN, 440.0),
    ("w10103", "dog", "狗", "dɒɡ", NOUN, 494.0),
    ("w10104", "red", "红色的", "red", ADJ, 523.0),
    ("w10105", "run", "跑", "rʌn", VERB, 587.0),
    ("w10106", "book", "书", "bʊk", NOUN, 659.0),
]
# id, en, ch
PHRASES = [
    ("p10101", "Hello!", "你好！"),
    ("p10102", "Good morning.", "早上好。"),
    ("p10103", "How are you?", "你好吗？"),
    ("p10104", "I like red apples.", "我喜欢红苹果。"),
    ("p10105", "The cat can run.", "猫会跑。"),
]
# id, en, ch
COURSEWARES = [
    ("c10101", "At the Park", "在公园"),
    ("c10102", "Meet a Friend", "认识新朋友"),
    ("c10103", "Unit 1 Challenge", "第一单元挑战"),
]
# Each lesson's spoken lines, Ann's first, then Bob and Ann in turn: (en, ch). The scene card's lesson has a
# third line, so its games hold the clock more than twice and the lines take turns between two talkers.
LESSON_LINES = {
    "c10101": [("Hello! I'm Ann.", "你好！我是安。"), ("Hi, Ann! I'm Bob.", "嗨，安！我是鲍勃。"),
               ("Let's play in the park!", "我们去公园玩吧！")],
    "c10102": [("Nice to meet you.", "很高兴认识你。"), ("Nice to meet you, too.", "我也很高兴认识你。")],
    "c10103": [("I like red apples.", "我喜欢红苹果。"), ("The cat can run.", "猫会跑。")],
}
LESSON_FRAMES = 60            # 0.1 s each
SCENE_URL = "scene/park.ab"   # its scene asset is named like the scene element: "park"
CHARACTERS = [("ann", "Ann", "characters/ann.ab", "0,0,0"), ("bob", "Bob", "characters/bob.ab", "1.5,0,0")]
BACKGROUNDS = ["map10_1", "map10_2"]
ROAD = "park_road"            # the road the scene cards drive; its package is "qzpath/{ROAD}.ab"
VEHICLE = "allex_alligator"   # the vehicle every scene card loads
VEHICLE_URL = f"vehicle/{VEHICLE}.ab"
CARD_SCENE = "park"           # the scene the scene cards play in; its package is "cardscene/{CARD_SCENE}.ab"
CARD_SCENE_URL = f"cardscene/{CARD_SCENE}.ab"
MONSTER = "slime_green"      # the monster the sample's phrase cards fight; its package is "monster/{MONSTER}.ab"
MONSTER_URL = f"monster/{MONSTER}.ab"
SLIME_BLUE = "slime_blue"    # the translation card's first phrase monster, made like the green one
SLIME_RED = "slime_red"      # the ability card's second monster, made like the green one
# The props a phrase card draws one of ("component/{name}.ab"): the game's own list of names.
PROP_NAMES = [f"mushroom_0{n}" for n in range(1, 7)] + [f"crystal_0{n}" for n in range(1, 4)]
CROW_URL = "flock/crow.ab"   # scrambled: the flock packages' flag is on
AVATARS = [f"b{n}" for n in range(1, 11)] + [f"g{n}" for n in range(1, 11)]
SHARED_AVATAR = "toonkid"
MAGIC_CARD_TABLE = "mc/magiccardprofile.ab"   # plain: the table's scrambled flag is off
# The printed magic cards: (card id, word, phrase) as positions in WORDS and PHRASES. Each is a word card
# (type 1) of the built-in set assets/mc10.json under that id, printed with the card number in order.
MAGIC_CARDS = [("w10101", 0, 3), ("w10102", 1, 4), ("w10103", 2, 0)]
MC_WORD_CARD = 1

# Node types as the records store them.
WORD, PHRASE, SCENE, ROLE_PLAY, TURNTABLE, TRANSLATION, CHALLENGE, STORE, ABILITY = 0, 1, 2, 3, 5, 6, 7, 8, 9
CARD_PICTURES = {
    WORD: "word", PHRASE: "phrase", SCENE: "scene", ROLE_PLAY: "roleplay", TURNTABLE: "turntable",
    TRANSLATION: "translation", CHALLENGE: "challenge", STORE: "store", ABILITY: "ability",
}
CARD_COLOURS = {
    "word": (242, 153, 74), "phrase": (86, 180, 233), "scene": (102, 187, 106), "roleplay": (171, 120, 220),
    "turntable": (255, 202, 40), "translation": (239, 83, 80), "challenge": (38, 198, 218),
    "store": (141, 110, 99), "ability": (92, 107, 192),
}


# ---- pictures -------------------------------------------------------------

def png(width: int, height: int, pixel) -> bytes:
    """An 8-bit RGB PNG; pixel(x, y) gives (r, g, b), y counted from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)   # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def mix(a, b, t: float):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def badge(size: int, ground, disc, ring=None) -> bytes:
    """A disc on a plain ground, with an optional ring round it: word, card and avatar pictures."""
    centre = (size - 1) / 2.0
    radius = size * 0.36

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        if ring is not None and radius <= d < radius + size * 0.06:
            return ring
        return disc if d < radius else ground

    return png(size, size, pixel)


def word_picture(index: int) -> bytes:
    hue = (40 + 57 * index) % 256
    return badge(64, (250, 246, 232), (hue, 200 - index * 20, 255 - hue), (60, 60, 60))


def card_picture(kind: str) -> bytes:
    colour = CARD_COLOURS[kind]
    return badge(64, mix(colour, (255, 255, 255), 0.7), colour, (255, 255, 255))


def avatar_picture(name: str, size: int) -> bytes:
    number = int(name[1:])
    shirt = (66, 133, 244) if name[0] == "b" else (236, 64, 122)
    skin = mix((255, 224, 189), (198, 134, 66), (number - 1) / 9.0)
    return badge(size, mix(shirt, (255, 255, 255), 0.75), skin, shirt)


def background_picture(index: int) -> bytes:
    """One square tile of the course map's landscape: flat sky with two clouds over far hills and a meadow
    with a few flowers below the band where the cards stand. The contours run on across tiles (each tile's hills start where the last one's
    ended), and the sky, hill and meadow colours are the plain ones the map window lays under its left
    margin."""
    size = 512
    sky, cloud = (191, 230, 250), (255, 255, 255)
    far_hill, meadow = (168, 220, 140), (134, 203, 110)
    petals = [(255, 255, 255), (244, 143, 177), (255, 241, 118)]
    heart = (255, 179, 0)
    clouds = [(90 + (index * 197) % 220, 50 + (index * 29) % 30), (350 + (index * 101) % 110, 80 - (index * 13) % 26)]
    flowers = [(24 + (index * 123 + k * 167) % (size - 48), 360 + (index * 59 + k * 97) % 140, petals[(index + k) % 3])
               for k in range(7)]

    def pixel(x, y):
        u = index + x / size
        far = size * 0.22 + 18 * math.sin(u * 2 * math.pi + 0.5)
        near = size * 0.29 + 12 * math.sin(u * 4 * math.pi)
        if y >= near:
            for fx, fy, colour in flowers:
                d = math.hypot(x - fx, y - fy)
                if d < 4:
                    return heart
                if d < 11:
                    turn = math.atan2(y - fy, x - fx) * 5 / (2 * math.pi)
                    if d < 7 + 4 * abs(math.cos(math.pi * turn)):
                        return colour
            return meadow
        if y >= far:
            return far_hill
        for cx, cy in clouds:
            if (math.hypot(x - cx, (y - cy) * 1.6) < 32 or math.hypot(x - cx - 32, (y - cy - 6) * 1.6) < 26
                    or math.hypot(x - cx + 30, (y - cy - 8) * 1.6) < 22):
                return cloud
        return sky

    return png(size, size, pixel)


# ---- sounds ---------------------------------------------------------------

def tones(notes) -> bytes:
    """16-bit mono WAV of (frequency, seconds) notes with a short rest after each, faded in and out."""
    frames = bytearray()
    fade = int(SAMPLE_RATE * 0.01)
    for frequency, seconds in notes:
        count = int(SAMPLE_RATE * seconds)
        for i in range(count):
            envelope = min(1.0, i / fade, (count - 1 - i) / fade)
            value = int(round(9000 * envelope * math.sin(2 * math.pi * frequency * i / SAMPLE_RATE)))
            frames.extend(struct.pack("<h", value))
        frames.extend(b"\x00\x00" * int(SAMPLE_RATE * 0.04))
    out = io.BytesIO()
    with wave.open(out, "wb") as writer:
        writer.setnchannels(1)
        writer.setsampwidth(2)
        writer.setframerate(SAMPLE_RATE)
        writer.writeframes(bytes(frames))
    return out.getvalue()


def loud_voice(seconds: float = 2.0, dbfs: float = -10.0) -> bytes:
    """16-bit mono WAV of a voice-like sound for the game's stand-in microphone: a vowel of harmonics over a
    120 Hz pitch with a slow glide and syllable swells, at `dbfs` RMS over the whole file. A recording of
    any part of it is as loud as the whole, so the development backend's loudness rule scores it the same
    (about 100 at -10 dBFS)."""
    count = int(SAMPLE_RATE * seconds)
    formants = [(1, 1.0), (2, 0.8), (3, 0.6), (4, 0.45), (5, 0.3), (6, 0.2), (8, 0.1)]
    raw, phase = [], 0.0
    for i in range(count):
        t = i / SAMPLE_RATE
        phase += 2 * math.pi * (120.0 + 15.0 * math.sin(2 * math.pi * 0.7 * t)) / SAMPLE_RATE
        swell = 0.8 + 0.2 * math.sin(2 * math.pi * 4.0 * t)
        raw.append(swell * sum(a * math.sin(k * phase) for k, a in formants))
    rms = math.sqrt(sum(v * v for v in raw) / count)
    gain = 32768 * 10 ** (dbfs / 20) / rms
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * gain))))) for v in raw)
    out = io.BytesIO()
    with wave.open(out, "wb") as writer:
        writer.setnchannels(1)
        writer.setsampwidth(2)
        writer.setframerate(SAMPLE_RATE)
        writer.writeframes(frames)
    return out.getvalue()


def phrase_tones(index: int, text: str):
    """One note a word, stepping up a scale from the phrase's own starting note."""
    scale = [262.0, 294.0, 330.0, 349.0, 392.0, 440.0, 494.0, 523.0]
    return [(scale[(index + n) % len(scale)], 0.22) for n in range(len(text.split()))]


# ---- records --------------------------------------------------------------

def word_record(entry) -> dict:
    word_id, en, ch, ipa, pos, _tone = entry
    return {"id": word_id, "en": en, "ch": ch, "icon": f"icon/word/{en}.png", "ipa": ipa, "pos": pos,
            "audio": f"audio/word/{en}.wav"}


def phrase_record(entry) -> dict:
    phrase_id, en, ch = entry
    return {"id": phrase_id, "en": en, "ch": ch, "audio": f"audio/phrase/{phrase_id}.wav"}


def courseware_record(entry) -> dict:
    courseware_id, en, ch = entry
    return {"en": en, "ch": ch, "url": f"courseware/{courseware_id}.txt"}


def course_map() -> dict:
    words = [word_record(w) for w in WORDS]
    phrases = [phrase_record(p) for p in PHRASES]
    coursewares = [courseware_record(c) for c in COURSEWARES]
    scene = {"scene": "park", "path": ROAD}
    contents = [
        (WORD, {"kind": "MapNodeContentWord", "data": words[0], **scene}),
        (WORD, {"kind": "MapNodeContentWord", "data": words[1], **scene}),
        (WORD, {"kind": "MapNodeContentWord", "data": words[2], **scene}),
        (PHRASE, {"kind": "MapNodeContentPhrase", "data": phrases[0], **scene, "monster": MONSTER}),
        (PHRASE, {"kind": "MapNodeContentPhrase", "data": phrases[1], **scene, "monster": MONSTER}),
        (SCENE, {"kind": "MapNodeContentCourseware", "data": coursewares[0]}),
        (ROLE_PLAY, {"kind": "MapNodeContentCourseware", "data": coursewares[1]}),
        (TURNTABLE, {"kind": "MapNodeContentTurntable", "tid": "1030"}),
        (TRANSLATION, {"kind": "MapNodeContentTranslation", "wordDatas": words[:5],
                       "phraseDatas": [phrases[2], phrases[3]], **scene,
                       "monsters": ["slime_blue", "slime_red"]}),
        (CHALLENGE, {"kind": "MapNodeContentCourseware", "data": coursewares[2]}),
        (STORE, {"kind": "MapNodeContentStore", "grade": GRADE, "unit": 1}),
        (ABILITY, {"kind": "MapNodeContentAbility", "wordDatas": words[:3], "phraseDatas": phrases[:2],
                   "tsWordDatas": words[3:6], "tsPhraseDatas": [phrases[2], phrases[4]], **scene,
                   "monsters": ["slime_blue", "slime_red"]}),
    ]
    nodes = []
    for number, (node_type, content) in enumerate(contents, start=1):
        nodes.append({
            "type": node_type, "unit": 1, "id": GRADE * 1000 + number,
            "pos": {"x": 180.0 + 300.0 * (number - 1), "y": 700.0 if number % 2 else 1100.0},
            "icon": f"icon/card/{CARD_PICTURES[node_type]}.png", "difficulty": 1.0, "content": content,
        })
    # One unit: a map of n units has n - 1 borders.
    return {"id": GRADE, "nodes": nodes, "backgrounds": BACKGROUNDS, "unitOffsets": [],
            "width": 180 * 2 + 300 * (len(nodes) - 1)}


def magic_card_code(card_type: int, card_id: str) -> str:
    """What the scanner reads after "?code=vesk" in a printed card's link: the card's type number, then its id."""
    return f"{card_type}{card_id}"


def magic_card_profile() -> dict:
    """The table of printed cards: each under the code its link carries, with its word and its phrase."""
    return {"datas": [{"id": magic_card_code(MC_WORD_CARD, card_id), "wordData": word_record(WORDS[word]),
                       "phraseData": phrase_record(PHRASES[phrase])}
                      for card_id, word, phrase in MAGIC_CARDS]}


def magic_card_package() -> bytes:
    text = json.dumps(magic_card_profile(), ensure_ascii=False, indent=1).encode("utf-8")
    manifest = {"assets": [{"name": "magiccardprofile", "type": "data", "file": "magiccardprofile.json",
                            "class": "MagicCardProfile"}]}
    return package({"magiccardprofile.json": text}, manifest)


def figure(name: str, parts) -> str:
    """An avatar's object tree: the figure and its parts."""
    return json.dumps({"name": name, "children": [{"name": part} for part in parts]}, indent=2) + "\n"


# ---- lessons --------------------------------------------------------------

# The characters' animation states: (clip, category, pose) as the game's
# CharacterStateMachineBehaviour records store them (category 1 idle, 3
# walking, 7 happy, 99 other; pose 1 stand, 2 sit, 99 none).
BODY_STATES = [("stand_idle1", 1, 1), ("stand_idle2", 1, 1), ("walk", 3, 1), ("wave", 99, 1)]
FACE_STATES = [("face_idle1", 1, 99), ("face_happy", 7, 99)]


def character_controller(states_of) -> bytes:
    def state(entry):
        clip, category, pose = entry
        return {"name": clip, "clip": clip, "length": 1.0, "descriptions": [
            {"kind": "CharacterStateMachineBehaviour", "clipName": clip, "category": category, "pose": pose}]}

    layers = [{"name": "Body", "parameter": "bodyHash", "states": [state(e) for e in states_of[0]]},
              {"name": "Face", "parameter": "faceHash", "states": [state(e) for e in states_of[1]]}]
    return (json.dumps({"layers": layers}, indent=1) + "\n").encode()


def character_template(name: str) -> bytes:
    """A small biped rig with the bones, hands and anchors the hand actions look for."""
    rig = {"name": name, "animator": {"controller": f"{name.lower()}_controller"}, "children": [
        {"name": "Pelvis", "position": [0, 0.9, 0], "children": [
            {"name": "Spine", "position": [0, 0.3, 0], "children": [
                {"name": "Head", "position": [0, 0.4, 0]},
                {"name": "BackAnchor", "position": [0, 0.1, -0.2]},
                {"name": "RightHandTakeAnchor", "position": [0.1, 0.1, 0.3]},
                {"name": "LeftHand", "position": [-0.4, 0, 0], "children": [{"name": "LeftHandAnchor"}]},
                {"name": "RightHand", "position": [0.4, 0, 0], "children": [{"name": "RightHandAnchor"}]}]},
            {"name": "LeftFoot", "position": [-0.1, -0.9, 0]},
            {"name": "RightFoot", "position": [0.1, -0.9, 0]}]},
        {"name": "Body", "renderer": {"bounds": {"center": [0, 0.8, 0], "size": [0.5, 1.6, 0.3]},
                                      "mesh": f"{name.lower()}_body"}}]}
    return (json.dumps(rig, indent=1) + "\n").encode()


# Each character's shirt, trousers and hair.
CHARACTER_COLOURS = {"ann": ((0.93, 0.4, 0.6, 1.0), (0.3, 0.35, 0.6, 1.0), (0.55, 0.32, 0.15, 1.0)),
                     "bob": ((0.3, 0.55, 0.9, 1.0), (0.35, 0.3, 0.25, 1.0), (0.12, 0.1, 0.08, 1.0))}


def character_package(url: str, name: str) -> bytes:
    key = name.lower()
    files = {f"{key}.template.json": character_template(name),
             f"{key}.controller.json": character_controller((BODY_STATES, FACE_STATES))}
    assets = [{"name": key, "type": "template", "file": f"{key}.template.json"},
              {"name": f"{key}_controller", "type": "controller", "file": f"{key}.controller.json"}]
    shirt, trousers, hair = CHARACTER_COLOURS[key]
    add_meshes(files, assets, json.loads(files[f"{key}.template.json"]),
               {f"{key}_body": lambda center, size: meshes.character(shirt, trousers, hair, center, size)})
    return package(files, {"assets": assets}, scramble=url)


def scene_package() -> bytes:
    """The park: a floor with a stage, and a wall whose screen shows the lessons' videos."""
    scene = {"roots": [
        {"name": "ground", "tag": "Floor",
         "renderer": {"bounds": {"center": [0, 0, 0], "size": [20, 0, 20]}, "mesh": "lawn"},
         "children": [{"name": "stage", "tag": "Place",
                       "renderer": {"bounds": {"center": [0.75, 0.01, 0], "size": [5, 0.02, 5]}, "mesh": "stage"}}]},
        # The bricks are a child of their own: the screen behaviours look for a renderer on "wall" itself.
        {"name": "wall", "position": [0, 1.5, 3], "children": [
            {"name": "wallScreen", "tag": "Screen",
             "renderer": {"bounds": {"center": [0, 0, 0], "size": [2, 1.125, 0.1]}, "materials": ["Unlit/Texture"]}},
            {"name": "bricks", "renderer": {"bounds": {"center": [0, 0, 0.2], "size": [4.2, 3, 0.26]},
                                            "mesh": "bricks"}}]},
        {"name": "tree", "position": [-3, 0, 2],
         "renderer": {"bounds": {"center": [0, 1.5, 0], "size": [1.6, 3, 1.6]}, "mesh": "tree"}}]}
    files = {"park.scene.json": (json.dumps(scene, indent=1) + "\n").encode()}
    assets = [{"name": "park", "type": "scene", "file": "park.scene.json"}]
    add_meshes(files, assets, scene, {"lawn": meshes.lesson_lawn, "stage": meshes.stage, "bricks": meshes.wall_panel,
                                      "tree": meshes.round_tree})
    return package(files, {"assets": assets}, scramble=SCENE_URL)


def lesson_files(courseware_id: str):
    """Where a lesson's own audio, picture and video lie in the store."""
    lines = [f"audio/courseware/{courseware_id}_{n}.wav" for n in range(1, len(LESSON_LINES[courseware_id]) + 1)]
    return lines, f"icon/courseware/{courseware_id}.png", f"video/courseware/{courseware_id}.mp4"


# Where a lesson's spoken lines lie, in order: (start frame, end frame). Each line's talker (Ann, Bob, Ann)
# waves over its first ten frames.
LINE_FRAMES = [(5, 17), (22, 34), (40, 52)]


def line_behaviors(courseware_id: str, n: int) -> list:
    """Line n (from 0) of a lesson voiced by its audio element, with its talker's wave."""
    start, end = LINE_FRAMES[n]
    talker = CHARACTERS[n % 2][0]
    text, translation = LESSON_LINES[courseware_id][n]
    return [{"type": 3, "frame": start, "endFrame": start + 10, "elementId": talker, "bodyAnim": "wave",
             "faceAnim": "face_happy"},
            {"type": 11, "frame": start, "endFrame": end, "elementId": f"line{n + 1}", "text": text,
             "translation": translation, "talkerId": talker}]


def lesson(entry) -> dict:
    """One lesson of LESSON_FRAMES frames: a title in the text area, Ann and Bob greeting each other with a
    wave, a marked picture and a short video on the park's wall (the scene card's lesson has Ann speak once
    more meanwhile)."""
    courseware_id, title, _ch = entry
    audio, picture, video = lesson_files(courseware_id)
    elements = [{"type": 1, "id": "camera", "name": "Camera"},
                {"type": 2, "id": "park", "url": SCENE_URL, "name": "Park"}]
    for element_id, name, url, position in CHARACTERS:
        elements.append({"type": 8, "id": element_id, "url": url, "name": name, "position": position,
                         "bodyAnim": "stand_idle1", "faceAnim": "face_idle1"})
    elements += [{"type": 24, "id": f"line{n}", "url": url, "name": f"Line {n}"} for n, url in enumerate(audio, 1)]
    elements += [
        {"type": 19, "id": "title", "name": "Title", "content": title, "size": 48, "pos": "(540, 200)"},
        {"type": 20, "id": "picture", "url": picture, "name": "Picture"},
        {"type": 21, "id": "film", "url": video, "name": "Film"},
        {"type": 51, "id": "shot", "name": "Shot"},
    ]
    behaviors = [
        {"type": 81, "frame": 0, "endFrame": LESSON_FRAMES, "elementId": "shot",
         "position": "0.75,1.6,-4", "rotation": "0,0,0,1"},
        {"type": 70, "frame": 0, "endFrame": 10, "elementId": "title"},
        *(b for n in range(len(audio)) for b in line_behaviors(courseware_id, n)),
        {"type": 40, "frame": 38, "endFrame": 50, "elementId": "picture",
         "marks": [{"id": "m1", "pos": "(0.5, 0.5)", "startFrame": 40, "endFrame": 45}]},
        {"type": 33, "frame": 38, "endFrame": 58, "elementId": "film", "screenId": "park", "screenName": "wall"},
    ]
    # In frame order (stable): a line after the picture comes after it in the document too.
    behaviors.sort(key=lambda b: b["frame"])
    return {"totalFrame": LESSON_FRAMES, "elements": elements, "behaviors": behaviors, "npcBehaviors": []}


def lesson_picture(index: int) -> bytes:
    """A sunny sky over a lawn, the sun further along for each lesson."""
    sun_x = 16 + 16 * index

    def pixel(x, y):
        if math.hypot(x - sun_x, y - 12) < 7:
            return (255, 214, 64)
        return (96, 170, 72) if y >= 30 else (140, 200, 245)

    return png(64, 40, pixel)


def lesson_store_files() -> dict:
    """Every lesson with the files it loads; the shared scene and characters once."""
    files = {BUNDLE_FOLDER + encrypted_path(SCENE_URL): scene_package()}
    for _element_id, name, url, _position in CHARACTERS:
        files[BUNDLE_FOLDER + encrypted_path(url)] = character_package(url, name)
    for index, entry in enumerate(COURSEWARES):
        courseware_id = entry[0]
        audio, picture, video = lesson_files(courseware_id)
        for n, (text, _ch) in enumerate(LESSON_LINES[courseware_id]):
            files[audio[n]] = tones(phrase_tones(index + n, text))
        files[picture] = lesson_picture(index)
        files[video] = sample_video(video, 320, 180, 1800, 330 + 20 * index)
        # The card's url names the document with ".txt"; the store keeps it gzipped without. Fixed
        # header fields (no name, time 0) keep the bytes the same on every run.
        text = json.dumps(lesson(entry), ensure_ascii=False, indent=1).encode("utf-8")
        files[courseware_record(entry)["url"][: -len(".txt")]] = gzip.compress(text, 9, mtime=0)
    return files


# ---- guide videos ---------------------------------------------------------

# The videos the first-run guides of the game modes play, below the store's root; several keys share one.
GUIDE_VIDEOS = [
    "guide/word_direct_read.mp4",
    "guide/word_follow_read.mp4",
    "guide/word_fillblank.mp4",
    "guide/phrase_direct_read.mp4",
    "guide/phrase_follow_read.mp4",
    "guide/phrase_translate_read.mp4",
    "guide/translation_word.mp4",
    "guide/translation_phrase.mp4",
    "guide/courseware_direct_read.mp4",
    "guide/courseware_follow_read.mov",
    "guide/courseware_roleplay.mp4",
    "guide/courseware_recite.mp4",
    "guide/quick_word_direct_read.mp4",
    "guide/quick_word_follow_read.mp4",
    "guide/quick_phrase_direct_read.mp4",
    "guide/quick_phrase_follow_read.mp4",
]


# The program that encodes real videos (make_sample_video); None: videos are descriptions.
VIDEO_TOOL = None


def sample_video(name: str, width: int, height: int, duration_ms: int, tone_hz: int) -> bytes:
    """A video of that size and length at 10 frames a second, in the container its name ends with."""
    if not VIDEO_TOOL:
        return f"SIMVIDEO duration={duration_ms} width={width} height={height}\n".encode("ascii")
    with tempfile.TemporaryDirectory() as folder:
        target = os.path.join(folder, "video" + os.path.splitext(name)[1])
        subprocess.run([VIDEO_TOOL, target, str(width), str(height), "10", str(duration_ms), str(tone_hz)], check=True)
        with open(target, "rb") as video:
            return video.read()


def guide_video(index: int) -> bytes:
    """A few seconds of portrait video, each a little longer than the one before."""
    return sample_video(GUIDE_VIDEOS[index], 180, 320, 3000 + 100 * index, 440 + 20 * index)


# ---- the course road and the vehicle ----------------------------------------

ROAD_RADII = (86.0, 65.0)           # the lap is an ellipse round the park: half-widths along x and z
ROAD_SEGMENTS = 72
# Vertices where the vehicle stops for a game. Every leg between them, and the one from the start, is
# longer than a scene card's first approach (the encounter line's way plus 20: 137 units at the lap's
# 15 units a second), so each game is played at the next stop and none is skipped.
ROAD_KEY_POINTS = (23, 47, 70)
SPAWN_OUT, SPAWN_AHEAD = 7.0, (6.0, 1.0)   # a stop's monster and prop: off the road, a little ahead


def heading(from_point, to_point) -> float:
    """Yaw in degrees (0..360) that turns +z towards `to_point` as seen from `from_point`."""
    yaw = math.degrees(math.atan2(to_point[0] - from_point[0], to_point[2] - from_point[2]))
    return round(yaw % 360.0, 3)


def road() -> dict:
    """The park's lap, baked as the road reader expects: every vertex with its place along the lap (the
    closing vertex repeats the first), a tangent along the next segment and the key points' spawn data.
    Lengths are summed over the stored (rounded) positions, so they agree with the positions exactly."""
    a, b = ROAD_RADII
    positions = []
    for i in range(ROAD_SEGMENTS):
        angle = 2.0 * math.pi * i / ROAD_SEGMENTS
        positions.append((round(a * math.cos(angle), 3), 0.0, round(b * math.sin(angle), 3)))
    positions.append(positions[0])
    lengths = [0.0]
    for i in range(1, len(positions)):
        lengths.append(lengths[-1] + math.dist(positions[i - 1], positions[i]))
    total = lengths[-1]
    points = []
    for i, position in enumerate(positions):
        following = positions[(i + 1) % ROAD_SEGMENTS]
        span = math.dist(position, following)
        tangent = [round((following[k] - position[k]) / span, 6) for k in range(3)]
        point = {"position": list(position), "tangent": tangent, "normal": [0, 1, 0],
                 "isKeyPoint": i in ROAD_KEY_POINTS, "time": round(lengths[i] / total, 7),
                 "cumulativeLengthAtEachVertex": round(lengths[i], 4), "spawnPositions": [], "spawnEulerAngles": []}
        if point["isKeyPoint"]:
            outward = (position[0] / (a * a), 0.0, position[2] / (b * b))
            scale = math.hypot(outward[0], outward[2])
            outward = (outward[0] / scale, 0.0, outward[2] / scale)
            for ahead in SPAWN_AHEAD:
                place = tuple(round(position[k] + SPAWN_OUT * outward[k] + ahead * tangent[k], 3) for k in range(3))
                point["spawnPositions"].append(list(place))
                point["spawnEulerAngles"].append([0, heading(place, position), 0])
        points.append(point)
    return {"isClosedLoop": True, "length": round(total, 4), "points": points}


def road_package() -> bytes:
    files = {f"{ROAD}.json": (json.dumps(road(), indent=1) + "\n").encode()}
    manifest = {"assets": [{"name": ROAD, "type": "data", "file": f"{ROAD}.json", "class": "QzPathVo"}]}
    return package(files, manifest)


def pose(position, euler) -> dict:
    return {"localPosition": position, "localEulerAngles": euler}


def model(name: str, center, size, position=(0, 0, 0), mesh=None) -> dict:
    """A node drawn in a box, or by the mesh `mesh` made to fill that box."""
    renderer = {"bounds": {"center": center, "size": size}}
    if mesh is not None:
        renderer["mesh"] = mesh
    return {"name": name, "position": list(position), "renderer": renderer}


def add_meshes(files: dict, assets: list, tree: dict, makers: dict) -> None:
    """Adds to a package the meshes the renderers of `tree` (a template or a scene) name, after its other
    assets: each made by its maker (centre, size) to fill its renderer's box, so the box and the shape
    never drift apart."""
    def visit(node):
        renderer = node.get("renderer") or {}
        name = renderer.get("mesh")
        if name is not None and f"{name}.glb" not in files:
            bounds = renderer["bounds"]
            files[f"{name}.glb"] = makers[name](bounds["center"], bounds["size"])
            assets.append({"name": name, "type": "mesh", "file": f"{name}.glb"})
        for child in node.get("roots", []) + node.get("children", []):
            visit(child)

    visit(tree)


def vehicle_template() -> bytes:
    """Allex the alligator: the intact model (its animator crawls while it drives) with the cannon on its
    back, the broken model, the camera's opening glide and third-person views, and the cannon's shot."""
    bullet = {
        "name": "AlligatorBullet",
        "collider": {"box": {"size": [0.3, 0.3, 0.3]}},
        "components": [{
            "type": "ETFXProjectileScript",
            "projectileParticle": {"name": "AlligatorBulletFlight", "particles": {"playOnAwake": True}, "children": [
                {"name": "Trail", "particles": {"playOnAwake": True}},
                {"name": "SparkTrail", "particles": {"playOnAwake": True}}]},
            "impactParticle": {"name": "AlligatorBulletImpact", "particles": {"playOnAwake": True}},
            "muzzleParticle": {"name": "AlligatorBulletMuzzle", "particles": {"playOnAwake": True}},
            "trailParticles": ["Trail", "SparkTrail"],
            "impactNormal": [0, 0, -1]}]}
    vehicle = {
        "type": "Vehicle",
        "normalVehicle": "Alligator",
        "brokenVehicle": "AlligatorBroken",
        "weapon": "Alligator/Cannon",
        "initPerspective": {"start": pose([0, 12, -24], [30, 0, 0]), "end": pose([0, 5, -10], [25, 0, 0]),
                            "duration": 2},
        "TPPerspectives": [pose([0, 3, -6], [15, 0, 0]), pose([4, 3, -4], [15, 315, 0]),
                           pose([-4, 3, -4], [15, 45, 0])],
        "bulletPrefab": bullet}
    tree = {
        "name": VEHICLE,
        "collider": {"box": {"center": [0, 0.75, 0], "size": [2.2, 1.5, 4.4]}},
        "audio": {"loop": True},
        "components": [vehicle],
        "children": [
            {"name": "Alligator", "animator": {"controller": f"{VEHICLE}_crawl"}, "children": [
                model("Body", [0, 0.5, 0], [2, 1, 3.2], mesh="alligator_body"),
                model("Head", [0, 0, 0.6], [1.4, 0.7, 1.2], (0, 0.5, 1.6), mesh="alligator_head"),
                model("Tail", [0, 0, -0.8], [0.8, 0.4, 1.6], (0, 0.3, -1.6), mesh="alligator_tail"),
                model("Cannon", [0, 0, 0.4], [0.3, 0.3, 0.8], (0, 1.5, 0.4), mesh="alligator_cannon")]},
            {"name": "AlligatorBroken", "active": False,
             "children": [model("Body", [0, 0.3, 0], [2.2, 0.6, 3.4], mesh="alligator_wreck")]}]}
    return (json.dumps(tree, indent=1) + "\n").encode()


def vehicle_package() -> bytes:
    controller = {"layers": [{"name": "Base", "states": [{"name": "Crawl", "length": 0.8}]}]}
    files = {f"{VEHICLE}.template.json": vehicle_template(),
             f"{VEHICLE}_crawl.controller.json": (json.dumps(controller) + "\n").encode()}
    assets = [{"name": VEHICLE, "type": "template", "file": f"{VEHICLE}.template.json"},
              {"name": f"{VEHICLE}_crawl", "type": "controller", "file": f"{VEHICLE}_crawl.controller.json"}]
    add_meshes(files, assets, json.loads(files[f"{VEHICLE}.template.json"]), {
        "alligator_body": meshes.alligator_body, "alligator_head": meshes.alligator_head,
        "alligator_tail": meshes.alligator_tail, "alligator_cannon": meshes.alligator_cannon,
        "alligator_wreck": meshes.alligator_wreck})
    return package(files, {"assets": assets}, scramble=VEHICLE_URL)


# ---- the card scene ---------------------------------------------------------

# The lawn reaches this far beyond the road's widest place (a stop's spawn places lie SPAWN_OUT outside it),
# so every key point and everything placed at one stands on it.
LAWN_MARGIN = 14.0
# Props well inside the lap, clear of the road: (name, position, renderer bounds' size).
PARK_PROPS = [
    ("fountain", (0.0, 0.0, 0.0), (6.0, 1.2, 6.0)),
    ("tree_1", (-40.0, 0.0, 20.0), (3.0, 6.0, 3.0)),
    ("tree_2", (35.0, 0.0, -25.0), (3.0, 6.0, 3.0)),
    ("bench", (12.0, 0.0, 18.0), (2.0, 0.8, 0.6)),
]
# Each prop's shape, a mesh of the prop's own name.
PARK_PROP_MESHES = {"fountain": meshes.fountain, "tree_1": meshes.pine_tree, "tree_2": meshes.round_tree,
                    "bench": meshes.bench}
ROAD_WIDTH = 6.0   # the band drawn along the lap, wide enough for the vehicle and clear of the spawn places


def card_scene() -> dict:
    """The park the scene cards play in: the lawn under the whole lap, the sun, and a few props inside it."""
    a, b = ROAD_RADII
    width, depth = 2 * (a + LAWN_MARGIN), 2 * (b + LAWN_MARGIN)
    lawn = {"name": "ground", "tag": "Floor", "layer": "Floor",
            "terrain": {"bounds": {"center": [0, -0.05, 0], "size": [width, 0.1, depth]}},
            "renderer": {"bounds": {"center": [0, 0.01, 0], "size": [width, 0.02, depth]}, "mesh": "park_ground"}}
    # Pitched down 50 degrees and turned -30 about the vertical: long shadows across the lap.
    sun = {"name": "Directional Light", "position": [0, 30, 0], "rotation": [0.4082179, -0.2345697, 0.1093817, 0.8754261]}
    props = {"name": "props", "children": [
        {"name": name, "tag": "Props", "layer": "Props", "position": list(position),
         "renderer": {"bounds": {"center": [0, size[1] / 2, 0], "size": list(size)}, "mesh": name}}
        for name, position, size in PARK_PROPS]}
    return {"roots": [lawn, sun, props]}


def card_scene_package() -> bytes:
    files = {f"{CARD_SCENE}.scene.json": (json.dumps(card_scene(), indent=1) + "\n").encode()}
    assets = [{"name": CARD_SCENE, "type": "scene", "file": f"{CARD_SCENE}.scene.json"}]

    def ground(center, size):
        return meshes.park_ground(center, size, ROAD_RADII, ROAD_WIDTH, ROAD_SEGMENTS)

    add_meshes(files, assets, card_scene(), {"park_ground": ground, **PARK_PROP_MESHES})
    return package(files, {"assets": assets}, scramble=CARD_SCENE_URL)


# ---- the phrase monster and its props -----------------------------------------

# The slime's animation states, each trigger the battles set; the one-shot states end on their own.
MONSTER_STATES = [("Idle", True, 1.0), ("Walk", True, 0.8), ("Work", True, 1.0), ("Attack", False, 0.8),
                  ("GetHit", False, 0.5), ("Die", False, 1.2), ("Victory", True, 1.0)]


def monster_template(name: str = MONSTER) -> bytes:
    """A green slime: its box (on the layer the press rays look for) round the body, the shield it wears
    while no one reads, and the blob it spits at the vehicle."""
    bullet = {
        "name": "SlimeBlob",
        "collider": {"box": {"size": [0.3, 0.3, 0.3]}},
        "components": [{
            "type": "ETFXProjectileScript",
            "projectileParticle": {"name": "SlimeBlobFlight", "particles": {"playOnAwake": True}, "children": [
                {"name": "Trail", "particles": {"playOnAwake": True}}]},
            "impactParticle": {"name": "SlimeBlobImpact", "particles": {"playOnAwake": True}},
            "muzzleParticle": None,
            "trailParticles": ["Trail"],
            "impactNormal": [0, 1, 0]}]}
    monster = {"type": "Monster", "firedPosition": [0, 1.0, 0.9], "fireDelay": 0.5, "maxRoamTime": 10,
               "shield": "Shield", "bulletPrefab": bullet}
    tree = {
        "name": name,
        "layer": "Animal",
        "collider": {"box": {"center": [0, 0.9, 0], "size": [1.8, 1.8, 1.6]}},
        "animator": {"controller": f"{name}_controller"},
        "components": [monster],
        "children": [
            model("Body", [0, 0.9, 0], [1.8, 1.8, 1.6], mesh="slime"),
            {"name": "Shield", "position": [0, 0.9, 0], "active": False,
             "renderer": {"bounds": {"center": [0, 0, 0], "size": [2.4, 2.4, 2.2]}, "mesh": "shield"}}]}
    return (json.dumps(tree, indent=1) + "\n").encode()


def monster_package(name: str = MONSTER) -> bytes:
    states = [{"name": state, "loop": loop, "length": length} for state, loop, length in MONSTER_STATES]
    controller = {"layers": [{"name": "Body", "states": states}]}
    files = {f"{name}.template.json": monster_template(name),
             f"{name}_controller.controller.json": (json.dumps(controller) + "\n").encode()}
    assets = [{"name": name, "type": "template", "file": f"{name}.template.json"},
              {"name": f"{name}_controller", "type": "controller", "file": f"{name}_controller.controller.json"}]
    colour = meshes.SLIME_COLOURS[name.split("_")[-1]]
    add_meshes(files, assets, json.loads(files[f"{name}.template.json"]),
               {"slime": lambda center, size: meshes.slime(colour, center, size), "shield": meshes.shield})
    return package(files, {"assets": assets}, scramble=f"monster/{name}.ab")


def prop_template(index: int, name: str) -> bytes:
    """A mushroom (stem and cap) or a crystal, a little taller for each of its kind, with the sound source the
    battles switch off while the child reads."""
    height = 0.8 + 0.1 * (index % 6)
    if name.startswith("mushroom"):
        parts = [model("Stem", [0, height * 0.3, 0], [0.3, height * 0.6, 0.3], mesh="stem"),
                 model("Cap", [0, 0, 0], [1.0, height * 0.4, 1.0], (0, height * 0.6, 0), mesh="cap")]
    else:
        parts = [model("Crystal", [0, height * 0.5, 0], [0.5, height, 0.5], mesh="crystal")]
    tree = {"name": name, "audio": {"loop": True}, "children": parts}
    return (json.dumps(tree, indent=1) + "\n").encode()


def prop_package(index: int, name: str) -> bytes:
    files = {f"{name}.template.json": prop_template(index, name)}
    assets = [{"name": name, "type": "template", "file": f"{name}.template.json"}]
    cap = meshes.MUSHROOM_CAPS[index % len(meshes.MUSHROOM_CAPS)]
    gem = meshes.CRYSTAL_COLOURS[index % len(meshes.CRYSTAL_COLOURS)]
    add_meshes(files, assets, json.loads(files[f"{name}.template.json"]), {
        "stem": meshes.mushroom_stem, "cap": lambda center, size: meshes.mushroom_cap(cap, center, size),
        "crystal": lambda center, size: meshes.crystal(gem, center, size)})
    return package(files, {"assets": assets}, scramble=f"component/{name}.ab")


def crow_package() -> bytes:
    """The crow a flock is made of: its body, an animator switching between flapping and gliding, and the
    looping cry the flock's controller plays once for all its birds."""
    tree = {"name": "crow", "animator": {"controller": "crow_controller"},
            "audio": {"clip": "crow_caw", "loop": True},
            "children": [model("Body", [0, 0, 0], [0.4, 0.2, 0.6], mesh="crow_body"),
                         model("Wings", [0, 0.05, 0], [1.2, 0.05, 0.3], mesh="crow_wings")]}
    controller = {"layers": [{"name": "Base", "states": [{"name": "fly", "length": 0.6},
                                                          {"name": "glide", "length": 1.5}]}]}
    files = {"crow.template.json": (json.dumps(tree, indent=1) + "\n").encode(),
             "crow_controller.controller.json": (json.dumps(controller) + "\n").encode(),
             "crow_caw.wav": tones([(660, 0.15), (520, 0.2)])}
    assets = [{"name": "crow", "type": "template", "file": "crow.template.json"},
              {"name": "crow_controller", "type": "controller", "file": "crow_controller.controller.json"},
              {"name": "crow_caw", "type": "audio", "file": "crow_caw.wav"}]
    add_meshes(files, assets, tree, {"crow_body": meshes.crow_body, "crow_wings": meshes.crow_wings})
    return package(files, {"assets": assets}, scramble=CROW_URL)


# ---- the store ------------------------------------------------------------

def encrypted_path(path: str) -> str:
    """Where a scrambled package is stored below the package folder."""
    return "encrypt/" + hashlib.md5(path.encode("utf-8")).hexdigest()


def package(files: dict, manifest: dict, scramble=None) -> bytes:
    """Packs `files` (archive path -> bytes) with `manifest` through the packer."""
    with tempfile.TemporaryDirectory() as folder:
        for relative, data in files.items():
            target = os.path.join(folder, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as out:
                out.write(data)
        output = os.path.join(folder, "package.ab")
        pack_content.pack(folder, output, manifest, scramble)
        with open(output, "rb") as source:
            return source.read()


def avatar_package(name: str) -> bytes:
    path = f"avatar/{name}.ab"
    if name == SHARED_AVATAR:
        files = {"toonkid.template.json": figure(SHARED_AVATAR, ["Hips", "Spine", "Head"]).encode(),
                 "skin.png": badge(16, (255, 224, 189), (240, 200, 170))}
        assets = [{"name": "toonkid", "type": "template", "file": "toonkid.template.json"},
                  {"name": "skin", "type": "texture", "file": "skin.png"}]
    else:
        files = {f"{name}.template.json": figure(name, ["Body", "Head", "Hair"]).encode(),
                 f"{name}_face.png": avatar_picture(name, 16)}
        assets = [{"name": name, "type": "template", "file": f"{name}.template.json"},
                  {"name": f"{name}_face", "type": "texture", "file": f"{name}_face.png"}]
    return package(files, {"assets": assets}, scramble=path)


def store_files() -> dict:
    """Every file of the store but the file list: relative path -> bytes."""
    files = {}
    profile = course_map()
    map_json = json.dumps(profile, ensure_ascii=False, indent=1).encode("utf-8")
    map_manifest = {"assets": [{"name": f"map{GRADE}", "type": "data", "file": f"map{GRADE}.json",
                                "class": "MapProfile"}]}
    files[f"{BUNDLE_FOLDER}map{MAP_VERSION}/map{GRADE}.ab"] = package({f"map{GRADE}.json": map_json}, map_manifest)

    for index, entry in enumerate(WORDS):
        record = word_record(entry)
        files[record["icon"]] = word_picture(index)
        files[record["audio"]] = tones([(entry[5], 0.35)])
    for index, entry in enumerate(PHRASES):
        files[phrase_record(entry)["audio"]] = tones(phrase_tones(index, entry[1]))
    for kind in sorted(CARD_COLOURS):
        files[f"icon/card/{kind}.png"] = card_picture(kind)
    for index, name in enumerate(BACKGROUNDS):
        files[f"mapbg/{name}.png"] = background_picture(index)

    for name in [SHARED_AVATAR] + AVATARS:
        files[BUNDLE_FOLDER + encrypted_path(f"avatar/{name}.ab")] = avatar_package(name)
    files[BUNDLE_FOLDER + MAGIC_CARD_TABLE] = magic_card_package()
    for name in AVATARS:
        files[f"icon/avatar/{name}.png"] = avatar_picture(name, 96)
        files[f"icon/avatar/{name}_min.png"] = avatar_picture(name, 32)
    files.update(lesson_store_files())
    for index, path in enumerate(GUIDE_VIDEOS):
        files[path] = guide_video(index)
    files[f"{BUNDLE_FOLDER}qzpath/{ROAD}.ab"] = road_package()
    files[BUNDLE_FOLDER + encrypted_path(VEHICLE_URL)] = vehicle_package()
    files[BUNDLE_FOLDER + encrypted_path(CARD_SCENE_URL)] = card_scene_package()
    files[BUNDLE_FOLDER + encrypted_path(MONSTER_URL)] = monster_package()
    files[BUNDLE_FOLDER + encrypted_path(f"monster/{SLIME_BLUE}.ab")] = monster_package(SLIME_BLUE)
    files[BUNDLE_FOLDER + encrypted_path(f"monster/{SLIME_RED}.ab")] = monster_package(SLIME_RED)
    for index, name in enumerate(PROP_NAMES):
        files[BUNDLE_FOLDER + encrypted_path(f"component/{name}.ab")] = prop_package(index, name)
    files[BUNDLE_FOLDER + encrypted_path(CROW_URL)] = crow_package()
    return files


def file_list(files: dict) -> bytes:
    """The resource update's list: files below the package folder are named from there."""
    entries = []
    for path in sorted(files):
        below_bundles = path.startswith(BUNDLE_FOLDER)
        entries.append({"url": path[len(BUNDLE_FOLDER):] if below_bundles else path,
                        "hash": hashlib.md5(files[path]).hexdigest(), "size": len(files[path]),
                        "multiPlatform": below_bundles})
    return (json.dumps(entries, ensure_ascii=False, indent=1) + "\n").encode("utf-8")


def write_store(folder: str) -> dict:
    """Writes the store into `folder` (made when missing; other files are left alone); returns what it wrote."""
    files = store_files()
    files[FILE_LIST] = file_list(files)
    for relative, data in sorted(files.items()):
        target = os.path.join(folder, *relative.split("/"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        temporary = target + ".part"
        with open(temporary, "wb") as out:
            out.write(data)
        os.replace(temporary, target)
    return files


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description="Writes the sample course as a content store folder.")
    parser.add_argument("-o", "--output", required=True, help="the store folder to write")
    parser.add_argument("--voice", help="also write the microphone's loud voice (a WAV) to this file")
    parser.add_argument("--video-tool", help="encode real videos with this program (make_sample_video)")
    args = parser.parse_args(argv)
    global VIDEO_TOOL
    VIDEO_TOOL = args.video_tool
    try:
        write_store(args.output)
        if args.voice:
            with open(args.voice, "wb") as out:
                out.write(loud_voice())
    except (pack_content.PackError, OSError, subprocess.CalledProcessError) as error:
        print(f"make_sample_course: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
