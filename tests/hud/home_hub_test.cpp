// The home hub: its login check against a loopback server (a valid token,
// only a valid refresh token, neither; a user record without a name, once
// and twice; a lost or refused user-record request; a hub opened again
// while logged in), and what it shows: the selected grade's title, the
// coins and diamonds, the grade picker's choice, and learning when the
// course map cannot be loaded. No token text may reach the log.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HomeHubFixture.h"
#include "content/ContentRecordJson.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "hud/popups/AlertView.h"
#include "missions/GradePopup.h"
#include "missions/MapVoiceReplayUI.h"
#include "missions/StartMapLearnUI.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/LoginUI.h"
#include "server/api/UserInfo.h"
#include "support/PackageBuilder.h"
#include "world/SceneMgr.h"
#include "world/map/MapCmd.h"
#include "world/map/MapUI.h"

namespace {

using namespace home_hub_test;

// Part of each token text used here, both the stored ones and the refreshed "new-access-SECRET",
// so one search of the log covers them all. A new token in these tests must contain it too, or the
// check would miss it.
constexpr const char* kMark = "SECRET";
constexpr const char* kEmptyName = "服务器返回用户信息为空";
const std::string kOldAccess = "old-access-SECRET";
const std::string kOldRefresh = "old-refresh-SECRET";
// Both times are relative to the fixture's kNow: one lies 3600 ahead of it, the other just 1
// behind.
constexpr std::int64_t kValid = kNow + 3600;
constexpr std::int64_t kExpired = kNow - 1;

using Reply = LoopbackServer::Reply;

// The ends a login check can reach. The engine's class of the same name is written engine::Screen
// in this file.
enum class Screen { Hub, Login, Input };

class HomeHubTest : public HomeHubFixture {
 protected:
  // The empty message page is needed by settled(), which takes the log line about having no
  // messages as the sign that the hub has finished logging in.
  void SetUp() override {
    HomeHubFixture::SetUp();
    server->reply("GET", kMessagePath, 200, reply(200, messagePage({})));
  }
  // The log is searched before the base fixture is torn down, which makes the token check part of
  // each test built on this class.
  void TearDown() override {
    expectNoTokenLogged();
    HomeHubFixture::TearDown();
  }
  // The log is checked before the restart, so that the lines of the case just ended are covered
  // too. The message reply is then registered again for the next case.
  void restart() {
    expectNoTokenLogged();
    restartEngine();
    server->reply("GET", kMessagePath, 200, reply(200, messagePage({})));
  }
  void expectNoTokenLogged() {
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(kMark), std::string::npos) << line.text;
  }

  // Call it before the hub is opened: opening starts the login check, which chooses its path by
  // these two expiry times.
  void signIn(std::int64_t expireAt, std::int64_t refreshExpireAt) {
    tokens().SetToken(kOldAccess, expireAt, kOldRefresh, refreshExpireAt);
    tokens().PersisitenceToken();
  }
  /// Where the login check ended: the hub with the child logged in, the login screen or the user-information screen.
  std::optional<Screen> settled() {
    // The two screens are looked at first because the login screen can lie over a hub that is
    // still open. The hub counts as reached only once its message request has been answered, so
    // the request counts no longer move when the tests read them. Empty means the check is still
    // running.
    if (modules().isOpen<InputUerInfoUI>()) return Screen::Input;
    if (modules().isOpen<LoginUI>()) return Screen::Login;
    if (tokens().IsLogin() && log.containsPart("None Message Get")) return Screen::Hub;
    return std::nullopt;
  }
};

