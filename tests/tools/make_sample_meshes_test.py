#!/usr/bin/env python3
"""Tests of tools/make_sample_meshes.py and of the meshes the sample course
packs: every glb is a well-formed, self-contained binary glTF (read here by a
reader of its own, not the writer's code), its solids face outwards, and each
mesh a template names fills the box of the renderer it gives a shape to, so
the world keeps its scale. The game's own reader opens them in
tests/content/sample_meshes_test.cpp."""

import io
import json
import math
import os
import struct
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_sample_course  # noqa: E402
import make_sample_meshes as meshes  # noqa: E402
import pack_content  # noqa: E402

COMPONENTS = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4), 5126: ("f", 4)}
WIDTHS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}


class GlbFault(Exception):
    pass


def as_float(value: float) -> float:
    return struct.unpack("<f", struct.pack("<f", value))[0]


def read_glb(data: bytes) -> dict:
    """The document of a glb with each primitive's vertices, normals and triangles read out of its buffer;
    GlbFault for anything a strict reader would refuse."""
    if len(data) < 20:
        raise GlbFault("shorter than a header and a chunk")
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2 or length != len(data) or length % 4:
        raise GlbFault(f"header {magic!r} {version} {length} for {len(data)} bytes")
    chunks, offset = [], 12
    while offset < len(data):
        if offset + 8 > len(data):
            raise GlbFault("chunk header past the end")
        size, kind = struct.unpack_from("<I4s", data, offset)
        if size % 4 or offset + 8 + size > len(data):
            raise GlbFault(f"chunk {kind!r} of {size} bytes at {offset}")
        chunks.append((kind, data[offset + 8: offset + 8 + size]))
        offset += 8 + size
    if [kind for kind, _ in chunks] != [b"JSON", b"BIN\x00"]:
        raise GlbFault(f"chunks {[kind for kind, _ in chunks]}")
    text, binary = chunks[0][1], chunks[1][1]
    if text.rstrip(b" ") != text.rstrip(b" \0") or not text.rstrip(b" ").endswith(b"}"):
        raise GlbFault("JSON chunk not padded with spaces")
    doc = json.loads(text.decode("utf-8"))
    if doc.get("asset", {}).get("version") != "2.0":
        raise GlbFault("not glTF 2.0")
    (buffer,) = doc["buffers"]
    if "uri" in buffer or buffer["byteLength"] > len(binary) or len(binary) - buffer["byteLength"] >= 4:
        raise GlbFault(f"buffer {buffer} over {len(binary)} BIN bytes")
    if "images" in doc:
        raise GlbFault("plain colours carry no images")

    def values(index: int):
        accessor = doc["accessors"][index]
        view = doc["bufferViews"][accessor["bufferView"]]
        code, size = COMPONENTS[accessor["componentType"]]
        width = WIDTHS[accessor["type"]]
        start = view.get("byteOffset", 0) + accessor.get("byteOffset", 0)
        stride = view.get("byteStride", size * width)
        if start % size or view["buffer"] != 0 or view.get("byteOffset", 0) + view["byteLength"] > buffer["byteLength"]:
            raise GlbFault(f"view {view} misplaced")
        end = start + stride * (accessor["count"] - 1) + size * width
        if accessor["count"] < 1 or end > view.get("byteOffset", 0) + view["byteLength"]:
            raise GlbFault(f"accessor {index} runs past its view")
        return [struct.unpack_from(f"<{width}{code}", binary, start + stride * i) for i in range(accessor["count"])]

    for mesh in doc["meshes"]:
        for primitive in mesh["primitives"]:
            if primitive.get("mode", 4) != 4:
                raise GlbFault("only triangle lists")
            attributes = primitive["attributes"]
            position = doc["accessors"][attributes["POSITION"]]
            primitive["positions"] = values(attributes["POSITION"])
            primitive["normals"] = values(attributes["NORMAL"])
            indices = [i for (i,) in values(primitive["indices"])]
            if doc["accessors"][primitive["indices"]]["componentType"] not in (5123, 5125):
                raise GlbFault("indices must be unsigned short or int")
            if position["componentType"] != 5126 or position["type"] != "VEC3":
                raise GlbFault("positions must be float3")
            if len(primitive["normals"]) != len(primitive["positions"]) or len(indices) % 3:
                raise GlbFault("a normal per vertex and whole triangles")
            if any(i >= len(primitive["positions"]) for i in indices):
                raise GlbFault("an index past the vertices")
            for k in range(3):
                # A reader takes the bounds as floats, like the vertices.
                if (min(p[k] for p in primitive["positions"]) != as_float(position["min"][k])
                        or max(p[k] for p in primitive["positions"]) != as_float(position["max"][k])):
                    raise GlbFault(f"min/max along axis {k} differ from the vertices")
            primitive["triangles"] = [tuple(indices[t:t + 3]) for t in range(0, len(indices), 3)]
            material = doc["materials"][primitive["material"]]
            colour = material["pbrMetallicRoughness"]["baseColorFactor"]
            if not all(0.0 <= c <= 1.0 for c in colour) or (colour[3] < 1.0) != (material.get("alphaMode") == "BLEND"):
                raise GlbFault(f"material {material}")
    seen = set()

    def visit(index: int, depth: int):
        if index in seen or depth > 32:
            raise GlbFault("a node twice in the tree")
        seen.add(index)
        node = doc["nodes"][index]
        if not node.get("name"):
            raise GlbFault(f"node {index} has no name")
        for child in node.get("children", []):
            visit(child, depth + 1)

    (scene,) = doc["scenes"]
    for root in scene["nodes"]:
        visit(root, 0)
    if len(seen) != len(doc["nodes"]):
        raise GlbFault("nodes outside the scene")
    return doc


