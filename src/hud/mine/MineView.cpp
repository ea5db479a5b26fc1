/*
 * Runs the child's own page: it draws the user record, leads to other windows and sends edits of
 * name, school and grade. The three Submit methods check their input and hand it to Send, which
 * changes the shared user record only after the server has accepted the value. MineCmd then
 * refreshes the group, and update() redraws the page from the record, so no edit writes its result
 * straight into the page's labels. The constructor also creates the bought-courses view on the
 * same window, and the back key it takes is released in destroy().
 */
#include "hud/mine/MineView.h"

#include <memory>

#include "content/ConstInfo.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModuleType.h"
#include "framework/module/ModulesManager.h"
#include "framework/module/OpenModule.h"
#include "framework/ui/TovikString.h"
#include "hud/gift/MyReceiveGiftsUI.h"
#include "hud/mine/BuyedCourseView.h"
#include "hud/mine/MineCmd.h"
#include "hud/mine/MineTexts.h"
#include "hud/mine/MineUI.h"
#include "hud/portrait/MinePortraitUI.h"
#include "hud/setting/SettingUI.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/host/AndroidHost.h"
#include "platform/host/HostValue.h"
#include "server/account/BindPhoneUI.h"
#include "server/api/NetDefine.h"
#include "server/api/TokenMgr.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateUserGradeRequest.h"
#include "server/api/catalogue/UpdateUserNicknameRequest.h"
#include "server/api/catalogue/UpdateUserSchoolRequest.h"
#include "server/native/UnityToNative.h"
#include "ui/ViewCom/UI_NianJiXiang.h"

using Vesk::API::UserDataVo;

