// The word and sentence follow-read warm-ups under the developer test
// switch (F5 right, F6 wrong): the three attempts and their lamps, the
// try-again page after two misses, the pause after a miss, the attempt's
// time by the record's length, the finish (countdown, hand-over, window
// destroyed), the word card's picture page and what the window gives back
// when it goes. Outside the switch the old recording calls never answer.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "exercises/SentenceFollowReadCmd.h"
#include "exercises/SentenceFollowReadUI.h"
#include "exercises/SentenceFollowReadView.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/WordCardTopicCmd.h"
#include "exercises/WordFollowReadCmd.h"
#include "exercises/WordFollowReadUI.h"
#include "exercises/WordFollowReadView.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/startup/StartupUI.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "hud/top/TopView.h"
#include "platform/core/Paths.h"
#include "platform/engine/AudioClip.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIProgressBar.h"
#include "platform/gui/UIPackage.h"
#include "server/api/AppConfig.h"
#include "speech/WavUtility.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/video/VideoMgr.h"

namespace {

// Durations in these tests are turned into frame counts with this rate (3 * kFps stands for three
// seconds), so the limits and tolerances hold as long as the engine fixture steps 30 frames per
// simulated second.
constexpr int kFps = 30;

/// One warm-up seen through what the tests drive and read.
struct WarmUp {
  const char* name;
  std::function<void(const std::string& text)> give;     // the card and a record of that English text
  std::function<void()> open;
  std::function<FollowReadAttempts*()> attempts;         // null once the window is gone
  std::function<FollowReadWidgets()> widgets;
  std::function<bool()> handedOver;                      // the next card holds this card and record
  std::function<bool()> registered;                      // the window still exists
};

class FollowReadTest : public EngineTest {
 protected:
  // Order matters: the package description is read through the original assets root and copied
  // into the temporary folder before the root is switched there, since afterwards the same path
  // resolves to the copy. An ASSERT that fails here makes gtest skip the test body, while TearDown
  // still runs.
  void SetUp() override {
    EngineTest::SetUp();
    std::ifstream package(core::Paths::asset("ui/ViewCom.json"), std::ios::binary);
    ASSERT_TRUE(package) << "the package description";
    assets.write("ui/ViewCom.json", std::string(std::istreambuf_iterator<char>(package), {}));
    // 8000 samples at 8000 Hz on one channel make a one-second clip. It is encoded to a WAV file
    // so that PlayBackGround("Effects/btn") finds something to play under the temporary root.
    auto music = engine::AudioClip::create("music", 8000, 1, 8000);
    const auto bytes = WavUtility::FromAudioClip(*music);
    assets.write("Sounds/Effects/btn.wav", std::string(bytes.begin(), bytes.end()));
    core::Paths::setAssetsRoot(assets.path());
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    card = std::make_shared<MapNode>();
    card->index = 5;
    // Switches the developer test mode on for the whole fixture; the test of the old recording
    // calls turns it off again in its own body.
    StartupUI::IsTest = true;
  }
  // These switches and the assets root are static and outlive the fixture, so they are put back
  // here or a later test would start with the wrong answer mode or a folder that has been deleted.
  void TearDown() override {
    StartupUI::IsTest = false;
    StartupUI::WinOrLose = true;
    core::Paths::setAssetsRoot("");
    EngineTest::TearDown();
  }
  ModulesManager& modules() { return ModulesManager::instence(); }

