/*
 * Plays videos as a state machine driven by onUpdate. openVideo resolves the path and starts
 * preparing; later updates finish that, then advance m_timeMs while playing, show the matching
 * picture and line the sound up with it. A file with a SIMVIDEO line or a .videoinfo file beside
 * it is only simulated: its clock runs but its pixels stay blank. Other files and streams are
 * decoded by a DecodeWorker. Event handlers run inside raise() and may close or destroy the
 * player, so members are settled before an event and checked again where work follows it.
 */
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
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/video/DecodeWorker.h"
#include "platform/net/Limits.h"

namespace engine {

namespace {

constexpr const char* kHeaderWord = "SIMVIDEO";
// Bounds the read for binary files, which may have no line end for a long stretch.
constexpr std::size_t kMaxHeaderLine = 512;
constexpr int kMaxSide = 1024;
constexpr double kBytesPerSecond = 64.0 * 1024.0;

// The most pictures probeVideoMemory decodes before it judges a video.
constexpr int kProbePictures = 3;

// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool isStream(const std::string& file) { return startsWith(file, "http://") || startsWith(file, "https://"); }

/// How a stream is opened: the transfer limits every download runs under.
video::OpenOptions streamOptions() {
  const net::Limits limits = net::Limits::current();
  video::OpenOptions options;
  options.connectTimeout = limits.connectTimeout;
  options.readTimeout = std::chrono::duration_cast<std::chrono::milliseconds>(limits.lowSpeedTime);
  return options;
}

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
  // With an error code, a path that cannot be examined counts as no regular file instead of
  // throwing.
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

// The whole text must be a number: "12px" and empty text fail. For "12px" out has already been set
// to 12, so it means nothing unless the result is true.
bool parseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && p == end;
}

bool parseDouble(const std::string& text, double& out) {
  // Without this test empty text would pass as 0, since strtod then stops at the start, which is
  // also the end.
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
  // Callers only test how the line begins; here the whole first word must match, so "SIMVIDEO2" is
  // malformed.
  if (word != kHeaderWord) return std::nullopt;
  VideoInfo info;
  bool haveDuration = false;
  // In "SIMVIDEO duration=5000 width=320 height=180" the duration is in milliseconds. Unknown keys
  // are skipped, a repeated key takes its last value, and a word without '=' makes the whole line
  // malformed.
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
  // A side missing from the line keeps its VideoInfo default, which has to pass this range too.
  if (info.width < 1 || info.width > kMaxSide || info.height < 1 || info.height > kMaxSide) return std::nullopt;
  return info;
}

}  // namespace

std::optional<std::string> resolveVideoPath(FileLocation location, const std::string& path) {
  switch (location) {
    case FileLocation::AbsolutePathOrURL:
      if (startsWith(path, "file://")) return path.substr(7);
      if (isStream(path)) return path;
      // What still has a scheme here is neither a file nor an http(s) stream.
      if (path.find("://") != std::string::npos) return std::nullopt;
      return path;
    case FileLocation::RelativeToStreamingAssetsFolder: return joinBelow(core::Paths::assetsRoot(), path);
    case FileLocation::RelativeToPersistentDataFolder: return joinBelow(AppEnvironment::persistentDataPath(), path);
    case FileLocation::RelativeToTemporaryCacheFolder: return joinBelow(AppEnvironment::temporaryCachePath(), path);
  }
  return std::nullopt;
}

// Looks for a description in the file itself, then in the file beside it, and only without either
// estimates the length from the size. A malformed description gives none and does not fall back to
// the estimate.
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
  // At 64 KiB per second a file of 640 KiB counts as 10000 ms; anything below 64 KiB counts as one
  // second.
  info.durationMs = std::max(1.0, static_cast<double>(size) / kBytesPerSecond) * 1000.0;
  return info;
}