namespace {

constexpr int kGrades = 6;   // grade years 0..5

void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

// Null at any step of the chain gives null, so callers test only the result.
gui::UIList* gradeList(ViewCom::UI_Mine* ui) { return ui && ui->GradeGroup ? ui->GradeGroup->Grades : nullptr; }

/// What one profile edit says in its toast and its logs.
struct Edit {
  // These are bare pointers that the reply handlers copy and use later, so they must point to text
  // that outlives the request, such as string literals. They are format templates: {0} takes the
  // code and, in the logs, {1} takes the message.
  const char* failure;          // the toast, with the code
  const char* refusedLog;       // a reply with another code
  const char* failedLog;        // no reply
};

/// Sends one edit. The reply stores `store` into the record only on 200, then the group redraws; every
/// outcome returns a living page to "个人信息". Nothing of the view is needed for the record, so a reply
/// after the page has closed still keeps device and server in step.
template <class Request, class Response, class Value>
void Send(MineView* view, Value sent, const Edit& edit, void (*store)(UserDataVo&, const Value&),
          void (*logSuccess)(const Value&), void (*personalPage)(MineView*)) {
  auto request = std::make_shared<Request>(sent);
  // The handlers below hold the view weakly and everything else by value, because Send has
  // returned and its parameters are gone by the time a reply comes.
  core::WeakRef<MineView> self(view);
  request->OnConnectSuccessed.add(core::Handler<const Response&>([self, sent, edit, store, logSuccess,
                                                                  personalPage](const Response& reply) {
    // Runs before the code is checked, so a refusal leaves the edit page as well as a success
    // does.
    if (MineView* v = self.get()) personalPage(v);
    if (!reply.isSuccessed()) {
      TovikString::showAsToast(core::format(edit.failure, reply.code));
      core::Log::error(core::format(edit.refusedLog, reply.code, reply.msg));
      return;
    }
    // The record is looked up when the reply arrives, not when the edit was sent. If there is none
    // by then, the value is not stored, but the group is still refreshed.
    if (auto& user = UserInfo::myUserData()) store(*user, sent);
    if (logSuccess) logSuccess(sent);
    // Goes through the command instead of the view, so the refresh is requested even when this
    // page has closed.
    MineCmd::inst().execute();
  }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([self, edit, personalPage](int code,
                                                                                                const std::string& msg) {
    if (MineView* v = self.get()) personalPage(v);
    TovikString::showAsToast(NetDefine::FailureText(code, edit.failure));
    core::Log::error(core::format(edit.failedLog, code, msg));
  }));
  request->Connect();
}

}  // namespace

MineView::MineView(MineUI* view) : m_view(view) {
  ViewCom::UI_Mine* ui = view->UI_Mine;
  // Created even when UI_Mine is null, since that view checks the panel itself. Its constructor
  // requests the orders and registers its own back-key handler, before this view registers one
  // below.
  m_buyed = std::make_unique<BuyedCourseView>(view);
  if (ui) {
    // Skips a null button, so a control missing from the component loses only its own click and
    // the rest are still bound.
    auto click = [this](gui::UIObject* button, void (MineView::*method)(gui::EventContext&)) {
      if (button) button->onClick().add(gui::EventHandler::bind(this, method));
    };
    click(ui->Close, &MineView::OnClose);
    click(ui->Account, &MineView::OnAccount);
    click(ui->CloseAccount, &MineView::OnMainPage);
    click(ui->BindPhone, &MineView::OnBindPhone);
    if (ui->BindPhoneGroup) {
      click(ui->BindPhoneGroup->CloseBindPhone, &MineView::OnMainPage);
      click(ui->BindPhoneGroup->ReleaseBindBtn, &MineView::OnReleaseBind);
    }
    click(ui->BindWX, &MineView::OnBindWX);
    click(ui->ContactCustomerBtn, &MineView::OnContactCustomer);
    click(ui->ReceiveGiftBtn, &MineView::OnReceiveGift);
    click(ui->MinePortrait, &MineView::OnMinePortrait);
    click(ui->Setting, &MineView::OnSetting);
    click(ui->AmendName, &MineView::OnAmendName);
    click(ui->AmendSchool, &MineView::OnAmendSchool);
    click(ui->AmendGrade, &MineView::OnAmendGrade);
    click(ui->CloseName, &MineView::OnPersonalPage);
    click(ui->CloseSchool, &MineView::OnPersonalPage);
    click(ui->DoneName, &MineView::OnDoneName);
    click(ui->DoneSchool, &MineView::OnDoneSchool);
    // The helper's null check covers the button only; the group has to be tested before its member
    // is read.
    if (ui->GradeGroup) click(ui->GradeGroup->Close, &MineView::OnGradeClose);
    if (gui::UIList* grades = gradeList(ui)) {
      grades->setVirtual();
      // The renderer is stored in the list and can be called after this view has gone, so it must
      // not hold a plain pointer to it.
      core::WeakRef<MineView> self(this);
      grades->itemRenderer = [self](int index, gui::UIObject& item) {
        if (MineView* v = self.get()) v->RenderGrade(index, item);
      };
      grades->onClickItem().add(gui::EventHandler::bind(this, &MineView::OnGradeClick));
      // The number of grades never changes, so the length is set once here and not in update(). It
      // follows the renderer's assignment because setting the length can make the list draw rows.
      grades->setNumItems(kGrades);
    }
  }
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &MineView::OnBackKeyBorad));
  // Draws the page from the record already held; it does not wait for the orders requested above.
  refresh();
}

MineView::~MineView() = default;

void MineView::Close() {
  SetPage(0);
  ModulesManager::instence().close<MineUI>(true);
}

// Steps back before it leaves: at selected index 2 the first press selects 0 and the second closes
// the module. Without the component or its controller there is nothing to step back through, so
// the first press closes.
void MineView::OnBackKeyBorad() {
  ViewCom::UI_Mine* ui = m_view->UI_Mine;
  if (ui && ui->c1 && ui->c1->selectedIndex() != 0) {
    SetPage(0);
    return;
  }
  Close();
}

void MineView::SetPage(int index) {
  ViewCom::UI_Mine* ui = m_view->UI_Mine;
  if (ui && ui->c1) ui->c1->setSelectedIndex(index);
}

void MineView::SetPage(const std::string& name) {
  ViewCom::UI_Mine* ui = m_view->UI_Mine;
  if (ui && ui->c1) ui->c1->setSelectedPage(name);
}

void MineView::RenderGrade(int index, gui::UIObject& item) {
  if (auto* row = dynamic_cast<ViewCom::UI_NianJiXiang*>(&item)) setText(row->title, ConstInfo::GetGradeForIndex(index));
  item.setData(index);
  // A row just created or reused may carry the mark of another grade, so the marks are set again
  // after each render.
  ShowGradeChoice();
}

