#!/usr/bin/env python3
"""Tests of tools/make_sample_course.py: the store comes out byte for byte
the same on every run, its file list names every other file with the right
MD5, size and root, the scrambled avatars carry their junk prefix, and the
course road, the vehicle and the card scene hold what the scene cards rely
on, the phrase cards' monster and props are the objects the phrase
mission makes, the scene card's lesson has the lines, talkers, text
area and screen video its games use, and the magic-card table knows
every card of the built-in card set under the code its printed link
carries. Loading the course through the game
is tested in tests/content/sample_course_test.cpp, driving it in
tests/devserver/course_world_test.cpp, and playing a card in its park in
tests/devserver/card_mission_test.cpp, a phrase card in
tests/devserver/phrase_card_test.cpp and the scene card's lesson in
tests/devserver/scene_card_test.cpp."""

import gzip
import hashlib
import io
import json
import math
import os
import re
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_sample_course  # noqa: E402
import pack_content  # noqa: E402


def tree(folder: str) -> dict:
    files = {}
    for root, _dirs, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as source:
                files[os.path.relpath(path, folder).replace(os.sep, "/")] = source.read()
    return files


class SampleStore(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.first = os.path.join(cls.temp.name, "first")
        cls.second = os.path.join(cls.temp.name, "second", "store")   # a folder that does not exist yet
        assert make_sample_course.main(["-o", cls.first]) == 0
        assert make_sample_course.main(["-o", cls.second]) == 0
        cls.files = tree(cls.first)
        cls.listed = json.loads(cls.files["assetfilelist"].decode("utf-8"))

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def test_every_run_writes_the_same_bytes_and_stays_small(self):
        self.assertEqual(tree(self.second), self.files)
        self.assertLess(sum(len(data) for data in self.files.values()), 1024 * 1024)
        # A second run over the same folder rewrites it in place, leaving no scratch files.
        self.assertEqual(make_sample_course.main(["-o", self.first]), 0)
        self.assertEqual(tree(self.first), self.files)

    def test_the_file_list_names_every_other_file_with_its_md5_size_and_root(self):
        located = {}
        for entry in self.listed:
            self.assertEqual(list(entry), ["url", "hash", "size", "multiPlatform"])
            path = ("android2018/" if entry["multiPlatform"] else "") + entry["url"]
            self.assertIn(path, self.files)
            located[path] = entry
        self.assertEqual(sorted(located), sorted(p for p in self.files if p != "assetfilelist"))
        for path, entry in located.items():
            with self.subTest(path=path):
                data = self.files[path]
                self.assertEqual(entry["hash"], hashlib.md5(data).hexdigest())
                self.assertEqual(entry["size"], len(data))
                self.assertEqual(entry["multiPlatform"], path.startswith("android2018/"))
        self.assertFalse(self.files["assetfilelist"].startswith(b"\xef\xbb\xbf"), "no byte-order mark")

    def test_avatars_are_scrambled_under_the_md5_of_their_path(self):
        names = ["toonkid"] + [f"{s}{n}" for s in "bg" for n in range(1, 11)]
        for name in names:
            path = f"avatar/{name}.ab"
            with self.subTest(path=path):
                stored = self.files["android2018/encrypt/" + hashlib.md5(path.encode()).hexdigest()]
                junk = pack_content.bundle_junk(path)
                self.assertEqual(stored[: len(junk)], junk)
                with zipfile.ZipFile(io.BytesIO(stored[len(junk):])) as archive:
                    manifest = json.loads(archive.read("manifest.json"))
                    self.assertEqual(manifest["assets"][0], {"name": name, "type": "template",
                                                             "file": f"{name}.template.json"})
                if name != "toonkid":
                    self.assertIn(f"icon/avatar/{name}.png", self.files)
                    self.assertIn(f"icon/avatar/{name}_min.png", self.files)

    def test_guide_videos_are_short_descriptions_one_per_distinct_video(self):
        guides = sorted(p for p in self.files if p.startswith("guide/"))
        self.assertEqual(len(guides), 16)
        self.assertIn("guide/courseware_follow_read.mov", guides)
        self.assertEqual([p for p in guides if not p.endswith(".mp4")], ["guide/courseware_follow_read.mov"])
        for path in guides:
            with self.subTest(path=path):
                line = self.files[path].decode("ascii")
                self.assertRegex(line, r"^SIMVIDEO duration=[1-9][0-9]* width=[0-9]+ height=[0-9]+\n$")
                self.assertEqual(line.count("\n"), 1)


def archive_of(stored: bytes, scrambled_as=None) -> zipfile.ZipFile:
    junk = pack_content.bundle_junk(scrambled_as) if scrambled_as else b""
    assert stored[: len(junk)] == junk, "the junk prefix of the offset rule"
    return zipfile.ZipFile(io.BytesIO(stored[len(junk):]))


def below(tree: dict, path: str):
    """The node at a path of child names below `tree`, or None."""
    node = tree
    for name in path.split("/"):
        node = next((child for child in node.get("children", []) if child["name"] == name), None)
        if node is None:
            return None
    return node


class CourseWorld(unittest.TestCase):
    """The road and the vehicle a scene card loads, read as the game reads them."""

    @classmethod
    def setUpClass(cls):
        cls.files = make_sample_course.store_files()
        with archive_of(cls.files["android2018/qzpath/park_road.ab"]) as archive:
            cls.road_manifest = json.loads(archive.read("manifest.json"))
            cls.road = json.loads(archive.read(cls.road_manifest["assets"][0]["file"]))
        cls.points = cls.road["points"]
        cls.keys = [i for i, p in enumerate(cls.points) if p["isKeyPoint"]]

    def test_the_road_is_the_plain_package_the_scene_cards_name(self):
        with archive_of(self.files["android2018/map104001/map10.ab"]) as archive:
            nodes = json.loads(archive.read("map10.json"))["nodes"]
        named = {node["content"]["path"] for node in nodes if "path" in node["content"]}
        self.assertEqual(named, {"park_road"})
        self.assertEqual(self.road_manifest["assets"][0],
                         {"name": "park_road", "type": "data", "file": "park_road.json", "class": "QzPathVo"})

    def test_the_road_is_a_closed_lap_whose_places_agree_with_its_positions(self):
        self.assertTrue(self.road["isClosedLoop"])
        self.assertEqual(self.points[0]["position"], self.points[-1]["position"], "the closing vertex repeats the first")
        length = self.road["length"]
        self.assertEqual(self.points[-1]["cumulativeLengthAtEachVertex"], length)
        walked = 0.0
        for i, point in enumerate(self.points):
            with self.subTest(vertex=i):
                if i:
                    walked += math.dist(self.points[i - 1]["position"], point["position"])
                    self.assertGreater(point["time"], self.points[i - 1]["time"])
                self.assertAlmostEqual(point["cumulativeLengthAtEachVertex"], walked, places=3)
                self.assertAlmostEqual(point["time"], walked / length, places=6)
                self.assertAlmostEqual(math.hypot(*point["tangent"]), 1.0, places=5)
                following = self.points[(i + 1) % (len(self.points) - 1)]["position"]
                ahead = [following[k] - point["position"][k] for k in range(3)]
                self.assertGreater(sum(ahead[k] * point["tangent"][k] for k in range(3)), 0.0, "tangent points ahead")

    def test_each_key_point_has_a_monster_and_a_prop_place_close_together_facing_the_road(self):
        self.assertEqual(len(self.keys), 3)
        for i, point in enumerate(self.points):
            with self.subTest(vertex=i):
                places, angles = point["spawnPositions"], point["spawnEulerAngles"]
                if not point["isKeyPoint"]:
                    self.assertEqual((places, angles), ([], []))
                    continue
                self.assertEqual((len(places), len(angles)), (2, 2))
                self.assertLessEqual(math.dist(*places), 10.0, "the scene card logs places further apart")
                for place, (pitch, yaw, roll) in zip(places, angles):
                    self.assertEqual((pitch, roll), (0, 0))
                    forward = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
                    to_road = (point["position"][0] - place[0], point["position"][2] - place[2])
                    cosine = (forward[0] * to_road[0] + forward[1] * to_road[1]) / math.hypot(*to_road)
                    self.assertAlmostEqual(cosine, 1.0, places=4)

    def test_every_stop_is_beyond_the_first_games_approach_so_none_is_skipped(self):
        length = self.road["length"]
        speed = min(max(length * 0.035, 10.0), 15.0)
        approach = len("Dialogs/前方发现破坏兽！快用咕咕秘术消灭它！") * speed * 0.3 + 20.0
        self.assertEqual(speed, 15.0)
        places = [self.points[k]["cumulativeLengthAtEachVertex"] for k in self.keys]
        legs = [places[0]] + [b - a for a, b in zip(places, places[1:])] + [length - places[-1] + places[0]]
        for number, leg in enumerate(legs):
            with self.subTest(leg=number):
                self.assertGreater(leg, approach)

    def test_the_vehicle_is_scrambled_and_its_template_names_parts_it_has(self):
        url = "vehicle/allex_alligator.ab"
        stored = self.files["android2018/encrypt/" + hashlib.md5(url.encode()).hexdigest()]
        with archive_of(stored, scrambled_as=url) as archive:
            manifest = json.loads(archive.read("manifest.json"))
            first = manifest["assets"][0]
            self.assertEqual((first["name"], first["type"]), ("allex_alligator", "template"))
            tree = json.loads(archive.read(first["file"]))
            controllers = {a["name"] for a in manifest["assets"] if a["type"] == "controller"}
        self.assertEqual(tree["name"], "allex_alligator")
        self.assertIn("collider", tree, "the monsters' shots hit the vehicle's box")
        (vehicle,) = [c for c in tree["components"] if c["type"] == "Vehicle"]
        for key in ("normalVehicle", "brokenVehicle", "weapon"):
            with self.subTest(part=key):
                self.assertIsNotNone(below(tree, vehicle[key]), vehicle[key])
        self.assertIn(below(tree, vehicle["normalVehicle"])["animator"]["controller"], controllers)
        self.assertFalse(below(tree, vehicle["brokenVehicle"])["active"], "the intact model shows first")
        (shot,) = [c for c in vehicle["bulletPrefab"]["components"] if c["type"] == "ETFXProjectileScript"]
        for trail in shot["trailParticles"]:
            with self.subTest(trail=trail):
                self.assertIsNotNone(below(shot["projectileParticle"], trail))
        self.assertGreaterEqual(len(vehicle["TPPerspectives"]), 1, "the default view")

    def test_the_card_scene_is_scrambled_and_holds_the_scene_the_cards_name(self):
        with archive_of(self.files["android2018/map104001/map10.ab"]) as archive:
            nodes = json.loads(archive.read("map10.json"))["nodes"]
        named = {node["content"]["scene"] for node in nodes if "scene" in node["content"]}
        self.assertEqual(named, {"park"})
        url = "cardscene/park.ab"
        stored = self.files["android2018/encrypt/" + hashlib.md5(url.encode()).hexdigest()]
        with archive_of(stored, scrambled_as=url) as archive:
            manifest = json.loads(archive.read("manifest.json"))
            asset, *shapes = manifest["assets"]
            self.assertEqual((asset["name"], asset["type"]), ("park", "scene"))
            self.assertEqual({shape["type"] for shape in shapes}, {"mesh"}, "the rest are the scene's shapes")
            scene = json.loads(archive.read(asset["file"]))
        roots = scene["roots"]
        self.assertEqual([root["name"] for root in roots], ["ground", "Directional Light", "props"])
        (qx, qy, qz, qw) = roots[1]["rotation"]
        self.assertAlmostEqual(qx * qx + qy * qy + qz * qz + qw * qw, 1.0, places=5)

    def test_the_lap_and_every_stop_lie_on_the_park_lawn_and_clear_of_its_props(self):
        url = "cardscene/park.ab"
        stored = self.files["android2018/encrypt/" + hashlib.md5(url.encode()).hexdigest()]
        with archive_of(stored, scrambled_as=url) as archive:
            scene = json.loads(archive.read("park.scene.json"))
        lawn = scene["roots"][0]
        bounds = lawn["terrain"]["bounds"]
        low = [bounds["center"][k] - bounds["size"][k] / 2 for k in range(3)]
        high = [bounds["center"][k] + bounds["size"][k] / 2 for k in range(3)]
        self.assertEqual(lawn.get("position", [0, 0, 0]), [0, 0, 0])
        self.assertAlmostEqual(high[1], 0.0, places=6, msg="the lawn's top is the road's height")
        places = [p["position"] for p in self.points] + [s for p in self.points for s in p["spawnPositions"]]
        for place in places:
            with self.subTest(place=place):
                self.assertTrue(low[0] <= place[0] <= high[0] and low[2] <= place[2] <= high[2])
        self.assertGreaterEqual(len(scene["roots"][2]["children"]), 1)
        for prop in scene["roots"][2]["children"]:
            with self.subTest(prop=prop["name"]):
                reach = math.hypot(prop["renderer"]["bounds"]["size"][0], prop["renderer"]["bounds"]["size"][2]) / 2
                nearest = min(math.dist((prop["position"][0], prop["position"][2]), (p[0], p[2])) for p in places)
                self.assertGreater(nearest, reach + 3.0, "the vehicle and the monsters pass it by")


def prop_names_of_the_game() -> list:
    """The names of the props the game draws from, as its own list spells them."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "src", "framework", "utils", "ResourcesDefine.h"), encoding="utf-8") as f:
        text = f.read()
    listed = re.search(r"mushroomNames\{(.*?)\}", text, re.S).group(1)
    return re.findall(r'"([^"]+)"', listed)


class PhraseCardContent(unittest.TestCase):
    """The monster and the props a phrase card loads, read as the phrase mission reads them."""

    @classmethod
    def setUpClass(cls):
        cls.files = make_sample_course.store_files()
        with archive_of(cls.files["android2018/map104001/map10.ab"]) as archive:
            nodes = json.loads(archive.read("map10.json"))["nodes"]
        cls.phrase_cards = [node["content"] for node in nodes if node["type"] == make_sample_course.PHRASE]

    def stored(self, url: str) -> zipfile.ZipFile:
        path = "android2018/encrypt/" + hashlib.md5(url.encode()).hexdigest()
        self.assertIn(path, self.files, url)
        return archive_of(self.files[path], scrambled_as=url)

    def test_the_phrase_cards_name_the_park_its_road_and_the_slime(self):
        self.assertEqual(len(self.phrase_cards), 2)
        for content in self.phrase_cards:
            with self.subTest(phrase=content["data"]["id"]):
                self.assertEqual((content["scene"], content["path"], content["monster"]),
                                 ("park", "park_road", "slime_green"))

    def test_the_monster_is_an_object_with_its_monster_on_a_box_the_press_rays_find(self):
        with self.stored("monster/slime_green.ab") as archive:
            manifest = json.loads(archive.read("manifest.json"))
            first = manifest["assets"][0]
            self.assertEqual((first["name"], first["type"]), ("slime_green", "template"))
            tree = json.loads(archive.read(first["file"]))
            controllers = {a["name"]: json.loads(archive.read(a["file"]))
                           for a in manifest["assets"] if a["type"] == "controller"}
        self.assertEqual(tree["layer"], "Animal")
        self.assertIn("box", tree["collider"])
        self.assertNotIn("audio", tree, "the Monster brings its own sound source")
        (monster,) = [c for c in tree["components"] if c["type"] == "Monster"]
        shield = below(tree, monster["shield"])
        self.assertIsNotNone(shield)
        self.assertFalse(shield["active"], "the battles put the shield on")
        (shot,) = [c for c in monster["bulletPrefab"]["components"] if c["type"] == "ETFXProjectileScript"]
        for trail in shot["trailParticles"]:
            self.assertIsNotNone(below(shot["projectileParticle"], trail), trail)
        states = {state["name"] for layer in controllers[tree["animator"]["controller"]]["layers"]
                  for state in layer["states"]}
        self.assertLessEqual({"Idle", "Walk", "Work", "Attack", "GetHit", "Die", "Victory"}, states)

    def test_every_prop_the_game_can_draw_is_a_small_object_with_a_sound_source(self):
        names = prop_names_of_the_game()
        self.assertEqual(len(names), 9)
        self.assertEqual(names, make_sample_course.PROP_NAMES)
        stored_props = [p for p in self.files if p.startswith("android2018/encrypt/")]
        for name in names:
            url = f"component/{name}.ab"
            with self.subTest(prop=name):
                path = "android2018/encrypt/" + hashlib.md5(url.encode()).hexdigest()
                self.assertIn(path, stored_props)
                self.assertLess(len(self.files[path]), 4096)
                with self.stored(url) as archive:
                    manifest = json.loads(archive.read("manifest.json"))
                    first = manifest["assets"][0]
                    self.assertEqual((first["name"], first["type"]), (name, "template"))
                    tree = json.loads(archive.read(first["file"]))
                self.assertIn("audio", tree)
                self.assertGreaterEqual(len(tree["children"]), 1)


def repository_file(*parts) -> str:
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", *parts)


def table_is_scrambled() -> bool:
    """The magic-card table's flag, as the game's own list of package kinds sets it."""
    with open(repository_file("src", "server", "services", "EncryptDefine.h"), encoding="utf-8") as f:
        return re.search(r"\bmcProfile\s*=\s*(true|false)", f.read()).group(1) == "true"


def flag_of(kind: str) -> bool:
    """A package kind's scrambled flag, as the game's own list of package kinds sets it."""
    with open(repository_file("src", "server", "services", "EncryptDefine.h"), encoding="utf-8") as f:
        return re.search(rf"\b{kind}\s*=\s*(true|false)", f.read()).group(1) == "true"


class CrowFlock(unittest.TestCase):
    """The crow a scene's flock builds its birds from: stored as the flock packages' flag says, its first
    asset a template with an animator of two clips and a sound of the package."""

    def test_the_crow_is_a_bird_template_with_two_clips_and_a_sound(self):
        files = make_sample_course.store_files()
        url = "flock/crow.ab"
        scrambled = flag_of("flock")
        path = "android2018/" + (make_sample_course.encrypted_path(url) if scrambled else url)
        self.assertIn(path, files)
        with archive_of(files[path], scrambled_as=url if scrambled else None) as archive:
            assets = json.loads(archive.read("manifest.json"))["assets"]
            self.assertEqual(assets[0]["type"], "template")
            by_name = {asset["name"]: asset for asset in assets}
            tree = json.loads(archive.read(assets[0]["file"]))
            controller = json.loads(archive.read(by_name[tree["animator"]["controller"]]["file"]))
            self.assertEqual(by_name[tree["audio"]["clip"]]["type"], "audio")
        clips = {state.get("clip", state["name"]) for layer in controller["layers"] for state in layer["states"]}
        self.assertEqual(len(clips), 2)
        self.assertGreaterEqual(len(tree["children"]), 1)


class MagicCards(unittest.TestCase):
    """The magic-card table the mode loads and the built-in card set the export tool prints: a card's link
    carries "?code=vesk" and then the code the scanner hands over, which must name one entry of the table."""

    @classmethod
    def setUpClass(cls):
        cls.files = make_sample_course.store_files()
        url = "mc/magiccardprofile.ab"
        scrambled = table_is_scrambled()
        path = "android2018/" + (make_sample_course.encrypted_path(url) if scrambled else url)
        cls.stored_at = path
        with archive_of(cls.files[path], scrambled_as=url if scrambled else None) as archive:
            cls.manifest = json.loads(archive.read("manifest.json"))
            cls.table = json.loads(archive.read(cls.manifest["assets"][0]["file"]).decode("utf-8"))
        with open(repository_file("assets", "mc10.json"), encoding="utf-8") as f:
            cls.card_set = json.load(f)
        with archive_of(cls.files["android2018/map104001/map10.ab"]) as archive:
            nodes = json.loads(archive.read("map10.json"))["nodes"]
        cls.course_words = [node["content"]["data"] for node in nodes if node["type"] == make_sample_course.WORD]

    def test_the_table_is_one_record_of_its_class_stored_as_its_flag_says(self):
        self.assertIn(self.stored_at, self.files)
        (asset,) = self.manifest["assets"]
        self.assertEqual((asset["type"], asset["class"]), ("data", "MagicCardProfile"))
        self.assertEqual(list(self.table), ["datas"])
        self.assertGreaterEqual(len(self.table["datas"]), 3)
        ids = [entry["id"] for entry in self.table["datas"]]
        self.assertEqual(len(set(ids)), len(ids), "the mode takes the first entry of an id")

    def test_every_entry_carries_a_word_and_a_phrase_of_the_course_with_stored_files(self):
        words = {w[0]: make_sample_course.word_record(w) for w in make_sample_course.WORDS}
        phrases = {p[0]: make_sample_course.phrase_record(p) for p in make_sample_course.PHRASES}
        for entry in self.table["datas"]:
            with self.subTest(card=entry["id"]):
                self.assertEqual(list(entry), ["id", "wordData", "phraseData"])
                word, phrase = entry["wordData"], entry["phraseData"]
                self.assertEqual(list(word), ["id", "en", "ch", "icon", "ipa", "pos", "audio"])
                self.assertEqual(list(phrase), ["id", "en", "ch", "audio"])
                self.assertEqual(word, words[word["id"]])
                self.assertEqual(phrase, phrases[phrase["id"]])
                for path in (word["icon"], word["audio"], phrase["audio"]):
                    self.assertIn(path, self.files)

    def test_every_card_of_the_built_in_set_links_to_the_entry_of_its_word(self):
        entries = {entry["id"]: entry for entry in self.table["datas"]}
        linked, numbers = set(), set()
        for card in self.card_set["cards"]:
            code = f"{card['type']}{card['id']}"
            with self.subTest(code=code):
                self.assertRegex(code, r"^[0-9A-Za-z]+$", "the scanner hands over the link's text unchanged")
                self.assertIn(code, entries)
                self.assertEqual(card["datas"], [entries[code]["wordData"]])
                self.assertIn(card["datas"][0], self.course_words, "a word of the course map's word cards")
                # The export tool refuses picture names that lead out of their folder.
                self.assertRegex(card["scene"], r"^[0-9A-Za-z_]+$")
                linked.add(code)
                numbers.add(card["index"])
        self.assertEqual(linked, set(entries), "every card of the table is printed")
        self.assertEqual(len(numbers), len(self.card_set["cards"]), "each printed card has its own number")


class MicrophoneVoice(unittest.TestCase):
    """The voice run-game.sh gives the microphone: the backend's loudness rule ((dBFS + 60) x 2) must pass
    any recording of it, however long the press, and it must not clip."""

    def test_every_stretch_of_the_voice_scores_well_above_the_pass_mark(self):
        import struct
        import wave
        with tempfile.TemporaryDirectory() as folder:
            voice = os.path.join(folder, "voice.wav")
            self.assertEqual(make_sample_course.main(["-o", os.path.join(folder, "store"), "--voice", voice]), 0)
            self.assertNotIn("voice.wav", tree(os.path.join(folder, "store")), "the voice lies outside the store")
            with wave.open(voice, "rb") as reader:
                self.assertEqual((reader.getnchannels(), reader.getsampwidth()), (1, 2))
                rate, count = reader.getframerate(), reader.getnframes()
                samples = struct.unpack(f"<{count}h", reader.readframes(count))
        self.assertAlmostEqual(count / rate, 2.0, places=2)
        self.assertLess(max(abs(v) for v in samples), 32767, "no clipped samples")
        # Recordings start at the file's beginning; a press may be let go after half a second or later.
        for seconds in (0.5, 1.0, 1.5, 2.0):
            with self.subTest(seconds=seconds):
                part = samples[:int(rate * seconds)]
                rms = math.sqrt(sum(v * v for v in part) / len(part))
                self.assertGreater((20 * math.log10(rms / 32768) + 60) * 2, 90)


class SceneCardLesson(unittest.TestCase):
    """The scene card's lesson as its games read it: each of its lines is held for the child in document
    order, so the lines must also follow one another in play order, each long enough for both holds (three
    frames after its start, three before its end); each is voiced by an audio element the store has, and
    spoken by one of two humanoids with a head for the bubble. The title reaches the text area and a video
    plays on the park's screen."""

    @classmethod
    def setUpClass(cls):
        cls.files = make_sample_course.store_files()
        url = make_sample_course.courseware_record(make_sample_course.COURSEWARES[0])["url"]
        cls.document = json.loads(gzip.decompress(cls.files[url.replace(".txt", "")]))
        cls.elements = {element["id"]: element for element in cls.document["elements"]}

    def behaviors(self, kind: int) -> list:
        return [b for b in self.document["behaviors"] if b["type"] == kind]

    def test_three_lines_in_play_order_voiced_by_stored_clips_and_spoken_by_two_humanoids_with_heads(self):
        lines = self.behaviors(11)
        self.assertEqual(len(lines), 3)
        ends = [0] + [line["endFrame"] for line in lines]
        for line, previous_end in zip(lines, ends):
            with self.subTest(line=line["text"]):
                self.assertGreater(line["frame"], previous_end, "after the line before it")
                self.assertGreater(line["endFrame"] - line["frame"], 6, "room for both holds")
                self.assertLess(line["endFrame"], self.document["totalFrame"])
                voice = self.elements[line["elementId"]]
                self.assertEqual(voice["type"], 24)
                self.assertIn(voice["url"], self.files)
        talkers = {line["talkerId"] for line in lines}
        self.assertEqual(len(talkers), 2)
        for talker in talkers:
            element = self.elements[talker]
            self.assertEqual(element["type"], 8)
            path = "android2018/encrypt/" + hashlib.md5(element["url"].encode()).hexdigest()
            with archive_of(self.files[path], scrambled_as=element["url"]) as archive:
                rig = json.loads(archive.read(f"{talker}.template.json"))
            self.assertIsNotNone(below(rig, "Pelvis/Spine/Head"), talker)

    def test_a_text_area_and_a_video_on_a_screen_of_the_scene(self):
        (area,) = self.behaviors(70)
        text = self.elements[area["elementId"]]
        self.assertEqual((text["type"], text["content"]), (19, "At the Park"))
        self.assertGreater(text["size"], 0)
        (film,) = self.behaviors(33)
        self.assertEqual(self.elements[film["elementId"]]["type"], 21)
        scene = self.elements[film["screenId"]]
        self.assertEqual(scene["type"], 2)
        path = "android2018/encrypt/" + hashlib.md5(scene["url"].encode()).hexdigest()
        with archive_of(self.files[path], scrambled_as=scene["url"]) as archive:
            roots = json.loads(archive.read("park.scene.json"))["roots"]
        (part,) = [root for root in roots if root["name"] == film["screenName"]]
        self.assertIn("Screen", [child.get("tag") for child in part["children"]])


if __name__ == "__main__":
    unittest.main()
