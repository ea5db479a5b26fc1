// One courseware with an element of every family and behaviours of every
// kind, fetched from the loopback content store and played the way the
// courseware missions play it: it loads, runs its 300 frames on the 0.1 s
// tick, and unloads. Afterwards nothing of it is left in the engine: no
// object, no scene, no package, no screen. Only the managers that are
// meant to outlive every scene stay (listed below).

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CharacterPackages.h"
#include "CoursewareDriver.h"
#include "content/ContentStoreTest.h"
#include "courseware/CoursewareElement.h"
#include "courseware/elements/EnvironmentElements.h"
#include "courseware/elements/ObjectElement.h"
#include "courseware/elements/SceneElement.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIPackage.h"
#include "speech/WavUtility.h"
#include "support/Gzip.h"
#include "support/PackageBuilder.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/Video.h"
#include "world/video/VideoMgr.h"
#include "world/video/VideoPluginMgr.h"

namespace {

using ObjectRef = core::WeakRef<engine::SceneObject>;

// Objects made on first use that stay for the life of the app: the
// resource manager, the host of step routines, the timer manager, and the
// video managers' roots with their players, displays and full-screen panel.
const std::set<std::string> kSurvivors = {"ResourcesLoadManager", "SimpleTaskServices", "TimerManager",
                                          "VideoMgr",             "MediaPlayerMem",     "IMGUIMem",
                                          "PluginScreenGroup",    "MonoSingletionRoot"};

// Reads tests/fixtures/courseware/<name>, found by going up two directories from this source file,
// so the working directory plays no part as long as the compiler was given a full path. A file
// that cannot be opened is a non-fatal failure: the test is marked failed, and the function goes
// on to return an empty string.
std::string fixture(const std::string& name) {
  auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "courseware" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The bytes are copied by iterator range, so zero bytes inside the image survive the move into a
// string.
std::string pngBytes(int width, int height) {
  auto bytes = engine::ImageCodec::encodePNG(*engine::Texture::create(width, height));
  return {bytes.begin(), bytes.end()};
}

// One channel at 16000 samples a second, so wavOf(1.5) makes a clip of 24000 samples. A fraction
// of a sample is cut off by the cast.
std::string wavOf(double seconds) {
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * 16000), 1, 16000);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

// The park: a floor with a stage, a screen on a wall, a tree and the rail the track camera rides.
const char* kParkScene = R"({"roots": [
  {"name": "ground", "tag": "Floor", "children": [{"name": "stage", "tag": "Place"}]},
  {"name": "wall", "children": [
    {"name": "wallScreen", "tag": "Screen",
     "renderer": {"bounds": {"center": [0, 0, 0], "size": [2, 1, 0.1]}, "materials": ["Unlit/Texture"]}}]},
  {"name": "tree"},
  {"name": "CamRail", "position": [0, 2, -8],
   "dollyPath": {"waypoints": [[0, 0, 0], [4, 0, 0], [8, 0, 2]], "duration": 5}}
]})";

// The child's name "Screen" is what the test later passes to ScreenVideo for the element "tv", so
// renaming it here breaks that lookup.
const char* kTvTemplate = R"({"name": "TVModel", "children": [
  {"name": "Stand"},
  {"name": "Screen", "tag": "Screen",
   "renderer": {"bounds": {"center": [0, 1, 0], "size": [1.6, 0.9, 0.1]}, "materials": ["Unlit/Texture"]}}]})";

/// Records the arguments of every raising of one event while it lives.
class Raised {
 public:
  // Only the pointer to the name is kept, so the string must outlive this object; the destructor
  // needs it again.
  explicit Raised(const char* name) : m_name(name) {
    // The listener captures this and is kept as a member, so that the destructor can hand the same
    // listener back for removal. Without that removal, an event raised later would write into a
    // dead object.
    m_listener = EventMgr::Listener([this](const ObjectArray& args) { calls.push_back(args); });
    EventMgr::Instance().AddEventListener(m_name, m_listener, EventSource::Courseware);
  }
  ~Raised() { EventMgr::Instance().RemoveEventListener(m_name, m_listener); }
  // A copy would hold a listener that still points at the first object and would unregister it
  // when destroyed, so copying is ruled out, and moving with it.
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

  // One entry for each raising, oldest first, so back() is the latest state that was announced. An
  // entry may itself be empty when the event carried no arguments.
  std::vector<ObjectArray> calls;

