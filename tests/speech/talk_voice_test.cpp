// The voice-line player: clips in turn, each next one a second after the
// one before ended, the callback once past the end, a Stop that silences it
// for good, and its bubble (the package's DialoguePop) kept over the target.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "framework/sound/TalkVoiceMgr.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Paths.h"
#include "platform/engine/Camera.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "speech/WavUtility.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

class TalkVoiceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The bubble's package comes from the real assets, before the clips' folder takes their place.
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    writeClip("Sounds/Dialogs/hello", 0.5);
    writeClip("Sounds/Dialogs/bye", 0.3);
    core::Paths::setAssetsRoot(assets.path());
  }
  void TearDown() override {
    core::Paths::setAssetsRoot("");
    EngineTest::TearDown();
  }

  void writeClip(const std::string& path, double seconds) {
    auto clip = engine::AudioClip::create("clip", static_cast<int>(seconds * 8000), 1, 8000);
    const std::vector<std::uint8_t> wav = WavUtility::FromAudioClip(*clip);
    assets.write(path + ".wav", std::string(wav.begin(), wav.end()));
  }

  TalkVoiceMgr& talk() { return TalkVoiceMgr::Instance(); }
  std::string playing() {
    const auto& clip = talk().m_audioSource->clip();
    return talk().m_audioSource->isPlaying() && clip ? clip->name() : "";
  }

  TempFolder assets;
};

TEST_F(TalkVoiceTest, ClipsPlayInTurnASecondApartThenTheCallbackRunsOnce) {
  int called = 0;
  talk().Begin({"Sounds/Dialogs/hello", "Sounds/Dialogs/missing", "Sounds/Dialogs/bye"}, [&] { ++called; });
  EXPECT_EQ(playing(), "hello");
  ASSERT_NE(talk().UI_DialoguePop(), nullptr);
  EXPECT_EQ(talk().UI_DialoguePop()->name(), "DialoguePop");
  EXPECT_EQ(talk().UI_DialoguePop()->parent(), UIManager::Instance().ui);

  // What sounds, frame by frame (30 a second).
  std::vector<std::string> heard;
  for (int frame = 1; frame <= 150; ++frame) {
    frames(1);
    const std::string now = playing();
    if (!now.empty() && (heard.empty() || heard.back() != now)) heard.push_back(now);
    if (frame == 30) {
      EXPECT_EQ(now, "") << "a second's pause after the first line";
    } else if (frame == 74) {
      EXPECT_EQ(now, "") << "the missing clip sounds for no time, then another pause";
    } else if (frame == 80) {
      EXPECT_EQ(now, "bye");
    }
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"hello", "bye"}));
  EXPECT_EQ(called, 1);
}

TEST_F(TalkVoiceTest, StopSilencesItWithoutTheCallbackEvenDuringThePause) {
  int called = 0;
  talk().Begin({"Sounds/Dialogs/hello", "Sounds/Dialogs/bye"}, [&] { ++called; });
  frames(20);   // the first line is over, the second waits for its second
  talk().Stop();
  EXPECT_EQ(talk().UI_DialoguePop()->parent(), nullptr);
  frames(120);
  EXPECT_EQ(playing(), "");
  EXPECT_EQ(called, 0);
}

TEST_F(TalkVoiceTest, TheBubbleStaysOverTheTargetInsideTheScreen) {
  // A camera at the origin looking along +Z with a 90 degree view on a 540 x 960 screen: at depth d the
  // view spans [-d a, d a] x [-d, d] (a = 540 / 960) of the 1080 x 1920 root.
  eng().screen().setSize(540, 960);
  auto& camera = eng().createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.addComponent<engine::Camera>().setFieldOfView(90);
  talk().Begin({"Sounds/Dialogs/hello"}, nullptr);
  ViewCom::UI_DialoguePop* bubble = talk().UI_DialoguePop();
  ASSERT_NE(bubble, nullptr);
  engine::SceneObject* target = talk().Target.get();
  ASSERT_NE(target, nullptr) << "the cube made at creation is the first target";

  const float a = 540.0f / 960.0f;
  const glm::vec3 left{(100.0f / 1080 * 2 - 1) * 100 * a, 0, 100};   // root (100, 960)
  target->transform().setPosition(left);
  frames(1);
  EXPECT_NEAR(bubble->x(), 100, 0.5);
  EXPECT_NEAR(bubble->y(), 960, 0.5);
  EXPECT_NEAR(bubble->scaleX(), 1 - glm::length(left) / 10000, 1e-5) << "scaled by its distance of 10000";
  EXPECT_TRUE(bubble->visible());

  // Straight ahead, its 640 units would stick out on the right: pushed back inside the screen.
  target->transform().setPosition({0, 0, 100});
  frames(1);
  EXPECT_NEAR(bubble->x(), gui::UIRoot::inst().width() - bubble->width() * bubble->scaleX(), 0.5);

  // Once the target is gone the bubble stays where it was.
  eng().destroy(*target);
  frames(1);
  const float x = bubble->x();
  frames(2);
  EXPECT_EQ(bubble->x(), x);
}

}  // namespace