def box_of(doc: dict):
    """(low, high) of every vertex through its nodes' translations (the models carry no other transforms)."""
    low, high = [math.inf] * 3, [-math.inf] * 3

    def visit(index, offset):
        node = doc["nodes"][index]
        assert "rotation" not in node and "scale" not in node, node["name"]
        place = [offset[k] + node.get("translation", [0, 0, 0])[k] for k in range(3)]
        if "mesh" in node:
            for primitive in doc["meshes"][node["mesh"]]["primitives"]:
                for p in primitive["positions"]:
                    for k in range(3):
                        low[k], high[k] = min(low[k], p[k] + place[k]), max(high[k], p[k] + place[k])
        for child in node.get("children", []):
            visit(child, place)

    for root in doc["scenes"][0]["nodes"]:
        visit(root, [0, 0, 0])
    return low, high


def outward_faults(primitive) -> int:
    """Triangles whose winding disagrees with their vertices' normals (they would be lit from behind)."""
    faults = 0
    for a, b, c in primitive["triangles"]:
        pa, pb, pc = (primitive["positions"][i] for i in (a, b, c))
        u = [pb[k] - pa[k] for k in range(3)]
        v = [pc[k] - pa[k] for k in range(3)]
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        if math.sqrt(sum(x * x for x in n)) < 1e-9:
            continue   # a degenerate triangle at a pole faces nowhere
        mean = [sum(primitive["normals"][i][k] for i in (a, b, c)) for k in range(3)]
        if sum(n[k] * mean[k] for k in range(3)) <= 0:
            faults += 1
    return faults