TEST_F(HomeHubTest, TheLoginCheckEndsOnTheHubTheLoginScreenOrTheUserInformationScreen) {
  struct Case {
    const char* name;
    std::int64_t expireAt;
    std::int64_t refreshExpireAt;
    std::vector<Reply> user;  // the user-record replies in order; none: never asked
    // The answer to a refresh; empty where none may be asked for.
    std::optional<Reply> refresh;
    Screen screen;
    std::size_t userRequests;
    std::size_t refreshRequests;
    // How often the log must report a user record without a name.
    std::size_t emptyNameErrors;
    // Whether the access token must be empty afterwards. An expired token is kept; a refused
    // refresh clears it.
    bool tokensCleared;
    bool loginEnded = false;  // every module closed for the login screen, even with the tokens kept
  };
  const Reply named(200, reply(200, userData("小明")));
  const Reply nameless(200, reply(200, userData("")));
  // The counts follow the steps of the check. A nameless record is logged once and asked for
  // again; a second nameless one opens the user-information screen without another log line, hence
  // 2 requests and 1 error. A valid refresh token costs one refresh and then one record request.
  // With neither token valid nothing is sent at all. A lost record is asked for 4 times before the
  // login screen opens.
  const Case cases[] = {
      {"access token valid", kValid, kValid + 1, {named}, {}, Screen::Hub, 1, 0, 0, false},
      {"only the refresh token valid",
       kExpired,
       kValid,
       {named},
       Reply(200, reply(200, tokenData(kNow + 7200))),
       Screen::Hub,
       1,
       1,
       0,
       false},
      {"neither valid", kExpired, kExpired, {}, {}, Screen::Login, 0, 0, 0, false},
      {"refresh refused", kExpired, kValid, {}, Reply(200, reply(500, "null")), Screen::Login, 0, 1, 0, true},
      {"no name once, then a name", kValid, kValid, {nameless, named}, {}, Screen::Hub, 2, 0, 1, false},
      {"no name twice", kValid, kValid, {nameless, nameless}, {}, Screen::Input, 2, 0, 1, false},
      // No reply is an outage, not a logout: the tokens stay for the next start.
      {"user record lost", kValid, kValid, {Reply::dropped()}, {}, Screen::Login, 4, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    if (!c.user.empty()) server->replySequence("GET", kUserPath, c.user);
    if (c.refresh) server->replySequence("POST", kRefreshPath, {*c.refresh});
    signIn(c.expireAt, c.refreshExpireAt);

    // The panel comes and goes while the check runs, so it is sampled on each pass of the wait;
    // looking only at the end would miss it.
    bool panelSeen = false;
    modules().open<MapUI>();
    ASSERT_TRUE(eng().runUntil([&] {
      panelSeen = panelSeen || loadingShown();
      return settled().has_value();
    }));
    frames(3);

    EXPECT_EQ(settled(), c.screen);
    // With neither token valid there is no request to wait for, so no panel is demanded in that
    // case.
    if (c.userRequests + c.refreshRequests > 0) {
      EXPECT_TRUE(panelSeen) << "the panel covers the wait";
    }
    EXPECT_TRUE(loadingGoes());
    EXPECT_EQ(server->requestCount(kUserPath), c.userRequests);
    EXPECT_EQ(server->requestCount(kRefreshPath), c.refreshRequests);
    EXPECT_EQ(log.count(kEmptyName), c.emptyNameErrors);
    EXPECT_EQ(tokens().access_token.empty(), c.tokensCleared);

    const bool onHub = c.screen == Screen::Hub;
    EXPECT_EQ(server->requestCount(kMessagePath), onHub ? 1u : 0u) << "messages are asked for once logged in";
    // Three ways the hub goes: the user-information screen replaces it, cleared tokens close every
    // module, and so does a lost record. With both tokens expired none of these applies, and the
    // hub stays open beneath the login screen.
    EXPECT_EQ(modules().isOpen<MapUI>(), c.screen != Screen::Input && !c.tokensCleared && !c.loginEnded)
        << "the hub stays under the login screen, unless every module was closed";
    if (c.screen == Screen::Input) {
      EXPECT_EQ(modules().getModule<MapUI>(), nullptr) << "closed and destroyed";
    }
    if (onHub) {
      ASSERT_NE(hub(), nullptr);
      // 30 coins and 4 diamonds come from the server's record; a login made locally would show 12
      // and 3.
      EXPECT_EQ(hub()->CoinTxt->text(), "30");
      EXPECT_EQ(hub()->DiamondTxt->text(), "4");
    }
    if (c.refreshRequests > 0 && onHub) {
      const auto all = server->requests();
      std::vector<LoopbackServer::Request> users;
      for (const auto& r : all)
        if (r.path == kUserPath) users.push_back(r);
      ASSERT_EQ(users.size(), 1u);
      // The new token in the header proves the order: the record was requested only after the
      // refresh had been handled. A missing header reads as empty text and fails the comparison.
      EXPECT_EQ(users[0].header("Authorization").value_or(""), "Bearer new-access-SECRET")
          << "fetched after the refresh";
    }
  }
}

TEST_F(HomeHubTest, ARefusedUserRecordShowsAnAlertAndDoneChecksAgain) {
  // The two answers are used in order: the refusal by the check that runs on opening, the good
  // record by the one that Done starts.
  server->replySequence("GET", kUserPath, {Reply(200, reply(500, "null")), Reply(200, reply(200, userData("小明")))});
  signIn(kValid, kValid);
  modules().open<MapUI>();
  ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }));
  EXPECT_EQ(alerts(), std::vector<std::string>{"获取用户信息失败 500"});
  EXPECT_TRUE(loadingGoes()) << "the hub is not left under a panel that never ends";
  EXPECT_TRUE(log.contains("[ConnectSuccessed] GetUserInfo Unknown Error, Code 500"));
  // Valid tokens alone do not make a login; the user record has to arrive as well.
  EXPECT_FALSE(tokens().IsLogin());

  onTop<ViewCom::UI_Alert>().front()->Done->dispatchClick();
  ASSERT_TRUE(eng().runUntil([&] { return settled().has_value(); }));
  frames(2);
  EXPECT_EQ(settled(), Screen::Hub);
  EXPECT_EQ(server->requestCount(kUserPath), 2u);
  EXPECT_EQ(hub()->CoinTxt->text(), "30");
}