 private:
  const char* m_name;
  EventMgr::Listener m_listener;
};

class EveryFamilyTest : public ContentStoreTest {
 protected:
  // A fatal failure here keeps the test body from running, so the body can count on the package
  // being there and the binder having run.
  void SetUp() override {
    ContentStoreTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
  }

  // The url goes into both the path and the body, so a package must be served under the very url
  // it was scrambled with. Media and sounds go through serve() unchanged.
  void servePackage(const std::string& url, const std::string& bytes) {
    serve(CharacterPackages::scrambledPath(url), CharacterPackages::scrambledBody(url, bytes));
  }

  void serveCourseware() {
    servePackage("scene/park.ab", PackageBuilder().add("park", "scene", "park.scene.json", kParkScene).build());
    servePackage("props/tv.ab", PackageBuilder().add("TVModel", "template", "tv.json", kTvTemplate).build());
    servePackage("props/cup.ab", PackageBuilder()
                                     .add("CupModel", "template", "cup.json",
                                          R"({"name": "CupModel", "children": [{"name": "Part"}]})")
                                     .build());
    servePackage("characters/girl.ab", CharacterPackages::humanoidPackage());
    servePackage("animals/dog.ab", CharacterPackages::animalPackage());
    servePackage("sky/dusk.ab", PackageBuilder()
                                    .add("dusk", "material", "dusk.material.json",
                                         R"({"shader": "Skybox/Procedural", "color": [1, 0.5, 0.2, 1]})")
                                    .build());
    servePackage("weather/rain.ab",
                 PackageBuilder()
                     .add("rain", "template", "rain.json",
                          R"({"name": "rain", "components": [{"type": "WeatherBase"}], "particles": {},
                              "children": [{"name": "drops", "particles": {}}]})")
                     .build());
    servePackage("sfx/fire.ab", PackageBuilder()
                                    .add("FireModel", "template", "fire.json",
                                         R"({"name": "FireModel", "children": [{"name": "Flame", "particles": {}}]})")
                                    .build());
    servePackage("sfx/burst.ab", PackageBuilder()
                                     .add("burst", "template", "burst.json",
                                          R"({"name": "burst", "particles": {"playOnAwake": true}})")
                                     .build());
    serve("media/map.png", pngBytes(8, 4));
    serve("media/song.mp4", "SIMVIDEO duration=3000\n");
    serve("media/film.mp4", "SIMVIDEO duration=6000\n");
    // Forty seconds is longer than the whole play, which lasts 300 frames of 0.1 s, or 30 s, so
    // the clip cannot run out before the timeline does.
    serve("sound/music.wav", wavOf(40.0));
    serve("sound/hello.wav", wavOf(1.5));
    serve("courseware/every", test_support::gzip(fixture("every_family.json")));
  }

  /// The Video of the part `name` of the object element or scene `screen`.
  static Video* ScreenVideo(CoursewareElement* screen, const std::string& name) {
    // A dynamic_cast of a null pointer gives null, so an unknown id, an element without child
    // lookup, a missing part and a part without a Video all end in nullptr. The caller has to
    // check for it.
    auto* lookup = dynamic_cast<IChildLookupElement*>(screen);
    engine::Transform* part = lookup ? lookup->FindChild(name) : nullptr;
    return part ? part->sceneObject().getComponent<Video>() : nullptr;
  }

  /// Every root object alive now.
  std::vector<ObjectRef> roots() const {
    std::vector<ObjectRef> out;
    for (engine::SceneObject* root : const_cast<EveryFamilyTest*>(this)->eng().rootObjects()) out.emplace_back(root);
    return out;
  }
};

}  // namespace

