#pragma once
// A media player on the engine clock, and the display component that hands
// its frames out.
//
// A real video file or http(s) stream is read with FFmpeg on a worker
// thread of its own (engine/video): the container gives the duration,
// picture size and frame rate (capped: sides up to 4096, a sane frame rate,
// a finite length), pictures are decoded a few ahead and converted to RGBA,
// and each update shows the latest picture due at the player's time in the
// same texture (pixels replaced, revision bumped), dropping pictures whose
// time has passed. The sound track is decoded whole into an audio clip and
// played by an AudioSource on the player's object, held in step with the
// picture clock. Anything that does not decode is the error event.
//
// Tests and fixtures may describe a video instead of encoding one; such a
// file plays on the clock alone, nothing decoded, one frame per update:
//
//   1. the file's own first line, when it starts with "SIMVIDEO":
//        SIMVIDEO duration=<ms> width=<px> height=<px>
//      (width and height are optional, 64 x 36 by default);
//   2. otherwise a sidecar file "<file>.videoinfo" holding the same line.
//
// A description with a duration that is not a positive finite number, or
// a side outside 1..1024, makes the file unplayable (an error, no frame).
//
// Life of a video: openVideo() checks the location and starts preparing;
// prepareFrames() updates pass, then the next one (or, for a real video,
// the first one at which the worker has opened it and decoded its first
// picture) ends preparation: on success the player is prepared (duration
// known), has its first frame at time 0 and, with auto-start, plays; on
// failure it reports an error and stays unloaded. Playing advances the
// current time by the unscaled frame time times the playback speed (a video
// runs on while game time is stopped). At the end the video loops to its
// start, or, without looping, stops there: finished and paused, until it is
// moved, played from the start again or closed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Multicast.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"

namespace engine {

class AudioClip;
class AudioSource;
namespace video {
class DecodeWorker;
}

/// How the path given to openVideo() is resolved.
enum class FileLocation {
  AbsolutePathOrURL,                  // as given; "file://" is stripped, http(s) streams, other schemes are refused
  RelativeToStreamingAssetsFolder,    // below the app's assets folder (core::Paths)
  RelativeToPersistentDataFolder,     // below AppEnvironment::persistentDataPath()
  RelativeToTemporaryCacheFolder,     // below AppEnvironment::temporaryCachePath()
};

/// The file or stream a location kind and a path name; none for a url of a scheme other than file:// and http(s).
std::optional<std::string> resolveVideoPath(FileLocation location, const std::string& path);

/// What a video file plays like (see the file's header comment).
struct VideoInfo {
  double durationMs = 0;
  int width = 64;
  int height = 36;
};

/// The description of a video file; none when the file is unreadable or its description is malformed.
/// Without a description line or sidecar, the file's size stands in: one second per 64 KiB, at least one.
std::optional<VideoInfo> readVideoInfo(const std::string& file);

/// Whether a file plays from a description (a "SIMVIDEO" first line or a sidecar) rather than being decoded.
bool isDescribedVideo(const std::string& file);

/// What probing a video in memory found.
struct VideoProbeResult {
  bool ok = false;
  std::string error;      // why not, when not ok
  double durationMs = 0;
  int width = 0;
  int height = 0;
  double frameRate = 0;
  bool hasAudio = false;
  int framesDecoded = 0;  // pictures decoded and converted (at most the first few)
};

/// Opens a video held in memory, checks it as a file would be and decodes its first few pictures and its sound.
VideoProbeResult probeVideoMemory(const std::uint8_t* data, std::size_t size);

/// What a player reports through its events.
enum class VideoEvent {
  Prepared,          // the file was read; duration known
  FirstFrameReady,   // the first frame of this opening exists
  Started,           // it began playing
  Paused,            // it stopped playing without reaching the end
  FinishedSeeking,   // a seek landed
  FinishedPlaying,   // it reached the end without looping
  Closed,            // the video was closed
  Error,             // the file could not be opened or read
};

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;   // stops and joins the decoding thread

  // ---- settings ----
  bool autoOpen() const { return m_autoOpen; }
  void setAutoOpen(bool on) { m_autoOpen = on; }           // kept for the callers' settings; openVideo always opens
  bool autoStart() const { return m_autoStart; }
  void setAutoStart(bool on) { m_autoStart = on; }         // the default for openVideo's autoStart
  bool loop() const { return m_loop; }
  void setLoop(bool on) { m_loop = on; }
  bool muted() const { return m_muted; }
  void setMuted(bool on) { m_muted = on; }
  int prepareFrames() const { return m_prepareFrames; }
  void setPrepareFrames(int frames) { m_prepareFrames = frames < 0 ? 0 : frames; }   // updates spent preparing
  double playbackSpeed() const { return m_speed; }
  /// How fast the time runs (clamped to 0.1..4); sound plays only at speed 1.
  void setPlaybackSpeed(double speed);
  bool waitForFrames() const { return m_waitForFrames; }
  /// For a clock that is stepped rather than real (tests, tools): each update
  /// waits for the decoder to reach the player's time, so the frame shown is
  /// exactly the one due. Off in the app, where a late picture is skipped.
  void setWaitForFrames(bool on) { m_waitForFrames = on; }
  /// A material that receives every frame as its main texture (null: none).
  void setOutputMaterial(std::shared_ptr<Material> material);
  const std::shared_ptr<Material>& outputMaterial() const { return m_outputMaterial; }

