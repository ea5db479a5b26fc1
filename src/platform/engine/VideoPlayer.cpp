#include "platform/engine/VideoPlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

constexpr const char* kHeaderWord = "SIMVIDEO";
constexpr std::size_t kMaxHeaderLine = 512;
constexpr int kMaxSide = 1024;
constexpr double kBytesPerSecond = 64.0 * 1024.0;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string joinBelow(const std::string& folder, const std::string& path) {
  // A rooted path is taken as it is, as path joining does: the callers of
  // the managers pass full paths with a relative location kind.
  if (!path.empty() && path.front() == '/') return path;
  std::string out = folder;
  out += '/';
  out += path;
  return out;
}

/// The first line of a file (at most kMaxHeaderLine bytes); none when the file cannot be read.
std::optional<std::string> firstLine(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  char c = 0;
  while (line.size() < kMaxHeaderLine && in.get(c) && c != '\n') line += c;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool parseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && p == end;
}

bool parseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

/// A "SIMVIDEO key=value ..." line; none when malformed.
std::optional<VideoInfo> parseHeader(const std::string& line) {
  std::istringstream words(line);
  std::string word;
  words >> word;
  if (word != kHeaderWord) return std::nullopt;
  VideoInfo info;
  bool haveDuration = false;
  while (words >> word) {
    const auto eq = word.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string key = word.substr(0, eq);
    const std::string value = word.substr(eq + 1);
    if (key == "duration") {
      if (!parseDouble(value, info.durationMs)) return std::nullopt;
      haveDuration = true;
    } else if (key == "width") {
      if (!parseInt(value, info.width)) return std::nullopt;
    } else if (key == "height") {
      if (!parseInt(value, info.height)) return std::nullopt;
    }
  }
  if (!haveDuration || !(info.durationMs > 0)) return std::nullopt;
  if (info.width < 1 || info.width > kMaxSide || info.height < 1 || info.height > kMaxSide) return std::nullopt;
  return info;
}

}  // namespace

std::optional<std::string> resolveVideoPath(FileLocation location, const std::string& path) {
  switch (location) {
    case FileLocation::AbsolutePathOrURL:
      if (startsWith(path, "file://")) return path.substr(7);
      if (path.find("://") != std::string::npos) return std::nullopt;
      return path;
    case FileLocation::RelativeToStreamingAssetsFolder: return joinBelow(core::Paths::assetsRoot(), path);
    case FileLocation::RelativeToPersistentDataFolder: return joinBelow(AppEnvironment::persistentDataPath(), path);
    case FileLocation::RelativeToTemporaryCacheFolder: return joinBelow(AppEnvironment::temporaryCachePath(), path);
  }
  return std::nullopt;
}

std::optional<VideoInfo> readVideoInfo(const std::string& file) {
  const std::optional<std::string> line = firstLine(file);
  if (!line) return std::nullopt;
  if (startsWith(*line, kHeaderWord)) return parseHeader(*line);
  std::string sidecarPath = file;
  sidecarPath += ".videoinfo";
  std::error_code ec;
  if (std::filesystem::exists(sidecarPath, ec)) {
    const std::optional<std::string> sidecar = firstLine(sidecarPath);
    if (!sidecar) return std::nullopt;
    return parseHeader(*sidecar);
  }
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  VideoInfo info;
  info.durationMs = std::max(1.0, static_cast<double>(size) / kBytesPerSecond) * 1000.0;
  return info;
}

// ---- VideoPlayer ----

void VideoPlayer::setOutputMaterial(std::shared_ptr<Material> material) {
  m_outputMaterial = std::move(material);
  if (m_outputMaterial && m_texture) m_outputMaterial->mainTexture = m_texture;
}

bool VideoPlayer::openVideo(FileLocation location, const std::string& path, bool autoStart) {
  core::WeakRef<VideoPlayer> self(this);
  closeVideo();
  if (!self) return false;
  m_path = path;
  const std::optional<std::string> file = resolveVideoPath(location, path);
  if (!file) {
    std::string line = "[VideoPlayer] cannot open ";
    line += path;
    line += ": only files can be played";
    core::Log::warning(line);
    m_state = State::Error;
    raise(VideoEvent::Error);
    return false;
  }
  m_file = *file;
  m_state = State::Preparing;
  m_prepareLeft = m_prepareFrames;
  m_startWhenPrepared = autoStart;
  return true;
}

