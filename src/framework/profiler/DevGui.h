#pragma once
// DevGui: the immediate-mode drawing of developer screens. A component
// draws its controls anew in every GUI pass (onGUI); the pass records what
// was drawn, so a screen can be shown by a host or checked by a test, and a
// button reports a click queued for it before the pass. Rectangles are in
// screen pixels from the top-left corner.
//
// Besides the placed controls (a rectangle each) there is an automatic
// layout, for screens of many controls: laid-out controls stand one below
// the other from the top-left corner of each screen, those between
// beginHorizontal and endHorizontal side by side in one row, each as wide
// as asked or as its text. Their font sizes come from the skin, which
// starts at the default sizes with every screen of every pass, so a screen
// sets its sizes in each pass it draws.

#include <map>
#include <string>
#include <vector>

struct DevGuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

/// The font sizes laid-out controls are drawn with; 0 stands for the default size.
struct DevGuiSkin {
  int buttonFontSize = 0, labelFontSize = 0, textFieldFontSize = 0;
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
  enum class Kind { Label, Button, TextField, TextArea, GridCell };

  struct Control {
    Kind kind;
    DevGuiRect rect;
    std::string text;
    int fontSize = 0;      // 0: the default size
    bool wordWrap = false;
    bool selected = false;  // a selection grid's cell: the one selected after the pass
  };

  /// The size a font size of 0 stands for, used to measure laid-out controls.
  static constexpr int kDefaultFontSize = 14;

  /// A plain text.
  void label(DevGuiRect rect, const std::string& text);
  /// A button; true when a click on a button of this caption was queued.
  bool button(DevGuiRect rect, const std::string& caption);
  /// A one-line input field; returns the text, with typing queued for it applied.
  std::string textField(DevGuiRect rect, const std::string& text);
  /// A multi-line field.
  std::string textArea(DevGuiRect rect, const std::string& text, int fontSize, bool wordWrap);

  /// The current skin's font sizes, read by every laid-out control.
  DevGuiSkin& skin() { return m_skin; }
  /// Starts a row: the laid-out controls up to endHorizontal stand side by side.
  void beginHorizontal();
  /// Ends the row; the next control stands below its tallest one.
  void endHorizontal();
  /// A vertical gap of `pixels`, a horizontal one inside a row.
  void space(float pixels);
  /// A laid-out plain text; width 0: as wide as the text.
  void layoutLabel(const std::string& text, float width = 0);
  /// A laid-out button; true when a click queued for its caption acts in this pass.
  bool layoutButton(const std::string& caption, float width = 0);
  /// A laid-out one-line field; returns the text, typing queued for it applied and cut to maxLength characters (0: no limit).
  std::string layoutTextField(const std::string& text, int maxLength = 0, float width = 0);
  /// A grid of buttons, `columns` to a row, the whole `width` wide; returns the index clicked, else `selected`.
  int selectionGrid(int selected, const std::vector<std::string>& captions, int columns, float width = 0);

  /// Queues a click for the next pass's button of that caption.
  void click(std::string caption) { m_clicks.push_back(std::move(caption)); }
  /// Queues the text the next pass's input field takes.
  void type(std::string text) { m_typed = std::move(text); m_hasTyped = true; }
  /// Queues the text the next pass's field-th input field (0-based, in drawing order) takes.
  void typeInto(int field, std::string text) { m_typedInto[field] = std::move(text); }
  /// Starts a pass: forgets the last pass's controls and starts the layout and skin afresh.
  void beginPass();
  /// Ends a pass: clicks and typing that found no control are dropped, so each acts in one pass only.
  void endPass();
  /// Starts the layout and the skin afresh for the next screen of the pass.
  void beginScreen();

  const std::vector<Control>& controls() const { return m_controls; }
  /// One GUI pass over every live component of the current engine that draws (DevGuiScreen).
  void drawAll();
  /// The first control of the last pass whose text is `text`, or null.
  const Control* find(const std::string& text) const;

 private:
  /// Takes the next laid-out rectangle of that size and moves the layout past it.
  DevGuiRect place(float width, float height);
  /// The text an input field shows in this pass: typing queued for it, else `text`.
  std::string typedText(const std::string& text);
  /// Takes a queued click of that caption; true when there was one.
  bool takeClick(const std::string& caption);

  std::vector<Control> m_controls;
  std::vector<std::string> m_clicks;
  std::string m_typed;
  bool m_hasTyped = false;
  std::map<int, std::string> m_typedInto;
  int m_fieldsDrawn = 0;   // input fields drawn in this pass, for typeInto
  DevGuiSkin m_skin;
  float m_cursorX = 0, m_cursorY = 0;   // where the next laid-out control stands
  int m_rowDepth = 0;                   // >0: inside beginHorizontal
  float m_rowHeight = 0;                // the tallest control of the current row
};
