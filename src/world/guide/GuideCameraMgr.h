#pragma once
// The guide videos: before a game mode first runs, a full-screen panel
// (UI_GuideCamera on the top layer) plays a short video of how it is
// played, once per device. A guide's key (a game type's name, or "quick_"
// and one for a magic-card game) counts as seen once it holds any text;
// Show stores "camera" under it before the video starts, so a guide cut
// short (the app left during its video) counts as seen too.
//
// The video's path is relative: the copy kept on the device lies at the
// persistent data folder + "/" + path; without it the file is fetched
// from the content store's root, saved there and then played from that
// file. A failed fetch leaves the panel with an empty picture until the
// child presses CloseBtn, which ends the guide as the video's end does:
// panel off its layer, video stopped, handlers gone, result true.
//
// One guide at a time: a second Show before the first has ended replaces
// the kept result (the first one then never completes), and a late fetch
// of a guide that has ended plays nothing. Show always eases the music
// down; bringing it back is the caller's business. Main thread only.

#include <memory>
#include <string>

#include "framework/singleton/Singletion.h"
#include "platform/core/Object.h"
#include "platform/core/Pending.h"
#include "platform/engine/Texture.h"
#include "platform/gui/EventListener.h"

namespace ViewCom {
class UI_GuideCamera;
}

class GuideCameraMgr : public Singletion<GuideCameraMgr>, public core::Object {
 public:
  static constexpr const char* ShownValue = "camera";

  GuideCameraMgr();   // the panel, full screen; CloseBtn ends the guide
  ~GuideCameraMgr() override;

  /// Shows the guide video `url` under the key `index` unless it was seen; the result (true) comes when the guide has ended, at once when seen.
  std::shared_ptr<core::Pending<bool>> Show(const std::string& index, const std::string& url);
  /// True while the key holds no text: the guide is still to be shown.
  static bool IsGuide(const std::string& index);

  core::WeakRef<ViewCom::UI_GuideCamera> UI_GuideCamera;   // empty without the package
  std::shared_ptr<core::Pending<bool>> tcs;                // the guide being shown

 private:
  void PlayVideo(const std::string& localPath);
  void OnFrame(const std::shared_ptr<engine::Texture>& texture);
  void OnVideoEnd();
  void OnCloseClick(gui::EventContext& context);
  void End();
  void DropHandlers();   // the shown guide's video handlers, when it played

  int m_guide = 0;          // taken anew by every Show: a late fetch of an earlier guide plays nothing
  bool m_showing = false;   // between a shown guide's start and its end
  bool m_playing = false;   // the shown guide's video was handed to VideoMgr
};
