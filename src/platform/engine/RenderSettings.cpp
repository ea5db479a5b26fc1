/*
 * Keeps the lighting values and shader globals in one process-wide state that a statics reset
 * replaces with defaults. Setters by name turn the name into an id first, and values are stored
 * under that id. Getters look the name up without registering it, so reading leaves the id table
 * unchanged.
 */
#include "platform/engine/RenderSettings.h"

#include <map>
#include <set>

#include "platform/core/Statics.h"
#include "platform/engine/Material.h"

namespace engine {

namespace {

struct State {
  std::shared_ptr<Material> skybox;
  glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  AmbientMode ambientMode = AmbientMode::Skybox;
  std::map<std::string, int> ids;
  std::map<int, float> floats;
  // Kept apart from the floats, so one id can hold a number and a vector at once.
  std::map<int, glm::vec4> vectors;
  std::set<std::string> keywords;
};

bool g_registered = false;

State& state() {
  static State s;
  // Assigning a fresh State also drops the skybox reference and the name table. Ids then start
  // from 1 again, so an id cached before a reset must be looked up anew.
  core::registerResetOnce(g_registered, [] { s = State{}; });
  return s;
}

// Gives 0 for an unknown name, an id propertyToId never hands out.
int idOf(const std::string& name) {
  auto it = state().ids.find(name);
  return it == state().ids.end() ? 0 : it->second;
}

}  // namespace

std::shared_ptr<Material> RenderSettings::skybox() { return state().skybox; }
void RenderSettings::setSkybox(std::shared_ptr<Material> material) { state().skybox = std::move(material); }
glm::vec4 RenderSettings::ambientLight() { return state().ambientLight; }
void RenderSettings::setAmbientLight(glm::vec4 color) { state().ambientLight = color; }
AmbientMode RenderSettings::ambientMode() { return state().ambientMode; }
void RenderSettings::setAmbientMode(AmbientMode mode) { state().ambientMode = mode; }

int ShaderGlobals::propertyToId(const std::string& name) {
  auto& ids = state().ids;
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  // Names are only removed by a reset, so size plus one is unused: with two names known, the third
  // gets 3.
  const int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(name, id);
  return id;
}

void ShaderGlobals::setFloat(int id, float value) { state().floats[id] = value; }

float ShaderGlobals::getFloat(const std::string& name) {
  auto it = state().floats.find(idOf(name));
  return it == state().floats.end() ? 0.0f : it->second;
}

void ShaderGlobals::setVector(int id, glm::vec4 value) { state().vectors[id] = value; }

glm::vec4 ShaderGlobals::getVector(const std::string& name) {
  auto it = state().vectors.find(idOf(name));
  return it == state().vectors.end() ? glm::vec4(0.0f) : it->second;
}

void ShaderGlobals::enableKeyword(const std::string& keyword) { state().keywords.insert(keyword); }
void ShaderGlobals::disableKeyword(const std::string& keyword) { state().keywords.erase(keyword); }
bool ShaderGlobals::isKeywordEnabled(const std::string& keyword) { return state().keywords.count(keyword) > 0; }

}  // namespace engine