void MineView::ShowGradeChoice() {
  gui::UIList* grades = gradeList(m_view->UI_Mine);
  if (!grades) return;
  for (int i = 0; i < grades->numChildren(); ++i) {
    auto* row = dynamic_cast<gui::UIButton*>(grades->getChildAt(i));
    if (!row) continue;
    // A virtual list has child objects only for the rows on display, so a child's position is not
    // its grade. If the list is scrolled so that child 0 shows item 2, its mark appears only when
    // the selected index is 2. A selection of -1 matches no item and clears all marks.
    if (gui::UIObject* pick = row->getChild("pick"))
      pick->setVisible(grades->childIndexToItemIndex(i) == grades->selectedIndex());
  }
}

void MineView::OnReleaseBind(gui::EventContext&) {
  ModulesManager::instence().open<BindPhoneUI>();
  SetPage(0);
}

void MineView::OnReceiveGift(gui::EventContext&) { ModulesManager::instence().open<MyReceiveGiftsUI>(); }

void MineView::OnMinePortrait(gui::EventContext&) { ModulesManager::instence().open<MinePortraitUI>(); }

void MineView::OnSetting(gui::EventContext&) { std::make_shared<OpenModule>(ModuleType::of<SettingUI>())->start(); }

void MineView::OnAmendName(gui::EventContext&) {
  SetPage("个人信息—姓名");
  ViewCom::UI_Mine* ui = m_view->UI_Mine;
  // The page is switched first, so the field is on display when it receives the focus.
  if (ui && ui->NickTxt) ui->NickTxt->requestFocus();
}

void MineView::OnAmendSchool(gui::EventContext&) {
  SetPage("个人信息—学校");
  ViewCom::UI_Mine* ui = m_view->UI_Mine;
  if (ui && ui->SchoolTxt) ui->SchoolTxt->requestFocus();
}

void MineView::BindWX() {
  const auto& user = UserInfo::myUserData();
  // Without a record there is no account to bind to; a bound account keeps its binding.
  if (!user || !user->wx_open_id.empty()) return;
  // Set before the native login starts, so whatever reads the flag during that login already finds
  // it true.
  TokenMgr::Instance().IsWXLoginOrBindWX = true;
  UnityToNative::wxLoginUnity();
}

void MineView::ContactCustomer() {
  const std::string number = MineTexts::CustomerServicePhone();
  // An empty number would hand the dialler a bare "tel://"; the link (a phone number) is never logged.
  if (number.empty()) {
    core::Log::warning("ContactCustomer: no customer-service number is configured");
    return;
  }
  try {
    host::AndroidHost::current().openURL("tel://" + number);
  } catch (const host::HostError& error) {
    // A HostError from opening the link ends here as a log entry, and the page carries on.
    core::Log::error(core::format("ContactCustomer: {0}", error.what()));
  }
}

void MineView::SubmitName() {
  ViewCom::UI_Mine* ui = m_view->UI_Mine;
  const auto& user = UserInfo::myUserData();
  if (!ui || !ui->NickTxt || !ui->c1) return;
  const std::string text = ui->NickTxt->text();
  // An unchanged name sends nothing and goes back to the page shown before. Since update() fills
  // the field from the record, confirming without typing takes this path. With no record there is
  // nothing to compare with, and the text is sent.
  if (user && text == user->username) {
    ui->c1->setSelectedIndex(ui->c1->previousIndex());
    return;
  }
  static const Edit edit{"昵称更改失败 {0}", "[ConnectSuccessed] UpdateUserNickname code {0} msg {1}",
                         "[ConnectFailed] UpdateUserNickname code {0} msg {1}"};
  // Send takes plain function pointers, so these lambdas cannot capture; the record, the value and
  // the view reach them as arguments. The value type is spelled out because it cannot be deduced
  // from a lambda. The null argument means that success writes no log entry.
  Send<Vesk::API::UpdateUserNicknameRequest, Vesk::API::UpdateUserNicknameResponse, std::string>(
      this, text, edit, [](UserDataVo& u, const std::string& v) { u.username = v; }, nullptr,
      [](MineView* v) { v->SetPage("个人信息"); });
}

