// The account sections of the API test screen: the phone and SMS-code
// inputs, SMS code, registration, phone login and token saving, the user
// fields, diamonds, cities, version, messages and the token refresh.

#include <utility>

#include "platform/engine/DateFormat.h"
#include "platform/engine/Settings.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "server/api/TokenMgr.h"
#include "server/apitest/APITest.h"
#include "server/apitest/APITestLog.h"
#include "server/apitest/APITestSend.h"
#include "server/apitest/APITestValues.h"

using namespace Vesk::API;
using APITestLog::Format;
using APITestLog::Text;
using APITestSend::Connect;

namespace {
constexpr float kButtonWidth = 400;
constexpr float kGap = 10;
constexpr int kPhoneLength = 11;
constexpr int kCodeLength = 6;
}  // namespace

// ---- drawers

void APITest::DrawCommonGUI(DevGui& gui) {
  gui.beginHorizontal();
  gui.layoutLabel("手机号：");
  phone = gui.layoutTextField(phone, kPhoneLength);
  gui.layoutLabel("   验证码：");
  smsCode = gui.layoutTextField(smsCode, kCodeLength);
  gui.endHorizontal();
  gui.space(kGap);
}

void APITest::DrawSmsCodeGUI(DevGui& gui) {
  gui.beginHorizontal();
  const bool clicked = gui.layoutButton("获取手机验证码", kButtonWidth);
  selectedSmsType = gui.selectionGrid(selectedSmsType, smsTypes, static_cast<int>(smsTypes.size()));
  gui.endHorizontal();
  gui.space(kGap);
  if (clicked) GetSmsCodeRequest();
}

void APITest::DrawRegisterGUI(DevGui& gui) {
  if (DrawButton(gui, "手机号注册")) RegisterRequest();
}

void APITest::DrawLoginWithPhoneGUI(DevGui& gui) {
  gui.beginHorizontal();
  if (gui.layoutButton("手机号登录", kButtonWidth)) LoginWithPhoneRequest();
  if (gui.layoutButton("保存Token", kButtonWidth)) SaveToken();
  gui.endHorizontal();
  gui.space(kGap);
}

void APITest::DrawUpdateUserInfoGUI(DevGui& gui) {
  if (DrawButton(gui, "更新用户信息")) UpdateUserInfo();
}

void APITest::DrawUpdatePhoneNumberGUI(DevGui& gui) {
  if (DrawButton(gui, "更新手机号")) UpdatePhoneNumber();
}

void APITest::DrawGetUserInfoGUI(DevGui& gui) {
  if (DrawButton(gui, "获取用户信息")) GetUserInfo();
}

void APITest::DrawUpdateUserDiamondGUI(DevGui& gui) {
  if (DrawRow(gui, "更新碎钻和钻石", {{"更新碎钻：", &addedGold}, {"更新钻石：", &addedDiamond}})) UpdateUserDiamond();
}

void APITest::DrawCityGUI(DevGui& gui) {
  if (DrawButton(gui, "获取城市数据")) GetCity();
}

void APITest::DrawVersionGUI(DevGui& gui) {
  if (DrawButton(gui, "获取版本")) GetVersion();
}

void APITest::DrawMessageGUI(DevGui& gui) {
  if (DrawRow(gui, "获取消息", {{"page_size", &page_size}, {"page", &page}})) GetMessage();
}

void APITest::DrawRefreshTokenGUI(DevGui& gui) {
  gui.beginHorizontal();
  if (gui.layoutButton("刷新Token", kButtonWidth)) RefreshToken();
  if (gui.layoutButton("保存Token", kButtonWidth)) SaveToken();
  gui.endHorizontal();
  gui.space(kGap);
}

void APITest::DrawUpdateUserAvatarInfoGUI(DevGui& gui) {
  if (DrawButton(gui, "更新用户形象信息")) UpdateUserAvatar();
}

void APITest::DrawUpdateUserNicknameGUI(DevGui& gui) {
  if (DrawButton(gui, "更新用户昵称")) UpdateUserNickname();
}

void APITest::DrawUpdateUserGradeGUI(DevGui& gui) {
  if (DrawButton(gui, "更新用户年级")) UpdateUserGrade();
}

void APITest::DrawUpdateUserSchoolGUI(DevGui& gui) {
  if (DrawButton(gui, "更新用户学校")) UpdateUserSchool();
}

// ---- SMS code, registration, login, tokens

