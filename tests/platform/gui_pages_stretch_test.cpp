// Members tied to controller pages ("showOn") and children that follow
// their parent's size ("stretch"): as built from a package, on every page
// change and resize, and the descriptions the loader refuses for them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/Controller.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

// "nested" names a controller of Tag, not of its own item Dot; Dot ties its
// own child to its own controller.
const json kPages = json::parse(R"({
  "package": "Pages", "id": "pg01",
  "items": [
    { "id": "t1", "name": "Tag", "size": [200, 60],
      "controllers": [ { "name": "state", "pages": ["off", "on", "busy"] },
                       { "name": "side", "pages": ["0", "1"], "selected": 1 } ],
      "children": [
        { "name": "always", "kind": "graph" },
        { "name": "ring", "kind": "graph", "showOn": { "controller": "state", "pages": ["on"] } },
        { "name": "onOrBusy", "kind": "text", "showOn": { "controller": "state", "pages": ["on", "busy"] } },
        { "name": "byIndex", "kind": "image", "showOn": { "controller": "state", "pages": [2] } },
        { "name": "offOnly", "kind": "graph", "visible": false, "showOn": { "controller": "state", "pages": ["off"] } },
        { "name": "nested", "src": "Dot", "showOn": { "controller": "side", "pages": ["1"] } }
      ] },
    { "id": "d1", "name": "Dot", "size": [10, 10],
      "controllers": [ { "name": "lit", "pages": ["no", "yes"] } ],
      "children": [ { "name": "glint", "kind": "graph", "showOn": { "controller": "lit", "pages": ["yes"] } } ] },
    { "id": "f1", "name": "Frame", "size": [300, 300],
      "children": [
        { "name": "glow", "kind": "graph", "xy": [-12, -12], "size": [324, 324], "stretch": true },
        { "name": "outline", "kind": "graph", "size": [300, 300], "stretch": true },
        { "name": "inset", "kind": "graph", "size": [20, 20], "stretch": true },
        { "name": "box", "kind": "component", "size": [100, 100], "stretch": true,
          "children": [ { "name": "line", "kind": "graph", "size": [100, 4], "stretch": true } ] },
        { "name": "badge", "kind": "graph", "size": [40, 40] }
      ] },
    { "id": "g1", "name": "Coach", "size": [1080, 1920],
      "children": [ { "name": "window", "src": "Frame", "size": [420, 180] } ] }
  ] })");

