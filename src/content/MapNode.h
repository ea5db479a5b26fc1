#pragma once
// One card of the course map. type to content come from the content
// package; state to LastCard are set at run time by the course-map views
// from the child's progress. A node owns its content; nodes live in their
// map's stable storage (MapProfile::nodes), so a card can be found by its
// address for as long as the map is loaded, and a node is move-only.
//
// pos and content have no plain JSON form and are not in jsonFields();
// ContentRecordJson reads and writes them beside the listed fields.

#include <memory>
#include <string>
#include <tuple>

#include <glm/vec2.hpp>

#include "content/MapNodeContent.h"
#include "content/MapNodeState.h"
#include "content/MapNodeType.h"
#include "framework/utils/JsonField.h"

struct MapNode {
  MapNodeType type = MapNodeType::Word;
  int unit = 0;                  // unit number, from 1
  int id = 0;                    // the card's identifier within the map
  glm::vec2 pos{0.0f, 0.0f};     // place on the map, in map design units
  std::string icon;              // the card's picture
  float difficulty = 1.0f;
  std::unique_ptr<MapNodeContentBase> content;   // none: the card teaches nothing
  MapNodeState state = MapNodeState::Disable;
  int index = 0;                 // position in map order, from 1; the server's progress names the card by it
  int score = 0;                 // stars the child holds on the card
  bool IsFirst = false;          // the first card to show the child
  bool LastCard = false;         // the card played last, or the next to play

  static auto jsonFields() {
    return std::tuple{JsonField{"type", &MapNode::type},         JsonField{"unit", &MapNode::unit},
                      JsonField{"id", &MapNode::id},             JsonField{"icon", &MapNode::icon},
                      JsonField{"difficulty", &MapNode::difficulty}, JsonField{"state", &MapNode::state},
                      JsonField{"index", &MapNode::index},       JsonField{"score", &MapNode::score},
                      JsonField{"IsFirst", &MapNode::IsFirst},   JsonField{"LastCard", &MapNode::LastCard}};
  }
};
