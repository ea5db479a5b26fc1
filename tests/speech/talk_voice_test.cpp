// The voice-line player: clips in turn, each next one a second after the
// one before ended, the callback once past the end, and a Stop that
// silences it for good.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sound/TalkVoiceMgr.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Paths.h"
#include "speech/WavUtility.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

class TalkVoiceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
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

}  // namespace
