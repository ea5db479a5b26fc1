#pragma once
// The packages a card mission's monsters and props are made from, as the
// content store keeps them, and the place out of sight where a card parks
// what it has made until a game needs it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/PackageBuilder.h"

namespace card_monster {

inline std::string monsterFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../fixtures/monster" / name);
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The goblin of tests/fixtures/monster with its controller: an object carrying a Monster.
inline std::string goblinPackage() {
  return PackageBuilder()
      .add("goblin_body", "template", "goblin.template.json", monsterFixture("goblin.template.json"))
      .add("goblin", "controller", "goblin.controller.json", monsterFixture("goblin.controller.json"))
      .build();
}

/// A prop as the store keeps one: an object with a sound source and a model.
inline std::string propPackage(const std::string& name) {
  const nlohmann::json tree = {{"name", name}, {"audio", {{"loop", true}}}, {"children", {{{"name", "Cap"}}}}};
  return PackageBuilder().add(name, "template", name + ".template.json", tree.dump()).build();
}

/// Whether the object stands at `c` on every axis (a card's parked coordinate).
inline bool parkedAt(const engine::SceneObject& object, float c) {
  return glm::distance(object.transform().position(), glm::vec3(c, c, c)) < 1e-3f;
}

}  // namespace card_monster
