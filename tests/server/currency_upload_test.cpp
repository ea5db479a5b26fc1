// The currency uploads: one at a time in the order sent, each released by
// the reply or the failure of the one before (or by its silent end), a
// lost or timed-out upload never resent, a 401 resent after the refresh.
// Against a loopback server; the calendar clock is pinned for the tokens.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Dispatcher.h"
#include "platform/engine/WallClock.h"
#include "platform/gui/UIPackage.h"
#include "platform/net/HttpClient.h"
#include "server/api/AppConfig.h"
#include "server/api/TokenMgr.h"
#include "server/api/UpdateUserDiamondQueue.h"
#include "server/api/catalogue/UpdateUserDiamondRequest.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace std::chrono_literals;
using Vesk::API::UpdateUserDiamondQueue;
using Vesk::API::UpdateUserDiamondRequest;
using Vesk::API::UpdateUserDiamondResponse;

constexpr const char* kPath = "/api/v1/user/diamond_gold";
constexpr const char* kRefreshPath = "/api/v1/refresh_token/auth";
// Seconds since the epoch. SetUp pins the clock here, so kNow - 1 is an expiry one second in the
// past and kNow + 3600 one an hour ahead, whatever day the tests run.
constexpr std::int64_t kNow = 1710057600;
constexpr std::int64_t kYear2100 = 4102444800LL;

// Takes gold before diamond, as upload() does, while the request bodies list diamond first.
std::string totals(int gold, int diamond) {
  return R"({"code":200,"msg":"ok","data":{"gold":)" + std::to_string(gold) + R"(,"diamond":)" +
         std::to_string(diamond) + "}}";
}

// Counts rather than flags, so an outcome reported twice shows as 2. The -1 defaults tell "never
// set" apart from code 0, which a connection lost without an answer reports.
struct Outcome {
  int successes = 0;
  int failures = 0;
  int code = -1;
  int gold = -1;
  std::size_t sentBeforeReply = 0;   // uploads the server had seen when this one's outcome came
};

class CurrencyUploadTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first; the server address and the pinned clock must then be in
    // place before a test sends anything.
    EngineTest::SetUp();
    AppConfig::Configure(server.baseUrl(), "", "");
    engine::WallClock::pinNow(engine::UtcTime(std::chrono::seconds(kNow)));
    engine::WallClock::pinUtcOffset(8h);
  }

  /// An upload with handlers that note its outcome, handed to the queue.
  void upload(int gold, int diamond, Outcome& out) {
    // The handlers keep a reference to out, so the caller's Outcome must outlive the request. They
    // are added before Send because a request can fail inside that call, as it does without the
    // network.
    auto request = std::make_shared<UpdateUserDiamondRequest>(gold, diamond);
    request->OnConnectSuccessed.add(core::Handler<const UpdateUserDiamondResponse&>(
        [this, &out](const UpdateUserDiamondResponse& reply) {
          ++out.successes;
          out.gold = reply.data.gold;
          out.sentBeforeReply = server.requestCount(kPath);
        }));
    request->OnConnectFailed.add(core::Handler<int, const std::string&>([this, &out](int code, const std::string&) {
      ++out.failures;
      out.code = code;
      out.sentBeforeReply = server.requestCount(kPath);
    }));
    queue().Send(request);
  }

  static bool ended(const Outcome& out) { return out.successes + out.failures > 0; }

  UpdateUserDiamondQueue& queue() { return UpdateUserDiamondQueue::Instance(); }

  // Bodies in the order the server got them, uploads only: a token refresh goes to another path
  // and is left out.
  std::vector<std::string> bodies() {
    std::vector<std::string> out;
    for (const auto& r : server.requests())
      if (r.path == kPath) out.push_back(r.body);
    return out;
  }

  // A member of the fixture, so it is running before SetUp asks for its address, and each test
  // starts with an empty request log.
  LoopbackServer server;
};

