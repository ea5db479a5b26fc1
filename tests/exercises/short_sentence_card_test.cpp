// The short-sentence card as its callers drive it: the readings-left badge,
// the game's sentence over its Chinese and the life bar, drawn a frame
// after each change; the child's answer shown at once and kept until an
// Init or a popup hide; the three Inits; the card and sentence of the map,
// which alone change nothing on screen; the popup's place over a world
// point and its open transition's delay; what showing and hiding the popup
// stop; the listening fill; and what the model keeps across a reopen.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShortSentenceCardFixture.h"
#include "content/MapNode.h"
#include "framework/sound/SoundMgr.h"
#include "framework/sound/SoundService.h"
#include "framework/utils/UtilsWorldUI.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/Transition.h"
#include "world/mascot/InervalAnimation2DMgr.h"

namespace {

using namespace short_sentence_card_test;

using ShortSentenceCardTest = ShortSentenceCardFixture;

// Only the first word carries colour markup. The tests compare the field's text with this whole
// string, so the tags must come back from text() unchanged.
constexpr const char* kColouredAnswer = "[color=#FF3300]I[/color] like it.";

TEST_F(ShortSentenceCardTest, TheBadgeShowsTheReadingsLeftOnlyAboveZero) {
  struct Case {
    int counter;
    int page;
    const char* text;
  };
  // Each row expects the opposite page of the row before it, so a controller that stops following
  // the counter fails at once. The text follows the counter even while hidden: -1 still writes
  // "-1" on page 0.
  const Case cases[] = {{3, 1, "3"}, {0, 0, "0"}, {1, 1, "1"}, {-1, 0, "-1"}};
  ViewCom::UI_1DuanJuKamc* holder = open()->SentenceCard;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    cmd().SetCounter(c.counter);
    frames(1);
    EXPECT_EQ(holder->c1->selectedIndex(), c.page);
    EXPECT_EQ(holder->CounterTxt->text(), c.text);
    EXPECT_EQ(holder->CounterTxt->visible(), c.page == 1);
    EXPECT_EQ(holder->a200->visible(), c.page == 1);
  }
}

TEST_F(ShortSentenceCardTest, ARedrawShowsTheGamesSentenceOverItsChineseAndTheLivesAndKeepsThemWithoutOne) {
  open();
  cmd().ReadSelfInit(phrase);
  cmd().SetDecreaseLife(3, 10);
  // No frame has run since the Init, so the field is still empty. The command changes the model,
  // and drawing is left to the next frame.
  EXPECT_EQ(face()->Answer->text(), "") << "drawn in the next frame";
  frames(1);
  EXPECT_EQ(face()->Answer->text(), "I like it.");
  EXPECT_EQ(face()->CN->text(), "我喜欢它。");
  EXPECT_EQ(card()->Life->value(), 3);
  EXPECT_EQ(card()->Life->max(), 10);

  // An empty ref must not blank the card: both fields keep what the last real sentence wrote.
  cmd().TranslationInit(ContentRef<PhraseData>());   // a game without a sentence
  frames(1);
  EXPECT_EQ(face()->Answer->text(), "I like it.");
  EXPECT_EQ(face()->CN->text(), "我喜欢它。");
}

TEST_F(ShortSentenceCardTest, TheAnswerShowsAtOnceAndOutlivesRedrawsUntilAnInitOrAPopupHide) {
  struct Case {
    const char* name;
    std::function<void(ShortSentenceCardCmd&)> clear;
  };
  // The translation Init has no row because every round already uses it as its starting point. Its
  // own clearing of the answer is checked in the test of the three Inits.
  const Case cases[] = {
      {"read-yourself Init", [this](ShortSentenceCardCmd& c) { c.ReadSelfInit(phrase); }},
      {"follow-read Init", [this](ShortSentenceCardCmd& c) { c.FollowReadInit(phrase); }},
      {"popup hide", [](ShortSentenceCardCmd& c) { c.ShowOrHidePopup(false, {}); }},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the card to face page 1 first, so that the later page 0 can only be the work of
    // SetRefAnswer.
    cmd().TranslationInit(phrase);
    frames(1);
    ASSERT_EQ(face()->c2->selectedIndex(), 1);
    cmd().SetRefAnswer(kColouredAnswer);
    EXPECT_EQ(face()->Answer->text(), kColouredAnswer) << "at once";
    EXPECT_EQ(face()->c2->selectedIndex(), 0) << "the reading face shows the answer";
    cmd().SetCounter(2);
    cmd().SetDecreaseLife(5, 10);
    frames(2);
    EXPECT_EQ(face()->Answer->text(), kColouredAnswer) << "redraws keep it";

    // Once refAnswer is empty, the next redraw falls back to the sentence of the last Init, so the
    // plain text returns without being set again.
    c.clear(cmd());
    frames(1);
    EXPECT_EQ(model().refAnswer, "");
    EXPECT_EQ(face()->Answer->text(), "I like it.");
  }
}

