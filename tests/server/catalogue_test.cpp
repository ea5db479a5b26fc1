// The server endpoints: what each request puts on the wire (method, path
// and query, headers, body) and how each reply is read into its record.

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "framework/utils/JsonRecordReader.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/RefreshTokenRequest.h"
#include "server/api/TokenMgr.h"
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
#include "server/api/catalogue/GetSmsCodeRequest.h"
#include "server/api/catalogue/GetTurntableRequest.h"
#include "server/api/catalogue/GetVersionRequest.h"
#include "server/api/catalogue/LoginWithPhoneRequest.h"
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
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
using namespace Vesk::API;

// The reply record a request is read into: the T of its ServerApiRequest<T>.
template <class T>
T replyOf(const ServerApiRequest<T>*);
// The call sits inside decltype and is never run, so replyOf needs no body and the null pointer is
// harmless. Passing a Request* lets the compiler convert it to its ServerApiRequest<T> base and
// deduce T from that, so the tables never have to name the reply class beside the request.
template <class Request>
using ReplyOf = decltype(replyOf(static_cast<Request*>(nullptr)));

// Progress and score updates share one record, so code that handles the reply of either can read
// the same fields. The UpdateCourseProgress row of kRead relies on this when its check takes an
// UpdateCourseScoreResponse.
static_assert(std::is_same_v<ReplyOf<UpdateCourseProgressRequest>, UpdateCourseScoreResponse>,
              "a progress update is answered like a score update");
static_assert(std::is_base_of_v<ServerApiResponse, UpdateCourseProgressesponse>);

// ---------------------------------------------------------------------------
// What goes out

struct Events {
  // The handlers made by sends() hold a reference to these counters, so an Events object has to
  // stay alive until its request has reported. The sending test waits for the sum of both to rise
  // above zero.
  int successes = 0;
  int failures = 0;
};

/// Builds the request with these arguments, subscribes to both events and connects it.
using Sender = std::function<void(Events&)>;

// Arguments are taken by value, so string literals arrive as pointers to static text and
// std::nullopt keeps its own type until the request's constructor turns it into an empty optional.
// Nothing is converted here, which means that a row with the wrong kind or number of arguments
// does not compile.
template <class Request, class... Args>
Sender sends(Args... args) {
  // The closure copies the arguments and builds a new request at each call. That is what lets the
  // same table row be sent twice, once for each token, without state left over from the first
  // time.
  return [=](Events& events) {
    using Reply = ReplyOf<Request>;
    // The closure drops its own pointer when it returns, while the reply arrives later as the
    // engine runs. From then on the request's lifetime rests on whatever Connect() has set up, not
    // on this test.
    auto request = std::make_shared<Request>(args...);
    // Both handlers are added before Connect(), so an outcome reported straight away is still
    // counted. The reply's content is ignored here because the kRead table checks it separately.
    request->OnConnectSuccessed.add(core::Handler<const Reply&>([&events](const Reply&) { ++events.successes; }));
    request->OnConnectFailed.add(
        core::Handler<int, const std::string&>([&events](int, const std::string&) { ++events.failures; }));
    // Connect() comes last, since it starts the exchange with the arguments and handlers already
    // in place.
    request->Connect();
  };
}

// One row holds a request and the exact traffic it must cause. The fields are filled by position,
// so a new field in the middle shifts the values of every row.
struct Sent {
  const char* name;
  // Holding a function rather than a request means that building the table creates no request.
  // Requests come into being only when the test calls this, after the fixture has set the base
  // address and the test has stored a token.
  Sender send;
  const char* method;
  // The path excludes the query but includes any argument that is part of it, as in
  // "/api/v1/address/7" for the address with id 7.
  const char* path;
  // The text is written without the question mark, so GetCourseProgressRequest(3) expects
  // "grade=3".
  const char* query;                  // "" when none
  bool bearer;                        // carries "Authorization: Bearer <token>"
  std::optional<std::string> body;    // none: no body and no Content-Length
};

