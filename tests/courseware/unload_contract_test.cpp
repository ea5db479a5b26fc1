// Leaving a lesson: UnloadElements stops what runs before it unloads (a
// video closed, the full-screen panel down, a sound stopped), StopAll after
// an unload makes nothing, a discarded timeline takes its objects and its
// scene along, and a scene that another owner had loaded is given back as
// it was found. Documents are played from the loopback content store.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CharacterPackages.h"
#include "content/ContentStoreTest.h"
#include "courseware/CoursewareDocument.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/elements/AudioElement.h"
#include "courseware/elements/SceneElement.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIPackage.h"
#include "speech/WavUtility.h"
#include "support/PackageBuilder.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/video/VideoMgr.h"
#include "world/video/VideoPluginMgr.h"

namespace {

using ObjectRef = core::WeakRef<engine::SceneObject>;

std::string wavOf(double seconds) {
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * 16000), 1, 16000);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

// A file video over frames 0 to 40 and a full-screen video over 50 to 90.
const char* kVideoLesson = R"({"totalFrame": 100,
  "elements": [{"type": 21, "id": "clip", "url": "media/clip.mp4"},
               {"type": 21, "id": "film", "url": "media/film.mp4"}],
  "behaviors": [{"type": 32, "elementId": "clip", "frame": 0, "endFrame": 40},
                {"type": 34, "elementId": "film", "frame": 50, "endFrame": 90}]})";

// A sound over frames 0 to 10, one over 50 to 60 that is never reached, and the file video.
const char* kSoundLesson = R"({"totalFrame": 100,
  "elements": [{"type": 24, "id": "hello", "url": "sound/hello.wav", "name": "Hello"},
               {"type": 24, "id": "later", "url": "sound/later.wav", "name": "Later"},
               {"type": 21, "id": "clip", "url": "media/clip.mp4"}],
  "behaviors": [{"type": 13, "elementId": "hello", "frame": 0, "endFrame": 10},
                {"type": 13, "elementId": "later", "frame": 50, "endFrame": 60},
                {"type": 32, "elementId": "clip", "frame": 70, "endFrame": 90}]})";

// A lesson in its own scene, with a sound and a video playing at frame 5.
const char* kParkLesson = R"({"totalFrame": 50,
  "elements": [{"type": 2, "id": "park", "url": "scene/park.ab"},
               {"type": 24, "id": "hello", "url": "sound/hello.wav", "name": "Hello"},
               {"type": 21, "id": "clip", "url": "media/clip.mp4"}],
  "behaviors": [{"type": 13, "elementId": "hello", "frame": 0, "endFrame": 10},
                {"type": 32, "elementId": "clip", "frame": 0, "endFrame": 40}]})";

const char* kParkScene = R"({"roots": [{"name": "ground", "tag": "Floor"}, {"name": "tree"}]})";

const char* kHallLesson = R"({"totalFrame": 20, "elements": [{"type": 2, "id": "hall", "url": "scene/hall.ab"}]})";

}  // namespace

class UnloadContractTest : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    data.write("media/clip.mp4", "SIMVIDEO duration=10000\n");
    data.write("media/film.mp4", "SIMVIDEO duration=10000\n");
    serve("sound/hello.wav", wavOf(1.0));
    serve("sound/later.wav", wavOf(1.0));
  }

  /// The lesson of `text`, loaded (every element Loaded) and refreshed once.
  std::unique_ptr<CoursewareTimeline> load(const char* text) {
    CoursewareDocumentResult result = CoursewareDocument::FromText(text);
    EXPECT_TRUE(result.ok()) << result.error;
    if (!result.ok()) return nullptr;
    CoursewareTimeline* timeline = result.timeline.get();
    timeline->LoadElements(0);
    EXPECT_TRUE(eng().runUntil([timeline] { return allIn(*timeline, ElementState::Loaded); }));
    timeline->RefreshInit();
    return std::move(result.timeline);
  }
  /// UnloadElements, then frames until every element is NotLoaded, and two more.
  void unload(CoursewareTimeline& timeline) {
    timeline.UnloadElements();
    EXPECT_TRUE(eng().runUntil([&] { return allIn(timeline, ElementState::NotLoaded); }));
    frames(2);
  }
  /// Plays from `from` to `to` on the 0.1 s tick (three frames each).
  void play(CoursewareTimeline& timeline, int from, int to) {
    timeline.Seek(from);
    timeline.RefreshPlay(RefreshState::Play);
    while (timeline.GetCurrentFrame() < to) {
      frames(3);
      timeline.StepFrame(false);
      timeline.RefreshPlay(RefreshState::Play);
    }
    frames(3);
  }

  static bool allIn(const CoursewareTimeline& timeline, ElementState state) {
    for (const auto& element : timeline.elements)
      if (element->GetState() != state) return false;
    return true;
  }
  static bool panelUp() {
    engine::SceneObject* group = VideoPluginMgr::Instance().pluginScreenGroup.get();
    return group && group->activeSelf();
  }
  /// Both video players closed and the full-screen panel down.
  static void expectVideosGone() {
    EXPECT_EQ(VideoMgr::Instance().url, "");
    EXPECT_FALSE(VideoMgr::Instance().isLoaded());
    EXPECT_EQ(VideoPluginMgr::Instance().url, "");
    EXPECT_FALSE(VideoPluginMgr::Instance().isLoaded());
    EXPECT_FALSE(panelUp());
  }

  void servePackage(const std::string& url, const std::string& bytes) {
    serve(CharacterPackages::scrambledPath(url), CharacterPackages::scrambledBody(url, bytes));
  }
  engine::SceneManager& scenes() { return eng().scenes(); }
};

