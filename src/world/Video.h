#pragma once
// The video screen component of scene and prop objects tagged "Screen": it
// plays a video file onto its object's material. The media player and the
// display are added to the screen's object when the component is made.
//
// Lifetime: a Video asks to keep its object across scene loads only when
// that object is a root of its own outside any additively loaded scene; a
// screen inside a scene or prop tree (every screen of a courseware), or a
// root of an additive scene, lives and dies with that scene, so a Video
// never keeps a screen of an unloaded scene alive. When its object goes, or
// the component alone is removed, the video is closed.

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"
#include "platform/engine/VideoPlayer.h"

class Video : public engine::Component {
 public:
  std::string url;   // the video being shown (relative to fileLocation); empty while none
  engine::FileLocation fileLocation = engine::FileLocation::RelativeToPersistentDataFolder;
  core::WeakRef<engine::Renderer> MeshRenderer;   // the renderer that shows the frames; the object's own when unset
  core::WeakRef<engine::VideoPlayer> mediaPlayer;
  core::WeakRef<engine::VideoDisplay> display;
  std::shared_ptr<engine::Material> m_material;   // the renderer's own material, which receives the frames
  double seekPercentage = 0;                      // a seek (0..1 of the duration) still to be done; 0: none

  // ---- properties ----
  bool isLoop() const;          // the player's loop flag
  bool isPlaying() const;
  bool isPaused() const;
  bool isFinished() const;
  bool isLoaded() const;        // a video is open and playing or paused
  double DurationTimeMs() const;
  double CurrentTimeMs() const;

  /// Opens url (relative to fileLocation) and starts it by itself; nothing when url is the one already shown.
  void Play(const std::string& url, double seekPercentage, bool loop);
  /// Plays the open video when it is loaded and not playing.
  void Play();
  /// Keeps the fraction; when loaded, fast-seeks to duration x fraction at once and forgets it.
  void SeekFastPercentage(double seekPercentage);
  /// Pauses when loaded and not paused.
  void Pause();
  /// When a video is shown: forgets the kept seek, empties url and closes the video.
  void Stop();
  /// Frame handler: shows the frame on m_material and carries out a kept seek.
  void OnNewFrame(const std::shared_ptr<engine::Texture>& texture);

 protected:
  void onAwake() override;
  void onDestroy() override;

 private:
  engine::VideoPlayer* player() const { return mediaPlayer.get(); }
  void takeMaterial();          // finds the renderer and gives it a material of its own
};