// Constructor order and wire order differ in places, so the rows use distinct values to expose a
// swap: UpdateUserDiamondRequest(5, 1) sends diamond 1 and gold 5, and GetRankRequest(0, 2) sends
// grade=2&region_id=0. An empty optional is written as null and its key stays in the body. Some
// requests add a constant of their own, such as card 0 when refreshing a token, or pay_type 1 and
// 2 for the two payments that share one path. Several rows also share a method and path and differ
// only in the body.
const Sent kSent[] = {
    // account and user
    {"GetSmsCode", sends<GetSmsCodeRequest>(3, "13800001111"), "POST", "/common/sms/send", "", false,
     R"({"action":3,"phone":"13800001111"})"},
    {"LoginWithPhone", sends<LoginWithPhoneRequest>("13800001111", "4321"), "POST", "/api/v1/verify_code/auth", "",
     false, R"({"phone":"13800001111","code":"4321"})"},
    {"Register", sends<RegisterRequest>("13800001111", "4321"), "POST", "/api/v1/register", "", true,
     R"({"phone":"13800001111","code":"4321"})"},
    {"RefreshToken", sends<RefreshTokenRequest>("refresh-9"), "POST", "/api/v1/refresh_token/auth", "", true,
     R"({"refresh_token":"refresh-9","card":0})"},
    {"LoginWithWX", sends<LoginWithWXRequest>("wx-auth"), "POST", "/api/v1/wx/auth", "", false,
     R"({"code":"wx-auth"})"},
    {"BindPhone", sends<BindPhoneRequest>("open-7", "13800001111", "4321"), "POST",
     "/api/v1/third_user/account/bind", "", false, R"({"open_id":"open-7","phone":"13800001111","code":"4321"})"},
    {"BindWX", sends<BindWXRequest>("wx-auth"), "POST", "/api/v1/user/bind_wx", "", true, R"({"code":"wx-auth"})"},
    {"UpdatePhoneNumber", sends<UpdatePhoneNumberRequest>("13900002222", "8765"), "PUT", "/api/v1/user/phone", "",
     true, R"({"phone":"13900002222","code":"8765"})"},
    {"GetUserInfo", sends<GetUserInfoRequest>(), "GET", "/api/v1/user/info", "", true, std::nullopt},
    {"UpdateUserInfo", sends<UpdateUserInfoRequest>(1, std::nullopt, "Lily", 310100, std::nullopt, 2), "PUT",
     "/api/v1/user/info", "", true,
     R"({"sex":1,"head_md5":null,"username":"Lily","region_id":310100,"school":null,"grade":2})"},
    {"UpdateUserAvatar", sends<UpdateUserAvatarRequest>("g3"), "PUT", "/api/v1/user/info", "", true,
     R"({"head_md5":"g3"})"},
    {"UpdateUserGrade", sends<UpdateUserGradeRequest>(2), "PUT", "/api/v1/user/info", "", true, R"({"grade":2})"},
    {"UpdateUserNickname", sends<UpdateUserNicknameRequest>("小明"), "PUT", "/api/v1/user/info", "", true,
     R"({"username":"小明"})"},
    {"UpdateUserSchool", sends<UpdateUserSchoolRequest>(std::nullopt), "PUT", "/api/v1/user/info", "", true,
     R"({"school":null})"},
    {"UpdateUserDiamond", sends<UpdateUserDiamondRequest>(5, 1), "PUT", "/api/v1/user/diamond_gold", "", true,
     R"({"diamond":1,"gold":5})"},
    // course progress, scores, orders and payment
    {"GetCourseProgress", sends<GetCourseProgressRequest>(3), "GET", "/api/v1/course_progress", "grade=3", true,
     std::nullopt},
    {"UpdateCourseProgress", sends<UpdateCourseProgressRequest>(2, 14), "POST", "/api/v1/course_progress", "", true,
     R"({"grade":2,"card":14})"},
    {"GetCourseScore", sends<GetCourseScoreRequest>(1, 12), "GET", "/api/v1/course_score", "grade=1&card=12", true,
     std::nullopt},
    {"UpdateCourseScore", sends<UpdateCourseScoreRequest>(2, 14, 3), "POST", "/api/v1/course_score", "", true,
     R"({"grade":2,"card":14,"star":3})"},
    {"GetCourseOrder", sends<GetCourseOrderRequest>(), "GET", "/api/v1/course_order", "", true, std::nullopt},
    {"GetCourseSKU", sends<GetCourseSKURequest>(), "GET", "/api/v1/course_price", "", true, std::nullopt},
    {"UpdateCourseOrder", sends<UpdateCourseOrderRequest>(2, 5, std::nullopt), "POST", "/api/v1/course_order", "",
     true, R"({"grade":2,"unit":5,"remark":null})"},
    {"UpdatePayWithWX", sends<UpdatePayWithWXRequest>(57), "POST", "/api/v1/pay/order", "", true,
     R"({"pay_type":1,"order_id":57})"},
    {"UpdatePayWithAli", sends<UpdatePayWithAliRequest>(57), "POST", "/api/v1/pay/order", "", true,
     R"({"pay_type":2,"order_id":57})"},
    // gifts, addresses, regions, messages, ranking, prize wheel and version
    {"GetGifts", sends<GetGiftsRequest>(2, 4), "GET", "/api/v1/gift_unit", "grade=2&unit=4", true, std::nullopt},
    {"GetRandomGift", sends<GetRandomGiftRequest>(2, 4, "Phonics"), "POST", "/api/v1/gift_winning", "", true,
     R"({"grade":2,"unit":4,"course":"Phonics"})"},
    {"ConfirmGift", sends<ConfirmGiftRequest>(2, 4, "商城兑换", 31, "Panda", "a1b2"), "POST", "/api/v1/gift_confirm",
     "", true, R"({"grade":2,"unit":4,"course":"商城兑换","gift_id":31,"gift_name":"Panda","gift_md5":"a1b2"})"},
    {"GetMyGifts", sends<GetMyGiftsRequest>(), "GET", "/api/v1/gift_collection", "", true, std::nullopt},
    {"RecieveMyGifts", sends<RecieveMyGiftsRequest>(7, "1 Main St", "Mum", "13800001111"), "POST",
     "/api/v1/gift_receive", "", true,
     R"({"address_id":7,"detail_address":"1 Main St","contact_name":"Mum","phone_number":"13800001111"})"},
    {"GetGiftRecievedList", sends<GetGiftRecievedListRequest>(), "GET", "/api/v1/gift_receive", "", true,
     std::nullopt},
    {"CreateNewAddress", sends<CreateNewAddressRequest>(310100, "Shanghai", "1 Main St", "Mum", "13800001111"),
     "POST", "/api/v1/address", "", true,
     R"({"detail_address":"1 Main St","phone_number":"13800001111","contact_name":"Mum","region_id":310100,)"
     R"("region_address":"Shanghai"})"},
    {"GetAllAddresses", sends<GetAllAddressesRequest>(), "GET", "/api/v1/address", "", true, std::nullopt},
    {"GetAddress", sends<GetAddressRequest>(7), "GET", "/api/v1/address/7", "", true, std::nullopt},
    {"EditAddress", sends<EditAddressRequest>(7, 110100, "Beijing", "2 Side St", "Dad", std::nullopt), "PUT",
     "/api/v1/address/7", "", true,
     R"({"detail_address":"2 Side St","phone_number":null,"contact_name":"Dad","region_id":110100,)"
     R"("region_address":"Beijing"})"},
    {"DeleteAddress", sends<DeleteAddressRequest>(7), "DELETE", "/api/v1/address/7", "", true, std::nullopt},
    {"SetDefaultAddress", sends<SetDefaultAddressRequest>(7), "PUT", "/api/v1/address/7/default", "", true,
     std::nullopt},
    {"GetCity", sends<GetCityRequest>(), "GET", "/api/v1/region/city", "", true, std::nullopt},
    {"GetAwards", sends<GetAwardsRequest>(), "GET", "/api/v1/region/city", "", true, std::nullopt},
    {"GetMessage", sends<GetMessageRequest>(20, 1), "GET", "/api/v1/msg", "page_size=20&page=1", true, std::nullopt},
    {"GetRank", sends<GetRankRequest>(0, 2), "GET", "/api/v1/statistics", "grade=2&region_id=0", true, std::nullopt},
    {"GetRankSetting", sends<GetRankSettingRequest>(), "GET", "/api/v1/rank_setting", "", true, std::nullopt},
    {"GetTurntable", sends<GetTurntableRequest>(3), "GET", "/api/v1/gift_turntable", "number=3", true, std::nullopt},
    {"GetVersion", sends<GetVersionRequest>(), "GET", "/api/v1/app/version/latest", "", false, std::nullopt},
};

// GoogleTest builds a fresh fixture for each test, so every test here gets its own server and its
// own log of requests.
class CatalogueTest : public EngineTest {
 protected:
  // The base set-up runs first, so the engine's own preparation is finished before this class
  // changes the configuration.
  void SetUp() override {
    EngineTest::SetUp();
    // Requests carry only relative paths; this call points them at the loopback server. It has to
    // come before the first Connect(), or the traffic would go to whatever address was configured
    // earlier.
    AppConfig::Configure(server.baseUrl(), "", "");
  }

  // As a member, the server is constructed before SetUp() runs, so its address can be asked for
  // there. It is destroyed after TearDown() but before the EngineTest part of the fixture.
  LoopbackServer server;
};

