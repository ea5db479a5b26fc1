/*
 * Keeps one process-wide list of fonts by alias, searched from the front, so that a linear scan
 * finds a font and the order of registration survives. The first registration also hooks the
 * list's clearing into the statics reset.
 */
#include "platform/gui/FontManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/Statics.h"

namespace gui {
namespace {

std::vector<std::pair<std::string, Font>> g_fonts;   // alias and font, in order of registration
bool g_resetRegistered = false;

}  // namespace

void FontManager::registerFont(Font font, const std::string& alias) {
  core::registerResetOnce(g_resetRegistered, [] { g_fonts.clear(); });
  auto it = std::find_if(g_fonts.begin(), g_fonts.end(), [&](const auto& entry) { return entry.first == alias; });
  if (it != g_fonts.end())
    it->second = std::move(font);
  else
    g_fonts.emplace_back(alias, std::move(font));
}

// The pointer leads into g_fonts: registering a new alias may move the elements and clear()
// destroys them, so look the font up again rather than keep it.
const Font* FontManager::getFont(const std::string& alias) {
  for (const auto& [name, font] : g_fonts)
    if (name == alias) return &font;
  return nullptr;
}

std::vector<std::string> FontManager::aliases() {
  std::vector<std::string> out;
  for (const auto& entry : g_fonts) out.push_back(entry.first);
  return out;
}

void FontManager::clear() { g_fonts.clear(); }

}  // namespace gui
