#pragma once
// The city view's logic, still empty: it keeps its window and a unit index
// for the content to come, and draws nothing.

#include "world/city/CityLiveProxy.h"

class CityLiveUI;

class CityLiveView : public ProxyView<CityLiveProxy> {
 public:
  explicit CityLiveView(CityLiveUI* view) : m_view(view) {}

  CityLiveUI* m_view;                                  // the window, which owns this view
  int unitIndex = 0;                                   // the unit shown; nothing sets it yet

  void update() override {}                            // nothing to draw
  void destroy() override {}                           // holds nothing to let go of
};
