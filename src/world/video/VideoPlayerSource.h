#pragma once
// A video shown in a UI loader by a player of its own, outside the two
// video managers: the engine's video player on a scene object
// "VideoPlayerSource", opened on the given url (a file path, or a file://
// url). The source asks for no play of its own: the player starts by
// itself once it has read the file. When the video is prepared, its frame
// texture (one per opening, refreshed in place) goes into the loader; when
// it reaches its end, the player's object is destroyed and OnComplete is
// called, once. Nothing in the game makes one yet.
//
// The player's events reach the source through a handler bound to it, so
// a source destroyed first is never called back; its destructor takes the
// player's object down when the video has not ended.

#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/gui/UILoader.h"

class VideoPlayerSource : public core::Object {
 public:
  /// Makes "VideoPlayerSource" with its player and opens `url` for `gLoader` (null: shown nowhere).
  VideoPlayerSource(const std::string& url, gui::UILoader* gLoader);
  /// Destroys the player's object when it is still there.
  ~VideoPlayerSource() override;

  /// Stops the player: paused at the start, the video still open.
  void Stop();
  /// The engine player; null once the video has ended (its object destroyed).
  engine::VideoPlayer* player() const { return m_player.get(); }

  std::function<void()> OnComplete;   // at the end of the video, once

 private:
  void onPlayerEvent(engine::VideoPlayer& player, engine::VideoEvent event);

  core::WeakRef<engine::SceneObject> m_object;   // "VideoPlayerSource"
  core::WeakRef<engine::VideoPlayer> m_player;
  core::WeakRef<gui::UILoader> m_loader;
  bool m_completed = false;
};