void APITest::GetSmsCodeRequest() {
  const bool known = selectedSmsType >= 0 && selectedSmsType < static_cast<int>(smsTypes.size());
  if (!known || smsTypes[static_cast<std::size_t>(selectedSmsType)] == "None") {
    APITestLog::Error("None SmsType");
    return;
  }
  if (InvalidPhone(phone)) {
    APITestLog::Error(Format("InvalidPhone {0}", {APITestLog::Phone(phone)}));
    return;
  }
  Connect(*this, std::make_shared<Vesk::API::GetSmsCodeRequest>(selectedSmsType, phone), &APITest::OnConnectSmsSuccessed,
          &APITest::OnConnectSmsFailed);
}

void APITest::OnConnectSmsSuccessed(const GetSmsCodeResponse& /*reply*/) {
  APITestLog::Info("[ConnectSuccessed] Send SmsCode Successe");
}

void APITest::OnConnectSmsFailed(int /*code*/, const std::string& text) {
  APITestLog::Info(Format("[ConnectFailed] Send SmsCode Failed. Msg {0}", {text}));
}

namespace {
/// The checks of registration and login; false (with the error line) when one fails.
bool PhoneAndCodeValid(const std::string& phone, const std::string& code) {
  if (APITest::InvalidPhone(phone)) {
    APITestLog::Error(Format("InvalidPhone {0}", {APITestLog::Phone(phone)}));
    return false;
  }
  if (APITest::InvalidSmsCode(code)) {
    APITestLog::Error(Format("InvalidSmsCode {0}", {APITestLog::kHiddenCode}));
    return false;
  }
  return true;
}
}  // namespace

void APITest::RegisterRequest() {
  if (!PhoneAndCodeValid(phone, smsCode)) return;
  Connect(*this, std::make_shared<Vesk::API::RegisterRequest>(phone, smsCode), &APITest::OnConnectRegisterSuccessed,
          &APITest::OnConnectRegisterFailed);
}

void APITest::OnConnectRegisterSuccessed(const RegisterResponse& reply) {
  if (reply.code == static_cast<int>(ServerApiResponseEnum::Success))
    APITestLog::Info("[ConnectSuccessed] Register Success");
  else if (reply.code == static_cast<int>(ServerApiResponseEnum::PhoneRegistered))
    APITestLog::Info(Format("[ConnectSuccessed] {0} Has Registered!!!", {APITestLog::Phone(phone)}));
}

void APITest::OnConnectRegisterFailed(int /*code*/, const std::string& text) {
  APITestLog::Error(Format("[ConnectFailed] Register {0}", {text}));
}

void APITest::LoginWithPhoneRequest() {
  if (!PhoneAndCodeValid(phone, smsCode)) return;
  Connect(*this, std::make_shared<Vesk::API::LoginWithPhoneRequest>(phone, smsCode),
          &APITest::OnConnectLoginWithPhoneSuccessed, &APITest::OnConnectLoginWithPhoneFailed);
}

void APITest::LogExpiries(std::int64_t expireAt, std::int64_t refreshExpireAt) {
  constexpr const char* kStampFormat = "yyyy/MM/dd HH:mm:ss:ffff";
  APITestLog::Info(Format("expire_at: {0}, {1}",
                          {Text(expireAt), engine::formatDateTime(StampToDateTime(expireAt), kStampFormat)}));
  APITestLog::Info(Format("refresh_expire_at: {0}, {1}",
                          {Text(refreshExpireAt), engine::formatDateTime(StampToDateTime(refreshExpireAt), kStampFormat)}));
}

void APITest::OnConnectLoginWithPhoneSuccessed(const LoginWithPhoneResponse& reply) {
  if (reply.code == static_cast<int>(ServerApiResponseEnum::SmsCodeExpiration)) {
    APITestLog::Error("[ConnectSuccessed] SmsCodeExpiration");
    return;
  }
  if (!reply.isSuccessed()) {
    APITestLog::Error(Format("[ConnectSuccessed] Unknown Error, Code {0}", {Text(reply.code)}));
    return;
  }
  LogExpiries(reply.data.expire_at, reply.data.refresh_expire_at);
  loginWithPhoneResponseData = reply.data;
}

void APITest::OnConnectLoginWithPhoneFailed(int /*code*/, const std::string& text) {
  APITestLog::Error(Format("[ConnectFailed] LoginWithPhone {0}", {text}));
}

