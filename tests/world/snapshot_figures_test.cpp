// The figure snapshot tools on simulated time with a pinned wall clock:
// the figures come from the characters' fixture packages on a loopback
// store, the pictures are small, and every file written is checked to be a
// PNG inside the snapshot root.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentStoreTest.h"
#include "courseware/CharacterPackages.h"
#include "platform/core/Format.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "support/PackageBuilder.h"
#include "world/snapshot/SnapshotAnimal.h"
#include "world/snapshot/SnapshotFolders.h"
#include "world/snapshot/SnapshotHuman.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Drives the human and animal snapshot tools through whole runs and checks which animations they
// photograph, when, under which names and in which folder. Packages built in memory are served
// under scrambled paths, a tool is placed with a small camera picture, and a callback records the
// tool's state at the moment each picture is written. The engine is stepped until the tool is
// done, and the records are then compared with the expected sequence. The pinned clock gives the
// pictures of a run one time stamp, which makes the file names predictable. A last sweep of the
// folders decodes each file in the root.
constexpr long long kNowUtc = 1767225600;   // 2026-01-01 00:00:00 UTC
// 8 times 3600 is 28800, so the stamp in the file names is 1767254400.
const std::string kStamp = std::to_string(kNowUtc + 8 * 3600);   // the local time of a zone at +8 h

// Starts from the shared fixture's state and overrides only the length, which the timing and
// clamping checks need to vary.
nlohmann::json state(const std::string& clip, double length, int category, int pose) {
  nlohmann::json s = CharacterPackages::stateOf(clip, category, pose);
  s["length"] = length;
  return s;
}

/// A figure with more states than the tool takes: six standing (lengths
/// below, inside and above 1 to 3 s), three seated, two it must never pick,
/// and its faces; its body wears a material of `shader`.
std::string fullFigure(const std::string& shader) {
  // Six standing and three seated states exceed the five and two the tool takes, so the limits are
  // really exercised. "AGIA_greet" and "fall_down" carry the same pose numbers as accepted states,
  // which leaves their names as the reason to pass them over. The categories 3 and 99 on s5 and s6
  // must not keep a standing state out.
  nlohmann::json body = nlohmann::json::array(
      {state("short", 0.5, 1, 1), state("mid", 2.0, 1, 1), state("long", 5.0, 1, 1), state("s4", 1.0, 1, 1),
       state("s5", 1.0, 3, 1), state("s6", 1.0, 99, 1), state("sitA", 1.0, 1, 2), state("sitB", 1.5, 1, 2),
       state("sitC", 1.0, 1, 2), state("AGIA_greet", 1.0, 1, 1), state("fall_down", 1.0, 1, 2)});
  nlohmann::json face = nlohmann::json::array({state("face_idle", 1.0, 1, 99), state("face_happy", 1.0, 7, 99)});
  // Each layer names the integer parameter that selects its state; the tests read bodyHash and
  // faceHash back to see what is really playing.
  nlohmann::json controller = {
      {"layers", nlohmann::json::array({{{"name", "Body"}, {"parameter", "bodyHash"}, {"states", body}},
                                        {{"name", "Face"}, {"parameter", "faceHash"}, {"states", face}}})}};
  nlohmann::json figure = {{"name", "Boy"},
                           {"animator", {{"controller", "boy_controller"}}},
                           {"children", nlohmann::json::array({{{"name", "Body"},
                                                                {"renderer",
                                                                 {{"bounds", {{"center", {0, 1, 0}}, {"size", {1, 2, 1}}}},
                                                                  {"materials", {shader}}}}}})}};
  // The figure refers to its controller by the name "boy_controller", so the second entry must
  // keep exactly that name.
  return PackageBuilder()
      .add("boy", "template", "boy.template.json", figure.dump())
      .add("boy_controller", "controller", "boy.controller.json", controller.dump())
      .build();
}

