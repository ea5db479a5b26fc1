// The voice replay window: the utterances the HUD stored for a card under
// "<grade id>_<card id>", the page and list of each card kind (a kind
// without a page keeps what was shown), numbered rows whose buttons play
// the child's recordings from the cache and the model audio from the
// content store, and closing with destruction.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "VoiceReplayFixture.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "platform/engine/Input.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIList.h"
#include "ui/ViewCom/UI_dclymc.h"
#include "ui/ViewCom/UI_dclymc2.h"
#include "ui/ViewCom/UI_dclymc3.h"
#include "ui/ViewCom/UI_dclymc4.h"

namespace {

using namespace voice_replay_test;
using namespace std::chrono_literals;

using VoiceReplayWindowTest = VoiceReplayFixture;

// These four share one signature so that the table of card kinds can hold them as values and call
// whichever belongs to its page.
gui::UIList* wordList(ViewCom::UI_VoiceReplay& ui) { return ui.WordGroup->Words; }
gui::UIList* phraseList(ViewCom::UI_VoiceReplay& ui) { return ui.PhraseGroup->Phrases; }
gui::UIList* sceneList(ViewCom::UI_VoiceReplay& ui) { return ui.SceneGroup->Scenes; }
gui::UIList* translationList(ViewCom::UI_VoiceReplay& ui) { return ui.TranslationGroup->Words; }

/// The main text of a row (its number or its reference text); "?" when the row is of another component.
std::string rowText(gui::UIObject* row) {
  if (auto* word = dynamic_cast<ViewCom::UI_dclymc*>(row)) return word->NumTxt->text();
  if (auto* phrase = dynamic_cast<ViewCom::UI_dclymc2*>(row)) return phrase->PhraseTxt->text();
  if (auto* scene = dynamic_cast<ViewCom::UI_dclymc3*>(row)) return scene->SceneEn->text();
  // Word and translation rows both show a number, so the "#" tells them apart: "No.0" is a word
  // row and "#No.0" a translation row.
  if (auto* translation = dynamic_cast<ViewCom::UI_dclymc4*>(row)) return "#" + translation->NumTxt->text();
  return "?";
}

TEST_F(VoiceReplayWindowTest, TheUtterancesAreReadUnderTheGradeIdAndTheCardIdAsTheHudStoresThem) {
  auto node = makeCard(MapNodeType::Word);
  play(node, {{50, "", "recording/old.wav", ""}});
  play(node, {{91.5f, "", "recording/a.wav", ""}, {60, "", "", ""}});   // played again: only this play is kept
  // Two decoys beside the real key: this one has the same card under another grade, the next the
  // same grade with another card. Their scores, 12 and 13, occur in no play, so reading a wrong
  // key shows in the score.
  engine::Settings::setString("10_7", R"([{"Result":true,"Score":12,"RefTxt":null,"Url":null,"SourceUrl":""}])");
  engine::Settings::setString("31_8", R"([{"Result":true,"Score":13,"RefTxt":null,"Url":null,"SourceUrl":""}])");
  EXPECT_TRUE(engine::Settings::hasKey(kKey));

  openFor(node);
  ASSERT_EQ(replay().iseDatas.size(), 2u);
  // The stored score is a whole number with the fraction dropped: 91.5 reads as 91, not 92.
  EXPECT_EQ(replay().iseDatas[0].Score, 91);
  EXPECT_EQ(replay().iseDatas[0].Url, "recording/a.wav");
  EXPECT_EQ(replay().iseDatas[1].Url, "") << "the HUD's null recording reads as none";
  EXPECT_EQ(wordList(*ui())->numChildren(), 2);

  // The key is put together when SetData runs, from the grade selected at that moment. The same
  // node handed over again therefore reads 10_7 and finds the single score of 12.
  MapCmd::inst().SetSelectGradeID(10);
  VoiceReplayCmd::inst().SetData(node);
  frames(1);
  ASSERT_EQ(replay().iseDatas.size(), 1u);
  EXPECT_EQ(replay().iseDatas[0].Score, 12) << "the grade of the map in use";
}

TEST_F(VoiceReplayWindowTest, EachCardKindHasItsPageHeaderAndListAndAKindWithoutAPageKeepsTheLastOne) {
  using Field = gui::UIText* ViewCom::UI_VoiceReplay::*;
  struct Case {
    MapNodeType type;
    const char* page;   // null: no page of its own
    // Pointers to members, so that one loop body can check a different pair of header fields for
    // each kind. They are null where the page has no header to compare.
    Field en;
    Field cn;
    const char* enText;
    const char* cnText;
    std::function<gui::UIList*(ViewCom::UI_VoiceReplay&)> list;
    const char* firstRow;
  };
  using UI = ViewCom::UI_VoiceReplay;
  // Scene and RolePlay expect the same page, header and list. The last four kinds have a null page
  // and take the other branch of the loop, where the phrase card must stay as it was.
  const Case cases[] = {
      {MapNodeType::Word, "单词", &UI::WordEn, &UI::WordCn, "apple", "苹果", wordList, "No.0"},
      {MapNodeType::Phrase, "短句", &UI::PhraseEn, &UI::PhraseCn, "I like it.", "我喜欢它。", phraseList, "said 0"},
      {MapNodeType::Scene, "情景", &UI::SceneEn, &UI::SceneCn, "At the park", "在公园", sceneList, "said 0"},
      {MapNodeType::RolePlay, "情景", &UI::SceneEn, &UI::SceneCn, "At the park", "在公园", sceneList, "said 0"},
      {MapNodeType::Translation, "翻译", nullptr, nullptr, "", "", translationList, "#No.0"},
      {MapNodeType::Challenge, nullptr, nullptr, nullptr, "", "", nullptr, nullptr},
      {MapNodeType::Ability, nullptr, nullptr, nullptr, "", "", nullptr, nullptr},
      {MapNodeType::Store, nullptr, nullptr, nullptr, "", "", nullptr, nullptr},
      {MapNodeType::Turntable, nullptr, nullptr, nullptr, "", "", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The window shows a phrase card (id 8) with one utterance first.
    auto before = makeCard(MapNodeType::Phrase, 8);
    // Card id 8 gives this utterance a key of its own, so the play stored for the second card
    // cannot overwrite it.
    play(before, {{40, "before", "", ""}});
    ViewCom::UI_VoiceReplay* shown = openFor(before);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->c1->selectedPage(), "短句");

    auto node = makeCard(c.type);
    // Two utterances are stored for kinds without a page as well. If their data were taken over,
    // iseDatas would hold two entries instead of the one that belongs to the row on show.
    play(node, {{70, "said 0", "", ""}, {80, "said 1", "", ""}});
    VoiceReplayCmd::inst().SetData(node);
    frames(1);
    if (c.page) {
      EXPECT_EQ(shown->c1->selectedPage(), c.page);
      if (c.en) {
        EXPECT_EQ((shown->*c.en)->text(), c.enText);
        EXPECT_EQ((shown->*c.cn)->text(), c.cnText);
      }
      gui::UIList* list = c.list(*shown);
      ASSERT_EQ(list->numChildren(), 2);
      EXPECT_EQ(rowText(list->getChildAt(0)), c.firstRow) << "the kind's own row component";
      EXPECT_EQ(replay().iseDatas.size(), 2u);
    } else {
      EXPECT_EQ(shown->c1->selectedPage(), "短句");
      EXPECT_EQ(shown->PhraseEn->text(), "I like it.");
      ASSERT_EQ(phraseList(*shown)->numChildren(), 1);
      EXPECT_EQ(rowText(phraseList(*shown)->getChildAt(0)), "before");
      ASSERT_EQ(replay().iseDatas.size(), 1u) << "the rows on show still play what they show";
      EXPECT_EQ(replay().iseDatas[0].RefTxt, "before");
    }
    // Destroys the window so that the next kind starts from a new one, without the page or rows of
    // this round.
    modules().close<VoiceReplayUI>(true);
    frames(1);
  }
}

TEST_F(VoiceReplayWindowTest, ThreeUtterancesOnAWordCardGiveNumberedRowsAndTheSecondRowPlaysTheSecondRecording) {
  // The three recordings differ in length, because the length is how plays() tells which of them
  // is sounding.
  data.write("recording/a.wav", wavBytes(0.3));
  data.write("recording/b.wav", wavBytes(0.6));
  data.write("recording/c.wav", wavBytes(0.9));
  auto node = makeCard(MapNodeType::Word);
  play(node, {{91.5f, "", "recording/a.wav", ""}, {60, "", "recording/b.wav", ""}, {30, "", "recording/c.wav", ""}});
  openFor(node);
  EXPECT_EQ(ui()->c1->selectedPage(), "单词");
  gui::UIList* rows = wordList(*ui());
  ASSERT_EQ(rows->numChildren(), 3);
  const char* numbers[] = {"No.0", "No.1", "No.2"};
  const char* scores[] = {"91", "60", "30"};
  for (int i = 0; i < 3; ++i) {
    auto* row = dynamic_cast<ViewCom::UI_dclymc*>(rows->getChildAt(i));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->NumTxt->text(), numbers[i]);
    EXPECT_EQ(row->ScoreTxt->text(), scores[i]);
  }
  // The cast needs no check here: the loop above has already asserted that each of the three rows
  // is of this type.
  dynamic_cast<ViewCom::UI_dclymc*>(rows->getChildAt(1))->ReplayBtn->dispatchClick();
  EXPECT_TRUE(plays(0.6)) << "the second recording";
  EXPECT_EQ(server->requestCount("/store/recording/b.wav"), 0u) << "a recording is read from the cache only";
}