TEST_F(HomeHubTest, AHubOpenedAgainWhileLoggedInChecksResourcesButNotTheLogin) {
  // The tokens are valid and the child is already logged in, so the hub has no reason to ask for
  // the user record or the messages.
  signIn(kValid, kValid);
  logInLocally();
  bool panelSeen = false;
  modules().open<MapUI>();
  ASSERT_TRUE(eng().runUntil([&] {
    panelSeen = panelSeen || loadingShown();
    // The log is never cleared between the two hubs, so this line serves as a counter: 1 after the
    // first resource check, 2 after the second.
    return log.count("没有Asset需要更新") == 1;
  }));
  frames(3);
  // The old hub gets a frame to go before the next open, which then builds a new hub and does not
  // bring back the first.
  modules().close<MapUI>(true);
  frames(1);
  modules().open<MapUI>();
  ASSERT_TRUE(eng().runUntil([&] {
    panelSeen = panelSeen || loadingShown();
    return log.count("没有Asset需要更新") == 2;
  }));
  frames(3);

  EXPECT_EQ(server->requestCount(kAssetListPath), 2u) << "each new hub runs the resource check";
  EXPECT_EQ(server->requestCount(kUserPath), 0u);
  EXPECT_EQ(server->requestCount(kMessagePath), 0u);
  // The flag gathers both waits, so a panel shown during either opening fails here.
  EXPECT_FALSE(panelSeen);
  EXPECT_EQ(hub()->CoinTxt->text(), "12");
  EXPECT_EQ(hub()->DiamondTxt->text(), "3");
}