/// An animal with two awake states and a sleeping one; its materials are an "UnlitShadow" one and a plain one.
std::string sleepyAnimal() {
  // The sleeping state differs from the others in both its name and its pose number 3; the two
  // remaining ones are what the animal test expects to see.
  nlohmann::json body = nlohmann::json::array(
      {state("trot", 1.0, 3, 1), state("Sleep_curl", 1.0, 1, 3), state("graze", 2.0, 1, 1)});
  nlohmann::json controller = {
      {"layers", nlohmann::json::array({{{"name", "Body"}, {"parameter", "bodyHash"}, {"states", body}}})}};
  // The two materials make the shader replacement visible: one has to change and the other has to
  // stay as it is.
  nlohmann::json figure = {
      {"name", "Dog"},
      {"animator", {{"controller", "dog_controller"}}},
      {"children", nlohmann::json::array({{{"name", "Body"},
                                          {"renderer",
                                           {{"bounds", {{"center", {0, 0.3, 0}}, {"size", {0.3, 0.6, 0.8}}}},
                                            {"materials", {"Legacy/UnlitShadowCast", "Standard"}}}}}})}};
  return PackageBuilder()
      .add("dog", "template", "dog.template.json", figure.dump())
      .add("dog_controller", "controller", "dog.controller.json", controller.dump())
      .build();
}

// A copy of the tool's state taken inside the callback, because the tool has moved on by the time
// the run ends and the checks begin.
struct Picture {
  std::string path;
  double time;
  float progress;
  std::string animation;   // what the tool said it was playing
};

class SnapshotFigures : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    // With the clock standing still, pictures of one animation would get the same name, which is
    // what brings out the "_2" and "_3" suffixes.
    engine::WallClock::pinNow(engine::UtcTime(std::chrono::seconds(kNowUtc)));
    engine::WallClock::pinUtcOffset(8h);
    // Materials and the tools refer to shaders by name, so the names the tests use are registered
    // before a package is loaded.
    engine::Shader::registerShader("Standard");
    engine::Shader::registerShader("Unlit/Texture");
    engine::Shader::registerShader("Legacy/UnlitShadowCast");
    auto& cameraObject = eng().createObject("SnapshotCamera");
    camera = &cameraObject.addComponent<engine::Camera>();
    camera->setClearFlags(engine::CameraClearFlags::SolidColor);
    // Plain red is the colour that expectOnlyPicturesInRoot looks for in each decoded picture.
    camera->setBackgroundColor({1.0f, 0.0f, 0.0f, 1.0f});
  }

  // Path and body are both scrambled from the same url, so the two must always be derived from one
  // string.
  void serveFigure(const std::string& url, const std::string& bytes) {
    serve(CharacterPackages::scrambledPath(url), CharacterPackages::scrambledBody(url, bytes));
  }

  std::string root() const { return data / "snapshot"; }

  // Works for either tool, as both have the camera and picture size fields. The size of 6 by 10 is
  // repeated in expectOnlyPicturesInRoot and has to change there too.
  template <class Tool>
  Tool& place() {
    auto& tool = eng().createObject("Snapshot").addComponent<Tool>();
    tool.cropCamera = camera;
    tool.pictureWidth = 6;
    tool.pictureHeight = 10;
    return tool;
  }

  /// Every file below the temporary folders that is a picture lies in the
  /// root, and every file in the root is a PNG of the tool's size in the camera's colour.
  void expectOnlyPicturesInRoot(std::size_t count) {
    std::size_t pictures = 0;
    for (const std::string& folder : {data.path(), temporary.path()}) {
      for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        // The slash at the end keeps a sibling such as "snapshot_old" from counting as part of the
        // root.
        const bool inRoot = path.starts_with(root() + "/");
        if (entry.path().extension() == ".png") {
          EXPECT_TRUE(inRoot) << path << " lies outside the root";
        }
        if (!inRoot) continue;
        // Counts each file in the root whatever its extension, so a stray one fails either the
        // decoding or the total.
        ++pictures;
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Texture decoded;
        // An ASSERT returns from this helper only, which is why it has to return void; the calling
        // test goes on after it.
        ASSERT_TRUE(engine::ImageCodec::decode(bytes, decoded)) << path;
        EXPECT_EQ(decoded.width, 6);
        EXPECT_EQ(decoded.height, 10);
        // Column 3, row 5 lies in the middle of a 6 by 10 picture.
        EXPECT_EQ(decoded.getPixel(3, 5), (engine::Color32{255, 0, 0, 255})) << path;
      }
    }
    EXPECT_EQ(pictures, count);
  }

  // Not owned: the camera belongs to the scene object made in SetUp.
  engine::Camera* camera = nullptr;
};

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

