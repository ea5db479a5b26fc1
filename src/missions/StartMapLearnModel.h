#pragma once
// The course map's model: the grade's cards in map order (rebuilt by the
// map view), the child's progress records of the grade as last received,
// the current and the last played card, and the flags that make the map
// play the unlock animation or the gift tips when it next loads. It lives
// for the whole run; the window is rebuilt at every opening. Cards are
// kept by ContentRef, so the cards of a replaced map read as absent.

#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/proxy/IModel.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"

using Vesk::API::CourseProgressVo;

class StartMapLearnModel : public IModel {
 public:
  std::vector<ContentRef<MapNode>> Cards;              // map order; a card's index is its position + 1
  std::vector<Vesk::API::CourseProgressVo> courseProgressVos;   // the grade's progress records
  ContentRef<MapNode> CurMapNode;                      // the current card
  ContentRef<MapNode> LastMapNode;                     // the card marked LastCard at the last rebuild
  bool IsPlayAni = false;                              // the unlock animation plays at the next progress load
  bool IsPlayGiftTips = false;                         // the gift tips play at the next update
  int lastCardIndex = 0;                               // kept as declared; nothing reads it

  /// The position of the last started card, stored under the grade id + "_last_card_index"; 0 without one.
  int LastCardIndex() const;
  void LastCardIndex(int value);
};
