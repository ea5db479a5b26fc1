#pragma once
// The layout both course maps share (the course map and the replay map):
// the layout numbers, the level buttons, background tiles and unit labels
// built near the visible part of GameMap (the rest go back to the UI pool),
// each button's face by the card's kind, and the scroll to a card. Each map
// keeps its own cards, state marks, word pictures and tap.
//
// Layout numbers: a reference square of 2048 x ReferCoeff (1024) scaled by
// the UI root's height (CurrentScale); map units x CurrentScale x
// ReferCoeff, shifted by MapOffsetX, are UI units on GameMap.

#include <map>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PartOfSpeechType.h"
#include "ui/ViewCom/UI_BackgroundItem.h"
#include "ui/ViewCom/UI_GameMap.h"
#include "ui/ViewCom/UI_Unit.h"
#include "ui/ViewCom/UI_gkbtn.h"

class CourseMapLayout {
 public:
  virtual ~CourseMapLayout() = default;

  std::map<int, ViewCom::UI_gkbtn*> uI_Gkbtns;         // level buttons now built, by the card's id
  std::vector<ViewCom::UI_BackgroundItem*> uI_BackgroundItems;   // background tiles now built
  std::vector<ViewCom::UI_Unit*> uI_Units;             // unit labels now built
  std::vector<int> keys;                               // scratch: the keys of uI_Gkbtns
  float ReferCoeff = 0.5f;
  float ReferWidth = 2048;                             // x ReferCoeff by InitLayout
  float ReferHeight = 2048;                            // x ReferCoeff by InitLayout
  float MapOffsetX = 100;                              // the map's left margin
  float CurrentScale = 1;                              // UI root height / ReferHeight
  float CurrentHeight = 0;                             // ReferHeight x CurrentScale (not read)
  float CurrentWidth = 0;                              // one background tile's width
  float SignSafetyOffsetLine = 700;                    // buttons stay built this far beyond the screen
  float UnitSafetyOffsetLine = 700;                    // labels too
  float AmountBG = 0;                                  // the map background's width
  float AmountBGDivisionScreen = 0;                    // AmountBG - CurrentWidth: the scroll fraction's divisor

  void InitLayout();                                   // the layout numbers from the UI root's height
  void LayoutMapWidth();                               // AmountBG and its divisor from the map, the background's width
  void CaculateShowItem();                             // builds and drops buttons, tiles and labels near the screen
  bool IsItemShow(float x, float margin) const;        // x on GameMap lies within margin of the screen
  void MapMoveToTarget(ContentRef<MapNode> target, bool animate, float offset);   // scrolls to a card
  void MapMoveToTarget(float x, bool animate, float offset);                    // scrolls to a map x
  void RecycleTiles();                                 // the background tiles back to the pool
  void OnUnitTweenUpdate(ViewCom::UI_Unit* unit, float x, float y);   // a label's tweened position (uncalled)
  void OnUnitTweenComplete(ViewCom::UI_Unit* unit);    // a label removed, the root touchable (uncalled)

  /// The face of the card's kind gets c1 = state and gm = highlight (gm untouched when highlight < 0).
  static void MarkFace(ViewCom::UI_gkbtn& button, MapNodeType kind, int state, int highlight);

 protected:
  virtual ViewCom::UI_GameMap* LayoutMap() const = 0;  // the scrolling map; null without the package
  virtual const std::vector<ContentRef<MapNode>>& LayoutCards() = 0;   // the cards in map order
  virtual void HookButton(ViewCom::UI_gkbtn& button) = 0;   // the tap on a built button (earlier handlers dropped)
  virtual void MarkButton(ViewCom::UI_gkbtn& button, const MapNode& card) = 0;   // the card's state marks
  /// The picture of a word card's face; by default the card's own, the placeholder without one.
  virtual std::string WordIcon(const MapNode& card, PartOfSpeechType pos) const;
  static const char* const kNoWordPicture;             // the package's placeholder for a word without a picture

 private:
  void FillFace(ViewCom::UI_gkbtn& button, const MapNode& card);   // page and face by the card's kind
};
