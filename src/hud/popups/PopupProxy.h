#pragma once
// The popup group: every popup that is a view of its own derives from
// PopupProxy, so that one command refreshes them all.

#include <memory>

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class PopupModel : public IModel {};

class PopupProxy : public Proxy {
 public:
  PopupModel* model() { return getModel<PopupModel>(); }

 protected:
  explicit PopupProxy(bool isView) : Proxy("PopupProxy", isView) {}
};

class PopupCmd : public PopupProxy {
 public:
  PopupCmd() : PopupProxy(false) {}
  static PopupCmd& inst();          // made on first use
  void execute() { refresh(); }     // the popups redraw in the next frame
};
