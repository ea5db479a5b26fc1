// The development backend's accounts, driven by the game's own request
// classes and token manager: the login by SMS code, the refresh of an
// expired token, the user record and its updates, and the refusals.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DevServerFixture.h"
#include "platform/net/HttpClient.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/RefreshTokenRequest.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/RegisterRequest.h"
#include "server/api/catalogue/UpdateUserDiamondRequest.h"
#include "server/api/catalogue/UpdateUserGradeRequest.h"
#include "server/api/catalogue/UpdateUserInfoRequest.h"

namespace {

using namespace devtest;
using namespace Vesk::API;

// Adds two ways of reading the user record to the shared fixture. loadUser goes through the token
// manager, which refreshes an expired token and asks again; userInfoStatus sends one plain
// request, so a 401 reaches the test as it is.
class DevServerAccountTest : public DevServerTest {
 protected:
  /// The user record through the token manager, as the game loads it after a login.
  void loadUser() {
    // A failed ASSERT leaves just this helper, not the test that called it, so callers check
    // UserInfo::myUserData() themselves before they read through it.
    bool loaded = false;
    TokenMgr::Instance().GetUserInfo([&] { loaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return loaded; })) << "the user record never arrived";
  }

  /// The status of a bare GET of the user record with this access token.
  int userInfoStatus(const std::string& accessToken) {
    net::HttpRequest request;
    request.url = server->baseUrl() + "/api/v1/user/info";
    request.headers = {{"Authorization", "Bearer " + accessToken}};
    // 0 means no answer yet. A request that got no response is stored as -1, so it ends the wait
    // below at once instead of running into the timeout.
    int status = 0;
    net::HttpClient::instance().send(request, [&](const net::HttpResponse& r) { status = r.received ? r.status : -1; });
    EXPECT_TRUE(eng().runUntil([&] { return status != 0; }));
    return status;
  }

  // The text must not be null; a field left out is passed as std::nullopt.
  std::optional<std::string> opt(const char* text) { return std::string(text); }
};

TEST_F(DevServerAccountTest, LoginRefreshAndUserRecordWithTheGameClasses) {
  startServer([](devserver::Options& o) {
    // The access token runs out long before the refresh token: at kStart + 600 the refresh token
    // still has 3000 seconds left, so the refresh further down is accepted.
    o.tokenLifetime = 600;
    o.refreshLifetime = 3600;
  });
  const auto first = login();
  EXPECT_EQ(first.data.expire_at, kStart + 600);
  EXPECT_EQ(first.data.refresh_expire_at, kStart + 3600);
  EXPECT_EQ(first.data.access_token.size(), 64u);
  EXPECT_NE(first.data.access_token, first.data.refresh_token);

  loadUser();
  ASSERT_TRUE(UserInfo::myUserData());
  EXPECT_EQ(UserInfo::myUserData()->phone, kPhone);
  EXPECT_GT(UserInfo::myUserData()->id, 0);

  // Both clocks pass the expiry: the server refuses the token, the game refreshes it and asks again.
  advance(600);
  // A token is already invalid in the second it expires: the clock now stands at expire_at, not
  // past it.
  ASSERT_FALSE(TokenMgr::Instance().IsTokenValid());
  // Without the reset, the record from the first load would satisfy the checks below even if the
  // second load stored nothing.
  UserInfo::myUserData().reset();
  loadUser();
  ASSERT_TRUE(UserInfo::myUserData());
  EXPECT_EQ(UserInfo::myUserData()->phone, kPhone);
  TokenMgr& tokens = TokenMgr::Instance();
  secrets.push_back(tokens.access_token);
  secrets.push_back(tokens.refresh_token);
  EXPECT_NE(tokens.access_token, first.data.access_token);
  EXPECT_NE(tokens.refresh_token, first.data.refresh_token);
  // The new lifetime counts from the refresh, not from the login: 600 + 600 = 1200.
  EXPECT_EQ(tokens.expire_at, kStart + 1200);

  std::vector<std::string> calls;
  for (const std::string& line : serverLines())
    if (line.find("/user/info") != std::string::npos || line.find("refresh_token") != std::string::npos) calls.push_back(line);
  // The order matters: the first 200 is the load after the login, then the expired token draws a
  // 401, one refresh follows, and the repeated request succeeds.
  EXPECT_EQ(calls, (std::vector<std::string>{"[devserver] GET /api/v1/user/info 200", "[devserver] GET /api/v1/user/info 401",
                                             "[devserver] POST /api/v1/refresh_token/auth 200",
                                             "[devserver] GET /api/v1/user/info 200"}));

  // A refresh token serves once: the one replaced is unknown now.
  auto again = send<RefreshTokenRequest>(first.data.refresh_token);
  // The request itself succeeds; the refusal is carried in the reply's code.
  EXPECT_TRUE(again.succeeded);
  EXPECT_EQ(again.reply.code, 20001);
}