  // The lambdas capture the fixture, so a WarmUp must not outlive the test that made it.
  WarmUp word() {
    return {"word",
            [this](const std::string& text) {
              // A new record is made on each call and held by the fixture. The models are read
              // through lock(), so they keep no ownership: without this member the record would
              // expire before the window could show it.
              wordVo = ShareRecord(WordData{});
              wordVo->en = text;
              wordVo->ch = "苹果";
              WordFollowReadCmd::inst().SetEnLevelVoCmd(card, wordVo);
            },
            [this] { modules().open<WordFollowReadUI>(); },
            [] {
              auto* view = WordFollowReadCmd::inst().getSource<WordFollowReadView>();
              // Null once the view is gone; callers test it before touching Result.
              return view ? &view->Attempts() : nullptr;
            },
            [] {
              auto* view = WordFollowReadCmd::inst().getSource<WordFollowReadView>();
              return view ? view->Widgets() : FollowReadWidgets{};
            },
            [this] {
              auto* m = WordCardTopicCmd::inst().model();
              // Compares identity, not content: the next card's model must hold the very objects
              // given to this warm-up, so an equal copy would fail.
              return m->CurrentCard.lock() == card && m->CurrentWord.lock() == wordVo;
            },
            [this] { return modules().getModule<WordFollowReadUI>() != nullptr; }};
  }
  WarmUp sentence() {
    return {"sentence",
            [this](const std::string& text) {
              phraseVo = ShareRecord(PhraseData{"p1", text, "我喜欢它。", ""});
              SentenceFollowReadCmd::inst().SetEnLevelVoCmd(card, phraseVo);
            },
            [this] { modules().open<SentenceFollowReadUI>(); },
            [] {
              auto* view = SentenceFollowReadCmd::inst().getSource<SentenceFollowReadView>();
              return view ? &view->Attempts() : nullptr;
            },
            [] {
              auto* view = SentenceFollowReadCmd::inst().getSource<SentenceFollowReadView>();
              return view ? view->Widgets() : FollowReadWidgets{};
            },
            [this] {
              auto* m = ShortSentenceCardCmd::inst().model();
              return m->CurrentCard.lock() == card && m->CurrentSentence.lock() == phraseVo;
            },
            [this] { return modules().getModule<SentenceFollowReadUI>() != nullptr; }};
  }
  std::vector<WarmUp> both() { return {word(), sentence()}; }

  // A missing controller yields "-", which matches no expected page, so a vanished widget gives a
  // readable mismatch instead of a crash. It also makes timing() false once the window is gone,
  // because Widgets() then falls back to an empty set.
  static std::string page(gui::Controller* c) { return c ? c->selectedPage() : std::string("-"); }
  static bool timing(const WarmUp& w) { return page(w.widgets().XueCao) == "显示"; }

  /// Lamp pages of the card, "默认" when unlit, else the index as text.
  static std::vector<std::string> lamps(const WarmUp& w) {
    // Reads Sign0 to Sign2 in order. Index 1 marks a right reading and 2 a miss, so right then
    // wrong gives {"1", "2", "默认"}; a lamp that cannot be found gives "-".
    std::vector<std::string> out;
    gui::UIComponent* c = w.widgets().Card;
    for (int i = 0; i < 3; ++i) {
      auto* lamp = c ? dynamic_cast<gui::UIComponent*>(c->getChild("Sign" + std::to_string(i))) : nullptr;
      gui::Controller* c1 = lamp ? lamp->getController("c1") : nullptr;
      out.push_back(!c1 ? "-" : c1->selectedIndex() == 0 ? "默认" : std::to_string(c1->selectedIndex()));
    }
    return out;
  }

  /// Frames until the running attempt ends (the time bar hides), at most `limit`.
  int untilAttemptEnds(const WarmUp& w, int limit = 20 * kFps) {
    // Counts from 1, so a positive result is the number of frames stepped and -1 means the limit
    // ran out; that is why callers assert a value greater than 0. A destroyed window counts as an
    // ended attempt.
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (!w.attempts() || !timing(w)) return n;
    }
    return -1;
  }
  /// The next attempt's answer: waits for it to start, then for its result (or the window's end).
  void answer(const WarmUp& w, bool right) {
    // Three seconds are enough to cover the one-second pause after a miss. A failed ASSERT here
    // leaves just this helper, and the calling test carries on.
    ASSERT_TRUE(eng().runUntil([&] { return w.attempts() && timing(w); }, 3 * kFps)) << "an attempt running";
    // Set once the attempt is already running, so the switch applies to this attempt and not to
    // the one before it.
    StartupUI::WinOrLose = right;
    const std::size_t before = w.attempts()->Result.size();
    // The null check has to come first: the finishing answer destroys the view, so Result can no
    // longer be read and the missing view itself counts as the answer.
    ASSERT_TRUE(eng().runUntil([&] { return !w.attempts() || w.attempts()->Result.size() > before; }, 20 * kFps));
  }

  TempFolder assets;
  std::shared_ptr<MapNode> card;
  std::shared_ptr<WordData> wordVo;
  std::shared_ptr<PhraseData> phraseVo;
};

