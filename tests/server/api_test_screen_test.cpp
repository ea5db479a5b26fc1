// The server API test screen without a server: the drawn section's layout
// (widths, row, gap, font size set anew every pass, typing written back in
// its pass, a click acting once over two passes), the wider inputs and the
// selection grid of the further sections, the phone and SMS-code checks,
// the user-info copy with its missing keys, the reply lines for replies
// with other codes (one table over every section) and the lines that the
// backend cannot easily be made to send (a progress reply without its
// list, against a stand-in server), and what never reaches the log.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/profiler/DevGui.h"
#include "framework/utils/JsonRecordReader.h"
#include "platform/engine/DateFormat.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WallClock.h"
#include "platform/net/HttpClient.h"
#include "server/api/AppConfig.h"
#include "server/api/TokenMgr.h"
#include "server/api/UserInfo.h"
#include "server/apitest/APITest.h"
#include "support/EngineTest.h"

namespace {

using Kind = DevGui::Kind;
using namespace Vesk::API;

// The tests drive the API test screen through three doors: passes of the developer GUI, direct
// calls of its reply handlers, and its request methods. Clicks and typing are queued on gui first
// and take effect in the next pass, whose controls can then be read back. What the screen did is
// judged by its public fields, the stored settings and user record, and above all the log. The log
// gathers lines over a whole test, so a test that counts them per case clears it first.
class APITestScreenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The frame lets the component's start-up run, so its log line and the empty user record are
    // there before a test body begins.
    screen = &eng().createObject("APITest").addComponent<APITest>();
    frames(1);
  }
  /// One pass of a drawer of the screen, as a host that shows it would run it.
  void draw(void (APITest::*drawer)(DevGui&)) {
    // The drawer has to run between beginScreen() and endPass(), and gui.controls() afterwards
    // holds what this pass laid out.
    gui.beginPass();
    gui.beginScreen();
    (screen->*drawer)(gui);
    gui.endPass();
  }
  // Error lines only, so progress lines at other levels do not disturb a count or a comparison.
  std::vector<std::string> errors() const { return log.texts(core::LogLevel::Error); }

  APITest* screen = nullptr;
  DevGui gui;
};

/// A control of the last pass: kind, text, x (negative: not checked), width (0: not checked).
struct Placed {
  Kind kind;
  std::string text;
  float x, width;
};

// The size is asserted first so that the loop cannot read past the controls. Controls beyond the
// expected ones are not faulted, so a caller that cares about the exact number checks it
// separately.
void expectPlaced(const DevGui& gui, const std::vector<Placed>& expected, std::size_t from = 0) {
  ASSERT_GE(gui.controls().size(), from + expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const DevGui::Control& c = gui.controls()[from + i];
    EXPECT_EQ(c.kind, expected[i].kind) << i;
    EXPECT_EQ(c.text, expected[i].text) << i;
    if (expected[i].x >= 0) {
      EXPECT_FLOAT_EQ(c.rect.x, expected[i].x) << expected[i].text;
    }
    if (expected[i].width > 0) {
      EXPECT_FLOAT_EQ(c.rect.width, expected[i].width) << expected[i].text;
    }
  }
}

}  // namespace

