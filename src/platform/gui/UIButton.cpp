/*
 * Applies a click in a fixed order: sound, selected state with its change event, linked controller
 * page, and then the base class's click handling.
 */
#include "platform/gui/UIButton.h"

#include "platform/gui/Stage.h"
#include "platform/gui/UIConfig.h"

namespace gui {

void UIButton::setSelected(bool selected) { m_selected = selected; }

void UIButton::linkController(Controller* controller, std::string page) {
  m_linked = controller;
  m_linkedPage = std::move(page);
}

void UIButton::dispatchClick() {
  if (isDisposed()) return;
  if (const auto& sound = UIConfig::buttonSound()) Stage::playOneShotSound(sound, UIConfig::buttonSoundVolumeScale());
  if (m_changeStateOnClick && m_mode != ButtonMode::Common) {
    // A click never turns a radio button off, so one already selected raises no change event.
    bool next = m_mode == ButtonMode::Check ? !m_selected : true;
    if (next != m_selected) {
      m_selected = next;
      dispatch(m_onChanged);
    }
  }
  if (m_linked && !m_linked->owner().isDisposed()) m_linked->setSelectedPage(m_linkedPage);
  UIObject::dispatchClick();
}

}  // namespace gui