TEST_F(HomeHubTest, TheHubsComponentHasEveryMemberTheHubUses) {
  // Built directly, without a window around it, so the test has to dispose of it itself at the
  // end.
  ViewCom::UI_Map* map = ViewCom::UI_Map::CreateInstance();
  ASSERT_NE(map, nullptr);
  const gui::UIObject* children[] = {map->BG,       map->mask,      map->Mine,     map->Image,      map->Tops,
                                     map->ScanBtn,  map->StartBtn,  map->Gradebtn, map->DiamondTxt, map->CoinTxt,
                                     map->Message,  map->ReplayBtn, map->Stroes,   map->CN,         map->EN,
                                     map->DiskSize, map->DiskSize1};
  for (const gui::UIObject* child : children) EXPECT_NE(child, nullptr);
  // One name, two members: the controller and the transition "弹窗bg".
  ASSERT_NE(map->DanChuangbg, nullptr);
  ASSERT_NE(map->DanChuangbg_2, nullptr);
  EXPECT_EQ(map->DanChuangbg->name(), "弹窗bg");
  EXPECT_EQ(map->DanChuangbg_2->name(), "弹窗bg");
  ASSERT_NE(map->Message, nullptr);
  EXPECT_NE(map->Message->XiaoXiTiShi, nullptr);
  EXPECT_NE(map->Message->Num, nullptr);
  ASSERT_NE(map->Stroes, nullptr);
  EXPECT_NE(map->Stroes->c1, nullptr);
  EXPECT_NE(map->ScanBtn->c1, nullptr);
  EXPECT_NE(map->ScanBtn->t0, nullptr);
  EXPECT_NE(map->ReplayBtn->t0, nullptr);
  map->dispose();
}

TEST_F(HomeHubTest, TheGradeButtonShowsTheSelectedGradesTitle) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    const char* title;
  };
  // In the ids used here the tens give the school year and the last digit the term, 0 for 上 and 1
  // for 下: 10 is 一年级(上), 21 is 二年级(下). An unknown id such as 99 leaves the title empty but is
  // still returned as the selected grade.
  const Case cases[] = {
      {"nothing stored: grade 10", {}, "一年级(上)"},
      {"a stored grade", 21, "二年级(下)"},
      {"a grade the profile does not know", 99, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    logInLocally();
    // Stored before the hub opens, because the title is drawn on opening.
    if (c.stored) engine::Settings::setInt(PlayerPrefsDefine::LAST_SELECT_GRADE_ID, *c.stored);
    openHub();
    ASSERT_NE(hub(), nullptr);
    EXPECT_EQ(hub()->Gradebtn->title(), c.title);
    EXPECT_EQ(MapCmd::inst().GetGradeID(), c.stored.value_or(10));
  }
}

TEST_F(HomeHubTest, CoinsAndDiamondsFollowTheUserRecordAndKeepTheirTextWithoutOne) {
  openHub();  // nobody logged in and no tokens: the login screen opens over the hub
  ASSERT_NE(hub(), nullptr);
  EXPECT_TRUE(modules().isOpen<LoginUI>());
  // A marker text: if a redraw without a user record wrote anything, even a 0, it would be lost.
  hub()->CoinTxt->setText("keep");
  MapCmd::inst().execute();
  frames(1);
  EXPECT_EQ(hub()->CoinTxt->text(), "keep");
  EXPECT_EQ(hub()->DiamondTxt->text(), "0");

  logInLocally();
  // Logging in does not redraw the hub by itself in this test; execute() is called again, and the
  // texts are read one frame later.
  MapCmd::inst().execute();
  frames(1);
  EXPECT_EQ(hub()->CoinTxt->text(), "12");
  EXPECT_EQ(hub()->DiamondTxt->text(), "3");
  UserInfo::myUserData()->gold = 1234567;
  MapCmd::inst().execute();
  frames(1);
  // A large amount is written in plain digits, with no grouping and no shortening.
  EXPECT_EQ(hub()->CoinTxt->text(), "1234567");
}

