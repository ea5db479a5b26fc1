// Children that follow their parent's size changes by a relation ("relation"
// in a package, UIObject::setRelation in code): each relation on a parent
// turned from tall to wide and back, by setSize and by makeFullScreen;
// many resizes, odd and past zero, that come back exactly; nested
// components; places code gives; and the words the loader takes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/UIComponent.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

using nlohmann::json;

// Compared exactly, without a tolerance: the sizes and positions in these tests are whole numbers
// or halves, which a float holds exactly, so any drift is an error.
struct Box {
  float x, y, w, h;
  bool operator==(const Box&) const = default;
};

// gtest prints a failed comparison with this. It finds the operator through Box's namespace, so
// the two have to stay in the same one.
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "{" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << "}";
}

/// Where a child is drawn in its parent's space: its box with pivot, anchor and scale applied.
Box drawn(const gui::UIObject& o) {
  // The result is in the parent's space, so the object should have one; a null target would give
  // stage coordinates instead.
  const gui::Rect r = o.transformRect({0, 0, o.width(), o.height()}, o.parent());
  return {r.x, r.y, r.width, r.height};
}

/// One child of "Stage" (1080 x 1920) and where it is drawn once the stage is 1920 x 1080.
struct Row {
  // Has to match a child's name in the "Stage" item, since the test looks the child up by it.
  const char* name;
  Box wide;
};

// Children of a tall stage; the rows below say where each lands on a wide one.
const json kRelations = json::parse(R"({
  "package": "Relations", "id": "rl01",
  "items": [
    { "id": "s1", "name": "Stage", "size": [1080, 1920],
      "children": [
        { "name": "plain", "kind": "graph", "xy": [100, 200], "size": [50, 60] },
        { "name": "leftTop", "kind": "graph", "xy": [100, 200], "size": [50, 60], "relation": "left top" },
        { "name": "center", "kind": "graph", "xy": [490, 200], "size": [100, 60], "relation": "center" },
        { "name": "middle", "kind": "graph", "xy": [100, 930], "size": [50, 60], "relation": "middle" },
        { "name": "centerMiddle", "kind": "graph", "xy": [90, 440], "size": [900, 1040], "relation": "center middle" },
        { "name": "right", "kind": "graph", "xy": [980, 40], "size": [60, 60], "relation": "right" },
        { "name": "bottom", "kind": "graph", "xy": [40, 1820], "size": [60, 60], "relation": "bottom" },
        { "name": "rightBottom", "kind": "graph", "xy": [980, 1820], "size": [60, 60], "relation": "bottom right" },
        { "name": "width", "kind": "graph", "xy": [20, 24], "size": [1040, 140], "relation": "width" },
        { "name": "height", "kind": "graph", "xy": [0, 110], "size": [90, 1700], "relation": "height" },
        { "name": "widthBottom", "kind": "graph", "xy": [0, 1810], "size": [1080, 110], "relation": "width bottom" },
        { "name": "rightHeight", "kind": "graph", "xy": [990, 110], "size": [90, 1700], "relation": "right height" },
        { "name": "size", "kind": "graph", "size": [1080, 1920], "relation": "size" },
        { "name": "stretch", "kind": "graph", "size": [1080, 1920], "stretch": true },
        { "name": "stretchThenBottom", "kind": "graph", "xy": [0, 1800], "size": [1080, 120], "stretch": true,
          "relation": "bottom" },
        { "name": "anchoredCenter", "kind": "text", "xy": [540, 380], "size": [900, 90], "pivot": [0.5, 0],
          "pivotAsAnchor": true, "relation": "center" },
        { "name": "anchoredWidth", "kind": "graph", "xy": [540, 100], "size": [1000, 40], "pivot": [0.5, 0.5],
          "pivotAsAnchor": true, "relation": "width" },
        { "name": "scaledSize", "kind": "component", "xy": [40, 200], "size": [1000, 1000], "pivot": [0.5, 0.5],
          "scale": [0.5, 0.5], "relation": "size" },
        { "name": "scaledMiddle", "kind": "component", "xy": [140, 460], "size": [1000, 1000], "scale": [0.8, 0.8],
          "relation": "center middle" }
      ] },
    { "id": "c1", "name": "Card", "size": [400, 300],
      "children": [
        { "name": "badge", "kind": "graph", "xy": [340, 20], "size": [40, 40], "relation": "right" },
        { "name": "footer", "kind": "graph", "xy": [0, 260], "size": [400, 40], "relation": "width bottom" }
      ] },
    { "id": "n1", "name": "Screen", "size": [1080, 1920],
      "children": [
        { "name": "panel", "kind": "component", "size": [1080, 1920], "relation": "size",
          "children": [
            { "name": "corner", "kind": "graph", "xy": [980, 1820], "size": [60, 60], "relation": "right bottom" },
            { "name": "inner", "kind": "component", "xy": [40, 40], "size": [1000, 1840], "relation": "size",
              "children": [ { "name": "dot", "kind": "graph", "xy": [480, 900], "size": [40, 40],
                              "relation": "center middle" } ] }
          ] },
        { "name": "card", "src": "Card", "xy": [340, 810], "relation": "center middle" },
        { "name": "wideCard", "src": "Card", "xy": [240, 20], "size": [600, 300], "relation": "center" }
      ] }
  ] })");

