/*
 * Passes a group redraw on to the open hub's view.
 */
#include "world/map/MapMonoProxy.h"

#include "world/map/MapView.h"

void MosterMono::update() {
  if (!proxy) return;
  if (MapView* view = proxy->getSource<MapView>()) view->update();
}
