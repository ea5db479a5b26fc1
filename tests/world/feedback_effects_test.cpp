// The feedback effects: the volume ripple's look by volume and its growth
// or shrinking at 0.15 s per 100 pixels, after which the ring is gone and
// the effect has freed itself; the insect data (a picture address only after
// Init, its random start area, flight time by distance); and a particle
// effect hosted in a UI graph.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/KeepAlive.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "world/effects/CircleEffect.h"
#include "world/effects/InsectEffect.h"
#include "world/effects/ParticleEffectBase.h"

namespace {

// Drives the effects by creating them, running engine frames and reading back the image, the top
// UI layer or the scene object they act on. Create hands out only a weak reference, so a test
// locks it briefly to look at the ring and later watches it expire to see that the effect has
// ended. The ViewCom package has to be loaded before a test body runs, since the expected picture
// addresses are resolved from it.
class FeedbackEffects : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure in SetUp makes googletest skip the test body, so no test goes on without its
    // pictures.
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  }
  // The lock ends on return, so the pointer does not keep the image alive. Null means either that
  // the effect is gone or that it has lost its image.
  static gui::UIImage* ring(const std::weak_ptr<CircleEffect>& effect) {
    auto held = effect.lock();
    return held ? held->circle.get() : nullptr;
  }
  static std::vector<gui::UIObject*> topLayer() {
    std::vector<gui::UIObject*> children;
    for (int i = 0; i < UIManager::Instance().top->numChildren(); ++i)
      children.push_back(UIManager::Instance().top->getChildAt(i));
    return children;
  }
};

TEST_F(FeedbackEffects, TheRingShowsLouderVoicesMoreOpaqueAndRedder) {
  struct Case {
    float alpha;
    float shownAlpha;
    engine::Color color;
  };
  // From 0.5 on, the colours fit a straight blend from white to dark red by volume: at 0.5 red is
  // 1 - 0.2 * 0.5 = 0.9 and green is 1 - 0.5 = 0.5. Below that there is no tint, so the colour
  // jumps at half volume. At 1.5 the colour is held but the alpha is not.
  const std::vector<Case> cases{
      {0.1f, 0.2f, {1, 1, 1, 1}},       // quieter ones still show at 0.2
      {0.49f, 0.49f, {1, 1, 1, 1}},     // white up to half volume
      {0.5f, 0.5f, {0.9f, 0.5f, 0.5f, 1}},
      {1.0f, 1.0f, {0.8f, 0, 0, 1}},
      {1.5f, 1.5f, {0.8f, 0, 0, 1}},    // the blend stops at dark red
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    auto effect = CircleEffect::Create({300, 1500}, 200, c.alpha);
    gui::UIImage* image = ring(effect);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->resourceURL(), gui::UIPackage::getItemURL("ViewCom", "SoundWare"));
    EXPECT_EQ(image->parent(), UIManager::Instance().top);
    EXPECT_FLOAT_EQ(image->alpha(), c.shownAlpha);
    EXPECT_NEAR(image->color().r, c.color.r, 1e-6);
    EXPECT_NEAR(image->color().g, c.color.g, 1e-6);
    EXPECT_NEAR(image->color().b, c.color.b, 1e-6);
    // Its bottom middle, just above the edge, sits on the voice button's point.
    EXPECT_EQ(image->width(), 100);
    EXPECT_EQ(image->pivot(), glm::vec2(0.5f, 0.97f));
    // With the pivot as anchor, x and y give the pivot's place and not the top left corner, so the
    // ring stays on the point as its size changes.
    EXPECT_TRUE(image->pivotAsAnchor());
    EXPECT_EQ(image->x(), 300);
    EXPECT_EQ(image->y(), 1500);
  }
  EXPECT_EQ(topLayer().size(), cases.size()) << "rings of successive reports overlap";
}

