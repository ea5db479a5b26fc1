#!/usr/bin/env python3
"""Tests of tools/make_sample_course.py: the store comes out byte for byte
the same on every run, its file list names every other file with the right
MD5, size and root, and the scrambled avatars carry their junk prefix.
Loading the course through the game is tested in
tests/content/sample_course_test.cpp."""

import hashlib
import io
import json
import os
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


if __name__ == "__main__":
    unittest.main()
