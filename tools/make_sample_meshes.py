#!/usr/bin/env python3
"""Small low-poly meshes for the sample course, written as binary glTF (".glb").

make_sample_course.py puts them into its content packages so that the course
world, the battles and the lessons show shapes instead of plain boxes. Every
model is a few simple solids in plain colours (no textures), a few hundred
triangles at most, so the store stays small.

A model is a tree of named nodes; each node draws its parts, one solid of one
colour each. Solids are built in glTF's own frame (right-handed, +Y up, +Z the
model's front) with outward faces wound counter-clockwise. The game mirrors x
when it reads a model into its left-handed frame, so the model's front stays
its front but glTF +x becomes the game's left: parts named "_L" sit at +x.

fitted() scales and moves a model so that its box is exactly the box the
template's renderer gives, so a mesh takes the place of its box without
changing the world's scale. The same input always writes the same bytes.
"""

import json
import math
import struct

FLOAT, UNSIGNED_SHORT, UNSIGNED_INT = 5126, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
# Coordinates are rounded to this many decimals before they are stored, so the
# accessors' min/max (written as JSON numbers) are the stored floats exactly.
DECIMALS = 4


class Geometry:
    """Triangles of one solid: positions and normals per vertex, three vertex indices per triangle."""

    def __init__(self, positions=None, normals=None, indices=None):
        self.positions = positions or []
        self.normals = normals or []
        self.indices = indices or []

    def add(self, other: "Geometry") -> "Geometry":
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.indices += [base + i for i in other.indices]
        return self

    def moved(self, offset) -> "Geometry":
        return Geometry([tuple(p[k] + offset[k] for k in range(3)) for p in self.positions],
                        list(self.normals), list(self.indices))

    def scaled(self, factors) -> "Geometry":
        """Scaled per axis; normals follow the inverse scale so lighting stays right."""
        normals = []
        for n in self.normals:
            m = [n[k] / factors[k] for k in range(3)]
            length = math.sqrt(sum(v * v for v in m)) or 1.0
            normals.append(tuple(v / length for v in m))
        return Geometry([tuple(p[k] * factors[k] for k in range(3)) for p in self.positions],
                        normals, list(self.indices))


class Node:
    """A named node of a model: its parts (geometry, RGBA colour) and child nodes, at a translation from its
    parent. rotation (x, y, z, w) and scale are written as given; fitted() needs them left out."""

    def __init__(self, name: str, parts=(), translation=(0.0, 0.0, 0.0), children=(), rotation=None, scale=None):
        self.name = name
        self.parts = list(parts)
        self.translation = tuple(translation)
        self.children = list(children)
        self.rotation = rotation
        self.scale = scale


# ---- solids -----------------------------------------------------------------

def _quad(geometry: Geometry, corners, normal) -> None:
    """Corners counter-clockwise as seen from the side the normal points to."""
    base = len(geometry.positions)
    geometry.positions += [tuple(c) for c in corners]
    geometry.normals += [tuple(normal)] * 4
    geometry.indices += [base, base + 1, base + 2, base, base + 2, base + 3]


def box(size, center=(0.0, 0.0, 0.0)) -> Geometry:
    """A box with flat faces."""
    hx, hy, hz = (s / 2.0 for s in size)
    cx, cy, cz = center
    g = Geometry()
    for axis in range(3):
        for sign in (1.0, -1.0):
            normal = [0.0, 0.0, 0.0]
            normal[axis] = sign
            # Two axes spanning the face, ordered so that u x v points along the normal.
            u_axis, v_axis = (axis + 1) % 3, (axis + 2) % 3
            if sign < 0:
                u_axis, v_axis = v_axis, u_axis
            half = (hx, hy, hz)
            corners = []
            for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis] = sign * half[axis]
                p[u_axis] = du * half[u_axis]
                p[v_axis] = dv * half[v_axis]
                corners.append((p[0] + cx, p[1] + cy, p[2] + cz))
            _quad(g, corners, normal)
    return g


