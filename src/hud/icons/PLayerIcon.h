#pragma once
// The name tag over a 3D object element of a courseware scene: a
// "PlayerIcon" of ViewCom inside the icon, which sits on the world UI
// layer. Each frame, after the placement, the record's target becomes the
// element's scene object (so a new object is followed one frame late) and
// the icon is shown exactly while that object is active in the scene; the
// placement itself shows the view only in front of the camera, so the tag
// appears when both hold. A green highlight of the element selects page 1
// of "isSeletced", anything else page 0. offsetHeight is the height of the
// box around the element's object and its children, taken when the record
// is set; the placement does not raise the tag by it.

#include <memory>

#include "hud/icons/BaseIcon.h"

namespace ViewCom {
class UI_PlayerIcon;
}

class PLayerIcon : public BaseIcon {
 public:
  PLayerIcon();                                        // the tag made as its child, the icon on the world layer

  core::WeakRef<ViewCom::UI_PlayerIcon> UI_PlayerIcon; // the view, as its binding
  std::shared_ptr<IconVo> vo;                          // its record

  void setData(const std::shared_ptr<IData>& data) override;   // the base's; offsetHeight and "name" from the record
  void onTimer() override;                             // the base's; then target, visibility and highlight
};