// Loads the relations package before each test and builds Stage, a flat set of children with one
// relation each, or Screen, whose components are nested. The tests resize the outer object and
// compare its descendants either by their drawn boxes, which take in pivot, anchor and scale, or
// by their raw position and size. The last test reads the relation words by themselves and through
// a package of its own.
class GuiRelationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackageFromJson(kRelations, "relations fixture"), nullptr);
  }
  static gui::UIComponent& make(const char* name) {
    auto* made = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Relations", name));
    EXPECT_NE(made, nullptr) << name;
    return *made;
  }
  // Finds a descendant by a path of names joined with slashes, one level per turn of the loop. For
  // "panel/inner/dot" it looks up "panel" from 0, "inner" from 6 and, with no slash left, the rest
  // from 12.
  static gui::UIObject& child(const gui::UIComponent& parent, const std::string& path) {
    const gui::UIComponent* at = &parent;
    gui::UIObject* found = nullptr;
    std::size_t from = 0;
    while (at) {
      const std::size_t slash = path.find('/', from);
      found = at->getChild(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
      if (!found || slash == std::string::npos) break;
      at = dynamic_cast<const gui::UIComponent*>(found);
      from = slash + 1;
    }
    EXPECT_NE(found, nullptr) << path;
    // The expectation above does not stop the test, so a missing name falls back to the parent,
    // which lets the remaining checks run without a null reference.
    return found ? *found : const_cast<gui::UIComponent&>(parent);
  }
  // Takes the raw fields and not the drawn box, so that a shift in x or y shows even where pivot
  // and scale would mask it. It goes one level deep; grandchildren need a call of their own.
  static std::vector<Box> boxesOf(const gui::UIComponent& parent) {
    std::vector<Box> boxes;
    for (const gui::UIObject* c : parent.children()) boxes.push_back({c->x(), c->y(), c->width(), c->height()});
    return boxes;
  }
};

// The stage goes from 1080 x 1920 to 1920 x 1080, so the width changes by +840 and the height by
// -840. An end edge moves by the whole change (980 + 840 = 1820), a middle by half (490 + 420 =
// 910), and a size takes all of it (1040 + 840 = 1880). For scaledSize the width becomes 1840,
// drawn as 920; as it scales about its middle, its x has to go from 40 to -170 to keep the drawn
// left edge at 290.
const Row kRows[] = {
    {"plain", {100, 200, 50, 60}},
    {"leftTop", {100, 200, 50, 60}},
    {"center", {910, 200, 100, 60}},              // its middle stays on the stage's middle
    {"middle", {100, 510, 50, 60}},
    {"centerMiddle", {510, 20, 900, 1040}},       // a card on the middle stays on it
    {"right", {1820, 40, 60, 60}},                // 40 from the right edge
    {"bottom", {40, 980, 60, 60}},                // 40 from the bottom edge
    {"rightBottom", {1820, 980, 60, 60}},
    {"width", {20, 24, 1880, 140}},               // 20 from either edge
    {"height", {0, 110, 90, 860}},
    {"widthBottom", {0, 970, 1920, 110}},
    {"rightHeight", {1830, 110, 90, 860}},
    {"size", {0, 0, 1920, 1080}},
    {"stretch", {0, 0, 1920, 1080}},
    {"stretchThenBottom", {0, 960, 1920, 120}},   // "relation" takes the axis it names from "stretch"
    {"anchoredCenter", {510, 380, 900, 90}},      // placed by its top middle, which stays on the middle
    {"anchoredWidth", {40, 80, 1840, 40}},        // its left edge stays 40 in although its anchor is its middle
    {"scaledSize", {290, 450, 920, 80}},          // drawn at half size: its drawn corner stays put
    {"scaledMiddle", {560, 40, 800, 800}},        // drawn 800 high: its middle stays 100 above the stage's
};

