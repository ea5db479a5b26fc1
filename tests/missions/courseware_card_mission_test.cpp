// The courseware read mission on served lessons: lives and the failure
// screen, retries on the loaded timeline (also in the last second of a
// game), two games on one lesson, the document's path and byte-order mark,
// every kind of broken document, the speech bubble over the talker's head,
// the text area, the course manager's Scene row and the unload.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "courseware/elements/AudioElement.h"
#include "exercises/SceneCardUI.h"
#include "framework/module/ModulesManager.h"
#include "courseware/elements/CharacterElements.h"
#include "framework/utils/VectorExtension.h"
#include "missions/CoursewareMissionFixture.h"
#include "missions/core/MissionTable.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIElements.h"
#include "ui/ViewCom/UI_SceneCard.h"
#include "ui/ViewCom/UI_ZiMuWenBenZuJian1.h"
#include "world/dialogue/DialogueInsMgr.h"

namespace {

using cwlesson::audio;
using cwlesson::humanoid;
using cwlesson::json;
using cwlesson::lesson;

class CoursewareCardMissionTest : public CoursewareMissionTest {
 protected:
  void unload(CoursewareCardMission& m) {
    bool unloaded = false;
    // The callback writes to a local by reference, so the helper must not return before it has
    // run; the wait below sees to that.
    m.Unload([&] { unloaded = true; });
    until(unloaded);
  }
};

TEST_F(CoursewareCardMissionTest, AFailedLineCostsALifeAndAtZeroTheClockStaysStoppedBehindOneFailureScreen) {
  // The first two numbers of each line are its first and last frame. The gap between the lines
  // leaves room to see whether the second one still comes after a failure.
  serveLesson(lesson(60, {{10, 20, "Hello!"}, {30, 40, "Bye!"}}));
  auto m = mission({GameType::CoursewareDirectRead});
  loadAndStart(*m);
  untilTriggers(1);
  m->ReceiveScore(30);
  EXPECT_EQ(m->life, CardMission::MaxLife - 1);
  untilTriggers(2);   // the next line follows while lives remain

  // The life is set by hand so that a single failed line brings it to 0, instead of failing ten
  // lines.
  m->life = 1;
  m->ReceiveScore(30);
  const double lostAt = engine::Time::time();
  EXPECT_EQ(m->life, 0);
  ASSERT_TRUE(modeOf(*m)->IsOutOfLives());
  const int held = frameOf(*m);
  // The HUD's pause and its play behind the failure screen move nothing.
  m->Pause();
  m->Resume();
  // A passing score that arrives after the last life is gone neither restarts the clock nor gives
  // a life back.
  m->ReceiveScore(95);
  seconds(2);
  EXPECT_EQ(frameOf(*m), held);
  EXPECT_EQ(m->life, 0);
  auto failed = RaisedNamed(raised, EventDefine::OPEN_MISSION_FAILED_UI);
  // The two seconds above are longer than the delay, so a second screen brought on by the pause,
  // the play or the late score would have been counted here.
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_NEAR(failed[0].time - lostAt, CoursewareCardMission::FailedScreenDelay, 0.05);
  EXPECT_EQ(count(EventDefine::OPEN_MISSION_COMPLETED_UI), 0);
}

TEST_F(CoursewareCardMissionTest, ARetryReplaysTheLoadedLessonFromGameOneWithTenLivesLoadingNothingAgain) {
  serve("sound/hello.wav", cwlesson::wav(1.0));
  serveLesson(lesson(40, {{10, 20, "Hello!", "", "hello"}}, json::array({audio("hello")})));
  auto m = mission({GameType::CoursewareDirectRead, GameType::CoursewareFollowRead});
  loadAndStart(*m);
  untilTriggers(1);
  m->ReceiveScore(20);
  seconds(2);
  ASSERT_EQ(m->life, CardMission::MaxLife - 1);
  CoursewareGameMode* first = modeOf(*m);

  // False marks a retry: the mission starts over on what it has loaded. The checks below cover the
  // count of games, the fails, the lives and the frame, all of which start afresh.
  m->StartMission(false);
  EXPECT_EQ(count(EventDefine::END_GAME), 1) << "the running game ended";
  // The index counts from 1, so 1 means that the first game of the two is running.
  EXPECT_EQ(m->gameIndex, 1);
  EXPECT_EQ(m->totalFails, 0);
  EXPECT_EQ(m->life, CardMission::MaxLife);
  EXPECT_NE(modeOf(*m), first);
  EXPECT_EQ(frameOf(*m), 0);
  untilTriggers(2);
  EXPECT_EQ(frameOf(*m), 13);
  EXPECT_EQ(triggers(), (std::vector<std::string>{"16 Hello!", "16 Hello!"}));
  // The counts cover the first try and the retry together, so 1 means that the retry fetched
  // neither the document nor the clip again.
  EXPECT_EQ(fetches(kStorePath), 1u);
  EXPECT_EQ(fetches("sound/hello.wav"), 1u);
  EXPECT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
}

TEST_F(CoursewareCardMissionTest, ARetryInTheLastSecondOfAGameLeavesTheNewGameRunning) {
  serveLesson(lesson(5, {}));
  auto m = mission({GameType::CoursewareDirectRead, GameType::CoursewareDirectRead});
  loadAndStart(*m);
  ASSERT_TRUE(eng().runUntil([&] { return modeOf(*m) && modeOf(*m)->IsComplete(); }, 30 * 2));
  // A game that is complete does not end at once. This stops inside that gap, where the end is
  // already due but END_GAME has not been raised, as the next check confirms.
  seconds(0.3);   // the tick has found the end: the game ends within the second
  ASSERT_EQ(count(EventDefine::END_GAME), 0);

  m->StartMission(false);
  CoursewareGameMode* retried = modeOf(*m);
  // 0.3 s before the retry and 0.9 s after it make 1.2 s, more than the second within which the
  // first game was to end. An end still pending from that game would have struck the new one by
  // now.
  seconds(0.9);   // past the end the first game had set
  EXPECT_EQ(m->gameIndex, 1);
  EXPECT_EQ(modeOf(*m), retried);
  EXPECT_FALSE(retried->HasEnded());
  EXPECT_EQ(count(EventDefine::END_GAME), 1);

  ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::OPEN_MISSION_COMPLETED_UI) > 0; }, 30 * 10));
  // One end comes from the retry stopping the first try, and two from the games of the retry: 1 +
  // 2 = 3.
  EXPECT_EQ(count(EventDefine::END_GAME), 3) << "the first try, then both games of the retry";
  seconds(2);
  EXPECT_EQ(count(EventDefine::OPEN_MISSION_COMPLETED_UI), 1);
}

