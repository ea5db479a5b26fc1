#pragma once
// Paths of template objects in the built-in resources and names of content
// packages. The game modes pick one of mushroomNames at random and load
// the package "component/{0}.ab" of that name.

#include <string>
#include <vector>

class ResourcesDefine {
 public:
  static constexpr const char* MUSHROOM_EXPLOSION = "Prefabs/MushroomExplosionGreen";
  static constexpr const char* WORD_MONSTER = "Prefabs/WordMonster";
  static constexpr const char* WORD_MONSTER_TRANSLATION = "Prefabs/WordMonsterTranslation";
  static constexpr const char* WORD_MONSTER_FILLBLANK = "Prefabs/WordMonsterFillBlank";
  static constexpr const char* GRADE_PROFILE = "GradeProfile";
  static constexpr const char* MONSTER_LAYER = "Animal";
  static constexpr const char* MONSTER_FART = "Prefabs/MonsterFart";
  // Read-only: nothing may change the list the random pick is made from.
  static inline const std::vector<std::string> mushroomNames{
      "mushroom_01", "mushroom_02", "mushroom_03", "mushroom_04", "mushroom_05",
      "mushroom_06", "crystal_01",  "crystal_02",  "crystal_03"};
};
