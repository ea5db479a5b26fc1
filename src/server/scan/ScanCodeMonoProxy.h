#pragma once
// The scan group's scene-object member: forwards the group's redraw and
// destruction to its component and hands it the model and the view. The
// scan places nothing in the scene, so nothing creates one.

#include "framework/proxy/MonoProxy.h"
#include "server/scan/ScanCodeProxy.h"

class ScanCodeView;

class ScanCodeMonoProxy : public MonoProxy<ScanCodeProxy> {
 public:
  using MonoProxy::MonoProxy;

  ScanCodeView* GetSource() { return GetView<ScanCodeView>(); }   // the group's view, or null
};
