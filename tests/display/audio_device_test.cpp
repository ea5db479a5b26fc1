// Sound through SDL's own drivers, so no sound card is needed: "disk"
// writes what the device plays to a file and captures from another, "dummy"
// plays into nothing, and a driver that does not exist opens no device.
// SDL's audio threads run in real time, so the tests that read a device's
// file wait for it in short, bounded loops.

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundSystem.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Microphone.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Microphone;

/// Sets or clears an environment variable while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old) ::setenv(m_name.c_str(), m_old->c_str(), 1);
    else ::unsetenv(m_name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

std::string floatBytes(const std::vector<float>& samples) {
  return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float));
}

std::vector<float> readFloats(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out(bytes.size() / sizeof(float));
  // The device may not have written anything yet; memcpy must not see an empty vector's null data.
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  return out;
}

/// A 16-bit mono PCM WAV file of `count` samples of `value`.
std::string wavOf(int frequency, std::int16_t value, int count) {
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const auto dataSize = static_cast<std::uint32_t>(count * 2);
  std::string out = "RIFF" + u32(36 + dataSize) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
                    u32(static_cast<std::uint32_t>(frequency)) + u32(static_cast<std::uint32_t>(frequency * 2)) + u16(2) +
                    u16(16) + "data" + u32(dataSize);
  for (int i = 0; i < count; ++i) out += u16(static_cast<std::uint16_t>(value));
  return out;
}

std::shared_ptr<AudioClip> constant(float value, int frames, int rate) {
  auto clip = AudioClip::create("constant", frames, 1, rate);
  clip->setData(std::vector<float>(static_cast<std::size_t>(frames), value), 0);
  return clip;
}

bool near(float a, float b) { return std::abs(a - b) < 1e-4f; }

class SoundDeviceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    env("GAME_MIC_WAV", std::nullopt);
    env("SDL_DISKAUDIOFILE", m_folder / "out.raw");
    env("SDL_DISKAUDIOFILEIN", m_folder / "in.raw");
    // Two seconds of 0.5 for the disk driver's microphone.
    m_folder.write("in.raw", floatBytes(std::vector<float>(96000, 0.5f)));
    Microphone::useDefaultDevices();
  }
  void TearDown() override {
    m_sound.reset();   // before the engine, as in the app
    EngineTest::TearDown();
    while (!m_env.empty()) m_env.pop_back();   // newest first, so a variable set twice gets its first value back
  }

  void env(const char* name, const std::optional<std::string>& value) {
    m_env.push_back(std::make_unique<ScopedEnv>(name, value));
  }
  audio::SoundSystem& open(const char* driver) {
    env("SDL_AUDIODRIVER", std::string(driver));
    m_sound = audio::SoundSystem::open(eng());
    return *m_sound;
  }
  AudioSource& playing(std::shared_ptr<AudioClip> clip, bool loop) {
    auto& source = engine::createObject("Sound").addComponent<AudioSource>();
    source.setClip(std::move(clip));
    source.setLoop(loop);
    source.play();
    return source;
  }
  /// Steps frames, giving SDL's audio thread real time, until `done` holds (three seconds at most).
  bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 300; ++i) {
      eng().step();
      if (done()) return true;
      SDL_Delay(10);
    }
    return false;
  }

  TempFolder m_folder;
  std::vector<std::unique_ptr<ScopedEnv>> m_env;
  std::unique_ptr<audio::SoundSystem> m_sound;
};

TEST_F(SoundDeviceTest, DiskDriverPlaysTheSourcesIntoItsFileUntilClosed) {
  playing(constant(0.25f, 4800, 48000), true);
  audio::SoundSystem& sound = open("disk");
  ASSERT_TRUE(sound.hasOutput());
  const std::string out = m_folder / "out.raw";
  ASSERT_TRUE(waitFor([&] {
    for (float v : readFloats(out))
      if (near(v, 0.25f)) return true;
    return false;
  })) << "the loop never reached the device";
  m_sound.reset();

  const std::vector<float> written = readFloats(out);
  ASSERT_EQ(written.size() % 2, 0u) << "whole stereo frames";
  for (std::size_t i = 0; i < written.size(); i += 2) {
    ASSERT_EQ(written[i], written[i + 1]) << "a mono clip on both channels, frame " << i / 2;
    ASSERT_TRUE(written[i] == 0.0f || near(written[i], 0.25f)) << "silence before the first snapshot, then the loop: " << written[i];
  }
  EXPECT_FALSE(log.containsPart("[Sound]")) << "both devices opened";
}