// Tests only that a description is there, not that it parses, so a malformed one ends in
// finishPreparing's error and not in the decoder.
bool isDescribedVideo(const std::string& file) {
  if (isStream(file)) return false;
  const std::optional<std::string> line = firstLine(file);
  if (!line) return false;
  if (startsWith(*line, kHeaderWord)) return true;
  std::error_code ec;
  return std::filesystem::exists(file + ".videoinfo", ec);
}

// ok is set only after the opening, the pictures and the sound have all succeeded; an earlier
// return leaves it unset, with the reason in error.
VideoProbeResult probeVideoMemory(const std::uint8_t* data, std::size_t size) {
  VideoProbeResult result;
  std::unique_ptr<video::VideoDecoder> decoder = video::VideoDecoder::openMemory(data, size, result.error);
  if (!decoder) return result;
  const video::StreamInfo& info = decoder->info();
  result.durationMs = info.durationMs;
  result.width = info.width;
  result.height = info.height;
  result.frameRate = info.frameRate;
  result.hasAudio = info.hasAudio;
  video::DecodedFrame frame;
  while (result.framesDecoded < kProbePictures) {
    const video::VideoDecoder::Step step = decoder->nextFrame(frame, result.error);
    if (step == video::VideoDecoder::Step::Failed) return result;
    // A video with fewer pictures than the limit is fine as long as one decodes.
    if (step == video::VideoDecoder::Step::End) break;
    ++result.framesDecoded;
  }
  if (result.framesDecoded == 0) {
    result.error = "none of its pictures decodes";
    return result;
  }
  video::DecodedAudio audio;
  if (!decoder->decodeAudio(audio, result.error)) return result;
  // The decoder calls share this string, so text left by a step that succeeded is dropped.
  result.error.clear();
  result.ok = true;
  return result;
}

// ---- VideoPlayer ----

VideoPlayer::VideoPlayer() = default;
// Defined here because destroying m_worker needs the complete DecodeWorker type.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setPlaybackSpeed(double speed) {
  // NaN would pass through clamp unchanged and then spoil m_timeMs.
  if (!std::isfinite(speed)) return;
  m_speed = std::clamp(speed, 0.1, 4.0);
}

int VideoPlayer::framesDropped() const { return m_worker ? m_worker->dropped() : 0; }

void VideoPlayer::setOutputMaterial(std::shared_ptr<Material> material) {
  m_outputMaterial = std::move(material);
  // Puts the picture of an open video on the new material at once; without a texture yet,
  // makeFrame does it later.
  if (m_outputMaterial && m_texture) m_outputMaterial->mainTexture = m_texture;
}

bool VideoPlayer::openVideo(FileLocation location, const std::string& path, bool autoStart) {
  core::WeakRef<VideoPlayer> self(this);
  closeVideo();
  // closeVideo may raise Closed, and a handler of it may have destroyed this player.
  if (!self) return false;
  m_path = path;
  m_error.clear();
  const std::optional<std::string> file = resolveVideoPath(location, path);
  if (!file) {
    m_error = "only files and http(s) streams can be played";
    std::string line = "[VideoPlayer] cannot open ";
    line += path;
    line += ": ";
    line += m_error;
    core::Log::warning(line);
    m_state = State::Error;
    raise(VideoEvent::Error);
    return false;
  }
  m_file = *file;
  m_state = State::Preparing;
  m_prepareLeft = m_prepareFrames;
  m_startWhenPrepared = autoStart;
  // A real video starts opening now, so the worker's probe overlaps the preparing updates.
  std::error_code ec;
  if (isStream(m_file) || (std::filesystem::is_regular_file(m_file, ec) && !isDescribedVideo(m_file)))
    m_worker = std::make_unique<video::DecodeWorker>(m_file, isStream(m_file) ? streamOptions() : video::OpenOptions{},
                                                     !m_muted);
  // True only means that preparing has begun; a later failure arrives as the Error event.
  return true;
}

