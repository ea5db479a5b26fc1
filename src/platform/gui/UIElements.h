#pragma once
// The small object kinds: texts (plain, rich, input), images, groups,
// graphs, movie clips and scroll bars; lists (UIList.h) come with them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/Look.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UIObject.h"

namespace gui {

/// How a text field sizes itself: kept as it is given, or fitted to its text.
enum class AutoSizeType { None, Both };

class UIText : public UIObject {
 public:
  UIText() : UIObject(ObjectKind::Text) {}
  explicit UIText(ObjectKind kind) : UIObject(kind) {}
  /// A field of `width` from the start (initWidth()); the package builds its fields so.
  UIText(ObjectKind kind, float width) : UIObject(kind), m_initWidth(width) { UIObject::setSize(width, 0); }
  const std::string& text() const { return m_text; }
  virtual void setText(std::string text);              // the text; an auto-sized field fits it
  const TextFormat& textFormat() const { return m_format; }
  void setTextFormat(const TextFormat& format);        // the look; an auto-sized field fits its text again
  int fontSize() const { return m_format.fontSize; }
  void setFontSize(int size);                          // design pixels; a size below 1 is ignored
  AutoSizeType autoSize() const { return m_autoSize; }
  void setAutoSize(AutoSizeType type);                 // Both: fitted now and after every change of text or look
  /// The laid-out width of the text: its longest line, mark-up not counted (gui::TextMetrics).
  float textWidth() const;
  /// The laid-out height of the text: a line per line break, each lineHeight() high (0 for no text).
  float textHeight() const;
  /// One line's height: 1.2 x the font size, rounded up, as far apart as the drawing font sets its lines.
  float lineHeight() const;
  /// The width the field was built with (its package item's, or the constructor's); resizing never changes it.
  float initWidth() const { return m_initWidth; }
  void setInitWidth(float width) { m_initWidth = width; }   // for whoever builds the field

 protected:
  virtual std::string measuredText() const { return m_text; }   // what textWidth measures

 private:
  void fitToText();                                    // an auto-sized field takes its text's width and height

  std::string m_text;
  TextFormat m_format;
  float m_initWidth = 0;
  AutoSizeType m_autoSize = AutoSizeType::None;
};

class UIRichText : public UIText {
 public:
  /// One run of text of one colour ("" for the default colour).
  struct Span {
    std::string text;
    std::string color;   // "#RRGGBB" or ""
    bool operator==(const Span&) const = default;
  };

  UIRichText() : UIText(ObjectKind::RichText) {}
  /// The text split at "[color=#RRGGBB]...[/color]" marks; malformed marks stay as text.
  std::vector<Span> spans() const;
  std::string plainText() const;                               // the text without marks

 protected:
  std::string measuredText() const override { return plainText(); }
};

/// A text field the child types into. Typed text keeps only the characters
/// that the restriction allows (a character class such as "[0-9]") and at
/// most the maximum length in characters; text set by code is kept as it is.
class UITextInput : public UIText {
 public:
  UITextInput() : UIText(ObjectKind::TextInput) {}
  const std::string& restrict() const { return m_restrict; }   // "" allows any character
  void setRestrict(std::string pattern) { m_restrict = std::move(pattern); }
  int maxLength() const { return m_maxLength; }                // 0: no limit
  void setMaxLength(int length) { m_maxLength = length; }
  const std::string& promptText() const { return m_prompt; }   // shown while empty
  void setPromptText(std::string prompt) { m_prompt = std::move(prompt); }

  void typeText(const std::string& typed);                     // as typed at the end; onChanged when it changed
  void deleteLast();                                           // a backspace
  void submit();                                               // the return key: onSubmit
  /// Takes the keyboard focus as a touch on it would (UIRoot::setFocus), for
  /// a screen that opens ready to type. An input off the stage or disposed
  /// takes none and leaves the focus where it was; true when it holds the
  /// focus afterwards.
  bool requestFocus();

  EventListener& onChanged() { return m_onChanged; }
  EventListener& onSubmit() { return m_onSubmit; }

 private:
  std::string m_restrict;
  std::string m_prompt;
  int m_maxLength = 0;
  EventListener m_onChanged, m_onSubmit;
};

class UIImage : public UIObject {
 public:
  UIImage() : UIObject(ObjectKind::Image) {}
  float fillAmount() const { return m_fillAmount; }            // 0..1 of the picture shown
  void setFillAmount(float amount) { m_fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
  const std::string& fillMethod() const { return m_fillMethod; }   // "none", "horizontal", "vertical", "radial"
  void setFillMethod(std::string method) { m_fillMethod = std::move(method); }
  const std::string& url() const { return m_url; }              // a picture item's "ui://" address or a built-in resource path
  void setUrl(std::string url) { m_url = std::move(url); }
  Color tint() const { return m_tint; }                         // multiplies the picture's colours
  void setTint(Color tint) {
    m_tint = tint;
    m_color = {tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, tint.a / 255.0f};
  }
  /// The tint in channels of 0..1, as code sets it: kept exactly, drawn
  /// rounded to the tint's 8 bits (values outside 0..1 are drawn clamped).
  engine::Color color() const { return m_color; }
  void setColor(engine::Color color) {
    m_color = color;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    m_tint = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
  }
  const NineGrid& grid() const { return m_grid; }
  void setGrid(const NineGrid& grid) { m_grid = grid; }
  /// Draws the picture mirrored left to right; the box and hit tests stay as they are.
  bool flipX() const { return m_flipX; }
  void setFlipX(bool flip) { m_flipX = flip; }

 private:
  bool m_flipX = false;
  float m_fillAmount = 1;
  std::string m_fillMethod = "none";
  std::string m_url;
  Color m_tint{255, 255, 255, 255};
  engine::Color m_color{1, 1, 1, 1};
  NineGrid m_grid;
};

class UIGroup : public UIObject {
 public:
  UIGroup() : UIObject(ObjectKind::Group) {}
};

/// A graph may host one scene object (a 3D figure shown inside the UI). The
/// graph owns it: the object is destroyed when another replaces it, when it
/// is cleared and when the graph is disposed.
class UIGraph : public UIObject {
 public:
  UIGraph() : UIObject(ObjectKind::Graph) {}
  const ShapeLook& shape() const { return m_shape; }
  void setShape(const ShapeLook& shape) { m_shape = shape; }
  engine::SceneObject* nativeObject() const { return m_native.get(); }   // null when none is hosted
  void setNativeObject(engine::SceneObject* object) {                    // null clears
    if (m_native.get() == object) return;
    destroyNative();
    m_native = core::WeakRef<engine::SceneObject>(object);
  }

 protected:
  void onDisposed() override { destroyNative(); }

 private:
  void destroyNative() {
    if (engine::SceneObject* old = m_native.get(); old && !old->isDestroying()) old->engine().destroy(*old);
    m_native.reset();
  }
  core::WeakRef<engine::SceneObject> m_native;
  ShapeLook m_shape;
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

}  // namespace gui
