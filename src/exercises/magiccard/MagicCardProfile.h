#pragma once
// The table of every printed magic card, as the package
// "mc/magiccardprofile.ab" holds it: a data asset of the record class
// "MagicCardProfile", {"datas": [{"id", "wordData", "phraseData"}, ...]}.

#include <tuple>
#include <vector>

#include "exercises/magiccard/MagicCardVo.h"
#include "framework/utils/JsonField.h"

struct MagicCardProfile {
  static constexpr const char* RecordClass = "MagicCardProfile";

  std::vector<MagicCardVo> datas;

  static auto jsonFields() { return std::tuple{JsonField{"datas", &MagicCardProfile::datas}}; }
};
