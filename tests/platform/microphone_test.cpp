// The microphone without a sound device: recordings fill their clip from a
// capture source as unscaled time passes, loop round or stop when full, and
// the default device plays a configured sound file or silence.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Microphone.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

using engine::Microphone;
using engine::QueuedCapture;

/// `count` samples i / 1000 for i from `first`.
std::vector<float> ramp(int first, int count) {
  // Pushed and expected samples come from this same expression, so tests can compare floats
  // exactly. A ramp from 1 starts at 0.001, which tells its first sample from silence.
  std::vector<float> out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<float>(first + i) / 1000.0f);
  return out;
}

// Nothing is checked here: `from + count` must not exceed the clip's data size.
std::vector<float> slice(const engine::AudioClip& clip, int from, int count) {
  return std::vector<float>(clip.data().begin() + from, clip.data().begin() + from + count);
}

/// Sets or clears an environment variable for one test.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive this object; the tests pass
  // literals. The old value is copied, because setenv may change the storage getenv points into. A
  // null `value` removes the variable.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old) ::setenv(m_name, m_old->c_str(), 1);
    else ::unsetenv(m_name);
  }

 private:
  const char* m_name;
  // Empty means the variable was not set, which the destructor restores by removing it; a variable
  // set to an empty text is put back as such.
  std::optional<std::string> m_old;
};

/// A 16-bit PCM WAV file.
std::string wavBytes(int frequency, int channels, const std::vector<std::int16_t>& samples) {
  // WAV numbers are stored lowest byte first, whatever the machine's own order: 600 (0x0258)
  // becomes the bytes 58 02.
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples. For 80 samples that is 36 + 160 = 196. At 600
  // Hz in stereo the byte rate is 600 * 2 * 2 = 2400.
  std::string out = "RIFF" + u32(36 + dataSize) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(static_cast<std::uint16_t>(channels)) +
                    u32(static_cast<std::uint32_t>(frequency)) + u32(static_cast<std::uint32_t>(frequency * channels * 2)) +
                    u16(static_cast<std::uint16_t>(channels * 2)) + u16(16) + "data" + u32(dataSize);
  for (std::int16_t s : samples) out += u16(static_cast<std::uint16_t>(s));
  return out;
}

class MicrophoneTest : public EngineTest {
 protected:
  /// The only device is "Test Mic", fed by what the test pushes.
  std::shared_ptr<QueuedCapture> scriptedDevice() {
    // The test and the device share this one object, so samples pushed after a recording has
    // started still reach it. Other devices go first, which makes "" mean "Test Mic".
    auto capture = std::make_shared<QueuedCapture>();
    Microphone::removeAllDevices();
    Microphone::addDevice("Test Mic", capture);
    return capture;
  }
};

TEST_F(MicrophoneTest, ScriptedSamplesFillTheClipAsTimePassesThenSilence) {
  auto capture = scriptedDevice();
  capture->push(ramp(1, 250));
  auto clip = Microphone::start("", false, 1, 3000);   // "" is the first device
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Microphone");
  EXPECT_EQ(clip->samples(), 3000);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 3000);
  EXPECT_TRUE(Microphone::isRecording("Test Mic"));
  EXPECT_EQ(Microphone::getPosition("Test Mic"), 0);

  frames(1);   // 100 samples a frame; written at the end of the frame without being asked
  EXPECT_EQ(slice(*clip, 0, 100), ramp(1, 100));
  EXPECT_EQ(clip->data()[100], 0.0f);
  EXPECT_EQ(Microphone::getPosition(""), 100);

  // These two frames ask for 200 samples but only 150 are left, so the last 50 are zeros. The
  // position follows time, not the samples supplied.
  frames(2);
  EXPECT_EQ(Microphone::getPosition("Test Mic"), 300);
  EXPECT_EQ(slice(*clip, 100, 150), ramp(101, 150));
  EXPECT_EQ(slice(*clip, 250, 50), std::vector<float>(50, 0.0f)) << "silence once the pushed samples run out";
  EXPECT_EQ(capture->queued(), 0u);

  // 1 + 2 + 27 = 30 frames of 100 samples. Rounding must not lose a sample on the way, and a full
  // clip reports 3000 rather than going back to 0.
  frames(27);   // a whole second of frames is exactly one second of samples
  EXPECT_EQ(Microphone::getPosition("Test Mic"), 3000);
}

