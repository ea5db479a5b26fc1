#!/usr/bin/env python3
"""Tests of tools/gen_ui_bindings.py: what it writes, what --check reports,
and the descriptions it refuses. Runs the tool as a program on descriptions
written to a temporary folder."""

import copy
import json
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "gen_ui_bindings.py")


def item(name, cls=None, **keys):
    d = {"id": keys.pop("id", name.lower()[:4] or "x"), "name": name}
    if cls:
        d["class"] = cls
    d.update(keys)
    return d


# Two packages: Shop nests an item of Deck by package and name, and one by address.
DECK = {"package": "Deck", "id": "dk00", "items": [
    item("Card", "UI_Card", id="c0",
         controllers=[{"name": "c1", "pages": ["a", "b"], "field": "c1"}],
         children=[{"name": "c1", "kind": "button", "field": "c1_2"},
                   {"name": "Title", "kind": "text", "field": "Title", "text": "x"},
                   {"name": "deco", "kind": "image"}],
         transitions=[{"name": "t0", "duration": 0.2, "field": "t0"}]),
    item("Plain", id="p0", children=[{"name": "Text", "kind": "text"}]),
]}
SHOP = {"package": "Shop", "id": "sh00", "items": [
    item("Stall", "UI_Stall", id="s1",
         bindOrder=["t0", "Card", "Back"],
         children=[{"name": "Card", "src": "Deck/Card", "field": "Card", "class": "UI_Card"},
                   {"name": "Back", "src": "ui://dk00p0", "field": "Back"}],
         transitions=[{"name": "t0", "duration": 0.3, "field": "t0"}]),
    item("Quote", "UI_Quote", id="s0",
         children=[{"name": 'say "hi"\\', "kind": "text", "field": "Say"}]),
]}


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.out = os.path.join(self.dir.name, "out")
        # Picture items name files under this folder (--assets).
        self.assets = os.path.join(self.dir.name, "assets")
        os.makedirs(os.path.join(self.assets, "ui", "pictures"))
        with open(os.path.join(self.assets, "ui", "pictures", "star.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")

    def write(self, name, description):
        path = os.path.join(self.dir.name, name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(description, f, ensure_ascii=False)
        return path

    def run_tool(self, inputs, *extra, out=None):
        args = [sys.executable, TOOL, "--out", out or self.out, "--assets", self.assets]
        for path in inputs:
            args += ["--input", path]
        return subprocess.run(args + list(extra), capture_output=True, text=True, encoding="utf-8")

    def generate(self, inputs, **kw):
        result = self.run_tool(inputs, **kw)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def files(self, out=None):
        out = out or self.out
        found = {}
        for folder, _, names in os.walk(out):
            for n in names:
                path = os.path.join(folder, n)
                with open(path, encoding="utf-8") as f:
                    found[os.path.relpath(path, out)] = f.read()
        return found

    def test_writes_classes_binders_and_cmake_list(self):
        self.generate([self.write("Deck", DECK), self.write("Shop", SHOP)])
        files = self.files()
        self.assertEqual(sorted(files), ["CMakeLists.txt", "Deck/DeckBinder.cpp", "Deck/DeckBinder.h",
                                         "Deck/UI_Card.h", "Shop/ShopBinder.cpp", "Shop/ShopBinder.h",
                                         "Shop/UI_Quote.h", "Shop/UI_Stall.h"])
        card = files["Deck/UI_Card.h"]
        # Controllers, then children, then transitions; unbound members get no field.
        self.assertIn("  gui::Controller* c1 = nullptr;\n  gui::UIButton* c1_2 = nullptr;\n"
                      "  gui::UIText* Title = nullptr;\n  gui::Transition* t0 = nullptr;\n", card)
        self.assertNotIn("deco", card)
        self.assertIn('    c1_2 = gui::bindChild<gui::UIButton>(*this, "c1");\n', card)
        self.assertIn('static constexpr const char* URL = "ui://dk00c0";', card)
        stall = files["Shop/UI_Stall.h"]
        # An explicit order; a nested item of another package as its class, one without a class as its kind.
        self.assertIn("  gui::Transition* t0 = nullptr;\n  ::Deck::UI_Card* Card = nullptr;\n"
                      "  gui::UIComponent* Back = nullptr;\n", stall)
        self.assertIn('#include "../Deck/UI_Card.h"', stall)
        self.assertIn('Say = gui::bindChild<gui::UIText>(*this, "say \\"hi\\"\\\\");', files["Shop/UI_Quote.h"])
        binder = files["Shop/ShopBinder.cpp"]
        self.assertLess(binder.index("<UI_Quote>(UI_Quote::URL)"), binder.index("<UI_Stall>(UI_Stall::URL)"),
                        "registrations go in ascending order of address")
        self.assertIn("target_sources(game PRIVATE\n  Deck/DeckBinder.cpp\n  Shop/ShopBinder.cpp\n)\n",
                      files["CMakeLists.txt"])

    def test_output_does_not_depend_on_input_order(self):
        deck, shop = self.write("Deck", DECK), self.write("Shop", SHOP)
        self.generate([deck, shop])
        other = os.path.join(self.dir.name, "other")
        self.generate([shop, deck], out=other)
        self.assertEqual(self.files(), self.files(other))

    def test_check_reports_changed_missing_and_stale_files(self):
        inputs = [self.write("Deck", DECK), self.write("Shop", SHOP)]
        self.generate(inputs)
        self.assertEqual(self.run_tool(inputs, "--check").returncode, 0)
        with open(os.path.join(self.out, "notes.txt"), "w") as f:
            f.write("not generated\n")
        self.assertEqual(self.run_tool(inputs, "--check").returncode, 0, "files without the banner are not ours")

        with open(os.path.join(self.out, "Deck", "UI_Card.h"), "a") as f:
            f.write("// edited\n")
        os.remove(os.path.join(self.out, "Shop", "UI_Quote.h"))
        with open(os.path.join(self.out, "Deck", "UI_Old.h"), "w") as f:
            f.write("// Generated by tools/gen_ui_bindings.py from x.json; do not edit.\n")

        result = self.run_tool(inputs, "--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("differs: Deck/UI_Card.h", result.stderr)
        self.assertIn("-// edited", result.stderr)
        self.assertIn("missing: Shop/UI_Quote.h", result.stderr)
        self.assertIn("stale: Deck/UI_Old.h", result.stderr)

        self.generate(inputs)   # writing repairs it and removes the stale file only
        self.assertEqual(self.run_tool(inputs, "--check").returncode, 0)
        self.assertFalse(os.path.exists(os.path.join(self.out, "Deck", "UI_Old.h")))
        self.assertTrue(os.path.exists(os.path.join(self.out, "notes.txt")))

    def test_target_option_names_the_cmake_target(self):
        result = self.run_tool([self.write("Deck", DECK)], "--target", "ui_tests")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("target_sources(ui_tests PRIVATE", self.files()["CMakeLists.txt"])

    def test_accepts_look_keys_and_picture_items(self):
        looks = {"package": "Looks", "id": "lk00", "items": [
            {"id": "p0", "name": "Star", "kind": "picture", "file": "ui/pictures/star.png"},
            item("Badge", id="b0", kind="image", url="ui://lk00p0", tint="#FFFFFF80", grid=[4, 4, 4, 4]),
            item("Tab", "UI_Tab", id="t0", kind="button", title="go", color="#112233", fontSize=30,
                 align="right bottom", bold=True, outline="#000000", overflow="hidden",
                 children=[
                     {"name": "Label", "kind": "text", "color": "#aabbcc", "align": "middle", "field": "Label"},
                     {"name": "Icon", "kind": "image", "url": "Backgound/SceneLoading", "tint": "#FF0000"},
                     {"name": "Pic", "kind": "loader", "url": "ui://lk00p0", "tint": "#00FF00", "grid": [1, 2, 3, 4],
                      "align": "center bottom", "fill": "scale-no-border"},
                     {"name": "Box", "kind": "graph", "shape": "roundrect", "corner": 8, "fillColor": "#FFFFFF",
                      "lineColor": "#000000FF", "lineSize": 2},
                     {"name": "Rows", "kind": "list", "overflow": "scroll"},
                     {"name": "Badge", "src": "Badge", "tint": "#808080"},
                     {"name": "Inner", "src": "Panel", "overflow": "visible", "field": "Inner"}]),
            item("Panel", id="c0", overflow="scroll"),
        ]}
        self.generate([self.write("Looks", looks)])
        tab = self.files()["Looks/UI_Tab.h"]
        self.assertIn("gui::UIText* Label = nullptr;", tab)
        self.assertNotIn("Star", "".join(self.files().values()), "a picture makes no binding")

    def test_plain_children_of_component_kinds_hold_children_that_are_not_bound(self):
        deck = copy.deepcopy(DECK)
        deck["items"][0]["children"][0]["children"] = [
            {"name": "bg", "kind": "graph", "shape": "roundrect", "touchable": False},
            {"name": "face", "kind": "component", "children": [{"name": "Shine", "kind": "image"}]},
            {"name": "inner", "src": "Plain"}]
        self.generate([self.write("Deck", deck)])
        card = self.files()["Deck/UI_Card.h"]
        self.assertIn('c1_2 = gui::bindChild<gui::UIButton>(*this, "c1");', card)
        for name in ("bg", "face", "Shine", "inner"):
            self.assertNotIn(f'"{name}"', card)

    def test_refuses_broken_looks_and_pictures(self):
        def looks(change=None, **badge):
            d = {"package": "Looks", "id": "lk00", "items": [
                {"id": "p0", "name": "Star", "kind": "picture", "file": "ui/pictures/star.png"},
                item("Card", id="c0", children=[{"name": "Label", "kind": "text"},
                                                {"name": "Icon", "kind": "image"}]),
            ]}
            d["items"][1]["children"][0].update(badge)
            if change:
                change(d["items"])
            return d

        cases = [
            ("a colour that is no colour", looks(color="red"), '"color" must be a colour'),
            ("a colour of the wrong length", looks(outline="#12345"), '"outline" must be a colour'),
            ("a font size of zero", looks(fontSize=0), '"fontSize" must be a number > 0'),
            ("two horizontal alignments", looks(align="left right"), '"align" must be one or two words'),
            ("an unknown alignment", looks(align="centre"), '"align" must be one or two words'),
            ("a text child that scrolls", looks(overflow="scroll"), 'unknown key "overflow"'),
            ("an unknown overflow", looks(lambda i: i[1].update(overflow="auto")), '"overflow" must be "visible"'),
            ("overflow on a text item", looks(lambda i: i.append(item("T", id="t0", kind="text", overflow="hidden"))),
             'a text item has no "overflow"'),
            ("a title colour on a component item", looks(lambda i: i[1].update(color="#FFFFFF")),
             'a component item has no "color"'),
            ("an unknown shape", looks(lambda i: i[1]["children"].append({"name": "G", "kind": "graph",
                                                                            "shape": "star"})),
             '"shape" must be "rect", "roundrect" or "ellipse"'),
            ("a negative line size", looks(lambda i: i[1]["children"].append({"name": "G", "kind": "graph",
                                                                                "lineSize": -1})),
             '"lineSize" must be a number >= 0'),
            ("an unknown loader fill", looks(lambda i: i[1]["children"].append({"name": "L", "kind": "loader",
                                                                                 "fill": "stretch"})),
             '"fill" must be "none", "scale"'),
            ("a fill on an image", looks(lambda i: i[1]["children"][1].update(fill="scale")), 'unknown key "fill"'),
            ("a grid of three sides", looks(lambda i: i[1]["children"][1].update(grid=[1, 2, 3])),
             '"grid" must be an array of four numbers'),
            ("an image naming no picture", looks(lambda i: i[1]["children"][1].update(url="ui://lk00zz")),
             "url 'ui://lk00zz' names no described item"),
            ("an image naming a component", looks(lambda i: i[1]["children"][1].update(url="ui://lk00c0")),
             "url 'ui://lk00c0' is a component item, not a picture"),
            ("a picture nested as a child", looks(lambda i: i[1]["children"].append({"name": "S", "src": "Star"})),
             "src 'Star' is a picture, not an object"),
            ("list rows of a picture", looks(lambda i: i[1]["children"].append({"name": "L", "kind": "list",
                                                                                  "defaultItem": "ui://lk00p0"})),
             "defaultItem 'ui://lk00p0' is a picture"),
            ("a picture whose file is missing", looks(lambda i: i[0].update(file="ui/pictures/gone.png")),
             "file 'ui/pictures/gone.png' is not under"),
            ("a picture file leaving assets", looks(lambda i: i[0].update(file="../secret.png")),
             '"file" must be a .png path relative to assets/'),
            ("an absolute picture file", looks(lambda i: i[0].update(file="/etc/star.png")),
             '"file" must be a .png path'),
            ("a picture file with a backslash", looks(lambda i: i[0].update(file="ui\\pictures\\star.png")),
             '"file" must be a .png path'),
            ("a picture without a file", looks(lambda i: i[0].pop("file")), 'needs "file"'),
            ("a picture with a class", looks(lambda i: i[0].update({"class": "UI_Star"})), 'unknown key "class"'),
            ("a picture with a size", looks(lambda i: i[0].update(size=[1, 1])), 'unknown key "size"'),
        ]
        for what, package, message in cases:
            with self.subTest(what):
                out = os.path.join(self.dir.name, "refused")
                result = self.run_tool([self.write("Looks", package)], out=out)
                self.assertEqual(result.returncode, 1, what)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out), "nothing is written")

    def test_refuses_broken_descriptions(self):
        def card(change):
            d = copy.deepcopy(DECK)
            change(d["items"][0])
            return {"Deck": d}

        def shop(change):
            d = copy.deepcopy(SHOP)
            change(d["items"][0])
            return {"Deck": DECK, "Shop": d}

        cases = [
            ("unknown item kind", card(lambda i: i.update(kind="panel")), "unknown kind 'panel'"),
            ("unknown child kind", card(lambda i: i["children"][2].update(kind="sprite")), "unknown kind 'sprite'"),
            ("child without kind or src", card(lambda i: i["children"][2].pop("kind")), 'needs a known "kind"'),
            ("repeated field", card(lambda i: i["children"][1].update(field="c1")),
             "field 'c1' repeats the field of controller 'c1'"),
            ("field that is no identifier", card(lambda i: i["children"][1].update(field="2x")),
             "field '2x' is not a C++ identifier"),
            ("field hiding a member of the class", card(lambda i: i["children"][1].update(field="URL")),
             "field 'URL' is a name the binding class uses itself"),
            ("misspelt key", card(lambda i: i["children"][2].update(feild="Deco")), 'unknown key "feild"'),
            ("key of another kind", card(lambda i: i["children"][1].update(maxLength=4)), 'unknown key "maxLength"'),
            ("wrong type", card(lambda i: i["children"][1].update(xy=[1])), '"xy" must be an array of two numbers'),
            ("field without class", card(lambda i: i.pop("class")), "has a \"field\", but the item has no \"class\""),
            ("class on a text item", card(lambda i: (i.update(kind="text"), i.pop("controllers"), i.pop("children"),
                                                     i.pop("transitions"))),
             "a text item cannot have a binding class"),
            ("unresolved src", shop(lambda i: i["children"][0].update(src="Deck/Gone")),
             "src 'Deck/Gone' names no item of package 'Deck'"),
            ("unresolved address", shop(lambda i: i["children"][1].update(src="ui://dk00zz")),
             "src 'ui://dk00zz' names no described item"),
            ("typed nested item without class", shop(lambda i: i["children"][1].update({"class": "UI_Plain"})),
             "is typed UI_Plain, but its src item 'Plain' has no class"),
            ("nested item of another class", shop(lambda i: i["children"][0].update({"class": "UI_Other"})),
             "is typed UI_Other, but its src item 'Card' has class UI_Card"),
            ("bindOrder naming no field", shop(lambda i: i.update(bindOrder=["t0", "Card", "Back", "Gone"])),
             '"bindOrder" names no field: Gone'),
            ("bindOrder leaving a field out", shop(lambda i: i.update(bindOrder=["t0", "Card"])),
             '"bindOrder" leaves out: Back'),
            ("bindOrder repeating a field", shop(lambda i: i.update(bindOrder=["t0", "Card", "Back", "t0"])),
             '"bindOrder" repeats: t0'),
            ("nesting cycle", card(lambda i: i["children"].append({"name": "again", "src": "Card"})),
             "nests itself: Card -> Card"),
            ("a field inside a child's children",
             card(lambda i: i["children"][0].update(children=[{"name": "bg", "kind": "graph", "field": "bg"}])),
             "child 'c1': child 'bg': a child inside another child is not bound"),
            ("children on a text child", card(lambda i: i["children"][1].update(children=[])),
             'child \'Title\': unknown key "children"'),
            ("children on a nested child", shop(lambda i: i["children"][1].update(children=[])),
             'child \'Back\': unknown key "children"'),
            ("a child's child of no kind", card(lambda i: i["children"][0].update(children=[{"name": "bg"}])),
             "child 'c1': child 'bg': needs a known \"kind\""),
            ("a nesting cycle through a child's child",
             card(lambda i: i["children"][0].update(children=[{"name": "again", "src": "Card"}])),
             "nests itself: Card -> Card"),
            ("list rows of no item", card(lambda i: i["children"].append({"name": "L", "kind": "list",
                                                                            "defaultItem": "ui://dk00zz"})),
             "defaultItem 'ui://dk00zz' names no described item"),
            ("link to a text", card(lambda i: i.update(links=[{"on": "Title", "controller": "c1", "page": "a"}])),
             "'Title' is not a button child"),
            ("repeated class", {"Deck": {**DECK, "items": DECK["items"] + [item("Card2", "UI_Card", id="c9")]}},
             "class 'UI_Card' is also the class of item 'Card'"),
            ("repeated item name", {"Deck": {**DECK, "items": DECK["items"] + [item("Card", id="c8")]}},
             "repeats an item id or name"),
        ]
        for what, packages, message in cases:
            with self.subTest(what):
                out = os.path.join(self.dir.name, "refused")
                result = self.run_tool([self.write(n, d) for n, d in packages.items()], out=out)
                self.assertEqual(result.returncode, 1, what)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out), "nothing is written")

    def test_checks_page_rules_stretch_and_relations_of_children(self):
        def card(show_on=None, inner=False, **extra):
            d = copy.deepcopy(DECK)
            member = {"name": "Ring", "kind": "graph", **extra}
            if show_on is not None:
                member["showOn"] = show_on
            children = d["items"][0]["children"]
            if inner:
                children[0]["children"] = [member]
            else:
                children.append(member)
            return d

        accepted = card({"controller": "c1", "pages": ["b", 0]}, stretch=True, relation="bottom")
        accepted["items"][0]["children"][1]["showOn"] = {"controller": "c1", "pages": ["a"]}   # a bound member too
        self.generate([self.write("Deck", accepted)])
        self.assertNotIn("Ring", self.files()["Deck/UI_Card.h"], "page rules bind nothing")

        cases = [
            ("an unknown controller", card({"controller": "c2", "pages": ["a"]}),
             "child 'Ring': \"showOn\" names controller 'c2', which its component does not have"),
            ("an unknown page", card({"controller": "c1", "pages": ["a", "z"]}),
             "\"showOn\" names page \"z\", which controller 'c1' does not have"),
            ("a page index out of range", card({"controller": "c1", "pages": [2]}),
             "\"showOn\" names page 2, which controller 'c1' does not have"),
            ("the item's controller inside a plain child", card({"controller": "c1", "pages": ["a"]}, inner=True),
             "child 'c1': child 'Ring': \"showOn\" names controller 'c1'"),
            ("no pages", card({"controller": "c1", "pages": []}), '"showOn" must be an object'),
            ("a misspelt key", card({"controler": "c1", "pages": ["a"]}), '"showOn" must be an object'),
            ("stretch that is no bool", card(stretch="yes"), '"stretch" must be true or false'),
            ("a relation naming an axis twice", card(relation="left right"), '"relation" must be one or two words'),
            ("a relation of three words", card(relation="center middle size"), '"relation" must be one or two words'),
            ("an unknown relation", card(relation="centre"), '"relation" must be one or two words'),
            ("a relation that is no text", card(relation=["center"]), '"relation" must be one or two words'),
        ]
        for what, package, message in cases:
            with self.subTest(what):
                out = os.path.join(self.dir.name, "refused")
                result = self.run_tool([self.write("Deck", package)], out=out)
                self.assertEqual(result.returncode, 1, what)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out), "nothing is written")

    def test_refuses_repeated_keys_and_invalid_json(self):
        path = os.path.join(self.dir.name, "Bad.json")
        for text, message in (('{"package": "A", "package": "B", "id": "a", "items": []}', 'repeats the key "package"'),
                              ('{"package": "A",', "is not a valid description")):
            with self.subTest(message):
                with open(path, "w") as f:
                    f.write(text)
                result = self.run_tool([path])
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
