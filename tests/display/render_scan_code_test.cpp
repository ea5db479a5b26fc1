// The scan window drawn off screen: on the wide stage (a scan started from
// the quick game) the camera's picture (a QR code on white) covers the
// whole stage under the viewfinder frame and the round white close button
// at the top left; on the tall stage (the hub's scan) the same picture,
// turned a quarter, covers it too (drawn as tiles: one pair of turned
// triangles this large once read outside the picture's memory).
// LOOKS_PICTURES=DIR writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include <memory>

#include "ViewComPictureTest.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsFile.h"
#include "platform/engine/DeviceCamera.h"
#include "platform/engine/Screen.h"
#include "server/scan/QRCodeMgr.h"
#include "server/scan/ScanCodeUI.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kBlack{0, 0, 0, 255};

/// A stage of one orientation and the scan window opened on a camera picture.
class ScanCodeStage : public ViewComPictureTest {
 protected:
  void setUpStage(engine::ScreenOrientation orientation, int width, int height) {
    ViewComPictureTest::SetUp();
    eng().screen().requestOrientation(orientation);
    frames(10);
    root().setContentScaleFactor(width, height);
    openCanvas(width, height);
    rect(0, 0, width, height, kScene);
    UIManager::Instance();
  }
  /// A camera picture wider than high, as a phone's camera gives it: the code on a white ground at its middle.
  static ScanCodeUI* openOnCameraPicture() {
    constexpr int kWidth = 640, kHeight = 360;
    std::vector<engine::Color32> pixels(kWidth * kHeight, kWhite);
    const std::vector<engine::Color32> code = Utils::Encode("https://cards.example/nntcGF?code=vesk1w10101", 300, 300);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) pixels[(y + 30) * kWidth + x + 170] = code[y * 300 + x];
    auto frames = std::make_shared<engine::QueuedFrames>();
    frames->push(engine::CameraFrame{kWidth, kHeight, pixels});
    engine::DeviceCamera::removeAllDevices();
    engine::DeviceCamera::addDevice("test camera", frames);
    ModulesManager::instence().open<ScanCodeUI>();
    return ModulesManager::instence().getModule<ScanCodeUI>();
  }
};

class ScanCodePicture : public ScanCodeStage {
 protected:
  void SetUp() override { setUpStage(engine::ScreenOrientation::LandscapeLeft, 1920, 1080); }
};

TEST_F(ScanCodePicture, TheCameraPictureCoversTheStageUnderTheViewfinderAndTheCloseButton) {
  ScanCodeUI* window = openOnCameraPicture();
  ASSERT_TRUE(window && window->UI_ScanCode && window->UI_ScanCode->Close);
  draw();
  writePicture("scan_code_landscape");

  // The picture's white ground reaches every corner of the stage (nothing of the scene under it shows).
  for (const auto& [x, y] : {std::pair{400, 20}, std::pair{1900, 20}, std::pair{20, 1060}, std::pair{1900, 1060}})
    EXPECT_LT(colorDistance(px(x, y), kWhite), 30) << x << "," << y;
  // The code's dark modules in the middle of the stage.
  int dark = 0;
  for (int y = 240; y < 840; y += 4)
    for (int x = 660; x < 1260; x += 4) dark += colorDistance(px(x, y), kBlack) < 60;
  EXPECT_GT(dark, 2000) << "the code shows inside the viewfinder";
  // The close button: its white face around the orange icon.
  const ViewCom::UI_ScanCode& ui = *window->UI_ScanCode;
  EXPECT_LT(colorDistance(at(*ui.Close, 0.5f, 0.1f), kWhite), 30);
  EXPECT_GE(inked(*ui.Close, engine::Color32{0xE8, 0x67, 0x1C, 255}), 200) << "the close icon";
  ModulesManager::instence().close<ScanCodeUI>(true);
}

// The hub's scan window: the same camera picture turned a quarter to stand upright on the tall stage.
class ScanCodePortraitPicture : public ScanCodeStage {
 protected:
  void SetUp() override { setUpStage(engine::ScreenOrientation::Portrait, 1080, 1920); }
};

TEST_F(ScanCodePortraitPicture, TheTurnedCameraPictureCoversTheTallStage) {
  ScanCodeUI* window = openOnCameraPicture();
  ASSERT_TRUE(window && window->UI_ScanCode);
  draw();
  draw();
  writePicture("scan_code_portrait");
  for (const auto& [x, y] : {std::pair{400, 300}, std::pair{1060, 300}, std::pair{20, 1900}, std::pair{1060, 1900}})
    EXPECT_LT(colorDistance(px(x, y), kWhite), 30) << x << "," << y;
  ModulesManager::instence().close<ScanCodeUI>(true);
}

}  // namespace
