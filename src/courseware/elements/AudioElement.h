#pragma once
// A recorded clip of a courseware (ElementType 24), fetched from the content
// store by `url` and kept in the local cache. It sounds through one audio
// source: its own, on an empty scene object made on first use, or a
// speaking character's that a dialogue line hands it. Every operation on
// the sound goes through GetSource, which puts this element's clip on the
// source when another is there, so a source shared by several elements
// always plays the clip of the element that uses it. Stop alone makes no
// source: stopping an element that has none (never played, or unloaded)
// leaves nothing behind.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "courseware/CoursewareElement.h"
#include "platform/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace engine

class AudioElement : public CoursewareElement {
 public:
  /// Seconds of one timeline frame, which GetFrameCount counts in.
  static constexpr double kSecondsPerFrame = 0.1;

  explicit AudioElement(std::string id);
  explicit AudioElement(const nlohmann::json& item);   // the common keys only
  ~AudioElement() override;

  int GetElementType() const override { return static_cast<int>(ElementType::Audio); }
  /// Loading; the clip through the resource manager (kept in the cache); Loaded, then
  /// onComplete; without a clip LoadFailed, then onComplete.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  /// Destroys the own source's object (a character's source stays), forgets the source;
  /// NotLoaded; onComplete when async. The clip is kept.
  void Unload(bool async, CompleteCallback onComplete) override;
  /// Shows or hides the own source's object; nothing without one.
  void SetActive(bool active) override;

  // In slot order after CoursewareElement's.
  /// The source's playback time = clip length x ratio (0 to 1).
  virtual void SeekToRatio(float ratio);
  /// While the source is enabled: seeks to the ratio and plays a slice of one frame's
  /// duration, scheduled on the audio clock from now.
  virtual void ScrubAt(float ratio);
  /// Enables the source and plays it from its playback time.
  virtual void Play();
  /// Stops the source and disables it; without a live source makes none (one made later starts disabled).
  virtual void Stop();

  /// The source, made (with its object) on first use; holds this element's clip on return.
  engine::AudioSource* GetSource();
  /// Sounds through `source` from now on (a speaking character's); null goes back to an own one.
  void SetSource(engine::AudioSource* source);
  const std::shared_ptr<engine::AudioClip>& GetClip() const { return clip; }
  void SetClip(std::shared_ptr<engine::AudioClip> value) { clip = std::move(value); }
  /// The clip's length in timeline frames, rounded up (a 2.05 s clip takes 21); 0 without a clip.
  int GetFrameCount() const;
  /// The source's volume, 0 to 1.
  void SetVolume(float volume);
  /// Holds what the source plays, whoever's clip it is; nothing before a source exists.
  void Pause();
  /// Goes on with what Pause held; nothing before a source exists.
  void Resume();

  /// The own source's object; null while the element sounds through a character or has no source yet.
  engine::SceneObject* GetSourceObject() const;

  std::shared_ptr<engine::AudioClip> clip;
  core::WeakRef<engine::AudioSource> source;
  core::WeakRef<engine::SceneObject> sourceObject;

 private:
  /// The source while it lives; null once it (or its object) is being destroyed.
  engine::AudioSource* LiveSource() const;

  int m_loadTicket = 0;   // counts loads and unloads, so a late clip of an old load is dropped
  bool m_stopped = false; // stopped since the last Play or Unload
};