// ---------------------------------------------------------------- the folders and names

TEST_F(SnapshotFigures, TheRootIsASettingAndNamesFromScenesStayInsideIt) {
  EXPECT_EQ(SnapshotFolders::Root(), data.path() + "/snapshot");
  ::setenv("GAME_SNAPSHOT_ROOT", "/tmp/elsewhere/", 1);
  // The variable replaces the default on the next call, so the root is not remembered from the
  // first one, and the slash at its end is dropped.
  EXPECT_EQ(SnapshotFolders::Root(), "/tmp/elsewhere");
  ::unsetenv("GAME_SNAPSHOT_ROOT");

  // "..a" is accepted: only the exact names "." and ".." are special, not each name that begins
  // with dots.
  for (const char* plain : {"g1_v1_u1_1", "b", "..a", "a.b"}) EXPECT_TRUE(SnapshotFolders::IsPlainName(plain)) << plain;
  for (const char* refused : {"", ".", "..", "a/b", "a\\b", "/abs"})
    EXPECT_FALSE(SnapshotFolders::IsPlainName(refused)) << refused;
  // A slash in an animation name would otherwise open a sub-folder; spaces and "&&" are kept
  // because the file names use them as separators.
  EXPECT_EQ(SnapshotFolders::FileNamePart("run/left && happy"), "run_left && happy");

  // Local time, to the nearest second.
  engine::WallClock::pinNow(engine::UtcTime(std::chrono::seconds(kNowUtc)) + std::chrono::milliseconds(600));
  // 600 ms past the second rounds up, giving 1767254401 where cutting off would give 1767254400.
  EXPECT_EQ(SnapshotFolders::GetTimeStamp(), std::to_string(kNowUtc + 8 * 3600 + 1));
}

TEST_F(SnapshotFigures, AFamilyNameThatIsNoPlainFileNameTakesNoPicture) {
  auto& human = place<SnapshotHuman>();
  human.humanType = "../b";
  ASSERT_TRUE(eng().runUntil([&] { return human.done(); }));
  EXPECT_TRUE(human.failed());
  // The name is refused before anything is requested, so even the shared animation package of that
  // family is never fetched.
  EXPECT_EQ(fetches(CharacterPackages::scrambledPath("humanoid/../b_anim.ab")), 0u);
  expectOnlyPicturesInRoot(0);
}

// ---------------------------------------------------------------- SnapshotHuman

