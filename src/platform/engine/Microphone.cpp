/*
 * Recordings are filled by pulling: catchUp() compares the engine's unscaled clock with the start
 * time and reads the samples that have fallen due from the device's source into the clip. It runs
 * from the ticker, which start() registers with the current engine, and from isRecording() and
 * getPosition(). Devices and recordings live in g_state; deviceList() fills in the default device
 * at first use.
 */
#include "platform/engine/Microphone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameService.h"

namespace engine {
namespace {

constexpr int kMaxFrequency = 192000;
// As long as the longest sound the decoder accepts (30 minutes of 48 kHz
// stereo): 999 s at 44.1 kHz fits; an hour at 192 kHz (2.7 GB) does not.
constexpr std::int64_t kMaxSamples = 30ll * 60 * 48000 * 2;
// Caps the buffer of one read at 65,536 samples, however far a recording has fallen behind.
constexpr std::int64_t kChunk = 1 << 16;

struct Recording {
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  int frequency = 1;
  std::int64_t length = 0;     // samples in the clip
  double startedAt = 0;        // unscaled clock
  std::int64_t written = 0;    // samples captured since the start
  bool full = false;           // a recording that does not loop has filled its clip
};

struct Device {
  std::string name;
  std::shared_ptr<CaptureSource> source;
  std::optional<Recording> recording;
};

class Ticker : public FrameService {
 public:
  void tick() override;
};

struct State {
  // Tells a list not made yet from one made and left empty, as removeAllDevices() leaves it.
  bool ready = false;
  std::vector<Device> devices;
  Engine* ticking = nullptr;   // the engine the ticker is registered with
};

State g_state;
Ticker g_ticker;
bool g_resetRegistered = false;

void reset() {
  // The stored engine pointer may outlive its engine, so it is compared with the current one
  // before it is used.
  if (g_state.ticking && Engine::exists() && &Engine::current() == g_state.ticking)
    g_state.ticking->removeFrameService(g_ticker);
  g_state = State{};
}

std::vector<Device>& deviceList() {
  core::registerResetOnce(g_resetRegistered, reset);
  if (g_state.ready) return g_state.devices;
  g_state.ready = true;
  std::shared_ptr<CaptureSource> source = std::make_shared<SilenceCapture>();
  // A variable that is set but empty counts as unset and gives silence without a warning.
  if (const char* path = std::getenv("GAME_MIC_WAV"); path && *path) {
    std::string error;
    if (auto file = WavFileCapture::open(path, error)) source = std::move(file);
    else core::Log::warning(core::format("[Microphone] cannot use GAME_MIC_WAV ({0}); recording silence", error));
  }
  g_state.devices.push_back(Device{Microphone::kDefaultDevice, std::move(source), std::nullopt});
  return g_state.devices;
}

// The pointer leads into the device vector and is valid only until that list changes; callers use
// it within one call.
Device* findDevice(const std::string& name) {
  auto& list = deviceList();
  if (name.empty()) return list.empty() ? nullptr : &list.front();
  for (Device& d : list)
    if (d.name == name) return &d;
  return nullptr;
}

void catchUp(Device& device) {
  if (!device.recording || device.recording->full || !Engine::exists()) return;
  Recording& r = *device.recording;
  const double elapsed = Engine::current().clock().unscaledTime - r.startedAt;
  // The slack absorbs the rounding of clock sums, so that a whole second
  // of frames yields exactly `frequency` samples.
  auto due = static_cast<std::int64_t>(std::floor(std::max(0.0, elapsed) * r.frequency + 1e-6));
  if (!r.loop) due = std::min(due, r.length);
  std::vector<float> chunk;
  while (r.written < due) {
    const std::int64_t at = r.written % r.length;
    // A read ends at the due count, the clip's end or the chunk size, whichever comes first. With
    // length 100,000, written 90,000 and due 170,000 the reads are 10,000 up to the end, then
    // 65,536 from 0, then 4,464.
    const std::int64_t n = std::min({due - r.written, r.length - at, kChunk});
    chunk.resize(static_cast<std::size_t>(n));
    device.source->read(chunk);
    r.clip->setData(chunk, static_cast<int>(at));
    r.written += n;
  }
  if (!r.loop && r.written >= r.length) r.full = true;
}

void Ticker::tick() {
  // Goes through g_state directly, so a tick does not create the default device.
  for (Device& d : g_state.devices) catchUp(d);
}

}  // namespace

std::vector<std::string> Microphone::devices() {
  std::vector<std::string> names;
  for (const Device& d : deviceList()) names.push_back(d.name);
  return names;
}

std::shared_ptr<AudioClip> Microphone::start(const std::string& device, bool loop, int lengthSec, int frequency) {
  Device* d = findDevice(device);
  if (!d) {
    core::Log::error(core::format("[Microphone] no device named \"{0}\"", device));
    return nullptr;
  }
  // Multiplied in 64 bits because the arguments are not checked yet. A length that passes the
  // checks is at most 172,800,000, which the casts to int rely on.
  const std::int64_t length = static_cast<std::int64_t>(lengthSec) * frequency;
  if (lengthSec < 1 || lengthSec > kMaxLengthSec || frequency < 1 || frequency > kMaxFrequency || length > kMaxSamples) {
    core::Log::error(core::format("[Microphone] cannot record {0} s at {1} Hz", lengthSec, frequency));
    return nullptr;
  }
  Engine& engine = Engine::current();
  // Registers the ticker once per engine; a second recording on the same engine shares it.
  if (g_state.ticking != &engine) {
    engine.addFrameService(g_ticker);
    g_state.ticking = &engine;
  }
  d->recording.reset();
  Recording r;
  r.clip = AudioClip::create("Microphone", static_cast<int>(length), 1, frequency);
  r.loop = loop;
  r.frequency = frequency;
  r.length = length;
  r.startedAt = engine.clock().unscaledTime;
  d->source->begin(frequency);
  d->recording = std::move(r);
  // The caller and the recording share this clip, so its samples appear there as time passes.
  return d->recording->clip;
}

void Microphone::end(const std::string& device) {
  // Does not catch up first: the clip ends with what the last frame or query captured. An unknown
  // name is ignored.
  if (Device* d = findDevice(device)) d->recording.reset();
}

bool Microphone::isRecording(const std::string& device) {
  Device* d = findDevice(device);
  if (!d) return false;
  // Time passed since the last frame may have just filled the clip, so the answer needs a catch-up
  // first.
  catchUp(*d);
  return d->recording && !d->recording->full;
}

int Microphone::getPosition(const std::string& device) {
  Device* d = findDevice(device);
  if (!d || !d->recording) return 0;
  catchUp(*d);
  const Recording& r = *d->recording;
  // A full clip of 44,100 samples has written = 44,100, whose remainder is 0; the length is
  // returned instead so that callers see the end.
  return static_cast<int>(r.full ? r.length : r.written % r.length);
}

void Microphone::addDevice(std::string name, std::shared_ptr<CaptureSource> source) {
  if (!source) source = std::make_shared<SilenceCapture>();
  auto& list = deviceList();
  for (Device& d : list)
    if (d.name == name) {
      d.source = std::move(source);
      // A recording running on the old source ends here; the device keeps its place in the list,
      // which matters for the name "".
      d.recording.reset();
      return;
    }
  list.push_back(Device{std::move(name), std::move(source), std::nullopt});
}

void Microphone::removeAllDevices() {
  // This path bypasses deviceList(), so it has to register the reset itself.
  core::registerResetOnce(g_resetRegistered, reset);
  g_state.devices.clear();
  g_state.ready = true;
}

void Microphone::useDefaultDevices() {
  core::registerResetOnce(g_resetRegistered, reset);
  g_state.devices.clear();
  g_state.ready = false;   // made again, with the file read again, at the next use
}

}  // namespace engine
