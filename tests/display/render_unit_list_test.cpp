// The unit list drawn off screen in landscape as its window builds it
// against a loopback server: a header per unit, the card rows of each kind
// with their numbers, the open cards without the lock cover and with the
// stars of their records, the first card to play marked, the locked ones
// covered. LOOKS_PICTURES=DIR writes the picture there to be looked at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewComPictureTest.h"
#include "content/ContentRecordJson.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "framework/module/ModulesManager.h"
#include "missions/StartToLearnUI.h"
#include "missions/StartToLearnView.h"
#include "platform/engine/AppEnvironment.h"
#include "server/api/AppConfig.h"
#include "support/LoopbackServer.h"
#include "support/PackageBuilder.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/UI_DanCiKa.h"
#include "ui/ViewCom/UI_DuanJuKa.h"
#include "ui/ViewCom/UI_QingJingKa.h"
#include "ui/ViewCom/UI_Uniyt.h"
#include "ui/ViewCom/UI_WenDaKa.h"

namespace {

constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kGold{0xFF, 0xB3, 0x00, 255};
constexpr engine::Color32 kWhite{0xFF, 0xFF, 0xFF, 255};
constexpr const char* kProgressPath = "/api/v1/course_progress";

// Appends one node and numbers it from the list's size. The size is read after emplace_back, so
// counting starts at 1: the first card gets id 30001, index 1 and x 200, the fourth id 30004,
// index 4 and x 800. The order of the calls is therefore the order of the cards.
MapNode& card(MapProfile& map, MapNodeType type, int unit, std::unique_ptr<MapNodeContentBase> content) {
  MapNode& node = map.nodes.emplace_back();
  node.type = type;
  node.unit = unit;
  node.id = 30000 + static_cast<int>(map.nodes.size());
  node.index = static_cast<int>(map.nodes.size());
  node.pos = {200.0f * static_cast<float>(map.nodes.size()), 700};
  node.content = std::move(content);
  return node;
}

// Works for any content type whose data has en and ch. It returns the base pointer, so ownership
// can move straight into the node through card().
template <class Content>
std::unique_ptr<MapNodeContentBase> with(const std::string& en, const std::string& ch) {
  auto content = std::make_unique<Content>();
  content->data.en = en;
  content->data.ch = ch;
  return content;
}

// SetUp serves a map of four cards in two units and loads it. The progress records are left to
// each test, since they decide which cards are open.
class UnitListPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    // Stage and canvas have the same size, so one stage point is one pixel.
    root().setContentScaleFactor(1920, 1080);
    openCanvas(1920, 1080);
    // The folders and the server address have to be set before InitCard below, which loads the map
    // through them.
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    AppConfig::Configure(server.baseUrl(), "", server.baseUrl() + "/store/");
    MapProfile map;
    map.id = 10;
    map.width = 3000;
    map.backgrounds = {"cm_1"};
    card(map, MapNodeType::Word, 1, with<MapNodeContentWord>("run", "跑"));
    card(map, MapNodeType::Phrase, 1, with<MapNodeContentPhrase>("How are you?", "你好吗？"));
    card(map, MapNodeType::Scene, 1, with<MapNodeContentCourseware>("Lesson 4", ""));
    card(map, MapNodeType::QA, 2, with<MapNodeContentWord>("egg", "鸡蛋"));
    // The path has to agree with the rest of the setup: /store/ is the base given to Configure,
    // and map10 is the map that InitCard(10) asks for.
    server.reply("GET", "/store/android2018/map104001/map10.ab", 200,
                 PackageBuilder().add("map10", "data", "map.json", ContentRecordJson::MapProfileToText(map), "MapProfile")
                     .build(),
                 {{"Content-Type", "application/octet-stream"}});
    // The answer comes through a callback, so the engine is run until it arrives. The callback
    // ignores its result; whether the load worked is judged by MapData() alone.
    bool answered = false;
    KnowledgeLibrary::InitCard(10, [&](bool) { answered = true; });
    ASSERT_TRUE(eng().runUntil([&] { return answered; }));
    ASSERT_NE(KnowledgeLibrary::MapData(), nullptr);
  }
  void TearDown() override {
    ModulesManager::instence().closeAll();
    ViewComPictureTest::TearDown();
  }

  // List indices count headers as well as cards. A row that has no child at the moment gives null,
  // which the casts in the test pass on to their ASSERT_NE.
  gui::UIObject* row(StartToLearnUI& window, int index) {
    gui::UIList* list = window.UI_StartToLearn->Courses;
    const int child = list->itemIndexToChildIndex(index);
    return child < 0 ? nullptr : list->getChildAt(child);
  }

  TempFolder data;
  TempFolder temporary;
  LoopbackServer server;
};