// Left in the middle of a video, with no StopAll: playing or paused, the
// video is stopped while its element is still there.
TEST_F(UnloadContractTest, UnloadingInTheMiddleOfAVideoClosesBothPlayersAndTakesThePanelDown) {
  struct Case {
    const char* what;
    int from, to;   // played over these frames
    bool paused;    // then the lesson was paused
    bool fullScreen;
  };
  const Case cases[] = {
      {"a file video playing", 10, 14, false, false},
      {"a file video paused", 10, 14, true, false},
      {"a full-screen video playing", 60, 64, false, true},
      {"a full-screen video paused", 60, 64, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto timeline = load(kVideoLesson);
    ASSERT_NE(timeline, nullptr);
    play(*timeline, c.from, c.to);
    if (c.paused) timeline->Pause();
    if (c.fullScreen) {
      ASSERT_TRUE(VideoPluginMgr::Instance().isLoaded());
      ASSERT_TRUE(panelUp());
    } else {
      ASSERT_TRUE(VideoMgr::Instance().isLoaded());
    }
    EXPECT_EQ(VideoPluginMgr::Instance().isPaused() || VideoMgr::Instance().isPaused(), c.paused);

    unload(*timeline);
    expectVideosGone();
    timeline->Resume();   // after the unload: nothing comes back
    frames(3);
    expectVideosGone();
  }
}

// The audio elements' sources went with the unload; a StopAll afterwards
// must not make new ones (nor wake the video players).
TEST_F(UnloadContractTest, StopAllAfterAnUnloadLeavesTheObjectCountUnchanged) {
  auto timeline = load(kSoundLesson);
  ASSERT_NE(timeline, nullptr);
  play(*timeline, 0, 5);
  auto* hello = dynamic_cast<AudioElement*>(timeline->FindElementById("hello"));
  auto* later = dynamic_cast<AudioElement*>(timeline->FindElementById("later"));
  ASSERT_TRUE(hello && later);
  ASSERT_NE(hello->GetSourceObject(), nullptr) << "the first sound plays";
  const ObjectRef helloSource(hello->GetSourceObject());

  unload(*timeline);
  EXPECT_FALSE(helloSource) << "the playing sound's object went with the unload";
  const std::size_t objects = eng().objectCount();
  timeline->StopAll();
  frames(2);
  EXPECT_EQ(eng().objectCount(), objects);
  EXPECT_EQ(hello->GetSourceObject(), nullptr);
  EXPECT_EQ(later->GetSourceObject(), nullptr);

  // The same stop straight on an element that has no source makes none.
  later->Stop();
  EXPECT_EQ(later->GetSourceObject(), nullptr);
  EXPECT_EQ(eng().objectCount(), objects);
}

// Discarded in the middle of playing, without StopAll or UnloadElements,
// or in the middle of its unload.
TEST_F(UnloadContractTest, ADiscardedTimelineLeavesNoObjectAndNoScene) {
  servePackage("scene/park.ab", PackageBuilder().add("park", "scene", "park.scene.json", kParkScene).build());
  struct Case {
    const char* what;
    bool unloadStarted;
  };
  for (const Case& c : {Case{"while playing", false}, Case{"while unloading", true}}) {
    SCOPED_TRACE(c.what);
    const int scenesBefore = scenes().sceneCount();
    std::vector<ObjectRef> rootsBefore;
    for (engine::SceneObject* root : eng().rootObjects()) rootsBefore.emplace_back(root);

    auto timeline = load(kParkLesson);
    ASSERT_NE(timeline, nullptr);
    play(*timeline, 0, 5);
    auto* park = dynamic_cast<SceneElement*>(timeline->FindElementById("park"));
    auto* hello = dynamic_cast<AudioElement*>(timeline->FindElementById("hello"));
    ASSERT_TRUE(park && hello);
    const engine::SceneId parkScene = park->SceneHandle;
    std::shared_ptr<engine::ContentPackage> package = park->Package;
    const ObjectRef root(park->RootHolder.get()), sound(hello->GetSourceObject());
    ASSERT_TRUE(root && sound && package);
    ASSERT_TRUE(VideoMgr::Instance().isLoaded());

    if (c.unloadStarted) timeline->UnloadElements();   // the scene unloads over frames
    timeline.reset();
    frames(6);

    EXPECT_FALSE(scenes().isLoaded(parkScene));
    EXPECT_EQ(scenes().sceneCount(), scenesBefore);
    EXPECT_FALSE(root);
    EXPECT_FALSE(sound);
    EXPECT_FALSE(package->isAlive());
    expectVideosGone();
    // What is new at the top is only what is meant to outlive every scene (the managers).
    for (engine::SceneObject* object : eng().rootObjects()) {
      bool old = false;
      for (const ObjectRef& before : rootsBefore) old = old || before.get() == object;
      if (!old) {
        EXPECT_TRUE(object->survivesSceneLoads()) << "left behind: " << object->name();
      }
    }
    for (const auto& line : log.texts(core::LogLevel::Error)) ADD_FAILURE() << line;
  }
}

// A scene loaded by the app: the lesson uses it, shows or hides it, and on
// leaving (unloaded or discarded) gives it back with the same roots, in the
// same order, each shown or hidden as before, and the scene still loaded.
TEST_F(UnloadContractTest, ASceneSharedWithAnotherOwnerIsGivenBack) {
  struct Case {
    const char* what;
    bool ownRoot;          // the scene has a "Root" of its own
    bool rootShown;        // that Root, before the lesson
    bool lessonShows;      // what the lesson does to the scene
    bool discarded;        // the timeline is discarded instead of unloaded
  };
  const Case cases[] = {
      {"roots of its own, hidden by the lesson", false, true, false, false},
      {"roots of its own, the timeline discarded", false, true, false, true},
      {"its own Root, hidden by the lesson", true, true, false, false},
      {"its own hidden Root, shown by the lesson", true, false, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "hall" + std::to_string(n++);
    auto preload = scenes().loadSceneAdditiveAsync(name, [&c] {
      auto& top = engine::createObject(c.ownRoot ? "Root" : "hall");
      engine::createObject("stage").transform().setParent(&top.transform());
      if (c.ownRoot) top.setActive(c.rootShown);
      engine::createObject("lamp");
    });
    frames(1);
    ASSERT_TRUE(preload->isDone());
    const engine::SceneId scene = preload->scene();
    const std::vector<engine::SceneObject*> rootsBefore = eng().rootObjects(scene);
    std::vector<bool> shownBefore;
    for (engine::SceneObject* root : rootsBefore) shownBefore.push_back(root->activeSelf());
    ASSERT_EQ(rootsBefore.size(), 2u);

    std::string lesson = kHallLesson;
    lesson.replace(lesson.find("\"hall\""), 6, "\"" + name + "\"");
    auto timeline = load(lesson.c_str());
    ASSERT_NE(timeline, nullptr);
    auto* element = dynamic_cast<SceneElement*>(timeline->FindElementById(name));
    ASSERT_NE(element, nullptr);
    ASSERT_FALSE(element->OwnsScene());
    ASSERT_NE(element->RootHolder.get(), nullptr);
    element->SetActive(c.lessonShows);
    ASSERT_EQ(element->RootHolder->activeSelf(), c.lessonShows);

    if (c.discarded) {
      timeline.reset();
      frames(2);
    } else {
      unload(*timeline);
    }
    EXPECT_TRUE(scenes().isLoaded(scene));
    EXPECT_EQ(eng().rootObjects(scene), rootsBefore) << "the same roots, in order, and no Root of the lesson's";
    std::vector<bool> shownAfter;
    for (engine::SceneObject* root : rootsBefore) shownAfter.push_back(root->activeSelf());
    EXPECT_EQ(shownAfter, shownBefore);
    EXPECT_NE(rootsBefore.front()->transform().find("stage"), nullptr) << "children stay with their root";
  }
}
