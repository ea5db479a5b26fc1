// The magic-card mode played end to end against the development backend in
// this process. The test does what the scanner does once it has read the
// printed card "1w10101" (apple, "I like red apples."): the quick game's
// node type set to words, the screen turned to landscape, the MagicCard
// scene loaded, "QRCodeScanning" with the card's id, then the quick-game
// window. The scene's manager loads the card table from the backend's
// store and starts word mode at its first game, the follow read.
//
// The child holds the monster (a press through the UI root where the word
// camera shows it, which the gesture recogniser turns into a drag on the
// monster), hears the word, says it into the microphone (a WAV file, loud
// for a pass and quiet for a fail, which the backend's evaluation fake
// scores by loudness) and lets go: right, wrong, right passes the follow
// read and the direct read starts. The switch turns to phrase mode; the
// speaker says the phrase and the child answers through the microphone
// button, twice, which passes the phrase follow read. Every attempt is kept
// under "Quick_Game_Word" or "Quick_Game_Phrase", and the replay page plays
// a kept recording on the sound service.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MapWalkFixture.h"
#include "SpokenCardFixture.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "exercises/QuickGameCmd.h"
#include "exercises/QuickGameUI.h"
#include "exercises/magiccard/CardMoveMono3.h"
#include "exercises/magiccard/MagicCardMgr.h"
#include "exercises/magiccard/games/MagicCardGameBase.h"
#include "framework/device/ScreenService.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundService.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UIRoot.h"
#include "speech/WavUtility.h"
#include "support/ScenePress.h"
#include "ui/ViewCom/UI_QuickGame.h"
#include "ui/ViewCom/UI_dclymc.h"
#include "ui/ViewCom/UI_dclymc2.h"
#include "world/SceneMgr.h"
#include "world/SceneName.h"
#include "world/guide/GuideCameraMgr.h"

namespace {

using namespace devtest;
using Vesk::MagicCard::MagicCardGameBase;
using GameState = MagicCardGameBase::GameState;

constexpr const char* kCard = "1w10101";   // the sample table's first printed card: a word card (1), w10101
constexpr const char* kWord = "apple";
constexpr const char* kPhrase = "I like red apples.";
constexpr const char* kPhraseSound = "audio/phrase/p10104.wav";
const char* const kGuideKeys[] = {"quick_WordFollowRead", "quick_WordDirectRead", "quick_PhraseFollowRead",
                                  "quick_PhraseDirectRead"};

class MagicCardOnBackend : public MapWalkOnBackend {
 protected:
  MagicCardOnBackend() : MapWalkOnBackend(41) {}

  void SetUp() override {
    MapWalkOnBackend::SetUp();
    if (HasFatalFailure()) return;
    // The guide videos have their own tests: here every game type counts as introduced.
    for (const char* key : kGuideKeys) engine::Settings::setString(key, GuideCameraMgr::ShownValue);
    RecordBusEvents(raised, {EventDefine::MC_WORD_MODE});
  }

  /// What the scanner does with a card's code once read from the home screen: words on the replay page,
  /// landscape, the MagicCard scene, the code on the bus, then the quick-game window.
  void scanFromHome(const std::string& code) {
    QuickGameCmd::inst().SetNodeType(MapNodeType::Word);
    // Shared, not a local: the service keeps its callback after it has run.
    auto turned = std::make_shared<bool>(false);
    ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::LandscapeLeft, [turned] { *turned = true; });
    ASSERT_TRUE(eng().runUntil([&] { return *turned; }, 30 * 10)) << "the screen did not turn";
    const auto loaded = SceneMgr::Instance().SwitchSceneAsync(SceneName::MagicCard);
    ASSERT_TRUE(eng().runUntil([&] { return loaded->isDone(); }, 30 * 30));
    ASSERT_TRUE(loaded->value()) << "the MagicCard scene loaded";
    EventMgr::Instance().TriggerEvent(EventDefine::QR_CODE_SCANNING, {code});
    modules().open<QuickGameUI>();
    // The scene's loading panel fades out over the stage; until it has gone it takes every touch.
    ASSERT_TRUE(eng().runUntil([&] { return !loadingShown(); }, 30 * 10));
  }

  MagicCardMgr* manager() { return eng().findObjectOfType<MagicCardMgr>(); }
  ViewCom::UI_QuickGame* hud() {
    QuickGameUI* window = modules().isOpen<QuickGameUI>() ? modules().getModule<QuickGameUI>() : nullptr;
    return window ? window->UI_QuickGame : nullptr;
  }
  GameType running() {
    MagicCardMgr* m = manager();
    return m && m->gameInstance ? m->gameInstance->gameType() : static_cast<GameType>(-1);
  }
  std::size_t scores() const { return of(EventDefine::SPEAKED).size(); }
  float lastScore() const { return EventArg<float>(of(EventDefine::SPEAKED).back().args, 0).value_or(-100); }