TEST_F(FollowReadTest, TheCommandsKeepTheCardAndItsRecordForTheWindow) {
  auto apple = ShareRecord(WordData{});
  apple->en = "apple";
  WordFollowReadCmd::inst().SetEnLevelVoCmd(card, apple);
  EXPECT_EQ(WordFollowReadCmd::inst().model()->CurrentCard.lock(), card);
  EXPECT_EQ(WordFollowReadCmd::inst().model()->CurrentWord.lock(), apple);
  WordFollowReadCmd::inst().SetEnLevelVoCmd(card, {});
  EXPECT_TRUE(WordFollowReadCmd::inst().model()->CurrentWord.expired()) << "a translation card has no word";

  auto like = ShareRecord(PhraseData{"p1", "I like it.", "我喜欢它。", ""});
  SentenceFollowReadCmd::inst().SetEnLevelVoCmd(card, like);
  EXPECT_EQ(SentenceFollowReadCmd::inst().model()->CurrentCard.lock(), card);
  EXPECT_EQ(SentenceFollowReadCmd::inst().model()->CurrentSentence.lock(), like);
}

TEST_F(FollowReadTest, ThreeAttemptsWithAtMostOneMissFinishAndTwoMissesShowTryAgain) {
  struct Case {
    std::vector<bool> answers;
    bool finishes;
    std::vector<std::string> lamps;   // after the last answer, while the window lives
  };
  // Two misses end the round wherever they fall: {false, false} stops after two attempts with the
  // third lamp unlit, while {true, false, false} uses all three. With a single miss the round
  // finishes, whether it comes first, second or last.
  const Case cases[] = {
      {{true, true, true}, true, {}},
      {{false, true, true}, true, {}},
      {{true, true, false}, true, {}},
      {{true, false, true}, true, {}},
      {{false, false}, false, {"2", "2", "默认"}},
      {{true, false, false}, false, {"1", "2", "2"}},
  };
  for (const WarmUp& w : both()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(w.name) + " " + std::to_string(&c - cases));
      modules().open<TopUI>();
      w.give("apple");
      w.open();
      for (bool right : c.answers) answer(w, right);
      // The window leaves the stage in the frame of the last answer, but its module is looked up
      // one frame later, once the destruction has gone through.
      frames(1);
      EXPECT_EQ(w.registered(), !c.finishes) << "destroyed when finished";
      EXPECT_EQ(w.handedOver(), c.finishes);
      if (!c.finishes) {
        EXPECT_EQ(page(w.widgets().c1), "错误重来");
        EXPECT_EQ(lamps(w), c.lamps);
        // Ten seconds is far longer than the one-second pause after an ordinary miss, so a retry
        // that started by itself would show up here.
        frames(10 * kFps);
        EXPECT_FALSE(timing(w)) << "nothing starts before Agian";
        EXPECT_EQ(w.attempts()->Result.size(), c.answers.size());
        gui::EventContext click;
        // Fires the click handler directly, without a touch. The checks that follow step no frame,
        // so the handler itself must reset the page and lamps, empty Result and start the attempt.
        w.widgets().Agian->onClick().call(click);   // the child presses "Agian"
        EXPECT_EQ(page(w.widgets().c1), "默认");
        EXPECT_EQ(lamps(w), (std::vector<std::string>{"默认", "默认", "默认"}));
        EXPECT_TRUE(timing(w)) << "a fresh attempt";
        EXPECT_TRUE(w.attempts()->Result.empty());
      }
      modules().closeAll();
      frames(1);
      // Empties the hand-over models, so in the next row handedOver() can come true just through
      // that row's own finish.
      WordCardTopicCmd::inst().SetEnLevelVoCmd({}, {});
      ShortSentenceCardCmd::inst().SetEnLevelVoCmd({}, {});
    }
  }
}

TEST_F(FollowReadTest, AMissWaitsASecondWhileARightReadingGoesOnAtOnce) {
  for (const WarmUp& w : both()) {
    SCOPED_TRACE(w.name);
    w.give("apple");
    w.open();
    answer(w, true);
    EXPECT_TRUE(timing(w)) << "the next attempt in the same frame";
    EXPECT_EQ(lamps(w), (std::vector<std::string>{"1", "默认", "默认"}));
    // The second attempt is already running, because a right answer starts the next one in the
    // same frame; the switch is changed while that attempt still has time left.
    StartupUI::WinOrLose = false;
    ASSERT_GT(untilAttemptEnds(w), 0);
    EXPECT_EQ(lamps(w), (std::vector<std::string>{"1", "2", "默认"}));
    // Counts the frames with the bar hidden. The cap of 90 frames ends the loop if no attempt
    // follows, and the check for about 30 then fails instead of hanging.
    int waited = 0;
    while (!timing(w) && waited < 3 * kFps) {
      frames(1);
      ++waited;
    }
    EXPECT_NEAR(waited, kFps, 2) << "one second";
    modules().closeAll();
    frames(1);
  }
}