TEST_F(APITestScreenTest, TheDrawnSectionIsTheUserInfoButtonAloneThenTheUnlockRowAndAGap) {
  gui.skin().labelFontSize = 12;   // a change made elsewhere lasts until the screen's next pass
  gui.drawAll();
  ASSERT_EQ(gui.controls().size(), 8u);
  // Every x in the row is the sum of the widths before it: 400, then 400 + 200 = 600, then 600 +
  // 100 = 700, up to 1200. The second button starts at 0 again because the first one has a line to
  // itself.
  expectPlaced(gui, {{Kind::Button, "获取用户信息", 0, 400},
                     {Kind::Button, "解锁单元", 0, 400},
                     {Kind::Label, "年级", 400, 200},
                     {Kind::TextField, "10", 600, 100},
                     {Kind::Label, "单元", 700, 200},
                     {Kind::TextField, "1", 900, 100},
                     {Kind::Label, "得分", 1000, 200},
                     {Kind::TextField, "1", 1200, 100}});
  const float h = gui.controls()[0].rect.height;
  EXPECT_FLOAT_EQ(gui.controls()[1].rect.y, h) << "the row stands right below the button";
  for (std::size_t i = 2; i < 8; ++i) EXPECT_FLOAT_EQ(gui.controls()[i].rect.y, h);
  for (const DevGui::Control& c : gui.controls()) EXPECT_EQ(c.fontSize, 40) << c.text;

  // The gap of 10 after the row: a control laid out after the section stands 10 below it.
  gui.beginPass();
  // The pass is opened by hand, not with drawAll(), so that one more label can be laid out after
  // the screen's own controls.
  gui.beginScreen();
  screen->onGUI(gui);
  gui.layoutLabel("next");
  gui.endPass();
  // The row begins at h, the first button's height, so its lower edge is h plus the row's height,
  // and the gap comes on top.
  EXPECT_FLOAT_EQ(gui.find("next")->rect.y, h + gui.controls()[1].rect.height + 10);

  // Font size 40 again on the next pass, whatever the skin held.
  gui.skin().buttonFontSize = 7;
  gui.drawAll();
  for (const DevGui::Control& c : gui.controls()) EXPECT_EQ(c.fontSize, 40) << c.text;
}

TEST_F(APITestScreenTest, TypingIsWrittenBackInItsPassCutToThreeCharacters) {
  // The index counts text fields only, so 0, 1 and 2 are grade, unit and score, while the grade
  // field is number 3 among all controls.
  gui.typeInto(0, "12345");
  gui.typeInto(1, "7");
  gui.typeInto(2, "99");
  gui.drawAll();
  EXPECT_EQ(screen->unlock_grade, "123");
  EXPECT_EQ(screen->unlock_unit, "7");
  EXPECT_EQ(screen->unlock_star, "99");
  // The cut has already happened in the pass that took the typing, so the control shows "123" and
  // never the five characters.
  EXPECT_EQ(gui.controls()[3].text, "123");
  gui.drawAll();
  EXPECT_EQ(screen->unlock_grade, "123") << "the field keeps what was typed";
}

TEST_F(APITestScreenTest, AClickActsOnceOverTwoPassesOfAFrameAndANonNumberSendsNothing) {
  screen->unlock_grade = "一0";
  gui.click("解锁单元");
  // An immediate GUI may be drawn several times per frame. The second pass finds the click already
  // used up, so the refusal is logged once.
  gui.drawAll();
  gui.drawAll();
  EXPECT_EQ(errors().size(), 1u) << "one run for one click";
  EXPECT_FALSE(log.contains("获取课程数据...")) << "a grade that is no whole number starts nothing";

  screen->unlock_grade = "10";
  screen->unlock_unit = "1.5";
  gui.click("解锁单元");
  gui.drawAll();
  // The log is not cleared in between: one error from the bad grade and one from the bad unit make
  // two. A fraction such as 1.5 is refused like a text that is no number.
  EXPECT_EQ(errors().size(), 2u);
  EXPECT_FALSE(log.contains("获取课程数据..."));
}