// Runs the same table over two ways of resizing. The wide boxes are written out in kRows, while
// the tall ones are read from the freshly built stage, so coming back is checked against the build
// itself.
TEST_F(GuiRelationTest, EachRelationKeepsItsEdgeOrMiddleWhenTheParentTurnsAndBack) {
  gui::UIRoot& root = gui::UIRoot::inst();
  struct Route {
    const char* what;
    // Plain function pointers take lambdas without captures, which is why the routes below fetch
    // the root again instead of using the local one.
    void (*wide)(gui::UIComponent&);
    void (*tall)(gui::UIComponent&);
  };
  const Route routes[] = {
      {"setSize", [](gui::UIComponent& s) { s.setSize(1920, 1080); }, [](gui::UIComponent& s) { s.setSize(1080, 1920); }},
      {"makeFullScreen on a turned root",
       [](gui::UIComponent& s) {
         gui::UIRoot::inst().setContentScaleFactor(1920, 1080);
         // The root has to be turned first: makeFullScreen takes the size the root has at the time
         // of the call.
         s.makeFullScreen();
       },
       [](gui::UIComponent& s) {
         gui::UIRoot::inst().setContentScaleFactor(1080, 1920);
         s.makeFullScreen();
       }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.what);
    // Puts the root back to tall before each route, so that a stage starts out as large as the
    // root around it.
    root.setContentScaleFactor(1080, 1920);
    gui::UIComponent& stage = make("Stage");
    root.addChild(stage);
    // Together with the lookup by name this keeps table and package in step: a child added to
    // Stage without a row stops the test here.
    ASSERT_EQ(stage.numChildren(), static_cast<int>(std::size(kRows)));
    std::vector<Box> tall;
    for (const Row& row : kRows) tall.push_back(drawn(child(stage, row.name)));

    route.wide(stage);
    for (const Row& row : kRows) EXPECT_EQ(drawn(child(stage, row.name)), row.wide) << row.name;
    route.tall(stage);
    for (std::size_t i = 0; i < std::size(kRows); ++i)
      EXPECT_EQ(drawn(child(stage, kRows[i].name)), tall[i]) << kRows[i].name << " back on the tall stage";
    stage.dispose();
    frames(1);
  }
}

TEST_F(GuiRelationTest, RepeatedResizesOddAndPastZeroComeBackExactly) {
  gui::UIComponent& stage = make("Stage");
  gui::UIComponent& screen = make("Screen");
  // Taken before the first resize, as the reference for everything below.
  const std::vector<Box> stageBoxes = boxesOf(stage), screenBoxes = boxesOf(screen);
  const std::vector<Box> inner = boxesOf(static_cast<gui::UIComponent&>(child(screen, "panel/inner")));
  // Odd sizes give odd changes, whose half is not a whole number: from 1080 to 1921 a middle moves
  // by 420.5. Rounding on each step would add up over the rounds. {1, 1} pushes sizes past zero,
  // so the debt has to survive many resizes as well.
  const glm::vec2 sizes[] = {{1920, 1080}, {1921, 1081}, {1079, 1919}, {777, 333}, {1, 1}, {2561, 1441}, {1333, 1777}};
  for (int round = 0; round < 50; ++round) {
    for (glm::vec2 s : sizes) {
      stage.setSize(s.x, s.y);
      screen.setSize(s.x, s.y);
    }
    stage.setSize(1080, 1920);
    screen.setSize(1080, 1920);
  }
  EXPECT_EQ(boxesOf(stage), stageBoxes);
  EXPECT_EQ(boxesOf(screen), screenBoxes);
  EXPECT_EQ(boxesOf(static_cast<gui::UIComponent&>(child(screen, "panel/inner"))), inner) << "a grandchild's too";

  // Past zero: what a shrink could not take comes back from the growth after it.
  stage.setSize(1, 1);
  EXPECT_EQ(drawn(child(stage, "height")).h, 0);
  EXPECT_EQ(drawn(child(stage, "width")).w, 0);
  EXPECT_EQ(child(stage, "bottom").y(), 1820 - 1919) << "positions have no floor";
  stage.setSize(1080, 1920);
  EXPECT_EQ(boxesOf(stage), stageBoxes);
}

