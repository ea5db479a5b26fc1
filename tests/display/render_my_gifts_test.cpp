// The received-gifts window with two shipments and the my-gifts window with
// three collected gifts, opened as the game opens them and answered by a
// loopback server that also serves the development backend's gift
// pictures: the warm page under an orange banner, each shipment a white
// card with its total in orange and its gifts (picture, dark name, orange
// count when above one) on pale rows; the my-gifts items with their
// pictures and names over the footer with the total and the orange claim
// button. Then the receive alert on each page. LOOKS_PICTURES=DIR writes
// the pictures there to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ViewComPictureTest.h"
#include "content/icons/MyGLoaderCommom.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/gift/Gift_PUI.h"
#include "hud/gift/MyReceiveGiftsUI.h"
#include "hud/gift/ReceiveAlertPopup.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/gui/UIObjectFactory.h"
#include "server/api/AppConfig.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/UI_GiftItem.h"
#include "ui/ViewCom/UI_LingQuChengGongmc.h"
#include "ui/ViewCom/UI_MyGiftItem.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kRow{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kTile{0xFF, 0xF6, 0xEC, 255};   // the gift pictures' ground

// Name and md5 are pasted in unescaped, so neither may contain a quote or a backslash. The tests
// pass a picture's file name as md5: "sticker.png" matches the reply that SetUp registers under
// /gifts/sticker.png.
std::string giftJson(int id, int count, const std::string& name, const std::string& md5) {
  return R"({"gift_id":)" + std::to_string(id) + R"(,"gift_count":)" + std::to_string(count) + R"(,"gift_name":")" +
         name + R"(","gift_md5":")" + md5 + R"("})";
}

// Serves both the gift data and the pictures from one loopback server. SetUp registers the
// pictures; each test that opens a window adds the JSON reply for it first.
class MyGiftsPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    // Has to precede the opening of any window, because the factory can only apply the extension
    // to loaders it creates afterwards.
    gui::UIObjectFactory::setLoaderExtension([] { return std::make_unique<MyGLoaderCommom>(); });
    AppConfig::Configure(server.baseUrl(), server.baseUrl() + "/gifts/", server.baseUrl() + "/store/");
    // The development backend's own gift pictures, beside this source tree's tests.
    const std::filesystem::path gifts =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools/devserver/data/gifts";
    // The folder is found from __FILE__ by stripping the file name, display and tests. Every file
    // in it is served under its own name, so a gift in the tests' JSON needs a picture of that
    // name here. A missing folder makes directory_iterator throw, which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(gifts)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      server.reply("GET", "/gifts/" + entry.path().filename().string(), 200, bytes, {{"Content-Type", "image/png"}});
    }
    UIManager::Instance();
  }
  void TearDown() override {
    // The windows are closed and one more frame runs while the server and the temporary folders
    // still exist; these members are destroyed only after TearDown.
    ModulesManager::instence().closeAll();
    frames(1);
    ViewComPictureTest::TearDown();
  }

  /// Runs until every loader under `o` that was given an address shows its picture.
  bool picturesArrive(gui::UIObject& o) {
    // True at once when no loader has an address yet, so callers first wait until the list has its
    // items. A picture that never arrives keeps the count above zero until the limit of 300 is
    // reached, and the caller's assertion fails.
    return eng().runUntil([&] { return pending(o) == 0; }, 300);
  }
  // Counts this object and everything below it, hidden children included. A loader without an
  // address is not waiting for anything and is left out; one with an address counts until it has a
  // texture.
  static int pending(gui::UIObject& o) {
    int n = 0;
    if (auto* loader = dynamic_cast<gui::UILoader*>(&o); loader && !loader->url().empty() && !loader->texture())
      ++n;
    if (auto* c = dynamic_cast<gui::UIComponent*>(&o))
      for (gui::UIObject* child : c->children()) n += pending(*child);
    return n;
  }

  TempFolder data;
  TempFolder temporary;
  LoopbackServer server;
};