TEST_F(APITestScreenTest, TheFurtherSectionsLayTheirRowsOutWithTheirOwnWidths) {
  draw(&APITest::DrawCommonGUI);
  // The field's x is passed as -1 and both widths as 0, which leaves them unchecked, since this
  // row takes its sizes from its contents.
  expectPlaced(gui, {{Kind::Label, "手机号：", 0, 0}, {Kind::TextField, screen->phone, -1, 0}});
  // Fifteen characters go in and the first eleven stay; the code below loses its last two of eight
  // in the same way.
  gui.typeInto(0, "138001380009999");
  gui.typeInto(1, "12345678");
  draw(&APITest::DrawCommonGUI);
  EXPECT_EQ(screen->phone, "13800138000") << "the phone input takes 11 characters";
  EXPECT_EQ(screen->smsCode, "123456") << "the code input takes 6";
  ASSERT_EQ(gui.controls().size(), 4u);
  EXPECT_NE(gui.controls()[1].rect.width, 100.0f) << "natural widths, not the rows' 100";

  draw(&APITest::DrawSmsCodeGUI);
  // One button and five grid cells, hence the i + 1 in the loop.
  ASSERT_EQ(gui.controls().size(), 6u);
  EXPECT_EQ(gui.controls()[0].text, "获取手机验证码");
  EXPECT_FLOAT_EQ(gui.controls()[0].rect.width, 400);
  const std::vector<std::string> cells{"None", "手机号注册", "None", "手机登录", "绑定手机号"};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(gui.controls()[i + 1].kind, Kind::GridCell);
    EXPECT_EQ(gui.controls()[i + 1].text, cells[i]);
    EXPECT_FLOAT_EQ(gui.controls()[i + 1].rect.y, gui.controls()[0].rect.y) << "one line";
  }
  // The clicked cell is the fourth, so its index 3 becomes the selected type. The two "None" cells
  // are 0 and 2, the types for which asking for a code is refused.
  gui.click("手机登录");
  draw(&APITest::DrawSmsCodeGUI);
  EXPECT_EQ(screen->selectedSmsType, 3);

  draw(&APITest::DrawGetTurntableGUI);
  expectPlaced(gui, {{Kind::Button, "获取轮盘", 0, 400}, {Kind::Label, "轮盘ID", 400, 200},
                     {Kind::TextField, "1031", 600, 200}});
  // This field is 200 wide and takes six characters, unlike the fields of the unlock row with 100
  // and three.
  gui.typeInto(0, "12345678");
  draw(&APITest::DrawGetTurntableGUI);
  EXPECT_EQ(screen->turntableID, "123456");

  draw(&APITest::DrawUpdateCourseScoreGUI);
  expectPlaced(gui, {{Kind::Button, "上传卡片分数", 0, 400}, {Kind::Label, "年级", 400, 200},
                     {Kind::TextField, "10", 600, 100}, {Kind::Label, "卡片序号", 700, 200},
                     {Kind::TextField, "1", 900, 100}, {Kind::Label, "得分", 1000, 200},
                     {Kind::TextField, "88", 1200, 100}});

  draw(&APITest::DrawLoginWithPhoneGUI);
  expectPlaced(gui, {{Kind::Button, "手机号登录", 0, 400}, {Kind::Button, "保存Token", 400, 400}});
  draw(&APITest::DrawRefreshTokenGUI);
  expectPlaced(gui, {{Kind::Button, "刷新Token", 0, 400}, {Kind::Button, "保存Token", 400, 400}});
}

