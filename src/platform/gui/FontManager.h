#pragma once
// The fonts that UI packages refer to by alias. A font here is only the
// name of the resource it comes from: nothing is drawn, so there are no
// glyphs. The registry is emptied with the other statics.

#include <string>
#include <vector>

namespace gui {

struct Font {
  std::string name;   // the font resource ("HuaWenYuanTi-Bold-2")
};

class FontManager {
 public:
  /// Registers `font` under `alias`; an alias registered again gets the new font and keeps its place.
  static void registerFont(Font font, const std::string& alias);
  static const Font* getFont(const std::string& alias);   // nullptr when the alias is unknown
  static std::vector<std::string> aliases();              // in order of first registration
  static void clear();
};

}  // namespace gui
