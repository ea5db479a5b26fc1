// The courseware reading modes as the clock of a served lesson: one frame
// per 0.1 s of game time, the holds of the direct and the follow read, the
// lines taken in list order, the end of a lesson without frames, the
// closing line, a score of -1, and the guide before the first tick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/CoursewareMissionFixture.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIRoot.h"
#include "ui/ViewCom/UI_GuideCamera.h"

namespace {

using cwlesson::lesson;
using cwlesson::Line;

class CoursewareGameModeTest : public CoursewareMissionTest {
 protected:
  /// The last "missionProgress" value, or -1 without one.
  float lastProgress() const {
    auto all = RaisedNamed(raised, EventDefine::MISSION_PROGRESS);
    return all.empty() ? -1.0f : EventArg<float>(all.back().args, 0).value_or(-2.0f);
  }
  bool spokeClosingLine() const { return log.containsPart(std::string("SpeakTts-->") + CoursewareGameMode::ResultLine); }
};

TEST_F(CoursewareGameModeTest, OneFramePerTenthOfASecondOfGameTimeAndNoneAtTimeScaleZero) {
  serveLesson(lesson(100, {}));
  auto m = mission({GameType::CoursewareDirectRead});
  loadAndStart(*m);
  EXPECT_EQ(frameOf(*m), 0) << "the first step comes with the first tick";

  seconds(1);
  const int before = frameOf(*m);
  seconds(2);
  EXPECT_NEAR(frameOf(*m) - before, 20, 1);
  EXPECT_FLOAT_EQ(lastProgress(), static_cast<float>(frameOf(*m)) / 100.0f) << "frame / total of the one game";

  engine::Time::setTimeScale(0);
  const int held = frameOf(*m);
  frames(60);
  EXPECT_EQ(frameOf(*m), held);
  engine::Time::setTimeScale(1);
  seconds(1);
  EXPECT_NEAR(frameOf(*m) - held, 10, 1);
}

TEST_F(CoursewareGameModeTest, DirectReadHoldsThreeFramesIntoTheLineAndAtItsEndWhenResumedEarly) {
  serveLesson(lesson(40, {{10, 20, "Hello!"}}));
  auto m = mission({GameType::CoursewareDirectRead});
  loadAndStart(*m);
  ASSERT_EQ(modeOf(*m)->lines.size(), 1u);
  EXPECT_TRUE(modeOf(*m)->lines[0]->IsAudioMuted()) << "the child reads it alone";

  untilTriggers(1);
  EXPECT_EQ(frameOf(*m), 13);
  EXPECT_EQ(triggers(), (std::vector<std::string>{"16 Hello!"}));
  seconds(2);
  EXPECT_EQ(frameOf(*m), 13) << "the clock waits for the child";

  // Resumed while the score is awaited: the line plays on to its end and the clock stops there, silently.
  m->Pause();
  m->Resume();
  seconds(2);
  EXPECT_EQ(frameOf(*m), 20);
  EXPECT_EQ(count(EventDefine::TRIGGER_GAME), 1);

  m->ReceiveScore(80);
  seconds(0.5);
  EXPECT_GT(frameOf(*m), 20);
  EXPECT_EQ(modeOf(*m)->correctCount, 1);
  EXPECT_EQ(modeOf(*m)->lineIndex, 1);
}

TEST_F(CoursewareGameModeTest, FollowReadHoldsThreeFramesBeforeTheEndAndHandsTheLineOverAgainOnResume) {
  const struct {
    Line line;
    int heldAt;
  } cases[] = {
      {{10, 20, "Good morning!"}, 17},
      {{10, 12, "Hi!"}, 9},   // shorter than three frames: held before its own start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.text);
    serveLesson(lesson(40, {c.line}));
    auto m = mission({GameType::CoursewareFollowRead});
    loadAndStart(*m);
    EXPECT_FALSE(modeOf(*m)->lines[0]->IsAudioMuted()) << "the child hears it first";
    untilTriggers(1);
    EXPECT_EQ(frameOf(*m), c.heldAt);
    EXPECT_EQ(triggers(), (std::vector<std::string>{"15 " + c.line.text}));

    m->Pause();
    m->Resume();
    untilTriggers(2, 0.3);
    EXPECT_EQ(frameOf(*m), c.heldAt) << "the next tick finds the same frame";

    bool unloaded = false;
    m->Unload([&] { unloaded = true; });
    until(unloaded);
    nextCase();
  }
}

TEST_F(CoursewareGameModeTest, LinesAreTakenInListOrderSoALineListedLateLetsTheLessonRunToItsEnd) {
  // Listed first, played second: while it is current the earlier-playing line passes without a hold.
  serveLesson(lesson(40, {{20, 30, "Second"}, {5, 10, "First"}}));
  auto m = mission({GameType::CoursewareDirectRead});
  loadAndStart(*m);
  untilTriggers(1);
  EXPECT_EQ(frameOf(*m), 23);
  m->ReceiveScore(90);
  ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::OPEN_MISSION_COMPLETED_UI) > 0; }, 30 * 10));
  EXPECT_EQ(triggers(), (std::vector<std::string>{"16 Second"}));
  EXPECT_EQ(completedFails(), 0);
}

