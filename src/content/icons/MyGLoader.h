#pragma once
// The loader extension installed for the game's UI: MyGLoaderCommom with a
// small loading indicator (ViewCom's IconLoading) shown over the loader
// while its picture is on its way. The toolkit's loader has no display
// children, so the indicator belongs to the loader itself: it takes the
// loader's size, lives as long as the loader, and stays out of the parent
// component's child list (whose indexes views rely on).

#include <string>

#include "content/icons/MyGLoaderCommom.h"
#include "platform/core/Object.h"
#include "ui/ViewCom/UI_IconLoading.h"

class MyGLoader : public MyGLoaderCommom {
 public:
  core::WeakRef<ViewCom::UI_IconLoading> IconLoading;   // made on first need; none without the ViewCom package

 protected:
  void loadExternal() override;        // shows the indicator, then asks the cache
  void onDisposed() override;          // disposes the indicator, then the loader
  void onLoadFinished() override;      // hides the indicator
};
