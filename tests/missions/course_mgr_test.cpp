// The course manager between the HUD's bus events and the one card mission
// it holds: the mission each card kind's row builds, the order of unload
// and load when cards follow each other, the exit's loading panel, the
// events it ignores, the game lists it reads and what its end unloads.
// The missions are recording fakes whose unload calls back only when the
// test says so, like a card scene that takes frames to go.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "missions/StartMapLearnUI.h"
#include "missions/core/CardMission.h"
#include "missions/core/CourseMgr.h"
#include "missions/core/MissionTable.h"
#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/GameScenes.h"

namespace {

using Journal = std::vector<std::string>;

/// A mission that writes "<name>.<call>" for every call the manager makes.
class FakeMission : public CardMission {
 public:
  FakeMission(std::string name, std::shared_ptr<Journal> journal) : m_name(std::move(name)), m_journal(std::move(journal)) {}

  bool unloadsAtOnce = false;   // calls back inside Unload, like a mission with nothing loaded yet

  // No game mode is made: these tests stop at the calls the manager makes on the mission and play
  // no game.
  std::shared_ptr<GameMode> CreateGameMode() override { return nullptr; }
  void Load() override { note("Load"); }
  void Unload(std::function<void()> onUnloaded) override {
    note("Unload");
    // The note is written before the callback can run, so "first.Unload" stands ahead of the
    // "second.Load" that the callback may bring about, even when the unload ends at once.
    m_onUnloaded = std::move(onUnloaded);
    // Here the callback runs inside the manager's own call to Unload, which puts the manager to
    // the test of being called back before that call has returned.
    if (unloadsAtOnce) FinishUnload();
  }
  void StartMission(bool isFirstStart) override { note(isFirstStart ? "StartMission(true)" : "StartMission(false)"); }
  void Pause() override { note("Pause"); }
  void Resume() override { note("Resume"); }
  // The number is written in its shortest form: 75.5f gives "ReceiveScore(75.5)" and -1.0f gives
  // "ReceiveScore(-1)".
  void ReceiveScore(float score) override { note(core::format("ReceiveScore({0})", score)); }
  // This call and OnGameEnd leave no trace in the journal, so the tests cannot tell from it
  // whether either was made.
  bool LoseLife(int, float) override { return true; }
  void OnGameEnd(int) override {}

  /// The unload's end: calls back the manager's callback, once.
  void FinishUnload() {
    // The exchange empties the member before the call, so a further FinishUnload finds nothing to
    // run. The callback then lives in the local, and no member is touched after it returns, so the
    // manager may let go of the mission from inside it.
    if (auto done = std::exchange(m_onUnloaded, nullptr)) done();
  }
  bool Unloading() const { return static_cast<bool>(m_onUnloaded); }

 private:
  void note(const std::string& call) { m_journal->push_back(m_name + "." + call); }

  std::string m_name;
  // One journal is shared by all the fakes of a test, which is what makes the order of calls
  // across missions comparable, such as the first's Unload before the second's Load.
  std::shared_ptr<Journal> m_journal;
  std::function<void()> m_onUnloaded;
};

class CourseMgrTest : public EngineTest {
 protected:
  // The package comes before the binding, and a failed assertion returns from here at once.
  // GoogleTest then skips the test body but still runs TearDown.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
  }
  // The windows are closed while the engine is still up, so this goes before the base class's
  // part. One test below calls TearDown and SetUp itself, so the pair has to work more than once
  // in a single test.
  void TearDown() override {
    ModulesManager::instence().closeAll();
    EngineTest::TearDown();
  }

  /// A manager on its own object, started (listening) after one frame.
  CourseMgr& makeManager() {
    // The component belongs to its scene object, so the returned reference is good until that
    // object is destroyed.
    CourseMgr& manager = engine::createObject("CourseMgr").addComponent<CourseMgr>();
    frames(1);
    return manager;
  }

  std::shared_ptr<FakeMission> mission(const std::string& name) {
    return std::make_shared<FakeMission>(name, journal);
  }

  // The event carries a reference that does not keep the node alive, so each node is also stored
  // in cards. Without that the node would be freed with the caller's temporary, and the manager
  // would find an expired card.
  std::shared_ptr<MapNode> card(MapNodeType type, int index = 1) {
    auto node = std::make_shared<MapNode>();
    node->type = type;
    node->index = index;
    cards.push_back(node);
    return node;
  }

