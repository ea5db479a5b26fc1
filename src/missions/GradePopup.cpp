#include "missions/GradePopup.h"

#include <memory>
#include <utility>

#include "framework/ui/UIManager.h"
#include "platform/core/Statics.h"
#include "platform/gui/UIRuntime.h"

namespace {
core::WeakRef<GradePopup> g_current;
bool g_resetRegistered = false;
}  // namespace

GradePopup* GradePopup::Show(int selectGradeId, Callback callback) {
  core::registerResetOnce(g_resetRegistered, [] { g_current = {}; });
  auto& panel = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
  panel.setName("GradePopup");
  panel.makeFullScreen();
  UIManager::Instance().add(&panel, EUIDepth::ui);
  GradePopup& popup = panel.own(std::unique_ptr<GradePopup>(new GradePopup()));
  popup.SelectGradeId = selectGradeId;
  popup.m_callback = std::move(callback);
  popup.m_ui = &panel;
  g_current = &popup;
  return &popup;
}

GradePopup* GradePopup::Current() { return g_current.get(); }

bool GradePopup::takeDown() {
  if (!m_ui || m_ui->isDisposed()) return false;
  if (g_current.get() == this) g_current = {};
  UIManager::Instance().remove(m_ui);
  // This object is freed with its panel at the end of the frame.
  m_ui->dispose();
  return true;
}

void GradePopup::Select(int gradeId) {
  if (!takeDown()) return;
  if (m_callback) m_callback(gradeId);
}

void GradePopup::Close() { takeDown(); }