void VideoPlayer::closeVideo() {
  const bool wasOpen = m_state != State::Closed;
  m_worker.reset();
  stopAudio();
  m_audioClip.reset();
  // The material is cleared only while it still shows this player's texture, so a picture set by
  // someone else stays.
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
  // Raised last, so a handler finds a fully closed player and can open another video. Closing a
  // player that is already closed raises nothing.
  if (wasOpen) raise(VideoEvent::Closed);
}

// While preparing this only records the wish to start. After the end it starts again from 0.
void VideoPlayer::play() {
  if (m_state == State::Preparing) {
    m_startWhenPrepared = true;
    return;
  }
  if (!isPrepared()) return;
  if (m_finished) {
    m_finished = false;
    moveTo(0);
  }
  if (m_playing) return;
  m_playing = true;
  core::WeakRef<VideoPlayer> self(this);
  raise(VideoEvent::Started);
  // Runs after the event so that the sound follows what a handler did, such as pausing again.
  if (self) syncAudio();
}

void VideoPlayer::pause() {
  if (m_state == State::Preparing) {
    // Also cancels an automatic start asked for in openVideo.
    m_startWhenPrepared = false;
    return;
  }
  if (!isPlaying()) return;
  m_playing = false;
  syncAudio();
  raise(VideoEvent::Paused);
}

void VideoPlayer::stop() {
  core::WeakRef<VideoPlayer> self(this);
  pause();
  // pause() raises Paused when the video was playing, so the player may be gone or closed by now.
  if (!self || !isPrepared()) return;
  m_seekPending = false;
  m_finished = false;
  moveTo(0);
  refreshFrame();
}

// Only notes the target; the next update moves there. Several calls before that update end in one
// jump, to the last target.
void VideoPlayer::seek(double ms) {
  if (!isPrepared() || !std::isfinite(ms)) return;
  m_seekTargetMs = std::clamp(ms, 0.0, m_info.durationMs);
  m_seekPending = true;
}

void VideoPlayer::seekFast(double ms) {
  if (!isPrepared() || !std::isfinite(ms)) return;
  // This jump replaces one still waiting, which would otherwise move the video away again at the
  // next update.
  m_seekPending = false;
  moveTo(std::clamp(ms, 0.0, m_info.durationMs));
  // A jump to the very end counts as finished, so play() starts over, but FinishedPlaying is not
  // raised.
  m_finished = m_timeMs >= m_info.durationMs;
  if (m_finished) m_playing = false;
  refreshFrame();
  syncAudio();
  raise(VideoEvent::FinishedSeeking);
}

void VideoPlayer::onUpdate() {
  if (m_state == State::Preparing) {
    // With m_prepareFrames at 2, two updates only count down and the third tries to finish.
    if (m_prepareLeft > 0) {
      --m_prepareLeft;
      return;
    }
    finishPreparing();
    return;
  }
  if (!isPrepared()) return;
  if (m_worker) {
    const std::string why = m_worker->error();
    if (!why.empty()) {
      fail(why);
      return;
    }
    // The sound may be ready later than the first picture, so it is asked for again until there is
    // a clip.
    if (!m_audioClip) takeAudio();
  }
  if (m_seekPending) {
    m_seekPending = false;
    moveTo(m_seekTargetMs);
    m_finished = m_timeMs >= m_info.durationMs;
    if (m_finished) m_playing = false;
    refreshFrame();
    syncAudio();
    raise(VideoEvent::FinishedSeeking);
    // Time does not advance in this update, so the picture shown is the one at the target.
    return;
  }
  if (!m_playing) {
    syncAudio();
    return;
  }
  // Unscaled time keeps the video running while game time is stopped. A frame of 0.04 s at speed 2
  // adds 80 ms.
  m_timeMs += Time::unscaledDeltaTime() * 1000.0 * m_speed;
  bool ended = false;
  if (m_timeMs >= m_info.durationMs) {
    if (m_loop) {
      // Keeps the overshoot: 10050 ms in a video of 10000 ms goes on at 50 ms. The remainder is
      // right even when one step is longer than the whole video.
      moveTo(std::fmod(m_timeMs, m_info.durationMs));
    } else {
      m_timeMs = m_info.durationMs;
      m_playing = false;
      m_finished = true;
      ended = true;
    }
  }
  refreshFrame();
  syncAudio();
  // Waits until the last picture and the sound are settled, since a handler may close the video or
  // play it again.
  if (ended) raise(VideoEvent::FinishedPlaying);
}

