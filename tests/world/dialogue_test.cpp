// The dialogue facade: SpeakTts plays a prompt clip on the sound service and
// calls back on its own game-time schedule of the clip's length, which no
// later clip and no StopAll disturbs; a missing clip is reported before
// anything plays or is scheduled; Start and StopAll do nothing;
// IntervalAnimation is the mascot's flight without a subtitle. The clips are
// the game's own under assets/Sounds/Dialogs.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/sound/SoundService.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_BirdDGAni.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/dialogue/Dialogue.h"
#include "world/mascot/InervalAnimation2DMgr.h"

namespace {

constexpr double kStep = 1.0 / 30.0;

class DialogueTest : public EngineTest {
 protected:
  static double clipLength(const std::string& content) {
    auto clip = engine::Resources::loadAudio("Sounds/" + content);
    EXPECT_NE(clip, nullptr) << content;
    return clip ? clip->length() : 0.0;
  }
  // What the sound service plays now ("" when silent or never used).
  static std::string servicePlaying() {
    engine::AudioSource* source = SoundService::Instance().m_audioSource.get();
    return source && source->isPlaying() && source->clip() ? source->clip()->name() : "";
  }
  // A SpeakTts whose callback notes the game time it ran at, measured from the call.
  struct Call {
    double startedAt = 0;
    std::vector<double> calledAfter;
  };
  std::shared_ptr<Call> speak(const std::string& content) {
    auto call = std::make_shared<Call>();
    call->startedAt = engine::Time::time();
    Dialogue::SpeakTts(content, [call] { call->calledAfter.push_back(engine::Time::time() - call->startedAt); });
    return call;
  }
  // Called once, in the first frame that ends at or after `length` from its call.
  static void expectCalledOnceAfter(const Call& call, double length, const char* what) {
    ASSERT_EQ(call.calledAfter.size(), 1u) << what;
    EXPECT_GE(call.calledAfter[0], length - 1e-4) << what;
    EXPECT_LT(call.calledAfter[0], length + kStep) << what;
  }
};

TEST_F(DialogueTest, SpeakTtsPlaysTheNamedClipAndCallsBackOnceAfterItsLength) {
  const double length = clipLength("Dialogs/Good!");
  ASSERT_GT(length, 0.3);
  auto call = speak("Dialogs/Good!");
  EXPECT_TRUE(log.contains("SpeakTts-->Dialogs/Good!"));
  EXPECT_EQ(servicePlaying(), "Good!") << "Sounds/Dialogs/Good! on the sound service";

  eng().runUntil([&] { return engine::Time::time() - call->startedAt >= length - 2 * kStep; });
  EXPECT_TRUE(call->calledAfter.empty()) << "not before the clip's length";
  frames(90);
  expectCalledOnceAfter(*call, length, "Good!");
}

TEST_F(DialogueTest, TwoCallsInARowEachCallBackOnTheirOwnSchedule) {
  const double first = clipLength("Dialogs/Good!");
  const double second = clipLength("Dialogs/前方发现破坏兽！快用咕咕秘术消灭它！");
  auto a = speak("Dialogs/Good!");
  frames(6);
  auto b = speak("Dialogs/前方发现破坏兽！快用咕咕秘术消灭它！");
  EXPECT_EQ(servicePlaying(), "前方发现破坏兽！快用咕咕秘术消灭它！") << "the second clip cuts the first off";
  frames(90);
  expectCalledOnceAfter(*a, first, "the cut-off clip still calls back");
  expectCalledOnceAfter(*b, second, "the second, from its own call");
}

TEST_F(DialogueTest, StopAllChangesNothing) {
  const double length = clipLength("Dialogs/读的非常棒！");
  auto call = speak("Dialogs/读的非常棒！");
  frames(3);
  Dialogue::StopAll();
  frames(1);
  EXPECT_EQ(servicePlaying(), "读的非常棒！") << "the clip plays on";
  frames(60);
  expectCalledOnceAfter(*call, length, "the callback still fires");
}

TEST_F(DialogueTest, SpeakTtsWithoutACallbackPlaysTheClipOnly) {
  Dialogue::SpeakTts("Dialogs/Good!", nullptr);
  EXPECT_EQ(servicePlaying(), "Good!");
  frames(60);   // its timer runs out with nothing to call
  EXPECT_EQ(servicePlaying(), "");
}

TEST_F(DialogueTest, AMissingClipIsReportedBeforeAnythingPlaysOrIsScheduled) {
  int called = 0;
  // A name off by one punctuation mark from a real clip ("Good!") is as missing as any other.
  for (const char* content : {"Dialogs/Good", "Dialogs/Good！", "Dialogs/no such line", ""}) {
    EXPECT_THROW(Dialogue::SpeakTts(content, [&] { ++called; }), std::runtime_error) << content;
  }
  EXPECT_EQ(SoundService::Instance().m_audioSource.get(), nullptr) << "the sound service was never asked to play";

  // Nor does it cut off a clip already playing.
  auto call = speak("Dialogs/Good!");
  EXPECT_THROW(Dialogue::SpeakTts("Dialogs/missing", [&] { ++called; }), std::runtime_error);
  EXPECT_EQ(servicePlaying(), "Good!");
  frames(150);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(call->calledAfter.size(), 1u);
}

TEST_F(DialogueTest, StartNeverCallsBack) {
  int called = 0;
  Dialogue::Start(Dialogue::s58, [&] { ++called; });
  Dialogue::Start(std::vector<std::string>{"Dialogs/Good!", "Dialogs/还需继续努力哦"}, [&] { ++called; });
  Dialogue::Start(std::vector<std::string>{}, [&] { ++called; });
  frames(150);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(servicePlaying(), "");
}

// IntervalAnimation is the mascot's flight without a subtitle, as the card-scene mission starts it.
TEST_F(DialogueTest, IntervalAnimationFliesTheMascotWithoutASubtitle) {
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  ViewCom::ViewComBinder::BindAll();
  InervalAnimation2DMgr& mascot = InervalAnimation2DMgr::Instance();
  ASSERT_NE(mascot.UI_BirdDGAni.get(), nullptr);
  const gui::UIText* subtitle = mascot.UI_BirdDGAni.get()->Title->Com->Title;
  mascot.StartCrow("Dialogs/还需继续努力哦", "", nullptr);
  ASSERT_EQ(subtitle->text(), "Dialogs/还需继续努力哦") << "a subtitled flight first, so the empty one shows";

  int called = 0;
  Dialogue::IntervalAnimation("Dialogs/Good!", Dialogue::Pronouncer::Duyaya, [&] { ++called; }, "", 1);
  EXPECT_TRUE(log.contains("IntervalAnimation-->Dialogs/Good!"));
  EXPECT_EQ(subtitle->text(), "");
  EXPECT_EQ(mascot.m_repeat, 1);
  EXPECT_EQ(mascot.CurrentAudio->name(), "Good!");
  frames(120);
  EXPECT_EQ(called, 1) << "once its one play is over";

  // A missing clip: no flight and no callback, and nothing thrown at the mission.
  Dialogue::IntervalAnimation("Dialogs/missing", Dialogue::Pronouncer::Duyaya, [&] { ++called; }, "", 1);
  frames(120);
  EXPECT_EQ(called, 1);
}

// The lines missions speak name their clips: each constant the missions play has its clip.
TEST_F(DialogueTest, TheSpokenLinesNameTheirClips) {
  for (const char* line : {Dialogue::s43, Dialogue::s50, Dialogue::s51, Dialogue::s58, Dialogue::s60,
                           Dialogue::s61, Dialogue::s62}) {
    EXPECT_NE(engine::Resources::loadAudio(std::string("Sounds/Dialogs/") + line), nullptr) << line;
  }
}

}  // namespace
