#pragma once
// Pictures that packages name: a picture item ("kind": "picture", "file": a
// PNG under assets/) by its "ui://" address, or a built-in resource by its
// path without extension. Each is decoded once per run and kept; what
// cannot be read is logged once and reads as nullptr. An address that no
// loaded package knows is asked again once another package is added.

#include <memory>
#include <string>

#include "platform/engine/Texture.h"

namespace gui {

class Pictures {
 public:
  static std::shared_ptr<engine::Texture> get(const std::string& url);   // decoded pixels, or nullptr for none
  /// Whether a picture item's file may be read: relative to assets/, no "..", no backslash, no drive or root.
  static bool isSafeFile(const std::string& file);
};

}  // namespace gui
