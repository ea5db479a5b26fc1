#pragma once
// The portrait module's view: it registers with its group and keeps its
// window, nothing more, so the window shows nothing and handles no tap.
// Its handlers are the module's ways out for when it gets controls; none
// is attached to anything yet.

#include "hud/portrait/MinePortraitProxy.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/EventListener.h"

class MinePortraitUI;

class MinePortraitView : public ProxyView<MinePortraitProxy> {
 public:
  explicit MinePortraitView(MinePortraitUI* view) : m_view(view) {}

  MinePortraitUI* m_view;                              // the window, which owns this view

  void update() override {}
  void destroy() override {}
  void setAvatar(engine::SceneObject*) {}              // the module shows no figure yet

  void onCloseClick(gui::EventContext&);               // closes the module with destroy
  void onDesignClick(gui::EventContext&);              // a close-module task with destroy
  void onAccountClick(gui::EventContext&);             // an open-module task for AccountUI
  void onSettingClick(gui::EventContext&);             // an open-module task for SettingUI
  void onPhonepasswordClick(gui::EventContext&) {}
  void onAddFriendClick(gui::EventContext&) {}
  void onScanningClick(gui::EventContext&) {}
  void onArchivesClick(gui::EventContext&) {}
  void onQRcodeClick(gui::EventContext&) {}
  void onMyPhotoClick(gui::EventContext&) {}
};
