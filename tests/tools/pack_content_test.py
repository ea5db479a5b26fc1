#!/usr/bin/env python3
"""Tests of tools/pack_content.py: the offset rule (the same table as
tests/platform/content_package_test.cpp), derived manifests, refusals and
the archive it writes."""

import io
import json
import os
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import pack_content  # noqa: E402

OFFSETS = [
    ("", 114),
    ("a", 99),
    ("course/unit1.pkg", 449),
    ("maps/Grade1/Map_01.bundle", 339),
    ("sounds/apple.mp3", 908),
    ("教材/第一课.pkg", 552),
    ("textures/cards_ABC.bundle", 664),
    ("scene/Start", 614),
]


class OffsetRule(unittest.TestCase):
    def test_table(self):
        for name, offset in OFFSETS:
            with self.subTest(name=name):
                self.assertEqual(pack_content.bundle_offset(name), offset)
                self.assertEqual(len(pack_content.bundle_junk(name)), offset)

    def test_generator_is_minstd_rand(self):
        # std::minstd_rand's 10000th value from the default seed 1 (C++ [rand.predef]).
        values = pack_content.minstd(1)
        for _ in range(9999):
            next(values)
        self.assertEqual(next(values), 399268537)
        self.assertEqual(next(pack_content.minstd(0)), 48271, "seed 0 becomes 1, as in C++")

    def test_fnv1a(self):
        self.assertEqual(pack_content.fnv1a32(b""), 0x811C9DC5)
        self.assertEqual(pack_content.fnv1a32(b"a"), 0xE40C292C)


class Packing(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.temp.name, "in")
        self.files = {
            "b.json": b"[1]",
            "a.scene.json": b"{}",
            "t/card.template.json": b'{"name": "Card"}',
            "c/girl.Controller.json": b'{"layers": []}',
            "p/x.JPG": b"jpeg",
            "s/y.ogg": b"OggS",
        }
        for relative, data in self.files.items():
            path = os.path.join(self.folder, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(data)

    def tearDown(self):
        self.temp.cleanup()

    def out(self, name="out.pkg"):
        return os.path.join(self.temp.name, name)

    def test_derived_manifest_is_in_name_order_with_types_by_ending(self):
        manifest = pack_content.derive_manifest(self.folder)
        self.assertEqual(
            [(a["name"], a["type"], a["file"]) for a in manifest["assets"]],
            [
                ("a", "scene", "a.scene.json"),
                ("b", "data", "b.json"),
                ("c/girl", "controller", "c/girl.Controller.json"),
                ("p/x", "texture", "p/x.JPG"),
                ("s/y", "audio", "s/y.ogg"),
                ("t/card", "template", "t/card.template.json"),
            ],
        )

    def test_archive_holds_the_manifest_first_then_the_files(self):
        pack_content.pack(self.folder, self.out())
        with zipfile.ZipFile(self.out()) as archive:
            names = archive.namelist()
            self.assertEqual(names[0], "manifest.json")
            self.assertEqual(json.loads(archive.read("manifest.json")), pack_content.derive_manifest(self.folder))
            for relative, data in self.files.items():
                self.assertEqual(archive.read(relative), data)

    def test_scrambled_output_is_junk_then_the_same_archive(self):
        pack_content.pack(self.folder, self.out("plain.pkg"))
        pack_content.pack(self.folder, self.out("scrambled.pkg"), scramble="course/unit1.pkg")
        with open(self.out("plain.pkg"), "rb") as f:
            plain = f.read()
        with open(self.out("scrambled.pkg"), "rb") as f:
            scrambled = f.read()
        junk = pack_content.bundle_junk("course/unit1.pkg")
        self.assertEqual(scrambled, junk + plain, "packing is deterministic and the prefix is only the junk")
        with zipfile.ZipFile(io.BytesIO(scrambled[len(junk):])) as archive:
            self.assertIsNone(archive.testzip())

    def test_refuses_bad_manifests(self):
        def one(**fields):
            asset = {"name": "b", "type": "data", "file": "b.json"}
            asset.update(fields)
            return {"assets": [asset]}

        cases = [
            ("no list", {"assets": {}}, "assets"),
            ("climbing path", one(file="../b.json"), "unsafe path"),
            ("absolute path", one(file="/b.json"), "unsafe path"),
            ("backslash path", one(file="t\\b.json"), "unsafe path"),
            ("missing file", one(file="c.json"), "missing file"),
            ("unknown type", one(type="model"), "unknown type"),
            ("texture ending", one(type="texture"), "must end in"),
            ("repeated name", {"assets": one()["assets"] * 2}, "repeated name"),
        ]
        for what, manifest, reason in cases:
            with self.subTest(what):
                with self.assertRaisesRegex(pack_content.PackError, reason):
                    pack_content.pack(self.folder, self.out(), manifest)

    def test_refuses_files_without_a_type(self):
        with open(os.path.join(self.folder, "notes.txt"), "w") as out:
            out.write("x")
        with self.assertRaisesRegex(pack_content.PackError, "no asset type"):
            pack_content.pack(self.folder, self.out())
        self.assertEqual(pack_content.main([self.folder, "-o", self.out()]), 1)

    def test_sky_materials_are_typed_by_their_ending(self):
        self.assertEqual(pack_content.type_for("sky/Dusk.Material.json"), "material")
        self.assertEqual(pack_content.asset_name("sky/Dusk.Material.json", "material"), "sky/Dusk")


if __name__ == "__main__":
    unittest.main()
