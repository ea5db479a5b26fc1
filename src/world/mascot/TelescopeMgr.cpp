/*
 * Runs one overlay's transition with a hold in the middle: Start sets IsPuase, and the hook at the
 * label pauses only while that flag is still set.
 */
#include "world/mascot/TelescopeMgr.h"

#include "framework/ui/UIManager.h"
#include "platform/gui/Transition.h"
#include "ui/ViewCom/UI_Telescope.h"

TelescopeMgr::TelescopeMgr() { UI_Telescope = ViewCom::UI_Telescope::CreateInstance(); }

TelescopeMgr::~TelescopeMgr() {
  if (ViewCom::UI_Telescope* ui = UI_Telescope.get()) ui->dispose();
}

void TelescopeMgr::Start() {
  ViewCom::UI_Telescope* ui = UI_Telescope.get();
  if (!ui || !ui->t0) return;
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  core::WeakRef<ViewCom::UI_Telescope> overlay(ui);
  core::WeakRef<TelescopeMgr> self(this);
  ui->t0->play([overlay] {
    if (ViewCom::UI_Telescope* o = overlay.get()) UIManager::Instance().remove(o);
  });
  ui->t0->setHook(HoldLabel, [self, overlay] {
    TelescopeMgr* me = self.get();
    ViewCom::UI_Telescope* o = overlay.get();
    if (me && o && me->IsPuase) o->t0->setPaused(true);
  });
  IsPuase = true;
}

void TelescopeMgr::Stop() {
  // Unpausing frees a transition already held; clearing the flag keeps the hook from holding one
  // that is still short of the label.
  if (ViewCom::UI_Telescope* ui = UI_Telescope.get(); ui && ui->t0) ui->t0->setPaused(false);
  IsPuase = false;
}
