// World-space panels and line renderers declared in object templates: a
// panel shows its package's item (built as the item's registered class,
// there before the game components wake), a package not loaded yet is
// added, and a package or item that is not there fails the whole creation
// with a line saying which.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/Renderer.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIPanel.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

// Builds templates with a "panel" or "lineRenderer" node and checks what the node then holds, when
// it is there and what is logged on failure. The fixture loads this package before each test, and
// monster() wraps a panel value in a two-node tree whose child "Card" declares it. "Face" is the
// item that panels can show, with a "Word" child to look for, while "Blank" is a picture and
// serves as an item of the wrong kind. Failing trees are compared by object count and by log
// lines.
const json kCards = json::parse(R"({
  "package": "Cards", "id": "crd001",
  "items": [
    {"id": "f1", "name": "Face", "kind": "component", "size": [200, 280],
     "children": [{"name": "Word", "kind": "text", "text": ""}]},
    {"id": "p1", "name": "Blank", "kind": "picture", "file": "ui/pictures/blank.png"}
  ]})");

/// The class the game binds to the card face.
struct FaceClass : gui::UIComponent {};

// The package is added after the base set-up. If adding it fails, the fatal assertion in SetUp
// keeps gtest from running the test body, so tests can take "Cards" as loaded.
class TemplatePanel : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackageFromJson(kCards, "cards fixture"), nullptr);
  }

  // The panel goes on the child, so a test can tell the declaring node from the root. It may be
  // any JSON value, even a plain string, which the malformed rows use.
  static json monster(json panel) {
    return {{"name", "Monster"}, {"children", json::array({{{"name", "Card"}, {"panel", std::move(panel)}}})}};
  }
};

TEST_F(TemplatePanel, APanelShowsItsItemBuiltAsTheItemsClass) {
  // The class is bound to the item's URL before Instantiate, since it is chosen while the item is
  // being built.
  gui::UIObjectFactory::setPackageItemExtension<FaceClass>(gui::UIPackage::getItemURL("Cards", "Face"));
  // A game component that reads the card face as it is added, as card actors do.
  bool faceSeenByComponent = false;
  // The callback runs inside Instantiate, as the component is added to the node. It notes whether
  // the panel and its face exist at that moment; looking after Instantiate returns would not show
  // the order.
  TemplateInstance::RegisterComponent("FaceReader", {nullptr, [&](engine::SceneObject& object, const json&) {
                                                       auto* panel = object.getComponent<gui::UIPanel>();
                                                       faceSeenByComponent = panel && panel->ui();
                                                     }});
  json tree = monster({{"package", "Cards"}, {"item", "Face"}});
  // Child 0 is the "Card" node, so the reader sits on the same object as the panel.
  tree["children"][0]["components"] = json::array({{{"type", "FaceReader"}}});

  engine::SceneObject* root = TemplateInstance::Instantiate(tree);
  ASSERT_NE(root, nullptr);
  auto* panel = root->transform().find("Card")->sceneObject().getComponent<gui::UIPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->packageName(), "Cards");
  EXPECT_EQ(panel->componentName(), "Face");
  ASSERT_NE(panel->ui(), nullptr);
  // The cast succeeds only if the object really is a FaceClass; a plain UIComponent would give
  // null.
  EXPECT_NE(dynamic_cast<FaceClass*>(panel->ui()), nullptr) << "made through the item-class registry";
  EXPECT_NE(panel->ui()->getChild("Word"), nullptr);
  EXPECT_TRUE(panel->ui()->visible());
  EXPECT_TRUE(faceSeenByComponent) << "the panel comes before the node's game components";
  EXPECT_EQ(root->getComponent<gui::UIPanel>(), nullptr) << "only the node that declares it";

  // Each copy made from the template shows a face of its own.
  engine::SceneObject* other = TemplateInstance::Instantiate(tree);
  ASSERT_NE(other, nullptr);
  // The first tree is still alive here, so differing pointers mean two separate faces and not one
  // address used again.
  EXPECT_NE(other->transform().find("Card")->sceneObject().getComponent<gui::UIPanel>()->ui(), panel->ui());
}

// The face is built even though its node starts inactive; only its visibility waits. It follows
// setActive at once, with no frame run in between.
TEST_F(TemplatePanel, AnInactiveNodesFaceIsHiddenUntilTheNodeIsShown) {
  json tree = monster({{"package", "Cards"}, {"item", "Face"}});
  tree["children"][0]["active"] = false;
  engine::SceneObject* root = TemplateInstance::Instantiate(tree);
  ASSERT_NE(root, nullptr);
  engine::SceneObject& card = root->transform().find("Card")->sceneObject();
  gui::UIComponent* face = card.getComponent<gui::UIPanel>()->ui();
  ASSERT_NE(face, nullptr);
  EXPECT_FALSE(face->visible());
  card.setActive(true);
  EXPECT_TRUE(face->visible());
}

