#pragma once
// The small object kinds: texts, images, groups, graphs, movie clips and
// scroll bars. Rich text, text input and lists gain their behaviour with
// hit-testing and the value tween; here they hold their data.

#include <string>

#include "platform/gui/UIComponent.h"
#include "platform/gui/UIObject.h"

namespace gui {

class UIText : public UIObject {
 public:
  UIText() : UIObject(ObjectKind::Text) {}
  explicit UIText(ObjectKind kind) : UIObject(kind) {}
  const std::string& text() const { return m_text; }
  virtual void setText(std::string text) { m_text = std::move(text); }

 private:
  std::string m_text;
};

class UIRichText : public UIText {
 public:
  UIRichText() : UIText(ObjectKind::RichText) {}
};

class UITextInput : public UIText {
 public:
  UITextInput() : UIText(ObjectKind::TextInput) {}
  const std::string& restrict() const { return m_restrict; }   // allowed characters, "[0-9]" style; "" for any
  void setRestrict(std::string pattern) { m_restrict = std::move(pattern); }
  int maxLength() const { return m_maxLength; }                // 0: no limit
  void setMaxLength(int length) { m_maxLength = length; }

 private:
  std::string m_restrict;
  int m_maxLength = 0;
};

class UIImage : public UIObject {
 public:
  UIImage() : UIObject(ObjectKind::Image) {}
  float fillAmount() const { return m_fillAmount; }            // 0..1 of the picture shown
  void setFillAmount(float amount) { m_fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
  const std::string& fillMethod() const { return m_fillMethod; }
  void setFillMethod(std::string method) { m_fillMethod = std::move(method); }

 private:
  float m_fillAmount = 1;
  std::string m_fillMethod = "none";
};

class UIGroup : public UIObject {
 public:
  UIGroup() : UIObject(ObjectKind::Group) {}
};

class UIGraph : public UIObject {
 public:
  UIGraph() : UIObject(ObjectKind::Graph) {}
};

class UIMovieClip : public UIObject {
 public:
  UIMovieClip() : UIObject(ObjectKind::MovieClip) {}
  bool playing() const { return m_playing; }
  void setPlaying(bool playing) { m_playing = playing; }

 private:
  bool m_playing = true;
};

class UIScrollBar : public UIComponent {
 public:
  UIScrollBar() : UIComponent(ObjectKind::ScrollBar) {}
};

class UIList : public UIComponent {
 public:
  UIList() : UIComponent(ObjectKind::List) {}
  const std::string& defaultItem() const { return m_defaultItem; }   // "ui://" address of new rows
  void setDefaultItem(std::string url) { m_defaultItem = std::move(url); }

 private:
  std::string m_defaultItem;
};

}  // namespace gui
