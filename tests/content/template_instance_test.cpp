// Scene objects built from object templates: the node fields, and
// untrusted content that fails the whole creation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Material.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"
#include "support/EngineTest.h"
#include "support/PackageBuilder.h"

namespace {

using nlohmann::json;

// Feeds JSON trees to TemplateInstance::Instantiate in three forms: a bare tree, a tree with a
// controller lookup, and a package with an asset name. Trees that succeed are read back through
// transform paths and getComponent; refused ones must return null and leave the engine's object
// count as it was. The package tests go through openPackage, where the asset name "girl" ties the
// animator in kGirlTemplate to its controller. Checks for a count of zero rely on the test having
// kept no object before them.
class TemplateNodes : public EngineTest {};

TEST_F(TemplateNodes, EveryFieldOfANode) {
  // The first material finds this shader by name. "Missing" is not registered here, so its
  // material keeps the name and has a null shader.
  auto standard = engine::Shader::registerShader("Standard");
  const json tree = json::parse(R"({
    "name": "Tree", "tag": "Props", "layer": "Props",
    "position": [1, 2, 3], "rotation": [0, 0.7071068, 0, 0.7071068], "scale": [2, 2, 2],
    "renderer": {"bounds": {"center": [0, 1, 0], "size": [1, 2, 1]}, "materials": ["Standard", null, "Missing"]},
    "children": [
      {"name": "Ground", "terrain": {"bounds": {"center": [0, 0, 0], "size": [10, 0, 10]}}},
      {"name": "Hidden", "active": false, "children": [{"name": "Leaf"}]}
    ]})");
  engine::SceneObject* root = TemplateInstance::Instantiate(tree);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Tree");
  EXPECT_EQ(root->tag(), "Props");
  EXPECT_EQ(root->layer(), engine::Layers::nameToLayer("Props"));
  EXPECT_EQ(root->transform().localPosition(), glm::vec3(1, 2, 3));
  // The template writes a rotation as x, y, z, w. Here y and w are both 0.7071068, the sine and
  // cosine of the half angle 45 degrees, which makes a turn of 90 degrees about y.
  EXPECT_NEAR(root->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(root->transform().localScale(), glm::vec3(2));
  auto* r = root->getComponent<engine::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->localBounds(), engine::Bounds({0, 1, 0}, {1, 2, 1}));
  // A null entry keeps its slot, so the material after it stays at index 2.
  ASSERT_EQ(r->materials().size(), 3u);
  EXPECT_EQ(r->materials()[0]->shader, standard);
  EXPECT_EQ(r->materials()[1], nullptr);
  EXPECT_EQ(r->materials()[2]->shaderName, "Missing");
  EXPECT_EQ(r->materials()[2]->shader, nullptr);