TEST_F(FollowReadTest, AnAttemptLastsTheRecordsReadingTime) {
  struct Case {
    const char* text;
    float seconds;
  };
  // The expected times agree with one second per four characters, rounded down, and at least two:
  // 5 / 4 gives 1 and is raised to 2, 12 / 4 gives 3, and 41 / 4 gives 10.
  const Case cases[] = {
      {"apple", 2},
      {"butterflyfly", 3},
      {"Could you tell me the way to the station?", 10},
  };
  ASSERT_EQ(std::string(cases[2].text).size(), 41u);
  for (const WarmUp& w : both()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(w.name) + " " + c.text);
      w.give(c.text);
      w.open();
      // A right answer would start the next attempt in the same frame, the bar would not be seen
      // hidden, and untilAttemptEnds would count on into the following attempt.
      StartupUI::WinOrLose = false;   // a miss hides the bar for a second
      ASSERT_TRUE(eng().runUntil([&] { return w.attempts() && timing(w); }, kFps));
      EXPECT_FLOAT_EQ(w.attempts()->TotalTime, c.seconds);
      gui::UIProgressBar* bar = w.widgets().Times;
      // Steps half the attempt: 30 frames for two seconds, 150 for ten. The value has then dropped
      // by 0.5 in every row, so the bar drains in proportion to TotalTime and not by seconds.
      frames(static_cast<int>(c.seconds * kFps / 2));
      ASSERT_NE(bar, nullptr);
      EXPECT_NEAR(bar->value(), bar->max() - 0.5, 0.05) << "the bar drains with the time";
      const int rest = untilAttemptEnds(w);
      EXPECT_NEAR(rest, c.seconds * kFps / 2, 2);
      modules().closeAll();
      frames(1);
    }
  }
}

TEST_F(FollowReadTest, TheFinishStartsTheCountdownAndHandsOverBeforeTheWindowGoes) {
  for (const WarmUp& w : both()) {
    SCOPED_TRACE(w.name);
    modules().open<TopUI>();
    TopView* hud = TopCmd::inst().getSource<TopView>();
    ASSERT_NE(hud, nullptr);
    // Drops whatever opening the bar recorded, so the front entry checked below belongs to this
    // warm-up.
    hud->calls.clear();
    w.give("apple");
    w.open();
    std::vector<std::string> seen;   // what had happened when the window left the stage
    // The handler runs while the window is being removed, which is the one moment that shows the
    // order: countdown and hand-over must both be done by then. It captures locals of this loop
    // pass by reference, so the window has to be gone before the pass ends; closeAll below sees to
    // that.
    w.widgets().root->onRemovedFromStage().add(gui::EventHandler([&](gui::EventContext&) {
      const bool counted = !hud->calls.empty() && hud->calls.front() == "StartCountDown";
      seen.push_back(std::string(counted ? "countdown" : "-") + (w.handedOver() ? " handed over" : " -"));
    }));
    answer(w, true);
    answer(w, true);
    EXPECT_TRUE(seen.empty());
    answer(w, true);
    // Checked without stepping another frame. The single entry also proves that the window left
    // the stage just once.
    EXPECT_EQ(seen, std::vector<std::string>{"countdown handed over"});
    frames(1);
    EXPECT_FALSE(w.registered()) << "closed with destruction";
    modules().closeAll();
    frames(1);
  }
}