TEST_F(CoursewareGameModeTest, ALessonWithoutFramesEndsOneSecondAfterTheFirstTickWithNoFails) {
  serveLesson(lesson(0, {}));
  auto m = mission({GameType::CoursewareFollowRead});
  loadAndStart(*m);
  seconds(1.0);
  EXPECT_TRUE(spokeClosingLine());
  EXPECT_EQ(count(EventDefine::OPEN_MISSION_COMPLETED_UI), 0) << "not before the second is over";
  seconds(0.3);
  EXPECT_EQ(completedFails(), 0);
  EXPECT_EQ(count(EventDefine::END_GAME), 1);
  EXPECT_TRUE(triggers().empty());
}

TEST_F(CoursewareGameModeTest, TheClosingLineNeedsAtMostOneFail) {
  const struct {
    std::vector<float> scores;
    int fails;
    bool spoken;
  } cases[] = {
      {{80, 95, 60}, 0, true},
      {{80, 40, 90}, 1, true},
      {{40, 59, 90}, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fails);
    serveLesson(lesson(30, {{3, 6, "One"}, {10, 13, "Two"}, {18, 21, "Three"}}));
    auto m = mission({GameType::CoursewareDirectRead});
    loadAndStart(*m);
    for (std::size_t i = 0; i < c.scores.size(); ++i) {
      untilTriggers(static_cast<int>(i) + 1);
      m->ReceiveScore(c.scores[i]);
    }
    CoursewareGameMode* mode = modeOf(*m);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->failCount, c.fails);
    EXPECT_EQ(mode->correctCount, 3 - c.fails);
    EXPECT_EQ(m->life, CardMission::MaxLife - c.fails) << "one life a failed line";
    ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::OPEN_MISSION_COMPLETED_UI) > 0; }, 30 * 5));
    EXPECT_EQ(spokeClosingLine(), c.spoken);
    EXPECT_EQ(completedFails(), c.fails);
    bool unloaded = false;
    m->Unload([&] { unloaded = true; });
    until(unloaded);
    nextCase();
  }
}

TEST_F(CoursewareGameModeTest, AScoreOfMinusOneKeepsTheLineHeld) {
  serveLesson(lesson(40, {{10, 20, "Hello!"}, {25, 30, "Bye!"}}));
  auto m = mission({GameType::CoursewareDirectRead});
  loadAndStart(*m);
  untilTriggers(1);
  m->ReceiveScore(-1);
  seconds(1);
  EXPECT_EQ(frameOf(*m), 13);
  EXPECT_EQ(modeOf(*m)->lineIndex, 0);
  EXPECT_EQ(modeOf(*m)->failCount, 0);
  EXPECT_EQ(m->life, CardMission::MaxLife);
  EXPECT_EQ(count(EventDefine::TRIGGER_GAME), 1);

  m->ReceiveScore(70);
  untilTriggers(2);
  EXPECT_EQ(triggers().back(), "16 Bye!");
}

TEST_F(CoursewareGameModeTest, TheClockStartsWhenTheGuideClosesAndNotAfterTheGameEnded) {
  engine::Settings::deleteKey(CoursewareDirectReadMode::GuideKey);
  serveLesson(lesson(40, {}));
  auto m = mission({GameType::CoursewareDirectRead});
  loadAndStart(*m);
  auto closeGuide = [] {
    ViewCom::UI_GuideCamera* panel = GuideCameraMgr::Instance().UI_GuideCamera.get();
    ASSERT_TRUE(panel && panel->CloseBtn);
    panel->CloseBtn->dispatchClick();
  };

  // The video is not on the store: the panel waits for its close button, and so does the clock.
  seconds(1);
  EXPECT_EQ(frameOf(*m), 0);
  closeGuide();
  seconds(1);
  EXPECT_GT(frameOf(*m), 5);

  // The retry shows the guide again; the card is left while it shows, and its close starts no clock.
  engine::Settings::deleteKey(CoursewareDirectReadMode::GuideKey);
  m->StartMission(false);
  seconds(0.5);
  bool unloaded = false;
  m->Unload([&] { unloaded = true; });
  until(unloaded);
  const auto progressBefore = RaisedNamed(raised, EventDefine::MISSION_PROGRESS).size();
  closeGuide();
  seconds(1);
  EXPECT_EQ(RaisedNamed(raised, EventDefine::MISSION_PROGRESS).size(), progressBefore);
  EXPECT_EQ(count(EventDefine::OPEN_MISSION_COMPLETED_UI), 0);
}

}  // namespace
