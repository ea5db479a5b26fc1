// The course map's interactive side on a loopback server in landscape: a
// tap on a level button (the locked alert, turntables and gift stations
// open while locked, a second tap ignored while a card starts); the unlock
// animation after a card left by going on (the burst over the next card,
// the UI taking no touches until that card has started by itself, touch
// back on every path); the first-run guide (once per phone number, its
// seven steps and lines, steps of missing kinds skipped, the music); and
// the gift tips (the bubble after an unlock request, the tap that scrolls
// to the next gift station and opens it a second later).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CourseMapFixture.h"
#include "content/ContentRef.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"
#include "framework/proxy/ProxyManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/tasks/TaskService.h"
#include "framework/ui/UIManager.h"
#include "hud/popups/GiftPopup.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/gui/Controller.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIRoot.h"
#include "server/api/UserInfo.h"
#include "ui/ViewCom/UI_GuideAni.h"
#include "ui/ViewCom/UI_xxx.h"
#include "world/compass/CompassUI.h"
#include "world/guide/GuideAniMgr.h"

namespace {

using namespace course_map_test;

constexpr const char* kPhone = "13912345678";
constexpr const char* kGuideKey = "Card_GuideAni13912345678";

class MapInteractTest : public CourseMapFixture {
 protected:
  void SetUp() override {
    CourseMapFixture::SetUp();
    if (HasFatalFailure()) return;
    UserInfo::myUserData().emplace().phone = kPhone;
    // The guide has run for this child unless a test clears it.
    engine::Settings::setString(kGuideKey, "guided");
  }

  /// The loaded map's card at a position in map order.
  ContentRef<MapNode> card(int position) { return KnowledgeLibrary::CardRef(*KnowledgeLibrary::MapNodeArr().at(position)); }
  int id(int position) { return KnowledgeLibrary::MapNodeArr().at(position)->id; }

  /// A tap through the UI root at the centre of the card's level button; the taker, or null.
  gui::UIObject* tap(int position) {
    ViewCom::UI_gkbtn* b = button(id(position));
    EXPECT_NE(b, nullptr) << "no button for the card at " << position;
    return b ? gui::UIRoot::inst().tapObject(*b) : nullptr;
  }

  bool touchable() { return gui::UIRoot::inst().touchable(); }

  /// The gift stations open now, oldest first.
  std::vector<GiftPopup*> stations() {
    std::vector<GiftPopup*> open;
    if (ProxyObject* group = ProxyManager::Instance().find("PopupProxy"))
      for (Proxy* view : group->views)
        if (auto* station = dynamic_cast<GiftPopup*>(view)) open.push_back(station);
    return open;
  }
  bool starting() { return StartMapLearnCmd::inst().IsStartingCard(); }

  /// The burst on the map's sign layer, or null.
  ViewCom::UI_xxx* burst() {
    for (gui::UIObject* child : gameMap()->GameSign->children())
      if (auto* b = dynamic_cast<ViewCom::UI_xxx*>(child); b && !b->isDisposed()) return b;
    return nullptr;
  }
};

// --- The tap ---------------------------------------------------------------

// Cards 1 and 2 are open; the third, of the kind under test, is open or locked.
struct TapCase {
  MapNodeType kind;
  bool unlocked;
  bool opens;
};

class MapTapTest : public MapInteractTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MapTapTest, ATapStartsAnOpenCardAndOnlyTurntablesAndStoresOpenWhileLocked) {
  const TapCase& c = GetParam();
  MapProfile map;
  map.id = kGrade;
  map.width = 4000;
  map.backgrounds = {"cm_1"};
  addCard(map, MapNodeType::Word, 300);
  addCard(map, MapNodeType::Word, 500);
  addCard(map, c.kind, 700);
  loadMap(map);
  progress(c.unlocked ? std::vector<Progress>{{1, 3}, {2, 0}, {3, 0}} : std::vector<Progress>{{1, 3}, {2, 0}});
  openMap();
  model()->LastCardIndex(0);

