// What environment packages carry besides object templates: scene
// descriptions built into the scene being loaded, sky materials, and the
// effect keys of template nodes (particles, sounds, game components by
// name), all of it untrusted content that fails whole.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "support/EngineTest.h"
#include "support/PackageBuilder.h"

namespace {

using nlohmann::json;

// Opens a package straight from the builder's bytes, with no file on disk. A failure is reported
// with the reader's error, and the caller still gets whatever package pointer came back.
std::shared_ptr<engine::ContentPackage> open(const std::string& bytes) {
  auto opened = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_TRUE(opened.ok()) << opened.error;
  return opened.package;
}

// A marker component that game code would register by name.
class Beacon : public engine::Component {
 public:
  std::unique_ptr<engine::Component> clone() const override { return std::make_unique<Beacon>(); }
  int range = 0;
};

class EnvironmentContent : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The name is registered with a pair of functions: the first judges the settings, the second
    // adds the component. Range may be left out, but if present it must be an integer, so 4 passes
    // and "far" is refused.
    TemplateInstance::RegisterComponent(
        "Beacon", {[](const json& settings) { return !settings.contains("range") || settings["range"].is_number_integer(); },
                   [](engine::SceneObject& object, const json& settings) {
                     // A missing range becomes 0, which the second Beacon of the particles test
                     // relies on.
                     object.addComponent<Beacon>().range = settings.value("range", 0);
                   }});
  }
};

TEST_F(EnvironmentContent, ASceneDescriptionBuildsItsRootsInOrderInTheSceneBeingLoaded) {
  auto package = open(PackageBuilder()
                          .add("park", "scene", "park.scene.json",
                               R"({"roots": [{"name": "ground", "children": [{"name": "stage"}]}, {"name": "tree"}]})")
                          .add("table", "template", "table.template.json", R"({"name": "table"})")
                          .build());
  bool built = false;
  // The scene is built inside the load's callback, so that the new objects land in the scene being
  // loaded. The callback writes to a local flag, and the single frame below is enough for it to
  // run.
  auto load = eng().scenes().loadSceneAdditiveAsync("park", [&] { built = TemplateInstance::InstantiateScene(*package, "park"); });
  frames(1);
  ASSERT_TRUE(built);
  std::vector<std::string> roots;
  // Asks only for the roots of the loaded scene, in order. The stage is a child and must not
  // appear here, so it is looked up by its path afterwards.
  for (auto* root : eng().rootObjects(load->scene())) roots.push_back(root->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"ground", "tree"}));
  EXPECT_NE(eng().findByPath("ground/stage"), nullptr);

  // The table package entry is well formed, so the refusal comes from its asset type alone.
  EXPECT_FALSE(TemplateInstance::InstantiateScene(*package, "table")) << "a template is no scene";
  EXPECT_FALSE(TemplateInstance::InstantiateScene(*package, "missing"));
}

TEST_F(EnvironmentContent, AMalformedSceneDescriptionMakesNothing) {
  // The first two texts have no list of roots: one holds an object in its place, the other lacks
  // the key. The last two start with a good root and fail on the second, through an unknown layer
  // and an unknown component.
  for (const char* text : {R"({"roots": {"name": "a"}})", R"({"name": "a"})",
                           R"({"roots": [{"name": "good"}, {"name": "bad", "layer": "NoSuchLayer"}]})",
                           R"({"roots": [{"name": "good"}, {"name": "bad", "components": [{"type": "Unknown"}]}]})"}) {
    SCOPED_TRACE(text);
    auto package = open(PackageBuilder().add("s", "scene", "s.scene.json", text).build());
    // Counting all objects before and after shows that a root made ahead of the bad one doesn't
    // stay behind.
    const std::size_t before = eng().objectCount();
    EXPECT_FALSE(TemplateInstance::InstantiateScene(*package, "s"));
    EXPECT_EQ(eng().objectCount(), before) << "not even the good root";
  }
}