TEST_F(MyGiftsPicture, ReceivedGiftsWithTwoShipments) {
  // Registered before the window opens, so that the answer is ready when it asks. The totals are
  // written by hand and agree with the gifts: 1 + 2 + 1 = 4 in the first shipment and 3 in the
  // second.
  server.reply("GET", "/api/v1/gift_receive", 200,
               R"({"code":200,"msg":"ok","data":{"count":2,"data_list":[)"
               R"({"address_id":1,"gift_count":4,"collection_gift":[)" +
                   giftJson(3, 1, "贴纸", "sticker.png") + "," + giftJson(4, 2, "彩色铅笔", "color_pencils.png") +
                   "," + giftJson(5, 1, "绘本", "picture_book.png") +
                   R"(]},{"address_id":1,"gift_count":3,"collection_gift":[)" +
                   giftJson(6, 3, "小熊玩偶", "teddy_bear.png") + "]}]}}");
  ModulesManager::instence().open<MyReceiveGiftsUI>();
  auto* ui = ModulesManager::instence().getModule<MyReceiveGiftsUI>()->UI_MyReceiveGifts;
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(eng().runUntil([&] { return ui->ReceiveGifts->Gifts->numItems() == 2; }, 300));
  ASSERT_TRUE(picturesArrive(*ui));
  shoot("my-gifts-1-received");

  EXPECT_LT(colorDistance(at(*ui->getChild("banner"), 0.5f, 0.9f), kPrimary), 20) << "the banner";
  gui::UIList& rows = *ui->ReceiveGifts->Gifts;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // A row's item index need not be its child index in the list, hence the conversion before
    // getChildAt.
    auto* row = dynamic_cast<ViewCom::UI_LingQuChengGongmc*>(rows.getChildAt(rows.itemIndexToChildIndex(i)));
    ASSERT_NE(row, nullptr);
    // Taken close to the row's edge, where the card's own ground is expected and not its texts or
    // gift rows.
    EXPECT_EQ(at(*row, 0.02f, 0.5f), kWhite) << "a white card";
    EXPECT_GE(inked(*row->Num, kPrimary, 40), 150) << "its total in orange";
    // Only the first gift of each shipment is examined: the sticker in row 0 and the teddy bear in
    // row 1.
    auto* first = dynamic_cast<ViewCom::UI_GiftItem*>(row->Gifts->getChildAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_LT(colorDistance(at(*first, 0.5f, 0.1f), kRow), 20) << "a pale gift row";
    EXPECT_GE(inked(*first->Title, kText, 40), 150) << "the gift's dark name";
    // Probes the picture's ground near its side, which tells a loaded picture from the pale row
    // behind it without depending on what is drawn in the middle.
    EXPECT_LT(colorDistance(at(*first->Loader, 0.1f, 0.5f), kTile), 30) << "its picture";
  }
}

TEST_F(MyGiftsPicture, MyGiftsWithThreeItemsAndTheReceiveAlert) {
  server.reply("GET", "/api/v1/gift_collection", 200,
               R"({"code":200,"msg":"ok","data":{"data_list":[)" + giftJson(3, 2, "贴纸", "sticker.png") + "," +
                   giftJson(5, 1, "绘本", "picture_book.png") + "," + giftJson(6, 2, "小熊玩偶", "teddy_bear.png") +
                   "]}}");
  ModulesManager::instence().open<Gift_PUI>();
  auto* ui = ModulesManager::instence().getModule<Gift_PUI>()->UI_Gift_P;
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(eng().runUntil([&] { return ui->Gifts->numItems() == 3; }, 300));
  ASSERT_TRUE(picturesArrive(*ui));
  shoot("my-gifts-2-mine");
  // The reply carries no total, so 5 has to come from adding up the gift counts: 2 + 1 + 2.
  EXPECT_EQ(ui->GiftNum->text(), "5");
  EXPECT_GE(inked(*ui->GiftNum, kPrimary, 40), 150) << "the total in orange";
  EXPECT_LT(colorDistance(at(*ui->GetBtn, 0.5f, 0.1f), kPrimary), 20) << "the orange claim button";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* item = dynamic_cast<ViewCom::UI_MyGiftItem*>(ui->Gifts->getChildAt(i));
    ASSERT_NE(item, nullptr);
    EXPECT_GE(inked(*item->title, kText, 40), 150) << "the gift's name";
    EXPECT_LT(colorDistance(at(*item->Icons->Loader, 0.05f, 0.5f), kTile), 30) << "its picture";
  }
  // Clears the gifts window away first, so that the alert pictures below do not have it behind
  // them.
  ModulesManager::instence().closeAll();
  frames(1);

  // Types 0 and 1 show the Done button, while type 2 hides it and is checked for BuyBtn instead.
  // The pictures continue the numbering: type 0 gives my-gifts-3-alert and type 2 gives
  // my-gifts-5-alert.
  for (int type = 0; type < 3; ++type) {
    SCOPED_TRACE(type);
    ReceiveAlertPopup* popup = ReceiveAlertPopup::Show(type);
    ASSERT_NE(popup, nullptr);
    shoot("my-gifts-" + std::to_string(3 + type) + "-alert");
    // A reference into the popup, so it is used only before the Close call at the end of the
    // round.
    ViewCom::UI_ReceiveAlert& alert = *popup->ReceiveAlert;
    EXPECT_EQ(at(*alert.getChild("card"), 0.05f, 0.5f), kWhite) << "the white card";
    if (type < 2) {
      EXPECT_TRUE(alert.Done->visible());
      EXPECT_LT(colorDistance(at(*alert.Done, 0.5f, 0.1f), kPrimary), 20);
    } else {
      EXPECT_FALSE(alert.Done->visible());
      EXPECT_LT(colorDistance(at(*alert.BuyBtn, 0.5f, 0.1f), kPrimary), 20);
    }
    popup->Close();
    // Gives the closed popup a frame before the next type is shown.
    frames(1);
  }
}

}  // namespace
