/*
 * Both alerts follow one path. Show creates the component, present puts it on the top layer with
 * its text, and the component then takes ownership of the alert object that holds the callback. A
 * button click comes in through a weak reference and takes the component down before the callback
 * hears the answer. The disposed check ahead of that step means one alert gives at most one
 * answer.
 */
#include "hud/popups/AlertView.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

namespace {

/// Puts a freshly made alert component on the top layer with its text.
template <class Component>
bool present(Component* ui, const std::string& content) {
  // Without a component the message survives only in the log, and Show returns null without
  // keeping the callback.
  if (!ui) {
    core::Log::error("[Alert] no alert component; message: " + content);
    return false;
  }
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  if (ui->Content) ui->Content->setText(content);
  return true;
}

template <class Component>
void takeDown(Component* ui) {
  if (!ui) return;
  UIManager::Instance().remove(ui);
  ui->dispose();
}

}  // namespace

AlertView* AlertView::Show(std::string content, Callback callback) {
  ViewCom::UI_Alert* ui = ViewCom::UI_Alert::CreateInstance();
  if (!present(ui, content)) return nullptr;
  // The constructor is private, so std::make_unique could not call it; plain new works inside this
  // member function.
  AlertView& alert = ui->own(std::unique_ptr<AlertView>(new AlertView()));
  alert.UI_Alert = ui;
  alert.m_callback = std::move(callback);
  // The handler holds the alert weakly, so a click delivered after the alert has gone does
  // nothing.
  core::WeakRef<AlertView> self(&alert);
  if (ui->Done) ui->Done->onClick().add(gui::EventHandler::owned(&alert, [self](gui::EventContext&) {
      if (AlertView* a = self.get()) a->onDoneClick();
    }));
  return &alert;
}

void AlertView::onDoneClick() {
  // A second click in the same frame finds the component already disposed and stops here, so the
  // callback does not run twice.
  if (!UI_Alert || UI_Alert->isDisposed()) return;
  takeDown(UI_Alert);
  // This object is freed with its component at the end of the frame.
  if (m_callback) m_callback(0);
}

AlertSView* AlertSView::Show(std::string content, Callback callback) {
  ViewCom::UI_AlertS* ui = ViewCom::UI_AlertS::CreateInstance();
  if (!present(ui, content)) return nullptr;
  AlertSView& alert = ui->own(std::unique_ptr<AlertSView>(new AlertSView()));
  alert.UI_AlertS = ui;
  alert.m_callback = std::move(callback);
  core::WeakRef<AlertSView> self(&alert);
  if (ui->Done) ui->Done->onClick().add(gui::EventHandler::owned(&alert, [self](gui::EventContext&) {
      if (AlertSView* a = self.get()) a->onDoneClick();
    }));
  if (ui->Cancel) ui->Cancel->onClick().add(gui::EventHandler::owned(&alert, [self](gui::EventContext&) {
      if (AlertSView* a = self.get()) a->onCancelClick();
    }));
  return &alert;
}

void AlertSView::onDoneClick() { closeWith(0); }
void AlertSView::onCancelClick() { closeWith(1); }

// Both buttons end here, so whichever is clicked first decides the answer and the other is
// ignored.
void AlertSView::closeWith(int answer) {
  if (!UI_AlertS || UI_AlertS->isDisposed()) return;
  takeDown(UI_AlertS);
  if (m_callback) m_callback(answer);
}