  ASSERT_NE(tap(2), nullptr);
  EXPECT_EQ(model()->CurMapNode.lock(), card(2).lock()) << "the tapped card is current, locked or not";
  EXPECT_EQ(alerts(), c.opens ? std::vector<std::string>{} : std::vector<std::string>{"卡片还未解锁"});
  EXPECT_EQ(model()->LastCardIndex(), c.opens ? 2 : 0);
  if (c.kind == MapNodeType::Store) {
    EXPECT_EQ(stations().size(), c.opens ? 1u : 0u);
  } else if (c.kind == MapNodeType::Turntable) {
    EXPECT_EQ(ModulesManager::instence().isOpen<CompassUI>(), c.opens);
  } else {
    EXPECT_EQ(starting(), c.opens);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MapTapTest,
                         ::testing::Values(TapCase{MapNodeType::Word, true, true},
                                           TapCase{MapNodeType::Word, false, false},
                                           TapCase{MapNodeType::Phrase, false, false},
                                           TapCase{MapNodeType::Scene, false, false},
                                           TapCase{MapNodeType::Translation, false, false},
                                           TapCase{MapNodeType::Turntable, false, true},
                                           TapCase{MapNodeType::Store, false, true},
                                           TapCase{MapNodeType::Store, true, true}));

TEST_F(MapInteractTest, ATapScrollsTheMapToTheCard) {
  MapProfile map;
  map.id = kGrade;
  map.width = 8000;
  map.backgrounds = {"cm_1", "cm_2", "cm_3"};
  addCard(map, MapNodeType::Word, 300);
  addCard(map, MapNodeType::Word, 3000);
  loadMap(map);
  progress({{1, 3}, {2, 0}});
  openMap();
  view()->MapMoveToTarget(card(1), false, 0);
  const float onCard = scroll();
  view()->MapMoveToTarget(card(0), false, 0);
  ASSERT_NE(scroll(), onCard) << "the two cards need different places";

  ASSERT_NE(tap(1), nullptr);
  EXPECT_TRUE(gameMap()->scrollAnimating()) << "the map glides to the card";
  ASSERT_TRUE(eng().runUntil([&] { return !gameMap()->scrollAnimating(); }, 60));
  EXPECT_FLOAT_EQ(scroll(), onCard);
}

TEST_F(MapInteractTest, TapsWhileACardStartsAreIgnored) {
  loadMap("store_after_card.json");
  progress({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
  openMap();
  tap(0);
  ASSERT_TRUE(starting());
  const std::size_t popups = stations().size();
  frames(10);
  // The loading panel covers the map; the buttons' own clicks still reach it.
  button(id(2))->dispatchClick();
  button(id(1))->dispatchClick();
  EXPECT_EQ(model()->CurMapNode.lock(), card(0).lock());
  EXPECT_EQ(model()->LastCardIndex(), 0);
  EXPECT_EQ(stations().size(), popups) << "the gift station stays shut";
}

// --- The unlock animation --------------------------------------------------

// Three word cards: card 1 was played and card 2 unlocked.
MapProfile threeCards(float secondX = 700) {
  MapProfile map;
  map.id = kGrade;
  map.width = 8000;
  map.backgrounds = {"cm_1", "cm_2", "cm_3"};
  addCard(map, MapNodeType::Word, 400);
  addCard(map, MapNodeType::Word, secondX);
  addCard(map, MapNodeType::Word, secondX + 300);
  return map;
}

class MapUnlockTest : public MapInteractTest {
 protected:
  /// The map as the child comes back to it from the card at `played` by going on: it was open when the
  /// card started, and the card's end asked for the animation. Returns once the reply has come.
  void comeBackFrom(int played) {
    openMap();
    ModulesManager::instence().close<StartMapLearnUI>(true);
    frames(1);
    model()->CurMapNode = card(played);
    model()->IsPlayAni = true;
    model()->LastCardIndex(played);
    log.clear();
    openMap();
  }
  std::string started() {
    for (const auto& line : log.lines())
      if (line.text.rfind("StartCardGame:", 0) == 0) return line.text;
    return "";
  }
};

TEST_F(MapUnlockTest, TheUnlockBurstsOverTheNextCardWithoutTouchesUntilThatCardStartsByItself) {
  loadMap(threeCards());
  progress({{1, 3}, {2, 0}});
  openMap();
  ModulesManager::instence().close<StartMapLearnUI>(true);
  frames(1);
  model()->CurMapNode = card(0);
  model()->IsPlayAni = true;
  model()->LastCardIndex(0);

  ModulesManager::instence().open<StartMapLearnUI>();
  ASSERT_TRUE(eng().runUntil([&] { return !touchable(); }, 30 * 30));
  const double blocked = engine::Time::time();
  EXPECT_TRUE(log.contains("PlayUnlockAnimation True"));
  EXPECT_FALSE(model()->IsPlayAni) << "played once";
  // The played card still shows its highlight until the burst.
  ASSERT_NE(button(id(0)), nullptr);
  button(id(0))->Word->gm->setSelectedIndex(1);

  ViewCom::UI_gkbtn* next = nullptr;
  double burstAt = -1, startedAt = -1;
  float burstSeconds = 0;
  bool tookTouch = false;
  ASSERT_TRUE(eng().runUntil(
      [&] {
        if (starting()) {
          startedAt = engine::Time::time();
          return true;
        }
        if (touchable()) tookTouch = true;
        if (!next) next = button(id(1));
        if (next && gui::UIRoot::inst().tapObject(*next)) tookTouch = true;
        if (burstAt < 0 && burst()) {
          burstAt = engine::Time::time();
          ViewCom::UI_xxx* b = burst();
          EXPECT_EQ(b->sortingOrder(), 1000);
          EXPECT_FLOAT_EQ(b->a->t0->timeScale(), 0.5f);
          EXPECT_FLOAT_EQ(b->b->t0->timeScale(), 0.5f);
          EXPECT_TRUE(b->a->t0->playing());
          const float scale = 2 * view()->CurrentScale * view()->ReferCoeff;
          EXPECT_FLOAT_EQ(b->scaleX(), scale);
          EXPECT_FLOAT_EQ(b->scaleY(), scale);
          EXPECT_FLOAT_EQ(b->x(), next->x() + next->width() / 2);
          EXPECT_FLOAT_EQ(b->y(), next->y() + next->height() / 2);
          EXPECT_TRUE(next->t0->playing()) << "the next card's own animation";
          EXPECT_EQ(button(id(0))->Word->gm->selectedIndex(), 0) << "the highlight leaves the played card";
          burstSeconds = b->a->t0->duration() / 0.5f;
        }
        return false;
      },
      30 * 10));
  EXPECT_FALSE(tookTouch) << "the UI took a touch before the next card started";
  ASSERT_GE(burstAt, 0) << "no burst";
  EXPECT_NEAR(burstAt - blocked, 1.5, 0.1);
  EXPECT_NEAR(startedAt - burstAt, burstSeconds + 0.3, 0.1);
  EXPECT_TRUE(touchable()) << "touch comes back with the start";
  EXPECT_EQ(burst(), nullptr) << "the burst is gone";
  EXPECT_EQ(model()->LastCardIndex(), 1) << "the next card started";
  EXPECT_EQ(started(), "StartCardGame:Word");
}

TEST_F(MapUnlockTest, TheMapSettlesOnTheNextCardBeforeTheBurst) {
  loadMap(threeCards(5000));
  progress({{1, 3}, {2, 0}});
  comeBackFrom(0);
  ASSERT_FALSE(touchable());
  frames(6);   // past 0.1 s
  const float settled = scroll();
  view()->MapMoveToTarget(card(1), false, 0);
  EXPECT_FLOAT_EQ(settled, scroll());
  view()->MapMoveToTarget(card(0), false, 0);
  EXPECT_NE(settled, scroll()) << "the cards need different places";
  view()->MapMoveToTarget(card(1), false, 0);
}

TEST_F(MapUnlockTest, WithoutAnUnlockToShowTheMapStaysUsable) {
  struct Case {
    const char* name;
    bool playAni;
    std::vector<Progress> records;
    const char* line;
  };
  const Case cases[] = {
      {"not going on", false, {{1, 3}, {2, 0}}, "PlayUnlockAnimation False"},
      {"the next card's unlock failed", true, {{1, 3}}, "PlayUnlockAnimation next is null"},
  };
  loadMap(threeCards());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    progress(c.records);
    comeBackFrom(0);
    if (!c.playAni) {
      // The child came back some other way: nothing asked for the animation.
      ModulesManager::instence().close<StartMapLearnUI>(true);
      frames(1);
      model()->IsPlayAni = false;
      log.clear();
      openMap();
    }
    EXPECT_TRUE(log.contains(c.line));
    EXPECT_FALSE(model()->IsPlayAni);
    frames(90);
    EXPECT_TRUE(touchable());
    EXPECT_FALSE(starting()) << "nothing starts by itself";
    EXPECT_EQ(started(), "");
    EXPECT_EQ(burst(), nullptr);
    EXPECT_EQ(TaskService::Instance().getTaskLength(), 0);
    ModulesManager::instence().close<StartMapLearnUI>(true);
    frames(1);
  }
}

TEST_F(MapUnlockTest, WithoutThePlayedCardsButtonTheNextCardStartsWithoutABurst) {
  // The played card lies far to the left of the next one: once the map is
  // on the next card, the played card's button has gone back to the pool.
  loadMap(threeCards(6000));
  progress({{1, 3}, {2, 0}});
  comeBackFrom(0);
  ASSERT_FALSE(touchable());
  bool burstSeen = false;
  ASSERT_TRUE(eng().runUntil(
      [&] {
        burstSeen = burstSeen || burst();
        return starting();
      },
      30 * 10));
  EXPECT_EQ(button(id(0)), nullptr);
  EXPECT_FALSE(burstSeen);
  EXPECT_TRUE(touchable());
  EXPECT_EQ(started(), "StartCardGame:Word");
  EXPECT_EQ(model()->LastCardIndex(), 1);
}

TEST_F(MapUnlockTest, LeavingTheMapDuringTheUnlockGivesTouchBackAndStartsNothing) {
  loadMap(threeCards());
  progress({{1, 3}, {2, 0}});
  for (int frame : {2, 20, 50}) {   // before the burst is made, while it waits, while it plays
    SCOPED_TRACE(frame);
    comeBackFrom(0);
    ASSERT_FALSE(touchable());
    frames(frame);
    ModulesManager::instence().close<StartMapLearnUI>(true);
    frames(90);
    EXPECT_TRUE(touchable());
    EXPECT_FALSE(starting());
    EXPECT_EQ(started(), "");
  }
}

// --- The guide -------------------------------------------------------------

struct SeenStep {
  std::string text;
  float scroll;
};

class MapGuideTest : public MapInteractTest {
 protected:
  void SetUp() override {
    MapInteractTest::SetUp();
    engine::Settings::setString(kGuideKey, "");
  }

  ViewCom::UI_GuideAni* panel() { return GuideAniMgr::Instance().UI_GuideAni.get(); }
  bool panelShown() { return panel() && panel()->parent(); }

  /// Steps the tour to its end, ending each step with a tap on the stage; the lines as they appeared.
  std::vector<SeenStep> playTour() {
    std::vector<SeenStep> seen;
    std::string last;
    EXPECT_TRUE(eng().runUntil(
        [&] {
          if (panelShown() && panel()->SH->selectedIndex() == 0 && panel()->DialogueTxt1->text() != last) {
            last = panel()->DialogueTxt1->text();
            seen.push_back({last, scroll()});
            gui::UIRoot::inst().tap({5, 5});
          }
          return !view()->IsPlay && !seen.empty() && TaskService::Instance().task == nullptr;
        },
        30 * 60));
    return seen;
  }
};

TEST_F(MapGuideTest, TheFirstOpeningForAPhoneNumberWalksThroughTheSevenKinds) {
  loadMap("six_units.json");
  progress({{1, 0}});
  openMap();
  EXPECT_EQ(engine::Settings::getString(kGuideKey), "guided");
  EXPECT_TRUE(log.contains("当前背景音乐Effects/English_World，音量为0.3"));
  EXPECT_EQ(SoundMgr::Instance().m_BackGroundSound->clip()->name(), "English_World");
  EXPECT_FLOAT_EQ(SoundMgr::Instance().m_DefaultVolume, 0.3f);

  const std::vector<SeenStep> seen = playTour();
  const std::vector<std::pair<MapNodeType, std::string>> steps = {
      {MapNodeType::Word, "[size=42][color=#1ba4d1]单词魔卡[/color][/size]：\n从听、说、写、翻译四个方面记忆单词。"},
      {MapNodeType::Phrase, "[size=42][color=#1ba4d1]短句魔卡[/color][/size]：\n把前面的单词组成句子，进行句式练习。"},
      {MapNodeType::Translation,
       "[size=42][color=#1ba4d1]翻译卡[/color][/size]：\n只显示前面单词、语句的中文，由你来直接翻译成英文，培养脱口而出的表达能力。"},
      {MapNodeType::Turntable,
       "[size=42][color=#1ba4d1]钻石轮盘[/color][/size]：\n每单元都会随机出现钻石轮盘，抽中的钻石可以兑换实物奖品。"},
      {MapNodeType::Scene, "[size=42][color=#1ba4d1]情景卡[/color][/size]：\n把前面练习的句子，组成3D对话场景，培养情景语感。"},
      {MapNodeType::RolePlay,
       "[size=42][color=#1ba4d1]角色扮演卡[/color][/size]：\n为情景卡中的每个角色对话配音，强化实践口语能力。"},
      {MapNodeType::Store,
       "[size=42][color=#1ba4d1]奖品驿站[/color]：\n每单元学习完成后，将进入奖品驿站，丰富的奖品激发闯关学习的热情！"},
  };
  ASSERT_EQ(seen.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].text, steps[i].second);
    // The map stood where a move to the kind's first card puts it.
    auto nodes = KnowledgeLibrary::MapNodeArr();
    auto first = std::find_if(nodes.begin(), nodes.end(), [&](MapNode* n) { return n->type == steps[i].first; });
    ASSERT_NE(first, nodes.end());
    const float was = scroll();
    view()->MapMoveToTarget(KnowledgeLibrary::CardRef(**first), false, 0);
    EXPECT_FLOAT_EQ(seen[i].scroll, scroll());
    gameMap()->setScrollPosition({was, 0});
  }
  EXPECT_FALSE(view()->IsPlay);
  EXPECT_FALSE(panelShown()) << "the tour panel is hidden at the end";
  EXPECT_EQ(SoundMgr::Instance().soundState, SoundState::Stop);
  EXPECT_FALSE(log.containsPart(kPhone)) << "the stored key names the phone number; it is never logged";

