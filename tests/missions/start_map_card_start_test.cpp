// A card started from the course map: what each kind of card tells which
// modules, the window and the music it brings, the remembered place on the
// map, and the 2 s of the scene-loading panel after which the map gives
// way to the HUD and the card goes to the course manager; during those 2 s
// a second start is refused.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "exercises/RolePlayUI.h"
#include "exercises/RolePlayCmd.h"
#include "exercises/SceneCardCmd.h"
#include "exercises/SceneCardUI.h"
#include "exercises/SentenceFollowReadCmd.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/WordCardTopicCmd.h"
#include "exercises/WordFollowReadCmd.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/module/StandInCalls.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/UIManager.h"
#include "hud/popups/GiftPopup.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "platform/core/Dispatcher.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "server/api/AppConfig.h"
#include "server/api/UserInfo.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/compass/CompassCmd.h"
#include "world/compass/CompassUI.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

namespace {

constexpr int kPlace = 4;        // the started card's position on the map; its index is 5
// Differs from both the card's position (4) and its index (5), so a remembered place still at 7
// proves that the start never wrote it.
constexpr int kEarlierPlace = 7;   // the place remembered before

/// A grade of five cards, the last one of the kind under test; nothing reached on the server; the child logged in.
class CardStartTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    prepare();
  }
  // Gives each row of a table test a fresh engine inside one TEST_F. The calls are qualified with
  // EngineTest so that SetUp() here does not run prepare() a second time. The fixture object
  // itself lives on: the log is emptied here, `selected` in prepare() and `nodes` in layOut(), or
  // one row's results would leak into the next.
  void restart() {
    EngineTest::TearDown();
    log.clear();
    EngineTest::SetUp();
    prepare();
  }
  void prepare() {
    AppConfig::Configure(server.baseUrl(), "", "");
    // An empty record list lets the progress load succeed without bringing any progress, so the
    // only records in the model are those a test puts there itself.
    server.reply("GET", "/api/v1/course_progress", 200, R"({"code":200,"msg":"m","data":[]})");
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    UIManager::Instance();
    UserInfo::myUserData().emplace();
    selected.clear();
    // An event without a usable first argument is still recorded, from an empty reference, so a
    // stray event changes the size of `selected` and fails the comparison instead of passing
    // unnoticed.
    EventMgr::Instance().AddEventListener(EventDefine::SELECTED_CARD, EventMgr::Listener([this](const ObjectArray& args) {
      selected.push_back(EventArg<ContentRef<MapNode>>(args, 0).value_or(ContentRef<MapNode>{}).lock());
    }), EventSource::Course);
  }

  /// Four word cards, then the card of `kind` with the content its kind holds.
  std::shared_ptr<MapNode> layOut(MapNodeType kind) {
    // The fixture keeps its own shared pointers to the cards, so a test can still start nodes[0]
    // after the card under test has been started.
    nodes.clear();
    auto& cards = cmd().model()->Cards;
    cards.clear();
    for (int i = 1; i <= 5; ++i) {
      auto node = std::make_shared<MapNode>();
      // Index counts from 1 while places on the map count from 0: the last card has index 5, id
      // 105 and place 4. Three different numbers make a mix-up between them visible in the
      // expectations.
      node->index = i;
      node->id = 100 + i;
      node->state = MapNodeState::Unlocked;
      nodes.push_back(node);
      cards.push_back(node);
    }
    // Only this last card gets its type set; the four before it keep the type a new MapNode has.
    std::shared_ptr<MapNode> card = nodes.back();
    card->type = kind;
    switch (kind) {
      case MapNodeType::Word: {
        auto content = std::make_unique<MapNodeContentWord>();
        content->data.en = "apple";
        card->content = std::move(content);
        break;
      }
      case MapNodeType::Phrase: {
        auto content = std::make_unique<MapNodeContentPhrase>();
        content->data.en = "I like it.";
        card->content = std::move(content);
        break;
      }
      // These three kinds share the courseware content; the sentence set here is what told() later
      // reads through CurrentCourse.
      case MapNodeType::Scene:
      case MapNodeType::RolePlay:
      case MapNodeType::Challenge: {
        auto content = std::make_unique<MapNodeContentCourseware>();
        content->data.en = "At the park";
        card->content = std::move(content);
        break;
      }
      case MapNodeType::Turntable: {
        auto content = std::make_unique<MapNodeContentTurntable>();
        content->tid = "w1";
        card->content = std::move(content);
        break;
      }
      // Translation and Ability get content with no word or sentence filled in, which is why their
      // rows expect "none" from every module that is told.
      case MapNodeType::Translation:
        card->content = std::make_unique<MapNodeContentTranslation>();
        break;
      case MapNodeType::Ability:
        card->content = std::make_unique<MapNodeContentAbility>();
        break;
      case MapNodeType::Store:
        card->content = std::make_unique<MapNodeContentStore>();
        break;
      // QA and None cards keep the content a new MapNode starts with; their rows expect that no
      // module learns of the card.
      default:
        break;
    }
    return card;
  }

  /// The map's modules that know the card, with the word or sentence each was given ("none": neither).
  std::vector<std::string> told(const std::shared_ptr<MapNode>& card) {
    std::vector<std::string> out;
    // Serves the four models that can hold a word as well as a sentence. The word wins if both are
    // set, so a sentence left beside a word would not show in the text.
    const auto add = [&](const char* who, const auto& m) {
      // A module holding another card, or none, adds no entry. Comparing the whole list therefore
      // catches a module told by mistake as well as one left out. Entries follow the order of the
      // checks below, not the order in which the modules were told.
      if (m.CurrentCard.lock() != card) return;
      auto word = m.CurrentWord.lock();
      auto sentence = m.CurrentSentence.lock();
      out.push_back(std::string(who) + " " + (word ? word->en : sentence ? sentence->en : "none"));
    };
    add("TopCmd", *TopCmd::inst().model());
    add("RailingCmd", *RailingCmd::inst().model());
    add("ShootMonsterCmd", *ShootMonsterCmd::inst().model());
    add("ParachuteCmd", *ParachuteCmd::inst().model());
    // From here on each model offers just one sort of content, so the shared lambda, which needs
    // both a word and a sentence member, would not compile for it.
    if (auto* m = WordCardTopicCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("WordCardTopicCmd " + (m->CurrentWord.lock() ? m->CurrentWord.lock()->en : std::string("none")));
    if (auto* m = QAndACardCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("QAndACardCmd " + (m->CurrentWord.lock() ? m->CurrentWord.lock()->en : std::string("none")));
    if (auto* m = ShortSentenceCardCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("ShortSentenceCardCmd " +
                    (m->CurrentSentence.lock() ? m->CurrentSentence.lock()->en : std::string("none")));
    if (auto* m = SceneCardCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("SceneCardCmd " + (m->CurrentCourse.lock() ? m->CurrentCourse.lock()->en : std::string("none")));
    if (auto* m = RolePlayCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("RolePlayCmd " + (m->CurrentCourse.lock() ? m->CurrentCourse.lock()->en : std::string("none")));
    if (auto* m = WordFollowReadCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("WordFollowReadCmd " + (m->CurrentWord.lock() ? m->CurrentWord.lock()->en : std::string("none")));
    if (auto* m = SentenceFollowReadCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("SentenceFollowReadCmd " +
                    (m->CurrentSentence.lock() ? m->CurrentSentence.lock()->en : std::string("none")));
    // The compass is described by the turntable's tid and its spins: tid "w1" with two spins gives
    // "CompassCmd w1 2".
    if (auto* m = CompassCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("CompassCmd " + (m->CurrentCardContent.lock() ? m->CurrentCardContent.lock()->tid : std::string("none")) +
                    " " + std::to_string(m->PlayedCount));
    return out;
  }

  /// The map window open with its progress loaded; the test lays its cards out after.
  void openMap() {
    modules().open<StartMapLearnUI>();
    // The progress request finishes off the main thread's frame, so frames run until the
    // dispatcher has nothing outstanding.
    ASSERT_TRUE(eng().runUntil([] { return core::Dispatcher::main().outstandingWork() == 0; }, 100000,
                               std::chrono::seconds(20)));
    // The load shows the same panel that a card start does. If it were still up, the later checks
    // on panel() could not tell which of the two had brought it.
    ASSERT_TRUE(eng().runUntil([this] { return panel() == nullptr; }, 60)) << "the progress load's panel gone";
  }
  StartMapLearnCmd& cmd() { return StartMapLearnCmd::inst(); }
  ModulesManager& modules() { return ModulesManager::instence(); }
  gui::UIComponent* panel() { return LoadingManager::Instance().loadingCom(); }
  // Counts the log lines for this track at volume 1; since restart() clears the log, the count
  // covers the current row only.
  std::size_t music() { return log.count("当前背景音乐Effects/English_World，音量为1"); }

  LoopbackServer server;
  std::vector<std::shared_ptr<MapNode>> nodes;
  std::vector<std::shared_ptr<MapNode>> selected;   // the cards handed on by "selectedCardFromUI"
};

TEST_F(CardStartTest, EachKindTellsItsModulesOpensItsWindowAndStartsAfterTwoSecondsUnlessItStaysOnTheMap) {
  const std::vector<std::string> words = {"TopCmd apple",           "RailingCmd apple",   "ShootMonsterCmd apple",
                                          "ParachuteCmd apple",     "WordCardTopicCmd apple", "QAndACardCmd apple",
                                          "WordFollowReadCmd apple"};
  const std::vector<std::string> noWord = {"TopCmd none",           "RailingCmd none",   "ShootMonsterCmd none",
                                           "ParachuteCmd none",     "WordCardTopicCmd none", "QAndACardCmd none",
                                           "WordFollowReadCmd none"};
  struct Case {
    MapNodeType kind;
    std::vector<std::string> calls;   // the stand-in receivers, in the order called
    std::vector<std::string> told;    // the built receivers
    const char* window;               // "scene", "roleplay", "compass" or ""
    bool music;
    bool starts;                      // the panel, then the HUD and the card handed on
  };
  const Case cases[] = {
      {MapNodeType::Word, {}, words, "", true, true},
      {MapNodeType::Translation, {}, noWord, "", true, true},
      {MapNodeType::Ability, {}, noWord, "", true, true},
      {MapNodeType::Phrase,
       {},
       {"TopCmd I like it.", "RailingCmd I like it.", "ShootMonsterCmd I like it.", "ParachuteCmd I like it.",
        "ShortSentenceCardCmd I like it.", "SentenceFollowReadCmd I like it."},
       "", true, true},
      {MapNodeType::Scene, {}, {"TopCmd none", "SceneCardCmd At the park"}, "scene", false, true},
      {MapNodeType::RolePlay, {}, {"TopCmd none", "RolePlayCmd At the park"}, "roleplay", false, true},
      {MapNodeType::Challenge, {}, {"TopCmd none", "RolePlayCmd At the park"}, "roleplay", false, true},
      {MapNodeType::QA, {}, {}, "", false, true},
      {MapNodeType::None, {}, {}, "", false, true},
      {MapNodeType::Turntable, {}, {"CompassCmd w1 2"}, "compass", false, false},
      {MapNodeType::Store, {}, {}, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    restart();
    openMap();
    std::shared_ptr<MapNode> card = layOut(c.kind);
    // The record is matched to the card by its index, 5, not by its id, 105, or its place, 4. Its
    // total_star of 2 must come out as the compass's PlayedCount. Each row gets the record, but
    // only the Turntable row shows it.
    CourseProgressVo spins;   // a turntable's spins made are its score
    spins.card = 5;
    spins.total_star = 2;
    cmd().model()->courseProgressVos = {spins};
    // Set before the start so that the Store row can show the old place surviving, while the other
    // rows show it replaced by 4.
    cmd().model()->LastCardIndex(kEarlierPlace);
    // Drops whatever opening the map recorded, leaving only the calls made by StartCardGame().
    StandInCalls::sequence().clear();

    cmd().StartCardGame(card);
    EXPECT_EQ(StandInCalls::sequence(), c.calls);
    EXPECT_EQ(told(card), c.told);
    EXPECT_EQ(DialogueInsMgr::Instance().MapNode, card.get());
    GiftPopup* station = PopupCmd::inst().getSource<GiftPopup>();
    EXPECT_EQ(station != nullptr, c.kind == MapNodeType::Store) << "the store card opens the gift station";
    if (station) EXPECT_EQ(station->m_MapNode.lock(), card);
    EXPECT_EQ(modules().isOpen<SceneCardUI>(), std::string(c.window) == "scene");
    EXPECT_EQ(modules().isOpen<RolePlayUI>(), std::string(c.window) == "roleplay");
    EXPECT_EQ(modules().isOpen<CompassUI>(), std::string(c.window) == "compass");
    EXPECT_EQ(music(), c.music ? 1u : 0u);
    EXPECT_EQ(cmd().model()->LastCardIndex(), c.kind == MapNodeType::Store ? kEarlierPlace : kPlace)
        << "the place on the map, not the card's number";
    // No frame has run since StartCardGame(), so the panel and the starting flag must both be set
    // within the call itself.
    EXPECT_EQ(panel() != nullptr, c.starts);
    EXPECT_EQ(cmd().IsStartingCard(), c.starts);
    if (gui::UIComponent* shown = panel()) {
      EXPECT_EQ(shown->width(), gui::UIRoot::inst().width());
      EXPECT_EQ(shown->height(), gui::UIRoot::inst().height());
    }

    // Two seconds are 60 frames; the extra one carries the clock past the limit.
    frames(61);   // 2 s at 30 frames a second
    EXPECT_EQ(modules().isOpen<StartMapLearnUI>(), !c.starts);
    // A window merely hidden would pass the isOpen check above but still be found by getModule, so
    // this second check is what shows that the map is destroyed.
    EXPECT_EQ(modules().getModule<StartMapLearnUI>() != nullptr, !c.starts) << "closed with destruction";
    EXPECT_EQ(modules().isOpen<TopUI>(), c.starts);
    EXPECT_EQ(selected, c.starts ? std::vector<std::shared_ptr<MapNode>>{card} : std::vector<std::shared_ptr<MapNode>>{});
    EXPECT_EQ(panel() != nullptr, c.starts) << "the mission takes the panel over";
    // The flag must drop even though the panel stays up; otherwise later starts would be refused
    // for as long as the mission keeps the panel.
    EXPECT_FALSE(cmd().IsStartingCard());
  }
}

TEST_F(CardStartTest, NothingMovesBeforeTheTwoSecondsAndASecondStartMeanwhileIsRefused) {
  openMap();
  std::shared_ptr<MapNode> card = layOut(MapNodeType::Word);
  cmd().StartCardGame(card);
  // 55 frames are about 1.8 s, shortly before the hand-over.
  frames(55);
  EXPECT_TRUE(modules().isOpen<StartMapLearnUI>());
  EXPECT_FALSE(modules().isOpen<TopUI>());
  EXPECT_TRUE(selected.empty());
  // The rest of the test means something only while a start is pending, so it stops here if none
  // is.
  ASSERT_TRUE(cmd().IsStartingCard());

  StandInCalls::sequence().clear();
  // This card sits at place 0, so an accepted start would change both TopCmd's card and the
  // remembered place, which the next checks would catch.
  cmd().StartCardGame(nodes[0]);   // a tap that the map should have ignored
  EXPECT_TRUE(StandInCalls::sequence().empty());
  EXPECT_EQ(TopCmd::inst().model()->CurrentCard.lock(), card);
  EXPECT_EQ(cmd().model()->LastCardIndex(), kPlace);
  EXPECT_TRUE(log.contains("StartCardGame:Word ignored: a card is starting"));

  // 55 and 6 make the same 61 frames as in the test above: the refused start must not restart or
  // lengthen the first one's wait.
  frames(6);
  EXPECT_EQ(selected, std::vector<std::shared_ptr<MapNode>>{card});
  EXPECT_TRUE(modules().isOpen<TopUI>());
  EXPECT_FALSE(modules().isOpen<StartMapLearnUI>());
  // The refusal logged a longer line, which this count does not include; a count of one means only
  // the first card really started.
  EXPECT_EQ(log.count("StartCardGame:Word"), 1u);

  cmd().StartCardGame(nodes[0]);   // once the card has started, the next start goes through
  EXPECT_TRUE(cmd().IsStartingCard());
}

}  // namespace