class Solids(unittest.TestCase):
    """Each solid's faces point the way its normals do, and fitting puts a model exactly into a box."""

    SOLIDS = [
        ("box", meshes.box((1.0, 2.0, 3.0), (0.5, 0.0, -1.0))),
        ("cylinder", meshes.cylinder(0.5, 2.0, 8)),
        ("cut cone", meshes.cylinder(0.5, 1.0, 8, 0.2)),
        ("cone", meshes.cone(1.0, 2.0, 6)),
        ("sphere", meshes.uv_sphere((1.0, 0.5, 0.8), 5, 8)),
        ("dome", meshes.uv_sphere(1.0, 3, 8, upper_half=True)),
        ("plane", meshes.plane(2.0, 3.0)),
        ("bipyramid", meshes.bipyramid(0.3, 1.0)),
        ("tapered box", meshes.tapered((1.0, 1.0), (0.2, 0.4), 0.0, 1.0, (0.1, 0.0))),
        ("turned to the front", meshes.along_z(meshes.cone(0.5, 1.0, 6))),
        ("turned to the back", meshes.along_minus_z(meshes.cylinder(0.5, 1.0, 6))),
        ("road band", meshes.ring_strip((10.0, 6.0), 2.0, 24)),
        ("squashed sphere", meshes.uv_sphere(1.0, 4, 8).scaled((2.0, 0.5, 1.0))),
    ]

    def test_every_solid_faces_outwards_with_unit_normals(self):
        for name, geometry in self.SOLIDS:
            with self.subTest(solid=name):
                doc = read_glb(meshes.glb([meshes.Node("Solid", [(geometry, meshes.WHITE)])]))
                (primitive,) = doc["meshes"][0]["primitives"]
                self.assertEqual(outward_faults(primitive), 0)
                for n in primitive["normals"]:
                    self.assertAlmostEqual(math.sqrt(sum(v * v for v in n)), 1.0, places=3)

    def test_a_closed_solid_points_away_from_its_middle(self):
        # Normals and winding could agree and both point inwards; the sphere's middle tells.
        doc = read_glb(meshes.glb([meshes.Node("Ball", [(meshes.uv_sphere(1.0, 4, 8), meshes.WHITE)])]))
        primitive = doc["meshes"][0]["primitives"][0]
        for p, n in zip(primitive["positions"], primitive["normals"]):
            self.assertGreater(sum(p[k] * n[k] for k in range(3)), 0.0)

    def test_fitting_puts_a_nested_model_into_the_box_and_keeps_its_names(self):
        roots = [meshes.Node("Body", [(meshes.box((1, 1, 1)), meshes.WHITE)], (1.0, 0.0, 0.0), [
            meshes.Node("Eye_L", [(meshes.uv_sphere(0.2), meshes.BLACK)], (0.3, 0.4, 0.5))])]
        doc = read_glb(meshes.glb(meshes.fitted(roots, (0.0, 0.9, 0.0), (1.8, 1.8, 1.6))))
        low, high = box_of(doc)
        for k, (centre, size) in enumerate(zip((0.0, 0.9, 0.0), (1.8, 1.8, 1.6))):
            self.assertAlmostEqual(low[k], centre - size / 2, places=3)
            self.assertAlmostEqual(high[k], centre + size / 2, places=3)
        self.assertEqual([n["name"] for n in doc["nodes"]], ["Body", "Eye_L"])

    def test_see_through_colours_blend_and_equal_colours_share_a_material(self):
        parts = [(meshes.box((1, 1, 1)), (1, 0, 0, 1)), (meshes.box((1, 1, 1), (2, 0, 0)), (1, 0, 0, 1)),
                 (meshes.box((1, 1, 1), (4, 0, 0)), (0, 0, 1, 0.4))]
        doc = read_glb(meshes.glb([meshes.Node("Parts", parts)]))
        self.assertEqual([p["material"] for p in doc["meshes"][0]["primitives"]], [0, 0, 1])
        self.assertEqual([m.get("alphaMode", "OPAQUE") for m in doc["materials"]], ["OPAQUE", "BLEND"])

    def test_a_reader_refuses_what_the_writer_must_never_write(self):
        good = meshes.glb([meshes.Node("Solid", [(meshes.box((1, 1, 1)), meshes.WHITE)])])
        doc_end = 20 + struct.unpack_from("<I", good, 12)[0]
        cases = [
            ("cut short", good[:-4]),
            ("wrong magic", b"glTf" + good[4:]),
            ("declared length off", good[:8] + struct.pack("<I", len(good) + 4) + good[12:]),
            ("bin chunk past the end", good[:doc_end] + struct.pack("<I", 1 << 20) + good[doc_end + 4:]),
        ]
        for name, data in cases:
            with self.subTest(case=name):
                with self.assertRaises(GlbFault):
                    read_glb(data)