TEST_F(APITestScreenTest, PhoneAndCodeChecks) {
  struct Case {
    // True means refused. A phone needs exactly eleven digits beginning with 1 and a second digit
    // that is not 0, 1 or 2. The code check only looks for six digits in a row somewhere, so
    // "ab123456cd" passes, while "12a45b789" has seven digits but no run longer than three.
    std::string text;
    bool invalidPhone;
    bool invalidCode;
  };
  const std::vector<Case> cases{
      {"13800138000", false, false},   // eleven digits hold six in a row
      {"1380013800", true, false},     // ten digits
      {"10800138000", true, false},    {"11800138000", true, false}, {"12800138000", true, false},
      {"19800138000", false, false},   {"138001380001", true, false},
      {"1380013800a", true, false},    {"13800138000\n", true, false},
      {"1234567", true, false},        // seven digits: no phone, but six in a row
      {"12345", true, true},           // five digits
      {"12a45b789", true, true},       {"ab123456cd", true, false}, {"", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(APITest::InvalidPhone(c.text), c.invalidPhone) << c.text;
    EXPECT_EQ(APITest::InvalidSmsCode(c.text), c.invalidCode) << c.text;
  }
}

TEST_F(APITestScreenTest, StampToDateTimeIsTheLocalTimeOfTheZone) {
  // Stamps are whole seconds since 1970 in UTC, and the pinned offset makes the expected texts
  // independent of the machine's zone. Second 0 at +8 is 08:00 on the first day; second -1 at -5
  // is 23:59:59 of the day before, less five hours, so 18:59:59.
  engine::WallClock::pinUtcOffset(std::chrono::hours(8));
  EXPECT_EQ(engine::formatDateTime(APITest::StampToDateTime(0), "yyyy/MM/dd HH:mm:ss:ffff"), "1970/01/01 08:00:00:0000");
  EXPECT_EQ(engine::formatDateTime(APITest::StampToDateTime(1767225600), "yyyy/MM/dd HH:mm:ss"), "2026/01/01 08:00:00");
  engine::WallClock::pinUtcOffset(std::chrono::hours(-5));
  EXPECT_EQ(engine::formatDateTime(APITest::StampToDateTime(-1), "yyyy/MM/dd HH:mm:ss"), "1969/12/31 18:59:59");
  // The checks above do not end the test early, so this is reached even when one fails and the
  // pinned offset does not outlast the test.
  engine::WallClock::unpin();
}

TEST_F(APITestScreenTest, StartPutsAnEmptyUserRecordInPlaceAndLogsTheTokens) {
  // The line was logged during SetUp's frame; nothing in this test triggers it.
  EXPECT_TRUE(log.contains("IsTokenValid：False, IsRefreshTokenValid：False"));
  ASSERT_TRUE(UserInfo::myUserData());
  EXPECT_EQ(*UserInfo::myUserData(), UserDataVo{});
}

TEST_F(APITestScreenTest, UserInfoIsCopiedWholeAndAMissingKeyTakesItsDefault) {
  // The reply leaves out several keys on purpose, among them head_md5, the region and diamond, to
  // show the defaults beside values that were sent.
  auto reply = JsonRecordReader::FromText<GetUserInfoResponse>(
      R"({"code":200,"msg":"ok","data":{"id":7,"sex":2,"username":"小星","phone":"13912345678",
          "wx_open_id":"oWx-777","wx_nickname":"星星","gold":5,"course_list":[[10,1],[10,2]]}})");
  screen->OnConnectGetUserInfoSuccessed(reply);
  ASSERT_TRUE(UserInfo::myUserData());
  EXPECT_EQ(*UserInfo::myUserData(), reply.data);
  EXPECT_EQ(UserInfo::myUserData()->course_list, (std::vector<std::vector<int>>{{10, 1}, {10, 2}}));
  EXPECT_EQ(UserInfo::myUserData()->head_md5, "") << "a missing key: the default";
  EXPECT_EQ(UserInfo::myUserData()->diamond, 0);
  // The phone keeps its first three and last four digits. Open id and nickname become three stars
  // when present, while the empty head picture address is logged as empty.
  EXPECT_TRUE(log.contains("id: 7,sex: 2,username: 小星,head_md5: ,phone: 139****5678"));
  EXPECT_TRUE(log.contains("region_id: 0,region_province: ,region_city: ,school: ,grade: 0"));
  EXPECT_TRUE(log.contains("wx_open_id: ***,wx_head_url: ,wx_nickname: ***"));
  EXPECT_TRUE(log.contains("star: 0,gold: 5,diamond: 0"));

  // A reply without course_list (or without data at all) leaves the list empty in the copy.
  screen->OnConnectGetUserInfoSuccessed(JsonRecordReader::FromText<GetUserInfoResponse>(R"({"code":200})"));
  EXPECT_EQ(*UserInfo::myUserData(), UserDataVo{});

  // Another code and a failure leave the record as it is.
  UserInfo::myUserData()->username = "kept";
  // Only the code is set, and it is not 200, so the handler must log it and leave the record
  // alone. The name set just before would be lost if either call below replaced the record.
  GetUserInfoResponse refused;
  refused.code = 20001;
  screen->OnConnectGetUserInfoSuccessed(refused);
  screen->OnConnectGetUserInfoFailed(500, "Internal Server Error");
  EXPECT_EQ(UserInfo::myUserData()->username, "kept");
  EXPECT_EQ(errors(), (std::vector<std::string>{"[ConnectSuccessed] GetUserInfo Unknown Error, Code 20001",
                                                 "[ConnectFailed] GetUserInfo Internal Server Error"}));
  // The log still holds every line since SetUp, so this covers the successful copy as well as the
  // refusals.
  for (const char* secret : {"13912345678", "oWx-777", "星星"}) EXPECT_FALSE(log.containsPart(secret)) << secret;
}