  // ---- control ----
  /// Closes what is open, then starts preparing the file; false (and an
  /// error event) when the location cannot be resolved.
  bool openVideo(FileLocation location, const std::string& path, bool autoStart);
  /// openVideo with the player's auto-start setting.
  bool openVideo(FileLocation location, const std::string& path) { return openVideo(location, path, m_autoStart); }
  /// Forgets the video: no frame, no duration, nothing loaded.
  void closeVideo();
  /// Plays a prepared video (from the start when it stood at its end); before preparation, starts it once prepared.
  void play();
  /// Stops playing where it is.
  void pause();
  /// Pauses and goes back to the start.
  void stop();
  /// Moves to ms (clamped to the video) over one update: isSeeking() until then. Ignored before preparation.
  void seek(double ms);
  /// Moves to ms at once. Ignored before preparation.
  void seekFast(double ms);

  // ---- state ----
  bool isOpening() const { return m_state == State::Preparing; }
  bool hasError() const { return m_state == State::Error; }
  bool isPrepared() const { return m_state == State::Prepared; }
  bool isPlaying() const { return isPrepared() && m_playing; }
  bool isPaused() const { return isPrepared() && !m_playing; }
  bool isFinished() const { return isPrepared() && m_finished; }
  bool isSeeking() const { return isPrepared() && m_seekPending; }
  double durationMs() const { return isPrepared() ? m_info.durationMs : 0; }
  double currentTimeMs() const { return isPrepared() ? m_timeMs : 0; }
  const std::string& path() const { return m_path; }           // as given to openVideo; "" when closed
  const std::string& filePath() const { return m_file; }       // the resolved file
  /// The current frame: one texture per opening whose revision counts the frames; null before the first.
  const std::shared_ptr<Texture>& texture() const { return m_texture; }
  int framesMade() const { return m_framesMade; }              // frames made since the opening
  int framesDropped() const;                                   // decoded pictures never shown because a later one was due
  bool isDecoded() const { return m_worker != nullptr; }       // a real video, read by FFmpeg
  const std::string& errorMessage() const { return m_error; }  // why the last error happened
  /// The sound track of a decoded video (null before it is decoded, when muted at opening, or silent).
  const std::shared_ptr<AudioClip>& audioClip() const { return m_audioClip; }

  /// Every event of this player, in the order it happened.
  core::Multicast<VideoPlayer&, VideoEvent> events;

 protected:
  void onUpdate() override;
  void onDisable() override;   // the sound stops with the player; the next update brings it back
  void onDestroy() override;

 private:
  enum class State { Closed, Preparing, Prepared, Error };

  void finishPreparing();
  bool finishDecodedPreparing();     // false while the worker has not opened the video yet
  void fail(const std::string& why);
  void makeFrame();
  void refreshFrame();               // the frame for the current time: decoded, or made on the clock
  void showFrameAt(double ms);       // a decoded video's picture due at ms, when there is a new one
  void moveTo(double ms);            // the time jumps: the decoder starts over there
  void takeAudio();
  void syncAudio();                  // the sound source follows the picture clock
  void stopAudio();
  void raise(VideoEvent e);

  bool m_autoOpen = true;
  bool m_autoStart = true;
  bool m_loop = false;
  bool m_muted = false;
  int m_prepareFrames = 2;
  std::shared_ptr<Material> m_outputMaterial;

  State m_state = State::Closed;
  std::string m_path;
  std::string m_file;
  VideoInfo m_info;
  int m_prepareLeft = 0;
  bool m_startWhenPrepared = false;
  bool m_playing = false;
  bool m_finished = false;
  bool m_seekPending = false;
  double m_seekTargetMs = 0;
  double m_timeMs = 0;
  int m_framesMade = 0;
  std::shared_ptr<Texture> m_texture;
  double m_speed = 1;
  bool m_waitForFrames = false;
  std::string m_error;
  std::unique_ptr<video::DecodeWorker> m_worker;
  std::shared_ptr<AudioClip> m_audioClip;
  core::WeakRef<AudioSource> m_audioSource;
};

/// Hands out the frames of a media player: from the first frame of an
/// opening on, it calls frameReady with the current frame once every frame
/// (in its late update), whether or not the frame changed.
class VideoDisplay : public Component {
 public:
  void setPlayer(VideoPlayer* player);
  VideoPlayer* player() const { return m_player.get(); }

  core::Multicast<const std::shared_ptr<Texture>&> frameReady;

 protected:
  void onLateUpdate() override;

 private:
  core::WeakRef<VideoPlayer> m_player;
};

}  // namespace engine