TEST_F(CoursewareCardMissionTest, TwoGamesBothPlayTheLessonFromFrameZeroAndTheCompletionSumsTheFailedLines) {
  serveLesson(lesson(30, {{10, 20, "Nice to meet you."}}));
  auto m = mission({GameType::CoursewareFollowRead, GameType::CoursewareDirectRead});
  loadAndStart(*m);
  untilTriggers(1);
  // The same line, on frames 10 to 20, asks for the learner at frame 17 in the follow read and at
  // frame 13 in the direct read below.
  EXPECT_EQ(frameOf(*m), 17);
  m->ReceiveScore(40);
  ASSERT_TRUE(eng().runUntil([&] { return m->gameIndex == 2; }, 30 * 5));
  EXPECT_EQ(frameOf(*m), 0) << "the second game rewinds the same lesson";
  // The direct read plays the line without its voice, while the timeline itself is the one the
  // first game used.
  EXPECT_TRUE(modeOf(*m)->lines[0]->IsAudioMuted());
  untilTriggers(2);
  EXPECT_EQ(frameOf(*m), 13);
  m->ReceiveScore(10);
  ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::OPEN_MISSION_COMPLETED_UI) > 0; }, 30 * 5));
  // The number in front tells the two games apart: 15 for the follow read and 16 for the direct
  // read, in the order of the mission's list.
  EXPECT_EQ(triggers(), (std::vector<std::string>{"15 Nice to meet you.", "16 Nice to meet you."}));
  EXPECT_EQ(completedFails(), 2);
  // Lives carry over from one game to the next: one failed line in each game leaves two fewer,
  // where a retry would have filled them up.
  EXPECT_EQ(m->life, CardMission::MaxLife - 2);
}

