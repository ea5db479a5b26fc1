#include "world/guide/GuideAniMgr.h"

#include <cmath>
#include <memory>

#include <glm/vec2.hpp>

#include "framework/tasks/TaskCallBack.h"
#include "framework/ui/UIAnimationTask.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Log.h"
#include "platform/gui/Controller.h"
#include "platform/gui/Rect.h"
#include "platform/gui/UIElements.h"
#include "ui/ViewCom/UI_GuideAni.h"

namespace {

void select(gui::Controller* controller, int index) {
  if (controller) controller->setSelectedIndex(index);
}

/// A style page from 1 to the last one (a controller with no style page is left alone).
void selectStyle(gui::Controller* controller) {
  if (controller && controller->pageCount() > 1)
    controller->setSelectedIndex(Utils::getRandom(1, controller->pageCount()));
}

}  // namespace

GuideAniMgr::GuideAniMgr() {
  ViewCom::UI_GuideAni* ui = ViewCom::UI_GuideAni::CreateInstance();
  if (!ui) return;
  UI_GuideAni = ui;
  // The stage hears a click only when something takes the touch; the panel
  // covers the map while a step speaks, so it takes every tap itself and a
  // tap anywhere ends the step.
  ui->onClick().add(gui::EventHandler::bind(this, &GuideAniMgr::OnPanelClick));
}

GuideAniMgr::~GuideAniMgr() {
  if (gui::UITween* move = m_move.get()) move->kill();
  if (ViewCom::UI_GuideAni* ui = UI_GuideAni.get()) ui->dispose();
}

void GuideAniMgr::Show(gui::UIObject* target, const std::string& value) {
  ViewCom::UI_GuideAni* ui = UI_GuideAni.get();
  if (!ui) return;
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  if (ui->DialogueTxt1) ui->DialogueTxt1->setText(value);
  if (ui->DialogueTxt2) ui->DialogueTxt2->setText(value);
  select(ui->SH, 0);
  if (!target || target->isDisposed()) {
    core::Log::error("[GuideAniMgr] Show without a target");
    return;
  }

  const gui::Rect box = target->transformRect({0, 0, target->width(), target->height()}, ui);
  if (gui::UIComponent* frame = ui->window) {
    if (gui::UITween* old = m_move.get()) old->kill();
    const glm::vec2 to(std::trunc(box.x) + 0.25f * target->width(), std::trunc(box.y));
    core::WeakRef<gui::UIComponent> moved(frame);
    m_move = &gui::UITween::to(glm::vec2(frame->x(), frame->y()), to, MoveSeconds)
                  .setTarget(frame)
                  .onUpdate([moved](glm::vec2 p) {
                    if (gui::UIComponent* f = moved.get()) f->setXY(p.x, p.y);
                  });
  }
  if (box.y < NearTop) {
    select(ui->c1, 0);
    selectStyle(ui->c2);
    select(ui->Reverse, 1);
  } else {
    select(ui->c2, 0);
    selectStyle(ui->c1);
    select(ui->Reverse, 0);
  }
}

void GuideAniMgr::ShowAll() {
  if (ViewCom::UI_GuideAni* ui = UI_GuideAni.get()) select(ui->SH, 1);
}

void GuideAniMgr::PlayEndAniStart() {
  core::WeakRef<GuideAniMgr> self(this);
  std::make_shared<TaskCallBack>([self] {
    GuideAniMgr* mgr = self.get();
    ViewCom::UI_GuideAni* ui = mgr ? mgr->UI_GuideAni.get() : nullptr;
    if (ui && ui->EndAni) ui->EndAni->setVisible(true);
  })->start();
  ViewCom::UI_GuideAni* ui = UI_GuideAni.get();
  gui::Transition* end = ui && ui->EndAni ? ui->EndAni->t0 : nullptr;
  // Without the animation the task ends at once: the tour still goes on.
  std::make_shared<UIAnimationTask>(end)->start();
}

void GuideAniMgr::OnPanelClick(gui::EventContext&) {}

void GuideAniMgr::Hide() {
  if (ViewCom::UI_GuideAni* ui = UI_GuideAni.get()) UIManager::Instance().remove(ui);
}