TEST_F(TemplatePanel, APackageNotLoadedYetIsAddedFromTheUiFolder) {
  // Without this precondition the test could pass on a package that was already loaded and never
  // reach the adding step.
  ASSERT_EQ(gui::UIPackage::getByName("TestUI"), nullptr);
  engine::SceneObject* root = TemplateInstance::Instantiate(monster({{"package", "TestUI"}, {"item", "ContextTest"}}));
  ASSERT_NE(root, nullptr);
  EXPECT_NE(gui::UIPackage::getByName("TestUI"), nullptr);
  EXPECT_NE(root->transform().find("Card")->sceneObject().getComponent<gui::UIPanel>()->ui(), nullptr);
}

TEST_F(TemplatePanel, APanelThatCannotBeBuiltFailsTheWholeCreation) {
  struct Case {
    const char* what;
    json panel;
    const char* logged;   // the line's end; null: refused as a malformed field, no line
  };
  // Two kinds of failure are told apart. Well-formed names that lead nowhere log a line with the
  // node's name and the package/item pair; missing or wrongly typed fields are refused silently.
  // An empty package name is still a text, so it belongs to the first kind and is logged as
  // "/Face".
  const std::vector<Case> cases{
      {"unknown package", {{"package", "NoSuchPackage"}, {"item", "Face"}},
       "[TemplateInstance] Card: the panel NoSuchPackage/Face has no such package"},
      {"unknown item", {{"package", "Cards"}, {"item", "Back"}},
       "[TemplateInstance] Card: the panel Cards/Back has no such item"},
      {"a picture, not an item", {{"package", "Cards"}, {"item", "Blank"}},
       "[TemplateInstance] Card: the panel Cards/Blank names a picture, not an item"},
      {"empty package name", {{"package", ""}, {"item", "Face"}},
       "[TemplateInstance] Card: the panel /Face has no such package"},
      {"item missing", {{"package", "Cards"}}, nullptr},
      {"package missing", {{"item", "Face"}}, nullptr},
      {"item not a text", {{"package", "Cards"}, {"item", 3}}, nullptr},
      {"panel not an object", "Cards/Face", nullptr},
  };
  for (const Case& c : cases) {
    const std::size_t before = eng().objectCount();
    // Lines from earlier rows stay in the log, so a silent row is compared with the count at its
    // own start. The logged texts all differ, so an earlier row's line cannot satisfy a later row.
    const std::size_t linesBefore = log.lines().size();
    EXPECT_EQ(TemplateInstance::Instantiate(monster(c.panel)), nullptr) << c.what;
    EXPECT_EQ(eng().objectCount(), before) << c.what << ": nothing is made";
    if (c.logged) {
      EXPECT_TRUE(log.containsPart(c.logged)) << c.what;
    } else {
      EXPECT_EQ(log.lines().size(), linesBefore) << c.what;
    }
  }
}

TEST_F(TemplatePanel, ALineRendererWithItsPointsAndMaterials) {
  const json tree = json::parse(R"({"name": "Projectile", "children": [
    {"name": "Beam", "lineRenderer": {"positions": [[0, 1, 0], [0, 1, 5], [2, 0, 0]], "materials": ["Beam", null]}},
    {"name": "Default", "lineRenderer": {}}]})");
  engine::SceneObject* root = TemplateInstance::Instantiate(tree);
  ASSERT_NE(root, nullptr);
  auto* beam = root->transform().find("Beam")->sceneObject().getComponent<engine::LineRenderer>();
  ASSERT_NE(beam, nullptr);
  ASSERT_EQ(beam->positionCount(), 3);
  EXPECT_EQ(beam->getPosition(1), glm::vec3(0, 1, 5));
  EXPECT_EQ(beam->getPosition(2), glm::vec3(2, 0, 0));
  ASSERT_EQ(beam->materials().size(), 2u);
  // No shader named "Beam" is registered in this test; the material still keeps the name it was
  // given.
  EXPECT_EQ(beam->materials()[0]->shaderName, "Beam");
  EXPECT_EQ(beam->materials()[1], nullptr);
  auto* plain = root->transform().find("Default")->sceneObject().getComponent<engine::LineRenderer>();
  ASSERT_NE(plain, nullptr);
  // An empty "lineRenderer" object is valid and leaves the line with two points, not none.
  EXPECT_EQ(plain->positionCount(), 2);

  // One bad point is enough to refuse the tree, even after a good one: in the third row [0, 0, 0]
  // is fine and [1, 1] is not. The value 1e300 is finite as a double but not once it is narrowed
  // to a float.
  const std::vector<std::pair<const char*, const char*>> bad{
      {"not an object", R"({"name": "n", "lineRenderer": [0, 1]})"},
      {"positions not a list", R"({"name": "n", "lineRenderer": {"positions": {}}})"},
      {"a point of two", R"({"name": "n", "lineRenderer": {"positions": [[0, 0, 0], [1, 1]]}})"},
      {"a point not finite", R"({"name": "n", "lineRenderer": {"positions": [[0, 0, 1e300]]}})"},
      {"a material as a number", R"({"name": "n", "lineRenderer": {"materials": [1]}})"},
  };
  for (const auto& [what, text] : bad) EXPECT_EQ(TemplateInstance::Instantiate(json::parse(text)), nullptr) << what;
}

}  // namespace