// Shows that a resize travels down level by level, each child following its direct parent. Wide,
// the screen gives panel +840 and -840, panel hands the same to inner, and dot moves by half of
// it, from (480, 900) to (900, 480).
TEST_F(GuiRelationTest, NestedComponentsFollowTheirOwnParentsAtBuildAndOnEveryResize) {
  gui::UIComponent& screen = make("Screen");
  // As built: a nested item given a size of its own has already laid its children out for it.
  EXPECT_EQ(drawn(child(screen, "wideCard/badge")), (Box{540, 20, 40, 40})) << "20 from the wider card's edge";
  EXPECT_EQ(drawn(child(screen, "wideCard/footer")), (Box{0, 260, 600, 40}));
  EXPECT_EQ(drawn(child(screen, "card/badge")), (Box{340, 20, 40, 40})) << "a card at its own size is as described";

  struct Step {
    glm::vec2 size;
    Box corner, dot, card, wideCard;
  } steps[] = {
      {{1920, 1080}, {1820, 980, 60, 60}, {900, 480, 40, 40}, {760, 390, 400, 300}, {660, 20, 600, 300}},
      {{1080, 1920}, {980, 1820, 60, 60}, {480, 900, 40, 40}, {340, 810, 400, 300}, {240, 20, 600, 300}},
      {{2000, 1000}, {1900, 900, 60, 60}, {940, 440, 40, 40}, {800, 350, 400, 300}, {700, 20, 600, 300}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.size.x << " x " << step.size.y);
    screen.setSize(step.size.x, step.size.y);
    EXPECT_EQ(drawn(child(screen, "panel")), (Box{0, 0, step.size.x, step.size.y}));
    EXPECT_EQ(drawn(child(screen, "panel/corner")), step.corner) << "a child of a plain child";
    EXPECT_EQ(drawn(child(screen, "panel/inner/dot")), step.dot) << "two levels down, in the inner box's space";
    EXPECT_EQ(drawn(child(screen, "card")), step.card);
    EXPECT_EQ(drawn(child(screen, "wideCard")), step.wideCard);
    // wideCard moves with the screen but keeps its 600 x 300, and children react to a change of
    // their parent's size, not of its place.
    EXPECT_EQ(drawn(child(screen, "wideCard/badge")), (Box{540, 20, 40, 40})) << "the card's own size is unchanged";
  }
}

TEST_F(GuiRelationTest, PlacesCodeGivesMoveAlongAndCodeSetsRelations) {
  gui::UIComponent& stage = make("Stage");
  gui::UIObject& center = child(stage, "centerMiddle");
  // A relation adds to the place the child has now and does not go back to the one described, so
  // from (0, 0) half of +840 and -840 gives (420, -420).
  center.setXY(0, 0);   // code moves it (a guide frame tweened to a button)
  stage.setSize(1920, 1080);
  EXPECT_EQ(glm::vec2(center.x(), center.y()), glm::vec2(420, -420)) << "moved by half the change from there";
  stage.setSize(1080, 1920);

  // Code gives relations too; a size set outright starts with nothing owed.
  auto& box = addUIObject(100, 100, 200, 50, &stage);
  // The first entry is for the horizontal axis and the second for the vertical. Losing 500 in
  // width takes x from 100 to -400; the height is unchanged, so the box stays 50 high.
  box.setRelation({gui::Follow::End, gui::Follow::Size});
  stage.setSize(1080 - 500, 1920);
  EXPECT_EQ(drawn(box), (Box{-400, 100, 200, 50}));
  // A new relation applies from here on and does not undo what the old one did: x stays at -400
  // though the stage gets its 500 back. The height would be 50 - 100 = -50, so it stops at 0 with
  // 50 owed.
  box.setRelation({gui::Follow::Start, gui::Follow::Size});
  stage.setSize(1080, 1920 - 100);
  EXPECT_EQ(drawn(box), (Box{-400, 100, 200, 0}));
  // Clears those 50, so growing by 100 gives 110 and not 60.
  box.setSize(200, 10);
  stage.setSize(1080, 1920);
  EXPECT_EQ(drawn(box).h, 110) << "the earlier shrink's debt went with the size set outright";
  // Following the size on one axis does not count as stretching; it takes both, which is also what
  // the setter below writes.
  EXPECT_FALSE(box.stretchesWithParent());
  box.setStretchWithParent(true);
  EXPECT_EQ(box.relation(), (gui::Relation{gui::Follow::Size, gui::Follow::Size}));
  box.setStretchWithParent(false);
  EXPECT_EQ(box.relation(), gui::Relation{});

  // center(true) keeps what it did: the middle, through later resizes.
  auto& popup = addUIObject(0, 0, 300, 200, &stage);
  // With true, center also sets a relation: popup goes to (390, 860) now and to (810, 440) once
  // the stage is wide.
  popup.center(true);
  stage.setSize(1920, 1080);
  EXPECT_EQ(drawn(popup), (Box{810, 440, 300, 200}));
  // Added while the stage is wide, so it is centred for that size and then left there, while popup
  // goes back to the tall middle.
  auto& once = addUIObject(0, 0, 300, 200, &stage);
  once.center();
  stage.setSize(1080, 1920);
  EXPECT_EQ(drawn(once), (Box{810, 440, 300, 200})) << "without restraint it stays where it was put";
  EXPECT_EQ(drawn(popup), (Box{390, 860, 300, 200}));
}