  // Never again for this child, even on a later opening.
  ModulesManager::instence().closeAll();
  frames(1);
  openMap();
  frames(30);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(view()->IsPlay);
  EXPECT_EQ(TaskService::Instance().getTaskLength(), 0);
}

TEST_F(MapGuideTest, AnotherChildGetsTheGuideAndMissingKindsAreSkipped) {
  engine::Settings::setString(kGuideKey, "guided");
  UserInfo::myUserData()->phone = "13700000000";
  // A word card, a store, a word card, a prize wheel and a phrase card.
  loadMap("store_after_card.json");
  progress({{1, 0}});
  openMap();
  EXPECT_EQ(engine::Settings::getString("Card_GuideAni13700000000"), "guided");
  const std::vector<SeenStep> seen = playTour();
  std::vector<std::string> titles;
  for (const SeenStep& s : seen) titles.push_back(s.text.substr(0, s.text.find('\n')));
  EXPECT_EQ(titles, (std::vector<std::string>{"[size=42][color=#1ba4d1]单词魔卡[/color][/size]：",
                                              "[size=42][color=#1ba4d1]短句魔卡[/color][/size]：",
                                              "[size=42][color=#1ba4d1]钻石轮盘[/color][/size]：",
                                              "[size=42][color=#1ba4d1]奖品驿站[/color]："}));
}