TEST_F(EnvironmentContent, MaterialsAreReadOnceWithTheirShaderAndColourAndMalformedOnesReadAsNone) {
  // Registered before the material is read, so that the shader name in the description can resolve
  // to this same object, which is compared by pointer below.
  auto standard = engine::Shader::registerShader("Skybox/Procedural");
  // Each bad material breaks one thing: a colour with three numbers instead of four, a shader that
  // is not a string, and 1e300, which is valid JSON but far beyond the range of a float (about
  // 3.4e38).
  auto package = open(PackageBuilder()
                          .add("dusk", "material", "dusk.material.json",
                               R"({"shader": "Skybox/Procedural", "color": [1, 0.5, 0.25, 1]})")
                          .add("plain", "material", "plain.material.json", "{}")
                          .add("badColour", "material", "a.material.json", R"({"color": [1, 1, 1]})")
                          .add("badShader", "material", "b.material.json", R"({"shader": 7})")
                          .add("hugeColour", "material", "c.material.json", R"({"color": [1, 1, 1, 1e300]})")
                          .add("data", "data", "d.json", R"({"shader": "Skybox/Procedural"})")
                          .build());
  auto dusk = package->material("dusk");
  ASSERT_NE(dusk, nullptr);
  EXPECT_EQ(dusk->shaderName, "Skybox/Procedural");
  EXPECT_EQ(dusk->shader, standard);
  EXPECT_EQ(dusk->color, glm::vec4(1, 0.5f, 0.25f, 1));
  // Compares pointers, not contents: a second read that built an equal material would fail.
  EXPECT_EQ(package->material("dusk"), dusk) << "read once, shared";
  ASSERT_NE(package->material("plain"), nullptr);
  // An empty description is valid and gives opaque white, unlike a wrong one, which gives no
  // material.
  EXPECT_EQ(package->material("plain")->color, glm::vec4(1));
  // Depends on dusk being the first material added to the builder above.
  EXPECT_EQ(package->firstOfType(engine::ContentAssetType::Material)->name, "dusk");

  for (const char* name : {"badColour", "badShader", "hugeColour"}) {
    EXPECT_EQ(package->material(name), nullptr) << name;
    // The log is searched for the whole line with the material's name in it, for example
    // "[ContentPackage] material badColour is malformed", so each bad material must leave its own
    // message.
    std::string line = "[ContentPackage] material ";
    line += name;
    line += " is malformed";
    EXPECT_TRUE(log.contains(line)) << name;
  }
  // This entry's text would be a valid material, so only its asset type keeps it from being read
  // as one.
  EXPECT_EQ(package->material("data"), nullptr) << "only material assets";
  EXPECT_EQ(package->material("missing"), nullptr);
}

TEST_F(EnvironmentContent, TemplateNodesCarryParticlesSoundsAndRegisteredComponents) {
  auto made = TemplateInstance::Instantiate(json::parse(R"({"name": "rain",
      "particles": {"playOnAwake": true},
      "components": [{"type": "Beacon", "range": 4}, {"type": "Beacon"}],
      "children": [{"name": "hiss", "audio": {"loop": true}}]})"));
  ASSERT_NE(made, nullptr);
  auto* particles = made->getComponent<engine::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  EXPECT_TRUE(particles->playOnAwake);
  // No frame has run since the template was built, so playOnAwake must take effect during
  // Instantiate itself.
  EXPECT_TRUE(particles->isPlaying());
  // Naming a type twice adds two components, not one with merged settings, and they keep the order
  // of the list: 4 from the first entry, then the default 0.
  auto beacons = made->getComponents<Beacon>();
  ASSERT_EQ(beacons.size(), 2u);
  EXPECT_EQ(beacons[0]->range, 4);
  EXPECT_EQ(beacons[1]->range, 0);
  auto* hiss = made->transform().find("hiss")->sceneObject().getComponent<engine::AudioSource>();
  ASSERT_NE(hiss, nullptr);
  EXPECT_TRUE(hiss->loop());

  struct Case {
    const char* what;
    const char* node;
  };
  // Every node has a valid name, so the refusal can only come from the one key under test. The
  // clip is refused because this form of Instantiate gets only the JSON, with no package to take a
  // sound from.
  for (const Case& c : {Case{"particles not an object", R"({"name": "a", "particles": true})"},
                        Case{"playOnAwake not a flag", R"({"name": "a", "particles": {"playOnAwake": 1}})"},
                        Case{"a clip without a package", R"({"name": "a", "audio": {"clip": "hiss"}})"},
                        Case{"loop not a flag", R"({"name": "a", "audio": {"loop": "yes"}})"},
                        Case{"an unknown component", R"({"name": "a", "components": [{"type": "Nobody"}]})"},
                        Case{"settings its kind refuses", R"({"name": "a", "components": [{"type": "Beacon", "range": "far"}]})"},
                        Case{"a component without a type", R"({"name": "a", "components": [{}]})"}}) {
    // Taken afresh for each case, so that every refusal is shown to leave no object behind, not
    // even the node itself.
    const std::size_t before = eng().objectCount();
    EXPECT_EQ(TemplateInstance::Instantiate(json::parse(c.node)), nullptr) << c.what;
    EXPECT_EQ(eng().objectCount(), before) << c.what;
  }
}

}  // namespace
