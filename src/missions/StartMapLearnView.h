#pragma once
// The course map window's view: a horizontally scrolling landscape of the
// grade with one level button per card, background tiles and unit labels,
// only those near the visible part built (the rest go back to the UI
// pool); the child's progress loaded from the server (card 1 unlocked for
// a grade without any); the rebuild of the cards' states; scrolling to a
// card; the back action to the home hub. The interactive side lives in
// StartMapLearnViewInteract.cpp: the tap on a card, the unlock animation
// that starts the next card by itself, the first-run guide and the gift
// tips.
//
// Layout numbers: a reference square of 2048 x ReferCoeff (1024) scaled by
// the UI root's height (CurrentScale); map units x CurrentScale x
// ReferCoeff, shifted by MapOffsetX, are UI units on GameMap.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "missions/StartMapLearnProxy.h"
#include "ui/ViewCom/UI_BackgroundItem.h"
#include "ui/ViewCom/UI_Unit.h"
#include "ui/ViewCom/UI_gkbtn.h"

class StartMapLearnUI;
namespace gui {
class EventContext;
}

class StartMapLearnView : public ProxyView<StartMapLearnProxy> {
 public:
  explicit StartMapLearnView(StartMapLearnUI* view);   // layout numbers, hooks, progress request, back key
  ~StartMapLearnView() override;

  StartMapLearnUI* m_view;                             // the window, which owns this view
  std::map<int, ViewCom::UI_gkbtn*> uI_Gkbtns;         // level buttons now built, by the card's id
  std::vector<ViewCom::UI_BackgroundItem*> uI_BackgroundItems;   // background tiles now built
  std::vector<ViewCom::UI_Unit*> uI_Units;             // unit labels now built
  std::vector<int> keys;                               // scratch: the keys of uI_Gkbtns
  float ReferCoeff = 0.5f;
  float ReferWidth = 2048;                             // x ReferCoeff in the constructor
  float ReferHeight = 2048;                            // x ReferCoeff in the constructor
  float MapOffsetX = 100;                              // the map's left margin
  float CurrentScale = 1;                              // UI root height / ReferHeight
  float CurrentHeight = 0;                             // ReferHeight x CurrentScale (not read)
  float CurrentWidth = 0;                              // one background tile's width
  float SignSafetyOffsetLine = 700;                    // buttons stay built this far beyond the screen
  float UnitSafetyOffsetLine = 700;                    // labels too
  float AmountBG = 0;                                  // the map background's width
  float AmountBGDivisionScreen = 0;                    // AmountBG - CurrentWidth: the scroll fraction's divisor
  ContentRef<MapNode> CurFristmapNode;                 // the card the map last scrolled to on a rebuild
  bool IsPlay = false;                                 // the first-run guide is running
  ContentRef<MapNode> node;                            // the card the guide points at
  ViewCom::UI_gkbtn* view = nullptr;                   // kept as declared; not used

  void update() override;                              // gift tips, rebuild, the grade's name
  void destroy() override;                             // tiles to the pool, back key off, queued tile loads dropped

  // Progress, rebuild and layout
  void UpdateCourseData();                             // loading panel, progress request, and what its reply does
  void InitSortCards();                                // the cards' states from the progress, then the layout
  void CaculateShowItem();                             // builds and drops buttons, tiles and labels near the screen
  bool IsItemShow(float x, float margin) const;        // x on GameMap lies within margin of the screen
  void MapMoveToTarget(ContentRef<MapNode> target, bool animate, float offset);   // scrolls to a card
  void MapMoveToTarget(float x, bool animate, float offset);                    // scrolls to a map x
  void CreateMapBG();                                  // one tile per background from built-in pictures (uncalled)
  void OnUnitTweenUpdate(ViewCom::UI_Unit* unit, float x, float y);   // a label's tweened position (uncalled)
  void OnUnitTweenComplete(ViewCom::UI_Unit* unit);    // a label removed, the root touchable (uncalled)

  // Back to the home hub
  void onBackClick(gui::EventContext& context);
  void onCloseClick(gui::EventContext& context);
  void OnBackKeyBorad();
  void Back();                                         // portrait, then the hub, the map destroyed, pool cleared

  // The interactive side (StartMapLearnViewInteract.cpp)
  void ItemClick(gui::EventContext& context);          // a tap on a level button
  void PlayUnlockAnimation();                          // the burst over the next card, which then starts
  void GuideAniPLay();                                 // the first-run guide, once per phone number
  void PlayGiftTips();                                 // the gift tips bubble when flagged
  void onGiftTipsBtnClick(gui::EventContext& context); // scrolls to the next gift station and opens it
  void CloseGiftTips();

 private:
  void FillButton(ViewCom::UI_gkbtn& button, const MapNode& card, int position);   // face and state marks
};