  void raise(const char* event, const ObjectArray& args = {}) { EventMgr::Instance().TriggerEvent(event, args); }
  // The argument is wrapped as a ContentRef because the manager takes a card in no other form the
  // tests try: a plain pointer and a shared_ptr are both ignored with an error.
  void select(const std::shared_ptr<MapNode>& node) { raise(EventDefine::SELECTED_CARD, {ContentRef<MapNode>(node)}); }

  /// A row that hands out the given missions one after another, then none.
  MissionBuilder handing(std::vector<std::shared_ptr<FakeMission>> missions) {
    // The queue sits behind a shared pointer so that copies of the builder draw from the same
    // list. It also lets the lambda, whose captures are const, remove the mission it has handed
    // out.
    auto queue = std::make_shared<std::vector<std::shared_ptr<FakeMission>>>(std::move(missions));
    return [queue](const ContentRef<MapNode>&, const GameProfile&) -> std::shared_ptr<CardMission> {
      // A null mission is a valid answer of a row: the manager then has nothing to load and opens
      // the map.
      if (queue->empty()) return nullptr;
      auto next = queue->front();
      queue->erase(queue->begin());
      return next;
    };
  }

  gui::UIComponent* panel() { return LoadingManager::Instance().loadingCom(); }
  bool mapOpen() { return ModulesManager::instence().isOpen<StartMapLearnUI>(); }

  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::vector<std::shared_ptr<MapNode>> cards;   // the "map": alive for the whole test
};

// Eleven kinds times three rows make 33 passes, each with its own manager and a mission already
// held. A kind thus passes when its own row decides the outcome, whatever the kind is.
TEST_F(CourseMgrTest, EachCardKindPlaysTheMissionOfItsRowOrGoesBackToTheMap) {
  // Filled returns a mission, Empty registers a null builder, and BuildsNone registers a builder
  // that returns null. The last two have to end alike, on the map.
  enum class Row { Filled, Empty, BuildsNone };
  const MapNodeType kinds[] = {MapNodeType::Word,     MapNodeType::Phrase,    MapNodeType::Scene,
                               MapNodeType::RolePlay, MapNodeType::QA,        MapNodeType::Turntable,
                               MapNodeType::Translation, MapNodeType::Challenge, MapNodeType::Store,
                               MapNodeType::Ability,  MapNodeType::None};
  for (MapNodeType kind : kinds) {
    for (Row row : {Row::Filled, Row::Empty, Row::BuildsNone}) {
      SCOPED_TRACE(core::format("kind {0}, row {1}", static_cast<int>(kind), static_cast<int>(row)));
      // The passes share the fixture, so both the journal and the windows are cleared. A map left
      // open by an Empty pass would otherwise make the next kind's Filled pass fail its check that
      // the map is closed.
      journal->clear();
      ModulesManager::instence().closeAll();
      CourseMgr& manager = makeManager();
      auto held = mission("held");
      // The mission is put in place directly, not by a card, so the journal has no "held.Load" and
      // begins with the unload.
      manager.cardMission = held;
      auto next = mission("next");
      auto node = card(kind);

      std::shared_ptr<MapNode> built;
      const GameProfile* profile = nullptr;
      MissionBuilder builder;
      if (row != Row::Empty)
        builder = [&, row](const ContentRef<MapNode>& given, const GameProfile& p) -> std::shared_ptr<CardMission> {
          built = given.lock();
          profile = &p;
          if (row == Row::BuildsNone) return nullptr;
          return next;
        };
      // The row holds for this pass and is put back when the scope ends.
      MissionTable::ScopedRow scoped(kind, builder);

      select(node);
      EXPECT_EQ(*journal, Journal{"held.Unload"}) << "the held mission goes first";
      // The builder has already run at this point, although the held mission is still unloading:
      // the new mission is built on the event itself, and just its Load waits.
      if (row != Row::Empty) {
        EXPECT_EQ(built, node) << "the row is given the picked card";
        // Comparing addresses shows that the row receives the manager's own profile and not a
        // copy.
        EXPECT_EQ(profile, &manager.gameProfile);
      }
      held->FinishUnload();
      if (row == Row::Filled) {
        EXPECT_EQ(*journal, (Journal{"held.Unload", "next.Load"}));
        EXPECT_EQ(manager.cardMission, next);
        EXPECT_FALSE(mapOpen());
      } else {
        EXPECT_EQ(*journal, Journal{"held.Unload"});
        EXPECT_EQ(manager.cardMission, nullptr);
        EXPECT_TRUE(mapOpen()) << "nothing else would take the HUD and the panel away";
      }
      // Without this the manager would still be listening in the next pass, and one card would
      // reach two managers. The frame lets the destruction take effect.
      eng().destroy(manager.sceneObject());
      frames(1);
    }
  }
}

