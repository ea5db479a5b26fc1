#pragma once
// The map-layout tool's JSON: the cards' positions and the backgrounds of
// one map. A card position is the text Utils::Vector2ToString writes with
// the number format "f0". UnitDataEditor and BackGroundDataEditor belong
// to the same JSON family; the tool declares them but does not fill them.

#include <string>
#include <tuple>
#include <vector>

#include "framework/utils/JsonField.h"

struct MapCardDataEditor {
  std::string id;
  std::string pos;   // "(x, y)"

  static auto jsonFields() {
    return std::tuple{JsonField{"id", &MapCardDataEditor::id}, JsonField{"pos", &MapCardDataEditor::pos}};
  }
};

struct UnitDataEditor {
  std::string pos;
  int unit = 0;

  static auto jsonFields() {
    return std::tuple{JsonField{"pos", &UnitDataEditor::pos}, JsonField{"unit", &UnitDataEditor::unit}};
  }
};

struct BackGroundDataEditor {
  std::string name;

  static auto jsonFields() { return std::tuple{JsonField{"name", &BackGroundDataEditor::name}}; }
};

struct MapData {
  std::vector<MapCardDataEditor> mapCardDatas;
  std::vector<std::string> backGroundDatas;
  int height = 0;
  int width = 0;

  static auto jsonFields() {
    return std::tuple{JsonField{"mapCardDatas", &MapData::mapCardDatas},
                      JsonField{"backGroundDatas", &MapData::backGroundDatas},
                      JsonField{"height", &MapData::height}, JsonField{"width", &MapData::width}};
  }
};