namespace {
// Declared without a body because it is used only inside decltype: it yields the parameter type of
// a handler that takes exactly one. Handlers with two parameters, such as the failure ones with
// code and message, do not match.
template <class C, class A>
A argOf(void (C::*)(A));

/// The handler called with an empty reply of `code` and the text "refused".
template <auto Handler>
void answer(APITest& screen, int code) {
  // Handlers may take their reply by const reference, so the qualifiers are stripped to get a type
  // that can be created and filled.
  std::remove_cvref_t<decltype(argOf(Handler))> reply{};
  reply.code = code;
  reply.msg = "refused";
  (screen.*Handler)(reply);
}
}  // namespace

TEST_F(APITestScreenTest, EverySectionLogsAnotherCodeWithItsLogName) {
  struct Case {
    // The handlers take different reply types; wrapping each one behind the same signature lets a
    // single table hold them.
    std::function<void(APITest&, int)> handler;
    std::string line;   // "" logs nothing
  };
  const auto unknown = [](const std::string& name) { return "[ConnectSuccessed] " + name + " Unknown Error, Code 500"; };
  // Most entries follow the common pattern. The exceptions are spelled out: registering logs
  // nothing, the phone login gives no section name, the diamond update logs as
  // UpdateUserGoldDiamond, and the turntable adds the reply's message to its code.
  const std::vector<Case> cases{
      {answer<&APITest::OnConnectGetUserInfoSuccessed>, unknown("GetUserInfo")},
      {answer<&APITest::OnConnectRegisterSuccessed>, ""},
      {answer<&APITest::OnConnectLoginWithPhoneSuccessed>, "[ConnectSuccessed] Unknown Error, Code 500"},
      {answer<&APITest::OnConnectUpdateUserInfoSuccessed>, unknown("UpdateUserInfo")},
      {answer<&APITest::OnConnectUpdatePhoneNumberSuccessed>, unknown("UpdatePhoneNumber")},
      {answer<&APITest::OnConnectUpdateUserDiamondSuccessed>, unknown("UpdateUserGoldDiamond")},
      {answer<&APITest::OnConnectGetCitySuccessed>, unknown("GetCity")},
      {answer<&APITest::OnConnectGetVersionSuccessed>, unknown("GetVersion")},
      {answer<&APITest::OnConnectGetMessageSuccessed>, unknown("GetMessage")},
      {answer<&APITest::OnConnectRefreshTokenSuccessed>, unknown("RefreshToken")},
      {answer<&APITest::OnConnectUpdateCourseScoreSuccessed>, unknown("UpdateCourseScore")},
      {answer<&APITest::OnConnectGetCourseScoreSuccessed>, unknown("GetCourseScore")},
      {answer<&APITest::OnConnectUpdateCourseProgressSuccessed>, unknown("UpdateCourseProgress")},
      {answer<&APITest::OnConnectGetCourseProgressSuccessed>, unknown("GetCourseProgress")},
      {answer<&APITest::OnConnectGetCourseOrderSuccessed>, unknown("GetCourseOrder")},
      {answer<&APITest::OnConnectGetCourseSKUSuccessed>, unknown("GetCourseSKU")},
      {answer<&APITest::OnConnectGetRankSettingSuccessed>, unknown("GetRankSetting")},
      {answer<&APITest::OnConnectGetRankSuccessed>, unknown("GetRank")},
      {answer<&APITest::OnConnectUpdateUserAvatarSuccessed>, unknown("UpdateUserAvatar")},
      {answer<&APITest::OnConnectUpdateUserNicknameSuccessed>, unknown("UpdateUserNickname")},
      {answer<&APITest::OnConnectUpdateUserGradeSuccessed>, unknown("UpdateUserGrade")},
      {answer<&APITest::OnConnectUpdateUserSchoolSuccessed>, unknown("UpdateUserSchool")},
      {answer<&APITest::OnConnectCreateNewAddressSuccessed>, unknown("CreateNewAddress")},
      {answer<&APITest::OnConnectGetAllAddressesSuccessed>, unknown("GetAllAddresses")},
      {answer<&APITest::OnConnectGetAddressSuccessed>, unknown("GetAddress")},
      {answer<&APITest::OnConnectEditAddressSuccessed>, unknown("EditAddress")},
      {answer<&APITest::OnConnectDeleteAddressSuccessed>, unknown("DeleteAddress")},
      {answer<&APITest::OnConnectSetDefaultAddressSuccessed>, unknown("SetDefaultAddress")},
      {answer<&APITest::OnConnectGetGiftsSuccessed>, unknown("GetGifts")},
      {answer<&APITest::OnConnectGetRandomGiftSuccessed>, unknown("GetRandomGift")},
      {answer<&APITest::OnConnectConfirmGiftSuccessed>, unknown("ConfirmGift")},
      {answer<&APITest::OnConnectGetMyGiftsSuccessed>, unknown("GetMyGifts")},
      {answer<&APITest::OnConnectRecieveMyGiftsSuccessed>, unknown("RecieveMyGifts")},
      {answer<&APITest::OnConnectGetGiftRecievedListSuccessed>, unknown("GetGiftRecievedList")},
      {answer<&APITest::OnConnectGetTurntableSuccessed>, "[ConnectSuccessed] GetTurntable Error, 500 refused"},
  };
  for (const Case& c : cases) {
    // Without this, errors() would still hold the lines of the earlier sections and the comparison
    // with a single line would fail.
    log.clear();
    c.handler(*screen, 500);
    if (c.line.empty())
      EXPECT_TRUE(log.lines().empty());
    else
      EXPECT_EQ(errors(), std::vector<std::string>{c.line});
    // A refused reply must not also be reported as a success, and those reports go out at Info
    // level.
    EXPECT_TRUE(log.texts(core::LogLevel::Info).empty()) << c.line;
  }
  // The SMS section takes any reply as sent.
  log.clear();
  answer<&APITest::OnConnectSmsSuccessed>(*screen, 500);
  EXPECT_TRUE(log.contains("[ConnectSuccessed] Send SmsCode Successe"));
  // Another code leaves the held random gift as it was.
  EXPECT_EQ(screen->gift_id, 0);
  EXPECT_FALSE(screen->gift_name);
}