TEST_F(CourseMgrTest, ACardWhoseMapWasReplacedPlaysNothingAndGoesBackToTheMap) {
  CourseMgr& manager = makeManager();
  bool built = false;
  MissionTable::ScopedRow row(MapNodeType::Word, [&](const ContentRef<MapNode>&, const GameProfile&) {
    built = true;
    return std::shared_ptr<CardMission>(mission("word"));
  });
  // The temporary is the node's sole owner, so the reference has expired by the end of this
  // statement.
  ContentRef<MapNode> gone = std::make_shared<MapNode>();   // freed at once
  raise(EventDefine::SELECTED_CARD, {gone});
  // The Word row is filled, so a false here shows that the expired card was turned away before any
  // builder was asked.
  EXPECT_FALSE(built);
  EXPECT_EQ(manager.cardMission, nullptr);
  EXPECT_TRUE(mapOpen());
  EXPECT_TRUE(log.containsPart("no longer on the course map"));
}

TEST_F(CourseMgrTest, EventsReachTheMissionOnlyWithTheirOwnKindOfArgument) {
  struct Case {
    const char* what;
    const char* event;
    ObjectArray args;
    const char* call;   // what the mission is told; "" when the event is ignored
  };
  MapNode* raw = nullptr;
  // The type must match exactly, with no conversion: 1 is not taken for true, and 75.5 as a double
  // is refused where 75.5f is accepted. A missing argument counts as a wrong one.
  const Case cases[] = {
      {"first start", EventDefine::MISSION_START, {true}, "StartMission(true)"},
      {"restart", EventDefine::MISSION_START, {false}, "StartMission(false)"},
      {"start as an int", EventDefine::MISSION_START, {1}, ""},
      {"start without argument", EventDefine::MISSION_START, {}, ""},
      {"score", EventDefine::SPEAKED, {75.5f}, "ReceiveScore(75.5)"},
      {"no answer", EventDefine::SPEAKED, {-1.0f}, "ReceiveScore(-1)"},
      {"score as a double", EventDefine::SPEAKED, {75.5}, ""},
      {"score as an int", EventDefine::SPEAKED, {75}, ""},
      {"score without argument", EventDefine::SPEAKED, {}, ""},
      {"pause", EventDefine::MISSION_PAUSE, {}, "Pause"},
      {"play", EventDefine::MISSION_PLAY, {}, "Resume"},
      {"card as a plain node pointer", EventDefine::SELECTED_CARD, {raw}, ""},
      {"card as an owning pointer", EventDefine::SELECTED_CARD, {std::make_shared<MapNode>()}, ""},
      {"card without argument", EventDefine::SELECTED_CARD, {}, ""},
  };
  CourseMgr& manager = makeManager();
  auto held = mission("held");
  manager.cardMission = held;
  // The row is filled so that a wrongly accepted card would show: the manager would replace the
  // held mission with "other", and the last check of the loop would fail.
  MissionTable::ScopedRow row(MapNodeType::Word, handing({mission("other")}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal->clear();
    log.clear();
    raise(c.event, c.args);
    EXPECT_EQ(*journal, std::string(c.call).empty() ? Journal{} : Journal{std::string("held.") + c.call});
    // Each ignored event logs exactly one error and each accepted one logs none, which is why the
    // log is cleared in every pass.
    EXPECT_EQ(log.texts(core::LogLevel::Error).size(), std::string(c.call).empty() ? 1u : 0u)
        << "an argument of another kind is the raiser's error";
    EXPECT_EQ(manager.cardMission, held);
  }
}

TEST_F(CourseMgrTest, WithoutAMissionTheEventsDoNothingAndExitShowsNoPanel) {
  // All the arguments here are of the right type, so the missing mission is the one reason for
  // nothing to happen, and it is not an error. The exit's panel goes when an unload ends; with no
  // mission there would be no unload to take it away.
  CourseMgr& manager = makeManager();
  raise(EventDefine::MISSION_START, {true});
  raise(EventDefine::SPEAKED, {80.0f});
  raise(EventDefine::MISSION_PAUSE);
  raise(EventDefine::MISSION_PLAY);
  raise(EventDefine::MISSION_EXIT);
  frames(1);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(manager.cardMission, nullptr);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(CourseMgrTest, ExitShowsTheEndlessPanelUntilTheMissionHasUnloaded) {
  CourseMgr& manager = makeManager();
  auto held = mission("held");
  std::weak_ptr<FakeMission> watched = held;
  manager.cardMission = held;
  // With the test's own pointer gone, the weak one tells whether the manager's side still keeps
  // the mission alive.
  held.reset();

  raise(EventDefine::MISSION_EXIT);
  EXPECT_EQ(*journal, Journal{"held.Unload"});
  // The manager gives up the mission at once, not when the unload ends, so the pause and the
  // second exit below find none to act on.
  EXPECT_EQ(manager.cardMission, nullptr);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->name(), "NeverEndLoading");
  raise(EventDefine::MISSION_PAUSE);
  raise(EventDefine::MISSION_EXIT);
  frames(30);
  EXPECT_EQ(*journal, Journal{"held.Unload"}) << "a mission on its way out hears nothing more";
  ASSERT_NE(panel(), nullptr) << "the panel stays while the unload takes its time";
  // cardMission is already null here, so the unload in progress has to keep the mission alive
  // itself until the callback has run.
  ASSERT_FALSE(watched.expired()) << "nobody holds the mission, yet its unload must run to its end";

  // The pointer from lock lasts for the whole statement, so the mission outlives its own callback
  // even though the manager lets go of it there.
  watched.lock()->FinishUnload();
  ASSERT_TRUE(eng().runUntil([&] { return panel() == nullptr; })) << "the panel goes once the mission is gone";
  EXPECT_TRUE(watched.expired()) << "an unloaded mission is let go";
}

TEST_F(CourseMgrTest, ASecondCardLoadsOnlyOnceTheFirstIsFullyUnloaded) {
  CourseMgr& manager = makeManager();
  auto first = mission("first");
  auto second = mission("second");
  auto third = mission("third");
  MissionTable::ScopedRow row(MapNodeType::Phrase, handing({first, second, third}));

  select(card(MapNodeType::Phrase, 1));
  // Nothing was held before, so the first card loads within its own event.
  EXPECT_EQ(*journal, Journal{"first.Load"});
  select(card(MapNodeType::Phrase, 2));
  EXPECT_EQ(*journal, (Journal{"first.Load", "first.Unload"}));
  EXPECT_TRUE(manager.IsSwitching());
  frames(10);
  raise(EventDefine::MISSION_START, {true});
  raise(EventDefine::MISSION_PAUSE);
  EXPECT_EQ(*journal, (Journal{"first.Load", "first.Unload"})) << "nothing plays while the first is going";

  select(card(MapNodeType::Phrase, 3));   // a newer card while the first still unloads
  // The third mission is already the current one though it has not loaded. The second, replaced
  // while waiting, gets neither a Load nor an Unload.
  EXPECT_EQ(manager.cardMission, third);
  first->FinishUnload();
  EXPECT_EQ(*journal, (Journal{"first.Load", "first.Unload", "third.Load"})) << "only the newest loads";
  first->FinishUnload();   // a second call back changes nothing
  raise(EventDefine::MISSION_START, {true});
  EXPECT_EQ(journal->back(), "third.StartMission(true)");
  EXPECT_FALSE(manager.IsSwitching());
}

TEST_F(CourseMgrTest, AMissionThatUnloadsAtOnceLetsTheNextLoadAtOnce) {
  CourseMgr& manager = makeManager();
  auto first = mission("first");
  first->unloadsAtOnce = true;
  auto second = mission("second");
  MissionTable::ScopedRow row(MapNodeType::Word, handing({first, second}));
  select(card(MapNodeType::Word));
  // The whole switch takes place inside this one event: unload, callback and the second's load,
  // with no frame run in between.
  select(card(MapNodeType::Word));
  EXPECT_EQ(*journal, (Journal{"first.Load", "first.Unload", "second.Load"}));
  EXPECT_EQ(manager.cardMission, second);
  EXPECT_FALSE(manager.IsSwitching());
}

TEST_F(CourseMgrTest, ExitDuringASwitchDropsTheWaitingMissionAndHidesThePanelAfterTheUnload) {
  CourseMgr& manager = makeManager();
  auto first = mission("first");
  auto second = mission("second");
  MissionTable::ScopedRow row(MapNodeType::Word, handing({first, second}));
  select(card(MapNodeType::Word));
  select(card(MapNodeType::Word));
  // The exit drops the second mission but cannot hurry the first, whose unload was begun by the
  // second card. The panel now waits for that same unload, and the first is not told to unload
  // again.
  raise(EventDefine::MISSION_EXIT);
  EXPECT_EQ(manager.cardMission, nullptr);
  ASSERT_NE(panel(), nullptr);
  first->FinishUnload();
  EXPECT_EQ(*journal, (Journal{"first.Load", "first.Unload"})) << "the waiting mission never loads";
  EXPECT_TRUE(eng().runUntil([&] { return panel() == nullptr; }));
}

TEST_F(CourseMgrTest, DestroyingTheManagerUnloadsItsMissionAndDropsTheCourseEvents) {
  struct Case {
    const char* what;
    bool switching;   // a second card waits for the first to unload
  };
  for (const Case c : {Case{"a loaded mission", false}, Case{"during a switch", true}}) {
    SCOPED_TRACE(c.what);
    journal->clear();
    CourseMgr& manager = makeManager();
    auto first = mission("first");
    // In the plain case the second mission stays in the row's queue, ready to be built should
    // anything still answer a card after the manager's end.
    auto second = mission("second");
    MissionTable::ScopedRow row(MapNodeType::Word, handing({first, second}));
    select(card(MapNodeType::Word));
    if (c.switching) select(card(MapNodeType::Word));
    // The handler does nothing. It puts an entry under the Courseware source, so that the counts
    // of 0 below prove a removal.
    EventMgr::Instance().AddEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, [](const ObjectArray&) {},
                                          EventSource::Courseware);

    eng().destroy(manager.sceneObject());
    frames(1);
    // The journal is the same in both cases for different reasons: the manager's end unloads a
    // loaded mission, while during a switch the second card has already done so and the end must
    // not repeat it.
    EXPECT_EQ(*journal, (Journal{"first.Load", "first.Unload"}));
    EXPECT_EQ(EventMgr::Instance().eventSourceDictionary.count(EventSource::Course), 0u);
    EXPECT_EQ(EventMgr::Instance().eventSourceDictionary.count(EventSource::Courseware), 0u);
    EXPECT_EQ(EventMgr::Instance().eventDictionary.count(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED), 0u);

    // The callback given to the mission outlives the manager, so running it now must neither reach
    // the destroyed manager nor load the waiting mission.
    first->FinishUnload();   // after its manager has gone
    frames(1);
    EXPECT_EQ(*journal, (Journal{"first.Load", "first.Unload"})) << "nothing loads after the manager's end";
    select(card(MapNodeType::Word));
    raise(EventDefine::MISSION_EXIT);
    EXPECT_EQ(panel(), nullptr);
  }
}

