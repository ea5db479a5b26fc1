#pragma once
// The course popup: "CoursePopup" of package "ViewCom", full screen on the
// top layer; its back button takes it off the layer and disposes it. Its
// title is left as the package has it. Nothing in the game opens it yet.
//
// The popup belongs to its component (UIObject::own) and is freed with it
// at the end of the frame it is closed in; callers hold it weakly.

#include "platform/core/Object.h"
#include "ui/ViewCom/UI_CoursePopup.h"

class CoursePopup : public core::Object {
 public:
  /// Shows the popup; null without the package (nothing shows).
  static CoursePopup* Show();

  core::WeakRef<ViewCom::UI_CoursePopup> UI_CoursePopup;   // until it is closed

 private:
  CoursePopup() = default;
  void OnBack();                                           // removes and disposes the component
};