TEST_F(APITestScreenTest, AReceivedRecordLogsTheGiftsItListsAndNoOneWhoReceivedThem) {
  // The record claims a gift_count of 9 but lists three gifts. The logged 3 is the number of
  // entries listed, neither the 9 nor the sum of their counts, 2 + 1 + 1 = 4.
  auto reply = JsonRecordReader::FromText<GetGiftRecievedListResponse>(R"({"code":200,"data":{"count":1,"data_list":[
      {"address_id":4,"detail_address":"中国,浙江省,杭州市,西湖区,某路1号","contact_name":"王某","phone_number":"13711112222",
       "gift_count":9,"collection_gift":[{"gift_id":1,"gift_count":2,"gift_name":"铅笔","gift_md5":"a.png"},
       {"gift_id":2,"gift_count":1,"gift_name":"橡皮","gift_md5":"b.png"},{"gift_id":3,"gift_count":1,"gift_name":"尺子","gift_md5":"c.png"}]}]}})");
  log.clear();
  screen->OnConnectGetGiftRecievedListSuccessed(reply);
  const std::vector<std::string> expected{"[ConnectSuccessed] GetGiftRecievedList Count: 1",
                                          "RecievedData 0: name：***, detail_address：***, gift_count：3",
                                          "------Gift id：1, name：铅笔, md5：a.png, count：2",
                                          "------Gift id：2, name：橡皮, md5：b.png, count：1",
                                          "------Gift id：3, name：尺子, md5：c.png, count：1"};
  // The whole list is compared, so an extra Info line, for instance one with the phone number,
  // would fail the test too.
  EXPECT_EQ(log.texts(core::LogLevel::Info), expected);
}