void APITest::SaveToken() {
  if (!loginWithPhoneResponseData) return;
  const LoginWithPhoneResponseData& held = *loginWithPhoneResponseData;
  engine::Settings::setString(PlayerPrefsDefine::ACCESS_TOKEN, held.access_token);
  engine::Settings::setInt(PlayerPrefsDefine::EXPIRE_AT, held.expire_at);
  engine::Settings::setString(PlayerPrefsDefine::REFRESH_TOKEN, held.refresh_token);
  engine::Settings::setInt(PlayerPrefsDefine::REFRESH_EXPIRE_AT, held.refresh_expire_at);
  TokenMgr::Instance().access_token = held.access_token;
}

void APITest::RefreshToken() {
  std::string stored = engine::Settings::getString(PlayerPrefsDefine::REFRESH_TOKEN);
  if (stored.empty()) {
    APITestLog::Error("refresh_token is null");
    return;
  }
  Connect(*this, std::make_shared<RefreshTokenRequest>(std::move(stored)), &APITest::OnConnectRefreshTokenSuccessed,
          &APITest::OnConnectRefreshTokenFailed);
}

void APITest::OnConnectRefreshTokenSuccessed(const RefreshTokenResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("RefreshToken", reply.code);
    return;
  }
  APITestLog::Info("[ConnectSuccessed] RefreshToken Success");
  LogExpiries(reply.data.expire_at, reply.data.refresh_expire_at);
  LoginWithPhoneResponseData held;
  held.access_token = reply.data.access_token;
  held.expire_at = reply.data.expire_at;
  held.refresh_token = reply.data.refresh_token;
  held.refresh_expire_at = reply.data.refresh_expire_at;
  loginWithPhoneResponseData = std::move(held);
}

void APITest::OnConnectRefreshTokenFailed(int /*code*/, const std::string& text) {
  APITestLog::Failed("RefreshToken", text);
}

// ---- user fields

void APITest::UpdateUserInfo() {
  Connect(*this,
          std::make_shared<UpdateUserInfoRequest>(1, std::string("12"), std::string(APITestValues::kUserName), 280,
                                                  std::string(APITestValues::kSchool), 1),
          &APITest::OnConnectUpdateUserInfoSuccessed, &APITest::OnConnectUpdateUserInfoFailed);
}
void APITest::OnConnectUpdateUserInfoSuccessed(const UpdateUserInfoResponse& reply) { APITestLog::Message("UpdateUserInfo", reply); }
void APITest::OnConnectUpdateUserInfoFailed(int, const std::string& text) { APITestLog::Failed("UpdateUserInfo", text); }

void APITest::UpdatePhoneNumber() {
  Connect(*this, std::make_shared<UpdatePhoneNumberRequest>(phone, smsCode), &APITest::OnConnectUpdatePhoneNumberSuccessed,
          &APITest::OnConnectUpdatePhoneNumberFailed);
}
void APITest::OnConnectUpdatePhoneNumberSuccessed(const UpdatePhoneNumberResponse& reply) {
  APITestLog::Message("UpdatePhoneNumber", reply);
}
void APITest::OnConnectUpdatePhoneNumberFailed(int, const std::string& text) {
  APITestLog::Failed("UpdatePhoneNumber", text);
}

void APITest::UpdateUserDiamond() {
  const std::optional<int> gold = APITestLog::ParseWhole("UpdateUserGoldDiamond gold", addedGold);
  if (!gold) return;
  const std::optional<int> diamond = APITestLog::ParseWhole("UpdateUserGoldDiamond diamond", addedDiamond);
  if (!diamond) return;
  Connect(*this, std::make_shared<UpdateUserDiamondRequest>(*gold, *diamond), &APITest::OnConnectUpdateUserDiamondSuccessed,
          &APITest::OnConnectUpdateUserDiamondFailed);
}
void APITest::OnConnectUpdateUserDiamondSuccessed(const UpdateUserDiamondResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("UpdateUserGoldDiamond", reply.code);
    return;
  }
  APITestLog::Info(Format("Gold Added ({0}) Total ({1})，Diamond Added ({2}) Total ({3}) ",
                          {addedGold, Text(reply.data.gold), addedDiamond, Text(reply.data.diamond)}));
}
void APITest::OnConnectUpdateUserDiamondFailed(int, const std::string& text) {
  APITestLog::Failed("UpdateUserGoldDiamond", text);
}

void APITest::UpdateUserAvatar() {
  Connect(*this, std::make_shared<UpdateUserAvatarRequest>(std::string("b3")), &APITest::OnConnectUpdateUserAvatarSuccessed,
          &APITest::OnConnectUpdateUserAvatarFailed);
}
void APITest::OnConnectUpdateUserAvatarSuccessed(const UpdateUserAvatarResponse& reply) {
  APITestLog::Message("UpdateUserAvatar", reply);
}
void APITest::OnConnectUpdateUserAvatarFailed(int, const std::string& text) { APITestLog::Failed("UpdateUserAvatar", text); }

