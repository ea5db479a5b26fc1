// The server API test screen against the development backend in this
// process: the user-info button with its copy into the user record, the
// unlock-unit run over the sample course's map (a table of units and
// progress), every further section as one table (the request the backend
// saw, the lines the screen wrote, what the backend now holds), the
// failure lines of every section, the sections' own edge cases, and no
// phone number, SMS code or token in any line the screen wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"
#include "framework/profiler/DevGui.h"
#include "platform/core/Dispatcher.h"
#include "platform/engine/Settings.h"
#include "platform/net/HttpClient.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/GetAllAddressesRequest.h"
#include "server/api/catalogue/GetCourseScoreRequest.h"
#include "server/api/catalogue/GetMyGiftsRequest.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "server/api/catalogue/UpdateUserDiamondRequest.h"
#include "server/api/catalogue/GetSmsCodeRequest.h"
#include "server/api/catalogue/UpdateUserInfoRequest.h"
#include "server/apitest/APITest.h"
#include "server/apitest/APITestValues.h"

namespace {

using namespace devtest;
using namespace Vesk::API;

constexpr int kGrade = 10;
constexpr int kWait = 30 * 30;   // frames: 30 s of game time

class APITestOnBackend : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    startServer([](devserver::Options& o) { o.storeFolder = SAMPLE_COURSE_STORE; });
    screen = &eng().createObject("APITest").addComponent<APITest>();
    screen->phone = kPhone;
    screen->smsCode = kCode;
    frames(1);
    // Personal test values of the screen: none of them may reach a line of the log.
    for (const auto* a : {&APITestValues::kFirstAddress, &APITestValues::kSecondAddress})
      secrets.insert(secrets.end(), {a->detail_address, a->contact_name, a->phone_number});
  }

  void TearDown() override {
    net::HttpClient::instance().setReachable(true);
    for (const auto& line : log.lines())
      for (const std::string& secret : secrets)
        if (!secret.empty()) {
          EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    DevServerTest::TearDown();
  }

  /// A click on `caption` in one pass of `drawer` (the GUI pass's own section when none).
  void press(const std::string& caption, void (APITest::*drawer)(DevGui&) = nullptr) {
    gui.click(caption);
    if (!drawer) {
      gui.drawAll();
      return;
    }
    gui.beginPass();
    gui.beginScreen();
    (screen->*drawer)(gui);
    gui.endPass();
  }

  /// The requests the backend answered since `from` (its lines, store files left out).
  std::vector<std::string> requestsSince(std::size_t from) {
    std::vector<std::string> out;
    const std::vector<std::string> lines = serverLines();
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(" /store/") == std::string::npos) out.push_back(lines[i]);
    return out;
  }
  std::vector<std::string> infos() const { return log.texts(core::LogLevel::Info); }
  std::vector<std::string> errors() const { return log.texts(core::LogLevel::Error); }
  /// Frames until every request sent has been answered and handled.
  void settle() {
    EXPECT_TRUE(eng().runUntil(
        [] { return core::Dispatcher::main().outstandingWork() == 0 && !core::Dispatcher::main().hasQueued(); }, kWait));
    frames(2);
  }
  bool waitFor(const std::string& line) { return eng().runUntil([&] { return log.contains(line); }, kWait); }

  /// The sample map of the grade, current, with its nodes given these units in map order.
  void mapWithUnits(const std::vector<int>& units) {
    bool loaded = false;
    KnowledgeLibrary::InitCard(kGrade, [&](bool) { loaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return loaded; }, kWait));
    const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
    ASSERT_GE(nodes.size(), units.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i]->unit = i < units.size() ? units[i] : 0;
  }

  APITest* screen = nullptr;
  DevGui gui;
};

}  // namespace

TEST_F(APITestOnBackend, UserInfoLogsFourMaskedLinesAndCopiesTheRecord) {
  login();
  ASSERT_EQ(send<UpdateUserInfoRequest>(2, std::optional<std::string>("g3"), std::optional<std::string>("小云"), 110100,
                                        std::optional<std::string>("云朵小学"), 1)
                .reply.code,
            200);
  const UserDataVo stored = send<GetUserInfoRequest>().reply.data;

  log.clear();
  press("获取用户信息");
  ASSERT_TRUE(eng().runUntil([&] { return infos().size() >= 4; }, kWait));
  EXPECT_EQ(infos(), (std::vector<std::string>{
                         "id: " + std::to_string(stored.id) + ",sex: 2,username: 小云,head_md5: g3,phone: 138****8000",
                         "region_id: 110100,region_province: " + stored.region_province + ",region_city: " +
                             stored.region_city + ",school: 云朵小学,grade: 1",
                         "wx_open_id: ***,wx_head_url: " + stored.wx_head_url + ",wx_nickname: ***",
                         "star: " + std::to_string(stored.star) + ",gold: " + std::to_string(stored.gold) +
                             ",diamond: " + std::to_string(stored.diamond)}));
  ASSERT_TRUE(UserInfo::myUserData());
  EXPECT_EQ(*UserInfo::myUserData(), stored);
  EXPECT_TRUE(errors().empty());

  // A failure: its line with the log name, the record untouched.
  net::HttpClient::instance().setReachable(false);
  log.clear();
  press("获取用户信息");
  ASSERT_TRUE(waitFor("[ConnectFailed] GetUserInfo NetworkReachability.NotReachable"));
  EXPECT_EQ(*UserInfo::myUserData(), stored);
}

