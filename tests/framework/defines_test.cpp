// Stored-setting keys as the screens compose them, and the content names
// the game modes pick from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utils/PlayerPrefsDefine.h"
#include "framework/utils/ResourcesDefine.h"
#include "platform/engine/Settings.h"
#include "support/EngineTest.h"

namespace {

using engine::Settings;

// Composes setting keys as the grade number followed by a shared suffix and checks that they stay
// apart in the store; the content name list is compared as a whole and needs no engine.
class DefinesTest : public EngineTest {};

TEST_F(DefinesTest, LastCardKeysOfDifferentGradesAreApart) {
  const std::string grade3 = std::to_string(3) + PlayerPrefsDefine::LAST_CARD_INDEX;
  const std::string grade4 = std::to_string(4) + PlayerPrefsDefine::LAST_CARD_INDEX;
  const std::string select3 = std::to_string(3) + PlayerPrefsDefine::LAST_Select_CARD_INDEX;
  EXPECT_EQ(grade3, "3_last_card_index");
  EXPECT_EQ(select3, "3_last_select_card_index");
  Settings::setInt(grade3, 7);
  Settings::setInt(select3, 2);
  // Grade 4 was never written and reads 0, not grade 3's 7, and storing 2 under the select key
  // left that 7 alone.
  EXPECT_EQ(Settings::getInt(grade4), 0);
  EXPECT_EQ(Settings::getInt(grade3), 7);
}

TEST(ResourcesDefineTest, SixMushroomsThenThreeCrystals) {
  // Order counts: indexes 0 to 5 are mushrooms, 6 to 8 crystals.
  EXPECT_EQ(ResourcesDefine::mushroomNames,
            (std::vector<std::string>{"mushroom_01", "mushroom_02", "mushroom_03", "mushroom_04", "mushroom_05",
                                      "mushroom_06", "crystal_01", "crystal_02", "crystal_03"}));
}

}  // namespace
