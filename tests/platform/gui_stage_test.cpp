// The UI toolkit's scene side and settings: the button sound of every
// click, the UI's camera that a scene load takes unless kept, and the
// font registry.

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/FontManager.h"
#include "platform/gui/Stage.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIConfig.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"

namespace {

class GuiStageTest : public EngineTest {
 protected:
  // The runtime takes ownership and the button gets no parent, so the clicks in these tests are
  // raised by code rather than by touches.
  gui::UIButton& button() { return gui::UIRuntime::instance().adopt(std::make_unique<gui::UIButton>()); }
};

TEST_F(GuiStageTest, EveryClickPlaysTheButtonSoundOnceItIsSet) {
  gui::UIButton& b = button();
  b.dispatchClick();
  EXPECT_EQ(gui::Stage::audioSource(), nullptr) << "no sound set: a click makes no stage sound object";
  // The sound object is made on first need. Looking it up by name confirms that a silent click
  // leaves nothing behind in the scene.
  EXPECT_EQ(eng().find("Stage"), nullptr);

  auto clip = engine::AudioClip::create("btn", 1323, 1, 22050);
  gui::UIConfig::setButtonSound(clip);
  gui::UIConfig::setButtonSoundVolumeScale(0.5f);
  b.dispatchClick();
  b.dispatchClick();
  ASSERT_NE(gui::Stage::audioSource(), nullptr);
  auto voices = gui::Stage::audioSource()->voices();
  // Two clicks without a frame between them give two voices: the second does not cut off the
  // first.
  ASSERT_EQ(voices.size(), 2u) << "clicks overlap";
  EXPECT_EQ(voices[0].clip, clip);
  EXPECT_TRUE(voices[0].oneShot);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);

  b.dispose();
  b.dispatchClick();
  // The count stays at the two clicks made before the disposal.
  EXPECT_EQ(gui::Stage::audioSource()->oneShotCount(), 2) << "a disposed button is silent";
  EXPECT_TRUE(gui::Stage::audioSource()->sceneObject().survivesSceneLoads());
}

TEST_F(GuiStageTest, TheCameraGoesWithASceneLoadUnlessKept) {
  // The scene's builder is empty, so a camera found after the load can only be one that was kept
  // or one made by the stage.
  eng().scenes().registerScene("next", [] {});
  engine::Camera& first = gui::StageCamera::main();
  EXPECT_EQ(first.sceneObject().name(), "Stage Camera");
  EXPECT_FLOAT_EQ(first.depth(), 0);
  EXPECT_EQ(&gui::StageCamera::main(), &first) << "made once";
  // The depth marks this camera. A new one starts at 0 again, which shows the difference even if
  // it were to land at the same address.
  first.setDepth(10);

  eng().scenes().loadScene("next");
  frames(1);
  // This asks without creating; main() would make a new camera and hide that the old one is gone.
  EXPECT_EQ(gui::StageCamera::existing(), nullptr);
  engine::Camera& second = gui::StageCamera::main();
  EXPECT_FLOAT_EQ(second.depth(), 0) << "a new camera after the load";

  // The flag sits on the camera's scene object, so the object survives the load together with its
  // camera and the depth of 10.
  second.sceneObject().setSurvivesSceneLoads(true);
  second.setDepth(10);
  eng().scenes().loadScene("next");
  frames(1);
  ASSERT_EQ(gui::StageCamera::existing(), &second);
  EXPECT_FLOAT_EQ(second.depth(), 10);
}

// Registering an alias again replaces its font but leaves its place in the list: Alpha stays first
// and now yields A-Bold. An unknown alias gives null.
TEST_F(GuiStageTest, FontsKeepTheOrderOfFirstRegistration) {
  gui::FontManager::registerFont({"A-Regular"}, "Alpha");
  gui::FontManager::registerFont({"B-Regular"}, "Beta");
  gui::FontManager::registerFont({"A-Bold"}, "Alpha");
  EXPECT_EQ(gui::FontManager::aliases(), (std::vector<std::string>{"Alpha", "Beta"}));
  ASSERT_NE(gui::FontManager::getFont("Alpha"), nullptr);
  EXPECT_EQ(gui::FontManager::getFont("Alpha")->name, "A-Bold");
  EXPECT_EQ(gui::FontManager::getFont("Gamma"), nullptr);
}

}  // namespace
