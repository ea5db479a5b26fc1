/*
 * Keeps one shared Shader per name in a process-wide map, and reads material properties without
 * adding any.
 */
#include "platform/engine/Material.h"

#include <map>

#include "platform/core/Statics.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Shader>>& registry() {
  static std::map<std::string, std::shared_ptr<Shader>> shaders;
  return shaders;
}

}  // namespace

std::shared_ptr<Shader> Shader::find(const std::string& name) {
  auto& shaders = registry();
  auto it = shaders.find(name);
  return it == shaders.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::registerShader(const std::string& name) {
  // Shaders are process state: the engine's shutdown forgets them.
  static bool resetRegistered = false;
  // Armed by the first registration; until then the registry has no entries to forget.
  core::registerResetOnce(resetRegistered, [] { registry().clear(); });
  // operator[] adds a null slot for a new name, which the next line fills; a known name gets the
  // existing object back.
  auto& slot = registry()[name];
  if (!slot) slot = std::make_shared<Shader>(name);
  return slot;
}

// Materials holding a shader keep it alive; what ends is finding it by name.
void Shader::clearRegistry() { registry().clear(); }

float Material::getFloat(const std::string& name) const {
  auto it = m_floats.find(name);
  return it == m_floats.end() ? 0.0f : it->second;
}

}  // namespace engine