// Each row is sent through the real request path to a local server, and the test then compares
// what that server recorded. With two tokens and 43 rows, a full run makes 86 exchanges, one after
// another.
TEST_F(CatalogueTest, EveryEndpointGoesOutWithItsMethodPathHeadersAndBody) {
  // The count is checked at compile time, so a row cannot be lost or added unnoticed. Whoever adds
  // an endpoint has to raise the number together with the table.
  static_assert(std::size(kSent) == 43);
  // A stored token, then none: the header still goes out, as "Bearer " with
  // nothing after it (a server reads the value without the trailing blank).
  for (const std::string token : {"tok-42.x", ""}) {
    // The token lives in a singleton shared by all requests. It is stored before the row's request
    // is even constructed, so it makes no difference whether a request reads it early or late.
    TokenMgr::Instance().access_token = token;
    for (const auto& row : kSent) {
      // The trace names both the row and the token, because the same row runs twice and a failure
      // may belong to only one of the passes.
      SCOPED_TRACE(std::string(row.name) + " with token \"" + token + "\"");
      // The reply is tied to the method and path alone, so a request sent elsewhere does not get
      // this answer. It carries no "data", which means that a success also shows the record of
      // this endpoint can be read when "data" is absent.
      server.reply(row.method, row.path, 200, R"({"code":200,"msg":"ok"})");
      // The server's log grows over the whole test, so the count is taken before sending to tell
      // this row's traffic from that of earlier rows.
      const auto before = server.requests().size();
      // The counters belong to a single row. They stay in scope until the end of the loop body,
      // which covers the wait during which the handlers write to them.
      Events events;
      row.send(events);
      // The engine has to be run for the exchange to make progress. Either outcome ends the wait,
      // so a failed request is reported by the next check at once instead of using up the time
      // limit. If neither comes, the test stops here, as there may be nothing recorded to inspect.
      ASSERT_TRUE(eng().runUntil([&] { return events.successes + events.failures > 0; }, 100000, 10s));
      EXPECT_EQ(events.successes, 1) << "answered at its method and path";
      // Plain auto makes a copy, so the reference taken from it below stays valid whatever the
      // server records afterwards.
      const auto all = server.requests();
      // Exactly one request may have been added; a repeated attempt would make it two. The check
      // also has to stop the test on failure, because back() on an empty list is undefined.
      ASSERT_EQ(all.size(), before + 1);
      const auto& seen = all.back();
      EXPECT_EQ(seen.method, row.method);
      EXPECT_EQ(seen.path, row.path);
      // The query is compared as text, so the order of its parameters counts: "card=12&grade=1"
      // would fail where "grade=1&card=12" is expected.
      EXPECT_EQ(seen.query, row.query);
      if (row.bearer) {
        // The fallback "none" makes a missing header show up as such in the failure message,
        // distinct from one with an empty value. The first pass expects "Bearer tok-42.x", the
        // second just "Bearer".
        EXPECT_EQ(seen.header("Authorization").value_or("none"), token.empty() ? "Bearer" : "Bearer " + token);
      } else {
        // The first pass runs with a token stored, so the header's absence here must come from the
        // endpoint itself and not from the lack of a token. This holds for the SMS code, both
        // logins, the phone binding and the version query. Registration is not among them: its row
        // expects the header.
        EXPECT_FALSE(seen.header("Authorization").has_value()) << "sent before a login";
      }
      // These four headers are the same for every row, including GET and DELETE requests that have
      // no body to describe.
      EXPECT_EQ(seen.header("Content-Type").value_or(""), "application/json");
      EXPECT_EQ(seen.header("Accept").value_or(""), "*/*");
      EXPECT_EQ(seen.header("User-Agent").value_or(""), "android");
      // The client asks for the connection to be closed after the reply, so no row can depend on a
      // connection left open by the one before.
      EXPECT_EQ(seen.header("Connection").value_or(""), "close");
      if (row.body) {
        // Bodies are compared as text, not as parsed JSON, so key order, spacing and explicit
        // nulls are all part of what is checked. Reordering the fields of a request record changes
        // its output and fails here.
        EXPECT_EQ(seen.body, *row.body);
        // The length counts bytes, not characters. {"grade":2} gives 11, while {"username":"小明"}
        // gives 21 for 17 characters, since each of the two Chinese characters takes three bytes
        // in UTF-8.
        EXPECT_EQ(seen.header("Content-Length").value_or(""), std::to_string(row.body->size()));
      } else {
        EXPECT_EQ(seen.body, "");
        // An empty body could still be announced with a length of 0, so the header itself must be
        // absent. This matters most for SetDefaultAddress, a PUT that carries everything in its
        // path.
        EXPECT_FALSE(seen.hasContentLength);
        // Without this check a chunked transfer with no content would pass, as it also has an
        // empty body and no Content-Length.
        EXPECT_FALSE(seen.header("Transfer-Encoding").has_value());
      }
    }
  }
}

// The URL is asked for directly and nothing is sent. Each case changes a public field after
// construction, so a URL that was formatted once in the constructor would show the old value.
TEST_F(CatalogueTest, URLArgumentsAreTheRequestsOwnFieldsAtSendingTime) {
  // Requests keep URL arguments in fields and format them when an attempt is built.
  GetRankRequest rank(310100, 5);
  // A negative grade must keep its sign in the query. The constructor takes the region first and
  // the grade second, whereas the URL writes the grade first.
  rank.grade = -1;
  EXPECT_EQ(rank.RelativeUrl(), "/api/v1/statistics?grade=-1&region_id=310100");
  EditAddressRequest edit(7, 1, "a", "b", "c", "d");
  // This is the largest 32-bit int; it must appear in the path with all ten digits and without
  // separators.
  edit.id = 2147483647;
  EXPECT_EQ(edit.RelativeUrl(), "/api/v1/address/2147483647");
  GetTurntableRequest wheel(3);
  // The constructor's 3 must be gone completely, leaving number=12.
  wheel.number = 12;
  EXPECT_EQ(wheel.RelativeUrl(), "/api/v1/gift_turntable?number=12");
}

// ---------------------------------------------------------------------------
// What comes back

/// Reads a reply text into the reply record of Request, as the request does, and checks it.
using Reader = std::function<void()>;

// Request serves only to find the reply class. No request object is built and nothing is sent, so
// these rows need neither the engine nor a server.
template <class Request, class Check>
Reader reads(std::string reply, Check check) {
  // The closure owns the reply text, since the table is built long before the test runs and the
  // argument is gone by then.
  return [reply = std::move(reply), check] {
    using Reply = ReplyOf<Request>;
    // The optional lets the record outlive the try block without being constructed first. The
    // check can then run outside the block, so an exception thrown by a check is not mistaken for
    // a reply that could not be read.
    std::optional<Reply> read;
    try {
      // Failure is signalled by an exception, not by a return value, so whatever comes back
      // without one is a complete record.
      read = JsonRecordReader::FromText<Reply>(reply);
    } catch (const std::exception& e) {
      // This records the failure without ending the test. The return after it keeps the check from
      // dereferencing an empty optional, and the remaining rows still run.
      ADD_FAILURE() << "not read: " << e.what();
      return;
    }
    // The check names the reply class it expects: a request answered by
    // another class does not compile.
    check(*read);
  };
}

struct Read {
  // The name appears only in failure messages. An endpoint with more than one kind of reply has
  // several rows, told apart by a suffix such as "refused", "bound" or "empty".
  const char* name;
  Reader read;
};