TEST_F(APITestScreenTest, TokensWaitForAReplyAndTheStoreIsReadOnlyForTheRefresh) {
  // A value is stored beforehand so that a save without a login reply would be noticed, either by
  // overwriting it or by creating the refresh key.
  engine::Settings::setString("access_token", "before");
  screen->SaveToken();
  EXPECT_EQ(engine::Settings::getString("access_token"), "before") << "no reply held: nothing changes";
  EXPECT_FALSE(engine::Settings::hasKey("refresh_token"));

  screen->RefreshToken();
  // Comparing the whole list also shows that the SaveToken() call before it logged no error.
  EXPECT_EQ(errors(), std::vector<std::string>{"refresh_token is null"});

  // A held reply: the four keys, and only the access token of the token manager.
  TokenMgr::Instance().SetToken("old-access", 11, "old-refresh", 22);
  LoginWithPhoneResponse login;
  login.code = 200;
  // The order is refresh token, access token, refresh expiry, access expiry, as the checks below
  // read them back. Both times still fit a 32-bit int, whose largest value is 2147483647.
  login.data = {"new-refresh", "new-access", 2000000000, 1900000000};
  screen->OnConnectLoginWithPhoneSuccessed(login);
  screen->SaveToken();
  EXPECT_EQ(engine::Settings::getString("access_token"), "new-access");
  EXPECT_EQ(engine::Settings::getInt("expire_at"), 1900000000);
  EXPECT_EQ(engine::Settings::getString("refresh_token"), "new-refresh");
  EXPECT_EQ(engine::Settings::getInt("refresh_expire_at"), 2000000000);
  EXPECT_EQ(TokenMgr::Instance().access_token, "new-access");
  EXPECT_EQ(TokenMgr::Instance().expire_at, 11);
  EXPECT_EQ(TokenMgr::Instance().refresh_token, "old-refresh");
  for (const char* token : {"new-access", "new-refresh"}) EXPECT_FALSE(log.containsPart(token));
}