void APITest::UpdateUserNickname() {
  Connect(*this, std::make_shared<UpdateUserNicknameRequest>(std::string("nickname")),
          &APITest::OnConnectUpdateUserNicknameSuccessed, &APITest::OnConnectUpdateUserNicknameFailed);
}
void APITest::OnConnectUpdateUserNicknameSuccessed(const UpdateUserNicknameResponse& reply) {
  APITestLog::Message("UpdateUserNickname", reply);
}
void APITest::OnConnectUpdateUserNicknameFailed(int, const std::string& text) {
  APITestLog::Failed("UpdateUserNickname", text);
}

void APITest::UpdateUserGrade() {
  Connect(*this, std::make_shared<UpdateUserGradeRequest>(10), &APITest::OnConnectUpdateUserGradeSuccessed,
          &APITest::OnConnectUpdateUserGradeFailed);
}
void APITest::OnConnectUpdateUserGradeSuccessed(const UpdateUserGradeResponse& reply) { APITestLog::Message("UpdateUserGrade", reply); }
void APITest::OnConnectUpdateUserGradeFailed(int, const std::string& text) { APITestLog::Failed("UpdateUserGrade", text); }

void APITest::UpdateUserSchool() {
  Connect(*this, std::make_shared<UpdateUserSchoolRequest>(std::string(APITestValues::kSecondSchool)),
          &APITest::OnConnectUpdateUserSchoolSuccessed, &APITest::OnConnectUpdateUserSchoolFailed);
}
void APITest::OnConnectUpdateUserSchoolSuccessed(const UpdateUserSchoolResponse& reply) {
  APITestLog::Message("UpdateUserSchool", reply);
}
void APITest::OnConnectUpdateUserSchoolFailed(int, const std::string& text) { APITestLog::Failed("UpdateUserSchool", text); }

// ---- cities, version, messages

void APITest::GetCity() {
  Connect(*this, std::make_shared<GetCityRequest>(), &APITest::OnConnectGetCitySuccessed, &APITest::OnConnectGetCityFailed);
}
void APITest::OnConnectGetCitySuccessed(const GetCityResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetCity", reply.code);
    return;
  }
  APITestLog::Info(Format("city data count：{0}", {Text(static_cast<int>(reply.data.data_list.size()))}));
}
void APITest::OnConnectGetCityFailed(int, const std::string& text) { APITestLog::Failed("GetCity", text); }

void APITest::GetVersion() {
  Connect(*this, std::make_shared<GetVersionRequest>(), &APITest::OnConnectGetVersionSuccessed,
          &APITest::OnConnectGetVersionFailed);
}
void APITest::OnConnectGetVersionSuccessed(const GetVersionResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetVersion", reply.code);
    return;
  }
  // A reply without a version record prints each of its fields as nothing.
  std::vector<std::string> fields(6);
  if (const auto& v = reply.data)
    fields = {Text(v->version), v->download_url, v->change_log, Text(v->update_type), Text(v->id), Text(v->platform)};
  APITestLog::Info(Format("version: {0},download_url: {1},change_log: {2},update_type: {3},id: {4},platform: {5}",
                          {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]}));
}
void APITest::OnConnectGetVersionFailed(int, const std::string& text) { APITestLog::Failed("GetVersion", text); }

void APITest::GetMessage() {
  const std::optional<int> size = APITestLog::ParseWhole("GetMessage page_size", page_size);
  if (!size) return;
  const std::optional<int> number = APITestLog::ParseWhole("GetMessage page", page);
  if (!number) return;
  Connect(*this, std::make_shared<GetMessageRequest>(*size, *number), &APITest::OnConnectGetMessageSuccessed,
          &APITest::OnConnectGetMessageFailed);
}
void APITest::OnConnectGetMessageSuccessed(const GetMessageResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetMessage", reply.code);
    return;
  }
  const auto& list = reply.data.data_list;
  if (list.empty()) {
    APITestLog::Info(Format("None Message Get With page_size:{0} And page:{1}", {page_size, page}));
    return;
  }
  const MessageVo& first = list.front();
  APITestLog::Info(Format("message count: {0}. Message[0] Data is  title: {1},content: {2},is_read: {3},created_at: {4}",
                          {Text(static_cast<int>(list.size())), first.title, first.content, Text(first.is_read),
                           first.created_at}));
}
void APITest::OnConnectGetMessageFailed(int, const std::string& text) { APITestLog::Failed("GetMessage", text); }
