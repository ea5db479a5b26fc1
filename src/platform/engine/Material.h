#pragma once
// Shaders and materials. Nothing is drawn in this build: a shader is a
// name known to the process's shader registry, and a material names the
// shader it wants (`shaderName`), holds the one it found (`shader`, null
// when none was found), a colour, the main texture with its tiling (scale)
// and offset, and named float properties ("_Cutoff"). Objects that come out of content
// packages carry materials whose shader is looked up again by name
// (MaterialExtension::RefreshShader).

#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Texture;

class Shader {
 public:
  explicit Shader(std::string name) : m_name(std::move(name)) {}

  const std::string& name() const { return m_name; }

  /// The registered shader of this name, or null when none is registered.
  static std::shared_ptr<Shader> find(const std::string& name);
  /// Registers (or returns the already registered) shader of this name.
  static std::shared_ptr<Shader> registerShader(const std::string& name);
  /// Forgets every registered shader (also done when the engine shuts down).
  static void clearRegistry();

 private:
  std::string m_name;
};

struct Material {
  std::string shaderName;              // the shader this material asks for
  std::shared_ptr<Shader> shader;      // the one found for it, or null
  glm::vec4 color{1.0f};
  std::shared_ptr<Texture> mainTexture;   // the picture it shows (a video frame, say); null: none
  glm::vec2 mainTextureScale{1.0f};       // how often the main texture repeats across the surface
  glm::vec2 mainTextureOffset{0.0f};      // where it starts; moved over time, it scrolls (a beam)

  Material() = default;
  explicit Material(std::string shader) : shaderName(std::move(shader)) {}

  /// Sets the float property `name`, adding it when new.
  void setFloat(const std::string& name, float value) { m_floats[name] = value; }
  /// The float property `name`; 0 for one never set.
  float getFloat(const std::string& name) const;
  /// Whether the float property `name` was ever set.
  bool hasFloat(const std::string& name) const { return m_floats.contains(name); }

 private:
  std::map<std::string, float> m_floats;
};

}  // namespace engine
