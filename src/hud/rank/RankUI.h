#pragma once
// The ranking window: the "Ranking" component of the package "ViewCom" as
// its content and a new RankView with every window; the view asks the
// server for the levels, the counts and the child's stars each time.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Ranking.h"

class RankUI : public BaseWindow {
 public:
  RankUI();                                            // creates UI_Ranking, then the view

  ViewCom::UI_Ranking* UI_Ranking = nullptr;           // null without the package

  void open() override;                                // on the ui layer, then shown
};
