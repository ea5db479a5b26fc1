#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>

#include "platform/gui/TextMetrics.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"

namespace gui {
namespace {

/// Splits UTF-8 text into its characters (code points).
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

void UIText::setText(std::string text) {
  m_text = std::move(text);
  fitToText();
}

void UIText::setTextFormat(const TextFormat& format) {
  m_format = format;
  fitToText();
}

void UIText::setFontSize(int size) {
  if (size < 1) return;   // no font has such a size; the field keeps the one it has
  m_format.fontSize = size;
  fitToText();
}

void UIText::setAutoSize(AutoSizeType type) {
  m_autoSize = type;
  fitToText();
}

float UIText::textWidth() const { return TextMetrics::measure(measuredText(), m_format); }

float UIText::lineHeight() const {
  // In whole numbers: 1.2f is a little above 1.2, so 20 x 1.2f would round up to 25 instead of 24.
  return static_cast<float>((6 * m_format.fontSize + 4) / 5);
}

float UIText::textHeight() const {
  const std::string measured = measuredText();
  if (measured.empty()) return 0;
  const auto lines = 1 + std::count(measured.begin(), measured.end(), '\n');
  return static_cast<float>(lines) * lineHeight();
}

void UIText::fitToText() {
  if (m_autoSize != AutoSizeType::Both || isDisposed()) return;
  // Whole pixels up: a box a fraction narrower than its line would wrap the line's last word when drawn.
  setSize(std::ceil(textWidth()), textHeight());
}

std::vector<UIRichText::Span> UIRichText::spans() const {
  static const std::regex mark(R"(\[color=(#[0-9A-Fa-f]{6})\]([\s\S]*?)\[/color\])");
  std::vector<Span> out;
  const std::string& t = text();
  auto add = [&out](std::string piece, std::string color) {
    if (piece.empty()) return;
    if (!out.empty() && out.back().color == color)
      out.back().text += piece;
    else
      out.push_back({std::move(piece), std::move(color)});
  };
  auto begin = std::sregex_iterator(t.begin(), t.end(), mark);
  std::size_t at = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    add(t.substr(at, static_cast<std::size_t>(it->position()) - at), "");
    add((*it)[2].str(), (*it)[1].str());
    at = static_cast<std::size_t>(it->position() + it->length());
  }
  add(t.substr(at), "");
  return out;
}

std::string UIRichText::plainText() const {
  std::string out;
  for (const auto& s : spans()) out += s.text;
  return out;
}

void UITextInput::typeText(const std::string& typed) {
  if (isDisposed()) return;
  std::optional<std::regex> allowed;
  if (!m_restrict.empty()) {
    try {
      allowed.emplace(m_restrict);
    } catch (const std::regex_error&) {
      allowed.reset();   // an unreadable restriction restricts nothing
    }
  }
  std::vector<std::string> now = characters(text());
  bool changed = false;
  for (const std::string& ch : characters(typed)) {
    if (m_maxLength > 0 && static_cast<int>(now.size()) >= m_maxLength) break;
    if (allowed && !std::regex_match(ch, *allowed)) continue;
    now.push_back(ch);
    changed = true;
  }
  if (!changed) return;
  std::string joined;
  for (const auto& ch : now) joined += ch;
  setText(joined);
  dispatch(m_onChanged);
}

void UITextInput::deleteLast() {
  if (isDisposed()) return;
  std::vector<std::string> now = characters(text());
  if (now.empty()) return;
  now.pop_back();
  std::string joined;
  for (const auto& ch : now) joined += ch;
  setText(joined);
  dispatch(m_onChanged);
}

void UITextInput::submit() { dispatch(m_onSubmit); }

bool UITextInput::requestFocus() {
  // Refused, the request must not end another input's focus (setFocus would take it as "none").
  if (isDisposed() || !onStage()) return false;
  UIRoot& root = UIRoot::inst();
  root.setFocus(this);
  return root.focus() == this;
}

}  // namespace gui
