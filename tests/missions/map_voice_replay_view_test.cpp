// The replay map in landscape on a loopback server: where its state marks
// and word pictures differ from the course map's, the card last opened here
// (its stored position, its mark, the scroll to it), the progress load with
// its unlock of card 1 and its failures, and the way back to the hub.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapVoiceReplayFixture.h"
#include "content/PartOfSpeechType.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/ui/UIPoolService.h"
#include "platform/core/Format.h"
#include "platform/engine/Settings.h"
#include "server/api/NetDefine.h"
#include "world/map/MapUI.h"

namespace course_map_test {
namespace {

// The leading 10 is the grade, so each grade keeps its own place. The value is a position counted
// from 0, and the course map uses a different key, 10_last_card_index.
constexpr const char* kLastKey = "10_last_select_card_index";

class MapVoiceReplayViewTest : public MapVoiceReplayFixture {
 protected:
  /// A map of far-apart word cards at these map x, wide enough to scroll to each.
  void loadWords(const std::vector<float>& xs) {
    // Cards are numbered in the order of xs, not from left to right: {9000, 300, 3000} puts card 1
    // furthest right.
    MapProfile map;
    map.id = kGrade;
    map.width = 14000;
    map.backgrounds = {"cm_1", "cm_2", "cm_3"};
    for (float x : xs) addCard(map, MapNodeType::Word, x);
    loadMap(map);
  }
};

// ---- marks and faces --------------------------------------------------------------

TEST_F(MapVoiceReplayViewTest, StateMarksDifferFromTheCourseMapsForStoresTurntablesAndTheHighlight) {
  // Must differ from 0, which is a real record: a card with record 0 is unlocked, a card without
  // one is locked.
  constexpr int kNoRecord = -1;
  // No row expects -3, so the value can tell the checks below to skip that mark.
  constexpr Marks kUnchecked{-3, -3};   // the course map leaves a store's highlight alone
  struct Row {
    MapNodeType type;
    int record;
    Marks replay;   // c1 = 1 + stars for every open card; gm only on the last opened card (position 0)
    Marks course;
  };
  // Each row is one card, in map order. On the replay map the state is 0 when locked, otherwise 1
  // plus the stars: record 8 gives 4, record 6 gives 3, record 3 gives 2 and record 0 gives 1.
  // With no stored card, the highlight falls on card 1 because it has a record.
  const Row rows[] = {
      {MapNodeType::Word, 8, {4, 1}, {4, 0}},            // last opened here vs. not the first without a score
      {MapNodeType::Phrase, 0, {1, 0}, {1, 1}},          // the course map highlights the first without a score
      {MapNodeType::Scene, 3, {2, 0}, {2, 0}},           // alike
      {MapNodeType::Turntable, 1, {2, 0}, {1, 1}},       // stars, no "spin left" highlight
      {MapNodeType::Turntable, 3, {2, 0}, {1, 0}},       // every spin taken: open, not received
      {MapNodeType::Turntable, kNoRecord, {0, 0}, {1, 0}},
      {MapNodeType::Store, 6, {3, 0}, kUnchecked},
      {MapNodeType::Store, kNoRecord, {0, 0}, kUnchecked},
      {MapNodeType::Challenge, kNoRecord, {0, 0}, {0, 0}},
  };
  MapProfile map;
  map.id = kGrade;
  map.width = 4000;
  map.backgrounds = {"cm_1", "cm_2", "cm_3"};
  std::vector<Progress> records;
  for (const Row& row : rows) {
    // The size is read before the card is added, so the cards stand at 150, 300 and so on up to
    // 1350, and none share a place.
    MapNode& card = addCard(map, row.type, 150.0f * static_cast<float>(map.nodes.size() + 1));
    // A card without a record is left out of the reply altogether, as sending 0 would unlock it.
    if (row.record != kNoRecord) records.push_back({card.index, row.record});
  }
  loadMap(map);
  progress(records);

  openMap();
  std::vector<Marks> course;
  // The marks are copied out now because the course map's buttons are gone once it is closed, and
  // both maps are to be compared on the same cards and records.
  for (MapNode* card : KnowledgeLibrary::MapNodeArr()) course.push_back(marksOf(*button(card->id), card->type));
  ModulesManager::instence().closeAll();

  openReplay();
  const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(core::format("card {0} (kind {1})", i + 1, static_cast<int>(row.type)));
    ASSERT_NE(replayButton(i), nullptr);
    EXPECT_EQ(nodes[i]->state, row.record == kNoRecord ? MapNodeState::Locked : MapNodeState::Unlocked);
    EXPECT_EQ(marksOf(*replayButton(i), row.type), row.replay);
    // The course map's marks are checked one by one, so that a store's row can leave both out.
    if (row.course.state != kUnchecked.state) EXPECT_EQ(course[i].state, row.course.state);
    if (row.course.highlight != kUnchecked.highlight) EXPECT_EQ(course[i].highlight, row.course.highlight);
  }
}

TEST_F(MapVoiceReplayViewTest, OnlyNounsVerbsAdjectivesAndAdverbsShowTheirOwnPicture) {
  constexpr const char* kPlaceholder = "ui://xgmqmycdukwe2cl";
  struct Row {
    PartOfSpeechType pos;
    const char* icon;
    bool own;   // the replay map shows the card's own picture
  };
  // The picture needs both a fitting part of speech and an icon path: the noun with an empty icon
  // falls back to the placeholder, and so do the group and the preposition although they have
  // icons.
  const Row rows[] = {
      {PartOfSpeechType::n, "icons/n.png", true},     {PartOfSpeechType::v, "icons/v.png", true},
      {PartOfSpeechType::adj, "icons/a.png", true},   {PartOfSpeechType::ad, "icons/d.png", true},
      {PartOfSpeechType::n, "", false},               {PartOfSpeechType::group, "icons/g.png", false},
      {PartOfSpeechType::prep, "icons/p.png", false},
  };
  MapProfile map;
  map.id = kGrade;
  map.width = 4000;
  map.backgrounds = {"cm_1"};
  std::vector<Progress> records;
  for (const Row& row : rows) {
    MapNode& card = addCard(map, MapNodeType::Word, 200.0f * static_cast<float>(map.nodes.size() + 1));
    card.icon = row.icon;
    // The cast is to a reference, so a card whose content is not a word throws here instead of
    // being changed wrongly.
    dynamic_cast<MapNodeContentWord&>(*card.content).data.pos = row.pos;
    // All cards get the same record, so they are all unlocked and only the part of speech and the
    // icon differ between them.
    records.push_back({card.index, 1});
  }
  loadMap(map);
  progress(records);
  openReplay();
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(core::format("card {0}", i + 1));
    ViewCom::UI_gkbtn* b = replayButton(i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Word->CardType->Icon->Loader->url(),
              rows[i].own ? AppConfig::ASSET_ROOT_PATH() + rows[i].icon : std::string(kPlaceholder));
  }
}

