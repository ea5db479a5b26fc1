// The magic-card manager: its built-in game lists, the card table read
// from the package it loads, scans before and after the table arrives, an
// unknown card (the running game goes on, a mode switch does nothing), the
// word mode of every scan, mode switches, passing games (the last one
// again), the recording start, and what its end leaves behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MagicCardStageFixture.h"
#include "exercises/magiccard/MagicCardMgr.h"
#include "exercises/magiccard/games/MagicCardGameBase.h"
#include "framework/events/EventSource.h"
#include "platform/core/Paths.h"
#include "platform/engine/ContentPackage.h"
#include "support/PackageBuilder.h"
#include "support/TempFolder.h"
#include "platform/engine/Layers.h"
#include "world/GameScenes.h"

namespace {

using namespace magic_card_test;
using namespace Vesk::MagicCard;
using GameState = MagicCardGameBase::GameState;
using G = GameType;

// Both halves of a card derive their ids and Chinese text from the arguments: id "1cat" gives word
// "w1cat" and phrase "p1cat", and "cat" gives "中cat". The recording test relies on this when it
// expects "cat|中cat" in the tip.
nlohmann::json card(const std::string& id, const std::string& en, const std::string& sentence) {
  return {{"id", id},
          {"wordData", {{"id", "w" + id}, {"en", en}, {"ch", "中" + en}, {"audio", ""}}},
          {"phraseData", {{"id", "p" + id}, {"en", sentence}, {"ch", "中" + sentence}, {"audio", ""}}}};
}

// The readme goes in ahead of the table, so a reader that simply took the package's first entry
// would get the wrong one. The last argument of the second add marks the entry as a card table;
// the readme has no such mark.
std::string tablePackage(const nlohmann::json& table) {
  return PackageBuilder()
      .add("readme", "data", "readme.json", "{}")
      .add("magiccardprofile", "data", "magiccardprofile.json", table.dump(), "MagicCardProfile")
      .build();
}

class MagicCardMgrTest : public MagicCardStageFixture {
 protected:
  // This is the path as it is served. The bundle list names the same package
  // "mc/magiccardprofile.ab", without the leading folder, which is the form the late-arrival test
  // compares with.
  static constexpr const char* kTablePath = "android2018/mc/magiccardprofile.ab";

  void SetUp() override {
    MagicCardStageFixture::SetUp();
    // Two json objects in braces become a json array here, because neither is a key with a value;
    // "datas" is therefore a list in this order, cat first and dog second. The package has to be
    // served before a test calls make(), which starts the load.
    serve(kTablePath, tablePackage({{"datas", {card("1cat", "cat", "hello"), card("1dog", "dog", "good dog")}}}));
  }

  /// The manager on the stage; its table is on its way.
  MagicCardMgr& make() {
    managerObject = &eng().createObject("MagicCardMgr");
    // No frame runs between adding the component and setting its cameras, monster and speaker
    // below, so code that runs in later frames finds them in place. The game lists are already
    // there when make() returns.
    MagicCardMgr& m = managerObject->addComponent<MagicCardMgr>();
    m.cam_word = wordCamera;
    m.cam_phrase = phraseCamera;
    m.wordMonster = monster;
    m.phraseNPC = speakerObject;
    mgr = &m;
    return m;
  }
  // ASSERT_TRUE works only in a function that returns void, which ready() does not. A timeout is
  // fatal to this helper alone: it returns, and its caller carries on with the failure recorded.
  void untilTable() { ASSERT_TRUE(eng().runUntil([&] { return mgr->mcProfileAssetBundle != nullptr; })); }
  MagicCardMgr& ready() {
    make();
    untilTable();
    return *mgr;
  }

  // Listeners run inside TriggerEvent, so tests check the result of a scan on the next line
  // without running a frame. The same holds for the mode and score events below.
  static void scan(const std::string& id) {
    EventMgr::Instance().TriggerEvent(EventDefine::QR_CODE_SCANNING, {id});
  }
  static void wordMode(bool word) { EventMgr::Instance().TriggerEvent(EventDefine::MC_WORD_MODE, {word}); }
  static void answer(float score) { EventMgr::Instance().TriggerEvent(EventDefine::SPEAKED, {score}); }

  // With no game running this gives -1, which equals none of the game types the tests compare
  // with, so a missing game shows up as a failed comparison and not as a null access.
  GameType running() const { return mgr->gameInstance ? mgr->gameInstance->gameType() : static_cast<G>(-1); }
  // The monster refers to its word weakly, so the word must be locked before it is read; once its
  // owner has let go of it, the answer is "(none)".
  std::string monsterWord() const {
    auto data = monster->data.lock();
    return data ? data->en : std::string("(none)");
  }
  /// A right answer in a phrase game, and its half second.
  void rightPhrase() {
    answer(90);
    // 0.6 s outlasts the half second that follows a right answer, so two calls in a row count as
    // two right answers, enough to pass a phrase game.
    seconds(0.6);
  }

