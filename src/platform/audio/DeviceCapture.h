#pragma once
// The default capture device through SDL as a microphone's source: mono
// float samples at 48 kHz or what the device gives, captured from the
// first recording's start on (nothing is heard before anything records)
// and read at the recording's frequency, with silence for what the device
// has not delivered yet (see CaptureBuffer).

#include <memory>
#include <span>
#include <string>

#include "platform/audio/CaptureBuffer.h"
#include "platform/engine/CaptureSource.h"

namespace audio {

class DeviceCapture : public engine::CaptureSource {
 public:
  /// Opens the default capture device (not yet capturing); nullptr and `error` set when none opens.
  static std::shared_ptr<DeviceCapture> open(std::string& error);
  ~DeviceCapture() override;                   // stops SDL's capture thread, then closes the device
  DeviceCapture(const DeviceCapture&) = delete;
  DeviceCapture& operator=(const DeviceCapture&) = delete;

  void begin(int frequency) override;          // drops what came before and captures from now on
  void read(std::span<float> out) override;    // what was captured since, resampled; silence when short
  int deviceFrequency() const;                 // what the device captures at
  bool capturing() const { return m_capturing; }   // a recording has begun

 private:
  DeviceCapture() = default;
  static void take(void* self, unsigned char* stream, int length);   // SDL's capture callback
  std::unique_ptr<CaptureBuffer> m_buffer;
  unsigned m_device = 0;
  bool m_capturing = false;
};

}  // namespace audio
