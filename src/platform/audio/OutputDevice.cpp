#include "platform/audio/OutputDevice.h"

#include <SDL.h>

#include <mutex>
#include <span>

#include "platform/audio/SnapshotPlayer.h"

namespace audio {
namespace {

constexpr int kFrequency = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;   // about 21 ms at 48 kHz: a click's sound follows the touch closely

}  // namespace

struct OutputDevice::Shared {
  explicit Shared(MixFormat format) : player(format) {}

  std::mutex mutex;
  std::unique_ptr<VoiceSnapshot> pending;   // guarded: handed over, not yet taken by the device
  std::unique_ptr<VoiceSnapshot> retired;   // guarded: replaced by the device, freed by the next submit
  SnapshotPlayer player;                    // SDL's audio thread only (while the device is open)
};

std::unique_ptr<OutputDevice> OutputDevice::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto device = std::unique_ptr<OutputDevice>(new OutputDevice());
  // The callback's pointer is to the shared block, which outlives the device:
  // SDL_CloseAudioDevice joins the audio thread before the block is freed.
  device->m_shared = std::make_unique<Shared>(MixFormat{});
  SDL_AudioSpec want{};
  want.freq = kFrequency;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &OutputDevice::fill;
  want.userdata = device->m_shared.get();
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (id == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->m_device = id;
  // The callback cannot run before the device is unpaused, so the format is set in time.
  device->m_shared->player = SnapshotPlayer(MixFormat{have.freq, have.channels});
  SDL_PauseAudioDevice(id, 0);
  return device;
}

OutputDevice::~OutputDevice() {
  if (m_device != 0) {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

const MixFormat& OutputDevice::format() const { return m_shared->player.format(); }

void OutputDevice::submit(VoiceSnapshot snapshot) {
  auto next = std::make_unique<VoiceSnapshot>(std::move(snapshot));
  std::unique_ptr<VoiceSnapshot> unused;
  std::unique_ptr<VoiceSnapshot> retired;
  {
    std::lock_guard lock(m_shared->mutex);
    unused = std::move(m_shared->pending);   // a snapshot the device never took
    retired = std::move(m_shared->retired);
    m_shared->pending = std::move(next);
  }
  // Freed here, outside the lock: the clips' last holders may be these snapshots.
}

void OutputDevice::fill(void* userdata, unsigned char* stream, int length) {
  auto& shared = *static_cast<Shared*>(userdata);
  {
    std::lock_guard lock(shared.mutex);
    // Every submit empties `retired`, so a pending snapshot always finds it free.
    if (shared.pending && !shared.retired) shared.retired = shared.player.adopt(std::move(shared.pending));
  }
  shared.player.render(std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace audio