void VideoPlayer::finishPreparing() {
  if (!isDescribedVideo(m_file)) {
    finishDecodedPreparing();
    return;
  }
  const std::optional<VideoInfo> info = readVideoInfo(m_file);
  if (!info) {
    fail("its description is malformed");
    return;
  }
  m_info = *info;
  m_state = State::Prepared;
  m_timeMs = 0;
  m_texture = Texture::create(m_info.width, m_info.height);
  m_texture->name = std::filesystem::path(m_file).filename().string();
  // Comes before the events so that handlers already find the texture on the output material.
  makeFrame();
  core::WeakRef<VideoPlayer> self(this);
  raise(VideoEvent::Prepared);
  if (!self || !isPrepared()) return;
  raise(VideoEvent::FirstFrameReady);
  if (!self || !isPrepared()) return;
  // A handler of the two events above may have called play(), which raises Started itself; the
  // test keeps it from being raised twice.
  if (m_startWhenPrepared && !m_playing) {
    m_playing = true;
    raise(VideoEvent::Started);
  }
}

// Returns false while the worker is still opening. The state then stays Preparing, so each
// following update tries again.
bool VideoPlayer::finishDecodedPreparing() {
  // openVideo starts no worker for a file that was absent or described at that time, so the file
  // is looked up once more here.
  if (!m_worker) {
    std::error_code ec;
    if (!isStream(m_file) && !std::filesystem::is_regular_file(m_file, ec)) {
      fail("there is no such file");
      return true;
    }
    m_worker = std::make_unique<video::DecodeWorker>(m_file, isStream(m_file) ? streamOptions() : video::OpenOptions{},
                                                     !m_muted);
  }
  const std::optional<video::StreamInfo> info = m_worker->info(m_waitForFrames);
  std::optional<video::DecodedFrame> first;
  if (info) first = m_worker->firstFrame(m_waitForFrames);
  if (!first) {
    const std::string why = m_worker->error();
    if (why.empty()) return false;   // still opening: the next update looks again
    fail(why);
    return true;
  }
  m_info.durationMs = info->durationMs;
  m_info.width = info->width;
  m_info.height = info->height;
  m_state = State::Prepared;
  m_timeMs = 0;
  m_texture = Texture::create(m_info.width, m_info.height);
  m_texture->name = std::filesystem::path(m_file).filename().string();
  // Swapping hands over the decoded pixels without copying them.
  m_texture->pixels.swap(first->rgba);
  makeFrame();
  // Follows the texture's creation because the clip takes its name from it.
  takeAudio();
  core::WeakRef<VideoPlayer> self(this);
  raise(VideoEvent::Prepared);
  if (!self || !isPrepared()) return true;
  raise(VideoEvent::FirstFrameReady);
  if (!self || !isPrepared()) return true;
  if (m_startWhenPrepared && !m_playing) {
    m_playing = true;
    raise(VideoEvent::Started);
    if (self) syncAudio();
  }
  return true;
}

// Lets go of everything closeVideo does but keeps m_path and m_file, and leaves the state at Error
// instead of Closed. The event comes last because a handler may open another video.
void VideoPlayer::fail(const std::string& why) {
  m_error = why;
  std::string line = "[VideoPlayer] cannot play ";
  line += m_file;
  line += ": ";
  line += why;
  core::Log::warning(line);
  m_worker.reset();
  stopAudio();
  m_audioClip.reset();
  if (m_outputMaterial && m_texture && m_outputMaterial->mainTexture == m_texture) m_outputMaterial->mainTexture.reset();
  m_texture.reset();
  m_playing = false;
  m_finished = false;
  m_seekPending = false;
  m_timeMs = 0;
  m_info = VideoInfo{};
  m_state = State::Error;
  raise(VideoEvent::Error);
}

