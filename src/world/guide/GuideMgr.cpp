/*
 * Marks an interface element by laying the panel's `window` frame over it and passes clicks on the
 * frame to a callback. Show() stores the callback, puts the panel on the top layer, then sizes and
 * slides the frame. Hide() only takes the panel off, so the callback stays until the next Show().
 */
#include "world/guide/GuideMgr.h"

#include <utility>

#include <glm/vec2.hpp>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/gui/Rect.h"
#include "ui/ViewCom/UI_Guide.h"

GuideMgr::GuideMgr() {
  ViewCom::UI_Guide* ui = ViewCom::UI_Guide::CreateInstance();
  if (!ui) return;
  UI_Guide = ui;
  if (ui->window) ui->window->onClick().add(gui::EventHandler::bind(this, &GuideMgr::OnWindowClick));
}

GuideMgr::~GuideMgr() {
  if (gui::UITween* move = m_move.get()) move->kill();
  if (ViewCom::UI_Guide* ui = UI_Guide.get()) ui->dispose();
}

void GuideMgr::Show(gui::UIObject* target, std::function<void()> callback) {
  m_callback = std::move(callback);
  ViewCom::UI_Guide* ui = UI_Guide.get();
  if (!ui || !ui->window) return;
  if (!target || target->isDisposed()) {
    core::Log::error("[GuideMgr] Show without a target");
    return;
  }
  gui::UIComponent* frame = ui->window;
  // Without a callback the frame takes no touches.
  frame->setTouchable(static_cast<bool>(m_callback));
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);

  const gui::Rect box = target->transformRect({0, 0, target->width(), target->height()}, ui);
  // The size jumps while the position slides: a 120 by 80 target at (300, 200) resizes the frame
  // at once, which then moves to (300, 200).
  frame->setSize(box.width, box.height);
  // Two slides at once would both set the position.
  if (gui::UITween* old = m_move.get()) old->kill();
  core::WeakRef<gui::UIComponent> moved(frame);
  m_move = &gui::UITween::to(glm::vec2(frame->x(), frame->y()), glm::vec2(box.x, box.y), MoveSeconds)
                .setTarget(frame)
                .onUpdate([moved](glm::vec2 p) {
                  if (gui::UIComponent* f = moved.get()) f->setXY(p.x, p.y);
                });
}

void GuideMgr::Hide() {
  if (ViewCom::UI_Guide* ui = UI_Guide.get()) UIManager::Instance().remove(ui);
}

void GuideMgr::OnWindowClick(gui::EventContext&) {
  // A copy: the callback may end a step whose successor shows a new mark.
  if (auto callback = m_callback) callback();
}
