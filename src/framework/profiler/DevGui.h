#pragma once
// DevGui: the immediate-mode drawing of developer screens. A component
// draws its controls anew in every GUI pass (onGUI); the pass records what
// was drawn, so a screen can be shown by a host or checked by a test, and a
// button reports a click queued for it before the pass. Rectangles are in
// screen pixels from the top-left corner.

#include <string>
#include <vector>

struct DevGuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class DevGui;

/// A component that draws a developer screen in each GUI pass.
class DevGuiScreen {
 public:
  virtual ~DevGuiScreen() = default;
  virtual void onGUI(DevGui& gui) = 0;
};

class DevGui {
 public:
  enum class Kind { Label, Button, TextField, TextArea };

  struct Control {
    Kind kind;
    DevGuiRect rect;
    std::string text;
    int fontSize = 0;      // 0: the default size
    bool wordWrap = false;
  };

  /// A plain text.
  void label(DevGuiRect rect, const std::string& text);
  /// A button; true when a click on a button of this caption was queued.
  bool button(DevGuiRect rect, const std::string& caption);
  /// A one-line input field; returns the text, with typing queued for it applied.
  std::string textField(DevGuiRect rect, const std::string& text);
  /// A multi-line field.
  std::string textArea(DevGuiRect rect, const std::string& text, int fontSize, bool wordWrap);

  /// Queues a click for the next pass's button of that caption.
  void click(std::string caption) { m_clicks.push_back(std::move(caption)); }
  /// Queues the text the next pass's input field takes.
  void type(std::string text) { m_typed = std::move(text); m_hasTyped = true; }
  /// Starts a pass: forgets the last pass's controls.
  void beginPass() { m_controls.clear(); }
  /// Ends a pass: clicks and typing that found no control are dropped.
  void endPass() {
    m_clicks.clear();
    m_hasTyped = false;
  }

  const std::vector<Control>& controls() const { return m_controls; }
  /// One GUI pass over every live component of the current engine that draws (DevGuiScreen).
  void drawAll();
  /// The first control of the last pass whose text is `text`, or null.
  const Control* find(const std::string& text) const;

 private:
  std::vector<Control> m_controls;
  std::vector<std::string> m_clicks;
  std::string m_typed;
  bool m_hasTyped = false;
};