def _disc(g: Geometry, radius: float, y: float, segments: int, up: bool, depth_radius=None) -> None:
    """A flat round (or, with depth_radius along z, oval) cap facing up or down."""
    along_z = radius if depth_radius is None else depth_radius
    base = len(g.positions)
    normal = (0.0, 1.0 if up else -1.0, 0.0)
    g.positions.append((0.0, y, 0.0))
    g.normals.append(normal)
    for i in range(segments):
        a = 2.0 * math.pi * i / segments
        g.positions.append((radius * math.sin(a), y, along_z * math.cos(a)))
        g.normals.append(normal)
    for i in range(segments):
        j = (i + 1) % segments
        # Angles run from +z towards +x, which is clockwise seen from above.
        g.indices += [base, base + 1 + i, base + 1 + j] if up else [base, base + 1 + j, base + 1 + i]


def cylinder(radius: float, height: float, segments: int = 10, top_radius=None) -> Geometry:
    """An upright cylinder (or a cut cone when top_radius differs) standing on y = 0, with smooth sides."""
    top = radius if top_radius is None else top_radius
    g = Geometry()
    slope = (radius - top) / height
    for i in range(segments + 1):
        a = 2.0 * math.pi * (i % segments) / segments
        s, c = math.sin(a), math.cos(a)
        length = math.sqrt(1.0 + slope * slope)
        normal = (s / length, slope / length, c / length)
        g.positions += [(radius * s, 0.0, radius * c), (top * s, height, top * c)]
        g.normals += [normal, normal]
    for i in range(segments):
        b, t, b2, t2 = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
        g.indices += [b, b2, t2, b, t2, t]
    _disc(g, radius, 0.0, segments, up=False)
    if top > 0.0:
        _disc(g, top, height, segments, up=True)
    return g


def cone(radius: float, height: float, segments: int = 10) -> Geometry:
    """An upright cone on y = 0 with its point at the top."""
    g = Geometry()
    slope = radius / height
    length = math.sqrt(1.0 + slope * slope)
    for i in range(segments):
        a0 = 2.0 * math.pi * i / segments
        a1 = 2.0 * math.pi * (i + 1) / segments
        middle = (a0 + a1) / 2.0
        base = len(g.positions)
        for a in (a0, a1):
            g.positions.append((radius * math.sin(a), 0.0, radius * math.cos(a)))
            g.normals.append((math.sin(a) / length, slope / length, math.cos(a) / length))
        g.positions.append((0.0, height, 0.0))
        g.normals.append((math.sin(middle) / length, slope / length, math.cos(middle) / length))
        g.indices += [base, base + 1, base + 2]
    _disc(g, radius, 0.0, segments, up=False)
    return g


def uv_sphere(radii, rings: int = 6, segments: int = 10, upper_half: bool = False) -> Geometry:
    """An ellipsoid round the origin with half-axes `radii`; with upper_half only its dome above y = 0,
    closed by a flat bottom."""
    rx, ry, rz = radii if isinstance(radii, (tuple, list)) else (radii, radii, radii)
    g = Geometry()
    start = math.pi / 2.0 if upper_half else math.pi
    for ring in range(rings + 1):
        polar = start * ring / rings   # 0 at the top
        for i in range(segments + 1):
            a = 2.0 * math.pi * (i % segments) / segments
            unit = (math.sin(polar) * math.sin(a), math.cos(polar), math.sin(polar) * math.cos(a))
            g.positions.append((rx * unit[0], ry * unit[1], rz * unit[2]))
            n = (unit[0] / rx, unit[1] / ry, unit[2] / rz)
            length = math.sqrt(sum(v * v for v in n))
            g.normals.append(tuple(v / length for v in n))
    row = segments + 1
    for ring in range(rings):
        for i in range(segments):
            a, b = ring * row + i, ring * row + i + 1
            c, d = a + row, b + row
            if ring > 0:
                g.indices += [a, c, b]
            if ring < rings - 1 or upper_half:
                g.indices += [b, c, d]
    if upper_half:
        _disc(g, rx, 0.0, segments, up=False, depth_radius=rz)
    return g


def plane(width: float, depth: float, y: float = 0.0) -> Geometry:
    """A flat rectangle facing up, centred on the y axis."""
    g = Geometry()
    hx, hz = width / 2.0, depth / 2.0
    _quad(g, [(-hx, y, hz), (hx, y, hz), (hx, y, -hz), (-hx, y, -hz)], (0.0, 1.0, 0.0))
    return g


