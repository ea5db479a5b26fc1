#include "framework/utils/Texture2DExtension.h"

bool Texture2DExtension::IsAlpha(const engine::Texture* t) {
  if (!t) return false;
  switch (t->format) {
    case engine::TextureFormat::DXT5:
    case engine::TextureFormat::RGBA32:
    case engine::TextureFormat::ARGB32:
    case engine::TextureFormat::PVRTC_RGBA2:
    case engine::TextureFormat::PVRTC_RGBA4:
    case engine::TextureFormat::RGBA4444:
    case engine::TextureFormat::ARGB4444:
    case engine::TextureFormat::ETC2_RGBA8:
      return true;
    default:
      // BGRA32, ETC2_RGBA1 and Alpha8 hold alpha too, but they have always
      // been answered false, and callers choose their drawing by this answer.
      return false;
  }
}