TEST_F(CoursewareCardMissionTest, TheDocumentIsAskedForWithoutAnyTextEndingAndMayStartWithAByteOrderMark) {
  // The three bytes in front of the document are the UTF-8 byte-order mark, which JSON does not
  // allow, so it has to be dropped before parsing. The path served has no ".txt", while the
  // mission is given one on the folder and one on the file name.
  serveLesson("\xEF\xBB\xBF" + lesson(10, {{2, 6, "Hi!"}}), "courseware/c10101");
  auto m = mission({GameType::CoursewareDirectRead}, "courseware.txt/c10101.txt");
  loadAndStart(*m);
  EXPECT_EQ(fetches("courseware/c10101"), 1u);
  untilTriggers(1);
}

TEST_F(CoursewareCardMissionTest, EveryKindOfBrokenLessonEndsInTheLoadFailureAlert) {
  const struct {
    const char* what;
    std::string body;   // served as the document; empty: the store has none
    bool gzipped;
    bool withVoice;     // the lesson's audio element, whose clip the store lacks
  } cases[] = {
      {"missing", "", false, false},
      {"not gzip", lesson(10, {}), false, false},
      {"not JSON", "{\"totalFrame\": 10,", true, false},
      {"not a lesson", "[1, 2, 3]", true, false},
      {"an element that does not load", lesson(10, {{2, 6, "Hi!", "", "hello"}}, json::array({audio("hello")})), true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.body.empty()) serve(kStorePath, c.gzipped ? test_support::gzip(c.body) : c.body);
    // The document of this case is sound and the clip alone answers 404, so a single element that
    // fails to load must fail the whole lesson.
    if (c.withVoice) serve("sound/hello.wav", "", 404);
    auto m = mission({GameType::CoursewareDirectRead});
    load(*m);
    // Whatever is broken, the user gets one alert with the same text, and the event for a
    // completed load is not raised.
    EXPECT_EQ(alerts(), (std::vector<std::string>{CardMission::LoadFailedText}));
    EXPECT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 0);
    m->StartMission(true);
    seconds(1);
    EXPECT_EQ(m->gameMode, nullptr) << "nothing starts";
    // The unload has to call back even when the load has failed, or this would wait in vain.
    unload(*m);
    nextCase();
  }
}