TEST_F(DevServerAccountTest, RefusedRefreshesAreReplyCodesNeverUnauthorized) {
  startServer([](devserver::Options& o) { o.refreshLifetime = 3600; });
  const auto session = login();
  struct Case {
    const char* what;
    std::string refreshToken;
    std::int64_t later;
    int code;
  } cases[] = {
      {"an unknown token", "0123456789abcdef", 0, 20001},
      {"no token", "", 0, 20001},
      {"an expired token", session.data.refresh_token, 3600, 20002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set from kStart rather than advanced, so a case's time does not depend on the cases before
    // it. At 3600 the refresh token is exactly as old as its lifetime and counts as expired.
    setNow(kStart + c.later);
    auto refresh = send<RefreshTokenRequest>(c.refreshToken);
    EXPECT_TRUE(refresh.succeeded) << "failure " << refresh.failure;
    EXPECT_EQ(refresh.reply.code, c.code);
  }
}

TEST_F(DevServerAccountTest, SmsCodeRules) {
  startServer([](devserver::Options& o) { o.smsCodeLifetime = 300; });
  // Each row has its own phone number, so a code left unused by one case cannot let another in.
  // With a lifetime of 300, a code is good at 299 seconds and refused at 300.
  struct Case {
    const char* what;
    const char* phone;
    bool sendCode;
    std::int64_t later;
    const char* code;
    int reply;
  } cases[] = {
      {"accepted", "13900000001", true, 0, kCode, 200},
      {"in its last second", "13900000002", true, 299, kCode, 200},
      {"no code sent", "13900000003", false, 0, kCode, 40003},
      {"past its lifetime", "13900000004", true, 300, kCode, 40003},
      {"not an accepted code", "13900000005", true, 0, "111111", 40004},
      {"not a phone number", "1390000000", true, 0, kCode, 40001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes back the previous case's advance, so that each code is sent at kStart.
    setNow(kStart);
    if (c.sendCode) send<GetSmsCodeRequest>(3, opt(c.phone));
    advance(c.later);
    auto done = send<LoginWithPhoneRequest>(opt(c.phone), opt(c.code));
    EXPECT_TRUE(done.succeeded);
    EXPECT_EQ(done.reply.code, c.reply);
    // A token comes with a 200 and with no other code.
    EXPECT_EQ(done.reply.data.access_token.empty(), c.reply != 200);
    secrets.push_back(done.reply.data.access_token);
  }
  // A code serves one login.
  setNow(kStart);
  send<GetSmsCodeRequest>(3, opt(kPhone));
  EXPECT_EQ(send<LoginWithPhoneRequest>(opt(kPhone), opt(kCode)).reply.code, 200);
  // The used code gets the same reply as one that was never sent.
  EXPECT_EQ(send<LoginWithPhoneRequest>(opt(kPhone), opt(kCode)).reply.code, 40003);
  // A number with an account cannot be registered again.
  send<GetSmsCodeRequest>(1, opt("13900000001"));
  // This account exists because the "accepted" row above logged in with the number. A fresh code
  // was just sent, so the refusal is about the number and not the code.
  EXPECT_EQ(send<RegisterRequest>(opt("13900000001"), opt(kCode)).reply.code, 40002);
}

TEST_F(DevServerAccountTest, ALoginElsewhereEndsTheEarlierSession) {
  startServer();
  const std::string first = login().data.access_token;
  // Shows the first token working before the second login, so its later 401 can be put down to
  // that login.
  EXPECT_EQ(userInfoStatus(first), 200);
  const std::string second = login().data.access_token;
  EXPECT_EQ(userInfoStatus(second), 200);
  EXPECT_EQ(userInfoStatus(first), 401);
  EXPECT_EQ(userInfoStatus(""), 401);
}

TEST_F(DevServerAccountTest, UpdatesChangeOnlyWhatTheySend) {
  startServer();
  login();
  // Fills every field first, so the nulls of the next request have values they could wrongly
  // erase.
  EXPECT_EQ(send<UpdateUserInfoRequest>(2, opt("g3"), opt("小明"), 110100, opt("实验小学"), 1).reply.code, 200);
  // Texts not given are sent as null and stay as they are.
  EXPECT_EQ(send<UpdateUserInfoRequest>(2, std::nullopt, std::nullopt, 110100, std::nullopt, 1).reply.code, 200);
  // Replaces the grade 1 sent by both updates above; the other fields must survive this too.
  EXPECT_EQ(send<UpdateUserGradeRequest>(3).reply.code, 200);
  auto user = send<GetUserInfoRequest>().reply.data;
  EXPECT_EQ(user.sex, 2);
  EXPECT_EQ(user.head_md5, "g3");
  EXPECT_EQ(user.username, "小明");
  EXPECT_EQ(user.school, "实验小学");
  EXPECT_EQ(user.grade, 3);
  EXPECT_EQ(user.region_id, 110100);
  // The requests carried just the region id 110100; the backend supplies the city and province
  // names.
  EXPECT_EQ(user.region_city, "北京市");
  EXPECT_EQ(user.region_province, "北京");

  // Amounts are added to the balance, and the rows build on each other, so their order counts.
  // Gold goes 0 + 5 = 5, then 5 - 2 = 3. Taking 2 diamonds from 1 is refused, and so is adding
  // 2147483647 to 3 gold, which no 32-bit int can hold; both leave 3 and 1.
  struct Case {
    int gold, diamond, code, goldAfter, diamondAfter;
  } amounts[] = {{5, 1, 200, 5, 1}, {-2, 0, 200, 3, 1}, {0, -2, 40006, 3, 1}, {2147483647, 0, 40001, 3, 1}};
  for (const Case& c : amounts) {
    SCOPED_TRACE(std::to_string(c.gold) + " " + std::to_string(c.diamond));
    auto done = send<UpdateUserDiamondRequest>(c.gold, c.diamond);
    EXPECT_EQ(done.reply.code, c.code);
    // Read back from the backend, so a refused change that was stored anyway would show.
    user = send<GetUserInfoRequest>().reply.data;
    EXPECT_EQ(user.gold, c.goldAfter);
    EXPECT_EQ(user.diamond, c.diamondAfter);
  }
  EXPECT_EQ(send<UpdateUserInfoRequest>(7, std::nullopt, std::nullopt, 0, std::nullopt, 1).reply.code, 40001);
  // Sex 1 differs from the stored 2, so a request written in part before its region 999 was
  // refused would be caught by the next check.
  EXPECT_EQ(send<UpdateUserInfoRequest>(1, std::nullopt, std::nullopt, 999, std::nullopt, 1).reply.code, 40001);
  EXPECT_EQ(send<GetUserInfoRequest>().reply.data.sex, 2) << "a refused update changes nothing";
}

}  // namespace
