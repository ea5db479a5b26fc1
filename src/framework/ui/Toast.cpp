/*
 * Shows one message on the top layer and fades it out with a tween. Each path through run leads to
 * exit, which lets the queue move on.
 */
#include "framework/ui/Toast.h"

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UITween.h"
#include "ui/ViewCom/UI_Toast.h"

Toast::Toast(std::string context) : ActionTask("Toast"), m_context(std::move(context)) {}

void Toast::run() {
  ViewCom::UI_Toast* toast = ViewCom::UI_Toast::CreateInstance();
  if (!toast) {
    // Without its package the message cannot be shown; the queue goes on.
    core::Log::error("[Toast] " + m_context);
    exit();
    return;
  }
  m_toast = toast;
  UIManager::Instance().add(toast, EUIDepth::top);
  if (toast->Context) toast->Context->setText(m_context);
  gui::UIRoot& root = gui::UIRoot::inst();
  // Horizontal middle, four fifths of the way down: a root 1000 high gives y 800.
  toast->setXY(root.width() / 2, root.height() * 0.8f);

  // The tween callbacks hold weak references, so neither the task nor the component is kept alive
  // by them.
  std::weak_ptr<Toast> weak = std::static_pointer_cast<Toast>(shared_from_this());
  core::WeakRef<ViewCom::UI_Toast> shown(toast);
  gui::UITween::to(1, 0, 1.0f)
      .setEase(gui::Ease::InExpo)
      .onUpdate([shown](float alpha) {
        if (ViewCom::UI_Toast* t = shown.get()) t->setAlpha(alpha);
      })
      .onComplete([weak, shown] {
        if (ViewCom::UI_Toast* t = shown.get()) {
          UIManager::Instance().remove(t);
          t->dispose();
        }
        // Outside the component check, so the task ends even if the toast was already gone.
        if (auto self = weak.lock()) self->exit();
      });
}
