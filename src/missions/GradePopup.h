#pragma once
// The grade picker, opened over the home hub with the selected grade
// marked: picking a grade closes it and calls back with the grade's id; its
// close button closes it without a call. A stand-in until the course
// modules are built: a full-screen empty panel on the ui layer that keeps
// the selected id and offers the two ways out as calls. It is owned by its
// panel and lives exactly as long as the panel is on screen.

#include <functional>

#include "platform/core/Object.h"
#include "platform/gui/UIComponent.h"

class GradePopup : public core::Object {
 public:
  using Callback = std::function<void(int)>;

  /// Shows the picker with `selectGradeId` marked; the result lives while it is shown.
  static GradePopup* Show(int selectGradeId, Callback callback);
  static GradePopup* Current();                        // the picker on screen, or null

  int SelectGradeId = 0;
  Callback m_callback;
  gui::UIComponent* m_ui = nullptr;

  void Select(int gradeId);                            // a grade picked: close, then call back
  void Close();                                        // closed without a choice

 private:
  GradePopup() = default;
  bool takeDown();                                     // false when it was gone already
};