void VideoPlayer::closeVideo() {
  const bool wasOpen = m_state != State::Closed;
  if (m_outputMaterial && m_texture && m_outputMaterial->mainTexture == m_texture) m_outputMaterial->mainTexture.reset();
  m_state = State::Closed;
  m_path.clear();
  m_file.clear();
  m_info = VideoInfo{};
  m_prepareLeft = 0;
  m_startWhenPrepared = false;
  m_playing = false;
  m_finished = false;
  m_seekPending = false;
  m_seekTargetMs = 0;
  m_timeMs = 0;
  m_framesMade = 0;
  m_texture.reset();
  if (wasOpen) raise(VideoEvent::Closed);
}

void VideoPlayer::play() {
  if (m_state == State::Preparing) {
    m_startWhenPrepared = true;
    return;
  }
  if (!isPrepared()) return;
  if (m_finished) {
    m_finished = false;
    m_timeMs = 0;
  }
  if (m_playing) return;
  m_playing = true;
  raise(VideoEvent::Started);
}

void VideoPlayer::pause() {
  if (m_state == State::Preparing) {
    m_startWhenPrepared = false;
    return;
  }
  if (!isPlaying()) return;
  m_playing = false;
  raise(VideoEvent::Paused);
}

void VideoPlayer::stop() {
  core::WeakRef<VideoPlayer> self(this);
  pause();
  if (!self || !isPrepared()) return;
  m_seekPending = false;
  m_finished = false;
  m_timeMs = 0;
  makeFrame();
}

void VideoPlayer::seek(double ms) {
  if (!isPrepared() || !std::isfinite(ms)) return;
  m_seekTargetMs = std::clamp(ms, 0.0, m_info.durationMs);
  m_seekPending = true;
}

void VideoPlayer::seekFast(double ms) {
  if (!isPrepared() || !std::isfinite(ms)) return;
  m_seekPending = false;
  m_timeMs = std::clamp(ms, 0.0, m_info.durationMs);
  m_finished = m_timeMs >= m_info.durationMs;
  if (m_finished) m_playing = false;
  makeFrame();
  raise(VideoEvent::FinishedSeeking);
}

void VideoPlayer::onUpdate() {
  if (m_state == State::Preparing) {
    if (m_prepareLeft > 0) {
      --m_prepareLeft;
      return;
    }
    finishPreparing();
    return;
  }
  if (!isPrepared()) return;
  if (m_seekPending) {
    m_seekPending = false;
    m_timeMs = m_seekTargetMs;
    m_finished = m_timeMs >= m_info.durationMs;
    if (m_finished) m_playing = false;
    makeFrame();
    raise(VideoEvent::FinishedSeeking);
    return;
  }
  if (!m_playing) return;
  m_timeMs += Time::unscaledDeltaTime() * 1000.0;
  bool ended = false;
  if (m_timeMs >= m_info.durationMs) {
    if (m_loop) {
      m_timeMs = std::fmod(m_timeMs, m_info.durationMs);
    } else {
      m_timeMs = m_info.durationMs;
      m_playing = false;
      m_finished = true;
      ended = true;
    }
  }
  makeFrame();
  if (ended) raise(VideoEvent::FinishedPlaying);
}

void VideoPlayer::finishPreparing() {
  const std::optional<VideoInfo> info = readVideoInfo(m_file);
  if (!info) {
    std::string line = "[VideoPlayer] cannot play ";
    line += m_file;
    core::Log::warning(line);
    m_state = State::Error;
    raise(VideoEvent::Error);
    return;
  }
  m_info = *info;
  m_state = State::Prepared;
  m_timeMs = 0;
  m_texture = Texture::create(m_info.width, m_info.height);
  m_texture->name = std::filesystem::path(m_file).filename().string();
  makeFrame();
  core::WeakRef<VideoPlayer> self(this);
  raise(VideoEvent::Prepared);
  if (!self || !isPrepared()) return;
  raise(VideoEvent::FirstFrameReady);
  if (!self || !isPrepared()) return;
  if (m_startWhenPrepared && !m_playing) {
    m_playing = true;
    raise(VideoEvent::Started);
  }
}

void VideoPlayer::makeFrame() {
  if (!m_texture) return;
  ++m_framesMade;
  m_texture->apply();
  if (m_outputMaterial) m_outputMaterial->mainTexture = m_texture;
}

void VideoPlayer::raise(VideoEvent e) { events.invoke(*this, e); }

// ---- VideoDisplay ----

void VideoDisplay::setPlayer(VideoPlayer* player) { m_player = player; }

void VideoDisplay::onLateUpdate() {
  VideoPlayer* player = m_player.get();
  if (!player) return;
  std::shared_ptr<Texture> frame = player->texture();   // a handler may close the video
  if (frame) frameReady.invoke(frame);
}

}  // namespace engine
