#pragma once
// MaterialExtension: re-binding a material to the shader registered under
// its shader's name (materials of objects out of content packages).

#include "platform/engine/Material.h"

class MaterialExtension {
 public:
  /// Sets the shader registered under the material's shader name, when one is found; nothing for null.
  static void RefreshShader(engine::Material* material);
};
