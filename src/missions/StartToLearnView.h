#pragma once
// The unit list window's view: a virtual list of the grade's cards with a
// header row per unit. The child's progress comes from the server without
// a loading panel (card 1 unlocked for a grade without any); progress
// record i opens the i-th card of the grade, whatever card it names. A
// card row's start button, on an open card, hands the card to the modules
// that play it, closes the list, opens the card's first window and raises
// "selectedCardFromUI" — without the HUD and without the loading panel,
// which the course map's own start shows.

#include <string>

#include "missions/StartToLearnProxy.h"

class StartToLearnUI;
namespace gui {
class EventContext;
class UIObject;
}

class StartToLearnView : public ProxyView<StartToLearnProxy> {
 public:
  explicit StartToLearnView(StartToLearnUI* view);     // the list's hooks, then the progress request

  StartToLearnUI* m_view;                              // the window, which owns this view

  void update() override;                              // InitSortCards
  void destroy() override {}

  void UpdateCourseData();                             // progress request, and what its reply does
  void InitSortCards();                                // the rows from the grade's nodes and the records, the mark
  std::string itemProvider(int index);                 // the row's item address, by the node's kind
  void itemRenderer(int index, gui::UIObject& item);   // the row's texts, pictures, pages and start button
  void onCoursesClickItem(gui::EventContext& context);   // the selected row two rows from the top
  void onCoursesTouchMove(gui::EventContext& context);   // no row selected
  void onUI_StartToLearnClick(gui::EventContext& context);   // taps stop on the list's screen
  void onStartWordClick(gui::EventContext& context);
  void onStartSentenceClick(gui::EventContext& context);
  void onStartCourseClick(gui::EventContext& context);
  void onStartQAndSClick(gui::EventContext& context);
  void onStageClick(gui::EventContext& context);       // no row selected
  void onCloseClick(gui::EventContext& context);       // onBackClick
  void onBackClick();                                  // portrait, then the Main scene, the list destroyed

 private:
  void UnlockFirstCard(int grade);                     // card 1 unlocked on the server, then the progress again
  void ScrollToSelection();                            // the row two above the selected one at the top
};
