// A tap on the replay map: a locked card alerts, a store or turntable has
// nothing to replay, an open card opens the voice replay window on it and
// becomes the card marked and stored as last opened.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapVoiceReplayFixture.h"
#include "exercises/VoiceReplayCmd.h"
#include "exercises/VoiceReplayUI.h"
#include "platform/engine/Settings.h"

namespace course_map_test {
namespace {

using MapVoiceReplayClickTest = MapVoiceReplayFixture;

TEST_F(MapVoiceReplayClickTest, ATapOpensTheReplayOnlyForAnOpenCardWithSomethingToReplay) {
  struct Case {
    const char* name;
    // Counted from 0, while progress records count cards from 1: position 4 is the phrase, card 5.
    int position;
    std::vector<std::string> alerts;
    bool nothingLogged;   // the error line "该关卡没有数据"
    bool opens;
  };
  const Case cases[] = {
      {"locked word", 1, {"卡片还未解锁"}, false, false},
      {"open store", 2, {}, true, false},
      {"open turntable", 3, {}, true, false},
      {"locked store", 5, {"卡片还未解锁"}, false, false},
      {"open phrase", 4, {}, false, true},
      {"open word", 0, {}, false, true},
  };
  MapProfile map;
  map.id = kGrade;
  map.width = 4000;
  map.backgrounds = {"cm_1", "cm_2"};
  addCard(map, MapNodeType::Word, 200);
  addCard(map, MapNodeType::Word, 400);
  addCard(map, MapNodeType::Store, 600);
  addCard(map, MapNodeType::Turntable, 800);
  addCard(map, MapNodeType::Phrase, 1000);
  addCard(map, MapNodeType::Store, 1200);
  loadMap(map);
  // Cards 2 and 6 get no record and so stay locked, which makes positions 1 and 5 the locked word
  // and the locked store. Card 4's turntable is open.
  progress({{1, 3}, {3, 0}, {4, 1}, {5, 2}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModulesManager::instence().closeAll();
    // An alert left from the case before would be counted among this tap's alerts.
    for (ViewCom::UI_Alert* alert : alertViews()) alert->Done->dispatchClick();
    frames(1);
    // No case that opens a replay taps position 3, so a stored index or mark that moves can only
    // come from the tap.
    engine::Settings::setInt("10_last_select_card_index", 3);
    openReplay();
    ASSERT_EQ(highlighted(), 3);
    // Cleared after the map is open, so that only lines logged by the tap count.
    log.clear();
    ViewCom::UI_gkbtn* b = replayButton(static_cast<std::size_t>(c.position));
    ASSERT_NE(b, nullptr);
    b->dispatchClick();
    frames(2);

    EXPECT_EQ(alerts(), c.alerts);
    bool logged = false;
    for (const std::string& line : log.texts(core::LogLevel::Error)) logged |= line == "该关卡没有数据";
    EXPECT_EQ(logged, c.nothingLogged);
    EXPECT_EQ(ModulesManager::instence().isOpen<VoiceReplayUI>(), c.opens);
    ContentRef<MapNode> card = replayModel()->Cards[c.position];
    // Compared with c.opens in both directions: a tap that opens nothing must not make its card
    // the current one either.
    EXPECT_EQ(VoiceReplayCmd::inst().model()->CurMapNodeVo.lock() == card.lock(), c.opens) << "SetData with the card";
    // For the open turntable the tapped card is also the stored one, position 3, yet CurrentCard
    // must not be it: the stored index marks a card without making it current.
    EXPECT_EQ(replayView()->CurrentCard.lock() == card.lock(), c.opens);
    EXPECT_EQ(replayModel()->LastCardIndex(), c.opens ? c.position : 3);
    EXPECT_EQ(highlighted(), c.opens ? c.position : 3);
    EXPECT_TRUE(ModulesManager::instence().isOpen<MapVoiceReplayUI>()) << "the map stays under the replay";
  }
}

}  // namespace
}  // namespace course_map_test
