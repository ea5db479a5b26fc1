// The sample course's first lesson (tools/make_sample_course.py), served over
// loopback as a content store and played by the production player from its
// card on the course map: it loads with its scene, characters, audio,
// picture and video, plays its 60 frames on the player's clock with the
// subtitle, text area and picture refreshes a mission receives, and unloads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/ContentStoreTest.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "courseware/CoursewarePlayer.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/SceneElement.h"
#include "platform/core/Format.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/Video.h"

#ifndef SAMPLE_COURSE_STORE
#error "SAMPLE_COURSE_STORE names the folder that the sample_course target writes"
#endif

namespace fs = std::filesystem;

namespace {

/// Appends `entry` unless it repeats the last one: refreshes come once per tick while they last.
void note(std::vector<std::string>& list, const std::string& entry) {
  // The empty check must come first, since back() on an empty vector is undefined. Only neighbours
  // are compared: "a", "a", "hide", "a" is stored as "a", "hide", "a", so a text that returns
  // after a hide still shows up.
  if (list.empty() || list.back() != entry) list.push_back(entry);
}

class SampleLessonTest : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    serveFolder(SAMPLE_COURSE_STORE);
  }

  /// The lessons of grade 10's courseware cards, in map order.
  std::vector<CoursewareData> lessonCards() {
    // The callback writes to these locals by reference, so the wait below has to see the answer
    // before the function returns.
    bool answered = false, loaded = false;
    KnowledgeLibrary::InitCard(10, [&](bool ok) {
      answered = true;
      loaded = ok;
    });
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot compile in a
    // function that returns a vector. A failure here therefore doesn't stop the function, and the
    // null check on MapData covers that path.
    EXPECT_TRUE(eng().runUntil([&] { return answered; }));
    EXPECT_TRUE(loaded);
    std::vector<CoursewareData> cards;
    if (!KnowledgeLibrary::MapData()) return cards;
    // The cast gives null for nodes with other content, which are skipped. The data is copied, so
    // the result doesn't point into the map.
    for (const MapNode& node : KnowledgeLibrary::MapData()->nodes)
      if (auto* content = dynamic_cast<const MapNodeContentCourseware*>(node.content.get()))
        cards.push_back(content->data);
    return cards;
  }
};

}  // namespace