  engine::SceneObject* managerObject = nullptr;
  MagicCardMgr* mgr = nullptr;
};

// ---- the tables -------------------------------------------------------------------------

TEST_F(MagicCardMgrTest, TheGameListsAreTheBuiltInOnesAndAStrayGameEmptiesThem) {
  // Neither half of this test waits for the card table: make() alone fills the lists, and
  // LoadGameProfile is static and needs no manager.
  MagicCardMgr& m = make();
  EXPECT_EQ(m.gameProfile.wordGames, (std::vector<G>{G::WordFollowRead, G::WordDirectRead}));
  EXPECT_EQ(m.gameProfile.phraseGames, (std::vector<G>{G::PhraseFollowRead, G::PhraseDirectRead}));
  // Game indices count from 1: index 1 is the first entry of the current mode's list, and
  // StartGame(2) picks the second.
  EXPECT_EQ(m.gameIndex, 1);

  struct Case {
    const char* what;
    const char* text;   // null: no file
    const char* logged;
  };
  // The numbers are GameType values: 4 is accepted as a word game, 9 is a phrase game and 11 a
  // battle game. The last two cases are well-formed JSON and fail only because a game stands in a
  // list of the wrong kind.
  const Case cases[] = {
      {"missing", nullptr, "is missing"},
      {"not JSON", "{\"wordGames\": [4,", "is damaged"},
      {"a phrase game in the word list", R"({"wordGames": [4, 9], "phraseGames": [9]})", "cannot play"},
      {"a battle game in the phrase list", R"({"wordGames": [4], "phraseGames": [11]})", "cannot play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets its own folder, so the "missing" case really has no file, and no case reads
    // what an earlier one wrote.
    TempFolder assets;
    if (c.text) assets.write("magicCardGameProfile.json", c.text);
    core::Paths::setAssetsRoot(assets.path());
    log.clear();
    MagicCardGameProfile profile = MagicCardMgr::LoadGameProfile();
    core::Paths::setAssetsRoot("");
    EXPECT_TRUE(log.containsPart(c.logged));
    EXPECT_TRUE(profile.wordGames.empty());
    // One bad entry costs both lists: in the third case the phrase list [9] is correct by itself,
    // yet it must come back empty along with the word list [4, 9].
    EXPECT_TRUE(profile.phraseGames.empty());
  }
}

TEST_F(MagicCardMgrTest, TheTableIsTheFirstCardTableOfItsPackageAndAnUnreadableOneIsLogged) {
  MagicCardMgr& m = ready();
  ASSERT_TRUE(m.mcProfile);
  ASSERT_EQ(m.mcProfile->datas.size(), 2u);
  // The second entry is checked rather than the first, which also shows that the order of the
  // table is kept and that the word and the sentence are not mixed up.
  EXPECT_EQ(m.mcProfile->datas[1].id, "1dog");
  EXPECT_EQ(m.mcProfile->datas[1].wordData.en, "dog");
  EXPECT_EQ(m.mcProfile->datas[1].phraseData.en, "good dog");

  struct Case {
    const char* what;
    std::string package;
    const char* logged;
  };
  // The first package has no entry marked as a card table. The second has one, but its "datas" is
  // an object where a list belongs, so it is found and then refused while being read.
  const Case cases[] = {
      {"no table", PackageBuilder().add("readme", "data", "readme.json", "{}").build(), "holds no card table"},
      {"a table of the wrong shape",
       PackageBuilder().add("t", "data", "t.json", R"({"datas": {"id": 3}})", "MagicCardProfile").build(),
       "is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ContentPackageResult opened =
        engine::ContentPackage::openMemory(std::vector<std::uint8_t>(c.package.begin(), c.package.end()));
    // The package itself must open; otherwise the null below would say nothing about how
    // ReadProfile treats its contents.
    ASSERT_TRUE(opened.ok()) << opened.error;
    log.clear();
    EXPECT_EQ(MagicCardMgr::ReadProfile(*opened.package), nullptr);
    EXPECT_TRUE(log.containsPart(c.logged));
  }
}

// ---- scans ------------------------------------------------------------------------------

TEST_F(MagicCardMgrTest, ScansBeforeTheTableArrivesAreHandledOnArrivalOnlyTheLast) {
  make();
  // "nope" is in no table. If the early scans were queued and replayed one by one, this one would
  // log the not-found text that the last check rules out.
  scan("nope");
  scan("1dog");
  scan("1cat");
  EXPECT_FALSE(mgr->gameInstance) << "nothing to look the card up in yet";
  // An early scan leaves only its id behind, and the next one overwrites it, so the arriving table
  // finds just "1cat" to look up.
  EXPECT_EQ(mgr->mcID, "1cat");
  untilTable();
  ASSERT_TRUE(mgr->mcData);
  EXPECT_EQ(mgr->mcData->id, "1cat");
  EXPECT_EQ(running(), G::WordFollowRead);
  EXPECT_EQ(monsterWord(), "cat");
  EXPECT_FALSE(log.containsPart("找不到")) << "the earlier scans were dropped";
}

TEST_F(MagicCardMgrTest, AnUnknownCardIsLoggedAndToastedAndTheRunningGameGoesOn) {
  ready();
  scan("1cat");
  // Holding the pointer lets the later checks tell this very game from a new one of the same type.
  std::shared_ptr<MagicCardGameBase> game = mgr->gameInstance;
  ASSERT_TRUE(game);

  scan("2cat");
  frames(2);
  // The log line and the toast share their first words but differ right after them, so neither
  // text can satisfy the check for the other.
  EXPECT_TRUE(log.containsPart("找不到对应的单词2cat"));
  EXPECT_TRUE(log.containsPart("找不到对应的单词,请扫描其它卡片")) << "the toast";
  // The manager now holds the unknown id but no card data. The running game must therefore live on
  // its own copy of the reference to the word, not on mcData.
  EXPECT_FALSE(mgr->mcData);
  EXPECT_EQ(mgr->mcID, "2cat");
  EXPECT_EQ(mgr->gameInstance, game) << "goes on with its own word";
  EXPECT_EQ(monsterWord(), "cat");

  // 40 is too low to count as right: the game records the score but stays in WaitStart, whereas
  // the 90 further down raises rightCount to 1.
  answer(40);
  EXPECT_EQ(game->score, 40.0f) << "scores still reach it";
  EXPECT_EQ(game->state, GameState::WaitStart);

  wordMode(false);
  EXPECT_TRUE(mgr->isWordGame) << "without a card a mode switch does nothing";
  EXPECT_EQ(mgr->gameInstance, game);
  EXPECT_TRUE(wordCameraObject->activeSelf());
  answer(90);
  seconds(0.6);
  EXPECT_EQ(game->rightCount, 1);
  EXPECT_EQ(monsterWord(), "cat") << "respawned with its own word";
}

TEST_F(MagicCardMgrTest, EveryScanStartsWordModeAtTheFirstWordGame) {
  ready();
  scan("1cat");
  // The manager is first moved away from every default, to phrase mode and its second game, so
  // that the next scan has to reset the mode, the index and both cameras.
  wordMode(false);
  ASSERT_FALSE(mgr->isWordGame);
  mgr->StartGame(2);
  ASSERT_EQ(running(), G::PhraseDirectRead);

  scan("1dog");
  EXPECT_TRUE(mgr->isWordGame);
  EXPECT_EQ(mgr->gameIndex, 1);
  EXPECT_EQ(running(), G::WordFollowRead);
  EXPECT_EQ(monsterWord(), "dog");
  EXPECT_TRUE(wordCameraObject->activeSelf());
  EXPECT_FALSE(phraseCameraObject->activeSelf());

  // The manager already shows "1dog" here, so a shortcut that ignored a repeated id would leave
  // the second game running and fail the checks below.
  mgr->StartGame(2);
  std::shared_ptr<MagicCardGameBase> second = mgr->gameInstance;
  scan("1dog");
  EXPECT_EQ(mgr->gameIndex, 1) << "the same card again restarts its first word game";
  EXPECT_EQ(running(), G::WordFollowRead);
  EXPECT_TRUE(second->HasEnded());
}

// ---- modes and passing ------------------------------------------------------------------

TEST_F(MagicCardMgrTest, TheSameModeDoesNothingAndTheOtherRestartsAtItsFirstGame) {
  ready();
  scan("1cat");
  std::shared_ptr<MagicCardGameBase> word = mgr->gameInstance;
  // Events from the scan are dropped, so the list checked after the switch holds only what the
  // switch itself caused.
  events.clear();
  wordMode(true);
  EXPECT_EQ(mgr->gameInstance, word);

  wordMode(false);
  EXPECT_TRUE(word->HasEnded());
  EXPECT_FALSE(mgr->isWordGame);
  EXPECT_EQ(mgr->gameIndex, 1);
  EXPECT_EQ(running(), G::PhraseFollowRead);
  EXPECT_FALSE(wordCameraObject->activeSelf());
  EXPECT_TRUE(phraseCameraObject->activeSelf());
  EXPECT_FALSE(monsterObject->activeSelf()) << "the word game's monster sleeps";
  // 9 is the number of PhraseFollowRead and "hello" the sentence of card "1cat": the phrase game
  // takes its text from the card already scanned, with no new scan.
  EXPECT_EQ(events, (std::vector<std::string>{"triggerGame 9 hello"}));
  EXPECT_EQ(mgr->games.size(), 2u);

  std::shared_ptr<MagicCardGameBase> phrase = mgr->gameInstance;
  // Asking for the mode already on is tried in phrase mode as well, since the check above covers
  // only word mode.
  wordMode(false);
  EXPECT_EQ(mgr->gameInstance, phrase);
  wordMode(true);
  EXPECT_EQ(running(), G::WordFollowRead);
  EXPECT_EQ(mgr->gameIndex, 1);
  EXPECT_TRUE(wordCameraObject->activeSelf());
}

TEST_F(MagicCardMgrTest, APassedGameStartsTheNextAndPassingTheLastStartsItAgain) {
  serve("audio/cat.wav", wavBytes(0.3));
  ready();
  scan("1cat");
  std::shared_ptr<MagicCardGameBase> first = mgr->gameInstance;
  for (int i = 0; i < 2; ++i) {
    // A follow-read round goes in this order: touch the monster, wait for Answering, let go, then
    // send the score. The wait is limited to three seconds' worth of frames, so a stuck round
    // fails instead of hanging.
    finger.begin(*monsterObject, *wordCamera);
    ASSERT_TRUE(eng().runUntil([&] { return first->state == GameState::Answering; }, 3 * kFps));
    finger.end();
    answer(85);
    seconds(0.6);
  }
  EXPECT_EQ(mgr->gameIndex, 2);
  EXPECT_EQ(running(), G::WordDirectRead) << "the second right answer passed the follow read";
  EXPECT_EQ(monsterWord(), "cat");
  EXPECT_EQ(monster->state, CardMoveMonoBase::State::Move);

  // Swapping the phrase list puts the follow read last, which shows that the repeat depends on the
  // position in the list and not on the type of game. The change takes effect because the list is
  // read when a game starts.
  mgr->gameProfile.phraseGames = {G::PhraseDirectRead, G::PhraseFollowRead};
  wordMode(false);
  mgr->StartGame(2);
  std::shared_ptr<MagicCardGameBase> last = mgr->gameInstance;
  ASSERT_EQ(running(), G::PhraseFollowRead);
  // The starts made by the mode switch and by StartGame(2) are dropped here, so the two events
  // expected below belong to the two right answers.
  events.clear();
  rightPhrase();
  rightPhrase();
  EXPECT_EQ(mgr->gameIndex, 2);
  EXPECT_EQ(running(), G::PhraseFollowRead);
  EXPECT_NE(mgr->gameInstance, last) << "a new game of the last entry";
  EXPECT_EQ(mgr->gameInstance->rightCount, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"triggerGame 9 hello", "triggerGame 9 hello"}));
  frames(2);
  // A count of 1 means that only this test still holds the passed game; the manager has let go of
  // it.
  EXPECT_EQ(last.use_count(), 1) << "the passed game is released a frame later";
}

TEST_F(MagicCardMgrTest, TheRecordingStartReachesOnlyAWordGame) {
  ready();
  scan("1cat");
  // The scan may have shown tips of its own, so they are cleared to leave only the one caused by
  // the recording start.
  tips.clear();
  EventMgr::Instance().TriggerEvent(EventDefine::IFLYTEK_INIT_COMPLETE);
  EXPECT_EQ(tips, (std::vector<std::string>{"show cat|中cat en"}));
  wordMode(false);
  tips.clear();
  EventMgr::Instance().TriggerEvent(EventDefine::IFLYTEK_INIT_COMPLETE);
  EXPECT_TRUE(tips.empty());
}

// ---- the end ----------------------------------------------------------------------------

TEST_F(MagicCardMgrTest, ItsEndEndsTheGameUnloadsTheTableAndRemovesItsListeners) {
  // Another source created the score event first: the manager's listener must still go.
  int heardByOthers = 0;
  EventMgr::Instance().AddEventListener(
      EventDefine::SPEAKED, EventMgr::Listener([&](const ObjectArray&) { ++heardByOthers; }), EventSource::Course);
  ready();
  scan("1cat");
  // The table and the game are held here because mgr must not be used once its object is
  // destroyed; the checks below go through these two pointers.
  std::shared_ptr<engine::ContentPackage> table = mgr->mcProfileAssetBundle;
  std::shared_ptr<MagicCardGameBase> game = mgr->gameInstance;
  ASSERT_TRUE(table->isAlive());

  eng().destroy(*managerObject);
  frames(1);
  EXPECT_FALSE(table->isAlive());
  EXPECT_TRUE(game->HasEnded());
  EXPECT_FALSE(monsterObject->activeSelf());
  EventMgr& bus = EventMgr::Instance();
  // Either outcome is accepted: no entry for the source at all, or an empty one. The lookup with
  // at() is reached only when the entry exists, so it cannot throw.
  EXPECT_FALSE(bus.eventSourceDictionary.contains(EventSource::MagicCard) &&
               !bus.eventSourceDictionary.at(EventSource::MagicCard).empty());
  // Only the manager listened to these three events, so their entries disappear with its
  // listeners. The score event keeps its entry, with a count of 1 for the listener added at the
  // top.
  for (const char* event : {EventDefine::QR_CODE_SCANNING, EventDefine::MC_WORD_MODE,
                            EventDefine::IFLYTEK_INIT_COMPLETE})
    EXPECT_FALSE(bus.eventDictionary.contains(event)) << event;
  ASSERT_TRUE(bus.eventDictionary.contains(EventDefine::SPEAKED));
  EXPECT_EQ(bus.eventDictionary.at(EventDefine::SPEAKED)->ListenerCount(), 1u);
  // The score must reach the other listener exactly once, and the scan must pass with nobody left
  // to take it.
  answer(90);
  scan("1dog");
  EXPECT_EQ(heardByOthers, 1);
}

TEST_F(MagicCardMgrTest, ATableThatArrivesAfterTheEndIsUnloaded) {
  make();
  // With this scan waiting, a table that was still handled after the end would start a game and
  // wake the monster, which the last check would catch.
  scan("1cat");
  eng().destroy(*managerObject);
  frames(1);
  // The object is gone before the load is finished; draining lets the load complete, so the table
  // arrives with no manager to receive it.
  drain();
  for (const auto& [path, package] : manager().bundles()) {
    // The package may be missing from the list or its entry may be null, and both are fine; if it
    // is still there, it must have been unloaded.
    if (path != "mc/magiccardprofile.ab" || !package) continue;
    EXPECT_FALSE(package->isAlive());
  }
  EXPECT_FALSE(monsterObject->activeSelf());
}

// ---- the scene --------------------------------------------------------------------------

TEST_F(MagicCardMgrTest, TheMagicCardSceneBuildsTheManagerOnItsStagesAndPlaysAScannedCard) {
  GameScenes::Register();
  eng().scenes().loadScene("MagicCard");
  // The scene is not built at once when loadScene returns, so the manager's object is waited for,
  // for up to 200 frames.
  ASSERT_TRUE(eng().runUntil([&] { return eng().find("MagicCardMgr") != nullptr; }, 200));
  MagicCardMgr* m = eng().find("MagicCardMgr")->getComponent<MagicCardMgr>();
  ASSERT_NE(m, nullptr);
  // The scene made this manager, not make(), so mgr is set by hand; untilTable() and running()
  // read it.
  mgr = m;
  EXPECT_EQ(m->gameProfile.wordGames, (std::vector<G>{G::WordFollowRead, G::WordDirectRead}));
  ASSERT_TRUE(m->cam_word && m->cam_phrase && m->wordMonster && m->phraseNPC);
  EXPECT_EQ(m->cam_word->sceneObject().name(), "cam_word");
  EXPECT_EQ(m->cam_phrase->sceneObject().name(), "cam_phrase");
  EXPECT_NE(m->phraseNPC->getComponent<engine::Animator>(), nullptr);
  engine::SceneObject& body = m->wordMonster->sceneObject();
  EXPECT_EQ(body.layer(), engine::Layers::nameToLayer("Animal"));
  EXPECT_NE(body.getComponent<engine::BoxCollider>(), nullptr);

  untilTable();
  scan("1cat");
  EXPECT_EQ(running(), G::WordFollowRead);
  EXPECT_TRUE(body.activeSelf()) << "spawned in front of the word camera";
  EXPECT_TRUE(m->cam_word->sceneObject().activeSelf());
  EXPECT_FALSE(m->cam_phrase->sceneObject().activeSelf());
}

}  // namespace