TEST_F(MicrophoneTest, LoopingRecordingWrapsAndOverwritesTheStart) {
  auto capture = scriptedDevice();
  capture->push(ramp(0, 400));
  auto clip = Microphone::start("Test Mic", true, 1, 300);   // 10 samples a frame
  // 40 frames give 400 samples for a clip of 300. The last 100 (300 to 399) go over the start, and
  // samples 100 to 299 stay from the first round, so the position is 400 - 300 = 100.
  frames(40);
  EXPECT_TRUE(Microphone::isRecording("Test Mic"));
  EXPECT_EQ(Microphone::getPosition("Test Mic"), 100);
  EXPECT_EQ(slice(*clip, 0, 100), ramp(300, 100));
  EXPECT_EQ(slice(*clip, 100, 200), ramp(100, 200));
}

TEST_F(MicrophoneTest, RecordingThatDoesNotLoopStopsWhenFullAndRunsOnUnscaledTime) {
  auto capture = scriptedDevice();
  capture->push(ramp(0, 400));
  // Scaled time stands still from here on, so the clip can only fill if recording counts unscaled
  // time.
  engine::Time::setTimeScale(0);
  auto clip = Microphone::start("Test Mic", false, 1, 300);
  frames(40);
  EXPECT_FALSE(Microphone::isRecording("Test Mic"));
  EXPECT_EQ(Microphone::getPosition("Test Mic"), 300) << "the whole clip is there to read";
  EXPECT_EQ(slice(*clip, 0, 300), ramp(0, 300));
  EXPECT_EQ(capture->queued(), 100u) << "nothing is taken once the clip is full";

  // A clip that has filled up keeps its position at 300 until end() is called; only then does it
  // go back to 0.
  Microphone::end("Test Mic");
  EXPECT_EQ(Microphone::getPosition("Test Mic"), 0);
  EXPECT_FALSE(Microphone::isRecording("Test Mic"));
}

TEST_F(MicrophoneTest, StartingAgainEndsTheRunningRecording) {
  auto capture = scriptedDevice();
  auto first = Microphone::start("Test Mic", false, 1, 300);
  frames(2);
  auto second = Microphone::start("Test Mic", false, 1, 300);
  ASSERT_NE(first, second);
  EXPECT_EQ(Microphone::getPosition("Test Mic"), 0);
  // Pushed only after the second start, so 0.5 can reach the first clip only if that is still
  // being written. Its first two frames took 20 samples of silence, which makes index 20 the next
  // it would have filled.
  capture->push(std::vector<float>(100, 0.5f));
  frames(2);
  EXPECT_EQ(Microphone::getPosition("Test Mic"), 20);
  EXPECT_EQ(first->data()[20], 0.0f) << "the first clip is no longer written";
  EXPECT_EQ(second->data()[0], 0.5f);
}

TEST_F(MicrophoneTest, BadRequestsGiveNoClipAndAnErrorLine) {
  scriptedDevice();
  // The exact text is checked ahead of the loop, which clears the log before each case.
  Microphone::start("Other Mic", false, 1, 16000);
  EXPECT_TRUE(log.contains("[Microphone] no device named \"Other Mic\""));
  struct Case {
    std::string device;
    int lengthSec;
    int frequency;
  };
  // The last row takes values just below the refused 3601 and 192001, but together they ask for
  // 3600 * 192000 = 691,200,000 samples, and that is refused too.
  for (const Case& c : std::vector<Case>{{"Other Mic", 1, 16000},
                                         {"Test Mic", 0, 16000},
                                         {"Test Mic", 3601, 16000},
                                         {"Test Mic", 1, 0},
                                         {"Test Mic", 1, 192001},
                                         {"Test Mic", 3600, 192000}}) {
    log.clear();
    EXPECT_EQ(Microphone::start(c.device, false, c.lengthSec, c.frequency), nullptr)
        << c.device << " " << c.lengthSec << " s at " << c.frequency << " Hz";
    EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 1u);
    EXPECT_FALSE(Microphone::isRecording(c.device));
  }
}