TEST_F(SnapshotFigures, HumanPhotographsEachFigureInBothFacesThenTheNextAndStopsAtAMissingOne) {
  // One animation package serves the whole family "b" and is needed beside the packages of the
  // single figures.
  serve(CharacterPackages::scrambledPath("humanoid/b_anim.ab"),
        CharacterPackages::scrambledBody("humanoid/b_anim.ab", CharacterPackages::dependencyPackage()));
  serveFigure("humanoid/b1.ab", CharacterPackages::humanoidPackage());
  serveFigure("humanoid/b2.ab", CharacterPackages::humanoidPackage());
  // b3 is not in the store: the run stops there.

  auto& human = place<SnapshotHuman>();
  // Asks for one figure more than the store has, so the run ends in failure after two complete
  // figures.
  human.humanCount = 3;
  std::vector<Picture> pictures;
  std::vector<std::pair<int, int>> parameters;   // bodyHash and faceHash at each picture
  // The callback is stored in the tool itself, so it reaches the tool through a weak reference
  // instead of an owning one.
  core::WeakRef<SnapshotHuman> tool(&human);
  human.onPictureWritten = [&](const std::string& path) {
    pictures.push_back({path, engine::Time::time(), tool->progress(), tool->combineAnimationName()});
    auto* animator = tool->animator.get();
    // Reads the animator, not the tool's own names, so the two can be compared later.
    parameters.emplace_back(animator->getInteger("bodyHash"), animator->getInteger("faceHash"));
  };
  ASSERT_TRUE(eng().runUntil([&] { return human.done(); }));

  EXPECT_TRUE(human.failed());
  EXPECT_TRUE(log.containsPart("humanoid/b3.ab"));
  EXPECT_TRUE(log.contains("b1 Snapshot Over"));
  EXPECT_TRUE(log.contains("b2 Snapshot Over"));
  EXPECT_FALSE(log.contains("b3 Snapshot Over"));
  // Index and count move together after a finished figure: from 1 and 3 to 3 and 1, still pointing
  // at the figure that failed.
  EXPECT_EQ(human.humanIndex, 3);
  EXPECT_EQ(human.humanCount, 1);
  ASSERT_TRUE(human.dependencies.contains("b"));
  EXPECT_NE(human.dependencies["b"], nullptr);

  // The fixture has four standing states and one seated: all of them, each
  // face, three pictures each; the total still counts five and two per face.
  ASSERT_EQ(pictures.size(), 2u * 2 * 5 * 3);
  for (int figure = 0; figure < 2; ++figure) {
    std::vector<float> progress;
    std::map<std::string, int> perAnimation;
    for (int i = 0; i < 30; ++i) {
      const Picture& p = pictures[static_cast<std::size_t>(figure * 30 + i)];
      const std::string id = core::format("b{0}", figure + 1);
      EXPECT_EQ(fs::path(p.path).parent_path().string(), root() + "/human/b");
      // The three pictures of an animation share their second: the later ones are numbered.
      const std::string suffix = i % 3 == 0 ? "" : core::format("_{0}", i % 3 + 1);
      EXPECT_EQ(fileName(p.path), core::format("{0}_{1}_{2}{3}.png", id, p.animation, kStamp, suffix));
      ++perAnimation[p.animation];
      // Three pictures share one progress value, so only changes are kept: 30 pictures shrink to
      // ten entries.
      if (progress.empty() || progress.back() != p.progress) progress.push_back(p.progress);
    }
    std::vector<float> expected;
    // The total is (5 + 2) times 2 faces, or 14. The first face uses 1 to 5 because only five
    // states exist; the second still starts at 8, so 6 and 7 are skipped, and the run ends at
    // 12/14 instead of 1.
    for (int n : {1, 2, 3, 4, 5, 8, 9, 10, 11, 12}) expected.push_back(static_cast<float>(n) / 14.0f);
    EXPECT_EQ(progress, expected);
    std::map<std::string, int> animations;
    for (const char* body : {"stand_idle1", "stand_idle2", "walk", "wave", "sit_idle"})
      for (const char* face : {"normal", "happy"}) animations[core::format("{0} && {1}", body, face)] = 3;
    EXPECT_EQ(perAnimation, animations);
    // Standing ones first, the seated one last, in each face.
    EXPECT_EQ(pictures[static_cast<std::size_t>(figure * 30 + 12)].animation, "sit_idle && normal");
    EXPECT_EQ(pictures[static_cast<std::size_t>(figure * 30 + 27)].animation, "sit_idle && happy");
  }
  // The state machine plays what the picture is named after: the happy face
  // is set when its pass begins, the neutral one is the face the figure starts with.
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::string body = pictures[i].animation.substr(0, pictures[i].animation.find(" && "));
    EXPECT_EQ(parameters[i].first, engine::Animator::stringToHash(body)) << pictures[i].animation;
    const bool happy = pictures[i].animation.ends_with("happy");
    // Zero shows that the neutral pass leaves the face parameter untouched.
    EXPECT_EQ(parameters[i].second, happy ? engine::Animator::stringToHash("face_happy") : 0);
  }
  frames(2);
  expectOnlyPicturesInRoot(60);
}

