#pragma once
// Sound in memory: interleaved float samples (-1..1) with a channel count,
// a frequency and a name that can be changed.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// A silent clip of `lengthSamples` samples per channel.
  static std::shared_ptr<AudioClip> create(std::string name, int lengthSamples, int channels, int frequency);

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  int channels() const { return m_channels; }
  int frequency() const { return m_frequency; }
  int samples() const { return m_channels > 0 ? static_cast<int>(m_data.size()) / m_channels : 0; }   // per channel
  double length() const { return m_frequency > 0 ? static_cast<double>(samples()) / m_frequency : 0.0; }   // seconds

  /// Copies interleaved samples starting at sample frame `offset` into `out` (out.size() values); false out of range.
  bool getData(std::vector<float>& out, int offset) const;
  /// Writes interleaved samples starting at sample frame `offset`; false when they do not fit.
  bool setData(const std::vector<float>& in, int offset);
  const std::vector<float>& data() const { return m_data; }

 private:
  std::string m_name;
  int m_channels = 1;
  int m_frequency = 44100;
  std::vector<float> m_data;
};

}  // namespace engine
