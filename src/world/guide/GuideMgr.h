#pragma once
// The coach mark: a frame (`window` of UI_Guide, full screen on the top
// layer) that slides onto a UI target and waits for the child to tap.
// Shown without a callback the frame lets touches through, so the child
// taps the real target under it; shown with one, the frame takes the tap
// and calls back. The panel is made once, on first use; without the
// "ViewCom" package there is none and every call does nothing.
// Main thread only.

#include <functional>

#include "framework/singleton/Singletion.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"
#include "platform/gui/UITween.h"

namespace ViewCom {
class UI_Guide;
}

class GuideMgr : public Singletion<GuideMgr>, public core::Object {
 public:
  static constexpr float MoveSeconds = 0.5f;

  GuideMgr();     // makes the panel and listens to clicks of its frame
  ~GuideMgr() override;

  /// Keeps callback, sizes the frame to target's box and moves it there in 0.5 s; the frame is touchable only with a callback.
  void Show(gui::UIObject* target, std::function<void()> callback);
  /// Takes the panel off its layer.
  void Hide();

  core::WeakRef<ViewCom::UI_Guide> UI_Guide;   // empty without the package
  std::function<void()> m_callback;             // what a tap on the frame calls

 private:
  void OnWindowClick(gui::EventContext& context);

  core::WeakRef<gui::UITween> m_move;           // the frame's slide, replaced by the next Show
};