TEST_F(SnapshotFigures, HumanTakesFiveStandingAndTwoSeatedPicturesAtThreeTenthsOfTheClampedLength) {
  serve(CharacterPackages::scrambledPath("humanoid/g_anim.ab"),
        CharacterPackages::scrambledBody("humanoid/g_anim.ab", CharacterPackages::dependencyPackage()));
  // This package holds more states than the limits allow, so here the run can reach the full 14
  // animations.
  serveFigure("humanoid/g4.ab", fullFigure("Standard"));
  auto& human = place<SnapshotHuman>();
  human.humanType = "g";
  human.humanIndex = 4;
  human.humanCount = 1;
  std::vector<Picture> pictures;
  std::vector<bool> shaderAssigned;
  core::WeakRef<SnapshotHuman> tool(&human);
  human.onPictureWritten = [&](const std::string& path) {
    pictures.push_back({path, engine::Time::time(), tool->progress(), tool->combineAnimationName()});
    auto* body = tool->gameObject->getComponentInChildren<engine::Renderer>();
    // Compares with the registered shader object, not just its name, so each picture proves that
    // the material was really bound.
    shaderAssigned.push_back(body->materials()[0]->shader == engine::Shader::find("Standard"));
  };
  std::vector<double> starts;   // when each animation began, seen frame by frame
  std::string playing;
  ASSERT_TRUE(eng().runUntil([&] {
    // Before the figure is loaded there is no animator to ask. A changed name marks a new
    // animation, which works because neighbouring animations never share a name.
    if (!human.done() && human.animator && human.combineAnimationName() != playing) {
      playing = human.combineAnimationName();
      starts.push_back(engine::Time::time());
    }
    return human.done();
  }));
  EXPECT_FALSE(human.failed());
  EXPECT_TRUE(log.contains("g4 Snapshot Over"));
  ASSERT_EQ(starts.size(), 14u);
  EXPECT_EQ(human.humanCount, 0);

  ASSERT_EQ(pictures.size(), 14u * 3);
  // The lengths after clamping to 1 to 3 s: "short" rises from 0.5 to 1, "long" falls from 5 to 3,
  // and the rest are unchanged. AGIA_greet and fall_down are left out, so picking one fails the
  // lookup below.
  const std::map<std::string, float> clamped{{"short", 1.0f}, {"mid", 2.0f}, {"long", 3.0f}, {"s4", 1.0f},
                                             {"s5", 1.0f},    {"s6", 1.0f},  {"sitA", 1.0f}, {"sitB", 1.5f},
                                             {"sitC", 1.0f}};
  std::vector<float> progress;
  for (std::size_t a = 0; a < 14; ++a) {
    const Picture& first = pictures[a * 3];
    const std::string body = first.animation.substr(0, first.animation.find(" && "));
    ASSERT_TRUE(clamped.contains(body)) << body;   // never "AGIA..." nor "...fall..."
    // Each face takes seven animations; a % 7 is 0 to 4 for the standing ones and 5 or 6 for the
    // seated ones.
    EXPECT_EQ(body.starts_with("sit"), a % 7 >= 5) << "five standing, then two seated: " << first.animation;
    // The seven animations with the neutral face come before the seven with the happy one.
    EXPECT_TRUE(first.animation.ends_with(a < 7 ? " && normal" : " && happy"));
    const float length = clamped.at(body);
    const double start = starts[a];
    for (std::size_t k = 0; k < 3; ++k) {
      const Picture& p = pictures[a * 3 + k];
      EXPECT_EQ(p.animation, first.animation);
      // For "long", clamped to 3 s, the pictures are due 0.9, 1.8 and 2.7 s after the start. The
      // tolerance is just over a thirtieth of a second, as a picture can only fall on a frame.
      EXPECT_NEAR(p.time - start, 0.3 * length * static_cast<double>(k + 1), 1.01 / 30) << p.animation << " #" << k;
    }
    progress.push_back(first.progress);
  }
  std::vector<float> expected;
  // With both limits filled no number is skipped, and the last animation reaches 14/14.
  for (int n = 1; n <= 14; ++n) expected.push_back(static_cast<float>(n) / 14.0f);
  EXPECT_EQ(progress, expected);
  EXPECT_EQ(std::count(shaderAssigned.begin(), shaderAssigned.end(), true), 42);
  expectOnlyPicturesInRoot(42);
}