  // The speech hub's waiting panel covers the stage while a reading is scored, and fades out after the
  // result: the child presses again once it has gone.

  /// One word read on the monster: once the game waits for a press, the microphone is set to `wav`, the
  /// monster pressed where the word camera shows it and held until kHeld after the recording began, then let
  /// go; returns when the HUD has raised the score. `tip` gets the head tip's page and English while held.
  void holdMonster(const std::string& wav, std::string& tip) {
    MagicCardMgr* m = manager();
    ASSERT_NE(m, nullptr);
    CardMoveMono3* monster = m->wordMonster.get();
    engine::Camera* camera = m->cam_word.get();
    ASSERT_TRUE(monster && camera);
    ASSERT_TRUE(eng().runUntil(
        [&] {
          return m->gameInstance && m->gameInstance->state == GameState::WaitStart &&
                 monster->state == CardMoveMonoBase::State::Move && !loadingShown();
        },
        30 * 20))
        << "the game never waited for a press";
    speakInto(wav);
    advance(1);   // readings lie seconds apart on the wall clock, which names each saved recording
    const std::size_t before = scores();
    ScenePress press;
    gui::UIObject* taker = press.begin(monster->sceneObject(), *camera);
    EXPECT_EQ(taker, nullptr) << "something took the press meant for the monster: " << taker->name();
    RecordingHold hold;
    ASSERT_TRUE(eng().runUntil(
        [&] { return hold.done(); },
        30 * 20))
        << "the word's recording never began";
    ViewCom::UI_QuickGame* ui = hud();
    ASSERT_TRUE(ui && ui->IsBigTitle && ui->BigTitleEN);
    tip = ui->IsBigTitle->selectedPage() + " " + ui->BigTitleEN->text();
    press.end();
    ASSERT_TRUE(eng().runUntil([&] { return scores() > before; }, 30 * 20)) << "no score came";
  }

  /// One phrase read through the microphone button: once the speaker has said the phrase of a new follow-read
  /// turn and the HUD offers the microphone, it is pressed through the UI root, held until kHeld after the
  /// recording began and let go; returns when the score has been raised (a second after the result).
  void holdMicrophone(const std::string& wav, std::size_t& turnsSeen) {
    MagicCardMgr* m = manager();
    ASSERT_TRUE(m && m->phraseNPC.get());
    engine::Animator* speaker = m->phraseNPC.get()->getComponent<engine::Animator>();
    ASSERT_NE(speaker, nullptr);
    ViewCom::UI_QuickGame* ui = hud();
    ASSERT_TRUE(ui && ui->LuYin && ui->MicroPhoneBtn && ui->MicroPhoneBtn->ShiBie);
    bool talked = false;
    ASSERT_TRUE(eng().runUntil(
        [&] {
          if (of(EventDefine::TRIGGER_GAME).size() <= turnsSeen) return false;
          talked = talked || speaker->getBool("talk");
          return talked && !speaker->getBool("talk") && !loadingShown() && ui->LuYin->selectedIndex() == 1 &&
                 ui->MicroPhoneBtn->ShiBie->selectedIndex() == 0;
        },
        30 * 20))
        << "the speaker never said the phrase of a new turn";
    turnsSeen = of(EventDefine::TRIGGER_GAME).size();
    speakInto(wav);
    advance(1);
    const std::size_t before = scores();
    const glm::vec2 mic =
        ui->MicroPhoneBtn->localToGlobal({ui->MicroPhoneBtn->width() / 2, ui->MicroPhoneBtn->height() / 2});
    bool onMic = false;
    for (gui::UIObject* o = gui::UIRoot::inst().touchBegin(mic); o && !onMic; o = o->parent())
      onMic = o == ui->MicroPhoneBtn;
    EXPECT_TRUE(onMic) << "something else took the press on the microphone";
    RecordingHold hold;
    ASSERT_TRUE(eng().runUntil(
        [&] { return hold.done(); },
        30 * 20))
        << "the phrase's recording never began";
    gui::UIRoot::inst().touchEnd(mic);
    EXPECT_EQ(ui->MicroPhoneBtn->ShiBie->selectedIndex(), 1) << "scored now";
    ASSERT_TRUE(eng().runUntil([&] { return scores() > before; }, 30 * 20)) << "no score came";
  }

  /// The attempts kept under `key`, keys in their stored order.
  static nlohmann::ordered_json stored(const char* key) {
    return nlohmann::ordered_json::parse(engine::Settings::getString(key), nullptr, false);
  }

