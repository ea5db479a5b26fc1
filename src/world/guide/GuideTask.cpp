#include "world/guide/GuideTask.h"

#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/engine/Settings.h"
#include "world/guide/GuideMgr.h"

GuideTask::GuideTask(gui::UIObject* Target, std::string Index, bool IsOpaque)
    : m_Target(Target), m_Index(std::move(Index)), m_IsOpaque(IsOpaque) {
  if (!engine::Settings::getString(m_Index).empty()) {
    m_ended = true;   // done on this device before: nothing to listen to, nothing to show
    return;
  }
  if (!m_IsOpaque && Target) {
    m_targetClick = gui::EventHandler::bind(this, &GuideTask::OnTargetClick);
    Target->onClick().add(m_targetClick);
    m_listening = true;
  }
}

GuideTask::~GuideTask() { Unlisten(); }

void GuideTask::run() {
  m_running = true;
  if (m_ended) {
    exit();
    return;
  }
  gui::UIObject* target = m_Target.get();
  if (!target || target->isDisposed()) {
    core::Log::error("[GuideTask] " + m_Index + ": the target is gone");
    Unlisten();
    m_ended = true;
    exit();
    return;
  }
  if (!m_IsOpaque) {
    GuideMgr::Instance().Show(target, nullptr);
    return;
  }
  std::weak_ptr<TaskBase> weak = weak_from_this();
  GuideMgr::Instance().Show(target, [weak] {
    if (auto self = std::static_pointer_cast<GuideTask>(weak.lock())) self->End();
  });
}

void GuideTask::End() {
  if (m_ended) return;
  m_ended = true;
  engine::Settings::setString(m_Index, GuidedValue);
  Unlisten();
  // A step that ends while it waits never showed the mark (another step may
  // be showing it now); it exits when its turn comes.
  if (!m_running) return;
  GuideMgr::Instance().Hide();
  exit();
}

void GuideTask::OnTargetClick(gui::EventContext&) { End(); }

void GuideTask::Unlisten() {
  if (!m_listening) return;
  m_listening = false;
  if (gui::UIObject* target = m_Target.get()) target->onClick().remove(m_targetClick);
}