TEST_F(CourseMgrTest, TheCourseSceneHasItsManagerWithTheBuiltInGameLists) {
  GameScenes::Register();
  eng().scenes().loadScene("Course");
  frames(2);
  engine::SceneObject* object = eng().find("CourseMgr");
  ASSERT_NE(object, nullptr);
  CourseMgr* manager = object->getComponent<CourseMgr>();
  ASSERT_NE(manager, nullptr);
  using G = GameType;
  const GameProfile& p = manager->gameProfile;
  // Comparing whole vectors checks the order of the games as well as which ones are listed.
  EXPECT_EQ(p.wordGames, (std::vector<G>{G::WordFollowRead, G::WordDirectRead, G::WordReviewRead, G::WordFillBlank,
                                         G::WordFillBlankWithTeleprompter}));
  EXPECT_EQ(p.phraseGames,
            (std::vector<G>{G::PhraseFollowRead, G::PhraseDirectRead, G::PhraseTranslateRead, G::PhraseReviewRead}));
  EXPECT_EQ(p.translationGames, (std::vector<G>{G::TranslationWord, G::TranslationPhrase}));
  EXPECT_EQ(p.coursewareGames, (std::vector<G>{G::CoursewareFollowRead, G::CoursewareDirectRead}));
  EXPECT_EQ(p.rolePlayGames, std::vector<G>{G::CoursewareRolePlay});
  EXPECT_EQ(p.challengeGames, std::vector<G>{G::CoursewareRolePlay});
  EXPECT_EQ(p.abilityGames, (std::vector<G>{G::AbilityWordDirectRead, G::AbilityPhraseDirectRead,
                                            G::AbilityWordTranslateRead, G::AbilityPhraseTranslateRead}));
  // A profile that is missing or damaged logs an error, so an empty error log shows that the lists
  // came from a profile that was read.
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());

  // It listens once started: a card reaches it.
  auto word = mission("word");
  MissionTable::ScopedRow row(MapNodeType::Word, handing({word}));
  select(card(MapNodeType::Word));
  EXPECT_EQ(manager->cardMission, word);
}