TEST_F(ShortSentenceCardTest, EachInitPlaysTheBubbleSoundTurnsToItsPageAndFaceAndForgetsTheAnswer) {
  struct Case {
    const char* name;
    void (ShortSentenceCardCmd::*init)(ContentRef<PhraseData>);
    int faceBefore;
    const char* page;
    int faceAfter;
  };
  // For the two Inits that set the face, faceBefore is the opposite of faceAfter: read yourself
  // goes from 1 to 0, translation from 0 to 1. An Init that left the face alone would therefore
  // fail.
  const Case cases[] = {
      {"follow read", &ShortSentenceCardCmd::FollowReadInit, 1, "跟读", 1},   // the face is kept
      {"read yourself", &ShortSentenceCardCmd::ReadSelfInit, 1, "自己读", 0},
      {"translation", &ShortSentenceCardCmd::TranslationInit, 0, "翻译读", 1},
  };
  EXPECT_EQ(open()->c1->selectedPage(), "默认");
  engine::AudioSource& effects = *SoundMgr::Instance().m_SoundEffect;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    face()->c2->setSelectedIndex(c.faceBefore);
    model().refAnswer = "something said before";
    // Counted right before the Init with no frame in between, so clips from earlier rounds cannot
    // disturb the difference of exactly one.
    const int sounding = effects.oneShotCount();
    log.clear();
    (cmd().*c.init)(phrase);
    EXPECT_EQ(card()->c1->selectedPage(), c.page);
    EXPECT_EQ(face()->c2->selectedIndex(), c.faceAfter);
    EXPECT_EQ(model().refAnswer, "");
    EXPECT_EQ(model().CardDataBase.lock(), phrase);
    EXPECT_EQ(effects.oneShotCount(), sounding + 1);
    EXPECT_TRUE(log.contains("播放音效Effects/qptc，音量为1"));
  }
}

TEST_F(ShortSentenceCardTest, TheMapsCardAndSentenceAloneChangeNothingOnScreen) {
  open();
  cmd().ReadSelfInit(phrase);
  frames(1);
  // This local pointer keeps the node alive until the checks, because the model's CurrentCard is
  // read back through lock().
  auto mapCard = std::make_shared<MapNode>();
  cmd().SetEnLevelVoCmd(mapCard, other);
  // Three frames, where a redraw needs one, so that a late change would show too.
  frames(3);
  EXPECT_EQ(model().CurrentCard.lock(), mapCard);
  EXPECT_EQ(model().CurrentSentence.lock(), other);
  EXPECT_EQ(face()->Answer->text(), "I like it.") << "the card shows the game's sentence";
  EXPECT_EQ(face()->CN->text(), "我喜欢它。");
}

TEST_F(ShortSentenceCardTest, ThePopupRisesToItsPointButNeverSitsBelowHalfTheRoot) {
  struct Case {
    const char* name;
    glm::vec3 point;
    bool capped;
  };
  const Case cases[] = {
      {"above the middle", {1.0f, 3.0f, 0.0f}, false},
      {"below the middle", {0.0f, -3.0f, 0.0f}, true},
      {"below the screen", {0.0f, -40.0f, 0.0f}, true},
  };
  gui::UIComponent* popup = open()->SentenceCard;
  const float x = popup->x();
  const float half = gui::UIRoot::inst().height() / 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float projected = Utils::Vector3ToUIPos(c.point, 0).y;
    // Guards the table itself. UI heights grow downwards, so a capped point is one whose projected
    // y exceeds half; if the projection changed, a row could otherwise stop testing its own
    // branch.
    ASSERT_EQ(projected > half, c.capped) << projected;
    cmd().ShowOrHidePopup(true, c.point);
    // The popup's y is the smaller of the projected height and half the root: the point at y = 3
    // keeps its projection, those at -3 and -40 both end at half.
    EXPECT_FLOAT_EQ(popup->y(), c.capped ? half : projected);
    EXPECT_EQ(popup->x(), x) << "only the height follows the point";
    cmd().ShowOrHidePopup(false, c.point);
    EXPECT_FLOAT_EQ(popup->y(), c.capped ? half : projected) << "closing leaves it where it is";
  }
}

TEST_F(ShortSentenceCardTest, ThePopupOpensAFifthOfASecondAfterItsLastShowAndAHideBeforeThatNeverOpensIt) {
  ViewCom::UI_ShortSentenceCard* ui = open();
  gui::Transition* opens = ui->QiPaoDongHuaKai;
  gui::Transition* closes = ui->QiPaoDongHuaShou;

  cmd().ShowOrHidePopup(true, {});
  frames(3);   // 0.1 s
  cmd().ShowOrHidePopup(false, {});
  EXPECT_TRUE(closes->playing()) << "closing plays at once";
  // Thirty frames are one second, five times the opening delay, so an opening that the hide failed
  // to cancel would be caught here.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    ASSERT_FALSE(opens->playing()) << "frame " << i;
  }

  cmd().ShowOrHidePopup(true, {});
  frames(3);
  cmd().ShowOrHidePopup(true, {});   // a second show starts the wait again
  // With the three frames before it this makes eight since the first show. A wait of 0.2 s is six
  // frames, so the transition would already be playing had the second show not restarted it.
  frames(5);
  EXPECT_FALSE(opens->playing()) << "0.27 s after the first show, 0.17 s after the second";
  frames(3);
  EXPECT_TRUE(opens->playing());
}