TEST_F(MapGuideTest, LeavingTheMapDuringTheGuideEndsItAndItNeverComesBack) {
  loadMap("six_units.json");
  progress({{1, 0}});
  openMap();
  ASSERT_TRUE(eng().runUntil([&] { return panelShown(); }, 60));
  ModulesManager::instence().closeAll();
  ASSERT_TRUE(eng().runUntil([&] { return TaskService::Instance().task == nullptr; }, 30 * 60));
  EXPECT_FALSE(panelShown());
  openMap();
  frames(30);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(view()->IsPlay);
}

// --- The gift tips ---------------------------------------------------------

TEST_F(MapInteractTest, TheGiftTipsShowWhenFlaggedAndOnlyOnce) {
  loadMap("store_after_card.json");
  progress({{1, 0}});
  openMap();
  ViewCom::UI_StartMapLearn* ui = window()->UI_StartMapLearn;
  ui->t0->stop();
  model()->IsPlayGiftTips = true;
  view()->update();
  EXPECT_TRUE(ui->t0->playing());
  EXPECT_FALSE(model()->IsPlayGiftTips);
  ui->t0->stop();
  view()->update();
  EXPECT_FALSE(ui->t0->playing());
}

TEST_F(MapInteractTest, AGiftTipsTapLeadsToTheNextGiftStationAndOpensItASecondLater) {
  struct Case {
    const char* name;
    std::vector<Progress> records;
    int store;   // the station opened, by position; -1 for none
  };
  // Word, store, word, word, store, word.
  const Case cases[] = {
      {"the next card lies before the first station", {{1, 0}}, 1},
      {"the station itself is the next card", {{1, 3}, {2, 0}}, 1},
      {"past the first station", {{1, 3}, {2, 1}, {3, 2}, {4, 0}}, 4},
      {"no station after the next card", {{1, 3}, {2, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 0}}, -1},
      {"every open card played", {{1, 3}, {2, 1}, {3, 2}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapProfile map;
    map.id = kGrade;
    map.width = 12000;
    map.backgrounds = {"cm_1", "cm_2", "cm_3", "cm_4"};
    const MapNodeType kinds[] = {MapNodeType::Word, MapNodeType::Store, MapNodeType::Word,
                                 MapNodeType::Word, MapNodeType::Store, MapNodeType::Word};
    float x = 400;
    for (MapNodeType kind : kinds) addCard(map, kind, x += 1200);
    loadMap(map);
    progress(c.records);
    openMap();
    view()->MapMoveToTarget(card(0), false, 0);
    const std::size_t popups = stations().size();
    ViewCom::UI_StartMapLearn* ui = window()->UI_StartMapLearn;
    ui->t1->stop();

    ui->GiftTipsBtn->dispatchClick();
    EXPECT_TRUE(ui->t1->playing()) << "the tips close at once";
    frames(27);
    EXPECT_EQ(stations().size(), popups) << "not before a second";
    frames(6);
    if (c.store < 0) {
      EXPECT_EQ(stations().size(), popups);
    } else {
      ASSERT_EQ(stations().size(), popups + 1);
      EXPECT_EQ(stations().back()->m_MapNode.lock(), card(c.store).lock());
      const float shown = scroll();
      view()->MapMoveToTarget(card(c.store), false, 0);
      EXPECT_FLOAT_EQ(shown, scroll()) << "the map went to the station";
    }
    ModulesManager::instence().closeAll();
    frames(1);
  }
}

}  // namespace