  auto* ground = root->transform().find("Ground");
  ASSERT_NE(ground, nullptr);
  // Tag and layer are not inherited: the parent has "Props" for both, yet a child that gives
  // neither gets the defaults.
  EXPECT_EQ(ground->sceneObject().tag(), "Untagged");
  EXPECT_EQ(ground->sceneObject().layer(), 0);
  // A size of zero on one axis is accepted, as flat ground needs; only a negative size is refused
  // in the table of bad fields.
  EXPECT_EQ(ground->sceneObject().getComponent<engine::Terrain>()->localBounds().size(), glm::vec3(10, 0, 10));
  // The path is walked by name with slashes, and it reaches through "Hidden" although that node is
  // inactive.
  auto* leaf = root->transform().find("Hidden/Leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_FALSE(root->transform().find("Hidden")->sceneObject().activeSelf());
  // The leaf's own flag stays true; it is the inactive parent that switches it off in the
  // hierarchy.
  EXPECT_FALSE(leaf->sceneObject().activeInHierarchy());
  EXPECT_TRUE(leaf->sceneObject().activeSelf());
}

TEST_F(TemplateNodes, DefaultsOfABareNode) {
  engine::SceneObject* o = TemplateInstance::Instantiate(json{{"name", "Bare"}});
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->transform().localPosition(), glm::vec3(0));
  // glm::quat takes w first, so this is the identity, which a template would write as [0, 0, 0,
  // 1].
  EXPECT_TRUE(engine::approximately(o->transform().localRotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_EQ(o->transform().localScale(), glm::vec3(1));
  EXPECT_TRUE(o->activeSelf());
  // The transform is not counted as a component.
  EXPECT_EQ(o->componentCount(), 0u);
  // A rotation that is not of unit length is normalised.
  o = TemplateInstance::Instantiate(json::parse(R"({"name": "n", "rotation": [0, 0, 0, 2]})"));
  ASSERT_NE(o, nullptr);
  // [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1]. A rotation of all zeros cannot be scaled
  // to length 1, and the next test expects it to be refused.
  EXPECT_NEAR(glm::length(o->transform().localRotation()), 1, 1e-6);
}

TEST_F(TemplateNodes, AnyBadFieldFailsTheWholeTree) {
  // Each row holds one fault, so a null result points at that field. The number 1e300 is valid as
  // a JSON double but lies beyond the largest float, about 3.4e38.
  const std::vector<std::pair<const char*, const char*>> bad{
      {"position of two", R"({"position": [1, 2]})"},
      {"position as text", R"({"position": "1,2,3"})"},
      {"a number as text", R"({"scale": [1, "2", 3]})"},
      {"too large for a float", R"({"position": [1e300, 0, 0]})"},
      {"rotation of three", R"({"rotation": [0, 0, 0]})"},
      {"zero rotation", R"({"rotation": [0, 0, 0, 0]})"},
      {"tag not a text", R"({"tag": 5})"},
      {"empty tag", R"({"tag": ""})"},
      {"unknown layer", R"({"layer": "NoSuchLayer"})"},
      {"layer as a number", R"({"layer": 8})"},
      {"active as a number", R"({"active": 1})"},
      {"renderer not an object", R"({"renderer": []})"},
      {"bounds not an object", R"({"renderer": {"bounds": [1, 2, 3]}})"},
      {"negative size", R"({"terrain": {"bounds": {"size": [1, -1, 1]}}})"},
      {"materials not a list", R"({"renderer": {"materials": "Standard"}})"},
      {"a material as a number", R"({"renderer": {"materials": [3]}})"},
      {"children not a list", R"({"children": {}})"},
      {"collider not an object", R"({"collider": true})"},
      {"collider box not an object", R"({"collider": {"box": 1}})"},
      {"collider of negative size", R"({"collider": {"box": {"size": [1, -0.1, 1]}}})"},
      {"collider centre of two", R"({"collider": {"box": {"center": [0, 0]}}})"},
      {"animator without a controller to find", R"({"animator": {"controller": "girl"}})"},
  };
  for (const auto& [what, fields] : bad) {
    // The bad fields sit on a grandchild, so a failure leaves nothing behind.
    json leaf = json::parse(fields);
    // The name is added here, so no row can be refused for lacking one.
    leaf["name"] = "leaf";
    // json::array is spelled out because nlohmann guesses from bare braces whether an array or an
    // object is meant, and a list of one element could come out as something else.
    json tree = {{"name", "root"}, {"children", json::array({{{"name", "mid"}, {"children", json::array({leaf})}}})}};
    const std::size_t before = eng().objectCount();
    EXPECT_EQ(TemplateInstance::Instantiate(tree), nullptr) << what;
    EXPECT_EQ(eng().objectCount(), before) << what;
  }
  // Too deep.
  json deep = {{"name", "n"}};
  // Each turn wraps the tree in one more parent. Starting from a single node, kMaxDepth turns give
  // kMaxDepth + 1 nested nodes.
  for (int i = 0; i < TemplateInstance::kMaxDepth; ++i) deep = {{"name", "n"}, {"children", json::array({deep})}};
  EXPECT_EQ(TemplateInstance::Instantiate(deep), nullptr);
  EXPECT_EQ(eng().objectCount(), 0u);
}

// Characters: an animator on the root, its controller a package asset, and
// colliders on the parts the floor probe must find.
const char* kGirlController = R"({"layers": [
  {"name": "Body", "parameter": "bodyHash", "states": [
    {"name": "idle", "length": 2, "descriptions": [{"kind": "CharacterStateMachineBehaviour", "clipName": "idle", "category": 1, "pose": 1}]},
    {"name": "sit", "length": 1}]},
  {"name": "Face", "parameter": "faceHash", "states": [{"name": "smile"}]}]})";

// The step's box has its top at y = 1: the node stands at 1, the box centre is 0.1 lower and half
// its height is 0.1. The raycast below depends on these numbers.
const char* kGirlTemplate = R"({"name": "Girl", "animator": {"controller": "girl", "speed": 0},
  "children": [{"name": "Step", "layer": "Floor", "position": [0, 1, 0],
                "collider": {"box": {"center": [0, -0.1, 0], "size": [2, 0.2, 2]}}},
               {"name": "Plain", "collider": {}}]})";

// The template is fixed, while the type and bytes of the "girl" asset vary, so a test can spoil
// the controller alone. gtest's ASSERT macros cannot be used in a function that returns a value;
// EXPECT_TRUE records a failed open and carries on, so callers check the pointer first.
std::shared_ptr<engine::ContentPackage> openPackage(const std::string& controllerType, const std::string& controllerBytes) {
  std::string bytes = PackageBuilder()
                          .add("girl_figure", "template", "girl.template.json", kGirlTemplate)
                          .add("girl", controllerType, "girl.controller.json", controllerBytes)
                          .build();
  auto opened = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_TRUE(opened.ok()) << opened.error;
  return opened.package;
}