TEST_F(CoursewareCardMissionTest, TheBubbleSitsAboveTheTalkersHeadAndTheSameLineAgainChangesNothing) {
  serveHumanoid("ann");
  // The first line names "ann" as its talker and the second names none, which gives the bubble one
  // line with an anchor and one without.
  serveLesson(lesson(40, {{5, 15, "Hi, I am Ann.", "ann"}, {20, 30, "Who is there?"}},
                     json::array({humanoid("ann", "Ann", 2.0f)})));
  auto m = mission({GameType::CoursewareDirectRead});
  loadAndStart(*m);
  auto* ann = dynamic_cast<HumanoidElement*>(m->timeline()->FindElementById("ann"));
  ASSERT_TRUE(ann && ann->GetHeadTransform());
  DialogueInsMgr& bubble = DialogueInsMgr::Instance();

  untilTriggers(1);
  DialogueLineBehavior* line = modeOf(*m)->lines[0];
  EXPECT_EQ(m->subtitleLine, line);
  EXPECT_TRUE(bubble.IsShow);
  // The anchor is the head's position raised by 0.2 on the y axis.
  const glm::vec3 expected = ann->GetHeadTransform()->position() + glm::vec3(0, 0.2f, 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(bubble.m_target[i], expected[i], 1e-4f) << "component " << i;
  ASSERT_NE(bubble.UI_DialoguePop(), nullptr);
  EXPECT_NE(bubble.UI_DialoguePop()->ContentEn->text().find("Hi, I am Ann."), std::string::npos);
  EXPECT_NE(bubble.UI_DialoguePop()->ContentCn->text().find("译Hi, I am Ann."), std::string::npos);

  // The target is overwritten with a value no line would give. If the repeated line were shown
  // again, it would put the head's position back and the next check would fail.
  bubble.m_target = glm::vec3(9.0f);
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_SUBTITLE, ObjectArray{line});
  EXPECT_EQ(bubble.m_target, glm::vec3(9.0f)) << "the same line shows nothing new";

  m->ReceiveScore(80);
  // The line runs from frame 5 to 15, so frame 16 is the first one past its end.
  ASSERT_TRUE(eng().runUntil([&] { return frameOf(*m) == 16; }, 30 * 2));
  EXPECT_EQ(m->subtitleLine, nullptr);
  EXPECT_FALSE(bubble.IsShow) << "the line's end hides it";
  untilTriggers(2);
  EXPECT_TRUE(bubble.IsShow);
  EXPECT_TRUE(VectorExtension::IsKNoPoint(bubble.m_target)) << "a line without a talker has no anchor";
}

TEST_F(CoursewareCardMissionTest, TheLessonsTextAreaShowsInTheSceneCardWindowWhileItRuns) {
  json note = {{"type", 19}, {"id", "note"}, {"content", "Look at the board!"}, {"size", 36}, {"pos", "120,80"}};
  // The text area covers frames 2 to 6. The test looks at frame 3, inside it, and at frame 8,
  // after it. The note's "120,80" becomes x 120 and y 80.
  serveLesson(lesson(20, {}, json::array({note}),
                     json::array({{{"type", 70}, {"frame", 2}, {"endFrame", 6}, {"elementId", "note"}}})));
  // The window is opened before the lesson runs, since the text is shown in a box that belongs to
  // the window.
  ModulesManager::instence().open<SceneCardUI>();
  auto* window = ModulesManager::instence().getModule<SceneCardUI>();
  ASSERT_TRUE(window && window->UI_SceneCard && window->UI_SceneCard->ShowText);
  ViewCom::UI_ZiMuWenBenZuJian1* box = window->UI_SceneCard->ShowText;
  auto m = mission({GameType::CoursewareFollowRead});
  loadAndStart(*m);

  ASSERT_TRUE(eng().runUntil([&] { return frameOf(*m) == 3; }, 30 * 2));
  EXPECT_TRUE(box->visible());
  EXPECT_FLOAT_EQ(box->x(), 120.0f);
  EXPECT_FLOAT_EQ(box->y(), 80.0f);
  ASSERT_NE(box->Content, nullptr);
  EXPECT_EQ(box->Content->text(), "Look at the board!");
  EXPECT_EQ(box->Content->fontSize(), 36);
  ASSERT_TRUE(eng().runUntil([&] { return frameOf(*m) == 8; }, 30 * 2));
  EXPECT_FALSE(box->visible()) << "hidden when the text area ends";
}

