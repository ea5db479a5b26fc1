// The HUD's built-in effect clips (tools/make_builtin_sounds.py): a coin
// paid and the account's new totals confirmed are heard, not silent.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Resources.h"
#include "support/EngineTest.h"

namespace {

class HudEffectClipsTest : public EngineTest {};

TEST_F(HudEffectClipsTest, TheCoinAndTheConfirmedTotalsHaveTheirClips) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  for (const Case& c : {Case{"Effects/cjb", 0.1, 0.5}, Case{"Effects/pt4", 0.2, 0.8}}) {
    auto clip = engine::Resources::loadAudio(std::string("Sounds/") + c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_GT(clip->length(), c.minSeconds) << c.name;
    EXPECT_LT(clip->length(), c.maxSeconds) << c.name;
  }
}

}  // namespace
