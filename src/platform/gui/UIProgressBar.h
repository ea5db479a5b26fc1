#pragma once
// A progress bar: a component with a value between min and max.

#include "platform/gui/UIComponent.h"

namespace gui {

class UIProgressBar : public UIComponent {
 public:
  UIProgressBar() : UIComponent(ObjectKind::ProgressBar) {}

  double value() const { return m_value; }
  void setValue(double value) { m_value = value; }
  double min() const { return m_min; }
  void setMin(double min) { m_min = min; }
  double max() const { return m_max; }
  void setMax(double max) { m_max = max; }
  double ratio() const { return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0; }   // clamped to 0..1

 private:
  double m_value = 0;
  double m_min = 0;
  double m_max = 100;
};

}  // namespace gui
