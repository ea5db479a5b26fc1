#pragma once
// The full-screen plug-in screen (a scene-component singleton on its own
// root "VideoMgr"): a second video player whose frames go to a world-space
// panel made from "Prefabs/PluginScreenGroup", which shows either the video
// or a still picture in the `Loader` of its UI_PluginImage. The panel
// starts inactive; the full-screen video and image behaviours switch it on
// and off. Player, display and panel are kept across scene loads.
//
// A panel whose UI is not a UI_PluginImage leaves m_PluginImage null: the
// player still runs and its notifications still fire, but nothing can be
// shown, so SetImage and the frame handler log an error and skip the
// picture.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/VideoPlayer.h"
#include "world/video/VideoManagerBase.h"

namespace ViewCom {
class UI_PluginImage;
}

class VideoPluginMgr : public VideoManagerBase<VideoPluginMgr> {
 public:
  static constexpr const char* kLogTag = "[VideoPluginMgr]";

  std::function<void(const std::shared_ptr<engine::Texture>&)> onRendererComplete;   // each frame texture
  std::function<void(bool)> playOver;     // every frame: whether the current time reached the duration
  core::WeakRef<ViewCom::UI_PluginImage> m_PluginImage;      // the panel's UI; empty when it is no UI_PluginImage
  core::WeakRef<engine::SceneObject> pluginScreenGroup;      // the instance of "Prefabs/PluginScreenGroup"

  /// Activates the panel when it is inactive.
  void EnableScreen();
  /// Deactivates the panel when it is active.
  void DisableScreen();
  /// Shows the texture in `Loader`.
  void SetImage(const std::shared_ptr<engine::Texture>& texture);
  /// Points `Loader` at the content store's root URL followed by url ("" leaves the bare root: no picture).
  void SetImage(const std::string& url);
  /// The same; the marks are not used.
  void SetImage(const std::string& url, const std::vector<std::string>& imageMarks);
  /// Opens url to start by itself, keeping url, loop and the seek; nothing when url is the one already open.
  void Play(const std::string& url, double seekPercentage, bool loop,
            engine::FileLocation fileLocation = engine::FileLocation::RelativeToPersistentDataFolder);
  using VideoManagerBase::Play;   // plays the open video
  /// Frame handler: shows the texture in `Loader`, hands it to onRendererComplete and carries out a kept seek.
  void OnNewFrame(const std::shared_ptr<engine::Texture>& texture);
  /// Destroys the player's object, the display's object, the panel and the singleton's root.
  void destory();

 protected:
  void onAwake() override;
  void onLateUpdate() override;   // after the players have moved: reports this frame's time

 private:
  friend class VideoManagerBase<VideoPluginMgr>;
  void onOpened() { m_reportedNoScreen = false; }
  void makePanel();

  bool m_reportedNoScreen = false;   // the frame handler said once, for this video, that nothing can be shown
};