TEST_F(SampleLessonTest, TheFirstLessonPlaysFromItsCardToTheEndAndUnloads) {
  const std::vector<CoursewareData> cards = lessonCards();
  // Fatal, because cards[0] is read below and lessonCards() can return an empty list.
  ASSERT_EQ(cards.size(), 3u) << "the scene, role-play and challenge cards";
  const int scenesBefore = eng().scenes().sceneCount();

  CoursewarePlayer player;
  std::vector<bool> loaded;
  int unloaded = 0, ended = 0;
  std::vector<int> ticks;
  std::vector<std::string> subtitles, textAreas, images;
  std::vector<std::string> talkers;
  // The handlers are attached before Open() so that no event of the load or the playback is
  // missed.
  player.onLoaded.add([&](bool ok) { loaded.push_back(ok); });
  player.onUnloaded.add([&] { ++unloaded; });
  player.onEnded.add([&] { ++ended; });
  // A null line means the subtitle is hidden. Talkers are pushed without note(), so the three
  // names expected below also prove that each line is announced once, not on every tick.
  player.onSubtitle.add([&](DialogueLineBehavior* line) {
    note(subtitles, line ? line->GetText() : "hide");
    if (line) talkers.push_back(line->GetTalkerName());
  });
  player.onTextArea.add([&](const CoursewareTextArea& area) {
    note(textAreas, area.shown ? core::format("{0} {1}", area.text, area.size) : "hide");
  });
  player.onImage.add([&](const CoursewareImage& image) {
    // 99 stands for a null marks pointer, which keeps it distinct from an empty list, written as
    // 0.
    note(images, image.url.empty() ? "hide" : core::format("{0} {1}", image.url, image.marks ? image.marks->size() : 99));
  });

  ASSERT_TRUE(player.Open(cards[0]));
  EXPECT_EQ(player.status(), CoursewarePlayer::Status::Fetching);
  // Waits for either result, so a failed load ends the wait at once and the next check prints the
  // player's error.
  ASSERT_TRUE(eng().runUntil([&] { return !loaded.empty(); }));
  ASSERT_EQ(loaded, (std::vector<bool>{true})) << player.error();
  ASSERT_EQ(player.status(), CoursewarePlayer::Status::Ready);
  CoursewareTimeline& timeline = *player.timeline();
  for (const auto& element : timeline.elements) EXPECT_EQ(element->GetState(), ElementState::Loaded) << element->id;
  auto* park = dynamic_cast<SceneElement*>(timeline.FindElementById("park"));
  auto* ann = dynamic_cast<HumanoidElement*>(timeline.FindElementById("ann"));
  auto* bob = dynamic_cast<HumanoidElement*>(timeline.FindElementById("bob"));
  ASSERT_TRUE(park && ann && bob);
  ASSERT_TRUE(ann->GetSceneObject() && bob->GetSceneObject());
  engine::Transform* wall = park->FindChild("wallScreen");
  ASSERT_NE(wall, nullptr);
  Video* screen = wall->sceneObject().getComponent<Video>();
  ASSERT_NE(screen, nullptr) << "the scene's screen got its Video";
  // A weak reference doesn't keep the object alive, so it can show after the unload whether the
  // object was really destroyed.
  const core::WeakRef<engine::SceneObject> annObject(ann->GetSceneObject());

  // The lesson's own video plays on the park's wall while its range lasts.
  std::string onWall;
  // The url is sampled during frame 45 because the screen's state after playback wouldn't show
  // what played in mid-lesson.
  player.onFrame.add([&](int frame) {
    ticks.push_back(frame);
    if (frame == 45) onWall = screen->url;
  });
  ASSERT_TRUE(player.Play());
  ASSERT_TRUE(eng().runUntil([&] { return ended > 0; }));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(player.status(), CoursewarePlayer::Status::Ready);
  ASSERT_EQ(ticks.size(), 60u);
  // Frames count from 1: index 0 holds frame 1 and index 59 holds frame 60, with none skipped or
  // repeated.
  for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], static_cast<int>(i) + 1);
  EXPECT_TRUE(timeline.IsAtEnd());
  EXPECT_EQ(onWall, "video/courseware/c10101.mp4");

  EXPECT_EQ(subtitles, (std::vector<std::string>{"Hello! I'm Ann.", "hide", "Hi, Ann! I'm Bob.", "hide",
                                                 "Let's play in the park!", "hide"}));
  EXPECT_EQ(talkers, (std::vector<std::string>{"Ann", "Bob", "Ann"}));
  EXPECT_EQ(textAreas, (std::vector<std::string>{"At the Park 48", "hide"}));
  // The number after the url is the count of marks: 0 before frame 40, 1 while the mark lasts, 0
  // again after frame 45, then the picture is hidden.
  EXPECT_EQ(images, (std::vector<std::string>{"icon/courseware/c10101.png 0", "icon/courseware/c10101.png 1",
                                              "icon/courseware/c10101.png 0", "hide"}))
      << "the mark covers frames 40 to 45";

  ASSERT_TRUE(player.Unload());
  ASSERT_TRUE(eng().runUntil([&] { return unloaded > 0; }));
  EXPECT_EQ(player.status(), CoursewarePlayer::Status::Unloaded);
  frames(2);
  // The timeline reference taken after loading is read again here, so the timeline object has to
  // survive Unload() even though its elements are unloaded.
  for (const auto& element : timeline.elements) EXPECT_EQ(element->GetState(), ElementState::NotLoaded) << element->id;
  EXPECT_FALSE(annObject);
  EXPECT_EQ(eng().scenes().sceneCount(), scenesBefore);
  // Each error logged becomes its own non-fatal failure, so the test fails on a logged error even
  // when all the checks above pass, and every message is shown.
  for (const auto& line : log.texts(core::LogLevel::Error)) ADD_FAILURE() << line;
}