TEST_F(TemplateNodes, AnimatorAndCollidersFromAPackage) {
  auto package = openPackage("controller", kGirlController);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->find("girl")->type, engine::ContentAssetType::Controller);
  EXPECT_STREQ(engine::ContentPackage::typeName(engine::ContentAssetType::Controller), "controller");

  engine::SceneObject* girl = TemplateInstance::Instantiate(*package, "girl_figure");
  ASSERT_NE(girl, nullptr);
  auto* animator = girl->getComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->layerCount(), 2);
  EXPECT_EQ(animator->speed(), 0.0f);
  // Nothing has asked for a state yet, so layer 0 is in the first one listed.
  EXPECT_EQ(animator->currentState(0)->name, "idle");
  // Of the three states in both layers only "idle" carries a description.
  ASSERT_EQ(animator->stateDescriptions().size(), 1u);

  auto* step = girl->transform().find("Step")->sceneObject().getComponent<engine::BoxCollider>();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->localBox(), engine::Bounds({0, -0.1f, 0}, {2, 0.2f, 2}));
  // A collider without a box is the unit box.
  EXPECT_EQ(girl->transform().find("Plain")->sceneObject().getComponent<engine::BoxCollider>()->localBox(),
            engine::Bounds({0, 0, 0}, {1, 1, 1}));
  engine::RaycastHit hit;
  // The ray starts at y = 1.5 and is 1 long, so it ends at 0.5 and meets the top of the step at 1.
  // The mask admits the "Floor" layer alone, which leaves out "Plain", a node that names no layer.
  ASSERT_TRUE(engine::Physics::raycast({0, 1.5f, 0}, {0, -1, 0}, 1.0f,
                                       engine::Layers::maskOf(engine::Layers::nameToLayer("Floor")), hit));
  EXPECT_EQ(hit.collider, step);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);

  // Every figure made from the package shares the one controller.
  engine::SceneObject* second = TemplateInstance::Instantiate(*package, "girl_figure");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getComponent<engine::Animator>()->controller(), animator->controller());
  EXPECT_EQ(package->controller("girl"), animator->controller());
  EXPECT_EQ(package->controller("girl_figure"), nullptr);   // a template is no controller

  // Unloading keeps what was read unless the objects go too.
  package->unload(false);
  EXPECT_EQ(package->controller("girl"), animator->controller());
  package->unload(true);
  EXPECT_EQ(package->controller("girl"), nullptr);
  EXPECT_EQ(animator->layerCount(), 2);   // the animators keep theirs
}

TEST_F(TemplateNodes, AnAnimatorWhoseControllerCannotBeReadFailsTheCreation) {
  struct Case {
    const char* what;
    std::string type;
    std::string bytes;
  };
  // The first row fails to parse, the second parses to something other than an object, and the
  // third is an object with unusable layers. The last has the bytes of a good controller, so only
  // its asset type can cause the refusal.
  const std::vector<Case> cases{
      {"controller not JSON", "controller", "{layers"},
      {"controller not an object", "controller", "[1]"},
      {"malformed controller", "controller", R"({"layers": [{"states": []}]})"},
      {"a data asset in its place", "data", kGirlController},
  };
  for (const auto& c : cases) {
    auto package = openPackage(c.type, c.bytes);
    // The package opens even with a bad controller inside; the failure appears when the template
    // asks for it.
    ASSERT_NE(package, nullptr) << c.what;
    EXPECT_EQ(TemplateInstance::Instantiate(*package, "girl_figure"), nullptr) << c.what;
    EXPECT_EQ(eng().objectCount(), 0u) << c.what;
  }

  // Animator fields of the wrong type, with controllers found by a lookup.
  auto controller = engine::AnimatorController::fromJson(json::parse(kGirlController));
  // Null is the answer for an unknown name, which the "boy" row relies on. The controller is
  // captured by reference and must outlive the lookup.
  const TemplateInstance::ControllerLookup lookup = [&](std::string_view name) {
    return name == "girl" ? controller : nullptr;
  };
  const std::vector<std::pair<const char*, const char*>> bad{
      {"animator not an object", R"({"name": "n", "animator": "girl"})"},
      {"controller not a text", R"({"name": "n", "animator": {"controller": 1}})"},
      {"no controller", R"({"name": "n", "animator": {}})"},
      {"unknown controller", R"({"name": "n", "animator": {"controller": "boy"}})"},
      {"speed as text", R"({"name": "n", "animator": {"controller": "girl", "speed": "1"}})"},
      {"speed too large", R"({"name": "n", "animator": {"controller": "girl", "speed": 1e300}})"},
  };
  for (const auto& [what, text] : bad) EXPECT_EQ(TemplateInstance::Instantiate(json::parse(text), lookup), nullptr) << what;
  EXPECT_EQ(eng().objectCount(), 0u);
  // The same lookup with good fields succeeds, so the refusals above come from the fields. This
  // runs after the zero count because it creates an object; speed is left out and may be.
  EXPECT_NE(TemplateInstance::Instantiate(json::parse(R"({"name": "n", "animator": {"controller": "girl"}})"), lookup),
            nullptr);
}

}  // namespace