TEST_F(CurrencyUploadTest, TwoUploadsInOneFrameGoOneAfterTheOther) {
  // The first reply is slow: sent side by side, the second would reach the server before it.
  server.replySequence("PUT", kPath,
                       {LoopbackServer::Reply(200, totals(100, 11), {}, 300ms), LoopbackServer::Reply(200, totals(105, 11))});
  Outcome first, second;
  upload(0, 1, first);
  upload(5, 0, second);
  // No frame has run yet: the first upload is in flight and counts as busy, not as waiting, so
  // only the second is in Waiting().
  EXPECT_TRUE(queue().Busy());
  EXPECT_EQ(queue().Waiting(), 1u);

  ASSERT_TRUE(eng().runUntil([&] { return ended(first) && ended(second); }, 100000, 20s));
  EXPECT_EQ(first.successes, 1);
  EXPECT_EQ(second.successes, 1);
  // Read inside the first reply's handler. With the reply held for 300 ms, a second upload sent
  // alongside would have made this 2.
  EXPECT_EQ(first.sentBeforeReply, 1u) << "the second upload waited for the first reply";
  EXPECT_EQ(second.sentBeforeReply, 2u);
  EXPECT_EQ(second.gold, 105) << "the last reply carries every upload";
  EXPECT_EQ(bodies(), (std::vector<std::string>{R"({"diamond":1,"gold":0})", R"({"diamond":0,"gold":5})"}));
  EXPECT_FALSE(queue().Busy());
  EXPECT_EQ(queue().Waiting(), 0u);
}

TEST_F(CurrencyUploadTest, ALostOrTimedOutUploadIsNeverResentAndTheNextGoes) {
  struct Case {
    const char* what;
    LoopbackServer::Reply reply;
    int code;
  };
  const std::vector<Case> cases = {
      {"no answer", LoopbackServer::Reply::dropped(), 0},
      {"HTTP 408", LoopbackServer::Reply(408), 408},
      {"HTTP 500", LoopbackServer::Reply(500), 500},
  };
  // The server's log runs on through the cases, so this is the number of uploads seen before the
  // current one: 0, then 2, then 4.
  std::size_t before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.replySequence("PUT", kPath, {c.reply, LoopbackServer::Reply(200, totals(5, 0))});
    Outcome lost, next;
    upload(0, 2, lost);
    upload(5, 0, next);
    ASSERT_TRUE(eng().runUntil([&] { return ended(lost) && ended(next); }, 100000, 20s));
    // The wait comes after both outcomes because a late resend would change neither; it would only
    // show as an extra body below.
    frames(300);   // ten seconds of game time: three retries, 2 s apart, would have gone out

    EXPECT_EQ(lost.failures, 1);
    EXPECT_EQ(lost.successes, 0);
    EXPECT_EQ(lost.code, c.code);
    EXPECT_EQ(next.successes, 1);
    EXPECT_EQ(next.sentBeforeReply, before + 2);
    const auto sent = bodies();
    ASSERT_EQ(sent.size(), before + 2) << "sent once each";
    EXPECT_EQ(sent[before], R"({"diamond":2,"gold":0})");
    EXPECT_EQ(sent[before + 1], R"({"diamond":0,"gold":5})");
    before = sent.size();
  }
}