TEST_F(FollowReadTest, TheWordCardShowsTheWordAndItsPictureOrThePageWithoutOne) {
  struct Case {
    const char* icon;
    const char* page;
    std::string url;
  };
  // The expected address is the asset root joined to the record's relative icon path, so it is
  // built at run time and kept as a string.
  const Case cases[] = {{"", "无图", ""}, {"pics/apple.png", "有图", AppConfig::ASSET_ROOT_PATH() + "pics/apple.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    auto apple = ShareRecord(WordData{});
    apple->en = "apple";
    apple->ch = "苹果";
    apple->icon = c.icon;
    WordFollowReadCmd::inst().SetEnLevelVoCmd(card, apple);
    modules().open<WordFollowReadUI>();
    frames(2);
    ViewCom::UI_DanCiChuang* face = modules().getModule<WordFollowReadUI>()->UI_WordFollowRead->Card;
    EXPECT_EQ(face->XianShiShunXu->selectedPage(), c.page);
    EXPECT_EQ(face->Loader->url(), c.url) << "the loader left alone without a picture";
    // Both pairs of text fields must be filled whichever page is selected, so switching pages
    // cannot reveal stale text.
    for (gui::UIText* en : {face->EN, face->EN1}) EXPECT_EQ(en->text(), "apple");
    for (gui::UIText* ch : {face->CN, face->CN1}) EXPECT_EQ(ch->text(), "苹果");
    modules().closeAll();
    frames(1);
  }
}

TEST_F(FollowReadTest, TheWordWarmUpsTestSwitchScoresAndReadsCAsRightAndNothingAsWrong) {
  EXPECT_STREQ(FollowReadAttempts::kRightText, "C");
  WarmUp w = word();
  w.give("apple");
  w.open();
  answer(w, true);
  // The raw view pointer stays usable for the rest of this test, because one right answer and one
  // miss do not finish the warm-up.
  auto* view = WordFollowReadCmd::inst().getSource<WordFollowReadView>();
  EXPECT_FLOAT_EQ(view->m_score, 100);
  answer(w, false);
  EXPECT_FLOAT_EQ(view->m_score, 0);
  EXPECT_EQ(w.attempts()->Result, (std::vector<int>{1, 2}));
  // Calls the result handler directly instead of waiting for the third attempt. Result already
  // holds {1, 2}, so one more miss makes two and brings up the try-again page.
  w.attempts()->OnComplete("");   // what a failed old stop answers
  EXPECT_EQ(page(w.widgets().c1), "错误重来");
}

TEST_F(FollowReadTest, OutsideTheTestSwitchAnAttemptEndsWithNoResultAndTheWarmUpStays) {
  // Overrides the switch set in SetUp, so the end of an attempt goes to the recording calls
  // instead of WinOrLose.
  StartupUI::IsTest = false;
  for (const WarmUp& w : both()) {
    SCOPED_TRACE(w.name);
    w.give("apple");
    w.open();
    ASSERT_TRUE(eng().runUntil([&] { return w.attempts() && timing(w); }, kFps));
    ASSERT_GT(untilAttemptEnds(w), 0);
    // Waits well past the pause that follows a miss, so an unanswered attempt that was wrongly
    // taken as a miss would have started another one by now.
    frames(10 * kFps);
    EXPECT_TRUE(w.attempts()->Result.empty()) << "the recording calls never answer";
    EXPECT_EQ(page(w.widgets().SoundWareCtrl), "隐藏");
    EXPECT_FALSE(timing(w));
    modules().closeAll();
    frames(1);
  }
}

TEST_F(FollowReadTest, DestroyingTheWindowUnmutesTheVideoAndReturnsTheMusic) {
  for (const WarmUp& w : both()) {
    SCOPED_TRACE(w.name);
    SoundMgr& sound = SoundMgr::Instance();
    sound.PlayBackGround("Effects/btn", 0.7f);
    // Pins the starting volume; without it the comparisons below could hold for a sound manager
    // that played nothing.
    ASSERT_FLOAT_EQ(sound.m_DefaultVolume, 0.7f);
    VideoMgr& video = VideoMgr::Instance();
    video.Play(assets.write("a.mp4", "SIMVIDEO duration=8000 width=32 height=18\n"), 0, false, true);
    frames(3);
    // The video has to be muted before the window opens, otherwise finding it unmuted at the end
    // would prove nothing.
    ASSERT_TRUE(video.mediaPlayer->muted());
    w.give("apple");
    w.open();
    EXPECT_LT(sound.m_CurrentVolume, sound.m_DefaultVolume) << "lowered while the warm-up is open";
    // Closes the window with no attempt answered, so giving back sound and video must depend on
    // destruction and not on finishing the warm-up.
    modules().closeAll();
    frames(1);
    EXPECT_FALSE(video.mediaPlayer->muted());
    EXPECT_FLOAT_EQ(sound.m_CurrentVolume, sound.m_DefaultVolume);
  }
}

}  // namespace
