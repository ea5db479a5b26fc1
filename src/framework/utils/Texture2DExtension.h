#pragma once
// Texture2DExtension: questions about textures.

#include "platform/engine/Texture.h"

class Texture2DExtension {
 public:
  /// Whether the texture's format is one of the alpha formats the game draws with transparency; false for none.
  static bool IsAlpha(const engine::Texture* t);
};
