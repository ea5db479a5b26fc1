// Every endpoint of the protocol answers the game's own request class with
// code 200 when the account's state allows it, in an order in which each
// call makes the next one possible; and every endpoint that needs a login
// refuses a request without a live token with HTTP 401.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "platform/net/HttpClient.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/RefreshTokenRequest.h"
#include "server/api/catalogue/BindPhoneRequest.h"
#include "server/api/catalogue/BindWXRequest.h"
#include "server/api/catalogue/ConfirmGiftRequest.h"
#include "server/api/catalogue/CreateNewAddressRequest.h"
#include "server/api/catalogue/DeleteAddressRequest.h"
#include "server/api/catalogue/EditAddressRequest.h"
#include "server/api/catalogue/GetAddressRequest.h"
#include "server/api/catalogue/GetAllAddressesRequest.h"
#include "server/api/catalogue/GetAwardsRequest.h"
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
#include "server/api/catalogue/GetTurntableRequest.h"
#include "server/api/catalogue/GetVersionRequest.h"
#include "server/api/catalogue/LoginWithWXRequest.h"
#include "server/api/catalogue/RecieveMyGiftsRequest.h"
#include "server/api/catalogue/RegisterRequest.h"
#include "server/api/catalogue/SetDefaultAddressRequest.h"
#include "server/api/catalogue/UpdateCourseOrderRequest.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "server/api/catalogue/UpdateCourseScoreRequest.h"
#include "server/api/catalogue/UpdatePayWithAliRequest.h"
#include "server/api/catalogue/UpdatePayWithWXRequest.h"
#include "server/api/catalogue/UpdatePhoneNumberRequest.h"
#include "server/api/catalogue/UpdateUserAvatarRequest.h"
#include "server/api/catalogue/UpdateUserDiamondRequest.h"
#include "server/api/catalogue/UpdateUserGradeRequest.h"
#include "server/api/catalogue/UpdateUserInfoRequest.h"
#include "server/api/catalogue/UpdateUserNicknameRequest.h"
#include "server/api/catalogue/UpdateUserSchoolRequest.h"