// ---- the card last opened here -------------------------------------------------------

TEST_F(MapVoiceReplayViewTest, AFirstVisitMarksAndScrollsToCardOneOnlyWhenItHasARecord) {
  struct Case {
    const char* name;
    std::vector<Progress> records;
    int marked;   // position of the highlighted card; -1: none
  };
  const Case cases[] = {
      {"card 1 played", {{1, 2}, {3, 1}}, 0},
      {"card 1 without a record", {{2, 2}, {3, 1}}, -1},
  };
  loadWords({9000, 300, 3000});   // card 1 far right, so that scrolling to it shows
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModulesManager::instence().closeAll();
    progress(c.records);
    openReplay();
    EXPECT_EQ(highlighted(), c.marked);
    if (c.marked == 0) {
      // Guards the next check: if card 1 needed no scrolling, a map that never moved would pass it
      // too.
      EXPECT_GT(scrollOnto(0), 0);
      EXPECT_NEAR(replayScroll(), scrollOnto(0), 0.5);
    } else {
      EXPECT_EQ(replayScroll(), 0) << "the map stays at its start";
    }
  }
}

TEST_F(MapVoiceReplayViewTest, TheLastOpenedCardIsStoredPerGradeMarkedAndScrolledToOnReopening) {
  loadWords({300, 1500, 2500, 6000});
  progress({{1, 2}, {2, 1}, {3, 0}, {4, 5}});
  openReplay();
  // Nothing is stored yet, so the mark starts on card 1, which has a record. The tap below
  // therefore has to move it.
  ASSERT_EQ(highlighted(), 0);
  ASSERT_GT(scrollOnto(2), 0);

  ASSERT_NE(replayButton(2), nullptr);
  replayButton(2)->dispatchClick();
  // Position 2 is card 3. Its record is 0, which still counts as unlocked, so the tap opens it and
  // stores it.
  EXPECT_EQ(engine::Settings::getInt(kLastKey, -1), 2);
  EXPECT_EQ(engine::Settings::getInt("10_last_card_index", -1), -1) << "the course map's own place stays";
  EXPECT_EQ(replayModel()->LastCardIndex(), 2);
  EXPECT_EQ(highlighted(), 2) << "the mark moves at once";
  // The rebuild after the tap settles the map on the marked card at once.
  EXPECT_NEAR(replayScroll(), scrollOnto(2), 0.5);

  // Closing the map and opening it again makes the place come from the settings, not from the
  // window that was tapped.
  ModulesManager::instence().closeAll();
  openReplay();
  EXPECT_EQ(highlighted(), 2);
  // The map jumps to the card. Without this check, a scroll caught on its way could be mistaken
  // for a settled one.
  EXPECT_FALSE(replayMap()->scrollAnimating());
  EXPECT_NEAR(replayScroll(), scrollOnto(2), 0.5);

  // Written while the map is open, so the checks below show that InitSortCards reads the stored
  // position anew.
  engine::Settings::setInt(kLastKey, 3);   // as another visit left it
  replayView()->InitSortCards();
  EXPECT_EQ(highlighted(), 3);
  EXPECT_NEAR(replayScroll(), scrollOnto(3), 0.5);
}

