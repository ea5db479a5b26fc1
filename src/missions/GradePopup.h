#pragma once
// The grade picker, opened over the home hub with the selected grade
// marked: "GradePopup" of package "ViewCom", full screen on the ui layer,
// listing one "1nj1" row per grade of the grade profile (both titles show
// the grade's title; the selected grade's row is marked). Picking a row
// closes the picker and calls back with that grade's id, the selected one
// included; the close button closes it without a call.
//
// The picker belongs to its component (UIObject::own) and is freed with it
// at the end of the frame it is closed in; callers hold it weakly.

#include <functional>

#include "platform/core/Object.h"
#include "ui/ViewCom/UI_GradePopup.h"

namespace ViewCom {
class UI_1nj1;
}

class GradePopup : public core::Object {
 public:
  using Callback = std::function<void(int)>;

  /// Shows the picker with `seletedGrade` marked; null without the package (nothing shows, nothing calls back).
  static GradePopup* Show(int seletedGrade, Callback selectedCallback);
  static GradePopup* Current();                        // the picker on screen, or null

  core::WeakRef<ViewCom::UI_GradePopup> UI_GradePopup;   // until it is closed
  Callback m_selectedCallback;                           // the chosen grade id, once
  int m_seletedGrade = 0;                                // the grade id shown as selected

  void Select(int gradeId);                            // a grade picked: close, then call back
  void Close();                                        // closed without a choice

 private:
  GradePopup() = default;
  void RenderItem(int index, gui::UIObject& item);     // one grade's row
  void OnClickItem(gui::EventContext& context);        // the row's grade, by the index the row carries
  bool takeDown();                                     // false when it was gone already
};
