#!/usr/bin/env python3
"""Tests of the game's built-in meshes (assets/Meshes), which
tools/make_sample_meshes.py writes and the repository carries: the files
are what the tool writes today (so a changed model is never left
unwritten), each is small, faces outwards, and fills the collider box of
the built-in prefab that names it, so a tap on the drawn figure lands on
its collider. The game draws and taps them in
tests/scene3d/scene_word_monster_test.cpp."""

import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, HERE)
import make_sample_meshes as meshes  # noqa: E402
from make_sample_meshes_test import box_of, outward_faults, read_glb  # noqa: E402


def prefabs_naming_meshes():
    """(prefab file, its root node) for every built-in prefab whose root's renderer names a mesh."""
    folder = os.path.join(ASSETS, "Prefabs")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            root = json.load(f)
        if "mesh" in root.get("renderer", {}):
            yield name, root


class BuiltInMeshes(unittest.TestCase):
    def test_the_committed_files_are_what_the_tool_writes(self):
        written = meshes.builtin_meshes()
        on_disk = sorted(os.listdir(os.path.join(ASSETS, "Meshes")))
        self.assertEqual(on_disk, sorted(written))
        for name, data in written.items():
            with self.subTest(mesh=name), open(os.path.join(ASSETS, "Meshes", name), "rb") as f:
                self.assertEqual(f.read(), data, "run tools/make_sample_meshes.py")

    def test_each_named_mesh_is_small_and_fills_its_prefabs_collider(self):
        prefabs = list(prefabs_naming_meshes())
        self.assertEqual(len(prefabs), 3, "the three word monsters")
        for file, root in prefabs:
            with self.subTest(prefab=file):
                path = os.path.join(ASSETS, "Meshes", root["renderer"]["mesh"] + ".glb")
                with open(path, "rb") as f:
                    data = f.read()
                self.assertLess(len(data), 16 * 1024)
                doc = read_glb(data)
                primitives = [p for m in doc["meshes"] for p in m["primitives"]]
                self.assertEqual(sum(outward_faults(p) for p in primitives), 0, "faces lit from behind")
                low, high = box_of(doc)
                collider = root["collider"]["box"]
                for k in range(3):
                    # glTF +x is the game's -x: the box mirrors, so its centre's x does too.
                    centre = -collider["center"][k] if k == 0 else collider["center"][k]
                    self.assertAlmostEqual((low[k] + high[k]) / 2, centre, places=2)
                    self.assertAlmostEqual(high[k] - low[k], collider["size"][k], places=2)


if __name__ == "__main__":
    unittest.main()