void MineView::SubmitSchool() {
  ViewCom::UI_Mine* ui = m_view->UI_Mine;
  const auto& user = UserInfo::myUserData();
  if (!ui || !ui->SchoolTxt) return;
  const std::string text = ui->SchoolTxt->text();
  // The same shortcut as for the name, except that it goes to a fixed page instead of the previous
  // one.
  if (user && text == user->school) {
    SetPage("个人信息");
    return;
  }
  static const Edit edit{"学校更改失败 {0}", "[ConnectSuccessed] UpdateUserSchool code {0} msg {1}",
                         "[ConnectFailed] UpdateUserSchool code {0} msg {1}"};
  Send<Vesk::API::UpdateUserSchoolRequest, Vesk::API::UpdateUserSchoolResponse, std::string>(
      this, text, edit, [](UserDataVo& u, const std::string& v) { u.school = v; },
      [](const std::string&) { core::Log::info(core::format("[ConnectSuccessed] UpdateUserSchool {0}", 200)); },
      [](MineView* v) { v->SetPage("个人信息"); });
}

void MineView::SubmitGrade() {
  gui::UIList* grades = gradeList(m_view->UI_Mine);
  if (!grades) return;
  // The list's selection is the input here: update() sets it from the record, and a pick by the
  // user moves it. There is no comparison with the record, so confirming the current grade sends
  // it again.
  const int grade = grades->selectedIndex();
  // A record whose grade is outside 0..5 selects no row: sending -1 would store a grade no screen can show.
  if (grade < 0 || grade >= kGrades) {
    SetPage("个人信息");
    return;
  }
  static const Edit edit{"年级更改失败 {0}", "[ConnectFailed] UpdateUserGrade code {0} msg {1}",
                         "[ConnectFailed] UpdateUserGrade code {0} msg {1}"};
  Send<Vesk::API::UpdateUserGradeRequest, Vesk::API::UpdateUserGradeResponse, int>(
      this, grade, edit, [](UserDataVo& u, const int& v) { u.grade = v; },
      [](const int& v) { core::Log::info(core::format("[ConnectSuccessed] UpdateUserGrade {0}", v)); },
      [](MineView* v) { v->SetPage("个人信息"); });
}

void MineView::update() {
  ViewCom::UI_Mine* ui = m_view->UI_Mine;
  if (!ui) return;
  if (ui->TouXiang) ui->TouXiang->setSelectedIndex(TokenMgr::Instance().IsLogin() ? 1 : 0);
  const auto& user = UserInfo::myUserData();
  const UserDataVo empty;
  // With no record the page is drawn from a default-constructed one. That object is a local of the
  // whole function because the reference is used down to the last line.
  const UserDataVo& u = user ? *user : empty;
  const std::string url = user ? MineTexts::PortraitUrl(u) : "";
  // The address is set only when it differs, so the frequent redraws do not start loading the same
  // picture again.
  if (ui->Head && ui->Head->Loader && ui->Head->Loader->url() != url) ui->Head->Loader->setUrl(url);
  if (ui->HeadB && ui->HeadB->Loader && ui->HeadB->Loader->url() != url) ui->HeadB->Loader->setUrl(url);
  const std::string grade = ConstInfo::GetGradeForIndex(u.grade);
  setText(ui->Nick, u.username);
  setText(ui->ArcNickTxt, u.username);
  setText(ui->Shcool, u.school);
  setText(ui->ArcSchool, u.school);
  setText(ui->Grade, grade);
  setText(ui->ArcGrade, grade);
  // Masked once for both places that show the number, so the full number reaches neither field.
  const std::string phone = MineTexts::MaskPhone(u.phone);
  setText(ui->BindPhoneTxt, phone);
  if (ui->BindPhoneGroup) setText(ui->BindPhoneGroup->PhoneNumTxt, phone);
  setText(ui->IsBindWX, u.wx_open_id.empty() ? "未绑定" : "已绑定");
  // The input fields restart from the stored values, which is what lets the Submit methods
  // recognise an unchanged text. Text typed but not yet submitted is replaced by any redraw of the
  // group.
  if (ui->NickTxt) ui->NickTxt->setText(u.username);
  if (ui->SchoolTxt) ui->SchoolTxt->setText(u.school);
  if (gui::UIList* grades = gradeList(ui)) {
    grades->setSelectedIndex(u.grade);
    // Must follow the new selection, because the marks are worked out from the list's selected
    // index.
    ShowGradeChoice();
  }
}

void MineView::destroy() {
  // The handler is built anew from the same object and method as in the constructor, so both
  // places must name the same method.
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &MineView::OnBackKeyBorad));
}
