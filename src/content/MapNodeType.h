#pragma once
// What a card of the course map is; the values are the stored ones.

enum class MapNodeType {
  Word = 0,
  Phrase = 1,
  Scene = 2,
  RolePlay = 3,
  QA = 4,
  Turntable = 5,
  Translation = 6,
  Challenge = 7,
  Store = 8,
  Ability = 9,
  None = 10
};
