#pragma once
// The replay map window's view: the course map's layout (CourseMapLayout)
// over the grade's cards, read-only. The child's progress comes from the
// server without a loading panel (card 1 unlocked for a grade without any);
// every card with a record is open with its stars, and only the card last
// opened here is highlighted and scrolled to. A tap on an open card opens
// the voice replay window for it; store and turntable cards have nothing
// to replay. Back returns to the home hub in portrait.

#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "missions/CourseMapLayout.h"
#include "missions/MapVoiceReplayProxy.h"

class MapVoiceReplayUI;
namespace gui {
class EventContext;
}

class MapVoiceReplayView : public ProxyView<MapVoiceReplayProxy>, public CourseMapLayout {
 public:
  explicit MapVoiceReplayView(MapVoiceReplayUI* view);   // layout numbers, hooks, progress request, back key

  MapVoiceReplayUI* m_view;                            // the window, which owns this view
  ContentRef<MapNode> CurrentCard;                     // the card last tapped open

  void update() override;                              // rebuild, the grade's name
  void destroy() override;                             // tiles to the pool, back key off, queued tile loads dropped

  void UpdateCourseData();                             // progress request, and what its reply does
  void InitSortCards();                                // the cards' states from the progress, layout, scroll to the mark
  void ItemClick(gui::EventContext& context);          // a tap on a level button
  void onCloseClick(gui::EventContext& context);
  void OnBackKeyBorad();
  void Back();                                         // portrait, then the hub, the map destroyed, pool cleared

 protected:
  ViewCom::UI_GameMap* LayoutMap() const override;
  const std::vector<ContentRef<MapNode>>& LayoutCards() override;
  void HookButton(ViewCom::UI_gkbtn& button) override;   // the tap: ItemClick
  void MarkButton(ViewCom::UI_gkbtn& button, const MapNode& card) override;   // stars, the last opened card
  std::string WordIcon(const MapNode& card, PartOfSpeechType pos) const override;   // own picture for n, v, adj, ad

 private:
  void UnlockFirstCard(int grade);                     // card 1 unlocked on the server, then the progress again
};
