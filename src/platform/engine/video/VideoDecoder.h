#pragma once
// One opened media file or stream, read with FFmpeg: what it holds (picture
// size, frame rate, duration, whether it has sound), its pictures one by one
// as RGBA rows bottom first (the engine's texture layout), seeks, and its
// whole sound track as float samples. Everything it reads is untrusted: the
// sizes it declares are capped and every failure is a line of text, never a
// crash. Single-threaded: the player's worker owns one.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::video {

/// What a video holds, from its container.
struct StreamInfo {
  double durationMs = 0;
  int width = 0;
  int height = 0;
  double frameRate = 0;
  bool hasAudio = false;
};

/// One picture, converted.
struct DecodedFrame {
  double timeMs = 0;                    // when it is shown
  std::vector<std::uint8_t> rgba;       // width * height * 4 bytes, rows bottom first
  int generation = 0;                   // the seek it belongs to (set by the worker)
};

/// A whole sound track, resampled for the mixer.
struct DecodedAudio {
  std::vector<float> samples;           // interleaved
  int channels = 0;
  int frequency = 0;
};

/// How a location is opened.
struct OpenOptions {
  std::chrono::milliseconds connectTimeout{10000};   // a stream's connect and request time-out
  std::chrono::milliseconds readTimeout{10000};      // a stream that delivers nothing for this long fails
  const std::atomic<bool>* cancel = nullptr;          // set by the owner to abandon any blocking read
};

/// The caps on what a file may declare.
inline constexpr int kMaxVideoSide = 4096;
inline constexpr double kMaxFrameRate = 240;
inline constexpr double kMaxDurationMs = 24.0 * 3600 * 1000;
inline constexpr double kMaxAudioSeconds = 20 * 60;   // longer sound is cut: it is held whole in memory

class VideoDecoder {
 public:
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  /// Opens a file path or an http(s) URL; null with `error` set when it is no playable video.
  static std::unique_ptr<VideoDecoder> open(const std::string& location, const OpenOptions& options, std::string& error);
  /// Opens bytes in memory (they must outlive the decoder); null with `error` set when they are no playable video.
  static std::unique_ptr<VideoDecoder> openMemory(const std::uint8_t* data, std::size_t size, std::string& error);

  const StreamInfo& info() const { return m_info; }

  enum class Step { Frame, End, Failed };
  /// Decodes and converts the next picture (skipping those that end before a seek's target).
  Step nextFrame(DecodedFrame& out, std::string& error);
  /// Decodes the next picture without converting it (the caller only counts); Frame, End or Failed.
  Step skipFrame(std::string& error);
  /// Moves to the key frame at or before ms; the following pictures start at the one showing ms.
  bool seek(double ms, std::string& error);
  /// Reads the rest of the file for its sound (float, at most two channels, 48 kHz); empty without sound.
  bool decodeAudio(DecodedAudio& out, std::string& error);

 private:
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<Impl> impl);
  /// What both opens share after avformat_open_input answered `code`: the streams checked, the decoder made.
  static std::unique_ptr<VideoDecoder> finishOpen(std::unique_ptr<Impl> impl, int code, std::string& error);
  Step decode(DecodedFrame* out, std::string& error);

  std::unique_ptr<Impl> m_impl;
  StreamInfo m_info;
};

}  // namespace engine::video