TEST_F(FeedbackEffects, TheRingGoesFrom100ToItsSizeAt015SecondsPer100ThenIsDisposed) {
  struct Case {
    float size;
    double seconds;
  };
  // The time follows the final size and not the distance from 100: 60 takes 0.15 * 60 / 100 = 0.09
  // s, and 100 still takes 0.15 s although the width does not change.
  const std::vector<Case> cases{{60, 0.09}, {100, 0.15}, {300, 0.45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    auto effect = CircleEffect::Create({500, 900}, c.size, 0.3f);
    // A weak reference turns empty when the image is disposed, where the raw pointer from ring()
    // would dangle.
    const core::WeakRef<gui::UIImage> image = ring(effect);
    ASSERT_TRUE(image);
    eng().frame(c.seconds / 2);
    EXPECT_NEAR(image.get()->width(), (100 + c.size) / 2, 1e-3) << "linear";
    EXPECT_EQ(image.get()->height(), image.get()->width());
    // Stops 1 ms short of the end, and the next step goes 1 ms past it. For size 300 the clock
    // reads 0.225, 0.449 and then 0.451 s.
    eng().frame(c.seconds / 2 - 0.001);
    ASSERT_TRUE(image) << "not before its time";
    EXPECT_FALSE(effect.expired());
    eng().frame(0.002);
    EXPECT_FALSE(image) << "disposed at its end";
    EXPECT_TRUE(effect.expired()) << "and the effect freed itself";
    EXPECT_TRUE(topLayer().empty());
  }
  EXPECT_EQ(core::KeepAlive::count(), 0u);
}

TEST_F(FeedbackEffects, ARingTakenAwayEarlyStillLetsItsEffectGo) {
  auto effect = CircleEffect::Create({500, 900}, 300, 0.3f);
  // Leaves the ring partly grown, so its layer is removed while the effect still has time to run.
  frames(2);
  UIManager::Instance().removeLayer(EUIDepth::top);
  frames(1);
  EXPECT_EQ(ring(effect), nullptr);
  frames(15);   // past its 0.45 s
  EXPECT_TRUE(effect.expired());
  EXPECT_EQ(core::KeepAlive::count(), 0u);
}

TEST_F(FeedbackEffects, InsectPicturesAreChosenOnlyByInit) {
  // The lambda fails the test if anything calls it, during Init and End as well as in the
  // destructor.
  InsectEffect insect([] { FAIL() << "the callback is never invoked"; });
  EXPECT_EQ(insect.Random, -1);
  EXPECT_THROW(insect.GetUrl(), std::logic_error) << "there is no picture before Init";

  Utils::seedRandom(7);
  std::set<std::string> urls;
  for (int i = 0; i < 60; ++i) {
    // Gives EndPoint a value other than zero, so the check below proves that Init resets it.
    insect.End({5, 6});
    insect.Init();
    ASSERT_GE(insect.Random, 0);
    ASSERT_LT(insect.Random, 3);
    EXPECT_EQ(insect.EndPoint, glm::vec2(0, 0));
    urls.insert(insect.GetUrl());
  }
  const std::set<std::string> pictures{gui::UIPackage::getItemURL("ViewCom", "InsectFly1"),
                                       gui::UIPackage::getItemURL("ViewCom", "InsectFly0"),
                                       gui::UIPackage::getItemURL("ViewCom", "InsectFly6")};
  // Without this, names that gave no address could match equally empty results in the comparison
  // below.
  EXPECT_EQ(pictures.count(""), 0u);
  EXPECT_EQ(urls, pictures);
}

TEST_F(FeedbackEffects, InsectsStartInTheirAreaAndFlyAt200PixelsASecond) {
  InsectEffect insect(nullptr);
  Utils::seedRandom(11);
  // Both coordinates are whole pixels with inclusive limits, which leaves 350 columns and 550 rows
  // to start from.
  for (int i = 0; i < 500; ++i) {
    const glm::vec2 p = insect.GetRandomRectPos();
    ASSERT_EQ(p.x, static_cast<float>(static_cast<int>(p.x)));
    ASSERT_EQ(p.y, static_cast<float>(static_cast<int>(p.y)));
    ASSERT_GE(p.x, 1450);
    ASSERT_LE(p.x, 1799);
    ASSERT_GE(p.y, 200);
    ASSERT_LE(p.y, 749);
  }
  // The offset is (600, 800), so the distance is 1000 and 1000 / 200 gives 5 s. Equal points give
  // zero.
  EXPECT_FLOAT_EQ(InsectEffect::GetDuration({100, 100}, {700, 900}), 5.0f);
  EXPECT_FLOAT_EQ(InsectEffect::GetDuration({3, 4}, {3, 4}), 0.0f);
  insect.End({12, 34});
  EXPECT_EQ(insect.EndPoint, glm::vec2(12, 34));
}

TEST_F(FeedbackEffects, AParticleEffectIsHostedFarBehindInItsGraph) {
  // The runtime takes ownership of the graph, and the test keeps only a reference.
  auto& graph = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIGraph>());
  auto& object = eng().createObject("Sparks");
  auto& system = object.addComponent<engine::ParticleSystem>();
  ParticleEffectBase effect(&graph, &object, 3);
  EXPECT_EQ(graph.nativeObject(), &object);
  EXPECT_EQ(object.transform().position(), glm::vec3(0, 0, -1142));
  EXPECT_EQ(object.transform().localScale(), glm::vec3(3));
  EXPECT_FALSE(system.isPlaying());
  effect.Play();
  EXPECT_TRUE(system.isPlaying());

  // The graph owns what it hosts: disposing it takes the effect away, and Play finds nothing.
  graph.dispose();
  // Runs a frame after the disposal before the particle reference is checked.
  frames(1);
  EXPECT_FALSE(effect.m_particle);
  effect.Play();

  // An object without a particle system plays nothing.
  auto& plain = eng().createObject("Plain");
  // A null graph is accepted: the object is still moved to its depth, only without a host.
  ParticleEffectBase none(nullptr, &plain, 1);
  none.Play();
  EXPECT_EQ(plain.transform().position(), glm::vec3(0, 0, -1142));
}

}  // namespace