def bipyramid(radius: float, height: float, sides: int = 6) -> Geometry:
    """A crystal: two pyramids base to base, its middle at height / 2, with flat faces."""
    g = Geometry()
    middle = height / 2.0
    for i in range(sides):
        a0, a1 = 2.0 * math.pi * i / sides, 2.0 * math.pi * (i + 1) / sides
        p0 = (radius * math.sin(a0), middle, radius * math.cos(a0))
        p1 = (radius * math.sin(a1), middle, radius * math.cos(a1))
        for tip, order in (((0.0, height, 0.0), (0, 1, 2)), ((0.0, 0.0, 0.0), (0, 2, 1))):
            corners = [p0, p1, tip]
            tri = [corners[k] for k in order]
            normal = _face_normal(*tri)
            base = len(g.positions)
            g.positions += tri
            g.normals += [normal] * 3
            g.indices += [base, base + 1, base + 2]
    return g


def _face_normal(a, b, c):
    u = [b[k] - a[k] for k in range(3)]
    v = [c[k] - a[k] for k in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    return tuple(x / length for x in n)


def ring_strip(radii, width: float, segments: int, y: float = 0.0) -> Geometry:
    """A flat band facing up along an ellipse with half-widths `radii` (x, z): the road round the park."""
    a, b = radii
    g = Geometry()
    for i in range(segments + 1):
        t = 2.0 * math.pi * (i % segments) / segments
        x, z = a * math.cos(t), b * math.sin(t)
        out = (x / (a * a), z / (b * b))
        length = math.hypot(*out)
        ox, oz = out[0] / length * width / 2.0, out[1] / length * width / 2.0
        g.positions += [(x - ox, y, z - oz), (x + ox, y, z + oz)]
        g.normals += [(0.0, 1.0, 0.0)] * 2
    for i in range(segments):
        inner, outer, inner2, outer2 = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
        # The angle runs from +x towards +z, counter-clockwise seen from below: wind the other way.
        g.indices += [inner, inner2, outer2, inner, outer2, outer]
    return g


# ---- models -----------------------------------------------------------------

def _walk(node: Node, offset):
    """Every (geometry, place of its node) of the tree, the node's place summed from the root."""
    place = tuple(offset[k] + node.translation[k] for k in range(3))
    for geometry, _colour in node.parts:
        yield geometry, place
    for child in node.children:
        yield from _walk(child, place)


def model_box(roots):
    """(low, high) corners of everything the model draws, in its root space."""
    low, high = [math.inf] * 3, [-math.inf] * 3
    for root in roots:
        for geometry, place in _walk(root, (0.0, 0.0, 0.0)):
            for p in geometry.positions:
                for k in range(3):
                    low[k] = min(low[k], p[k] + place[k])
                    high[k] = max(high[k], p[k] + place[k])
    return low, high


def fitted(roots, center, size):
    """The model scaled per axis and moved so that the game, reading it, finds its box to be the box
    (center, size) of the game's frame (its x mirrored here)."""
    center = (-center[0], center[1], center[2])
    low, high = model_box(roots)
    factors = [size[k] / (high[k] - low[k]) if high[k] > low[k] else 1.0 for k in range(3)]
    middle = [(low[k] + high[k]) / 2.0 for k in range(3)]

    def scale_node(node: Node, is_root: bool) -> Node:
        if node.rotation is not None or node.scale is not None:
            raise ValueError(f"{node.name}: only translated nodes can be fitted")
        t = [node.translation[k] * factors[k] for k in range(3)]
        if is_root:
            t = [t[k] - middle[k] * factors[k] + center[k] for k in range(3)]
        return Node(node.name, [(g.scaled(factors), colour) for g, colour in node.parts], t,
                    [scale_node(child, False) for child in node.children])

    return [scale_node(root, True) for root in roots]


# ---- the glTF writer ----------------------------------------------------------

def _rounded(values):
    return [round(v, DECIMALS) + 0.0 for v in values]


def glb(roots) -> bytes:
    """The binary glTF of a model: one buffer, one mesh per node that draws, one primitive per part, one
    material per distinct colour (see-through when its alpha is below 1)."""
    document = {"asset": {"version": "2.0", "generator": "make_sample_meshes"}, "scene": 0,
                "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "materials": [],
                "accessors": [], "bufferViews": [], "buffers": []}
    binary = bytearray()
    colours = {}

    def view(data: bytes, target: int) -> int:
        while len(binary) % 4:
            binary.append(0)
        document["bufferViews"].append({"buffer": 0, "byteOffset": len(binary), "byteLength": len(data),
                                        "target": target})
        binary.extend(data)
        return len(document["bufferViews"]) - 1

    def accessor(entry: dict) -> int:
        document["accessors"].append(entry)
        return len(document["accessors"]) - 1

    def material(colour) -> int:
        key = tuple(round(c, 4) for c in colour)
        if key not in colours:
            entry = {"name": f"colour{len(colours)}",
                     "pbrMetallicRoughness": {"baseColorFactor": list(key), "metallicFactor": 0.0,
                                              "roughnessFactor": 0.9}}
            if key[3] < 1.0:
                entry["alphaMode"] = "BLEND"
            document["materials"].append(entry)
            colours[key] = len(document["materials"]) - 1
        return colours[key]

    def primitive(geometry: Geometry, colour) -> dict:
        positions = [_rounded(p) for p in geometry.positions]
        normals = [_rounded(n) for n in geometry.normals]
        count = len(positions)
        if count == 0 or len(normals) != count or len(geometry.indices) % 3:
            raise ValueError("a part needs vertices, a normal each and whole triangles")
        position_view = view(b"".join(struct.pack("<3f", *p) for p in positions), ARRAY_BUFFER)
        normal_view = view(b"".join(struct.pack("<3f", *n) for n in normals), ARRAY_BUFFER)
        wide = count > 0xFFFF
        index_bytes = struct.pack(f"<{len(geometry.indices)}{'I' if wide else 'H'}", *geometry.indices)
        index_view = view(index_bytes, ELEMENT_ARRAY_BUFFER)
        position = accessor({"bufferView": position_view, "componentType": FLOAT, "count": count, "type": "VEC3",
                             "min": [min(p[k] for p in positions) for k in range(3)],
                             "max": [max(p[k] for p in positions) for k in range(3)]})
        normal = accessor({"bufferView": normal_view, "componentType": FLOAT, "count": count, "type": "VEC3"})
        indices = accessor({"bufferView": index_view, "componentType": UNSIGNED_INT if wide else UNSIGNED_SHORT,
                            "count": len(geometry.indices), "type": "SCALAR"})
        return {"attributes": {"POSITION": position, "NORMAL": normal}, "indices": indices,
                "material": material(colour), "mode": 4}

    def add_node(node: Node) -> int:
        index = len(document["nodes"])
        entry = {"name": node.name}
        document["nodes"].append(entry)
        if any(node.translation):
            entry["translation"] = _rounded(node.translation)
        if node.rotation is not None:
            entry["rotation"] = list(node.rotation)
        if node.scale is not None:
            entry["scale"] = list(node.scale)
        if node.parts:
            document["meshes"].append({"name": node.name,
                                       "primitives": [primitive(g, colour) for g, colour in node.parts]})
            entry["mesh"] = len(document["meshes"]) - 1
        if node.children:
            entry["children"] = [add_node(child) for child in node.children]
        return index

    document["scenes"][0]["nodes"] = [add_node(root) for root in roots]
    while len(binary) % 4:
        binary.append(0)
    document["buffers"].append({"byteLength": len(binary)})
    text = json.dumps(document, separators=(",", ":")).encode("utf-8")
    text += b" " * (-len(text) % 4)
    total = 12 + 8 + len(text) + 8 + len(binary)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text
            + struct.pack("<I4s", len(binary), b"BIN\x00") + bytes(binary))


