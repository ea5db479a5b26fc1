#pragma once
// Where a microphone's samples come from. A recording asks its source for
// mono samples (-1..1) at the recording's frequency, as many as the clock
// says have been captured since the last read. Sources here:
//   SilenceCapture   zeros (a desktop without a configured file)
//   WavFileCapture   a sound file, read from its start at every recording,
//                    mixed to mono and resampled; silence after its end
//   QueuedCapture    samples a test pushes; silence when they run out
// Main thread only.

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class CaptureSource {
 public:
  virtual ~CaptureSource() = default;
  virtual void begin(int frequency) { (void)frequency; }   // a recording starts at this frequency
  virtual void read(std::span<float> out) = 0;               // fills `out` with the next samples
};

class SilenceCapture : public CaptureSource {
 public:
  void read(std::span<float> out) override;
};

class WavFileCapture : public CaptureSource {
 public:
  /// Reads and decodes the file; nullptr and `error` set when it cannot be used.
  static std::unique_ptr<WavFileCapture> open(const std::string& path, std::string& error);

  void begin(int frequency) override;   // back to the file's start
  void read(std::span<float> out) override;
  double length() const;                // seconds of sound in the file

 private:
  std::vector<float> m_samples;         // mono at m_fileFrequency
  int m_fileFrequency = 1;
  int m_frequency = 1;                  // of the recording
  double m_position = 0;                // in file samples
};

class QueuedCapture : public CaptureSource {
 public:
  void push(std::span<const float> samples);   // captured next, in order
  void push(std::initializer_list<float> samples) { push(std::span<const float>(samples.begin(), samples.size())); }
  std::size_t queued() const { return m_queue.size(); }   // pushed and not yet read
  void read(std::span<float> out) override;

 private:
  std::deque<float> m_queue;
};

}  // namespace engine