  /// The clip the sound service plays now, or null.
  static const engine::AudioClip* sounding() {
    engine::AudioSource* source = SoundService::Instance().m_audioSource.get();
    return source && source->isPlaying() ? source->clip().get() : nullptr;
  }
};

TEST_F(MagicCardOnBackend, AScannedCardIsWonByWordsOnTheMonsterAndPhrasesToTheSpeakerAndEveryAttemptReplays) {
  // --- The scanner's steps: the table arrives from the store and word mode starts at its first game.
  ASSERT_NO_FATAL_FAILURE(scanFromHome(kCard));
  EXPECT_GT(eng().screen().width(), eng().screen().height()) << "landscape";
  MagicCardMgr* m = manager();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(eng().runUntil([&] { return m->mcData != nullptr; }, 30 * 30)) << "the card was not recognised";
  bool fetched = false;
  for (const std::string& line : serverLines())
    fetched = fetched || line.find("mc/magiccardprofile.ab 200") != std::string::npos;
  EXPECT_TRUE(fetched) << testing::PrintToString(serverLines());
  EXPECT_EQ(m->mcData->id, kCard);
  EXPECT_TRUE(m->isWordGame);
  EXPECT_EQ(m->gameIndex, 1);
  EXPECT_EQ(running(), GameType::WordFollowRead);
  EXPECT_TRUE(m->cam_word.get()->sceneObject().activeSelf());
  EXPECT_FALSE(m->cam_phrase.get()->sceneObject().activeSelf());
  ASSERT_NE(hud(), nullptr);

  // --- The follow read: right, wrong, right. The second right answer passes it; the direct read starts.
  struct Reading {
    const std::string* wav;
    bool right;
  };
  const Reading words[] = {{&loud, true}, {&quiet, false}, {&loud, true}};
  std::vector<std::string> tips;
  for (const Reading& r : words) {
    SCOPED_TRACE(tips.size());
    EXPECT_EQ(running(), GameType::WordFollowRead);
    auto data = m->wordMonster.get()->data.lock();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->en, kWord) << "the monster carries the card's word";
    std::string tip;
    ASSERT_NO_FATAL_FAILURE(holdMonster(*r.wav, tip));
    tips.push_back(tip);
    EXPECT_EQ(lastScore() >= MagicCardGameBase::PassScore, r.right) << lastScore();
  }
  EXPECT_EQ(tips, std::vector<std::string>(3, std::string("单词卡 ") + kWord)) << "the head tip while recording";
  ASSERT_TRUE(eng().runUntil([&] { return running() == GameType::WordDirectRead; }, 30 * 5));
  EXPECT_EQ(m->gameIndex, 2);
  EXPECT_EQ(of(EventDefine::SPEAKABLE_TRIGGER).size(), 6u) << "each reading pressed and let go once";

  // --- The switch to phrase mode: the phrase stage, its first game, the phrase of the card.
  const std::size_t turnsBefore = of(EventDefine::TRIGGER_GAME).size();
  ASSERT_TRUE(tapped(*hud()->ChangeBtn)) << "the switch takes the child's tap";
  const std::vector<Raised> modes = of(EventDefine::MC_WORD_MODE);
  ASSERT_EQ(modes.size(), 1u);
  EXPECT_EQ(EventArg<bool>(modes[0].args, 0), std::optional<bool>(false));
  EXPECT_FALSE(m->isWordGame);
  EXPECT_EQ(running(), GameType::PhraseFollowRead);
  EXPECT_EQ(m->gameIndex, 1);
  EXPECT_TRUE(m->cam_phrase.get()->sceneObject().activeSelf());
  EXPECT_FALSE(m->cam_word.get()->sceneObject().activeSelf());

  // --- Two right answers through the microphone pass the phrase follow read; the direct read starts.
  // Each turn waits until the speaker has said the phrase (the model sound from the store).
  std::size_t turnsSeen = turnsBefore;
  for (int answer = 1; answer <= 2; ++answer) {
    SCOPED_TRACE(answer);
    EXPECT_EQ(running(), GameType::PhraseFollowRead);
    ASSERT_NO_FATAL_FAILURE(holdMicrophone(loud, turnsSeen));
    EXPECT_GE(lastScore(), MagicCardGameBase::PassScore);
  }
  ASSERT_TRUE(eng().runUntil([&] { return running() == GameType::PhraseDirectRead; }, 30 * 5));
  const std::vector<Raised> turns = of(EventDefine::TRIGGER_GAME);
  ASSERT_EQ(turns.size(), turnsBefore + 3) << "two follow-read turns, then the direct read's";
  for (std::size_t i = turnsBefore; i < turns.size(); ++i) {
    SCOPED_TRACE(i);
    const bool follow = i < turnsBefore + 2;
    EXPECT_EQ(EventArg<GameType>(turns[i].args, 0),
              std::optional<GameType>(follow ? GameType::PhraseFollowRead : GameType::PhraseDirectRead));
    auto phrase = EventArg<ContentRef<PhraseData>>(turns[i].args, 1).value_or(ContentRef<PhraseData>()).lock();
    ASSERT_TRUE(phrase);
    EXPECT_EQ(phrase->en, kPhrase);
  }

  // --- Every attempt kept, oldest first, with the keys in their order.
  struct Kept {
    const char* key;
    std::vector<bool> results;
    const char* source;
  };
  const Kept kept[] = {{PlayerPrefsDefine::Quick_Game_Word, {true, false, true}, ""},
                       {PlayerPrefsDefine::Quick_Game_Phrase, {true, true}, kPhraseSound}};
  for (const Kept& k : kept) {
    SCOPED_TRACE(k.key);
    const nlohmann::ordered_json list = stored(k.key);
    ASSERT_TRUE(list.is_array()) << engine::Settings::getString(k.key);
    ASSERT_EQ(list.size(), k.results.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      SCOPED_TRACE(i);
      std::vector<std::string> keys;
      for (const auto& [name, value] : list[i].items()) keys.push_back(name);
      EXPECT_EQ(keys, (std::vector<std::string>{"Result", "Score", "RefTxt", "Url", "SourceUrl"}));
      EXPECT_EQ(list[i]["Result"], k.results[i]);
      ASSERT_TRUE(list[i]["Score"].is_number_integer());
      EXPECT_EQ(list[i]["Score"].get<int>() >= MagicCardGameBase::PassScore, k.results[i]);
      ASSERT_TRUE(list[i]["Url"].is_string());
      EXPECT_EQ(list[i]["Url"].get<std::string>().rfind("recording/", 0), 0u) << list[i]["Url"];
      EXPECT_EQ(list[i]["SourceUrl"], k.source);
      // A word's result carries no text; a phrase's the evaluated sentence.
      EXPECT_EQ(list[i]["RefTxt"].is_null(), *k.source == '\0') << list[i]["RefTxt"];
    }
  }

  // --- The replay page: a word row, then (the node type set to phrases) a phrase row plays its recording.
  ViewCom::UI_QuickGame* ui = hud();
  ASSERT_TRUE(ui && ui->PlaybackBtn && ui->CloseBtn && ui->c1 && ui->WordGroup && ui->PhraseGroup);
  struct Page {
    MapNodeType type;
    const char* name;
    gui::UIList* list;
    const char* key;
  };
  const Page pages[] = {{MapNodeType::Word, "单词", ui->WordGroup->Words, PlayerPrefsDefine::Quick_Game_Word},
                        {MapNodeType::Phrase, "短句", ui->PhraseGroup->Phrases, PlayerPrefsDefine::Quick_Game_Phrase}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.name);
    QuickGameCmd::inst().SetNodeType(p.type);
    ASSERT_TRUE(tapped(*ui->PlaybackBtn));
    EXPECT_EQ(ui->c1->selectedPage(), p.name);
    frames(2);
    ASSERT_NE(p.list, nullptr);
    ASSERT_EQ(p.list->numChildren(), static_cast<int>(stored(p.key).size()));
    gui::UIObject* row = p.list->getChildAt(0);
    gui::UIButton* replay = p.type == MapNodeType::Word ? dynamic_cast<ViewCom::UI_dclymc*>(row)->ReplayBtn
                                                        : dynamic_cast<ViewCom::UI_dclymc2*>(row)->ReplayBtn;
    ASSERT_NE(replay, nullptr);
    const std::string url = stored(p.key)[0]["Url"].get<std::string>();
    ASSERT_TRUE(eng().runUntil([&] { return sounding() == nullptr; }, 30 * 10)) << "the stage fell silent";
    ASSERT_TRUE(tapped(*replay)) << "the row's replay button takes the tap";
    ASSERT_TRUE(eng().runUntil([&] { return sounding() != nullptr; }, 30 * 10)) << "nothing played";
    // The child's recording as it was saved, not the model sound (which lasts about as long).
    const auto saved = WavUtility::ToAudioClip(engine::AppEnvironment::persistentDataPath() + "/" + url);
    ASSERT_NE(saved, nullptr) << url;
    EXPECT_GT(saved->length(), kHeld - 0.1);
    EXPECT_EQ(sounding()->samples(), saved->samples()) << url;
    EXPECT_EQ(sounding()->frequency(), saved->frequency()) << url;
    ASSERT_TRUE(tapped(*ui->CloseBtn));
    EXPECT_EQ(ui->c1->selectedPage(), "默认");
  }
}

}  // namespace