def triangle_count(roots) -> int:
    return sum(len(g.indices) // 3 for root in roots for g, _place in _walk(root, (0.0, 0.0, 0.0)))


# ---- more solids ----------------------------------------------------------------

def hexahedron(corners) -> Geometry:
    """Six flat faces through eight corners given as the bottom four then the top four, each four
    counter-clockwise seen from above; for boxes that taper or lean."""
    b, t = corners[:4], corners[4:]
    g = Geometry()
    faces = [[b[0], b[3], b[2], b[1]], [t[0], t[1], t[2], t[3]]]
    for i in range(4):
        j = (i + 1) % 4
        faces.append([b[i], b[j], t[j], t[i]])
    for face in faces:
        _quad(g, face, _face_normal(face[0], face[1], face[2]))
    return g


def tapered(low_size, high_size, low_y: float, high_y: float, shift=(0.0, 0.0)) -> Geometry:
    """A box whose top (low_size, high_size: x and z widths) differs from its bottom; the top shifted by
    `shift` in x and z."""
    def square(size, y, dx=0.0, dz=0.0):
        hx, hz = size[0] / 2.0, size[1] / 2.0
        # Counter-clockwise seen from above in a right-handed frame with y up: +x towards -z.
        return [(-hx + dx, y, hz + dz), (hx + dx, y, hz + dz), (hx + dx, y, -hz + dz), (-hx + dx, y, -hz + dz)]
    return hexahedron(square(low_size, low_y) + square(high_size, high_y, *shift))


def along_z(g: Geometry) -> Geometry:
    """An upright solid turned a quarter about x, so that what pointed up (+y) points to the front (+z)."""
    return Geometry([(x, -z, y) for x, y, z in g.positions], [(x, -z, y) for x, y, z in g.normals], list(g.indices))


def along_minus_z(g: Geometry) -> Geometry:
    """An upright solid turned so that what pointed up points to the back (-z)."""
    return Geometry([(x, z, -y) for x, y, z in g.positions], [(x, z, -y) for x, y, z in g.normals], list(g.indices))


# ---- the sample course's models ---------------------------------------------------

# The parts' colours, RGBA from 0 to 1.
WHITE, BLACK = (1.0, 1.0, 1.0, 1.0), (0.08, 0.08, 0.1, 1.0)
LEAF, DARK_LEAF, BARK = (0.3, 0.62, 0.25, 1.0), (0.18, 0.45, 0.2, 1.0), (0.45, 0.3, 0.18, 1.0)
STONE, WATER, WOOD = (0.72, 0.72, 0.7, 1.0), (0.35, 0.62, 0.9, 1.0), (0.62, 0.42, 0.24, 1.0)
SKIN = (1.0, 0.82, 0.66, 1.0)
SLIME_COLOURS = {"green": (0.35, 0.8, 0.3, 1.0), "blue": (0.3, 0.55, 0.95, 1.0), "red": (0.92, 0.32, 0.3, 1.0)}
MUSHROOM_CAPS = [(0.88, 0.2, 0.18, 1.0), (0.6, 0.38, 0.22, 1.0), (0.62, 0.3, 0.75, 1.0), (0.95, 0.55, 0.15, 1.0),
                 (0.95, 0.82, 0.2, 1.0), (0.3, 0.5, 0.9, 1.0)]
CRYSTAL_COLOURS = [(0.4, 0.9, 0.95, 1.0), (0.95, 0.5, 0.8, 1.0), (0.65, 0.45, 0.95, 1.0)]
GATOR, GATOR_DARK, GATOR_BELLY = (0.3, 0.6, 0.25, 1.0), (0.2, 0.42, 0.18, 1.0), (0.78, 0.82, 0.5, 1.0)
STEEL = (0.4, 0.42, 0.46, 1.0)


def _eye(name: str, x: float, y: float, z: float, radius: float) -> Node:
    """A white eye with a black pupil looking to the front."""
    return Node(name, [(uv_sphere(radius, 4, 8), WHITE),
                       (uv_sphere(radius * 0.5, 3, 6).moved((0.0, 0.0, radius * 0.7)), BLACK)], (x, y, z))


def slime(colour, center, size) -> bytes:
    """A blob with two eyes and a mouth on its front."""
    blob = uv_sphere((0.9, 0.8, 0.8), 6, 12).moved((0.0, 0.8, 0.0))
    roots = [Node("Slime", [(blob, colour)], children=[
        _eye("Eye_L", 0.3, 1.15, 0.62, 0.17), _eye("Eye_R", -0.3, 1.15, 0.62, 0.17),
        Node("Mouth", [(box((0.36, 0.08, 0.08)), BLACK)], (0.0, 0.72, 0.76))])]
    return glb(fitted(roots, center, size))


def shield(center, size) -> bytes:
    """A see-through bubble."""
    return glb(fitted([Node("Bubble", [(uv_sphere(1.0, 6, 12), (0.55, 0.85, 1.0, 0.35))])], center, size))


def alligator_body(center, size) -> bytes:
    """A long low back on four stubby legs, with a ridge of scales along it."""
    parts = [(box((1.6, 0.6, 3.2), (0.0, 0.6, 0.0)), GATOR), (box((1.4, 0.12, 3.0), (0.0, 0.26, 0.0)), GATOR_BELLY)]
    for z in (-1.0, -0.4, 0.2, 0.8):
        parts.append((cone(0.14, 0.25, 4).moved((0.0, 0.9, z)), GATOR_DARK))
    legs = [Node(f"Leg_{side}{end}", [(box((0.36, 0.4, 0.44), (0.0, 0.2, 0.0)), GATOR_DARK)], (x, 0.0, z))
            for side, x in (("L", 0.85), ("R", -0.85)) for end, z in (("F", 1.0), ("B", -1.0))]
    return glb(fitted([Node("Back", parts, children=legs)], center, size))


def alligator_head(center, size) -> bytes:
    """A flat snout with a row of teeth and two eyes on top."""
    parts = [(tapered((1.4, 0.6), (1.2, 0.5), 0.0, 0.35), GATOR),
             (tapered((1.1, 0.7), (0.9, 0.6), 0.0, 0.25).moved((0.0, 0.0, 0.6)), GATOR),
             (box((0.95, 0.05, 0.05), (0.0, 0.02, 0.96)), WHITE)]
    roots = [Node("Snout", parts, children=[_eye("Eye_L", 0.35, 0.42, 0.0, 0.14),
                                            _eye("Eye_R", -0.35, 0.42, 0.0, 0.14)])]
    return glb(fitted(roots, center, size))


def alligator_tail(center, size) -> bytes:
    """A tail tapering to the back."""
    tail = along_minus_z(tapered((0.8, 0.4), (0.12, 0.1), 0.0, 1.6))
    return glb(fitted([Node("Tail", [(tail, GATOR)])], center, size))


def alligator_cannon(center, size) -> bytes:
    """A barrel on a squat mount, pointing to the front."""
    parts = [(box((0.3, 0.14, 0.3), (0.0, -0.08, 0.0)), STEEL),
             (along_z(cylinder(0.09, 0.8, 8)).moved((0.0, 0.04, -0.2)), BLACK)]
    return glb(fitted([Node("Barrel", parts)], center, size))


def alligator_wreck(center, size) -> bytes:
    """The beaten alligator: a flattened grey body with loose plates."""
    grey = (0.45, 0.5, 0.42, 1.0)
    parts = [(box((2.0, 0.35, 3.4), (0.0, 0.18, 0.0)), grey),
             (tapered((0.6, 0.5), (0.4, 0.4), 0.35, 0.6, (0.1, 0.05)).moved((0.4, 0.0, 0.8)), GATOR_DARK),
             (tapered((0.5, 0.7), (0.3, 0.5), 0.35, 0.55, (-0.1, 0.0)).moved((-0.5, 0.0, -0.9)), STEEL)]
    return glb(fitted([Node("Wreck", parts)], center, size))


def park_ground(center, size, road_radii, road_width: float, segments: int) -> bytes:
    """The lawn under the lap and the road round it, just above the grass. The lawn gives the box, so the
    road keeps its own size: fitting scales by one."""
    roots = [Node("Lawn", [(plane(size[0], size[2]), (0.45, 0.72, 0.35, 1.0))]),
             Node("Road", [(ring_strip(road_radii, road_width, segments, size[1]), (0.62, 0.56, 0.48, 1.0))])]
    return glb(fitted(roots, center, size))


def fountain(center, size) -> bytes:
    """A round stone basin of water with a bowl on a column in its middle."""
    roots = [Node("Basin", [(cylinder(3.0, 0.6, 16), STONE), (cylinder(2.6, 0.62, 16), WATER)], children=[
        Node("Column", [(cylinder(0.3, 1.0, 8), STONE), (cylinder(0.8, 0.2, 10, 0.9).moved((0.0, 1.0, 0.0)), STONE)])])]
    return glb(fitted(roots, center, size))


def pine_tree(center, size) -> bytes:
    """A trunk under two cones of needles."""
    roots = [Node("Trunk", [(cylinder(0.3, 2.2, 8), BARK)], children=[
        Node("Crown", [(cone(1.5, 2.6, 10).moved((0.0, 1.6, 0.0)), DARK_LEAF),
                       (cone(1.1, 2.2, 10).moved((0.0, 3.4, 0.0)), DARK_LEAF)])])]
    return glb(fitted(roots, center, size))


def round_tree(center, size) -> bytes:
    """A trunk under a round crown."""
    roots = [Node("Trunk", [(cylinder(0.25, 2.4, 8), BARK)], children=[
        Node("Crown", [(uv_sphere(1.5, 5, 10).moved((0.0, 3.6, 0.0)), LEAF)])])]
    return glb(fitted(roots, center, size))


def bench(center, size) -> bytes:
    """A wooden seat and backrest on four dark legs."""
    legs = [(box((0.08, 0.45, 0.08), (x, 0.225, z)), BLACK) for x in (-0.9, 0.9) for z in (-0.2, 0.2)]
    roots = [Node("Seat", [(box((2.0, 0.08, 0.5), (0.0, 0.45, 0.05)), WOOD),
                           (box((2.0, 0.3, 0.06), (0.0, 0.65, -0.27)), WOOD)] + legs)]
    return glb(fitted(roots, center, size))


def mushroom_stem(center, size) -> bytes:
    return glb(fitted([Node("Stalk", [(cylinder(0.15, 1.0, 8, 0.12), (0.96, 0.92, 0.82, 1.0))])], center, size))


def mushroom_cap(colour, center, size) -> bytes:
    """A dome with three white spots."""
    spots = [(box((0.14, 0.06, 0.14), (x, y, z)), WHITE) for x, y, z in ((0.0, 0.39, 0.0), (0.3, 0.22, 0.2),
                                                                      (-0.25, 0.25, -0.2))]
    return glb(fitted([Node("Dome", [(uv_sphere((0.5, 0.4, 0.5), 3, 10, upper_half=True), colour)] + spots)],
                      center, size))


def crystal(colour, center, size) -> bytes:
    return glb(fitted([Node("Gem", [(bipyramid(0.25, 1.0, 6), colour)])], center, size))


def crow_body(center, size) -> bytes:
    """A black bird's body with a yellow beak to the front."""
    parts = [(uv_sphere((0.2, 0.1, 0.26), 4, 8), BLACK),
             (along_z(cone(0.04, 0.1, 4)).moved((0.0, 0.02, 0.24)), (0.95, 0.75, 0.2, 1.0))]
    return glb(fitted([Node("Bird", parts)], center, size))


def crow_wings(center, size) -> bytes:
    """Two flat wings tapering to their tips."""
    def wing(sign):
        # A tapered slab stood up along y, laid flat with its tip `sign` to the side: (x, y, z) -> (sign y, x, z).
        source = tapered((0.05, 0.3), (0.02, 0.12), 0.0, 0.6)
        slab = Geometry([(y * sign, x, z) for x, y, z in source.positions],
                        [(y * sign, x, z) for x, y, z in source.normals], list(source.indices))
        if sign > 0:
            # Swapping two axes alone mirrors the solid: turn its triangles round to keep its faces outward.
            slab.indices = [i for k in range(0, len(source.indices), 3)
                            for i in (source.indices[k], source.indices[k + 2], source.indices[k + 1])]
        return slab
    return glb(fitted([Node("Wing_L", [(wing(1.0), BLACK)]), Node("Wing_R", [(wing(-1.0), BLACK)])], center, size))


def character(shirt, trousers, hair, center, size) -> bytes:
    """A standing child: legs, a shirt with arms, a round face and hair. The names stay clear of the rig's
    bone names (Head, Spine, hands and feet), which the lessons find by name."""
    legs = [(box((0.12, 0.75, 0.14), (x, 0.375, 0.0)), trousers) for x in (0.08, -0.08)]
    arms = [(box((0.07, 0.5, 0.09), (x, 1.0, 0.0)), shirt) for x in (0.21, -0.21)]
    hands = [(box((0.07, 0.08, 0.08), (x, 0.71, 0.0)), SKIN) for x in (0.21, -0.21)]
    roots = [Node("Legs", legs, children=[
        Node("Torso", [(box((0.34, 0.52, 0.2), (0.0, 1.0, 0.0)), shirt)]),
        Node("Arms", arms + hands),
        Node("Face", [(uv_sphere(0.15, 5, 10).moved((0.0, 1.42, 0.0)), SKIN),
                      (box((0.04, 0.04, 0.02), (0.05, 1.45, 0.145)), BLACK),
                      (box((0.04, 0.04, 0.02), (-0.05, 1.45, 0.145)), BLACK)]),
        Node("Hair", [(uv_sphere((0.16, 0.1, 0.16), 3, 10, upper_half=True).moved((0.0, 1.5, -0.01)), hair)])])]
    return glb(fitted(roots, center, size))


def lesson_lawn(center, size) -> bytes:
    return glb(fitted([Node("Grass", [(plane(1.0, 1.0), (0.45, 0.72, 0.35, 1.0))])], center, size))


def stage(center, size) -> bytes:
    """A low round wooden floor the characters stand on."""
    return glb(fitted([Node("Boards", [(cylinder(1.0, 1.0, 16), WOOD)])], center, size))


def wall_panel(center, size) -> bytes:
    """A brick wall with a stone top, behind the screen that shows the lessons' videos."""
    roots = [Node("Bricks", [(box((4.0, 2.9, 0.2), (0.0, 1.45, 0.0)), (0.74, 0.38, 0.3, 1.0)),
                             (box((4.2, 0.12, 0.26), (0.0, 2.96, 0.0)), STONE)])]
    return glb(fitted(roots, center, size))


# ---- the game's built-in meshes -------------------------------------------------
#
# Written into the app's assets folder (assets/Meshes/<name>.glb) and
# committed, like the built-in sounds: templates made without a content
# package (the word cards' monsters) name them by file name. Each is fitted to
# the collider box of the template that shows it, so a tap on the drawn figure
# lands on its collider.

WORD_MONSTER_BOX = ((0.0, 1.0, 0.0), (1.6, 2.0, 1.2))   # the word monsters' collider box
WORD_MONSTER_COLOURS = {
    "WordMonster": (0.62, 0.4, 0.88, 1.0),             # the reading card's monster: violet
    "WordMonsterFillBlank": (0.96, 0.6, 0.22, 1.0),    # the spelling card's: orange
    "WordMonsterTranslation": (0.25, 0.72, 0.7, 1.0),  # the translation card's: teal
}


def word_monster(colour, center, size) -> bytes:
    """A round furry card monster on two feet: big eyes and a wide mouth on its front, two horns on top.
    Parts of one colour share one solid, so the file stays a few kilobytes."""
    horn = (0.98, 0.92, 0.7, 1.0)
    body = uv_sphere((0.8, 0.78, 0.6), 5, 10).moved((0.0, 0.95, 0.0))
    for x in (0.34, -0.34):
        body.add(uv_sphere((0.2, 0.12, 0.26), 2, 6, upper_half=True).moved((x, 0.0, 0.12)))
    whites, pupils, horns = Geometry(), Geometry(), Geometry()
    for x in (0.28, -0.28):
        whites.add(uv_sphere(0.2, 3, 8).moved((x, 1.2, 0.48)))
        pupils.add(uv_sphere(0.1, 2, 6).moved((x, 1.2, 0.62)))
        horns.add(cone(0.12, 0.34, 5).moved((x * 1.2, 1.66, 0.0)))
    teeth = box((0.1, 0.1, 0.06), (0.12, -0.07, 0.02)).add(box((0.1, 0.1, 0.06), (-0.12, -0.07, 0.02)))
    roots = [Node("Body", [(body, colour)], children=[
        Node("Eyes", [(whites, WHITE), (pupils, BLACK)]),
        Node("Mouth", [(box((0.5, 0.1, 0.1)), BLACK), (teeth, WHITE)], (0.0, 0.72, 0.56)),
        Node("Horns", [(horns, horn)])])]
    return glb(fitted(roots, center, size))


def builtin_meshes():
    """The built-in meshes by file name under the assets' Meshes folder."""
    center, size = WORD_MONSTER_BOX
    return {f"{name}.glb": word_monster(colour, center, size) for name, colour in WORD_MONSTER_COLOURS.items()}


def main():
    import argparse
    import os
    parser = argparse.ArgumentParser(description="Writes the game's built-in meshes (the sample course's "
                                                 "meshes are written by make_sample_course.py).")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--builtin", metavar="MESHES_DIR", default=os.path.join(here, "..", "assets", "Meshes"),
                        help="the folder the built-in meshes are written to (default: assets/Meshes)")
    args = parser.parse_args()
    os.makedirs(args.builtin, exist_ok=True)
    for name, data in builtin_meshes().items():
        with open(os.path.join(args.builtin, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
