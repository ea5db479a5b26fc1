#pragma once
// APITest: the developer screen that calls the server by hand on a device.
// Each button sends one request of the catalogue built from the screen's
// inputs (kept as typed, parsed on the click) or from fixed test values,
// and the replies go to the log only. The GUI pass draws the user-info
// button and the unlock-unit row; the further section drawers are there for
// a host (or a test) that wants them. Nothing of the game places it: it
// writes to the server, so only a tool scene or a test puts it on an object.
//
// The unlock row unlocks, one card after the other, every card of a unit
// the server has not recorded yet: each is sent only once the server has
// accepted the one before it.
//
// The log never holds a phone number (masked as the user page masks it), an
// SMS code ("******"), a token, nor a contact name, detail address or
// messaging-app id or name ("***").

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/profiler/DevGui.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/WallClock.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/RefreshTokenRequest.h"
#include "server/api/catalogue/ConfirmGiftRequest.h"
#include "server/api/catalogue/CreateNewAddressRequest.h"
#include "server/api/catalogue/DeleteAddressRequest.h"
#include "server/api/catalogue/EditAddressRequest.h"
#include "server/api/catalogue/GetAddressRequest.h"
#include "server/api/catalogue/GetAllAddressesRequest.h"
#include "server/api/catalogue/GetCityRequest.h"
#include "server/api/catalogue/GetCourseOrderRequest.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"
#include "server/api/catalogue/GetCourseSKURequest.h"
#include "server/api/catalogue/GetCourseScoreRequest.h"
#include "server/api/catalogue/GetGiftRecievedListRequest.h"
#include "server/api/catalogue/GetGiftsRequest.h"
#include "server/api/catalogue/GetMessageRequest.h"
#include "server/api/catalogue/GetMyGiftsRequest.h"
#include "server/api/catalogue/GetRandomGiftRequest.h"
#include "server/api/catalogue/GetRankRequest.h"
#include "server/api/catalogue/GetRankSettingRequest.h"
#include "server/api/catalogue/GetSmsCodeRequest.h"
#include "server/api/catalogue/GetTurntableRequest.h"
#include "server/api/catalogue/GetVersionRequest.h"
#include "server/api/catalogue/LoginWithPhoneRequest.h"
#include "server/api/catalogue/RecieveMyGiftsRequest.h"
#include "server/api/catalogue/RegisterRequest.h"
#include "server/api/catalogue/SetDefaultAddressRequest.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "server/api/catalogue/UpdateCourseScoreRequest.h"
#include "server/api/catalogue/UpdatePhoneNumberRequest.h"
#include "server/api/catalogue/UpdateUserAvatarRequest.h"
#include "server/api/catalogue/UpdateUserDiamondRequest.h"
#include "server/api/catalogue/UpdateUserGradeRequest.h"
#include "server/api/catalogue/UpdateUserInfoRequest.h"
#include "server/api/catalogue/UpdateUserNicknameRequest.h"
#include "server/api/catalogue/UpdateUserSchoolRequest.h"

class APITest : public engine::Component, public DevGuiScreen {
 public:
  APITest();   // the inputs' first values; the phone and the SMS-code placeholder from the settings

  // ---- the drawn section
  std::string unlock_grade = "10";
  std::string unlock_unit = "1";
  std::string unlock_star = "1";   // drawn and editable; nothing reads it

  // ---- the further sections
  std::string phone;
  std::string smsCode;
  std::vector<std::string> smsTypes{"None", "手机号注册", "None", "手机登录", "绑定手机号"};
  int selectedSmsType = 0;   // the selected cell's index is the SMS request's action
  std::optional<Vesk::API::LoginWithPhoneResponseData> loginWithPhoneResponseData;   // the held token reply
  std::string addedGold = "-2";
  std::string addedDiamond = "0";
  std::string page_size = "1";
  std::string page = "1";
  std::string grade = "10";
  std::string card = "1";
  std::string star = "88";
  std::string rank_grade = "10";
  std::string rank_region_id = "0";
  std::string gift_grade = "10";   // drawn, not read
  std::string gift_unit = "1";     // drawn, not read
  int gift_id = 0;                 // the held random gift
  std::optional<std::string> gift_name;
  std::optional<std::string> gift_md5;
  std::string turntableID = "1031";

  /// Sets the skin's font sizes to 40 (every pass: a change made elsewhere lasts one pass), then draws the unlock section.
  void onGUI(DevGui& gui) override;

  // ---- the drawn section (user info and the unlock row)
  void DrawUnlockGUI(DevGui& gui);
  void GetUserInfo();                                                       // "获取用户信息"
  void OnConnectGetUserInfoSuccessed(const Vesk::API::GetUserInfoResponse& reply);
  void OnConnectGetUserInfoFailed(int code, const std::string& text);
  void UnlockUnitCourse();                                                  // "解锁单元": one run of its own
  void UnlockUnitCourse(int grade, std::vector<int> cardIDs);               // the chain: one card after the other

