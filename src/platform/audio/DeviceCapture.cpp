#include "platform/audio/DeviceCapture.h"

#include <SDL.h>

namespace audio {
namespace {

constexpr int kFrequency = 48000;
constexpr int kBufferFrames = 1024;

}  // namespace

std::shared_ptr<DeviceCapture> DeviceCapture::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto capture = std::shared_ptr<DeviceCapture>(new DeviceCapture());
  // SDL calls back with the object itself: it lives on the heap and closes
  // the device (which joins SDL's capture thread) before it is freed.
  SDL_AudioSpec want{};
  want.freq = kFrequency;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &DeviceCapture::take;
  want.userdata = capture.get();
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // An opened device stays paused, so the callback cannot run before the buffer is there.
  capture->m_buffer = std::make_unique<CaptureBuffer>(have.freq);
  capture->m_device = id;
  return capture;
}

DeviceCapture::~DeviceCapture() {
  if (m_device != 0) {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void DeviceCapture::begin(int frequency) {
  m_buffer->begin(frequency);
  if (!m_capturing) {
    SDL_PauseAudioDevice(m_device, 0);
    m_capturing = true;
  }
}

void DeviceCapture::read(std::span<float> out) { m_buffer->read(out); }

int DeviceCapture::deviceFrequency() const { return m_buffer->deviceFrequency(); }

void DeviceCapture::take(void* self, unsigned char* stream, int length) {
  const auto* samples = reinterpret_cast<const float*>(stream);
  static_cast<DeviceCapture*>(self)->m_buffer->push(
      std::span<const float>(samples, static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace audio