TEST_F(APITestOnBackend, TheUnlockRunSendsEveryCardOfTheUnitWithoutProgressOneAfterTheOther) {
  struct Case {
    const char* name;
    std::vector<int> units;      // per map node, in map order
    std::vector<int> unlocked;   // cards unlocked on the backend before the run
    std::string unit;            // the unit input
    std::vector<int> sent;       // the cards the run sends, in order
    std::vector<std::string> lines;   // the run's lines, in order
  };
  const std::vector<Case> cases{
      {"three entries, unit at 2..6", {9, 9, 1, 1, 1, 1, 1, 2, 2}, {1, 2, 3}, "1", {3, 4, 5, 6},
       {"获取课程数据...", "获取课程进度...", "待解锁课程4个，开始解锁", "解锁卡片序号：3", "解锁卡片序号：4",
        "解锁卡片序号：5", "解锁卡片序号：6", "目标单元解锁完成"}},
      {"all unlocked", {1, 1, 2, 2}, {1, 2, 3, 4}, "2", {},
       {"获取课程数据...", "获取课程进度...", "该单元已经全部解锁", "目标单元解锁完成"}},
      {"a refusal stops the chain", {1, 1, 1}, {}, "1", {0},
       {"获取课程数据...", "获取课程进度...", "待解锁课程3个，开始解锁",
        "[ConnectSuccessed] UpdateCourseProgress Unknown Error, Code 40001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    startServer([](devserver::Options& o) { o.storeFolder = SAMPLE_COURSE_STORE; });
    login();
    for (int card : c.unlocked) ASSERT_EQ(send<UpdateCourseProgressRequest>(kGrade, card).reply.code, 200);
    mapWithUnits(c.units);
    if (HasFatalFailure()) return;
    screen->unlock_grade = "10";
    screen->unlock_unit = c.unit;
    log.clear();
    const std::size_t from = serverLines().size();
    press("解锁单元");
    EXPECT_TRUE(log.contains("获取课程进度...")) << "the map is current: the progress request goes out in the pass";

    // One unlock in flight at a time: the backend never saw more than one beyond those accepted.
    auto posts = [&] {
      std::size_t n = 0;
      for (const std::string& line : requestsSince(from)) n += line.find("POST /api/v1/course_progress") != std::string::npos;
      return n;
    };
    auto accepted = [&] {
      std::size_t n = 0;
      for (const std::string& line : infos()) n += line.rfind("解锁卡片序号：", 0) == 0;
      return n;
    };
    const std::string last = c.lines.back();
    for (int frame = 0; frame < kWait && !log.contains(last); ++frame) {
      EXPECT_LE(posts(), accepted() + 1);
      frames(1);
    }
    frames(30);
    std::vector<std::string> written;
    for (const auto& line : log.lines()) written.push_back(line.text);
    EXPECT_EQ(written, c.lines);
    EXPECT_EQ(posts(), c.sent.size());
  }
}

TEST_F(APITestOnBackend, TheChainStopsAtARefusalAndSendsNothingAfterIt) {
  login();
  log.clear();
  const std::size_t from = serverLines().size();
  screen->UnlockUnitCourse(kGrade, {3, 0, 5, 6});   // the backend refuses card 0
  ASSERT_TRUE(waitFor("[ConnectSuccessed] UpdateCourseProgress Unknown Error, Code 40001"));
  frames(60);
  EXPECT_EQ(requestsSince(from), (std::vector<std::string>{"[devserver] POST /api/v1/course_progress 200",
                                                          "[devserver] POST /api/v1/course_progress 200"}));
  EXPECT_EQ(storedProgress(kGrade), (std::vector<std::pair<int, int>>{{3, 0}}));
  EXPECT_FALSE(log.contains("目标单元解锁完成"));
}

TEST_F(APITestOnBackend, ARunEndsOnAFailedProgressRequestAndTwoQuickRunsBothSend) {
  login();
  mapWithUnits({1, 1, 1});
  ASSERT_EQ(send<UpdateCourseProgressRequest>(kGrade, 1).reply.code, 200);
  screen->unlock_unit = "1";
  log.clear();
  const std::size_t from = serverLines().size();
  press("解锁单元");
  press("解锁单元");
  ASSERT_TRUE(eng().runUntil([&] { return log.count("目标单元解锁完成") == 2; }, kWait));
  std::size_t posts = 0;
  for (const std::string& line : requestsSince(from)) posts += line == "[devserver] POST /api/v1/course_progress 200";
  EXPECT_EQ(posts, 4u) << "each run sends positions 1 and 2";
  EXPECT_EQ(log.count("待解锁课程2个，开始解锁"), 2u);

  net::HttpClient::instance().setReachable(false);
  log.clear();
  press("解锁单元");
  ASSERT_TRUE(waitFor("[ConnectFailed] GetCourseProgress NetworkReachability.NotReachable"));
  frames(60);
  EXPECT_FALSE(log.containsPart("待解锁"));
  EXPECT_FALSE(log.contains("目标单元解锁完成"));
}

TEST_F(APITestOnBackend, EverySectionSendsItsRequestAndLogsItsLines) {
  // Without a region list the backend takes any region, so the screen's fixed region ids are accepted.
  server.reset();
  std::filesystem::remove(std::filesystem::path(data.path()) / "regions.json");
  startServer([](devserver::Options& o) { o.storeFolder = SAMPLE_COURSE_STORE; });
  engine::WallClock::pinUtcOffset(std::chrono::hours(8));
  login();
  const int id = send<GetUserInfoRequest>().reply.data.id;
  const std::string user = std::to_string(id);
  struct Section {
    void (APITest::*draw)(DevGui&);   // null: the sender alone (`send`)
    std::string caption;
    std::vector<std::string> requests;   // what the backend answered
    std::vector<std::string> infos;      // the screen's info lines, exactly
    std::vector<std::string> errors;     // and its error lines
    std::function<void()> check = nullptr;   // what the backend or the screen holds now
    std::function<void()> before = nullptr;
    std::function<void(APITest&)> send = nullptr;
  };
  // The tokens the screen gets are secrets of the test too.
  auto heldTokensAreSecret = [&] {
    ASSERT_TRUE(screen->loginWithPhoneResponseData);
    secrets.push_back(screen->loginWithPhoneResponseData->access_token);
    secrets.push_back(screen->loginWithPhoneResponseData->refresh_token);
  };
  const auto& first = APITestValues::kFirstAddress;
  const std::vector<Section> sections{
#include "api_test_sections.inc"
  };
  for (const Section& s : sections) {
    SCOPED_TRACE(s.caption);
    if (s.before) s.before();
    log.clear();
    const std::size_t from = serverLines().size();
    if (s.draw)
      press(s.caption, s.draw);
    else
      s.send(*screen);
    settle();
    EXPECT_EQ(requestsSince(from), s.requests);
    EXPECT_EQ(infos(), s.infos);
    EXPECT_EQ(errors(), s.errors);
    if (s.check) s.check();
  }
}

TEST_F(APITestOnBackend, EverySectionLogsAFailureWithItsLogName) {
  login();
  net::HttpClient::instance().setReachable(false);
  struct Case {
    void (APITest::*draw)(DevGui&);
    std::string caption;
    std::string line;
    bool info = false;   // the SMS section writes its failure as an info line
  };
  const auto failed = [](const std::string& name) { return "[ConnectFailed] " + name + " NetworkReachability.NotReachable"; };
  screen->selectedSmsType = 1;
  const std::vector<Case> cases{
      {&APITest::DrawSmsCodeGUI, "获取手机验证码", "[ConnectFailed] Send SmsCode Failed. Msg NetworkReachability.NotReachable", true},
      {&APITest::DrawRegisterGUI, "手机号注册", failed("Register")},
      {&APITest::DrawLoginWithPhoneGUI, "手机号登录", failed("LoginWithPhone")},
      {&APITest::DrawUpdateUserInfoGUI, "更新用户信息", failed("UpdateUserInfo")},
      {&APITest::DrawUpdatePhoneNumberGUI, "更新手机号", failed("UpdatePhoneNumber")},
      {&APITest::DrawGetUserInfoGUI, "获取用户信息", failed("GetUserInfo")},
      {&APITest::DrawUpdateUserDiamondGUI, "更新碎钻和钻石", failed("UpdateUserGoldDiamond")},
      {&APITest::DrawCityGUI, "获取城市数据", failed("GetCity")},
      {&APITest::DrawVersionGUI, "获取版本", failed("GetVersion")},
      {&APITest::DrawMessageGUI, "获取消息", failed("GetMessage")},
      {&APITest::DrawRefreshTokenGUI, "刷新Token", failed("RefreshToken")},
      {&APITest::DrawUpdateCourseScoreGUI, "上传卡片分数", failed("UpdateCourseScore")},
      {&APITest::DrawGetCourseScoreGUI, "获取卡片分数", failed("GetCourseScore")},
      {&APITest::DrawUpdateCourseProgressGUI, "解锁卡片", failed("UpdateCourseProgress")},
      {&APITest::DrawGetCourseProgressGUI, "获取解锁卡片", failed("GetCourseProgress")},
      {&APITest::DrawGetCourseOrderGUI, "获取订单", failed("GetCourseOrder")},
      {&APITest::DrawGetCourseSKUGUI, "获取课程商品", failed("GetCourseSKU")},
      {&APITest::DrawGetRankSettingGUI, "获取排行榜规则", failed("GetRankSetting")},
      {&APITest::DrawGetRankGUI, "获取排行榜", failed("GetRank")},
      {&APITest::DrawUpdateUserAvatarInfoGUI, "更新用户形象信息", failed("UpdateUserAvatar")},
      {&APITest::DrawUpdateUserNicknameGUI, "更新用户昵称", failed("UpdateUserNickname")},
      {&APITest::DrawUpdateUserGradeGUI, "更新用户年级", failed("UpdateUserGrade")},
      {&APITest::DrawUpdateUserSchoolGUI, "更新用户学校", failed("UpdateUserSchool")},
      {&APITest::DrawCreateNewAddressGUI, "新建地址", failed("CreateNewAddress")},
      {&APITest::DrawGetAllAddressesGUI, "获取所有地址", failed("GetAllAddresses")},
      {&APITest::DrawGetAddressGUI, "获取指定地址", failed("GetAddress")},
      {&APITest::DrawEditAddressGUI, "编辑指定地址", failed("EditAddress")},
      {&APITest::DrawDeleteAddressGUI, "删除指定地址", failed("DeleteAddress")},
      {&APITest::DrawSetDefaultAddressGUI, "设置默认地址", failed("SetDefaultAddress")},
      {&APITest::DrawGetGiftsGUI, "获取礼品列表", failed("GetGifts")},
      {&APITest::DrawGetRandomGiftGUI, "获取随机礼品", failed("GetRandomGift")},
      {&APITest::DrawConfirmGiftGUI, "确认礼品", failed("ConfirmGift")},
      {nullptr, "GetMyGifts", failed("GetMyGifts")},
      {&APITest::RecieveMyGiftsGUI, "领取我的礼品", failed("RecieveMyGifts")},
      {&APITest::GetGiftRecievedListGUI, "礼品领取列表", failed("GetGiftRecievedList")},
      {&APITest::DrawGetTurntableGUI, "获取轮盘", failed("GetTurntable")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    log.clear();
    if (c.draw)
      press(c.caption, c.draw);
    else
      screen->GetMyGifts();
    settle();
    EXPECT_EQ(c.info ? infos() : errors(), std::vector<std::string>{c.line});
    EXPECT_TRUE((c.info ? errors() : infos()).empty());
  }
}

TEST_F(APITestOnBackend, SectionEdgeCases) {
  login();
  // SMS cells: "None" sends nothing; the others send their index as the action.
  for (int cell : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(cell);
    screen->selectedSmsType = cell;
    log.clear();
    const std::size_t from = serverLines().size();
    press("获取手机验证码", &APITest::DrawSmsCodeGUI);
    settle();
    const bool none = cell == 0 || cell == 2;
    EXPECT_EQ(requestsSince(from).size(), none ? 0u : 1u);
    EXPECT_EQ(log.contains("None SmsType"), none);
  }

  // "确认礼品" before "获取随机礼品": gift 0 with no name and no md5, which the backend refuses.
  log.clear();
  std::size_t from = serverLines().size();
  press("确认礼品", &APITest::DrawConfirmGiftGUI);
  settle();
  EXPECT_EQ(requestsSince(from), std::vector<std::string>{"[devserver] POST /api/v1/gift_confirm 200"});
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_TRUE(send<GetMyGiftsRequest>().reply.data.data_list.empty());

  // A message page beyond the last: the inputs as typed.
  screen->page_size = "5";
  screen->page = "9";
  log.clear();
  press("获取消息", &APITest::DrawMessageGUI);
  settle();
  EXPECT_EQ(infos(), std::vector<std::string>{"None Message Get With page_size:5 And page:9"});

  // Nothing under "refresh_token": the line, and no request.
  engine::Settings::deleteKey("refresh_token");
  log.clear();
  from = serverLines().size();
  press("刷新Token", &APITest::DrawRefreshTokenGUI);
  settle();
  EXPECT_EQ(errors(), std::vector<std::string>{"refresh_token is null"});
  EXPECT_TRUE(requestsSince(from).empty());

  // An input that is no whole number sends nothing.
  screen->addedGold = "-2.5";
  log.clear();
  from = serverLines().size();
  press("更新碎钻和钻石", &APITest::DrawUpdateUserDiamondGUI);
  settle();
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_TRUE(requestsSince(from).empty());
}