TEST_F(ShortSentenceCardTest, ShowingStopsTheMascotAndHidingStopsTheSoundServiceAndForgetsTheAnswer) {
  open();
  InervalAnimation2DMgr& mascot = InervalAnimation2DMgr::Instance();
  bool hintOver = false;
  mascot.StartCrow("Dialogs/hint", "", [&] { hintOver = true; });
  frames(1);
  ASSERT_NE(mascot.Timer, nullptr) << "the hint flies";
  cmd().ShowOrHidePopup(true, {});
  EXPECT_EQ(mascot.Timer, nullptr);
  EXPECT_EQ(mascot.m_tween.get(), nullptr);
  // Ten seconds of frames, to give a callback that survived the stop time to arrive.
  frames(30 * 10);
  EXPECT_FALSE(hintOver) << "a stopped hint never calls back";

  // 24000 samples at 8000 per second last three seconds, and no frame runs before the hide, so the
  // clip cannot have ended by itself.
  SoundService::Instance().play(engine::AudioClip::create("line", 8000 * 3, 1, 8000));
  ASSERT_TRUE(SoundService::Instance().m_audioSource->isPlaying());
  cmd().SetRefAnswer(kColouredAnswer);
  cmd().ShowOrHidePopup(false, {});
  EXPECT_FALSE(SoundService::Instance().m_audioSource->isPlaying());
  EXPECT_EQ(model().refAnswer, "");
}

TEST_F(ShortSentenceCardTest, SpeechFillsTheCardThePopupEmptiesItAndTheSoundsProgressSpreadsIt) {
  open();
  ViewCom::UI_DuanJuBeiJingZuJian* fill = face()->MaskCom;
  EXPECT_FALSE(fill->visible());
  EXPECT_EQ(fill->Mask->width(), 0) << "the view starts it empty";

  cmd().EnableSpeech();
  EXPECT_TRUE(fill->visible());
  EXPECT_EQ(fill->Mask->width(), fill->width());
  cmd().ShowOrHidePopup(true, {});
  EXPECT_FALSE(fill->visible());
  EXPECT_EQ(fill->Mask->width(), 0);

  cmd().PlaySoundProgress(1);   // no caller plays the sound's progress: the command does nothing
  frames(15);
  EXPECT_EQ(fill->Mask->width(), 0);
  // Calls the view directly with a duration of one second. The width grows evenly: 15 frames give
  // half, and the 20 after them pass the end, where it must stop at the full width.
  view()->PlaySoundProgress(1);
  frames(15);
  EXPECT_NEAR(fill->Mask->width() / fill->width(), 0.5f, 0.05f);
  frames(20);
  EXPECT_EQ(fill->Mask->width(), fill->width());
}

TEST_F(ShortSentenceCardTest, AClosedCardIgnoresTheViewsOperationsAndAReopenShowsWhatTheModelKept) {
  open();
  cmd().ReadSelfInit(phrase);
  cmd().SetCounter(2);
  cmd().SetDecreaseLife(4, 10);
  frames(1);

  // Closing with false keeps the window's objects, which is why face() can still be read below.
  // The later close with true disposes them.
  modules().close<ShortSentenceCardUI>(false);
  cmd().EnableSpeech();
  cmd().SetRefAnswer(kColouredAnswer);
  EXPECT_FALSE(face()->MaskCom->visible());
  EXPECT_EQ(face()->Answer->text(), "I like it.");
  EXPECT_EQ(model().refAnswer, kColouredAnswer) << "the model keeps the answer";
  cmd().ShowOrHidePopup(false, {});
  EXPECT_EQ(model().refAnswer, kColouredAnswer) << "only an open card's popup forgets it";
  // Cleared by hand because the hide on a closed card left it. Otherwise the reopened card would
  // show the answer instead of the phrase.
  model().refAnswer.clear();

  // Lowers the music first, so that finding the default volume after the close shows it was
  // restored.
  SoundMgr::Instance().BackGroundVolumeLow();
  modules().close<ShortSentenceCardUI>(true);
  frames(1);
  EXPECT_EQ(SoundMgr::Instance().m_CurrentVolume, SoundMgr::Instance().m_DefaultVolume)
      << "the music comes back with the card's disposal";
  cmd().SetCounter(1);   // while no window exists
  ViewCom::UI_ShortSentenceCard* again = open();
  frames(1);
  EXPECT_EQ(again->SentenceCard->CounterTxt->text(), "1");
  EXPECT_EQ(face()->Answer->text(), "I like it.");
  EXPECT_EQ(face()->CN->text(), "我喜欢它。");
  EXPECT_EQ(again->Life->value(), 4);
  EXPECT_EQ(again->Life->max(), 10);
  EXPECT_EQ(again->c1->selectedPage(), "默认") << "a new window starts on the default page";
}

}  // namespace