// Three rules of the reader recur in these rows. A key the record does not know, such as "trace"
// or "vip", is skipped. A null leaves the field at its default: an empty text, 0, false or an
// empty list. A key that is absent does the same. The replies therefore mix in extra keys, nulls
// and gaps on purpose, and each check looks at the fields they touch.
const Read kRead[] = {
    // account and user
    {"GetSmsCode", reads<GetSmsCodeRequest>(R"({"code":200,"msg":"sent","data":null,"trace":"t1"})",
                                            [](const GetSmsCodeResponse& r) {
                                              EXPECT_EQ(r.code, 200);
                                              EXPECT_EQ(r.msg, "sent");
                                              // Success is judged from the code in the reply, here
                                              // 200. The UpdateUserAvatar row shows the opposite
                                              // answer for 500.
                                              EXPECT_TRUE(r.isSuccessed());
                                            })},
    {"LoginWithPhone",
     reads<LoginWithPhoneRequest>(
         R"({"code":200,"msg":"ok","data":{"refresh_token":"r1","access_token":"a1","refresh_expire_at":4102444800,)"
         R"("expire_at":1700003600,"scope":"app"}})",
         [](const LoginWithPhoneResponse& r) {
           EXPECT_EQ(r.data.refresh_token, "r1");
           EXPECT_EQ(r.data.access_token, "a1");
           // The value is above 2147483647, the largest 32-bit signed number, so the field has to
           // be wider than that. The other expiry, 1700003600, would fit and could not show the
           // difference.
           EXPECT_EQ(r.data.refresh_expire_at, 4102444800) << "an expiry past 2038 is read";
           EXPECT_EQ(r.data.expire_at, 1700003600);
         })},
    {"LoginWithPhone refused", reads<LoginWithPhoneRequest>(R"({"code":40003,"msg":"expired","data":null})",
                                                            [](const LoginWithPhoneResponse& r) {
                                                              EXPECT_EQ(r.code, 40003);
                                                              // A refusal is still a readable reply. With "data"
                                                              // null the nested record exists with its defaults,
                                                              // so a caller can touch r.data without a check but
                                                              // has to look at the code to know that the empty
                                                              // token means nothing.
                                                              EXPECT_EQ(r.data.access_token, "");
                                                              EXPECT_EQ(r.data.expire_at, 0);
                                                            })},
    {"Register", reads<RegisterRequest>(R"({"code":40002,"msg":"registered"})",
                                        [](const RegisterResponse& r) {
                                          // The reply has no "data" at all, and a code other than
                                          // 200 is kept as it came instead of being treated as a
                                          // reading error.
                                          EXPECT_EQ(r.code, 40002);
                                          EXPECT_EQ(r.msg, "registered");
                                        })},
    {"RefreshToken",
     reads<RefreshTokenRequest>(
         R"({"code":200,"msg":"ok","data":{"refresh_token":"r2","access_token":"a2","refresh_expire_at":1800000000,)"
         R"("expire_at":null}})",
         [](const RefreshTokenResponse& r) {
           EXPECT_EQ(r.data.refresh_token, "r2");
           EXPECT_EQ(r.data.access_token, "a2");
           EXPECT_EQ(r.data.refresh_expire_at, 1800000000);
           // One null inside an otherwise full record resets nothing else: the three fields before
           // it keep their values.
           EXPECT_EQ(r.data.expire_at, 0);
         })},
    {"LoginWithWX",
     reads<LoginWithWXRequest>(
         R"({"code":200,"msg":"ok","data":{"is_bind_account":false,"refresh_token":null,"access_token":null,)"
         R"("refresh_expire_at":0,"expire_at":0,"open_id":"open-7","nick_name":"小明",)"
         R"("head_url":"http://img.example/1.png","unionid":"u-1"}})",
         [](const LoginWithWXResponse& r) {
           // For an account that is not yet bound the tokens are null and the open_id is filled
           // in. That id has the form which the BindPhone row of kSent sends on as its first
           // argument.
           EXPECT_FALSE(r.data.is_bind_account);
           EXPECT_EQ(r.data.access_token, "");
           EXPECT_EQ(r.data.open_id, "open-7");
           EXPECT_EQ(r.data.nick_name, "小明");
           EXPECT_EQ(r.data.head_url, "http://img.example/1.png");
         })},
    {"LoginWithWX bound",
     reads<LoginWithWXRequest>(
         R"({"code":200,"data":{"is_bind_account":true,"refresh_token":"r3","access_token":"a3",)"
         R"("refresh_expire_at":4102444800,"expire_at":1700003600}})",
         [](const LoginWithWXResponse& r) {
           EXPECT_TRUE(r.data.is_bind_account);
           EXPECT_EQ(r.data.refresh_token, "r3");
           EXPECT_EQ(r.data.access_token, "a3");
           EXPECT_EQ(r.data.refresh_expire_at, 4102444800);
           EXPECT_EQ(r.data.expire_at, 1700003600);
           // In the bound case "open_id" and "msg" are left out instead of being null, and a
           // missing text reads as empty just the same.
           EXPECT_EQ(r.data.open_id, "");
         })},
    {"BindPhone",
     reads<BindPhoneRequest>(
         R"({"code":200,"msg":"ok","data":{"refresh_token":"r4","access_token":"a4","refresh_expire_at":1800000000,)"
         R"("expire_at":1700003600,"user_id":9}})",
         [](const BindPhoneResponse& r) {
           EXPECT_EQ(r.data.refresh_token, "r4");
           EXPECT_EQ(r.data.access_token, "a4");
           EXPECT_EQ(r.data.refresh_expire_at, 1800000000);
           EXPECT_EQ(r.data.expire_at, 1700003600);
         })},
    {"BindWX", reads<BindWXRequest>(R"({"code":200,"msg":"bound"})",
                                    [](const BindWXResponse& r) { EXPECT_EQ(r.msg, "bound"); })},
    {"UpdatePhoneNumber", reads<UpdatePhoneNumberRequest>(R"({"code":40003,"msg":null})",
                                                          [](const UpdatePhoneNumberResponse& r) {
                                                            EXPECT_EQ(r.code, 40003);
                                                            // The null is on the reply's own message here, so
                                                            // the defaults also apply to the outer fields shared
                                                            // by the replies, not only to those inside "data".
                                                            EXPECT_EQ(r.msg, "");
                                                          })},
    {"GetUserInfo",
     reads<GetUserInfoRequest>(
         R"({"code":200,"msg":"ok","data":{"id":9,"sex":2,"username":"Lily","head_md5":"g3","phone":"13800001111",)"
         R"("region_id":310100,"region_city":"Shanghai","region_province":"Shanghai","school":"Hill School",)"
         R"("grade":2,"wx_open_id":null,"wx_head_url":null,"wx_nickname":null,"star":40,"gold":105,"diamond":11,)"
         R"("course_list":[[1,2],[3,6]],"vip":true}})",
         [](const GetUserInfoResponse& r) {
           EXPECT_EQ(r.data.id, 9);
           EXPECT_EQ(r.data.sex, 2);
           EXPECT_EQ(r.data.username, "Lily");
           EXPECT_EQ(r.data.head_md5, "g3");
           EXPECT_EQ(r.data.phone, "13800001111");
           EXPECT_EQ(r.data.region_id, 310100);
           EXPECT_EQ(r.data.region_city, "Shanghai");
           EXPECT_EQ(r.data.region_province, "Shanghai");
           EXPECT_EQ(r.data.school, "Hill School");
           EXPECT_EQ(r.data.grade, 2);
           // The three null texts become empty strings, so an unlinked account is recognised by an
           // empty id and not by a missing one.
           EXPECT_EQ(r.data.wx_open_id, "");
           EXPECT_EQ(r.data.wx_nickname, "");
           EXPECT_EQ(r.data.star, 40);
           EXPECT_EQ(r.data.gold, 105);
           EXPECT_EQ(r.data.diamond, 11);
           // Lists may be nested, and both levels keep their order: two inner lists of two numbers
           // each. The "vip" key that follows them in the reply is unknown to this check and must
           // not disturb the reading.
           EXPECT_EQ(r.data.course_list, (std::vector<std::vector<int>>{{1, 2}, {3, 6}}));
         })},
    {"UpdateUserInfo", reads<UpdateUserInfoRequest>(R"({"code":200,"msg":"saved"})",
                                                    [](const UpdateUserInfoResponse& r) { EXPECT_EQ(r.code, 200); })},
    {"UpdateUserAvatar", reads<UpdateUserAvatarRequest>(
                             R"({"code":500,"msg":"busy"})", [](const UpdateUserAvatarResponse& r) {
                               EXPECT_EQ(r.code, 500);
                               // Reading and succeeding are separate matters: this reply is read
                               // without an error, and the code 500 alone makes it unsuccessful.
                               EXPECT_FALSE(r.isSuccessed());
                             })},
    {"UpdateUserGrade", reads<UpdateUserGradeRequest>(R"({"code":20001,"msg":"token"})",
                                                      [](const UpdateUserGradeResponse& r) {
                                                        // The code 20001 is the one this record reports as
                                                        // an invalid token.
                                                        EXPECT_TRUE(r.isTokenInvalid());
                                                      })},
    {"UpdateUserNickname", reads<UpdateUserNicknameRequest>(
                               R"({"code":200,"msg":"ok"})",
                               [](const UpdateUserNicknameResponse& r) { EXPECT_EQ(r.msg, "ok"); })},
    {"UpdateUserSchool", reads<UpdateUserSchoolRequest>(R"({"code":200,"msg":"ok"})",
                                                        [](const UpdateUserSchoolResponse& r) {
                                                          EXPECT_EQ(r.code, 200);
                                                        })},
    {"UpdateUserDiamond", reads<UpdateUserDiamondRequest>(R"({"code":200,"msg":"ok","data":{"gold":105,"diamond":11}})",
                                                          [](const UpdateUserDiamondResponse& r) {
                                                            EXPECT_EQ(r.data.gold, 105);
                                                            EXPECT_EQ(r.data.diamond, 11);
                                                          })},
    // course progress, scores, orders and payment
    {"GetCourseProgress",
     reads<GetCourseProgressRequest>(
         R"({"code":200,"msg":"ok","data":[{"id":1,"app_user_id":9,"grade":3,"card":1,"total_star":3},)"
         R"({"id":2,"app_user_id":9,"grade":3,"card":2,"total_star":null,"updated_at":"2024-03-01"}]})",
         [](const GetCourseProgressResponse& r) {
           // The size is asserted before any element is touched, as an index past the end is
           // undefined. ASSERT leaves only the enclosing lambda, which must return void for it to
           // compile, so the rows after this one still run.
           ASSERT_EQ(r.data.size(), 2u);
           EXPECT_EQ(r.data[0].id, 1);
           EXPECT_EQ(r.data[0].app_user_id, 9);
           EXPECT_EQ(r.data[0].grade, 3);
           EXPECT_EQ(r.data[0].card, 1);
           EXPECT_EQ(r.data[0].total_star, 3);
           EXPECT_EQ(r.data[1].card, 2);
           // Defaults apply to each element on its own: the null total of the second entry becomes
           // 0 while the first keeps its 3.
           EXPECT_EQ(r.data[1].total_star, 0);
         })},
    {"GetCourseProgress empty", reads<GetCourseProgressRequest>(R"({"code":200,"msg":"ok","data":null})",
                                                                [](const GetCourseProgressResponse& r) {
                                                                  // A null list becomes an empty one, so callers can
                                                                  // loop over it at once. A value of another shape is
                                                                  // not treated so gently: a record in the same place
                                                                  // makes the whole reply fail.
                                                                  EXPECT_TRUE(r.data.empty());
                                                                })},
    {"UpdateCourseProgress",
     reads<UpdateCourseProgressRequest>(
         R"({"code":200,"msg":"ok","data":{"id":5,"grade":2,"card":14,"total_star":0,"app_user_id":9}})",
         [](const UpdateCourseScoreResponse& r) {
           EXPECT_EQ(r.data.id, 5);
           EXPECT_EQ(r.data.grade, 2);
           EXPECT_EQ(r.data.card, 14);
           // Here the 0 is sent by the server, so it cannot be told apart from a default by its
           // value alone.
           EXPECT_EQ(r.data.total_star, 0);
           EXPECT_EQ(r.data.app_user_id, 9);
         })},
    {"GetCourseScore", reads<GetCourseScoreRequest>(R"({"code":200,"msg":"ok","data":{"star":2,"best":3}})",
                                                    [](const GetCourseScoreResponse& r) {
                                                      EXPECT_EQ(r.data.star, 2);
                                                    })},
    {"UpdateCourseScore",
     reads<UpdateCourseScoreRequest>(
         R"({"code":200,"msg":"ok","data":{"id":5,"grade":2,"card":14,"total_star":7,"app_user_id":null}})",
         [](const UpdateCourseScoreResponse& r) {
           EXPECT_EQ(r.data.id, 5);
           EXPECT_EQ(r.data.total_star, 7);
           // The null id turns into 0, and the total that precedes it in the reply is still 7.
           EXPECT_EQ(r.data.app_user_id, 0);
         })},
    {"GetCourseOrder",
     reads<GetCourseOrderRequest>(
         R"({"code":200,"msg":"ok","data":[{"id":57,"order_number":"20240301000057","source_price":19900,)"
         R"("deal_price":9900,"course":"Phonics","grade":2,"unit":5,"remark":null,"app_user_id":9,"head_md5":"g3",)"
         R"("phone":"13800001111","pay_type":1,"pay_status":2,"pay_des":"paid","created_at":"2024-03-01 10:00:00",)"
         R"("refund":false}]})",
         [](const GetCourseOrderResponse& r) {
           ASSERT_EQ(r.data.size(), 1u);
           const auto& o = r.data[0];
           EXPECT_EQ(o.id, 57);
           EXPECT_EQ(o.order_number, "20240301000057");
           // Both prices are read as whole numbers exactly as sent, with no conversion of units.
           EXPECT_EQ(o.source_price, 19900);
           EXPECT_EQ(o.deal_price, 9900);
           EXPECT_EQ(o.course, "Phonics");
           EXPECT_EQ(o.grade, 2);
           EXPECT_EQ(o.unit, 5);
           EXPECT_EQ(o.remark, "");
           EXPECT_EQ(o.app_user_id, 9);
           EXPECT_EQ(o.head_md5, "g3");
           EXPECT_EQ(o.phone, "13800001111");
           EXPECT_EQ(o.pay_type, 1);
           EXPECT_EQ(o.pay_status, 2);
           EXPECT_EQ(o.pay_des, "paid");
           EXPECT_EQ(o.created_at, "2024-03-01 10:00:00");
         })},
    {"GetCourseSKU",
     reads<GetCourseSKURequest>(
         R"({"code":200,"msg":"ok","data":[{"id":1,"source_price":19900,"activity_price":9900,"course":"Phonics",)"
         R"("grade":2,"unit":5,"remark":"spring","is_enable":true},{"id":2,"is_enable":null,"stock":3}]})",
         [](const GetCourseSKUResponse& r) {
           ASSERT_EQ(r.data.size(), 2u);
           EXPECT_EQ(r.data[0].id, 1);
           EXPECT_EQ(r.data[0].source_price, 19900);
           EXPECT_EQ(r.data[0].activity_price, 9900);
           EXPECT_EQ(r.data[0].course, "Phonics");
           EXPECT_EQ(r.data[0].grade, 2);
           EXPECT_EQ(r.data[0].unit, 5);
           EXPECT_EQ(r.data[0].remark, "spring");
           EXPECT_TRUE(r.data[0].is_enable);
           EXPECT_EQ(r.data[1].id, 2);
           // The second entry carries little more than its id. A null flag reads as false, so a
           // course without a clear answer counts as not enabled.
           EXPECT_FALSE(r.data[1].is_enable);
         })},
    {"UpdateCourseOrder", reads<UpdateCourseOrderRequest>(R"({"code":200,"msg":"ok","data":{"order_id":57}})",
                                                          [](const UpdateCourseOrderResponse& r) {
                                                            EXPECT_EQ(r.data.order_id, 57);
                                                          })},
    {"UpdatePayWithWX",
     reads<UpdatePayWithWXRequest>(
         R"({"code":200,"msg":"ok","data":{"appid":"wxapp","noncestr":"n0nce","package":"Sign=WXPay",)"
         R"("partnerid":"p1","paySign":"s1g","prepayid":"wx01","timestamp":"1700000000","signType":"MD5"}})",
         [](const UpdatePayWithWXResponse& r) {
           EXPECT_EQ(r.data.appid, "wxapp");
           EXPECT_EQ(r.data.noncestr, "n0nce");
           // The value contains an equals sign and must come through unaltered, as the text of the
           // JSON string is taken as it stands.
           EXPECT_EQ(r.data.package, "Sign=WXPay");
           EXPECT_EQ(r.data.partnerid, "p1");
           // Keys are matched with their exact spelling, and this one has a capital S while the
           // keys around it are all lower case. Renaming the field to match the others would leave
           // it empty.
           EXPECT_EQ(r.data.paySign, "s1g");
           EXPECT_EQ(r.data.prepayid, "wx01");
           // The reply has this in quotes, so it is read as text and not as a number, unlike the
           // expiry times in the login replies.
           EXPECT_EQ(r.data.timestamp, "1700000000");
         })},
    {"UpdatePayWithAli", reads<UpdatePayWithAliRequest>(
                             R"({"code":200,"msg":"ok","data":{"orderString":"app_id=1&biz_content=x"}})",
                             [](const UpdatePayWithAliResponse& r) {
                               // The separators of the order string stay inside one text; nothing
                               // splits it at the ampersand.
                               EXPECT_EQ(r.data.orderString, "app_id=1&biz_content=x");
                             })},
    // gifts, addresses, regions, messages, ranking, prize wheel and version
    {"GetGifts",
     reads<GetGiftsRequest>(
         R"({"code":200,"msg":"ok","data":{"data_list":[{"id":31,"name":"Panda","md5":"a1b2","cost_price":300},)"
         R"({"id":32,"name":"Kite","md5":null,"cost_price":120,"stock":4}],"count":2}})",
         [](const GetGiftsResponse& r) {
           ASSERT_EQ(r.data.data_list.size(), 2u);
           EXPECT_EQ(r.data.data_list[0].id, 31);
           EXPECT_EQ(r.data.data_list[0].name, "Panda");
           EXPECT_EQ(r.data.data_list[0].md5, "a1b2");
           EXPECT_EQ(r.data.data_list[0].cost_price, 300);
           // The null is in the second entry, whose unknown "stock" key follows it, so both rules
           // are met inside a list element.
           EXPECT_EQ(r.data.data_list[1].md5, "");
           EXPECT_EQ(r.data.count, 2);
         })},
    {"GetRandomGift", reads<GetRandomGiftRequest>(R"({"code":200,"msg":"ok","data":{"id":31,"name":"Panda","md5":"a1b2"}})",
                                                  [](const GetRandomGiftResponse& r) {
                                                    EXPECT_EQ(r.data.id, 31);
                                                    EXPECT_EQ(r.data.name, "Panda");
                                                    EXPECT_EQ(r.data.md5, "a1b2");
                                                  })},
    {"ConfirmGift", reads<ConfirmGiftRequest>(R"({"code":200,"msg":"ok"})",
                                              [](const ConfirmGiftResponse& r) { EXPECT_EQ(r.code, 200); })},
    {"GetMyGifts",
     reads<GetMyGiftsRequest>(
         R"({"code":200,"msg":"ok","data":{"data_list":[{"gift_id":31,"gift_count":2,"gift_name":"Panda",)"
         R"("gift_md5":"a1b2"}],"count":1}})",
         [](const GetMyGiftsResponse& r) {
           ASSERT_EQ(r.data.data_list.size(), 1u);
           EXPECT_EQ(r.data.data_list[0].gift_id, 31);
           EXPECT_EQ(r.data.data_list[0].gift_count, 2);
           EXPECT_EQ(r.data.data_list[0].gift_name, "Panda");
           EXPECT_EQ(r.data.data_list[0].gift_md5, "a1b2");
         })},
    {"RecieveMyGifts", reads<RecieveMyGiftsRequest>(R"({"code":200})",
                                                    [](const RecieveMyGiftsResponse& r) {
                                                      EXPECT_EQ(r.code, 200);
                                                      // This is the shortest reply in the table: a code
                                                      // and nothing else.
                                                      EXPECT_EQ(r.msg, "");
                                                    })},
    {"GetGiftRecievedList",
     reads<GetGiftRecievedListRequest>(
         R"({"code":200,"msg":"ok","data":{"data_list":[{"address_id":7,"detail_address":"1 Main St",)"
         R"("contact_name":"Mum","phone_number":"13800001111","remark":null,"gift_count":3,"collection_gift":[)"
         R"({"gift_id":31,"gift_count":2,"gift_name":"Panda","gift_md5":"a1b2"},)"
         R"({"gift_id":32,"gift_count":1,"gift_name":"Kite","gift_md5":"c3d4"}]}],"count":1}})",
         [](const GetGiftRecievedListResponse& r) {
           ASSERT_EQ(r.data.data_list.size(), 1u);
           const auto& sent = r.data.data_list[0];
           EXPECT_EQ(sent.address_id, 7);
           EXPECT_EQ(sent.detail_address, "1 Main St");
           EXPECT_EQ(sent.contact_name, "Mum");
           EXPECT_EQ(sent.phone_number, "13800001111");
           EXPECT_EQ(sent.remark, "");
           // The total of 3 is a number sent by the server and matches the two gifts below it, 2
           // and 1. The reader adds nothing up.
           EXPECT_EQ(sent.gift_count, 3);
           ASSERT_EQ(sent.collection_gift.size(), 2u);
           // The second gift is checked because a list inside a list element is the deepest
           // nesting here, and a reader that stopped after one inner record would still get the
           // first right.
           EXPECT_EQ(sent.collection_gift[1].gift_id, 32);
           EXPECT_EQ(sent.collection_gift[1].gift_md5, "c3d4");
           EXPECT_EQ(r.data.count, 1);
         })},
    {"CreateNewAddress", reads<CreateNewAddressRequest>(R"({"code":200,"msg":"ok","data":{"id":8}})",
                                                        [](const CreateNewAddressResponse& r) {
                                                          EXPECT_EQ(r.code, 200);
                                                        })},
    {"GetAllAddresses",
     reads<GetAllAddressesRequest>(
         R"({"code":200,"msg":"ok","data":{"data_list":[{"id":7,"detail_address":"1 Main St",)"
         R"("phone_number":"13800001111","contact_name":"Mum","region_id":310100,"region_address":"Shanghai",)"
         R"("is_default":true},{"id":8,"is_default":false,"zip":"200000"}]}})",
         [](const GetAllAddressesResponse& r) {
           ASSERT_EQ(r.data.data_list.size(), 2u);
           const auto& a = r.data.data_list[0];
           EXPECT_EQ(a.id, 7);
           EXPECT_EQ(a.detail_address, "1 Main St");
           EXPECT_EQ(a.phone_number, "13800001111");
           EXPECT_EQ(a.contact_name, "Mum");
           EXPECT_EQ(a.region_id, 310100);
           EXPECT_EQ(a.region_address, "Shanghai");
           EXPECT_TRUE(a.is_default);
           EXPECT_EQ(r.data.data_list[1].id, 8);
           // This entry has just an id, a flag and an unknown key, so its text fields are left to
           // their defaults. The false is sent explicitly, unlike the null flags of other rows.
           EXPECT_FALSE(r.data.data_list[1].is_default);
         })},
    {"GetAddress",
     reads<GetAddressRequest>(
         R"({"code":200,"msg":"ok","data":{"id":7,"detail_address":"1 Main St","phone_number":null,)"
         R"("contact_name":"Mum","region_id":310100,"region_address":"Shanghai","is_default":true}})",
         [](const GetAddressResponse& r) {
           EXPECT_EQ(r.data.id, 7);
           EXPECT_EQ(r.data.detail_address, "1 Main St");
           // The null sits between two filled texts, and both neighbours must keep their own
           // values.
           EXPECT_EQ(r.data.phone_number, "");
           EXPECT_EQ(r.data.contact_name, "Mum");
           EXPECT_EQ(r.data.region_id, 310100);
           EXPECT_EQ(r.data.region_address, "Shanghai");
           EXPECT_TRUE(r.data.is_default);
         })},
    {"EditAddress", reads<EditAddressRequest>(R"({"code":200,"msg":"ok"})",
                                              [](const EditAddressResponse& r) { EXPECT_EQ(r.code, 200); })},
    {"DeleteAddress", reads<DeleteAddressRequest>(R"({"code":200,"msg":"deleted"})",
                                                  [](const DeleteAddressResponse& r) { EXPECT_EQ(r.msg, "deleted"); })},
    {"SetDefaultAddress", reads<SetDefaultAddressRequest>(R"({"code":200,"msg":"ok"})",
                                                          [](const SetDefaultAddressResponse& r) {
                                                            EXPECT_EQ(r.code, 200);
                                                          })},
    {"GetCity",
     reads<GetCityRequest>(
         R"({"code":200,"msg":"ok","data":{"data_list":[{"id":310000,"region":"上海","city_code":"021","level":1,)"
         R"("parent_id":0,"parent_name":null,"mer_name":"中国,上海"},{"id":310100,"region":"上海市",)"
         R"("city_code":"021","level":2,"parent_id":310000,"parent_name":"上海","mer_name":"中国,上海,上海市",)"
         R"("pinyin":"shanghai"}]}})",
         [](const GetCityResponse& r) {
           ASSERT_EQ(r.data.data_list.size(), 2u);
           // A top-level region has no parent name, so null becomes an empty text while its
           // parent_id is a plain 0.
           EXPECT_EQ(r.data.data_list[0].parent_name, "");
           const auto& c = r.data.data_list[1];
           EXPECT_EQ(c.id, 310100);
           EXPECT_EQ(c.region, "上海市");
           EXPECT_EQ(c.city_code, "021");
           EXPECT_EQ(c.level, 2);
           // The parent's id, 310000, is the id of the first entry: regions come as a flat list
           // and are linked by number, not nested in each other.
           EXPECT_EQ(c.parent_id, 310000);
           EXPECT_EQ(c.parent_name, "上海");
           // The commas are part of a single text, so the value is not read as a list.
           EXPECT_EQ(c.mer_name, "中国,上海,上海市");
         })},
    {"GetAwards",
     reads<GetAwardsRequest>(
         R"({"code":200,"msg":"ok","data":{"data_list":[{"id":310100,"region":"上海市","city_code":"021",)"
         R"("level":2,"parent_id":310000,"parent_name":"上海","mer_name":null}]}})",
         [](const GetAwardsResponse& r) {
           // This endpoint shares its path with GetCity and its entries have the same keys, but
           // the reply is read into a class of its own. A change to one record does not carry over
           // to the other by itself.
           ASSERT_EQ(r.data.data_list.size(), 1u);
           EXPECT_EQ(r.data.data_list[0].id, 310100);
           EXPECT_EQ(r.data.data_list[0].region, "上海市");
           EXPECT_EQ(r.data.data_list[0].parent_id, 310000);
           EXPECT_EQ(r.data.data_list[0].mer_name, "");
         })},
    {"GetMessage",
     reads<GetMessageRequest>(
         R"({"code":200,"msg":"ok","data":{"data_list":[{"id":1,"news_id":4,"app_user_id":9,"title":"Hello",)"
         R"("content":"Welcome","is_read":true,"created_at":"2024-03-01 10:00:00"},{"id":2,"is_read":null}],)"
         R"("total":2}})",
         [](const GetMessageResponse& r) {
           ASSERT_EQ(r.data.data_list.size(), 2u);
           const auto& m = r.data.data_list[0];
           EXPECT_EQ(m.id, 1);
           EXPECT_EQ(m.news_id, 4);
           EXPECT_EQ(m.app_user_id, 9);
           EXPECT_EQ(m.title, "Hello");
           EXPECT_EQ(m.content, "Welcome");
           EXPECT_TRUE(m.is_read);
           EXPECT_EQ(m.created_at, "2024-03-01 10:00:00");
           // A null here reads as unread, the same outcome as an explicit false.
           EXPECT_FALSE(r.data.data_list[1].is_read);
         })},
    {"GetRank", reads<GetRankRequest>(R"({"code":200,"msg":"ok","data":[12,7,3.0]})",
                                      [](const GetRankResponse& r) {
                                        // A whole number written with a decimal point is accepted
                                        // as an int, so 3.0 becomes 3. A real fraction such as 1.5
                                        // is refused, as the test of wrong shapes shows.
                                        EXPECT_EQ(r.data, (std::vector<int>{12, 7, 3}));
                                      })},
    {"GetRankSetting",
     reads<GetRankSettingRequest>(
         R"({"code":200,"msg":"ok","data":[{"rank_name":"Bronze","star":10},{"rank_name":"Silver","star":30,)"
         R"("icon":"s.png"}]})",
         [](const GetRankSettingResponse& r) {
           ASSERT_EQ(r.data.size(), 2u);
           EXPECT_EQ(r.data[0].rank_name, "Bronze");
           EXPECT_EQ(r.data[0].star, 10);
           EXPECT_EQ(r.data[1].rank_name, "Silver");
           EXPECT_EQ(r.data[1].star, 30);
         })},
    {"GetTurntable",
     reads<GetTurntableRequest>(
         R"({"code":200,"msg":"ok","data":{"count":2,"data_list":[{"gift_type":1,"gift_id":31,"gift_md5":"a1b2",)"
         R"("gift_name":"Panda","count":1,"weights":10},{"gift_type":2,"gift_id":0,"gift_md5":null,)"
         R"("gift_name":"Gold","count":50,"weights":90}]}})",
         [](const GetTurntableResponse& r) {
           // This count belongs to the whole reply and equals the number of entries. Each entry
           // has a count of its own, 1 for the first, so the two must not be mixed up although
           // they share a name.
           EXPECT_EQ(r.data.count, 2);
           ASSERT_EQ(r.data.data_list.size(), 2u);
           const auto& a = r.data.data_list[0];
           EXPECT_EQ(a.gift_type, 1);
           EXPECT_EQ(a.gift_id, 31);
           EXPECT_EQ(a.gift_md5, "a1b2");
           EXPECT_EQ(a.gift_name, "Panda");
           EXPECT_EQ(a.count, 1);
           EXPECT_EQ(a.weights, 10);
           EXPECT_EQ(r.data.data_list[1].gift_md5, "");
           // The weights are taken over singly; the reader does not relate them to each other,
           // even though 10 and 90 happen to add up to 100.
           EXPECT_EQ(r.data.data_list[1].weights, 90);
         })},
    {"GetVersion",
     reads<GetVersionRequest>(
         R"({"code":200,"msg":"ok","data":{"created_at":"2024-03-01","updated_at":"2024-03-02","update_type":2,)"
         R"("change_log":"Faster maps","download_url":"https://dl.example/app.apk","version":1.25,"id":4,)"
         R"("platform":1,"msg":"new version","code":10400,"size":null}})",
         [](const GetVersionResponse& r) {
           EXPECT_EQ(r.code, 200);
           EXPECT_EQ(r.msg, "ok");
           // The data of this record is reached through a pointer-like member that may be empty,
           // unlike the other replies, where it is a plain member. It has to be tested before use,
           // and the assert stops the check before the first arrow.
           ASSERT_TRUE(r.data);
           EXPECT_EQ(r.data->created_at, "2024-03-01");
           EXPECT_EQ(r.data->updated_at, "2024-03-02");
           EXPECT_EQ(r.data->update_type, 2);
           EXPECT_EQ(r.data->change_log, "Faster maps");
           EXPECT_EQ(r.data->download_url, "https://dl.example/app.apk");
           // The version is a JSON number, not a text, and is held as a double. A value such as
           // 1.10 would thus be equal to 1.1.
           EXPECT_DOUBLE_EQ(r.data->version, 1.25);
           EXPECT_EQ(r.data->id, 4);
           EXPECT_EQ(r.data->platform, 1);
           EXPECT_EQ(r.data->msg, "new version");
           // The inner record repeats the names "msg" and "code" with other values, 10400 against
           // the outer 200. The checks on both levels show that neither overwrites the other.
           EXPECT_EQ(r.data->code, 10400);
         })},
};

