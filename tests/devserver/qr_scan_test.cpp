// The magic-card scanner end to end against the development backend in
// this process: the camera is a picture file (GAME_CAMERA_PICTURE) of the
// QR code printed on the sample card "1w10101". The child taps the home
// hub's scan button; the scan window reads the code from the camera, goes,
// and the magic-card scene loads with the card's word games started and
// the quick-game window open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MapWalkFixture.h"
#include "exercises/QuickGameUI.h"
#include "exercises/magiccard/MagicCardMgr.h"
#include "exercises/magiccard/games/MagicCardGameBase.h"
#include "framework/utils/UtilsFile.h"
#include "platform/engine/DeviceCamera.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Screen.h"
#include "server/scan/QRCodeMgr.h"
#include "server/scan/ScanCodeUI.h"
#include "server/version/UpdateResMgr.h"
#include "support/TempFolder.h"
#include "world/map/MapUI.h"

namespace {

using namespace devtest;

constexpr const char* kCard = "1w10101";   // the sample table's first printed card: a word card
constexpr int kSide = 480;

class QrScanOnBackend : public MapWalkOnBackend {
 protected:
  QrScanOnBackend() : MapWalkOnBackend(49) {}

  void SetUp() override {
    MapWalkOnBackend::SetUp();
    if (HasFatalFailure()) return;
    // The card's link as the card export prints it, drawn as a photo of the card would show it.
    engine::Texture picture;
    picture.width = kSide;
    picture.height = kSide;
    picture.pixels.resize(static_cast<std::size_t>(kSide) * kSide * 4);
    picture.setPixels32(Utils::Encode(std::string("https://cards.example/nntcGF?code=vesk") + kCard, kSide, kSide));
    const std::vector<std::uint8_t> png = engine::ImageCodec::encodePNG(picture);
    path = pictures.path() + "/card.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    ::setenv("GAME_CAMERA_PICTURE", path.c_str(), 1);
    engine::DeviceCamera::useDefaultDevices();
  }
  void TearDown() override {
    ::unsetenv("GAME_CAMERA_PICTURE");
    MapWalkOnBackend::TearDown();
  }

  TempFolder pictures;
  std::string path;
};

TEST_F(QrScanOnBackend, TheHubsScanButtonReadsTheCardAndOpensItsGamesInTheMagicCardScene) {
  ASSERT_EQ(engine::DeviceCamera::devices(), std::vector<std::string>{engine::DeviceCamera::kDefaultDevice});
  signInHavingWonTheCardsBefore(1, 1);
  if (HasFatalFailure()) return;

  // --- The home hub, once its resource check is over (its popup would lie over the buttons).
  MapUI* hub = openHub();
  ASSERT_TRUE(hub && hub->UI_Map && hub->UI_Map->ScanBtn);
  ASSERT_TRUE(tapped(*hub->UI_Map->ScanBtn)) << "the scan button takes the child's tap";

  // --- The scan window shows the camera's picture, turned for the portrait hub.
  ASSERT_TRUE(modules().isOpen<ScanCodeUI>());
  ScanCodeUI* scan = modules().getModule<ScanCodeUI>();
  ASSERT_TRUE(scan->UI_ScanCode && scan->UI_ScanCode->Camera);
  ASSERT_NE(scan->UI_ScanCode->Camera->texture(), nullptr);
  EXPECT_EQ(scan->UI_ScanCode->Camera->texture()->native->width, kSide);
  EXPECT_FLOAT_EQ(scan->UI_ScanCode->Camera->rotation(), 90);

  // --- Read: the window goes, the hub with it; the MagicCard scene in landscape and the quick game.
  ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<QuickGameUI>(); }, 30 * 30));
  EXPECT_EQ(modules().getModule<ScanCodeUI>(), nullptr);
  EXPECT_EQ(modules().getModule<MapUI>(), nullptr);
  EXPECT_FALSE(QRCodeMgr::Instance().Decoding);
  EXPECT_EQ(engine::Screen::current().orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_GT(eng().screen().width(), eng().screen().height());
  MagicCardMgr* m = eng().findObjectOfType<MagicCardMgr>();
  ASSERT_NE(m, nullptr) << "the MagicCard scene";
  ASSERT_TRUE(eng().runUntil([&] { return m->mcData != nullptr; }, 30 * 30)) << "the card was not recognised";
  EXPECT_EQ(m->mcData->id, kCard);
  EXPECT_TRUE(m->isWordGame);
  ASSERT_TRUE(eng().runUntil([&] { return m->gameInstance != nullptr; }, 30 * 10));
  EXPECT_EQ(m->gameInstance->gameType(), GameType::WordFollowRead) << "the card's first game";
  EXPECT_TRUE(modules().isOpen<QuickGameUI>());
  EXPECT_TRUE(log.contains(std::string("OnComplete result: https://cards.example/nntcGF?code=vesk") + kCard + " " +
                           kCard));
}

}  // namespace
