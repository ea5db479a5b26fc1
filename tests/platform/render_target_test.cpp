// Cameras rendering into a texture and read back (what picture tools
// encode), and animators driven by clip names with the controller's clips
// and lengths (what picture tools step through).

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <tuple>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

// Renders cameras into textures and compares the pixels read back, then checks which state an
// animator starts when it is asked for a clip by name. The camera tests share one path: attach a
// target, choose clear flags and a background colour, call render(), then read the target. No
// frame has to run for that. The animator tests parse one small two-layer controller and play
// clips on it. Both fixtures build their objects in the engine that eng() returns.
class RenderTargetTest : public EngineTest {
 protected:
  engine::Camera& camera() { return eng().createObject("Snap Camera").addComponent<engine::Camera>(); }
};

TEST_F(RenderTargetTest, ARenderLeavesTheBackgroundColourForTheClearsThatPaint) {
  struct Case {
    engine::CameraClearFlags flags;
    bool paints;
  };
  const Case cases[] = {{engine::CameraClearFlags::SolidColor, true},
                        {engine::CameraClearFlags::Skybox, true},
                        {engine::CameraClearFlags::DepthOnly, false},
                        {engine::CameraClearFlags::Nothing, false}};
  for (const Case& c : cases) {
    engine::Camera& cam = camera();
    // Width and height differ so that a picture with the two swapped would fail the size checks.
    auto target = std::make_shared<engine::RenderTexture>(3, 2, 24);
    cam.setTargetTexture(target);
    cam.setClearFlags(c.flags);
    cam.setBackgroundColor({1.0f, 0.5f, -2.0f, 2.0f});   // out-of-range channels clamp
    cam.render();
    auto picture = target->readPixels();
    ASSERT_EQ(picture->width, 3);
    ASSERT_EQ(picture->height, 2);
    // Worked through: 1.0 gives 255, 0.5 × 255 = 127.5 must round up to 128 rather than be cut to
    // 127, -2 clamps to 0 and 2 to 255. Flags that do not paint leave a fresh target at zero in
    // all four channels, alpha included.
    const engine::Color32 expected = c.paints ? engine::Color32{255, 128, 0, 255} : engine::Color32{0, 0, 0, 0};
    for (const engine::Color32& px : picture->getPixels32())
      EXPECT_EQ(px, expected) << static_cast<int>(c.flags);
  }
}

TEST_F(RenderTargetTest, ReadPixelsIsACopyThatEncodesAsPng) {
  engine::Camera& cam = camera();
  auto target = std::make_shared<engine::RenderTexture>(4, 4, 16);
  cam.setTargetTexture(target);
  cam.setClearFlags(engine::CameraClearFlags::SolidColor);
  cam.setBackgroundColor({0, 0, 1, 1});
  cam.render();
  // Held across the second render on purpose: if the picture shared storage with the target, its
  // blue would turn green below.
  auto first = target->readPixels();
  cam.setBackgroundColor({0, 1, 0, 1});
  cam.render();
  EXPECT_EQ(first->getPixel(0, 0), (engine::Color32{0, 0, 255, 255})) << "a later render leaves an earlier read alone";
  EXPECT_EQ(target->readPixels()->getPixel(3, 3), (engine::Color32{0, 255, 0, 255}));

  const std::vector<std::uint8_t> png = engine::ImageCodec::encodePNG(*first);
  // Must be an ASSERT, since the next lines index bytes 1 to 3. A PNG opens with an eight-byte
  // signature that carries the letters PNG in those places.
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');
  EXPECT_EQ(png[3], 'G');
}

TEST_F(RenderTargetTest, ATargetSetsTheAspectAndTravelsWithACopy) {
  engine::Camera& cam = camera();
  auto target = std::make_shared<engine::RenderTexture>(400, 100, 0);
  cam.setTargetTexture(target);
  // 400 / 100 = 4, taken from the target's size.
  EXPECT_FLOAT_EQ(cam.aspect(), 4.0f);
  auto copy = cam.clone();
  // The pointers are compared, so the copy must draw into the very same texture, not into a new
  // one of equal size.
  EXPECT_EQ(static_cast<engine::Camera&>(*copy).targetTexture(), target);
  cam.setTargetTexture(nullptr);
  cam.render();   // no target: nothing to do
  EXPECT_EQ(cam.targetTexture(), nullptr);
}

