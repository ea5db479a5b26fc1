#pragma once
// What the top UI layer shows, for tests of popups and toasts: the items of
// a binding class that are on it and not disposed, and the toasts' texts.

#include <string>
#include <vector>

#include "framework/ui/UIManager.h"
#include "ui/ViewCom/UI_Toast.h"

namespace TopLayer {

/// The live items of class T on the top layer, lowest first.
template <class T>
std::vector<T*> items() {
  std::vector<T*> found;
  for (gui::UIObject* child : UIManager::Instance().top->children())
    if (auto* item = dynamic_cast<T*>(child); item && !item->isDisposed()) found.push_back(item);
  return found;
}

/// The texts of the toasts shown now.
inline std::vector<std::string> toasts() {
  std::vector<std::string> texts;
  for (auto* toast : items<ViewCom::UI_Toast>()) texts.push_back(toast->Context ? toast->Context->text() : "");
  return texts;
}

}  // namespace TopLayer