TEST_F(CourseMgrTest, AScopedRowPutsTheEarlierBuilderBackButNotIntoALaterRun) {
  auto named = [this](const char* name) -> MissionBuilder {
    return [this, name](const ContentRef<MapNode>&, const GameProfile&) {
      return std::shared_ptr<CardMission>(mission(name));
    };
  };
  auto built = [](MapNodeType type) {
    // The builders used here look at neither argument, so an empty card and a default profile will
    // do.
    auto m = std::dynamic_pointer_cast<FakeMission>(MissionTable::Build(type, {}, GameProfile{}));
    return m ? "built" : "none";
  };
  {
    MissionTable::ScopedRow outer(MapNodeType::Word, named("outer"));
    {
      // The scopes nest: the end of inner puts back the builder of outer, and the end of outer
      // puts back the empty row that it found.
      MissionTable::ScopedRow inner(MapNodeType::Word, nullptr);
      EXPECT_STREQ(built(MapNodeType::Word), "none") << "an empty builder clears the row";
    }
    EXPECT_STREQ(built(MapNodeType::Word), "built");
    EXPECT_STREQ(built(MapNodeType::Phrase), "none") << "rows are apart";
  }
  EXPECT_STREQ(built(MapNodeType::Word), "none");
  // 42 matches no row, so Build has to answer null for it instead of reading past its table.
  EXPECT_STREQ(built(static_cast<MapNodeType>(42)), "none") << "a stored kind beyond the table";

  // It is held by pointer so that it can end in the middle of the test, after the restart. It
  // remembers an empty row, and putting that back then would clear the builder named "this run".
  auto kept = std::make_unique<MissionTable::ScopedRow>(MapNodeType::Word, nullptr);
  MissionTable::ScopedRow before(MapNodeType::Word, named("earlier run"));
  // The engine restarts with the row still set: the new run starts with an empty table...
  TearDown();
  // The fixture's own TearDown still follows the test, so the engine has to be up again by then.
  SetUp();
  EXPECT_STREQ(built(MapNodeType::Word), "none");
  MissionTable::ScopedRow now(MapNodeType::Word, named("this run"));
  kept.reset();   // ...and a row of the earlier run ending changes nothing in this one
  EXPECT_STREQ(built(MapNodeType::Word), "built");
}