TEST_F(SoundDeviceTest, DummyDriverOpensRunsFramesAndClosesAgainAndAgain) {
  for (int round = 0; round < 2; ++round) {
    audio::SoundSystem& sound = open("dummy");
    EXPECT_TRUE(sound.hasOutput());
    AudioSource& source = playing(constant(0.5f, 4800, 22050), false);
    source.playOneShot(constant(0.1f, 100, 8000));
    frames(20);
    source.pause();
    frames(5);
    engine::destroy(source.sceneObject());
    frames(5);
    m_sound.reset();
    frames(2);   // the engine runs on without the frame service
  }
  EXPECT_FALSE(log.containsPart("[Sound] no sound device"));
}

TEST_F(SoundDeviceTest, NoDeviceIsOneLogLineEachAndTheGameRunsSilent) {
  audio::SoundSystem& sound = open("no-such-driver");
  EXPECT_FALSE(sound.hasOutput());
  EXPECT_FALSE(sound.hasCapture());
  int output = 0, capture = 0;
  for (const auto& line : log.lines()) {
    output += line.text.starts_with("[Sound] no sound device: ");
    capture += line.text.starts_with("[Sound] no microphone: ");
  }
  EXPECT_EQ(output, 1);
  EXPECT_EQ(capture, 1);

  playing(constant(0.5f, 3000, 3000), false);
  auto clip = Microphone::start("", false, 1, 3000);
  frames(3);
  ASSERT_EQ(Microphone::getPosition(""), 300) << "the default microphone stays";
  EXPECT_EQ(std::vector<float>(clip->data().begin(), clip->data().begin() + 300), std::vector<float>(300, 0.0f));
}

TEST_F(SoundDeviceTest, CaptureDeviceFeedsTheMicrophoneAtItsPaceUntilClosed) {
  audio::SoundSystem& sound = open("disk");
  ASSERT_TRUE(sound.hasCapture());
  auto clip = Microphone::start("", false, 3, 16000);
  const int startFrame = engine::Time::frameCount();
  ASSERT_TRUE(waitFor([&] {
    const int position = Microphone::getPosition("");
    for (int i = 0; i < position; ++i)
      if (near(clip->data()[static_cast<std::size_t>(i)], 0.5f)) return true;
    return false;
  })) << "the device's samples never reached the recording";
  // t x frequency samples after t seconds, whatever the device delivered.
  const int steps = engine::Time::frameCount() - startFrame;
  EXPECT_NEAR(Microphone::getPosition(""), steps * 16000 / 30, 1);
  for (int i = 0; i < Microphone::getPosition(""); ++i) {
    const float v = clip->data()[static_cast<std::size_t>(i)];
    ASSERT_TRUE(v == 0.0f || near(v, 0.5f)) << "silence while short, then the device: " << v << " at " << i;
  }

  // Closing gives the default devices back: they are made again at the next
  // use, and then read the configured recording.
  env("GAME_MIC_WAV", m_folder.write("mic.wav", wavOf(3000, 8192, 3000)));
  m_sound.reset();
  auto after = Microphone::start("", false, 1, 3000);
  frames(3);
  ASSERT_EQ(Microphone::getPosition(""), 300);
  EXPECT_NEAR(after->data()[299], 0.25f, 1e-4) << "the file's samples, not the closed device's";
}

TEST_F(SoundDeviceTest, ConfiguredRecordingWinsOverTheCaptureDevice) {
  env("GAME_MIC_WAV", m_folder.write("mic.wav", wavOf(3000, 8192, 3000)));
  audio::SoundSystem& sound = open("disk");
  EXPECT_TRUE(sound.hasOutput());
  EXPECT_FALSE(sound.hasCapture());
  auto clip = Microphone::start("", false, 1, 3000);
  frames(3);
  ASSERT_EQ(Microphone::getPosition(""), 300);
  for (int i = 0; i < 300; ++i) ASSERT_NEAR(clip->data()[static_cast<std::size_t>(i)], 0.25f, 1e-4) << "the file's samples, " << i;
}

}  // namespace