TEST_F(CoursewareCardMissionTest, UnloadReleasesEveryObjectOfTheLessonAndTheListeners) {
  serveHumanoid("ann");
  serve("sound/hello.wav", cwlesson::wav(1.0));
  json note = {{"type", 19}, {"id", "note"}, {"content", "Look!"}, {"size", 30}, {"pos", "10,20"}};
  serveLesson(lesson(40, {{5, 15, "Hello!", "ann", "hello"}}, json::array({humanoid("ann", "Ann", 0.0f), audio("hello"), note}),
                     json::array({{{"type", 70}, {"frame", 2}, {"endFrame", 30}, {"elementId", "note"}}})));
  auto m = mission({GameType::CoursewareFollowRead});
  loadAndStart(*m);
  auto* ann = dynamic_cast<HumanoidElement*>(m->timeline()->FindElementById("ann"));
  auto* hello = dynamic_cast<AudioElement*>(m->timeline()->FindElementById("hello"));
  ASSERT_TRUE(ann && hello);
  // A weak reference turns false when its object is destroyed, so it can be tested after the
  // unload, when the plain pointers to the elements must no longer be used.
  core::WeakRef<engine::SceneObject> annObject(ann->GetSceneObject());
  ASSERT_TRUE(annObject);
  EXPECT_EQ(objectsNamed("Ann"), 1);
  untilTriggers(1);
  ASSERT_TRUE(DialogueInsMgr::Instance().IsShow);
  core::WeakRef<engine::SceneObject> voice(hello->GetSourceObject());

  bool unloaded = false;
  m->Unload([&] { unloaded = true; });
  until(unloaded);
  frames(2);
  EXPECT_FALSE(annObject);
  EXPECT_FALSE(voice);
  EXPECT_EQ(objectsNamed("Ann"), 0);
  EXPECT_EQ(m->timeline(), nullptr);
  EXPECT_EQ(m->subtitleLine, nullptr);
  EXPECT_TRUE(m->games.empty());
  EXPECT_FALSE(IsPresent(m->cardData));
  EXPECT_FALSE(DialogueInsMgr::Instance().IsShow) << "the line stopped with the lesson";
  // The game was still running, so the unload itself has to end it, and just once.
  EXPECT_EQ(count(EventDefine::END_GAME), 1);

  // The mission hears no more of the bus: another lesson's line leaves the bubble alone.
  DialogueLineBehavior stray(0, 10, std::string(), "Elsewhere", "别处");
  // The stray line lives on the test's stack and belongs to no mission. Had the unloaded mission
  // kept its listener, the bubble would show again.
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_SUBTITLE, ObjectArray{&stray});
  EXPECT_FALSE(DialogueInsMgr::Instance().IsShow);
  seconds(1);
  // The one trigger is that of the line before the unload: a second later the clock has brought no
  // other.
  EXPECT_EQ(count(EventDefine::TRIGGER_GAME), 1);
}

TEST_F(CoursewareCardMissionTest, TheSceneRowPlaysTheCoursewareGamesOnTheCardsOwnCourseware) {
  MissionTable::RegisterMissions();
  auto card = std::make_shared<MapNode>();
  card->type = MapNodeType::Scene;
  auto content = std::make_unique<MapNodeContentCourseware>();
  content->data.url = "courseware/c10101.txt";
  // The address is taken before the content moves into the card. Moving a unique_ptr leaves the
  // object where it is, so the pointer stays valid.
  CoursewareData* own = &content->data;
  card->content = std::move(content);
  GameProfile profile;
  profile.coursewareGames = {GameType::CoursewareFollowRead, GameType::CoursewareDirectRead};

  auto m = std::dynamic_pointer_cast<CoursewareReadMission>(MissionTable::Build(MapNodeType::Scene, card, profile));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gamesProfile, profile.coursewareGames);
  // Equal addresses show that the mission refers to the card's own data and holds no copy, so that
  // data has to come from a card that is still alive.
  EXPECT_EQ(m->cardData.lock().get(), own);

  // The kind alone is not enough: a Scene card without content builds no mission, and the log
  // gives the reason.
  auto bare = std::make_shared<MapNode>();
  bare->type = MapNodeType::Scene;
  EXPECT_EQ(MissionTable::Build(MapNodeType::Scene, bare, profile), nullptr);
  EXPECT_TRUE(log.containsPart("a scene card without courseware content plays no mission"));
}

}  // namespace