// The words fill one axis each: left, center, right and width the horizontal one; top, middle,
// bottom and height the vertical one; size takes both. Order and extra spaces do not matter, but
// case does, and naming an axis twice makes the whole text unread.
TEST_F(GuiRelationTest, RelationWordsAreReadOnePerAxisAndOthersAreIgnored) {
  using gui::Follow;
  struct Case {
    const char* text;
    bool read;
    gui::Relation relation;   // over a start of {End, End}
  } cases[] = {
      {"center", true, {Follow::Center, Follow::End}},
      {"middle", true, {Follow::End, Follow::Center}},
      {"left top", true, {Follow::Start, Follow::Start}},
      {"  bottom   width ", true, {Follow::Size, Follow::End}},
      {"height right", true, {Follow::End, Follow::Size}},
      {"size", true, {Follow::Size, Follow::Size}},
      {"width height", true, {Follow::Size, Follow::Size}},
      {"", false, {Follow::End, Follow::End}},
      {"centre", false, {Follow::End, Follow::End}},
      {"left right", false, {Follow::End, Follow::End}},
      {"size width", false, {Follow::End, Follow::End}},
      {"center middle bottom", false, {Follow::End, Follow::End}},
      {"Center", false, {Follow::End, Follow::End}},
  };
  for (const Case& c : cases) {
    // Starts on a value other than what most words give, so an axis the text does not name shows
    // as kept. "center middle bottom" fails at its third word and still leaves both axes at End,
    // so nothing is written unless the whole text is read.
    gui::Relation relation{Follow::End, Follow::End};
    EXPECT_EQ(gui::parseRelation(c.text, relation), c.read) << '"' << c.text << '"';
    EXPECT_EQ(relation, c.relation) << '"' << c.text << '"';
  }

  // In a package a value of the wrong kind or words not read leave the child without one.
  const json odd = json::parse(R"({ "package": "Odd", "id": "od01", "items": [
      { "id": "1", "name": "X", "size": [100, 100], "children": [
        { "name": "number", "kind": "graph", "relation": 5 },
        { "name": "words", "kind": "graph", "relation": "sideways" },
        { "name": "overStretch", "kind": "graph", "stretch": true, "relation": "sideways" } ] } ] })");
  // Unlike a bad "showOn", an odd relation does not refuse the package; the child is built as if
  // the entry were absent.
  ASSERT_NE(gui::UIPackage::addPackageFromJson(odd, "odd relations"), nullptr);
  auto* x = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Odd", "X"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(child(*x, "number").relation(), gui::Relation{});
  EXPECT_EQ(child(*x, "words").relation(), gui::Relation{});
  EXPECT_TRUE(child(*x, "overStretch").stretchesWithParent()) << "unread words leave \"stretch\" as it was";
}

}  // namespace