TEST_F(EveryFamilyTest, ACoursewareOfEveryFamilyLoadsPlaysItsFramesAndLeavesNothingBehind) {
  serveCourseware();
  // The baseline is taken before the driver exists, so whatever loading or playing creates counts
  // as new, while the objects made in SetUp count as old.
  const std::vector<ObjectRef> rootsBefore = roots();
  const std::size_t objectsBefore = eng().objectCount();
  const int scenesBefore = eng().scenes().sceneCount();

  CoursewareDriver driver(eng());
  ASSERT_TRUE(driver.Fetch("courseware/every.txt")) << driver.error;
  CoursewareTimeline& timeline = driver.timeline();
  ASSERT_TRUE(driver.Load());
  EXPECT_FALSE(log.containsPart("is none.")) << "every item of the document has its class";

  // Every family is there and loaded.
  std::set<int> codes;
  // A set folds several elements of one type into one code. The comparison below is exact, so both
  // a family that is missing and one that was added to the fixture without being listed here fail.
  for (const auto& element : timeline.elements) {
    codes.insert(element->GetElementType());
    EXPECT_EQ(element->GetState(), ElementState::Loaded) << element->id;
  }
  EXPECT_EQ(codes, (std::set<int>{1, 2, 3, 8, 9, 10, 11, 12, 13, 19, 20, 21, 24, 51, 52, 53}));
  EXPECT_EQ(timeline.behaviors.size(), 27u);

  // What must be gone afterwards: the packages, the scene, its screens and every element's objects.
  std::vector<std::shared_ptr<engine::ContentPackage>> packages;
  // These are weak references and do not keep the objects alive. The packages are held by shared
  // pointers instead, which never expire, and that is why they are asked isAlive() after the
  // unload.
  std::vector<ObjectRef> objects;
  for (const auto& element : timeline.elements) {
    if (auto* object = dynamic_cast<ObjectElement*>(element.get())) {
      packages.insert(packages.end(), object->Packages.begin(), object->Packages.end());
      objects.emplace_back(object->GetSceneObject());
    }
  }
  auto* park = dynamic_cast<SceneElement*>(timeline.FindElementById("park"));
  auto* sky = dynamic_cast<SkyboxElement*>(timeline.FindElementById("sky"));
  auto* rain = dynamic_cast<WeatherElement*>(timeline.FindElementById("rain"));
  auto* burst = dynamic_cast<FireworksElement*>(timeline.FindElementById("burst"));
  // Each cast gives null both for an unknown id and for an element of another class, and the lines
  // below dereference all four.
  ASSERT_TRUE(park && sky && rain && burst);
  packages.push_back(park->Package);
  packages.push_back(sky->Package);
  packages.push_back(rain->Package);
  objects.emplace_back(rain->Instance.get());
  Video* wallVideo = ScreenVideo(park, "wallScreen");
  Video* tvVideo = ScreenVideo(timeline.FindElementById("tv"), "Screen");
  ASSERT_NE(wallVideo, nullptr) << "the scene's screen got its Video";
  ASSERT_NE(tvVideo, nullptr) << "the prop's screen got its Video";
  const ObjectRef wallScreen(&wallVideo->sceneObject());
  const ObjectRef tvScreen(&tvVideo->sceneObject());
  // Read while the scene is loaded, so the check after the unload does not depend on what the
  // element holds by then.
  const engine::SceneId parkScene = park->SceneHandle;
  // Three packages were added by hand (park, sky and rain), so the object elements must have given
  // five. The fireworks' package joins after the play as the ninth.
  EXPECT_EQ(packages.size(), 8u);

  // Play it tick by tick, looking in at a few frames on the way.
  Raised texts(EventDefine::REFRESH_TEXT_AREA);
  Raised images(EventDefine::REFRESH_IMAGE);
  VideoPluginMgr& fullScreen = VideoPluginMgr::Instance();
  VideoMgr& fileVideos = VideoMgr::Instance();
  // The keys are timeline frames, so 105 is 10.5 s into the play. The caption check wants at least
  // one raising whose latest arguments are not empty, and the map check wants exactly two
  // arguments in the latest one.
  const std::map<int, std::function<void()>> checks = {
      {30, [&] { EXPECT_FALSE(texts.calls.empty() || texts.calls.back().empty()) << "the caption shows"; }},
      {60, [&] { EXPECT_FALSE(images.calls.empty() || images.calls.back().size() != 2) << "the marked map"; }},
      {105, [&] { EXPECT_EQ(wallVideo->url, "media/song.mp4") << "the song on the park's wall"; }},
      {165,
       [&] {
         // The two managers are compared with the path of the cached copy, whereas a Video's url
         // is compared with the address as served.
         EXPECT_EQ(fullScreen.url, cached("media/film.mp4")) << "the film keeps the full-screen map out";
         EXPECT_TRUE(fullScreen.pluginScreenGroup && fullScreen.pluginScreenGroup->activeSelf());
       }},
      {205, [&] { EXPECT_FALSE(fullScreen.pluginScreenGroup && fullScreen.pluginScreenGroup->activeSelf()); }},
      {225, [&] { EXPECT_EQ(fileVideos.url, cached("media/song.mp4")); }},
      {255, [&] { EXPECT_EQ(tvVideo->url, "media/film.mp4") << "the film takes the TV over from the map"; }},
  };
  timeline.Rewind();
  timeline.RefreshDrag();
  int ticks = 0;
  std::size_t checked = 0;
  // The cap of 1000 ends the loop if the timeline never reaches its end; the tick count below then
  // fails instead of the test hanging.
  while (!timeline.IsAtEnd() && ticks < 1000) {
    // The order matters: the timeline moves to the next frame, the elements are refreshed for it,
    // and then the engine runs, so that a check sees the result of its own frame.
    timeline.StepFrame(false);
    timeline.RefreshPlay(RefreshState::Play);
    ++ticks;
    frames(3);   // 0.1 s at 30 frames a second
    // Looked up by the timeline's own frame and not by the tick count. A frame that was skipped
    // would silently drop its check, which is why the checks run are counted and compared
    // afterwards.
    if (auto check = checks.find(timeline.GetCurrentFrame()); check != checks.end()) {
      // Adds the frame number to any failure reported from inside the check.
      SCOPED_TRACE(check->first);
      check->second();
      ++checked;
    }
  }
  EXPECT_EQ(ticks, 300);
  EXPECT_EQ(checked, checks.size());
  // The fireworks are built when first shown, near the end.
  packages.push_back(burst->Package);
  // Taken only now because the instance did not exist when the other objects were collected.
  objects.emplace_back(burst->Instance.get());
  EXPECT_TRUE(timeline.IsAtEnd());
  // An event without arguments is how the caption is hidden, so the latest raising must be an
  // empty one, in contrast to frame 30.
  EXPECT_TRUE(texts.calls.back().empty()) << "the caption is hidden again";

  // Playing is stopped before the unload, and two engine frames then pass before anything is
  // looked for, which leaves time for work put off to a later frame.
  timeline.StopAll();
  ASSERT_TRUE(driver.Unload());
  frames(2);

  for (const auto& element : timeline.elements) EXPECT_EQ(element->GetState(), ElementState::NotLoaded) << element->id;
  for (const auto& package : packages) {
    // A null entry means that an element never got its package, for instance fireworks that were
    // never shown. The check is fatal because the next line dereferences it.
    ASSERT_NE(package, nullptr);
    EXPECT_FALSE(package->isAlive());
  }
  for (const ObjectRef& object : objects) EXPECT_FALSE(object) << (object ? object->name() : "");
  EXPECT_FALSE(wallScreen) << "a Video does not keep a screen of an unloaded scene";
  EXPECT_FALSE(tvScreen) << "nor the screen of an unloaded prop";
  EXPECT_FALSE(eng().scenes().isLoaded(parkScene));
  EXPECT_EQ(eng().scenes().sceneCount(), scenesBefore);

  // Whatever root is new must be one of the managers meant to stay.
  std::size_t survivorObjects = 0;
  // Roots are compared by identity and not by name, so a new root that shares its name with an old
  // one is still examined. Not every name in kSurvivors has to turn up.
  for (engine::SceneObject* root : eng().rootObjects()) {
    const bool old = std::any_of(rootsBefore.begin(), rootsBefore.end(),
                                 [root](const ObjectRef& before) { return before.get() == root; });
    if (old) continue;
    EXPECT_TRUE(kSurvivors.contains(root->name())) << "left behind: " << root->name();
    EXPECT_TRUE(root->survivesSceneLoads()) << root->name();
    // Counts an object and all its descendants, so a root with two childless children gives 3. It
    // is a std::function captured by reference because the lambda has to call itself.
    std::function<std::size_t(engine::SceneObject&)> count = [&count](engine::SceneObject& object) {
      std::size_t n = 1;
      for (engine::Transform* child : object.transform().children()) n += count(child->sceneObject());
      return n;
    };
    survivorObjects += count(*root);
  }
  // The exact total also catches what the loop over roots cannot see, such as an object left under
  // a root that was there before: one such child makes the count one too high.
  EXPECT_EQ(eng().objectCount(), objectsBefore + survivorObjects) << "no object of the courseware is left";
  // Every error logged during the test becomes a failure of its own, without stopping at the
  // first.
  for (const auto& line : log.texts(core::LogLevel::Error)) ADD_FAILURE() << line;
}
