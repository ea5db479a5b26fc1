#!/usr/bin/env python3
"""Builds a content package (docs/ARCHITECTURE.md, "Content packages") from a folder.

The manifest comes from a JSON file (--manifest) or is derived from the
folder's files in name order, with types by file ending. --scramble NAME
puts the junk prefix of the offset rule for NAME in front of the archive, so
the reader finds the zip at bundle_offset(NAME). The offset rule here must
stay identical to engine::ContentPackage::bundleOffset / bundleJunk.

  pack_content.py FOLDER -o OUT.zip [--manifest M.json] [--scramble NAME]
  pack_content.py --offsets NAME...     prints "OFFSET NAME" per line
"""

import argparse
import json
import os
import sys
import zipfile

MINSTD_MODULUS = 2147483647
MINSTD_MULTIPLIER = 48271
TYPES = ("data", "texture", "audio", "template", "scene", "controller", "material", "mesh")
ENDINGS = {
    "texture": (".png", ".jpg", ".jpeg"),
    "audio": (".wav", ".mp3", ".ogg"),
    "mesh": (".glb",),
}
# Fixed entry time, so that the same folder always packs to the same bytes.
ENTRY_TIME = (1980, 1, 1, 0, 0, 0)


class PackError(Exception):
    pass


def fnv1a32(data: bytes) -> int:
    value = 2166136261
    for byte in data:
        value ^= byte
        value = (value * 16777619) & 0xFFFFFFFF
    return value


def minstd(seed: int):
    """The values of std::minstd_rand seeded with `seed`."""
    state = seed % MINSTD_MODULUS
    if state == 0:
        state = 1
    while True:
        state = (state * MINSTD_MULTIPLIER) % MINSTD_MODULUS
        yield state


def bundle_offset(name: str) -> int:
    return 16 + next(minstd(fnv1a32(name.encode("utf-8")))) % 1009


def bundle_junk(name: str) -> bytes:
    values = minstd(fnv1a32(name.encode("utf-8")))
    count = 16 + next(values) % 1009
    return bytes(next(values) & 0xFF for _ in range(count))


def is_safe_path(path: str) -> bool:
    if not path or path.startswith("/") or "\\" in path or ":" in path or "\0" in path:
        return False
    parts = path.split("/")
    return ".." not in parts and "" not in parts


def type_for(relative: str) -> str:
    lower = relative.lower()
    if lower.endswith(".template.json"):
        return "template"
    if lower.endswith(".scene.json"):
        return "scene"
    if lower.endswith(".controller.json"):
        return "controller"
    if lower.endswith(".material.json"):
        return "material"
    if lower.endswith(".json"):
        return "data"
    for kind, endings in ENDINGS.items():
        if lower.endswith(endings):
            return kind
    raise PackError(f"no asset type for the file ending of {relative}")


def asset_name(relative: str, kind: str) -> str:
    lower = relative.lower()
    for suffix in (".template.json", ".scene.json", ".controller.json", ".material.json"):
        if kind in ("template", "scene", "controller", "material") and lower.endswith(suffix):
            return relative[: -len(suffix)]
    return os.path.splitext(relative)[0]


def derive_manifest(folder: str) -> dict:
    files = []
    for root, _dirs, names in os.walk(folder):
        for name in names:
            relative = os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
            if relative != "manifest.json":
                files.append(relative)
    assets = []
    for relative in sorted(files):
        kind = type_for(relative)
        assets.append({"name": asset_name(relative, kind), "type": kind, "file": relative})
    return {"assets": assets}


def check_manifest(manifest, folder: str) -> None:
    if not isinstance(manifest, dict) or not isinstance(manifest.get("assets"), list):
        raise PackError('the manifest needs an "assets" list')
    seen = set()
    for index, asset in enumerate(manifest["assets"]):
        where = f"asset {index}"
        if not isinstance(asset, dict) or not all(isinstance(asset.get(k), str) for k in ("name", "type", "file")):
            raise PackError(f"{where}: needs text name, type and file")
        if not asset["name"] or asset["name"] in seen:
            raise PackError(f"{where}: empty or repeated name {asset['name']!r}")
        seen.add(asset["name"])
        if asset["type"] not in TYPES:
            raise PackError(f"{where}: unknown type {asset['type']!r}")
        if not is_safe_path(asset["file"]) or asset["file"] == "manifest.json":
            raise PackError(f"{where}: unsafe path {asset['file']!r}")
        endings = ENDINGS.get(asset["type"])
        if endings and not asset["file"].lower().endswith(endings):
            raise PackError(f"{where}: {asset['type']} file must end in one of {', '.join(endings)}")
        if "class" in asset and not isinstance(asset["class"], str):
            raise PackError(f"{where}: class must be a text")
        if not os.path.isfile(os.path.join(folder, asset["file"])):
            raise PackError(f"{where}: missing file {asset['file']}")


def pack(folder: str, output: str, manifest=None, scramble=None) -> None:
    if manifest is None:
        manifest = derive_manifest(folder)
    check_manifest(manifest, folder)
    temporary = output + ".part"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED) as archive:
        def add(name: str, data: bytes) -> None:
            info = zipfile.ZipInfo(name, ENTRY_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)

        add("manifest.json", json.dumps(manifest, indent=2, ensure_ascii=False).encode("utf-8"))
        written = set()
        for asset in manifest["assets"]:
            if asset["file"] in written:
                continue
            written.add(asset["file"])
            with open(os.path.join(folder, asset["file"]), "rb") as source:
                add(asset["file"], source.read())
    with open(temporary, "rb") as source:
        body = source.read()
    os.remove(temporary)
    with open(output, "wb") as target:
        if scramble is not None:
            target.write(bundle_junk(scramble))
        target.write(body)


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description="Builds a content package from a folder.")
    parser.add_argument("folder", nargs="?", help="folder holding the asset files")
    parser.add_argument("-o", "--output", help="package file to write")
    parser.add_argument("--manifest", help="JSON manifest; derived from the folder when left out")
    parser.add_argument("--scramble", metavar="NAME", help="put the junk prefix for NAME before the archive")
    parser.add_argument("--offsets", nargs="+", metavar="NAME", help="print the offset rule's value for each NAME")
    args = parser.parse_args(argv)
    if args.offsets:
        for name in args.offsets:
            print(f"{bundle_offset(name)} {name}")
        return 0
    if not args.folder or not args.output:
        parser.error("a folder and -o OUTPUT are needed")
    try:
        manifest = None
        if args.manifest:
            with open(args.manifest, "r", encoding="utf-8") as source:
                manifest = json.load(source)
        pack(args.folder, args.output, manifest, args.scramble)
    except (PackError, OSError, ValueError) as error:
        print(f"pack_content: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