TEST_F(HomeHubTest, TheGradePickerOpensOnTheSelectedGradeAndAChoiceIsStoredAndShown) {
  logInLocally();
  engine::Settings::setInt(PlayerPrefsDefine::LAST_SELECT_GRADE_ID, 20);
  openHub();

  hub()->Gradebtn->dispatchClick();
  ASSERT_NE(GradePopup::Current(), nullptr);
  EXPECT_EQ(GradePopup::Current()->m_seletedGrade, 20);
  GradePopup::Current()->Close();
  frames(2);
  EXPECT_EQ(GradePopup::Current(), nullptr);
  // Closing the picker leaves the stored grade alone; only Select writes one.
  EXPECT_EQ(MapCmd::inst().GetGradeID(), 20) << "closed without a choice";

  hub()->Gradebtn->dispatchClick();
  GradePopup::Current()->Select(31);
  // The choice is stored at once, while the title waits for the next frame. The check right after
  // it therefore still finds the old title, that of grade 20.
  EXPECT_EQ(engine::Settings::getInt(PlayerPrefsDefine::LAST_SELECT_GRADE_ID), 31);
  EXPECT_EQ(hub()->Gradebtn->title(), "二年级(上)") << "redrawn in the next frame";
  frames(1);
  EXPECT_EQ(hub()->Gradebtn->title(), "三年级(下)");
}

TEST_F(HomeHubTest, LearningAndVoiceReplayLoadTheMapTurnTheScreenAndLeaveTheHub) {
  struct Case {
    const char* name;
    bool replay;
  };
  for (const Case c : {Case{"learning", false}, Case{"voice replay", true}}) {
    SCOPED_TRACE(c.name);
    restart();
    MapProfile map;
    // The id has to agree with the grade stored below and with the file name map21.ab, since the
    // hub loads the map of the selected grade.
    map.id = 21;
    server->reply("GET", "/store/android2018/map104001/map21.ab", 200,
                  PackageBuilder()
                      .add("map21", "data", "map.json", ContentRecordJson::MapProfileToText(map), "MapProfile")
                      .build(),
                  {{"Content-Type", "application/octet-stream"}});
    engine::Settings::setInt(PlayerPrefsDefine::LAST_SELECT_GRADE_ID, 21);
    logInLocally();
    openHub();

    (c.replay ? hub()->ReplayBtn : hub()->StartBtn)->dispatchClick();
    EXPECT_TRUE(loadingShown());
    // The hub is destroyed at the end of the way out, so its absence marks the moment when the
    // screen, the new window and the scene can be checked.
    ASSERT_TRUE(eng().runUntil([&] { return modules().getModule<MapUI>() == nullptr; }));
    EXPECT_EQ(engine::Screen::current().orientation(), engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(modules().isOpen<MapVoiceReplayUI>(), c.replay);
    EXPECT_EQ(modules().isOpen<StartMapLearnUI>(), !c.replay);
    // Learning switches to the course scene without a loading panel of the scene's own; voice
    // replay opens its window and switches no scene.
    const std::vector<SceneMgr::Switch> course{{SceneName::Course, LoadingPanelShowMode::None}};
    EXPECT_EQ(SceneMgr::Instance().switches, c.replay ? std::vector<SceneMgr::Switch>{} : course);
    EXPECT_TRUE(loadingGoes());
    frames(10);
  }
}

// No reply is registered for the map's package, so the load started by the click has to fail.
TEST_F(HomeHubTest, LearningWithACourseMapThatCannotBeLoadedAlertsAndKeepsTheHub) {
  logInLocally();
  openHub();
  hub()->StartBtn->dispatchClick();
  EXPECT_TRUE(loadingShown());
  ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }));
  EXPECT_EQ(alerts(), std::vector<std::string>{"网络无法访问，请检查网络连接"});
  EXPECT_TRUE(loadingGoes());
  EXPECT_TRUE(modules().isOpen<MapUI>());

  // Without a hub, starting to learn only stores the grade.
  modules().close<MapUI>(true);
  frames(1);
  // Counted after the hub has gone, so that only requests made by StartLearn itself could raise
  // it.
  const std::size_t before = server->requests().size();
  MapCmd::inst().StartLearn(41);
  // A few frames give a load time to show itself, should one have been started.
  frames(5);
  EXPECT_EQ(MapCmd::inst().GetGradeID(), 41);
  EXPECT_EQ(server->requests().size(), before);
  EXPECT_FALSE(loadingShown()) << "no panel, no load";
}

}  // namespace