TEST_F(CourseMgrTest, AMissingOrDamagedGameProfileIsLoggedAndPlaysNoGames) {
  struct Case {
    const char* what;
    const char* text;   // nullptr: no file
    const char* logged;
  };
  // The entries with a wrong value also carry a good list, phraseGames [9], and [4, 19] starts
  // with a good game. As every list must come out empty, one bad value costs the whole profile and
  // not just its own entry.
  const Case cases[] = {
      {"missing", nullptr, "is missing"},
      {"not JSON", "{\"wordGames\": [4,", "is damaged"},
      {"a list of texts", R"({"wordGames": ["4"], "phraseGames": [9]})", "is damaged"},
      {"a game that does not exist", R"({"wordGames": [4, 19], "phraseGames": [9]})", "names game 19"},
      {"a negative game", R"({"abilityGames": [-1], "phraseGames": [9]})", "names game -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder assets;
    if (c.text) assets.write("gameProfile.json", c.text);
    core::Paths::setAssetsRoot(assets.path());
    log.clear();
    GameProfile profile = CourseMgr::LoadGameProfile();
    // The root is moved off the temporary folder as soon as the profile is read, since the folder
    // lasts just for this pass.
    core::Paths::setAssetsRoot("");
    EXPECT_TRUE(log.containsPart(c.logged));
    EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 1u);
    for (const auto* list : {&profile.wordGames, &profile.phraseGames, &profile.translationGames,
                             &profile.coursewareGames, &profile.rolePlayGames, &profile.challengeGames,
                             &profile.abilityGames})
      EXPECT_TRUE(list->empty());
  }
}

}  // namespace
