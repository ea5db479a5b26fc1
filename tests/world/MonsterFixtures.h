#pragma once
// Hand-made monster and projectile templates (tests/fixtures/monster) and
// plain collider boxes for the tests of monsters, projectiles and bars.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"

namespace monster_fixture {

inline nlohmann::json load(const std::string& file) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "../fixtures/monster" / file;
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  return nlohmann::json::parse(in);
}

/// The goblin monster, its controller found among the fixtures.
inline engine::SceneObject* goblin() {
  auto controller = engine::AnimatorController::fromJson(load("goblin.controller.json"));
  return TemplateInstance::Instantiate(load("goblin.template.json"),
                                       [controller](std::string_view name) {
                                         return name == "goblin" ? controller : nullptr;
                                       });
}

inline engine::SceneObject* bolt() { return TemplateInstance::Instantiate(load("bolt.template.json")); }

/// An object with a solid box of `size` centred on it at `position`.
inline engine::SceneObject& box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
  engine::SceneObject& o = engine::createObject(name);
  o.transform().setPosition(position);
  o.addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds(glm::vec3(0.0f), size));
  return o;
}

}  // namespace monster_fixture
