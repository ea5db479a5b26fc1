#include "framework/utils/MaterialExtension.h"

void MaterialExtension::RefreshShader(engine::Material* material) {
  if (!material) return;
  // The material's shader name is the one it was authored with; a shader
  // it already holds carries the same name.
  const std::string& name = material->shader ? material->shader->name() : material->shaderName;
  if (std::shared_ptr<engine::Shader> found = engine::Shader::find(name)) {
    material->shader = found;
    material->shaderName = found->name();
  }
}
