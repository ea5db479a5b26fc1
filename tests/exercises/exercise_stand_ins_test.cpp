// The exercise stand-ins as the HUD reaches them: the stand-in card
// command's recorded calls beside what the built word card topic keeps,
// and the card windows, each opened and closed by its own type. (The
// result screens are built: tests/exercises/win_or_lose_test.cpp.)

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/CoursewareData.h"
#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "exercises/SceneCardCmd.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/QAndACardUI.h"
#include "exercises/RolePlayUI.h"
#include "exercises/SceneCardUI.h"
#include "exercises/SentenceFollowReadUI.h"
#include "exercises/ShortSentenceCardUI.h"
#include "exercises/WordCardTopicCmd.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/WordFollowReadUI.h"
#include "framework/module/ModulesManager.h"
#include "framework/module/StandInCalls.h"
#include "framework/ui/UIManager.h"
#include "hud/popups/GiftPopup.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Dispatcher.h"
#include "server/api/AppConfig.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/compass/CompassCmd.h"
#include "world/compass/CompassUI.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kMoneyPath = "/api/v1/user/diamond_gold";

class ExerciseStandInTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);   // the gift station's component
    ViewCom::ViewComBinder::BindAll();
    AppConfig::Configure(server.baseUrl(), "", "");
    server.reply("PUT", kMoneyPath, 200, R"({"code":200,"msg":"ok","data":{"gold":0,"diamond":4}})");
  }

  /// Runs until every upload sent so far has been answered and handled.
  void settleUploads() {
    ASSERT_TRUE(eng().runUntil([] { return core::Dispatcher::main().outstandingWork() == 0; }, 100000, 20s));
    frames(2);
  }

  std::vector<std::string> uploads() {
    std::vector<std::string> out;
    for (const auto& r : server.requests())
      if (r.path == kMoneyPath) out.push_back(r.body);
    return out;
  }

  LoopbackServer server;
};

TEST_F(ExerciseStandInTest, TheStandInCommandRecordsItsCallsAndTheWordCardTopicKeepsWhatItIsGiven) {
  auto word = ShareRecord(WordData{});
  word->en = "apple";
  ContentRef<WordData> gone = ShareRecord(WordData{});

  WordCardTopicCmd::inst().SetDecreaseLife(2.5f, 10);
  QAndACardCmd::inst().SetDecreaseLife(2.5f, 10);
  WordCardTopicCmd::inst().SetCounter(3);
  WordCardTopicCmd::inst().FillBlankInit(word);
  WordCardTopicModel* topic = WordCardTopicCmd::inst().model();
  EXPECT_EQ(topic->CardDataBase.lock(), word);
  WordCardTopicCmd::inst().FillBlankTips(gone);

  EXPECT_TRUE(StandInCalls::sequence().empty());
  EXPECT_FLOAT_EQ(QAndACardCmd::inst().model()->CurrentLife, 2.5f);
  EXPECT_FLOAT_EQ(QAndACardCmd::inst().model()->TotalLife, 10);
  // The word card topic is built: with no window its model keeps the calls' values.
  EXPECT_FLOAT_EQ(topic->CurrentLife, 2.5f);
  EXPECT_FLOAT_EQ(topic->TotalLife, 10);
  EXPECT_EQ(topic->Counter, 3);
  EXPECT_TRUE(topic->CardDataBase.expired()) << "the last word given, whose record is gone";
}

TEST_F(ExerciseStandInTest, EachCardWindowOpensAndClosesByItsOwnType) {
  const std::vector<ModuleType> windows = {
      ModuleType::of<SentenceFollowReadUI>(), ModuleType::of<ShortSentenceCardUI>(), ModuleType::of<SceneCardUI>(),
      ModuleType::of<WordFollowReadUI>(),     ModuleType::of<QAndACardUI>(),         ModuleType::of<WordCardTopicUI>(),
      ModuleType::of<RolePlayUI>(),          ModuleType::of<CompassUI>(),
  };
  auto& modules = ModulesManager::instence();
  for (const auto& type : windows) modules.open(type);
  for (std::size_t closed = 0; closed < windows.size(); ++closed) {
    modules.close(windows[closed], true);
    for (std::size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(modules.isOpen(windows[i]), i > closed) << windows[i].name;
  }
}

TEST_F(ExerciseStandInTest, TheCardStartStandInsRecordTheCardAndItsContent) {
  auto card = ShareRecord(MapNode{});
  card->index = 4;
  ContentRef<MapNode> gone = ShareRecord(MapNode{});
  auto word = ShareRecord(WordData{});
  word->en = "apple";
  auto courseware = ShareRecord(CoursewareData{});
  courseware->en = "At the zoo";
  auto wheel = ShareRecord(MapNodeContentTurntable{});
  wheel->tid = "w7";

  // The prize wheel is built: its command keeps the card, the wheel and the spins made (at most
  // TotalCount), and records nothing.
  const std::size_t beforeWheel = StandInCalls::sequence().size();
  CompassCmd::inst().SetEnLevelVoCmd(card, wheel, 2);
  EXPECT_EQ(CompassCmd::inst().model()->CurrentCard.lock(), card);
  EXPECT_EQ(CompassCmd::inst().model()->CurrentCardContent.lock(), wheel);
  EXPECT_EQ(CompassCmd::inst().model()->PlayedCount, 2);
  CompassCmd::inst().SetEnLevelVoCmd(gone, {}, 5);
  EXPECT_EQ(CompassCmd::inst().model()->PlayedCount, CompassCmd::TotalCount);
  EXPECT_EQ(StandInCalls::sequence().size(), beforeWheel);
  // The gift station is built: it records nothing.
  const std::size_t beforeStation = StandInCalls::sequence().size();
  GiftPopup* station = GiftPopup::Show(card);
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(station->m_MapNode.lock(), card);
  EXPECT_EQ(StandInCalls::sequence().size(), beforeStation);

  // The scene card is built: its command keeps the card and its courseware, and records nothing.
  const std::size_t before = StandInCalls::sequence().size();
  SceneCardCmd::inst().SetEnLevelVoCmd(card, courseware);
  EXPECT_EQ(StandInCalls::sequence().size(), before);
  EXPECT_EQ(SceneCardCmd::inst().model()->CurrentCard.lock(), card);
  EXPECT_EQ(SceneCardCmd::inst().model()->CurrentCourse.lock(), courseware);
}

TEST_F(ExerciseStandInTest, TheGiftStationStandsOnTheUiLayerUntilClosed) {
  auto store = ShareRecord(MapNode{});
  store->type = MapNodeType::Store;
  GiftPopup* popup = GiftPopup::Show(store);
  ASSERT_NE(popup, nullptr);
  core::WeakRef<GiftPopup> alive(popup);
  gui::UIComponent* layer = UIManager::Instance().ui;
  ASSERT_EQ(layer->numChildren(), 1);
  EXPECT_EQ(layer->getChildAt(0), popup->UI_GiftPopup);
  EXPECT_EQ(popup->m_MapNode.lock(), store);

  popup->close();
  popup->close();   // a second close (a double tap) finds it gone
  EXPECT_EQ(layer->numChildren(), 0);
  frames(2);
  EXPECT_FALSE(alive.get()) << "freed with its pane";
}

}  // namespace