  // ---- section drawers, in the order of the sections
  void DrawCommonGUI(DevGui& gui);
  void DrawSmsCodeGUI(DevGui& gui);
  void DrawRegisterGUI(DevGui& gui);
  void DrawLoginWithPhoneGUI(DevGui& gui);
  void DrawUpdateUserInfoGUI(DevGui& gui);
  void DrawUpdatePhoneNumberGUI(DevGui& gui);
  void DrawGetUserInfoGUI(DevGui& gui);
  void DrawUpdateUserDiamondGUI(DevGui& gui);
  void DrawCityGUI(DevGui& gui);
  void DrawVersionGUI(DevGui& gui);
  void DrawMessageGUI(DevGui& gui);
  void DrawRefreshTokenGUI(DevGui& gui);
  void DrawUpdateCourseScoreGUI(DevGui& gui);
  void DrawGetCourseScoreGUI(DevGui& gui);
  void DrawUpdateCourseProgressGUI(DevGui& gui);
  void DrawGetCourseProgressGUI(DevGui& gui);
  void DrawGetCourseOrderGUI(DevGui& gui);
  void DrawGetCourseSKUGUI(DevGui& gui);
  void DrawGetRankSettingGUI(DevGui& gui);
  void DrawGetRankGUI(DevGui& gui);
  void DrawUpdateUserAvatarInfoGUI(DevGui& gui);
  void DrawUpdateUserNicknameGUI(DevGui& gui);
  void DrawUpdateUserGradeGUI(DevGui& gui);
  void DrawUpdateUserSchoolGUI(DevGui& gui);
  void DrawCreateNewAddressGUI(DevGui& gui);
  void DrawGetAllAddressesGUI(DevGui& gui);
  void DrawGetAddressGUI(DevGui& gui);
  void DrawEditAddressGUI(DevGui& gui);
  void DrawDeleteAddressGUI(DevGui& gui);
  void DrawSetDefaultAddressGUI(DevGui& gui);
  void DrawGetGiftsGUI(DevGui& gui);
  void DrawGetRandomGiftGUI(DevGui& gui);
  void DrawConfirmGiftGUI(DevGui& gui);
  void RecieveMyGiftsGUI(DevGui& gui);
  void GetGiftRecievedListGUI(DevGui& gui);
  void DrawGetTurntableGUI(DevGui& gui);

  // ---- senders
  void GetSmsCodeRequest();
  void RegisterRequest();
  void LoginWithPhoneRequest();
  void SaveToken();                 // the held token reply into the store and the token manager's access token
  void UpdateUserInfo();
  void UpdatePhoneNumber();
  void UpdateUserDiamond();
  void GetCity();
  void GetVersion();
  void GetMessage();
  void RefreshToken();
  void UpdateCourseScore();
  void GetCourseScore();
  void UpdateCourseProgress();
  void GetCourseProgress();
  void GetCourseOrder();
  void GetCourseSKU();
  void GetRankSetting();
  void GetRank();
  void UpdateUserAvatar();
  void UpdateUserNickname();
  void UpdateUserGrade();
  void UpdateUserSchool();
  void CreateNewAddress();
  void GetAllAddresses();
  void GetAddress();
  void EditAddress();
  void DeleteAddress();
  void SetDefaultAddress();
  void GetGifts();
  void GetRandomGift();
  void ConfirmGift();
  void GetMyGifts();
  void RecieveMyGifts();
  void GetGiftRecievedList();
  void GetTurntable();