// ---------------------------------------------------------------- SnapshotAnimal

TEST_F(SnapshotFigures, AnimalPhotographsItsTwoAwakeStatesThenMovesOn) {
  // Dog, elephant and fox are consecutive entries in the tool's list, so starting at index 5 the
  // run finishes two animals and stops at 7, the missing fox.
  serveFigure("humanoid/dog.ab", sleepyAnimal());
  serveFigure("humanoid/elephant.ab", CharacterPackages::animalPackage());
  // "fox", the next one, is missing: the run stops there.
  auto& animal = place<SnapshotAnimal>();
  animal.animalIndex = 5;
  std::vector<Picture> pictures;
  std::vector<std::pair<std::string, std::string>> shaders;   // the body's two materials at each picture
  core::WeakRef<SnapshotAnimal> tool(&animal);
  animal.onPictureWritten = [&](const std::string& path) {
    pictures.push_back({path, engine::Time::time(), tool->progress(), tool->bodyClipName()});
    auto* body = tool->gameObject->getComponentInChildren<engine::Renderer>();
    const auto& m = body->materials();
    // Keeps the elephant's pictures out of the shader list, which is why six entries are expected
    // below and not twelve.
    if (m.size() != 2) return;   // the elephant wears none
    shaders.emplace_back(m[0]->shader ? m[0]->shader->name() : "", m[1]->shader ? m[1]->shader->name() : "");
  };
  ASSERT_TRUE(eng().runUntil([&] { return animal.done(); }));
  EXPECT_TRUE(animal.failed());
  EXPECT_TRUE(log.contains("dog Snapshot Over"));
  EXPECT_TRUE(log.contains("elephant Snapshot Over"));
  EXPECT_TRUE(log.containsPart("humanoid/fox.ab"));
  EXPECT_EQ(animal.animalIndex, 7);

  ASSERT_EQ(pictures.size(), 2u * 3 + 2u * 3);
  // Sets are used because the test fixes which clips are photographed, not their order.
  std::set<std::string> dogClips, elephantClips;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    const std::string id = i < 6 ? "dog" : "elephant";
    (i < 6 ? dogClips : elephantClips).insert(p.animation);
    EXPECT_EQ(fs::path(p.path).parent_path().string(), root() + "/niren");
    const std::string suffix = i % 3 == 0 ? "" : core::format("_{0}", i % 3 + 1);
    EXPECT_EQ(fileName(p.path), core::format("{0}_{1}_{2}{3}.png", id, p.animation, kStamp, suffix));
    // Integer division groups the pictures by threes: i from 0 to 2 gives 1/3 and from 3 to 5
    // gives 2/3. The value starts again with the second animal and never reaches 1.
    EXPECT_FLOAT_EQ(p.progress, static_cast<float>(i % 6 / 3 + 1) / 3.0f);
  }
  EXPECT_EQ(dogClips, (std::set<std::string>{"trot", "graze"}));
  EXPECT_EQ(elephantClips, (std::set<std::string>{"trot", "graze"}));
  ASSERT_EQ(shaders.size(), 6u);
  // The material with "UnlitShadow" in its shader name now uses Unlit/Texture, while the Standard
  // one beside it is unchanged.
  for (const auto& pair : shaders) EXPECT_EQ(pair, (std::pair<std::string, std::string>{"Unlit/Texture", "Standard"}));
  expectOnlyPicturesInRoot(12);
}

}  // namespace