namespace {

using namespace devtest;
using namespace Vesk::API;

using DevServerEndpointsTest = DevServerTest;

// Wraps a literal or a std::string in an optional, so that the argument handed through send
// already has that type.
std::optional<std::string> text(const std::string& value) { return value; }

// The steps share one backend and run in table order, so moving one can break those after it: an
// order must exist before it is paid, and an address before it is edited.
TEST_F(DevServerEndpointsTest, EveryEndpointAnswersTheGameClasses) {
  startServer();
  // These carry results from one step to the next. The lambdas capture them by reference and so
  // read the value present when a step runs, not the one from when the table was built.
  std::string openId;
  int addressId = 0;
  int orderId = 0;
  // One unused number for each purpose: the first is registered, the second is bound to the
  // messaging-app user, the third replaces the number of the logged-in account.
  const std::string phone2 = "13900000002", phone3 = "13900000003", phone4 = "13900000004";
  secrets.insert(secrets.end(), {phone2, phone3, phone4});

  // Each step returns the reply's code (the failure's code when it failed, negated).
  struct Step {
    // Printed when the step fails, since the loop at the end has one expectation for all steps.
    const char* name;
    std::function<int()> run;
  };
  // Generic because send gives a different type for each request class. The sign keeps the two
  // sources apart: a failure of 401 shows as -401, while a refusal in a reply shows as a positive
  // code.
  auto code = [](const auto& sent) { return sent.succeeded ? sent.reply.code : -sent.failure; };
  // Building the table sends nothing; the requests go out when the loop at the end calls run.
  const std::vector<Step> steps = {
      {"GetVersion", [&] { return code(send<GetVersionRequest>()); }},
      {"GetSmsCode", [&] { return code(send<GetSmsCodeRequest>(3, text(kPhone))); }},
      {"LoginWithPhone", [&] { return login().code; }},
      {"Register",
       [&] {
         // The first argument goes with the purpose of the code: 1 before registering here, 4
         // before a number is bound or changed below. The code is asked for just before the step
         // that uses it.
         send<GetSmsCodeRequest>(1, text(phone2));
         return code(send<RegisterRequest>(text(phone2), text(kCode)));
       }},
      {"LoginWithWX",
       [&] {
         // A messaging-app user without an account still gets code 200, but no access token, only
         // an open_id with which BindPhone can complete the login.
         auto sent = send<LoginWithWXRequest>(text("auth-code-1"));
         EXPECT_FALSE(sent.reply.data.is_bind_account);
         EXPECT_TRUE(sent.reply.data.access_token.empty());
         openId = sent.reply.data.open_id;
         return code(sent);
       }},
      {"BindPhone",
       [&] {
         send<GetSmsCodeRequest>(4, text(phone3));
         auto sent = send<BindPhoneRequest>(text(openId), text(phone3), text(kCode));
         // Recorded as soon as the reply brings it, before the next step runs.
         secrets.push_back(sent.reply.data.access_token);
         return code(sent);
       }},
      {"BindWX", [&] { return code(send<BindWXRequest>(text("auth-code-2"))); }},
      {"UpdatePhoneNumber",
       [&] {
         send<GetSmsCodeRequest>(4, text(phone4));
         return code(send<UpdatePhoneNumberRequest>(text(phone4), text(kCode)));
       }},
      {"UpdateUserInfo", [&] { return code(send<UpdateUserInfoRequest>(1, text("b2"), text("Tom"), 310100, text("S"), 2)); }},
      {"UpdateUserAvatar", [&] { return code(send<UpdateUserAvatarRequest>(text("b5"))); }},
      {"UpdateUserGrade", [&] { return code(send<UpdateUserGradeRequest>(3)); }},
      {"UpdateUserNickname", [&] { return code(send<UpdateUserNicknameRequest>(text("Tim"))); }},
      {"UpdateUserSchool", [&] { return code(send<UpdateUserSchoolRequest>(text("School"))); }},
      {"UpdateUserDiamond", [&] { return code(send<UpdateUserDiamondRequest>(5, 1)); }},
      {"GetUserInfo",
       [&] {
         auto sent = send<GetUserInfoRequest>();
         // A reference into sent, which stays alive until the lambda returns.
         const auto& u = sent.reply.data;
         EXPECT_EQ(u.phone, phone4);
         EXPECT_FALSE(u.wx_open_id.empty());
         EXPECT_NE(u.wx_open_id, openId) << "the second authorisation code is another messaging-app user";
         // UpdateUserInfo first set "b2", "Tom" and "S" in one call; the single-field steps then
         // made them "b5", "Tim" and "School". Reading back the later values shows that those
         // updates took effect on top of it.
         EXPECT_EQ(u.head_md5, "b5");
         EXPECT_EQ(u.username, "Tim");
         EXPECT_EQ(u.school, "School");
         EXPECT_EQ(u.grade, 3);
         // The region was sent only as the number 310100, in UpdateUserInfo; the backend supplies
         // the city's name, and the later single-field updates left it alone.
         EXPECT_EQ(u.region_city, "上海市");
         // UpdateUserDiamond sent 5 and 1 in that order: gold comes first, then diamonds.
         EXPECT_EQ(u.gold, 5);
         EXPECT_EQ(u.diamond, 1);
         return code(sent);
       }},
      {"UpdateCourseProgress", [&] { return code(send<UpdateCourseProgressRequest>(10, 1)); }},
      {"UpdateCourseScore", [&] { return code(send<UpdateCourseScoreRequest>(10, 1, 3)); }},
      {"GetCourseProgress", [&] { return code(send<GetCourseProgressRequest>(10)); }},
      {"GetCourseScore", [&] { return code(send<GetCourseScoreRequest>(10, 1)); }},
      {"GetCourseSKU", [&] { return code(send<GetCourseSKURequest>()); }},
      {"UpdateCourseOrder",
       [&] {
         auto sent = send<UpdateCourseOrderRequest>(10, 1, std::nullopt);
         // Kept for UpdatePayWithWX, which settles this order; the Alipay step therefore makes an
         // order of its own for unit 2.
         orderId = sent.reply.data.order_id;
         return code(sent);
       }},
      {"UpdatePayWithWX", [&] { return code(send<UpdatePayWithWXRequest>(orderId)); }},
      {"UpdatePayWithAli",
       [&] { return code(send<UpdatePayWithAliRequest>(send<UpdateCourseOrderRequest>(10, 2, std::nullopt).reply.data.order_id)); }},
      {"GetCourseOrder",
       [&] {
         auto sent = send<GetCourseOrderRequest>();
         // One order is from UpdateCourseOrder, the other was made inside the UpdatePayWithAli
         // step.
         EXPECT_EQ(sent.reply.data.size(), 2u);
         return code(sent);
       }},
      {"GetGifts",
       [&] {
         auto sent = send<GetGiftsRequest>(10, 1);
         EXPECT_EQ(sent.reply.data.count, 4);
         return code(sent);
       }},
      {"GetRandomGift", [&] { return code(send<GetRandomGiftRequest>(10, 1, text("course"))); }},
      {"ConfirmGift", [&] { return code(send<ConfirmGiftRequest>(10, 1, text("商城兑换"), 3, text("贴纸"), text("sticker.png"))); }},
      {"GetMyGifts",
       [&] {
         auto sent = send<GetMyGiftsRequest>();
         // GetRandomGift and ConfirmGift have both run by now and together added a single entry.
         EXPECT_EQ(sent.reply.data.data_list.size(), 1u);
         return code(sent);
       }},
      {"CreateNewAddress",
       [&] { return code(send<CreateNewAddressRequest>(110100, text("北京市"), text("某街1号"), text("王"), text(phone2))); }},
      {"GetAllAddresses",
       [&] {
         auto sent = send<GetAllAddressesRequest>();
         EXPECT_EQ(sent.reply.data.data_list.size(), 1u);
         // The id is learned from the list, and the edit, read, default, delivery and delete steps
         // all depend on it. With an empty list it stays 0 and the first element is not touched.
         if (!sent.reply.data.data_list.empty()) addressId = sent.reply.data.data_list[0].id;
         // SetDefaultAddress has not run yet, so an account's first address becomes the default by
         // itself.
         EXPECT_TRUE(!sent.reply.data.data_list.empty() && sent.reply.data.data_list[0].is_default);
         return code(sent);
       }},
      {"EditAddress",
       [&] { return code(send<EditAddressRequest>(addressId, 310100, text("上海市"), text("某路2号"), text("李"), text(phone2))); }},
      {"GetAddress",
       [&] {
         auto sent = send<GetAddressRequest>(addressId);
         // The address was created with "王" as contact; "李" shows that the edit was stored.
         EXPECT_EQ(sent.reply.data.contact_name, "李");
         return code(sent);
       }},
      {"SetDefaultAddress", [&] { return code(send<SetDefaultAddressRequest>(addressId)); }},
      {"RecieveMyGifts", [&] { return code(send<RecieveMyGiftsRequest>(addressId, text("某路2号"), text("李"), text(phone2))); }},
      {"GetGiftRecievedList",
       [&] {
         auto sent = send<GetGiftRecievedListRequest>();
         // RecieveMyGifts moved the gift: it now counts as one delivery and is gone from the
         // collection, which held one entry before.
         EXPECT_EQ(sent.reply.data.count, 1);
         EXPECT_TRUE(send<GetMyGiftsRequest>().reply.data.data_list.empty()) << "sent home";
         return code(sent);
       }},
      {"DeleteAddress",
       [&] {
         // The reply is kept before the address is looked up again, so the step returns the
         // deletion's code and not the 40401 of the lookup. Steps that need the address have to
         // stand before this one.
         auto sent = send<DeleteAddressRequest>(addressId);
         EXPECT_EQ(send<GetAddressRequest>(addressId).reply.code, 40401);
         return code(sent);
       }},
      {"GetCity",
       [&] {
         auto sent = send<GetCityRequest>();
         EXPECT_EQ(sent.reply.data.data_list.size(), 8u);
         return code(sent);
       }},
      {"GetAwards", [&] { return code(send<GetAwardsRequest>()); }},
      {"GetMessage",
       [&] {
         // A page size of 1 and page 2: the reply holds one message, the second, whose id is 2.
         auto sent = send<GetMessageRequest>(1, 2);
         EXPECT_EQ(sent.reply.data.data_list.size(), 1u);
         EXPECT_TRUE(!sent.reply.data.data_list.empty() && sent.reply.data.data_list[0].id == 2);
         return code(sent);
       }},
      {"GetRank",
       [&] {
         auto sent = send<GetRankRequest>(0, 10);
         // Order matters in this comparison: the values run from the highest down to the lowest.
         EXPECT_EQ(sent.reply.data, (std::vector<int>{120, 95, 60, 30}));
         return code(sent);
       }},
      {"GetRankSetting", [&] { return code(send<GetRankSettingRequest>()); }},
      {"GetTurntable",
       [&] {
         auto sent = send<GetTurntableRequest>(3);
         EXPECT_EQ(sent.reply.data.count, 3);
         return code(sent);
       }},
      {"RefreshToken",
       [&] {
         // The refresh token is read when the step runs, so it is the one the game holds at that
         // moment.
         auto sent = send<RefreshTokenRequest>(TokenMgr::Instance().refresh_token);
         secrets.push_back(sent.reply.data.access_token);
         secrets.push_back(sent.reply.data.refresh_token);
         return code(sent);
       }},
  };
  // Guards the table itself: a step dropped by accident would otherwise go unnoticed. Adding or
  // removing a step means changing this number.
  EXPECT_EQ(steps.size(), 43u);
  // A failed step does not stop the loop, so the first name reported is the one to look at; later
  // failures may only follow from it.
  for (const Step& step : steps) EXPECT_EQ(step.run(), 200) << step.name;
}

// No login happens here, and the requests go straight to the HTTP client instead of through the
// game's request classes, which leaves the test in control of the Authorization header.
TEST_F(DevServerEndpointsTest, EveryEndpointWithABearerRefusesNoToken) {
  startServer();
  // Method and path are tested as a pair, since one path serves several methods. The queries are
  // filled in, and address 1 does not exist on this new backend, so a 401 shows that the token is
  // checked before the address is looked up.
  const std::pair<const char*, const char*> endpoints[] = {
      {"POST", "/api/v1/user/bind_wx"},      {"PUT", "/api/v1/user/phone"},           {"GET", "/api/v1/user/info"},
      {"PUT", "/api/v1/user/info"},          {"PUT", "/api/v1/user/diamond_gold"},    {"GET", "/api/v1/course_progress?grade=1"},
      {"POST", "/api/v1/course_progress"},   {"GET", "/api/v1/course_score?grade=1&card=1"},
      {"POST", "/api/v1/course_score"},      {"GET", "/api/v1/course_order"},         {"GET", "/api/v1/course_price"},
      {"POST", "/api/v1/course_order"},      {"POST", "/api/v1/pay/order"},           {"GET", "/api/v1/gift_unit?grade=1&unit=1"},
      {"POST", "/api/v1/gift_winning"},      {"POST", "/api/v1/gift_confirm"},        {"GET", "/api/v1/gift_collection"},
      {"POST", "/api/v1/gift_receive"},      {"GET", "/api/v1/gift_receive"},         {"POST", "/api/v1/address"},
      {"GET", "/api/v1/address"},            {"GET", "/api/v1/address/1"},            {"PUT", "/api/v1/address/1"},
      {"DELETE", "/api/v1/address/1"},       {"PUT", "/api/v1/address/1/default"},    {"GET", "/api/v1/region/city"},
      {"GET", "/api/v1/msg?page_size=1&page=1"}, {"GET", "/api/v1/statistics?grade=1&region_id=0"},
      {"GET", "/api/v1/rank_setting"},       {"GET", "/api/v1/gift_turntable?number=1"},
  };
  int answered = 0;
  // Replies are stored in the order they arrive, which need not be the order of the table, so each
  // status is kept with its name.
  std::vector<std::pair<std::string, int>> statuses;
  for (const auto& [method, path] : endpoints) {
    net::HttpRequest request;
    request.method = method;
    request.url = server->baseUrl() + path;
    // The header is present with its scheme but nothing after it: the case tested is an empty
    // token, not an absent header.
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer "}};
    // POST and PUT get an empty JSON object, which parses but has no fields; the expected answer
    // is still 401 and not a complaint about missing values.
    if (std::string(method) != "GET" && std::string(method) != "DELETE") request.body = "{}";
    // send returns before the reply is there, so the name is built and stored in the callback
    // itself; the loop's method and path are gone by the time it runs.
    net::HttpClient::instance().send(request, [&, name = std::string(method) + " " + path](const net::HttpResponse& r) {
      statuses.emplace_back(name, r.status);
      ++answered;
    });
  }
  // Asserted, because with replies still outstanding the loop below would check only part of the
  // table and could pass.
  ASSERT_TRUE(eng().runUntil([&] { return answered == int(std::size(endpoints)); }));
  // This is the HTTP status of the response, unlike the codes such as 40401 elsewhere in these
  // tests, which are read from the reply's body.
  for (const auto& [name, status] : statuses) EXPECT_EQ(status, 401) << name;
}

}  // namespace