// This is a plain TEST without the fixture, as reading a text into a record needs no engine.
TEST(CatalogueReplies, EveryReplyIsReadIntoItsRecord) {
  for (const auto& row : kRead) {
    SCOPED_TRACE(row.name);
    // A row that fails returns to this loop, so one run reports on all replies and the trace tells
    // which row each failure belongs to.
    row.read();
  }
}

// Each text is valid JSON, and only the kind of one value is wrong. Null is deliberately not among
// the cases, since it stands for a default and is accepted.
TEST(CatalogueReplies, DataOfTheWrongShapeFailsTheWholeReply) {
  // A reply that cannot be read becomes the request's failure (code 1), so
  // these must throw rather than hand a screen half a record.
  struct Case {
    const char* what;
    // The record that FromText returns is thrown away; only whether the call throws is of
    // interest.
    std::function<void()> read;
  } cases[] = {
      {"a record where a list belongs",
       [] { JsonRecordReader::FromText<GetCourseProgressResponse>(R"({"code":200,"data":{"id":1}})"); }},
      {"a list where a record belongs",
       [] { JsonRecordReader::FromText<GetGiftsResponse>(R"({"code":200,"data":[]})"); }},
      {"a text in a list of numbers", [] { JsonRecordReader::FromText<GetRankResponse>(R"({"code":200,"data":[1,"2"]})"); }},
      {"a number for a flag",
       [] { JsonRecordReader::FromText<GetAllAddressesResponse>(R"({"data":{"data_list":[{"is_default":1}]}})"); }},
      {"a fraction for a count",
       [] { JsonRecordReader::FromText<GetTurntableResponse>(R"({"data":{"count":1.5}})"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The exception type is part of the contract: one of an unrelated type would fail the test. In
    // the flag case the wrong value lies inside a list element, and it still has to bring down the
    // whole reply and not just that entry.
    EXPECT_THROW(c.read(), ValueFormatError);
  }
}

}  // namespace
