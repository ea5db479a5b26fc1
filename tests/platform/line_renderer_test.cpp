// Line renderers (a beam between two world points): the points they keep,
// copies made with their object, and the scrolling texture of a beam's own
// material, which must not move the beams it was copied from.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"

namespace {

class LineRendererTest : public EngineTest {
 protected:
  // The engine's object owns the renderer, so the reference is good only while that object lives.
  engine::LineRenderer& beam(const char* name = "Beam") {
    return eng().createObject(name).addComponent<engine::LineRenderer>();
  }
};

TEST_F(LineRendererTest, KeepsItsPointsAndRefusesIndicesOutsideTheLine) {
  engine::LineRenderer& line = beam();
  ASSERT_EQ(line.positionCount(), 2) << "a beam's two ends to begin with";
  EXPECT_EQ(line.getPosition(0), glm::vec3(0));
  EXPECT_EQ(line.getPosition(1), glm::vec3(0));

  line.setPosition(0, {1, 2, 3});
  line.setPosition(1, {-4, 5, 100});
  EXPECT_EQ(line.getPosition(0), glm::vec3(1, 2, 3));
  EXPECT_EQ(line.getPosition(1), glm::vec3(-4, 5, 100));
  // The points are world positions: moving the object leaves them where they are.
  line.transform().setPosition({7, 7, 7});
  EXPECT_EQ(line.getPosition(1), glm::vec3(-4, 5, 100));

  // The range covers one below the first index, the first one past the end and one far outside.
  // Reading such an index gives the origin, so a point of {9, 9, 9} that had been stored somewhere
  // would show.
  for (int outside : {-1, 2, 99}) {
    line.setPosition(outside, {9, 9, 9});
    EXPECT_EQ(line.getPosition(outside), glm::vec3(0)) << outside;
  }
  // Setting and getting log different messages, each with the refused index and the current count.
  EXPECT_TRUE(log.containsPart("[LineRenderer] cannot set point 2 of a line of 2"));
  EXPECT_TRUE(log.containsPart("[LineRenderer] no point -1 of a line of 2"));
  EXPECT_EQ(line.getPosition(0), glm::vec3(1, 2, 3)) << "a refused index changes no point";
  EXPECT_EQ(line.getPosition(1), glm::vec3(-4, 5, 100));

  // Growing keeps the points there and adds new ones at the origin; shortening drops the last.
  line.setPositionCount(3);
  ASSERT_EQ(line.positionCount(), 3);
  EXPECT_EQ(line.getPosition(1), glm::vec3(-4, 5, 100));
  EXPECT_EQ(line.getPosition(2), glm::vec3(0));
  line.setPositionCount(1);
  ASSERT_EQ(line.positionCount(), 1);
  EXPECT_EQ(line.getPosition(0), glm::vec3(1, 2, 3));
  // A negative count is taken as zero and leaves an empty line.
  line.setPositionCount(-3);
  EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(LineRendererTest, ACopyOfItsObjectCarriesThePointsAndThenGoesItsOwnWay) {
  engine::LineRenderer& line = beam("Projectile");
  line.setLocalBounds(engine::Bounds({0, 0, 1}, {0.2f, 0.2f, 2}));
  line.materials().push_back(std::make_shared<engine::Material>("Beam"));
  // Point 1 is never set and stays at the origin; only the two outer points carry values to look
  // for in the copy.
  line.setPositionCount(3);
  line.setPosition(0, {0, 1, 0});
  line.setPosition(2, {0, 1, 10});

  engine::SceneObject& copy = eng().instantiate(line.sceneObject());
  auto* copied = copy.getComponent<engine::LineRenderer>();
  ASSERT_NE(copied, nullptr) << "the copy is a line renderer, not a plain one";
  ASSERT_EQ(copied->positionCount(), 3);
  EXPECT_EQ(copied->getPosition(0), glm::vec3(0, 1, 0));
  EXPECT_EQ(copied->getPosition(2), glm::vec3(0, 1, 10));
  EXPECT_EQ(copied->localBounds(), line.localBounds());
  ASSERT_EQ(copied->materials().size(), 1u);
  // Compares pointers: the copy refers to the same material object and gets no clone of it.
  EXPECT_EQ(copied->materials()[0], line.materials()[0]);

  // Points, unlike the material, belong to each renderer, so changing and shortening the copy must
  // not reach back.
  copied->setPosition(2, {5, 5, 5});
  copied->setPositionCount(2);
  EXPECT_EQ(line.positionCount(), 3);
  EXPECT_EQ(line.getPosition(2), glm::vec3(0, 1, 10)) << "the original keeps its own points";
}

TEST_F(LineRendererTest, ScrollingOneBeamsTextureLeavesTheSharedMaterialAlone) {
  auto shared = std::make_shared<engine::Material>("Beam");
  EXPECT_EQ(shared->mainTextureScale, glm::vec2(1)) << "shown once across the surface";
  EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0));
  // Values other than the defaults, so a material that was created anew and not copied would be
  // noticed.
  shared->mainTextureScale = {4, 1};
  shared->mainTextureOffset = {0.25f, 0};

  engine::LineRenderer& first = beam("First");
  first.materials().push_back(shared);
  // Copied while the first beam still holds the shared material, so both beams start from the same
  // one.
  engine::LineRenderer* second = eng().instantiate(first.sceneObject()).getComponent<engine::LineRenderer>();
  ASSERT_NE(second, nullptr);

  // Each beam's own material starts as the shared one, tiling and offset included.
  std::shared_ptr<engine::Material> own = first.material();
  // The first call to material() gives the beam a copy of its own, and later calls return that
  // copy.
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->mainTextureScale, glm::vec2(4, 1));
  EXPECT_EQ(own->mainTextureOffset, glm::vec2(0.25f, 0));
  // 0.25 - 0.5 gives -0.25, and the offset is kept as it is, not wrapped into the range from 0 to
  // 1.
  own->mainTextureOffset -= glm::vec2(0.5f, 0);
  own->mainTextureScale = {8, 2};
  EXPECT_EQ(first.material()->mainTextureOffset, glm::vec2(-0.25f, 0)) << "later calls return the same copy";
  EXPECT_EQ(first.material()->mainTextureScale, glm::vec2(8, 2));

  EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.25f, 0));
  EXPECT_EQ(shared->mainTextureScale, glm::vec2(4, 1));
  // This call makes the second beam's own copy only now, after the first has scrolled, so it also
  // shows that the source was left alone.
  EXPECT_EQ(second->material()->mainTextureOffset, glm::vec2(0.25f, 0)) << "the other beam does not scroll";
  EXPECT_EQ(second->material()->mainTextureScale, glm::vec2(4, 1));
}

}  // namespace
