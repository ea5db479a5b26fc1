#include "server/apitest/APITest.h"

#include <utility>

#include "framework/utils/UtilsDate.h"
#include "platform/core/Handler.h"
#include "server/api/TokenMgr.h"
#include "server/api/UserInfo.h"
#include "server/apitest/APITestLog.h"
#include "server/apitest/APITestValues.h"

using namespace Vesk::API;
using APITestLog::Format;
using APITestLog::Text;

namespace {
constexpr int kFontSize = 40;
constexpr float kButtonWidth = 400;
constexpr float kLabelWidth = 200;
constexpr float kInputWidth = 100;
constexpr int kInputLength = 3;
constexpr float kGap = 10;
}  // namespace

APITest::APITest() : phone(APITestValues::Phone()), smsCode(APITestValues::SmsCode()) {}

void APITest::onStart() {
  TokenMgr& tokens = TokenMgr::Instance();
  APITestLog::Info(Format("IsTokenValid：{0}, IsRefreshTokenValid：{1}",
                          {Text(tokens.IsTokenValid()), Text(tokens.IsRefreshTokenValid())}));
  if (!UserInfo::myUserData()) UserInfo::myUserData() = UserDataVo{};
}

void APITest::onGUI(DevGui& gui) {
  DevGuiSkin& skin = gui.skin();
  skin.buttonFontSize = kFontSize;
  skin.labelFontSize = kFontSize;
  skin.textFieldFontSize = kFontSize;
  DrawUnlockGUI(gui);
}

void APITest::DrawUnlockGUI(DevGui& gui) {
  if (gui.layoutButton("获取用户信息", kButtonWidth)) GetUserInfo();
  gui.beginHorizontal();
  const bool unlock = gui.layoutButton("解锁单元", kButtonWidth);
  gui.layoutLabel("年级", kLabelWidth);
  unlock_grade = gui.layoutTextField(unlock_grade, kInputLength, kInputWidth);
  gui.layoutLabel("单元", kLabelWidth);
  unlock_unit = gui.layoutTextField(unlock_unit, kInputLength, kInputWidth);
  gui.layoutLabel("得分", kLabelWidth);
  unlock_star = gui.layoutTextField(unlock_star, kInputLength, kInputWidth);
  gui.endHorizontal();
  gui.space(kGap);
  // The run reads the inputs, so it starts once this pass has written the typing back.
  if (unlock) UnlockUnitCourse();
}

bool APITest::DrawButton(DevGui& gui, const std::string& caption) {
  const bool clicked = gui.layoutButton(caption, kButtonWidth);
  gui.space(kGap);
  return clicked;
}

bool APITest::DrawRow(DevGui& gui, const std::string& caption,
                      std::vector<std::pair<std::string, std::string*>> inputs) {
  gui.beginHorizontal();
  const bool clicked = gui.layoutButton(caption, kButtonWidth);
  for (auto& [label, field] : inputs) {
    gui.layoutLabel(label, kLabelWidth);
    *field = gui.layoutTextField(*field, kInputLength, kInputWidth);
  }
  gui.endHorizontal();
  gui.space(kGap);
  return clicked;
}

void APITest::GetUserInfo() {
  auto request = std::make_shared<GetUserInfoRequest>();
  request->OnConnectSuccessed.add(
      core::Handler<const GetUserInfoResponse&>::bind(this, &APITest::OnConnectGetUserInfoSuccessed));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &APITest::OnConnectGetUserInfoFailed));
  request->Connect();
}

void APITest::OnConnectGetUserInfoSuccessed(const GetUserInfoResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetUserInfo", reply.code);
    return;
  }
  const UserDataVo& d = reply.data;
  APITestLog::Info(Format("id: {0},sex: {1},username: {2},head_md5: {3},phone: {4}",
                          {Text(d.id), Text(d.sex), d.username, d.head_md5, APITestLog::Phone(d.phone)}));
  APITestLog::Info(Format("region_id: {0},region_province: {1},region_city: {2},school: {3},grade: {4}",
                          {Text(d.region_id), d.region_province, d.region_city, d.school, Text(d.grade)}));
  APITestLog::Info(Format("wx_open_id: {0},wx_head_url: {1},wx_nickname: {2}",
                          {APITestLog::kHidden, d.wx_head_url, APITestLog::kHidden}));
  APITestLog::Info(Format("star: {0},gold: {1},diamond: {2}", {Text(d.star), Text(d.gold), Text(d.diamond)}));
  // The record is the reply's, field for field (the course list included).
  UserInfo::myUserData() = d;
}

void APITest::OnConnectGetUserInfoFailed(int /*code*/, const std::string& text) {
  APITestLog::Failed("GetUserInfo", text);
}

bool APITest::InvalidPhone(const std::string& text) {
  // ASCII digits only: the inputs take 0 to 9, and a number of other digits is no phone the server knows.
  if (text.size() != 11 || text[0] != '1' || text[1] < '3' || text[1] > '9') return true;
  for (char c : text)
    if (c < '0' || c > '9') return true;
  return false;
}

bool APITest::InvalidSmsCode(const std::string& text) {
  int run = 0;
  for (char c : text) {
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    if (run >= 6) return false;
  }
  return true;
}

engine::LocalTime APITest::StampToDateTime(std::int64_t timeStamp) { return Utils::StampToDateTime(timeStamp); }
