#pragma once
// A task of the serial queue that saves one UI object drawn alone (it and
// its children over its own size, with transparency, also while hidden)
// to "{persistent data}/{m_Uri}/{m_Name}.png" (RGBA, the folder made when
// missing). It ends once the capture has been tried, whether or not a file
// could be written.

#include <string>

#include "framework/routine/CaptureScreen.h"
#include "platform/core/Object.h"

namespace gui {
class UIObject;
}

class CaptureScreenUi : public CaptureScreen {
 public:
  CaptureScreenUi(std::string uri, std::string name, gui::UIObject* displayObject);
  void run() override;   // captures the object at the end of the frame, saves it, ends

  core::WeakRef<gui::UIObject> DisplayObject;   // the object to draw
};