// ---- progress ----------------------------------------------------------------------

TEST_F(MapVoiceReplayViewTest, AGradeWithoutRecordsUnlocksCardOneAndAsksAgainWithoutALoadingPanel) {
  loadMap("six_units.json");
  // The replies are used in order: the first, without records, makes the map unlock card 1, and
  // the second shows that card with record 0.
  server.replySequence("GET", kProgressPath, {{200, progressReply({})}, {200, progressReply({{1, 0}})}});
  server.reply("POST", kProgressPath, 200, unlockReply(1));
  ModulesManager::instence().open<MapVoiceReplayUI>();
  bool loading = false;
  ASSERT_TRUE(eng().runUntil([&] {
    // Sampled on each frame, as a panel that opened and closed during the wait would not be seen
    // afterwards.
    loading |= loadingShown();
    // The second request reaches the server before its reply reaches the map, so the count alone
    // would end the wait too early. The limit of 900 frames is 30 s at 30 frames a second.
    return progressRequests() >= 2 && !replayModel()->courseProgressVos.empty();
  }, 30 * 30));
  frames(2);
  EXPECT_FALSE(loading);

  std::vector<std::string> calls;
  for (const auto& r : server.requests())
    if (r.path == kProgressPath) calls.push_back(r.method + (r.method == "GET" ? " ?" + r.query : " " + r.body));
  // Exactly three calls in this order: load, unlock, load again. A further load or a second unlock
  // would fail here.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "GET ?grade=10");
  EXPECT_NE(calls[1].find("\"card\":1"), std::string::npos) << calls[1];
  EXPECT_EQ(calls[2], "GET ?grade=10");
  EXPECT_TRUE(log.contains("GetCourseProgressRequest  10"));
  EXPECT_TRUE(log.contains("Unlock grade: 10,card: 1"));
  const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
  EXPECT_EQ(nodes[0]->state, MapNodeState::Unlocked);
  // The second reply holds card 1 only, so card 2 must stay locked.
  EXPECT_EQ(nodes[1]->state, MapNodeState::Locked);
  EXPECT_EQ(highlighted(), 0);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(MapVoiceReplayViewTest, FailedRepliesAlertAndLogAndOnlyALostProgressRequestLeadsBackToTheHub) {
  using Reply = LoopbackServer::Reply;
  struct Case {
    const char* name;
    Reply progress;
    Reply unlock;
    std::string alert;
    std::string logged;   // the start of the error line
    bool backToHub;       // closing the alert leaves the map
  };
  const std::string none = progressReply({});
  // Each request fails in three ways. A 200 reply with code 500 in its body is reported through
  // ConnectSuccessed, an HTTP error such as 503 through ConnectFailed with that status, and a
  // dropped connection through ConnectFailed with code 0 and the general network message. The
  // unlock cases answer the load with no records, since that is what makes the map send the
  // unlock.
  const Case cases[] = {
      {"progress refused", {200, progressReply({}, 500)}, {200, unlockReply(1)}, "获取课程进度失败 500",
       "[ConnectSuccessed] GetCourseProgress Unknown Error, Code 500", false},
      {"progress failed", {503, "busy"}, {200, unlockReply(1)}, "获取学习进度失败 503",
       "[ConnectFailed] GetCourseProgress code 503 msg ", true},
      {"progress unreachable", Reply::dropped(), {200, unlockReply(1)}, NetDefine::NET_ERROR_MSG,
       "[ConnectFailed] GetCourseProgress code 0 msg ", true},
      {"unlock refused", {200, none}, {200, unlockReply(1, 500)}, "更新课程进度失败 500",
       "[ConnectSuccessed] UpdateCourseProgress Unknown Error, Code 500", false},
      {"unlock failed", {200, none}, {500, "oops"}, "更新学习进度失败 500",
       "[ConnectFailed] UpdateCourseProgress code 500 msg ", false},
      {"unlock unreachable", {200, none}, Reply::dropped(), NetDefine::NET_ERROR_MSG,
       "[ConnectFailed] UpdateCourseProgress code 0 msg ", false},
  };
  loadMap("six_units.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModulesManager::instence().closeAll();
    // A round that went back to the hub leaves the screen in portrait, while the replay map is
    // tested in landscape.
    if (engine::isPortrait(engine::Screen::current().orientation())) turn(engine::ScreenOrientation::LandscapeLeft);
    // Without this, an error line from an earlier round could satisfy the check below.
    log.clear();
    server.replySequence("GET", kProgressPath, {c.progress});
    server.replySequence("POST", kProgressPath, {c.unlock});
    ModulesManager::instence().open<MapVoiceReplayUI>();
    ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }, 30 * 30));
    // The whole list is compared, so a second alert for the same failure would fail too.
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    bool logged = false;
    // rfind from position 0 matches only at the start of the line, which leaves the text after
    // "msg " free to vary.
    for (const std::string& line : log.texts(core::LogLevel::Error)) logged |= line.rfind(c.logged, 0) == 0;
    EXPECT_TRUE(logged) << c.logged;

    // The way back hangs on closing the alert, so nothing is checked about the hub before this
    // tap.
    alertViews().front()->Done->dispatchClick();
    if (c.backToHub)
      ASSERT_TRUE(eng().runUntil([&] { return ModulesManager::instence().isOpen<MapUI>(); }, 60));
    else
      frames(10);
    // In the cases that stay, 10 frames have passed since the alert closed, so a map that left by
    // mistake has had time to show it.
    EXPECT_EQ(ModulesManager::instence().isOpen<MapVoiceReplayUI>(), !c.backToHub);
    EXPECT_EQ(ModulesManager::instence().isOpen<MapUI>(), c.backToHub);
  }
}