def archive_of(stored: bytes, scrambled_as=None) -> zipfile.ZipFile:
    offset = pack_content.bundle_offset(scrambled_as) if scrambled_as else 0
    return zipfile.ZipFile(io.BytesIO(stored[offset:]))


def nodes_naming(tree: dict, found: list) -> list:
    """(node, mesh name) of every node in an object tree or scene whose renderer names a mesh."""
    for node in tree.get("roots", []) + tree.get("children", []):
        renderer = node.get("renderer") or {}
        if "mesh" in renderer:
            found.append((node, renderer["mesh"]))
        nodes_naming(node, found)
    return found


class SampleCourseMeshes(unittest.TestCase):
    """Every mesh of the sample course opens, stays small, and fills the box it replaces."""

    @classmethod
    def setUpClass(cls):
        files = make_sample_course.store_files()
        cls.packages = {}   # label -> (manifest, archive files)
        scrambled = {make_sample_course.BUNDLE_FOLDER + make_sample_course.encrypted_path(url): url
                     for url in cls.known_urls()}
        for path, data in files.items():
            if not path.startswith(make_sample_course.BUNDLE_FOLDER):
                continue
            try:
                archive = archive_of(data, scrambled.get(path))
            except zipfile.BadZipFile:
                continue
            with archive:
                contents = {name: archive.read(name) for name in archive.namelist()}
            cls.packages[scrambled.get(path, path)] = (json.loads(contents["manifest.json"]), contents)

    @staticmethod
    def known_urls():
        c = make_sample_course
        return ([c.SCENE_URL, c.VEHICLE_URL, c.CARD_SCENE_URL, c.MONSTER_URL, c.CROW_URL]
                + [url for _id, _name, url, _pos in c.CHARACTERS]
                + [f"monster/{n}.ab" for n in (c.SLIME_BLUE, c.SLIME_RED)]
                + [f"component/{n}.ab" for n in c.PROP_NAMES])

    def test_the_world_battles_and_lessons_carry_meshes(self):
        with_meshes = {label for label, (manifest, _) in self.packages.items()
                       if any(a["type"] == "mesh" for a in manifest["assets"])}
        self.assertLessEqual(set(self.known_urls()), with_meshes)

    def test_every_mesh_opens_and_is_small(self):
        for label, (manifest, contents) in self.packages.items():
            for asset in manifest["assets"]:
                if asset["type"] != "mesh":
                    continue
                with self.subTest(package=label, mesh=asset["name"]):
                    self.assertTrue(asset["file"].endswith(".glb"))
                    doc = read_glb(contents[asset["file"]])
                    primitives = [p for m in doc["meshes"] for p in m["primitives"]]
                    self.assertLessEqual(sum(len(p["triangles"]) for p in primitives), 600)
                    self.assertEqual(sum(outward_faults(p) for p in primitives), 0, "faces lit from behind")

    def test_every_named_mesh_is_in_its_package_and_fills_the_renderer_box(self):
        named = 0
        for label, (manifest, contents) in self.packages.items():
            by_name = {a["name"]: a for a in manifest["assets"]}
            for asset in manifest["assets"]:
                if asset["type"] not in ("template", "scene"):
                    continue
                for node, mesh in nodes_naming(json.loads(contents[asset["file"]]), []):
                    named += 1
                    with self.subTest(package=label, node=node["name"]):
                        self.assertEqual(by_name[mesh]["type"], "mesh")
                        bounds = node["renderer"].get("bounds")
                        if bounds is None:
                            continue
                        low, high = box_of(read_glb(contents[by_name[mesh]["file"]]))
                        for k in range(3):
                            # glTF +x is the game's -x: the box mirrors, so its centre's x does too.
                            centre = -bounds["center"][k] if k == 0 else bounds["center"][k]
                            self.assertAlmostEqual((low[k] + high[k]) / 2, centre, places=2)
                            self.assertAlmostEqual(high[k] - low[k], bounds["size"][k], places=2)
        self.assertGreater(named, 0)


if __name__ == "__main__":
    unittest.main()
