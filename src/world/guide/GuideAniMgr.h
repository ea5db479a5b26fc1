#pragma once
// The course-map tour's bubble: UI_GuideAni, full screen on the top layer,
// whose frame `window` slides beside the card a tour step points at and
// shows the step's line. A card whose top edge lies less than 400 from the
// top of the panel gets the bubble drawn below it (Reverse 1, a style page
// of c2); any other card the bubble above it (Reverse 0, a style page of
// c1). The style page is drawn at random from page 1 on; page 0 of the
// other controller stands for "not this variant". The panel is made once,
// on first use; without the "ViewCom" package every call does nothing.
// Main thread only.

#include <string>

#include "framework/singleton/Singletion.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"
#include "platform/gui/UITween.h"

namespace ViewCom {
class UI_GuideAni;
}

class GuideAniMgr : public Singletion<GuideAniMgr>, public core::Object {
 public:
  static constexpr float MoveSeconds = 0.5f;
  static constexpr float NearTop = 400;   // a card's top edge above this line gets the bubble below it

  GuideAniMgr();
  ~GuideAniMgr() override;

  /// Shows the panel with the line `value` and slides the bubble beside `target`.
  void Show(gui::UIObject* target, const std::string& value);
  /// SH to index 1: the step is over.
  void ShowAll();
  /// Queues making EndAni visible and then one play of its t0 on the main task queue.
  void PlayEndAniStart();
  /// Takes the panel off its layer.
  void Hide();

  core::WeakRef<ViewCom::UI_GuideAni> UI_GuideAni;   // empty without the package

 private:
  void OnPanelClick(gui::EventContext& context);   // nothing: it makes the panel take taps
  core::WeakRef<gui::UITween> m_move;   // the bubble's slide, replaced by the next Show
};
