// The short-sentence card around the child's speaking: presses outside the
// buttons of the card and of the HUD over it reach no UI object (so the
// scene's gestures get them); a loud voice ripples from the wave only
// while the card is on the stage; and the variants' timed reading turn,
// which the game does not start, reports its score as "speakedFromUI".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShortSentenceCardFixture.h"
#include "content/ConstInfo.h"
#include "exercises/ShortSentenceCardFollowRead.h"
#include "exercises/ShortSentenceCardReadSelf.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/startup/StartupUI.h"
#include "framework/ui/UIManager.h"
#include "hud/top/TopUI.h"
#include "platform/core/Format.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"
#include "speech/BaiDuVoiceMgr.h"

namespace {

using namespace short_sentence_card_test;

using ShortSentenceCardReadingTest = ShortSentenceCardFixture;

TEST_F(ShortSentenceCardReadingTest, PressesOutsideTheButtonsOfTheCardAndTheHudReachNoUiObject) {
  modules().open<TopUI>();
  open();
  cmd().ReadSelfInit(phrase);
  cmd().SetCounter(3);
  cmd().ShowOrHidePopup(true, {0.0f, 2.0f, 0.0f});
  cmd().EnableSpeech();
  card()->VoiceWareCtrl->setSelectedPage("显示");
  frames(10);
  gui::UIRoot& root = gui::UIRoot::inst();
  const glm::vec2 points[] = {
      {540, 1200}, {540, 760}, {200, 1400}, {900, 1000}, {540, 600},   // the scene where a monster stands
      {540, 400},  {100, 1500},                                         // under the HUD's free middle and edge
      {card()->SentenceCard->x(), card()->SentenceCard->y() - 150},     // the sentence bubble
      {540, 1820}, {540, 1680}, {150, 1716},                            // the life bar, the wave, the page's tag
  };
  for (glm::vec2 p : points) {
    SCOPED_TRACE(core::format("({0}, {1})", p.x, p.y));
    gui::UIObject* hit = root.hitTest(p);
    EXPECT_EQ(root.touchBegin(p), nullptr) << (hit ? hit->name() : std::string("-"));
    root.touchEnd(p);
  }
  TopUI* hud = modules().getModule<TopUI>();
  gui::UIObject* back = hud->UI_Top->Back;
  EXPECT_EQ(root.touchBegin(back->localToGlobal({back->width() / 2, back->height() / 2})), back)
      << "the HUD's buttons still take their touches";
  root.touchEnd({0, 0});
}

TEST_F(ShortSentenceCardReadingTest, ALoudVoiceRipplesFromTheWaveOnlyWhileTheCardIsOnTheStage) {
  auto ripples = [] {
    int n = 0;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      n += dynamic_cast<gui::UIImage*>(child) != nullptr;
    return n;
  };
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  open();
  const int before = ripples();
  hub.SoundVolume.invoke(0.05f);   // 50 exactly: too quiet
  EXPECT_EQ(ripples(), before);
  hub.SoundVolume.invoke(0.3f);
  EXPECT_EQ(ripples(), before + 1);

  modules().close<ShortSentenceCardUI>(true);
  frames(60);
  const int after = ripples();
  hub.SoundVolume.invoke(0.3f);
  EXPECT_EQ(ripples(), after) << "the listener left with the wave";
}

class ShortSentenceCardTurnTest : public ShortSentenceCardFixture {
 protected:
  void SetUp() override {
    ShortSentenceCardFixture::SetUp();
    EventMgr::Instance().AddEventListener(EventDefine::SPEAKED, EventMgr::Listener([this](const ObjectArray& args) {
                                            scores.push_back(EventArg<float>(args, 0).value_or(-99));
                                          }),
                                          EventSource::Course);
  }
  void TearDown() override {
    StartupUI::IsTest = false;
    StartupUI::WinOrLose = true;
    ShortSentenceCardFixture::TearDown();
  }
  std::vector<float> scores;
};

TEST_F(ShortSentenceCardTurnTest, TheTurnRunsItsSentencesTimeAndReportsTheScoreAColouredAnswerASecondLater) {
  struct Case {
    const char* name;
    bool followRead;        // else the read-yourself variant
    bool testMode;
    bool win;               // the F5/F6 switch of the test mode
    const char* showing;    // the card's text when the turn ends
    float score;
    int lateFrames;         // frames after the turn's end before the score comes
  };
  const Case cases[] = {
      {"follow read, switch on win", true, true, true, "I like it.", 100, 0},
      {"read yourself, switch on lose", false, true, false, "I like it.", 0, 0},
      {"a coloured answer on the card", false, true, true, "[color=#FF3300]I[/color] like it.", 100, 30},
      {"the hub answers, nothing recorded", true, false, true, "said before", -1, 0},
  };
  open();
  cmd().ReadSelfInit(phrase);
  frames(1);
  const float seconds = ConstInfo::GetTime("I like it.");
  const int turnFrames = static_cast<int>(seconds * 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartupUI::IsTest = c.testMode;
    StartupUI::WinOrLose = c.win;
    scores.clear();
    ShortSentenceCardReading* turn = nullptr;
    if (c.followRead)
      turn = cmd().getSource<ShortSentenceCardFollowRead>();
    else
      turn = cmd().getSource<ShortSentenceCardReadSelf>();
    ASSERT_NE(turn, nullptr);
    face()->Answer->setText(c.showing);
    turn->ShowTime();
    EXPECT_EQ(turn->TotalTime, seconds);
    EXPECT_EQ(card()->VoiceWareCtrl->selectedPage(), "显示");
    frames(turnFrames - 3);
    EXPECT_TRUE(scores.empty()) << "still reading";
    ASSERT_TRUE(eng().runUntil([&] { return card()->VoiceWareCtrl->selectedPage() == "隐藏"; }, 10));
    if (c.lateFrames > 0) {
      frames(c.lateFrames - 3);
      EXPECT_TRUE(scores.empty()) << "the coloured answer stays a second";
      ASSERT_TRUE(eng().runUntil([&] { return !scores.empty(); }, 6));
    } else if (c.testMode) {
      EXPECT_FALSE(scores.empty()) << "at the turn's end";
    } else {
      // Nothing was recorded: the hub's wait for an answer runs out.
      ASSERT_TRUE(eng().runUntil([&] { return !scores.empty(); }, 30 * (int(BaiDuVoiceMgr::AnswerTimeOut) + 1)));
    }
    EXPECT_EQ(scores, std::vector<float>{c.score});
    EXPECT_FLOAT_EQ(turn->m_score, c.score);
    EXPECT_EQ(card()->VoiceWareCtrl->selectedPage(), "隐藏");
    if (!c.testMode) {
      EXPECT_EQ(face()->Answer->text(), "I like it ") << "the hub's reference text goes on the card";
    }
  }
}

}  // namespace