TEST_F(CurrencyUploadTest, A401IsResentWithTheNewTokenBeforeTheNextUploadGoes) {
  // The access token has already expired by the pinned clock, while the refresh token still has an
  // hour, so a refresh is possible after the 401.
  TokenMgr::Instance().SetToken("old-access", kNow - 1, "old-refresh", kNow + 3600);
  server.replySequence("PUT", kPath,
                       {LoopbackServer::Reply(401), LoopbackServer::Reply(200, totals(0, 3)),
                        LoopbackServer::Reply(200, totals(5, 3))});
  server.reply("POST", kRefreshPath, 200,
               R"({"code":200,"msg":"m","data":{"refresh_token":"new-refresh","access_token":"new-access",)"
               R"("refresh_expire_at":)" + std::to_string(kYear2100) + R"(,"expire_at":)" + std::to_string(kYear2100) + "}}");
  Outcome refused, next;
  upload(0, 3, refused);
  upload(5, 0, next);
  ASSERT_TRUE(eng().runUntil([&] { return ended(refused) && ended(next); }, 100000, 20s));

  EXPECT_EQ(refused.successes, 1);
  // The refused upload itself and its resend make 2; had the next one slipped in during the
  // refresh, this would be 3.
  EXPECT_EQ(refused.sentBeforeReply, 2u) << "the resend; the next upload still waited";
  EXPECT_EQ(next.successes, 1);
  const auto sent = server.requests();
  std::vector<std::string> order;
  // The whole log is used here, not bodies(), so the refresh call's place between the two sends is
  // checked too. A missing header becomes an empty string and fails the comparison.
  for (const auto& r : sent) order.push_back(r.path + " " + r.body + " " + r.header("Authorization").value_or(""));
  EXPECT_EQ(order, (std::vector<std::string>{
                       std::string(kPath) + R"( {"diamond":3,"gold":0} Bearer old-access)",
                       std::string(kRefreshPath) + R"( {"refresh_token":"old-refresh","card":0} Bearer old-access)",
                       std::string(kPath) + R"( {"diamond":3,"gold":0} Bearer new-access)",
                       std::string(kPath) + R"( {"diamond":0,"gold":5} Bearer new-access)",
                   }));
}

TEST_F(CurrencyUploadTest, AnUploadThatEndsWithoutItsEventStillLetsTheNextGo) {
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);   // the login screen of an ended login
  ViewCom::ViewComBinder::BindAll();
  struct Case {
    const char* what;
    bool loginEnds;   // else a handler of the reply throws
  };
  for (const Case c : {Case{"a refresh that fails ends the login", true}, Case{"a reply handler throws", false}}) {
    SCOPED_TRACE(c.what);
    const std::size_t before = server.requestCount(kPath);
    if (c.loginEnds) {
      TokenMgr::Instance().SetToken("old-access", kNow - 1, "old-refresh", kNow + 3600);
      server.reply("POST", kRefreshPath, 401, "");
      // The 401 goes to the first upload. Its refresh is refused as well, so there is no resend
      // and the 200 is left for the next upload.
      server.replySequence("PUT", kPath, {LoopbackServer::Reply(401), LoopbackServer::Reply(200, totals(5, 0))});
    } else {
      server.reply("PUT", kPath, 200, totals(5, 0));
    }
    Outcome silent, next;
    // Built by hand instead of through upload(), since its success handler must throw and no
    // failure handler is wanted.
    auto request = std::make_shared<UpdateUserDiamondRequest>(0, 1);
    request->OnConnectSuccessed.add(
        core::Handler<const UpdateUserDiamondResponse&>([](const UpdateUserDiamondResponse&) {
          throw std::runtime_error("a broken handler");
        }));
    queue().Send(request);
    // Drops the test's own reference, which would otherwise keep the request alive to the end of
    // the loop body.
    request.reset();
    upload(5, 0, next);
    ASSERT_TRUE(eng().runUntil([&] { return ended(next); }, 100000, 20s));

    EXPECT_EQ(next.successes, 1);
    EXPECT_EQ(server.requestCount(kPath), before + 2);
    // In the login case no success arrives, so the throwing handler never runs. That case goes
    // first, so the text cannot be left over from the other one.
    EXPECT_EQ(log.containsPart("a broken handler"), !c.loginEnds);
  }
}

TEST_F(CurrencyUploadTest, WithoutTheNetworkEveryUploadFailsAtOnceAndNothingWaits) {
  net::HttpClient::instance().setReachable(false);
  Outcome first, second;
  upload(0, 1, first);
  upload(5, 0, second);
  // Restored before the checks: the client is shared beyond this test, and an upload held back by
  // mistake could now go out during the frames below and be counted.
  net::HttpClient::instance().setReachable(true);

  // No frame has run since the uploads, so both failures were reported from within Send itself.
  EXPECT_EQ(first.failures, 1);
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(second.failures, 1);
  EXPECT_FALSE(queue().Busy());
  EXPECT_EQ(queue().Waiting(), 0u);
  frames(10);
  EXPECT_EQ(server.requestCount(kPath), 0u);
}

}  // namespace