TEST(RenderTexture, RefusesNegativeSizesAndOddDepths) {
  // Each tuple breaks a single rule: negative width, negative height, a depth of 8, a negative
  // depth. The depths used with success in these tests are 0, 16 and 24.
  for (auto [w, h, depth] : {std::tuple{-1, 4, 24}, std::tuple{4, -1, 24}, std::tuple{4, 4, 8}, std::tuple{4, 4, -16}})
    EXPECT_THROW(engine::RenderTexture(w, h, depth), std::invalid_argument) << w << "x" << h << " " << depth;
  // Zero is the lowest legal size. Reading such a target still gives a picture, just one with no
  // pixels.
  engine::RenderTexture empty(0, 0, 0);
  EXPECT_EQ(empty.readPixels()->pixels.size(), 0u);
}

// The repeats matter: "stand" occurs twice on Body with lengths 2.5 and 9.0, "wave_clip" occurs on
// both layers with 1.25 and 7.0, and "blank" has neither clip nor length.
const char* kTwoLayers = R"({"layers": [
  {"name": "Body", "states": [
    {"name": "idle", "clip": "stand", "length": 2.5},
    {"name": "wave", "clip": "wave_clip", "length": 1.25, "loop": false},
    {"name": "idle_again", "clip": "stand", "length": 9.0}]},
  {"name": "Face", "states": [
    {"name": "blank"},
    {"name": "smile", "clip": "wave_clip", "length": 7.0}]}]})";

class AnimatorClipTest : public EngineTest {
 protected:
  engine::Animator& make() {
    auto& animator = eng().createObject("Girl").addComponent<engine::Animator>();
    animator.setController(engine::AnimatorController::fromJson(json::parse(kTwoLayers)));
    return animator;
  }
};

TEST_F(AnimatorClipTest, ClipsAreListedOnceInStateOrderWithTheirFirstLength) {
  auto controller = engine::AnimatorController::fromJson(json::parse(kTwoLayers));
  ASSERT_NE(controller, nullptr);
  const auto clips = controller->clips();
  // Five states give three clips, because the second "stand" and the second "wave_clip" are
  // dropped together with their lengths.
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[0].name, "stand");
  EXPECT_FLOAT_EQ(clips[0].length, 2.5f);
  EXPECT_EQ(clips[1].name, "wave_clip");
  EXPECT_FLOAT_EQ(clips[1].length, 1.25f);
  EXPECT_EQ(clips[2].name, "blank") << "a state without a clip plays the clip of its name";
  // The state gives no length, so the default of 1 applies.
  EXPECT_FLOAT_EQ(clips[2].length, 1.0f);
  EXPECT_TRUE(engine::AnimatorController().clips().empty());
}

TEST_F(AnimatorClipTest, PlayClipStartsTheFirstStateOfThatClipOnTheLayer) {
  engine::Animator& animator = make();
  // Puts layer 0 on another state first, so that the first row has to change it to reach "idle".
  animator.play("wave", 0, 0.5f);
  struct Case {
    const char* clip;
    int layer;
    bool found;
    const char* state;   // what the layer plays afterwards
  };
  // The rows share one animator and depend on their order: a failed call must leave the layer as
  // it was, so row three still finds "idle" from row one and row four finds "smile" from row two.
  const Case cases[] = {
      {"stand", 0, true, "idle"},          // the first of two states with that clip
      {"wave_clip", 1, true, "smile"},
      {"wave", 0, false, "idle"},          // a state's name is not a clip's
      {"stand", 1, false, "smile"},        // the clip is on another layer
      {"stand", 2, false, nullptr},        // no such layer
      {"stand", -1, false, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(animator.playClip(c.clip, c.layer), c.found) << c.clip << " on " << c.layer;
    // A null state marks a layer that does not exist, where there is no current state to look at.
    if (c.state) {
      ASSERT_NE(animator.currentState(c.layer), nullptr);
      EXPECT_EQ(animator.currentState(c.layer)->name, c.state) << c.clip << " on " << c.layer;
      // Holds for the failed rows too, since no frame runs inside this loop and the time cannot
      // move on.
      EXPECT_FLOAT_EQ(animator.normalizedTime(c.layer), 0.0f) << "played from its beginning";
    }
  }
  engine::Animator& bare = eng().createObject("Bare").addComponent<engine::Animator>();
  EXPECT_FALSE(bare.playClip("stand")) << "no controller";
}

}  // namespace
