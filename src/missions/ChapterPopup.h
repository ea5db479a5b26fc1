#pragma once
// The chapter picker of a grade: it keeps the grade and the call that
// receives the chosen unit, and shows nothing of its own (the component it
// is given is not kept). Nothing in the game opens it yet.

#include <functional>

namespace gui {
class UIObject;
}

class ChapterPopup {
 public:
  using Callback = std::function<void(int)>;

  /// Keeps `selected` and `selectedGrade`; `gObject` is not kept.
  ChapterPopup(gui::UIObject* gObject, Callback selected, int selectedGrade);

  int m_selectedGrade = 0;       // the grade whose chapters would be listed
  int selectedUnitIndex = 0;     // never set: no chapter is ever picked
  Callback m_selected;           // would receive the chosen chapter
};