TEST_F(APITestScreenTest, ChecksThatFailSendNothingAndWriteNoPhoneOrCode) {
  net::HttpClient::instance().setReachable(false);   // anything sent would log a failure
  screen->phone = "13800138000";
  screen->smsCode = "654321";
  struct Case {
    // Used by the SMS request; the register and login cases carry a 1 here that plays no part in
    // the error they expect.
    int smsType;
    std::string phone, code;
    std::function<void(APITest&)> send;
    std::string error;
  };
  // The masks depend on the length: ten digits show only the first three, eleven also the last
  // four. The code is shown as six stars although five digits were entered, so its length does not
  // show either.
  const std::vector<Case> cases{
      {0, "13800138000", "654321", &APITest::GetSmsCodeRequest, "None SmsType"},
      {2, "13800138000", "654321", &APITest::GetSmsCodeRequest, "None SmsType"},
      {1, "1380013800", "654321", &APITest::GetSmsCodeRequest, "InvalidPhone 138****"},
      {1, "12800138000", "654321", &APITest::RegisterRequest, "InvalidPhone 128****8000"},
      {1, "13800138000", "65432", &APITest::RegisterRequest, "InvalidSmsCode ******"},
      {1, "13800138000", "65432", &APITest::LoginWithPhoneRequest, "InvalidSmsCode ******"},
  };
  for (const Case& c : cases) {
    log.clear();
    screen->selectedSmsType = c.smsType;
    screen->phone = c.phone;
    screen->smsCode = c.code;
    c.send(*screen);
    // Two frames give a request that was wrongly started the time to fail and log, which would
    // make a second error line.
    frames(2);
    EXPECT_EQ(errors(), std::vector<std::string>{c.error});
    EXPECT_FALSE(log.containsPart(c.phone)) << c.phone;
    EXPECT_FALSE(log.containsPart(c.code)) << c.code;
  }
  // The client is one shared instance, so it has to be made reachable again for whatever uses it
  // next.
  net::HttpClient::instance().setReachable(true);
}

// ---- the unlock run against a stand-in server whose progress reply can lack its list

namespace {

/// A loopback server answering the progress request with a fixed body; everything else is 404.
class ProgressStub {
 public:
  explicit ProgressStub(std::string body) : m_body(std::move(body)) {
    // The handler runs on a server thread while the test reads the counter on its own, which is
    // why requests is atomic. The body is not changed after construction and needs no lock.
    m_http.Get("/api/v1/course_progress", [this](const httplib::Request&, httplib::Response& r) {
      ++requests;
      r.set_content(m_body, "application/json");
    });
    // Binding before the thread starts means the port is known when the constructor returns, so
    // base() is valid at once. The system picks a free port, so no fixed number can clash.
    m_port = m_http.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_http.listen_after_bind(); });
    while (!m_http.is_running()) std::this_thread::yield();
  }
  // stop() makes the listening call return, and only then can join() finish. A std::thread
  // destroyed while still joinable would end the whole program.
  ~ProgressStub() {
    m_http.stop();
    m_thread.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  std::atomic<int> requests{0};

 private:
  std::string m_body;
  httplib::Server m_http;
  std::thread m_thread;
  int m_port = 0;
};

}  // namespace

TEST_F(APITestScreenTest, AProgressReplyWithoutItsListEndsTheRunAndAnEmptyListGoesOn) {
  struct Case {
    std::string body;
    bool goesOn;
  };
  // A reply with no data and one with data null both count as having no list and end the run. An
  // empty list is a valid answer that simply has no progress in it.
  const std::vector<Case> cases{{R"({"code":500,"msg":"busy"})", false},
                                {R"({"code":200,"msg":"ok","data":null})", false},
                                {R"({"code":200,"msg":"ok","data":[]})", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ProgressStub stub(c.body);
    // Every stub gets its own port, so the addresses must be set again for each case before the
    // click.
    AppConfig::Configure(stub.base(), stub.base() + "/gifts/", stub.base() + "/store/");
    log.clear();
    gui.click("解锁单元");
    gui.drawAll();
    // No map can be loaded here: the run goes on with no nodes, so a run that goes on ends at once.
    ASSERT_TRUE(eng().runUntil([&] { return stub.requests == 1; }, 30 * 30));
    // The counter rises on the server thread before the reply is even written, so these frames
    // give the reply time to arrive and be handled. Checking the log straight away could miss its
    // lines.
    frames(60);
    // With an empty list and no nodes nothing is left to unlock, so both closing lines appear; a
    // run that ended early must log neither.
    EXPECT_EQ(log.contains("该单元已经全部解锁"), c.goesOn);
    EXPECT_EQ(log.contains("目标单元解锁完成"), c.goesOn);
  }
}
