#pragma once
// How UI objects look: colours, text formats, shapes, overflow and
// nine-slice grids, as written in package descriptions (docs/UI_PACKAGES.md)
// and kept on the objects. Nothing here draws; the renderer reads these.

#include <optional>
#include <string>

#include "platform/engine/Color32.h"

namespace gui {

using Color = engine::Color32;

/// "#RRGGBB" or "#RRGGBBAA" (any case); nullopt for anything else.
std::optional<Color> parseColor(const std::string& text);
std::string colorText(Color color);                      // "#RRGGBB", or "#RRGGBBAA" when not opaque

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// One or two words: a horizontal ("left", "center", "right") and/or a
/// vertical one ("top", "middle", "bottom"), e.g. "center middle". Words
/// not given keep `h` and `v`; false (and nothing changed) for any other word.
bool parseAlign(const std::string& text, HAlign& h, VAlign& v);

/// The format of a text, or of a button's title.
struct TextFormat {
  Color color{0, 0, 0, 255};
  int fontSize = 28;                                     // in design pixels
  HAlign align = HAlign::Left;
  VAlign verticalAlign = VAlign::Top;
  bool bold = false;
  std::optional<Color> outline;                          // a 2-pixel outline in this colour

  bool operator==(const TextFormat&) const = default;
};

/// A button's title sits in the middle of the button unless told otherwise.
inline TextFormat defaultTitleFormat() {
  TextFormat f;
  f.align = HAlign::Center;
  f.verticalAlign = VAlign::Middle;
  return f;
}

enum class ShapeKind { None, Rect, RoundRect, Ellipse };

/// What a graph draws in its box: nothing (ShapeKind::None), or a shape
/// filled with fillColor and outlined lineSize pixels wide in lineColor.
struct ShapeLook {
  ShapeKind shape = ShapeKind::None;
  float corner = 0;                                      // round rect: the corner radius
  Color fillColor{255, 255, 255, 255};
  Color lineColor{0, 0, 0, 255};
  float lineSize = 0;

  bool operator==(const ShapeLook&) const = default;
};

std::optional<ShapeKind> parseShape(const std::string& text);   // "rect", "roundrect", "ellipse"

/// What a component does with children outside its box: show them
/// (Visible), clip them (Hidden), or clip them and scroll (Scroll).
enum class Overflow { Visible, Hidden, Scroll };

std::optional<Overflow> parseOverflow(const std::string& text);   // "visible", "hidden", "scroll"

/// Nine-slice borders of a picture, in the picture's pixels: the corners
/// keep their size, edges stretch one way, the middle both. All zero: the
/// picture stretches whole.
struct NineGrid {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
  bool operator==(const NineGrid&) const = default;
};

}  // namespace gui