  // ---- reply handlers
  void OnConnectSmsSuccessed(const Vesk::API::GetSmsCodeResponse& reply);
  void OnConnectSmsFailed(int code, const std::string& text);
  void OnConnectRegisterSuccessed(const Vesk::API::RegisterResponse& reply);
  void OnConnectRegisterFailed(int code, const std::string& text);
  void OnConnectLoginWithPhoneSuccessed(const Vesk::API::LoginWithPhoneResponse& reply);
  void OnConnectLoginWithPhoneFailed(int code, const std::string& text);
  void OnConnectUpdateUserInfoSuccessed(const Vesk::API::UpdateUserInfoResponse& reply);
  void OnConnectUpdateUserInfoFailed(int code, const std::string& text);
  void OnConnectUpdatePhoneNumberSuccessed(const Vesk::API::UpdatePhoneNumberResponse& reply);
  void OnConnectUpdatePhoneNumberFailed(int code, const std::string& text);
  void OnConnectUpdateUserDiamondSuccessed(const Vesk::API::UpdateUserDiamondResponse& reply);
  void OnConnectUpdateUserDiamondFailed(int code, const std::string& text);
  void OnConnectGetCitySuccessed(const Vesk::API::GetCityResponse& reply);
  void OnConnectGetCityFailed(int code, const std::string& text);
  void OnConnectGetVersionSuccessed(const Vesk::API::GetVersionResponse& reply);
  void OnConnectGetVersionFailed(int code, const std::string& text);
  void OnConnectGetMessageSuccessed(const Vesk::API::GetMessageResponse& reply);
  void OnConnectGetMessageFailed(int code, const std::string& text);
  void OnConnectRefreshTokenSuccessed(const Vesk::API::RefreshTokenResponse& reply);
  void OnConnectRefreshTokenFailed(int code, const std::string& text);
  void OnConnectUpdateCourseScoreSuccessed(const Vesk::API::UpdateCourseScoreResponse& reply);
  void OnConnectUpdateCourseScoreFailed(int code, const std::string& text);
  void OnConnectGetCourseScoreSuccessed(const Vesk::API::GetCourseScoreResponse& reply);
  void OnConnectGetCourseScoreFailed(int code, const std::string& text);
  void OnConnectUpdateCourseProgressSuccessed(const Vesk::API::UpdateCourseScoreResponse& reply);
  void OnConnectGetCourseProgressSuccessed(const Vesk::API::GetCourseProgressResponse& reply);
  void OnConnectGetCourseProgressFailed(int code, const std::string& text);
  void OnConnectGetCourseOrderSuccessed(const Vesk::API::GetCourseOrderResponse& reply);
  void OnConnectGetCourseOrderFailed(int code, const std::string& text);
  void OnConnectGetCourseSKUSuccessed(const Vesk::API::GetCourseSKUResponse& reply);
  void OnConnectGetCourseSKUFailed(int code, const std::string& text);
  void OnConnectGetRankSettingSuccessed(const Vesk::API::GetRankSettingResponse& reply);
  void OnConnectGetRankSettingFailed(int code, const std::string& text);
  void OnConnectGetRankSuccessed(const Vesk::API::GetRankResponse& reply);
  void OnConnectGetRankFailed(int code, const std::string& text);
  void OnConnectUpdateUserAvatarSuccessed(const Vesk::API::UpdateUserAvatarResponse& reply);
  void OnConnectUpdateUserAvatarFailed(int code, const std::string& text);
  void OnConnectUpdateUserNicknameSuccessed(const Vesk::API::UpdateUserNicknameResponse& reply);
  void OnConnectUpdateUserNicknameFailed(int code, const std::string& text);
  void OnConnectUpdateUserGradeSuccessed(const Vesk::API::UpdateUserGradeResponse& reply);
  void OnConnectUpdateUserGradeFailed(int code, const std::string& text);
  void OnConnectUpdateUserSchoolSuccessed(const Vesk::API::UpdateUserSchoolResponse& reply);
  void OnConnectUpdateUserSchoolFailed(int code, const std::string& text);
  void OnConnectCreateNewAddressSuccessed(const Vesk::API::CreateNewAddressResponse& reply);
  void OnConnectGetAllAddressesSuccessed(const Vesk::API::GetAllAddressesResponse& reply);
  void OnConnectGetAddressSuccessed(const Vesk::API::GetAddressResponse& reply);
  void OnConnectEditAddressSuccessed(const Vesk::API::EditAddressResponse& reply);
  void OnConnectDeleteAddressSuccessed(const Vesk::API::DeleteAddressResponse& reply);
  void OnConnectSetDefaultAddressSuccessed(const Vesk::API::SetDefaultAddressResponse& reply);
  void OnConnectGetGiftsSuccessed(const Vesk::API::GetGiftsResponse& reply);
  void OnConnectGetRandomGiftSuccessed(const Vesk::API::GetRandomGiftResponse& reply);
  void OnConnectConfirmGiftSuccessed(const Vesk::API::ConfirmGiftResponse& reply);
  void OnConnectGetMyGiftsSuccessed(const Vesk::API::GetMyGiftsResponse& reply);
  void OnConnectRecieveMyGiftsSuccessed(const Vesk::API::RecieveMyGiftsResponse& reply);
  void OnConnectGetGiftRecievedListSuccessed(const Vesk::API::GetGiftRecievedListResponse& reply);
  void OnConnectGetTurntableSuccessed(const Vesk::API::GetTurntableResponse& reply);

  // ---- checks and helpers
  static bool InvalidPhone(const std::string& text);     // not "^1[3456789]\d{9}$"
  static bool InvalidSmsCode(const std::string& text);   // no six digits in a row anywhere
  static engine::LocalTime StampToDateTime(std::int64_t timeStamp);   // Utils::StampToDateTime

 protected:
  /// Logs whether the tokens are valid; puts an empty user record in place when there is none.
  void onStart() override;

 private:
  struct UnlockRun;
  /// The steps of one unlock run: map, progress, the positions to unlock, then the chain.
  static engine::Routine UnlockSteps(core::WeakRef<APITest> self, std::shared_ptr<UnlockRun> run);
  /// One row: the button (400) then each label (200) and input (100, 3 characters); the gap of 10. True: clicked.
  bool DrawRow(DevGui& gui, const std::string& caption, std::vector<std::pair<std::string, std::string*>> inputs);
  /// A button of 400 alone on its line, then the gap of 10. True: clicked.
  bool DrawButton(DevGui& gui, const std::string& caption);
  /// The two expiry lines of a token reply (never the tokens).
  static void LogExpiries(std::int64_t expireAt, std::int64_t refreshExpireAt);
};
