// Float properties of materials, and a renderer's own material: a copy made
// on first use that leaves the shared original alone.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"

namespace {

TEST(MaterialFloats, SetGetAndHasByName) {
  engine::Material m("Unlit/Texture");
  EXPECT_FALSE(m.hasFloat("_Cutoff"));
  EXPECT_EQ(m.getFloat("_Cutoff"), 0.0f);
  m.setFloat("_Cutoff", 0.0001f);
  m.setFloat("_Glossiness", 0.5f);
  m.setFloat("_Cutoff", 0.25f);   // set again: replaced
  EXPECT_TRUE(m.hasFloat("_Cutoff"));
  EXPECT_EQ(m.getFloat("_Cutoff"), 0.25f);
  EXPECT_EQ(m.getFloat("_Glossiness"), 0.5f);
  EXPECT_FALSE(m.hasFloat("_cutoff"));   // names are exact

  // A copy carries the floats and keeps them apart from then on.
  engine::Material copy = m;
  copy.setFloat("_Cutoff", 1.0f);
  EXPECT_EQ(m.getFloat("_Cutoff"), 0.25f);
  EXPECT_EQ(copy.getFloat("_Glossiness"), 0.5f);
}

class InstanceMaterial : public EngineTest {};

TEST_F(InstanceMaterial, TheFirstCallCopiesTheSharedMaterialLaterCallsReturnTheCopy) {
  auto shared = std::make_shared<engine::Material>("Standard");
  shared->color = glm::vec4(1, 0, 0, 1);
  shared->setFloat("_Cutoff", 0.5f);
  auto& a = eng().createObject("A").addComponent<engine::MeshRenderer>();
  auto& b = eng().createObject("B").addComponent<engine::MeshRenderer>();
  a.materials() = {shared, nullptr};
  b.materials() = {shared};

  std::shared_ptr<engine::Material> own = a.material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->shaderName, "Standard");
  EXPECT_EQ(own->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(own->getFloat("_Cutoff"), 0.5f);
  EXPECT_EQ(a.material(), own);             // the same copy every time
  EXPECT_EQ(a.materials()[0], own);         // and the one the renderer uses
  EXPECT_EQ(a.materials().size(), 2u);      // other slots untouched

  own->shaderName = "Unlit/Mobile-Transparent Cutout-Double";
  own->setFloat("_Cutoff", 0.0001f);
  own->color = glm::vec4(0, 1, 0, 1);
  EXPECT_EQ(shared->shaderName, "Standard");
  EXPECT_EQ(shared->getFloat("_Cutoff"), 0.5f);
  EXPECT_EQ(shared->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(b.materials()[0], shared);      // another user of the original sees nothing

  // A copy of each renderer is its own.
  EXPECT_NE(b.material(), own);
  EXPECT_NE(b.material(), shared);
}

TEST_F(InstanceMaterial, EmptySlotsReplacedSlotsAndCopiedObjects) {
  // No material at all, or a missing one: a default material of its own.
  auto& empty = eng().createObject("Empty").addComponent<engine::MeshRenderer>();
  std::shared_ptr<engine::Material> fresh = empty.material();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->shaderName, "");
  ASSERT_EQ(empty.materials().size(), 1u);
  EXPECT_EQ(empty.materials()[0], fresh);
  auto& missing = eng().createObject("Missing").addComponent<engine::MeshRenderer>();
  missing.materials() = {nullptr};
  ASSERT_NE(missing.material(), nullptr);
  EXPECT_EQ(missing.materials()[0], missing.material());

  // A material put in the slot by hand is copied afresh at the next call.
  auto other = std::make_shared<engine::Material>("Unlit/Texture");
  empty.materials()[0] = other;
  std::shared_ptr<engine::Material> second = empty.material();
  EXPECT_NE(second, other);
  EXPECT_NE(second, fresh);
  EXPECT_EQ(second->shaderName, "Unlit/Texture");

  // A copied object shares the copy as its material until it asks for its own.
  engine::SceneObject& clone = engine::instantiate(empty.sceneObject());
  auto* cloned = clone.getComponent<engine::MeshRenderer>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->materials()[0], second);
  std::shared_ptr<engine::Material> clonesOwn = cloned->material();
  EXPECT_NE(clonesOwn, second);
  EXPECT_EQ(empty.material(), second);
}

}  // namespace
