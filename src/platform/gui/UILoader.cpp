#include "platform/gui/UILoader.h"

#include <utility>

namespace gui {

std::optional<LoaderFill> parseLoaderFill(const std::string& text) {
  static const std::pair<const char*, LoaderFill> words[] = {
      {"none", LoaderFill::None},
      {"scale", LoaderFill::Scale},
      {"scale-match-height", LoaderFill::ScaleMatchHeight},
      {"scale-match-width", LoaderFill::ScaleMatchWidth},
      {"scale-free", LoaderFill::ScaleFree},
      {"scale-no-border", LoaderFill::ScaleNoBorder},
  };
  for (const auto& [word, fill] : words)
    if (text == word) return fill;
  return std::nullopt;
}

void UILoader::setUrl(std::string url) {
  if (isDisposed() || url == m_url) return;
  // Must run while m_external still describes the old content, since that decides whether
  // freeExternal() gets the texture.
  clearContent();
  m_url = std::move(url);
  if (m_url.empty()) return;
  if (m_url.rfind("ui://", 0) == 0) return;   // a package item: shown as it is
  m_external = true;
  // Set before the call because loadExternal() may report back inside it, as the default does; set
  // afterwards, the flag would stay true.
  m_loading = true;
  loadExternal();
}

void UILoader::loadExternal() { onExternalLoadFailed(); }

void UILoader::freeExternal(const std::shared_ptr<Texture>&) {}

void UILoader::onExternalLoadSuccess(std::shared_ptr<Texture> texture) {
  if (isDisposed()) return;
  m_loading = false;
  m_texture = std::move(texture);
}

void UILoader::onExternalLoadFailed() { m_loading = false; }

void UILoader::clearContent() {
  if (m_external && m_texture) freeExternal(m_texture);
  m_texture.reset();
  m_external = false;
  m_loading = false;
}

void UILoader::onDisposed() { clearContent(); }

}  // namespace gui