void VideoPlayer::refreshFrame() {
  // A simulated video has no new pixels, yet each refresh still counts as a new picture.
  if (m_worker) showFrameAt(m_timeMs);
  else makeFrame();
}

void VideoPlayer::showFrameAt(double ms) {
  if (!m_worker || !m_texture) return;
  std::optional<video::DecodedFrame> frame = m_worker->frameAt(ms, m_waitForFrames);
  // If no picture is ready the last one stays. One of another size is skipped too, as its rows
  // would not fit the texture's width and height.
  if (!frame || frame->rgba.size() != m_texture->pixels.size()) return;
  m_texture->pixels.swap(frame->rgba);
  makeFrame();
}

// Every jump goes through here so that the worker moves along with the clock; normal playing only
// raises m_timeMs.
void VideoPlayer::moveTo(double ms) {
  m_timeMs = ms;
  if (m_worker) m_worker->seek(ms);
}

void VideoPlayer::takeAudio() {
  if (!m_worker) return;
  std::optional<video::DecodedAudio> audio = m_worker->takeAudio();
  // Rejecting zero channels also protects the division below.
  if (!audio || audio->channels < 1) return;
  // Samples of all channels are counted together: 96000 samples in 2 channels make 48000 frames.
  const int frames = static_cast<int>(audio->samples.size() / static_cast<std::size_t>(audio->channels));
  m_audioClip = AudioClip::create(m_texture ? m_texture->name : std::string("video"), frames, audio->channels,
                                  audio->frequency);
  m_audioClip->setData(audio->samples, 0);
}

void VideoPlayer::syncAudio() {
  if (!m_audioClip) return;
  AudioSource* source = m_audioSource.get();
  const double t = m_timeMs / 1000.0;
  // Sound plays at normal speed only; at any other speed the video is silent. A sound track
  // shorter than the pictures just ends early.
  const bool sounds = isPlaying() && !m_muted && m_speed == 1.0 && t < m_audioClip->length() && isActiveAndEnabled();
  if (!sounds) {
    if (source && source->isPlaying()) source->pause();
    return;
  }
  if (!source) {
    // A source of the player's own: one the object already has plays other sounds.
    source = &sceneObject().addComponent<AudioSource>();
    m_audioSource = source;
  }
  if (source->clip() != m_audioClip) source->setClip(m_audioClip);
  // The sound follows the pictures: it is moved when it drifts by more than a frame.
  const double tolerance = std::max(Time::unscaledDeltaTime(), 1.0 / 30.0);
  if (!source->isPlaying()) {
    source->setTime(t);
    source->play();
  } else if (std::abs(source->time() - t) > tolerance) {
    source->setTime(t);
  }
}

// m_playing stays set, so syncAudio starts the sound again at the next update that finds the
// player active.
void VideoPlayer::onDisable() {
  AudioSource* source = m_audioSource.get();
  if (source && source->isPlaying()) source->pause();
}

void VideoPlayer::onDestroy() {
  m_worker.reset();
  stopAudio();
}

void VideoPlayer::stopAudio() {
  AudioSource* source = m_audioSource.get();
  if (!source) return;
  source->stop();
  // Drops the source's hold on the clip; the component itself stays and serves the next video.
  source->setClip(nullptr);
}

void VideoPlayer::makeFrame() {
  if (!m_texture) return;
  ++m_framesMade;
  // The raised revision tells a renderer to upload the pixels again, so they must be in place
  // before this call.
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
  // Sent at each late update while there is a texture, even if the picture has not changed. The
  // local pointer keeps the texture alive during the handlers.
  if (frame) frameReady.invoke(frame);
}

}  // namespace engine