// Loads the fixture package before each test, builds live objects from its items and reads back
// their visibility and size. Tag and Dot serve the page tests, which select pages on named
// controllers; Coach, which holds a Frame, serves the size test, which resizes that Frame. The
// refusal test instead hands the loader small packages of its own and looks for the reason in the
// error log.
class GuiPagesStretchTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to build items
    // from a package that was refused.
    ASSERT_NE(gui::UIPackage::addPackageFromJson(kPages, "pages fixture"), nullptr) << errors();
  }
  // Joins the logged error lines into one text, so that a failed expectation can show the loader's
  // own reason.
  std::string errors() const {
    std::string all;
    for (const std::string& line : log.texts(core::LogLevel::Error)) all += line + "\n";
    return all;
  }
  static gui::UIComponent& make(const char* name) {
    // The cast gives null both when nothing was built and when the item is not a component, so one
    // check covers both.
    auto* made = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Pages", name));
    EXPECT_NE(made, nullptr);
    return *made;
  }
  static gui::UIObject& child(const gui::UIComponent& parent, const char* name) {
    gui::UIObject* found = parent.getChild(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
};

// One Tag goes through the rows in order, so each row starts from the page the row before it left.
// With index 2 selected, onOrBusy shows by page name and byIndex by page number, while ring and
// offOnly hide. With -1 no page matches, so all four hide.
TEST_F(GuiPagesStretchTest, MembersShowOnlyOnTheirPagesWhenBuiltAndOnEveryChange) {
  gui::UIComponent& tag = make("Tag");
  gui::Controller& state = *tag.getController("state");
  const char* members[] = {"ring", "onOrBusy", "byIndex", "offOnly"};
  struct Row {
    const char* what;
    int select;          // -2: as built
    bool shown[4];       // in the order of `members`
  } rows[] = {
      {"as built, on the first page (the rule wins over \"visible\")", -2, {false, false, false, true}},
      {"on", 1, {true, true, false, false}},
      {"busy, named by index", 2, {false, true, true, false}},
      {"no page selected", -1, {false, false, false, false}},
      {"back to off", 0, {false, false, false, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The first row must not select anything: choosing a page here would apply the rule itself and
    // so hide a build that had not applied it.
    if (row.select != -2) state.setSelectedIndex(row.select);
    for (std::size_t i = 0; i < std::size(members); ++i)
      EXPECT_EQ(child(tag, members[i]).visible(), row.shown[i]) << members[i];
    // It has no "showOn", so no page governs it, not even the state with none selected.
    EXPECT_TRUE(child(tag, "always").visible());
  }

  // A nested item follows its owner's controller, its own members their item's.
  auto& nested = static_cast<gui::UIComponent&>(child(tag, "nested"));
  // The "selected" entry starts "side" on index 1, which is the page named "1". "lit" has no such
  // entry and starts on its first page, "no", so glint is hidden.
  EXPECT_TRUE(nested.visible());
  EXPECT_FALSE(child(nested, "glint").visible());
  tag.getController("side")->setSelectedIndex(0);
  EXPECT_FALSE(nested.visible());
  // The item is still hidden here. visible() gives an object's own flag and not whether its
  // parents show, so glint can turn true inside it.
  nested.getController("lit")->setSelectedPage("yes");
  EXPECT_TRUE(child(nested, "glint").visible());
  EXPECT_FALSE(child(tag, "ring").visible()) << "another controller's change leaves members of others alone";
}

TEST_F(GuiPagesStretchTest, CodeSetsVisibilityBetweenChangesAndHandlersSeeThePageApplied) {
  gui::UIComponent& tag = make("Tag");
  gui::Controller& state = *tag.getController("state");
  gui::UIObject& ring = child(tag, "ring");

  // "state" is on "off", so the rule has hidden ring; this sets the opposite of what the page asks
  // for.
  ring.setVisible(true);
  EXPECT_TRUE(ring.visible()) << "held until the next change";
  state.setSelectedIndex(0);
  EXPECT_TRUE(ring.visible()) << "selecting the selected page is no change";
  state.setSelectedIndex(2);
  EXPECT_FALSE(ring.visible());

  bool seenInHandler = true;
  // ring is hidden up to the next selection, so a true read in here means the members were updated
  // first. The handler holds locals by reference and stays attached for the later change to "busy"
  // too.
  state.onChanged().add(gui::EventHandler([&](gui::EventContext&) { seenInHandler = ring.visible(); }));
  state.setSelectedPage("on");
  EXPECT_TRUE(seenInHandler) << "the page is applied before the handlers run";

  // A member moved elsewhere is no longer the page's; a disposed one is dropped safely.
  gui::UIComponent& other = make("Dot");
  other.addChild(child(tag, "onOrBusy"));
  child(tag, "byIndex").dispose();
  frames(1);
  gui::UIObject& moved = child(other, "onOrBusy");
  // Its old rule would show it on "busy", so it is hidden first: staying hidden then proves that
  // "state" no longer governs it. "busy" is also the page byIndex named, so the same change would
  // reach for the disposed member if it were still listed.
  moved.setVisible(false);
  state.setSelectedPage("busy");
  EXPECT_FALSE(moved.visible());
  EXPECT_FALSE(ring.visible());
}

TEST_F(GuiPagesStretchTest, ShowOnNamingNoControllerOrPageIsRefused) {
  // Builds the smallest package that carries the given "showOn": one item X whose controller c1
  // has the pages a and b. With inner set, the member sits in a plain component that has no
  // controllers, one level below the item that has them.
  const auto package = [](const json& showOn, bool inner = false) {
    json member = {{"name", "m"}, {"kind", "graph"}, {"showOn", showOn}};
    // A bare braced list cannot be an operand of ?:, so both arms spell out json::array.
    json children = inner ? json::array({{{"name", "holder"}, {"kind", "component"}, {"children", {member}}}})
                          : json::array({member});
    return json{{"package", "Bad"}, {"id", "bad1"},
                {"items", {{{"id", "1"}, {"name", "X"},
                            {"controllers", {{{"name", "c1"}, {"pages", {"a", "b"}}}}},
                            {"children", children}}}}};
  };
  struct Case {
    const char* what;
    json description;
    const char* reason;
  } cases[] = {
      {"unknown controller", package({{"controller", "c2"}, {"pages", {"a"}}}),
       "item 'X': child 'm': \"showOn\" names controller 'c2', which its component does not have"},
      {"unknown page name", package({{"controller", "c1"}, {"pages", {"a", "c"}}}),
       "\"showOn\" names page \"c\", which controller 'c1' does not have"},
      {"page index out of range", package({{"controller", "c1"}, {"pages", {2}}}),
       "\"showOn\" names page 2, which controller 'c1' does not have"},
      {"the item's controller from inside a plain child", package({{"controller", "c1"}, {"pages", {"a"}}}, true),
       "child 'holder': child 'm': \"showOn\" names controller 'c1', which its component does not have"},
      {"no pages", package({{"controller", "c1"}, {"pages", json::array()}}), "\"showOn\" needs a \"controller\""},
      {"not an object", package("c1"), "\"showOn\" needs a \"controller\""},
  };
  for (const Case& c : cases) {
    // The last two cases expect the same text, so a line left from one would let the next pass
    // without a reason of its own.
    log.clear();
    EXPECT_EQ(gui::UIPackage::addPackageFromJson(c.description, c.what), nullptr) << c.what;
    EXPECT_TRUE(log.containsPart(c.reason)) << c.what << ": " << errors();
  }
  // A refusal takes the whole package with it: one bad child leaves nothing registered under the
  // name.
  EXPECT_EQ(gui::UIPackage::getByName("Bad"), nullptr);
}

TEST_F(GuiPagesStretchTest, StretchedChildrenFollowTheParentsSizeByTheSameDifference) {
  // Built as a nested child with a size of its own: the outline already frames it.
  gui::UIComponent& coach = make("Coach");
  auto& frame = static_cast<gui::UIComponent&>(child(coach, "window"));
  struct Size {
    float w, h;
  };
  const auto expectSize = [&](const char* name, Size size) {
    EXPECT_FLOAT_EQ(child(frame, name).width(), size.w) << name;
    EXPECT_FLOAT_EQ(child(frame, name).height(), size.h) << name;
  };
  // Each step adds the change from the frame size before it. Frame is described as 300 x 300 and
  // placed at 420 x 180, so inset's height goes 20 - 120 = -100, shown as 0 with 100 owed; growing
  // by 320 then gives 220, not 320.
  struct Step {
    const char* what;
    Size frame;
    Size outline, glow, inset;
    float lineWidth;   // of a stretched child of a stretched child
  } steps[] = {
      {"as built", {420, 180}, {420, 180}, {444, 204}, {140, 0}, 220},
      {"grown", {600, 500}, {600, 500}, {624, 524}, {320, 220}, 400},
      {"shrunk", {250, 260}, {250, 260}, {274, 284}, {0, 0}, 50},
      {"grown back by what a shrink past zero owed", {300, 300}, {300, 300}, {324, 324}, {20, 20}, 100},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The first step checks the layout made while building, so it must not resize.
    if (step.what != std::string("as built")) frame.setSize(step.frame.w, step.frame.h);
    expectSize("outline", step.outline);
    expectSize("glow", step.glow);
    expectSize("inset", step.inset);
    // The change passes down a level: box grows with the frame, and line grows by what box grew.
    // At 420 wide both are 100 + 120 = 220.
    EXPECT_FLOAT_EQ(child(static_cast<gui::UIComponent&>(child(frame, "box")), "line").width(), step.lineWidth);
    expectSize("badge", {40, 40});
    EXPECT_FLOAT_EQ(child(frame, "glow").x(), -12) << "only the size follows";
  }

  // A size set outright starts afresh: nothing owed from an earlier shrink.
  frame.setSize(200, 200);   // inset owes 80 on each side
  // This clears the debt, so growing by 100 gives 105. Had the 80 still been owed, it would be 25.
  child(frame, "inset").setSize(5, 5);
  frame.setSize(300, 300);
  expectSize("inset", {105, 105});
}

}  // namespace
