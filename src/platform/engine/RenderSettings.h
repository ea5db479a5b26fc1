#pragma once
// What the scene is lit and backed with: the sky material, the ambient
// light colour and how ambient light is made. Nothing is drawn in this
// build; these are the values a renderer would read, kept for the current
// engine run (reset when the engine shuts down).
//
// Also the global shader values that effect shaders read (fog and cloud
// switches, an animation time vector): numbers and vectors by name, and
// shader keywords switched on or off. Names map to stable ids
// (propertyToId), so a per-frame writer can look its name up once.

#include <memory>
#include <string>

#include <glm/vec4.hpp>

namespace engine {

struct Material;

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

class RenderSettings {
 public:
  static std::shared_ptr<Material> skybox();                 // null: no sky
  static void setSkybox(std::shared_ptr<Material> material);
  static glm::vec4 ambientLight();                           // default (0.2, 0.2, 0.2, 1)
  static void setAmbientLight(glm::vec4 color);
  static AmbientMode ambientMode();                          // default Skybox
  static void setAmbientMode(AmbientMode mode);
};

class ShaderGlobals {
 public:
  static int propertyToId(const std::string& name);          // the same id for the same name, from 1
  static void setFloat(int id, float value);
  static void setFloat(const std::string& name, float value) { setFloat(propertyToId(name), value); }
  static float getFloat(const std::string& name);            // 0 when never set
  static void setVector(int id, glm::vec4 value);
  static void setVector(const std::string& name, glm::vec4 value) { setVector(propertyToId(name), value); }
  static glm::vec4 getVector(const std::string& name);       // zero when never set
  static void enableKeyword(const std::string& keyword);
  static void disableKeyword(const std::string& keyword);
  static bool isKeywordEnabled(const std::string& keyword);
};

}  // namespace engine