TEST_F(VoiceReplayWindowTest, TheModelAudioButtonsPlayFromTheStoreAndTheRecordingButtonsFromTheCache) {
  data.write("recording/s.wav", wavBytes(0.3));
  temporary.write("x.wav", wavBytes(0.5));
  // Climbs out of the cache folder and into its neighbour: a temporary folder ending in /abc gives
  // "../abc/x.wav". The file was really written there, so the silence expected later comes from
  // the path being refused and not from an absent file.
  const std::string outside = "../" + temporary.path().substr(temporary.path().rfind('/') + 1) + "/x.wav";
  using Button = std::function<gui::UIObject*(ViewCom::UI_VoiceReplay&)>;
  struct Case {
    const char* name;
    MapNodeType type;
    Said said;
    Button button;
    double seconds;           // what plays; 0: nothing
    const char* storePath;    // fetched from the store; null: nothing is
  };
  // The row is looked up only when a case asks for its button, which is after the window has
  // opened and filled its list.
  auto sceneRow = [](ViewCom::UI_VoiceReplay& ui) {
    return dynamic_cast<ViewCom::UI_dclymc3*>(sceneList(ui)->getChildAt(0));
  };
  auto translationRow = [](ViewCom::UI_VoiceReplay& ui) {
    return dynamic_cast<ViewCom::UI_dclymc4*>(translationList(ui)->getChildAt(0));
  };
  // The two scene rows store the same utterance and differ only in the button pressed, so the
  // length heard, 1.2 or 0.3 seconds, shows which of its two paths was used.
  const Case cases[] = {
      {"the word", MapNodeType::Word, {80, "", "", ""},
       [](ViewCom::UI_VoiceReplay& ui) { return ui.WordReplayBtn; }, 1.0, "/store/audio/apple.wav"},
      {"the phrase", MapNodeType::Phrase, {80, "", "", ""},
       [](ViewCom::UI_VoiceReplay& ui) { return ui.PhraseReplayBtn; }, 1.1, "/store/audio/like.wav"},
      {"a scene line's model", MapNodeType::Scene, {80, "x", "recording/s.wav", "courseware/audio/park.wav"},
       [&](ViewCom::UI_VoiceReplay& ui) { return sceneRow(ui)->SourceVoiceBtn; }, 1.2,
       "/store/courseware/audio/park.wav"},
      {"a scene line's recording", MapNodeType::Scene, {80, "x", "recording/s.wav", "courseware/audio/park.wav"},
       [&](ViewCom::UI_VoiceReplay& ui) { return sceneRow(ui)->ReplayBtn; }, 0.3, nullptr},
      {"a translation's model", MapNodeType::Translation, {80, "", "recording/s.wav", "audio/cat.wav"},
       [&](ViewCom::UI_VoiceReplay& ui) { return translationRow(ui)->SourceVoiceBtn; }, 1.4, "/store/audio/cat.wav"},
      {"a recording outside the cache", MapNodeType::Translation, {80, "", outside, "audio/cat.wav"},
       [&](ViewCom::UI_VoiceReplay& ui) { return translationRow(ui)->ReplayBtn; }, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a fresh engine, so nothing still playing or open from the case before
    // can satisfy its checks. The grade is selected again afterwards.
    restartEngine();
    MapCmd::inst().SetSelectGradeID(kGrade);
    server->reply("GET", "/store/audio/apple.wav", 200, wavBytes(1.0));
    server->reply("GET", "/store/audio/like.wav", 200, wavBytes(1.1));
    server->reply("GET", "/store/courseware/audio/park.wav", 200, wavBytes(1.2));
    server->reply("GET", "/store/audio/cat.wav", 200, wavBytes(1.4));
    auto node = makeCard(c.type);
    play(node, {c.said});
    openFor(node);
    gui::UIObject* button = c.button(*ui());
    ASSERT_NE(button, nullptr);
    button->dispatchClick();
    if (c.seconds > 0) {
      EXPECT_TRUE(plays(c.seconds));
    } else {
      // Waits for the refusal to be logged before listening. Silence alone could also mean that
      // the click had not been handled yet.
      ASSERT_TRUE(eng().runUntil([&] { return log.containsPart("[LoadError] Refused path"); }, 100000, 20s));
      frames(2);
      EXPECT_EQ(playing(), 0.0) << "counts as missing";
    }
    if (c.storePath) {
      // Each store path appears in one case only, so exactly one request is right even for a
      // server that keeps counting through the whole loop.
      EXPECT_EQ(server->requestCount(c.storePath), 1u);
    }
  }
}

TEST_F(VoiceReplayWindowTest, AnEmptyOrCorruptStoredValueShowsAnEmptyPage) {
  // An empty value, a list cut off in the middle, and valid JSON that is an object instead of a
  // list. They are written straight into the settings, since play() would store a well-formed
  // list.
  for (const char* stored : {"", "[{\"Score\":", "{}"}) {
    SCOPED_TRACE(stored);
    auto node = makeCard(MapNodeType::Word);
    engine::Settings::setString(kKey, stored);
    openFor(node);
    // The page still follows the card kind although there is nothing to list.
    EXPECT_EQ(ui()->c1->selectedPage(), "单词");
    EXPECT_EQ(wordList(*ui())->numChildren(), 0);
    EXPECT_TRUE(replay().iseDatas.empty());
    modules().close<VoiceReplayUI>(true);
    frames(1);
  }
}

TEST_F(VoiceReplayWindowTest, TheCloseButtonAndTheBackKeyDestroyTheWindowAndALateClipIsNotPlayed) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "the back key" : "the close button");
    restartEngine();
    // A cached clip would play without asking the store, and the delayed reply that this test
    // depends on would never come into play.
    std::filesystem::remove(data.path() + "/audio/apple.wav");   // the first round kept it in the cache
    MapCmd::inst().SetSelectGradeID(kGrade);
    // The 200 ms delay holds the clip back, so that the window can be closed while the request is
    // still under way.
    server->reply("GET", "/store/audio/apple.wav", 200, wavBytes(1.0), {}, 200ms);
    auto node = makeCard(MapNodeType::Word);
    // Nothing was played for this card, yet the window opens and its word button works, because
    // the model audio belongs to the card and not to an utterance.
    openFor(node);
    // A weak reference, so that the test does not itself keep the view alive. It must be valid now
    // for its emptiness later to mean anything.
    core::WeakRef<VoiceReplayView> held(replayView());
    ASSERT_TRUE(held);
    ui()->WordReplayBtn->dispatchClick();   // its clip arrives after the window is gone
    if (byKey) {
      eng().input().press(engine::Key::Escape);
      // The key stays down for one frame so that the press is seen before it is released.
      frames(1);
      eng().input().release(engine::Key::Escape);
    } else {
      ui()->CloseBtn->dispatchClick();
    }
    EXPECT_EQ(window(), nullptr);
    // The window is gone from its manager at once, but the view is only released by the next
    // frame.
    frames(1);
    EXPECT_FALSE(held) << "destroyed";
    EXPECT_TRUE(KeyBoardBackMgr::Instance().m_callback.empty()) << "the back key is free again";
    // Makes sure the request really reached the server. Without it the silence checked below could
    // simply mean that no clip had been asked for.
    ASSERT_TRUE(eng().runUntil([&] { return server->requestCount("/store/audio/apple.wav") == 1; }, 100000, 20s));
    frames(10);
    EXPECT_EQ(playing(), 0.0);
  }
}

}  // namespace
