#pragma once
// Samples from a capture device on their way to a recording. SDL's audio
// thread pushes mono samples at the device's rate; the main thread reads
// them at the recording's rate (linear interpolation) and gets silence for
// what the device has not delivered yet, so a read always gives as many
// samples as asked and the recording keeps its pace with the clock. What
// is pushed waits until read; beyond kMaxBacklog seconds the oldest goes,
// so a device that runs ahead never builds up delay.

#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

namespace audio {

class CaptureBuffer {
 public:
  static constexpr double kMaxBacklog = 0.5;   // seconds

  explicit CaptureBuffer(int deviceFrequency);

  void push(std::span<const float> samples);   // any thread: the device's next samples
  void begin(int frequency);                   // a recording starts at `frequency`: earlier samples are dropped
  void read(std::span<float> out);             // the next samples at the recording's frequency, silence when short
  std::size_t backlog() const;                 // device samples pushed and not yet read
  int deviceFrequency() const { return m_deviceFrequency; }

 private:
  void keepLatest(std::vector<float>& samples) const;   // drops what is beyond the backlog

  const int m_deviceFrequency;
  mutable std::mutex m_mutex;
  std::vector<float> m_incoming;   // guarded
  // Main thread only
  std::vector<float> m_taken;      // device samples taken from `m_incoming`, not yet read
  double m_position = 0;           // in `m_taken`
  int m_frequency;
};

}  // namespace audio
