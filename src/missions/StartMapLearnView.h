#pragma once
// The course map window's view: a horizontally scrolling landscape of the
// grade with one level button per card, background tiles and unit labels,
// only those near the visible part built (the rest go back to the UI
// pool); the child's progress loaded from the server (card 1 unlocked for
// a grade without any); the rebuild of the cards' states; scrolling to a
// card; the back action to the home hub. The interactive side lives in
// StartMapLearnViewInteract.cpp: the tap on a card, the unlock animation
// that starts the next card by itself, the first-run guide and the gift
// tips. The layout itself (numbers, buttons, tiles, labels, the scroll to a
// card) is the shared CourseMapLayout.

#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "missions/CourseMapLayout.h"
#include "missions/StartMapLearnProxy.h"

class StartMapLearnUI;
namespace gui {
class EventContext;
}

class StartMapLearnView : public ProxyView<StartMapLearnProxy>, public CourseMapLayout {
 public:
  explicit StartMapLearnView(StartMapLearnUI* view);   // layout numbers, hooks, progress request, back key
  ~StartMapLearnView() override;

  StartMapLearnUI* m_view;                             // the window, which owns this view
  ContentRef<MapNode> CurFristmapNode;                 // the card the map last scrolled to on a rebuild
  bool IsPlay = false;                                 // the first-run guide is running
  ContentRef<MapNode> node;                            // the card the guide points at
  ViewCom::UI_gkbtn* view = nullptr;                   // kept as declared; not used

  void update() override;                              // gift tips, rebuild, the grade's name
  void destroy() override;                             // tiles to the pool, back key off, queued tile loads dropped

  // Progress, rebuild and layout
  void UpdateCourseData();                             // loading panel, progress request, and what its reply does
  void InitSortCards();                                // the cards' states from the progress, then the layout
  void CreateMapBG();                                  // one tile per background from built-in pictures (uncalled)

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

 protected:
  ViewCom::UI_GameMap* LayoutMap() const override;
  const std::vector<ContentRef<MapNode>>& LayoutCards() override;
  void HookButton(ViewCom::UI_gkbtn& button) override;   // the tap: ItemClick
  void MarkButton(ViewCom::UI_gkbtn& button, const MapNode& card) override;   // stars, the first card's highlight
};