TEST_F(MicrophoneTest, WithoutDevicesNothingRecords) {
  Microphone::removeAllDevices();
  EXPECT_TRUE(Microphone::devices().empty());
  // With an empty list "" finds no device: start gives null, while the two queries below answer
  // false and 0.
  EXPECT_EQ(Microphone::start("", false, 59, 16000), nullptr);
  EXPECT_FALSE(Microphone::isRecording(""));
  EXPECT_EQ(Microphone::getPosition(""), 0);

  Microphone::useDefaultDevices();
  EXPECT_EQ(Microphone::devices(), std::vector<std::string>{Microphone::kDefaultDevice});
}

TEST_F(MicrophoneTest, DefaultDeviceRecordsSilenceWithoutAFile) {
  // Clears the variable, so that a value set on the machine running the tests cannot bring in a
  // sound file.
  ScopedEnv env("GAME_MIC_WAV", nullptr);
  EXPECT_EQ(Microphone::devices(), std::vector<std::string>{Microphone::kDefaultDevice});
  auto clip = Microphone::start(Microphone::kDefaultDevice, false, 1, 300);
  frames(3);
  EXPECT_EQ(Microphone::getPosition(""), 30);
  EXPECT_EQ(slice(*clip, 0, 30), std::vector<float>(30, 0.0f));
}

TEST_F(MicrophoneTest, DefaultDevicePlaysTheConfiguredFileMixedAndResampledFromItsStart) {
  TempFolder folder;
  // Stereo at 600 Hz: frame i holds (i, 3i) x 100; recorded at 300 Hz every
  // second frame is taken and the channels are averaged.
  std::vector<std::int16_t> samples;
  for (int i = 0; i < 40; ++i) {
    samples.push_back(static_cast<std::int16_t>(i * 100));
    samples.push_back(static_cast<std::int16_t>(i * 300));
  }
  const std::string path = folder.write("mic.wav", wavBytes(600, 2, samples));
  ScopedEnv env("GAME_MIC_WAV", path.c_str());
  // Called after the variable is set, so the default device is put in place with the path already
  // there.
  Microphone::useDefaultDevices();

  for (int round = 0; round < 2; ++round) {   // each recording starts at the file's start
    auto clip = Microphone::start("", false, 1, 300);
    // Three frames take 30 samples, but the file's 40 frames at 600 Hz last for only 20 samples at
    // 300 Hz; the last 10 must be silence.
    frames(3);
    ASSERT_EQ(Microphone::getPosition(""), 30);
    // Sample k comes from file frame 2k, whose channels average (200k + 600k) / 2 = 400k. For k =
    // 5 that is 2000 / 32768, about 0.061. The tolerance is some three 16-bit steps.
    for (int k = 0; k < 20; ++k)
      EXPECT_NEAR(clip->data()[static_cast<std::size_t>(k)], (2 * k * 100 + 2 * k * 300) / 2 / 32768.0, 1e-4) << k;
    for (int k = 20; k < 30; ++k) EXPECT_EQ(clip->data()[static_cast<std::size_t>(k)], 0.0f) << "silence after the file";
    Microphone::end("");
  }
}

TEST_F(MicrophoneTest, UnreadableFileGivesSilenceAndAWarning) {
  TempFolder folder;
  const std::string path = folder.write("broken.wav", "RIFF but not a sound");
  ScopedEnv env("GAME_MIC_WAV", path.c_str());
  Microphone::useDefaultDevices();
  auto clip = Microphone::start("", false, 1, 300);
  ASSERT_TRUE(clip);
  // An unusable file does not stop the recording: the position still moves by 10 samples, and the
  // trouble is reported once as a warning, not an error.
  frames(1);
  EXPECT_EQ(Microphone::getPosition(""), 10);
  EXPECT_EQ(log.texts(core::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.containsPart("[Microphone] cannot use GAME_MIC_WAV"));
}

}  // namespace