TEST_F(UnitListPicture, OpenCardsShowTheirStarsAndLockedOnesAreCovered) {
  // Card 1 holds three stars' worth; card 2 is open without stars (the next to play); 3 and 4 are locked.
  server.reply("GET", kProgressPath, 200,
               R"({"code":200,"msg":"m","data":[)"
               R"({"id":1,"app_user_id":7,"grade":10,"card":1,"total_star":8},)"
               R"({"id":2,"app_user_id":7,"grade":10,"card":2,"total_star":0}]})");
  ModulesManager::instence().open<StartToLearnUI>();
  auto* window = ModulesManager::instence().getModule<StartToLearnUI>();
  ASSERT_TRUE(window && window->UI_StartToLearn);
  // Six rows are two headers and four cards: row 0 heads unit 1, rows 1 to 3 are its cards, row 4
  // heads unit 2 and row 5 is card 4.
  ASSERT_TRUE(eng().runUntil([&] { return window->UI_StartToLearn->Courses->numItems() == 6; }, 30 * 30));
  frames(3);
  draw();
  ASSERT_EQ(renderer().fontError(), "");
  writePicture("unit-list");

  auto* header = dynamic_cast<ViewCom::UI_Uniyt*>(row(*window, 0));
  ASSERT_NE(header, nullptr);
  EXPECT_GE(inked(*header->Txt, kPrimary), 100) << "the unit's number";

  auto* word = dynamic_cast<ViewCom::UI_DanCiKa*>(row(*window, 1));
  ASSERT_NE(word, nullptr);
  EXPECT_GE(inked(*word->Group->EN, kText), 100) << "the word";
  EXPECT_GE(inked(*word->Group->Num, kWhite), 60) << "its number";
  EXPECT_GE(inked(*word->Group, kGold, 40), 300) << "three stars";

  // The open face beside the small one: the sentence and the start button.
  auto* phrase = dynamic_cast<ViewCom::UI_DuanJuKa*>(row(*window, 2));
  ASSERT_NE(phrase, nullptr);
  EXPECT_GE(inked(*phrase->Card->EN, kText), 100) << "the sentence";
  EXPECT_GE(inked(*phrase->Card->Start, kPrimary), 1000) << "its start button";

  auto* scene = dynamic_cast<ViewCom::UI_QingJingKa*>(row(*window, 3));
  ASSERT_NE(scene, nullptr);
  // Samples one point near the foot of the face. All three channels must be below 200, so white or
  // the primary orange (red 232) does not count as covered, while dark text at that point would.
  const auto covered = [&](gui::UIComponent& face) {
    const engine::Color32 c = at(face, 0.5f, 0.9f);
    return c.r < 200 && c.g < 200 && c.b < 200;
  };
  EXPECT_TRUE(covered(*scene->Group)) << "a locked card is covered";
  EXPECT_FALSE(covered(*word->Group)) << "an open card is not";
  // The QA node carries word content, yet its row is the QA one: the row's class follows the
  // node's type.
  auto* qa = dynamic_cast<ViewCom::UI_WenDaKa*>(row(*window, 5));
  ASSERT_NE(qa, nullptr);
  EXPECT_TRUE(covered(*qa->Group));
}

}  // namespace
