#pragma once
// A button: a component with a title, a selected state and a mode. A
// click on a check button toggles its state, on a radio button selects it;
// a button linked to a controller page of its parent selects that page.
// State changes come before the click listeners run. A click plays the
// toolkit's button sound (UIConfig) when one is set.

#include <string>

#include "platform/gui/Look.h"
#include "platform/gui/UIComponent.h"

namespace gui {

enum class ButtonMode { Common, Check, Radio };

class UIButton : public UIComponent {
 public:
  UIButton() : UIComponent(ObjectKind::Button) { setOpaque(true); }

  ButtonMode mode() const { return m_mode; }
  void setMode(ButtonMode mode) { m_mode = mode; }
  bool selected() const { return m_selected; }
  void setSelected(bool selected);                 // no change event
  const std::string& title() const { return m_title; }
  void setTitle(std::string title) { m_title = std::move(title); }
  const TextFormat& titleFormat() const { return m_titleFormat; }
  void setTitleFormat(const TextFormat& format) { m_titleFormat = format; }
  bool changeStateOnClick() const { return m_changeStateOnClick; }
  void setChangeStateOnClick(bool on) { m_changeStateOnClick = on; }

  /// On click, select `page` of `controller` (a controller of an ancestor).
  void linkController(Controller* controller, std::string page);
  Controller* linkedController() const { return m_linked; }

  EventListener& onChanged() { return m_onChanged; }   // the selected state changed by a click

  void dispatchClick() override;

 private:
  ButtonMode m_mode = ButtonMode::Common;
  bool m_selected = false;
  bool m_changeStateOnClick = true;
  std::string m_title;
  TextFormat m_titleFormat = defaultTitleFormat();
  Controller* m_linked = nullptr;
  std::string m_linkedPage;
  EventListener m_onChanged;
};

}  // namespace gui
