#include "platform/gui/UIRoot.h"

#include "platform/gui/UIRuntime.h"

namespace gui {

UIRoot& UIRoot::inst() { return UIRuntime::instance().root(); }

void UIRoot::setContentScaleFactor(int designWidth, int designHeight) {
  setSize(static_cast<float>(designWidth), static_cast<float>(designHeight));
}

}  // namespace gui
