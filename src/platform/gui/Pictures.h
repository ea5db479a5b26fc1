#pragma once
// Pictures that packages name: a picture item ("kind": "picture", "file": a
// PNG under assets/) by its "ui://" address, or a built-in resource by its
// path without extension. Each is read once per run and kept; what cannot
// be read is logged once and reads as nullptr.

#include <memory>
#include <string>

#include "platform/engine/Texture.h"

namespace gui {

class Pictures {
 public:
  static std::shared_ptr<engine::Texture> get(const std::string& url);   // nullptr for none
};

}  // namespace gui
