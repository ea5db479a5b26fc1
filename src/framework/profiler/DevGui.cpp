#include "framework/profiler/DevGui.h"

#include <algorithm>

#include "platform/engine/Engine.h"

void DevGui::label(DevGuiRect rect, const std::string& text) { m_controls.push_back({Kind::Label, rect, text}); }

bool DevGui::button(DevGuiRect rect, const std::string& caption) {
  m_controls.push_back({Kind::Button, rect, caption});
  auto it = std::find(m_clicks.begin(), m_clicks.end(), caption);
  if (it == m_clicks.end()) return false;
  m_clicks.erase(it);
  return true;
}

std::string DevGui::textField(DevGuiRect rect, const std::string& text) {
  std::string shown = m_hasTyped ? m_typed : text;
  m_hasTyped = false;
  m_controls.push_back({Kind::TextField, rect, shown});
  return shown;
}

std::string DevGui::textArea(DevGuiRect rect, const std::string& text, int fontSize, bool wordWrap) {
  m_controls.push_back({Kind::TextArea, rect, text, fontSize, wordWrap});
  return text;
}

const DevGui::Control* DevGui::find(const std::string& text) const {
  for (const Control& c : m_controls)
    if (c.text == text) return &c;
  return nullptr;
}

void DevGui::drawAll() {
  beginPass();
  for (DevGuiScreen* screen : engine::Engine::current().findObjectsOfType<DevGuiScreen>()) screen->onGUI(*this);
  endPass();
}
