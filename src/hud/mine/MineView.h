#pragma once
// The user page's logic: it draws the child's record (portrait, nickname,
// school, grade, masked phone number, messaging-app binding) and edits the
// nickname, school and grade on the server, one field per request. The
// record changes only on a 200, and then to the value that was sent: a
// redraw between sending and the reply (the orders arriving) resets the
// editors, so their text at the reply may no longer be what the server
// stored. The page is also the door to the gifts, the bought courses, the
// phone change, the portrait, customer service and the settings.

#include <memory>
#include <string>

#include "hud/mine/MineProxy.h"
#include "platform/gui/EventListener.h"

class BuyedCourseView;
class MineUI;

class MineView : public ProxyView<MineProxy> {
 public:
  explicit MineView(MineUI* view);                     // the panel view, the handlers, then the back key
  ~MineView() override;

  MineUI* m_view;                                      // the window, which owns this view

  void update() override;                              // redraws from UserInfo.myUserData
  void destroy() override;                             // lets go of the back key

 private:
  void Close();                                        // closes and disposes the module, main page again
  void OnBackKeyBorad();                               // a sub-page: the main page; the main page: Close
  void SetPage(int index);
  void SetPage(const std::string& name);
  void RenderGrade(int index, gui::UIObject& item);
  void ShowGradeChoice();                              // the highlight follows the list's selection
  void SubmitName();
  void SubmitSchool();
  void SubmitGrade();
  void BindWX();
  void ContactCustomer();

  void OnClose(gui::EventContext&) { Close(); }
  void OnAccount(gui::EventContext&) { SetPage(1); }
  void OnMainPage(gui::EventContext&) { SetPage(0); }
  void OnBindPhone(gui::EventContext&) { SetPage(6); }
  void OnReleaseBind(gui::EventContext&);
  void OnBindWX(gui::EventContext&) { BindWX(); }
  void OnContactCustomer(gui::EventContext&) { ContactCustomer(); }
  void OnReceiveGift(gui::EventContext&);
  void OnMinePortrait(gui::EventContext&);
  void OnSetting(gui::EventContext&);
  void OnAmendName(gui::EventContext&);
  void OnAmendSchool(gui::EventContext&);
  void OnAmendGrade(gui::EventContext&) { SetPage("个人信息—年级"); }
  void OnPersonalPage(gui::EventContext&) { SetPage("个人信息"); }
  void OnDoneName(gui::EventContext&) { SubmitName(); }
  void OnDoneSchool(gui::EventContext&) { SubmitSchool(); }
  void OnGradeClose(gui::EventContext&) { SubmitGrade(); }
  void OnGradeClick(gui::EventContext&) { ShowGradeChoice(); }

  std::unique_ptr<BuyedCourseView> m_buyed;           // the bought-courses panel on the same window
};