// ---- back to the hub ------------------------------------------------------------------

TEST_F(MapVoiceReplayViewTest, BackTurnsToPortraitThenOpensTheHubAndEmptiesThePool) {
  enum class Way { Close, BackKey };
  for (Way way : {Way::Close, Way::BackKey}) {
    SCOPED_TRACE(way == Way::Close ? "Close" : "back key");
    ModulesManager::instence().closeAll();
    // The round before ended in portrait, and the turn back to portrait can be seen only when
    // starting from landscape.
    if (engine::isPortrait(engine::Screen::current().orientation())) turn(engine::ScreenOrientation::LandscapeLeft);
    loadMap("six_units.json");
    progress({{1, 9}, {2, 0}});
    openReplay();
    replayMap()->setScrollPosition({replayMap()->maxScroll().x, 0});   // buttons and tiles through the pool
    // Without something in the pool now, the check at the end that it is empty would prove
    // nothing.
    ASSERT_FALSE(UIPoolService::Instance().dictionary.empty());

    if (way == Way::Close) {
      replayWindow()->UI_StartMapLearn->Close->dispatchClick();
    } else {
      eng().input().press(engine::Key::Escape);
      // The key is held for a whole frame, so that the engine sees it down before it is released.
      frames(1);
      eng().input().release(engine::Key::Escape);
    }
    frames(1);
    EXPECT_TRUE(ModulesManager::instence().isOpen<MapVoiceReplayUI>()) << "the map stays until the screen has turned";
    // The hub opens only after the turn, so the wait is for the hub itself, with 60 frames, or 2
    // s, as the limit.
    ASSERT_TRUE(eng().runUntil([&] { return ModulesManager::instence().isOpen<MapUI>(); }, 60));
    EXPECT_LT(engine::Screen::current().width(), engine::Screen::current().height());
    EXPECT_FALSE(ModulesManager::instence().isOpen<MapVoiceReplayUI>());
    EXPECT_EQ(replayWindow(), nullptr) << "closed with destroy";
    EXPECT_TRUE(UIPoolService::Instance().dictionary.empty());
    // A callback still alive here would go on answering the back key for a map that no longer
    // exists.
    EXPECT_EQ(KeyBoardBackMgr::Instance().m_callback.aliveCount(), 0u) << "the map's back key went with it";
  }
}

}  // namespace
}  // namespace course_map_test
