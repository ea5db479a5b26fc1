#pragma once
// The profile form's logic. Step one: sex (MaleOrFemale), avatar (Roles,
// whose 3D figure is shown in RoleGroup's graph) and name; step two:
// school, school year (Grades, its row index is the grade sent) and city
// (SelectCityPopup). FinallyDone sends the profile, stores the tokens,
// reloads the user record and opens the home hub. The form takes no back
// key: it is left by a successful send or when the login ends.
//
// Avatar figures load with AvatarFigureLoader (the shared package, then the
// avatar's own): each choice starts a new load and makes any load still on
// its way stale (two quick clicks never leave two figures). A failed load
// hides the loading panel and shows a toast.
// What the child types is personal data and is never logged.

#include <memory>
#include <string>
#include <vector>

#include "hud/portrait/AvatarFigureLoader.h"
#include "platform/core/Object.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"
#include "server/account/InputUerInfoProxy.h"

class InputUerInfoUI;

class InputUerInfoView : public ProxyView<InputUerInfoProxy> {
  AvatarFigureLoader m_figures;                                // first: the fields below are its

 public:
  explicit InputUerInfoView(InputUerInfoUI* view);  // binds the form and chooses the first boy avatar

  InputUerInfoUI* m_view;                                      // the window, which owns this view
  std::vector<std::string> BoyList;                            // "b1" .. "b10"
  std::vector<std::string> GirlList;                           // "g1" .. "g10"
  const std::vector<std::string>* CurrentList = nullptr;       // the names the avatar list shows
  core::WeakRef<engine::SceneObject>& SelectRoleGrade;         // the current figure, or none
  std::shared_ptr<engine::ContentPackage>& assetBundle;        // the current avatar's package
  std::shared_ptr<engine::ContentPackage>& dependenciesBundle; // "avatar/toonkid.ab"

  void update() override {}
  void destroy() override {}

 private:
  void OnSexChanged(gui::EventContext& context);
  void RenderRole(int index, gui::UIObject& item);
  void OnClickRole(gui::EventContext& context);
  void ChooseRole(gui::UIObject& item);
  void LoadRole();
  void OnRoleLoaded(engine::SceneObject* figure);
  void RoleLoadFailed();
  void OnDoneClick(gui::EventContext&);
  void OnSelectCityClick(gui::EventContext&);
  void OnFinallyDoneClick(gui::EventContext&);
  void OnUserInfo();
  void UnloadRoles();
};
