// The gift claim window: the gift handed over by the station, the default
// delivery address (following every address list), the claim (confirm,
// send to the address, then take the diamonds), each way it fails, and a
// window opened without a gift, against a loopback server.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/ui/LoadingManager.h"
#include "hud/GiftFixture.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Dispatcher.h"
#include "server/address/AddressMgr.h"
#include "server/api/TokenMgr.h"
#include "ui/ViewCom/UI_GiftGetH.h"

namespace {

using namespace gift_test;
using namespace std::chrono_literals;

// The balance after the pen is paid for: 27 - 19 = 8 diamonds.
constexpr const char* kMoneyOk = R"({"code":200,"msg":"ok","data":{"gold":12,"diamond":8}})";

class GiftClaimTest : public GiftFixture {
 protected:
  /// Runs until every request sent so far has been answered and handled.
  void settle() {
    // Two bounds guard the wait, a large step count and 20 seconds. A failed ASSERT ends this
    // helper only, not the test that called it.
    ASSERT_TRUE(eng().runUntil([] { return core::Dispatcher::main().outstandingWork() == 0; }, 100000, 20s));
    frames(2);
  }

  /// The station over the three gifts, 27 diamonds, and the pen (19) exchanged into the claim window.
  void exchangePen(const std::string& addresses) {
    // The steps depend on their order. The diamonds must cover the pen's 19 before the exchange is
    // pressed, and the address reply must be registered before the claim window opens and asks for
    // it. After the final settle the window shows the address the list gave.
    setDiamonds(27);
    server->reply("GET", kAddressPath, 200, reply(200, addresses));
    card = storeCard();
    GiftPopup* popup = openStation(card);
    ASSERT_NE(popup, nullptr);
    row(popup, 0)->ExchangBtn->dispatchClick();
    ASSERT_TRUE(claimOpen());
    settle();
  }

  // Null while no claim window exists; the helpers below use it unchecked, so they need an open
  // window.
  ViewCom::UI_GiftGetH* ui() { return claimWindow() ? claimWindow()->UI_GiftGet : nullptr; }
  // The claim is a chain of requests, each sent after the one before has been answered. Settling
  // here means the whole chain has ended, well or badly, when the call returns.
  void submit() {
    ui()->SubmitBtn->dispatchClick();
    settle();
  }
  // True only when the button is both greyed and closed to touch.
  bool submitDisabled() { return ui()->SubmitBtn->grayed() && !ui()->SubmitBtn->touchable(); }
  // The parsed bodies of the requests to one path, in the order the server lists them. GETs are
  // left out since they carry no JSON to parse; a body that is not JSON throws and fails the test.
  std::vector<nlohmann::json> bodies(const std::string& path) {
    std::vector<nlohmann::json> out;
    for (const auto& r : server->requests())
      if (r.path == path && r.method != "GET") out.push_back(nlohmann::json::parse(r.body));
    return out;
  }
  std::string shownName() { return ui()->Name->text(); }

  // The claim refers to the card through a weak reference, so something in the test has to own it
  // for as long as the claim may look at it.
  std::shared_ptr<MapNode> card;   // the store card, held as the course map holds its cards
};

TEST_F(GiftClaimTest, TheWindowShowsTheGiftAndTheDefaultAddress) {
  // The default stands second in the list, so a window that merely took the first address would
  // show 妈妈 and fail.
  exchangePen(addressList({address(5, "妈妈", false), address(6, "爸爸", true)}));
  EXPECT_EQ(ui()->Title->text(), "铅笔");
  EXPECT_EQ(ui()->Price->text(), "19");
  EXPECT_EQ(ui()->Loader->url(), server->baseUrl() + "/gifts/pen.png");
  EXPECT_EQ(ui()->c2->selectedPage(), "有地址");
  EXPECT_EQ(shownName(), "爸爸");
  EXPECT_EQ(ui()->PhoneNum->text(), "13800000006");
  EXPECT_EQ(ui()->Address->text(), "爸爸路1号");
}

TEST_F(GiftClaimTest, WithoutADefaultAddressSubmitOnlySaysSo) {
  struct Case {
    const char* name;
    std::vector<std::string> addresses;
    const char* page;
  };
  // The page and the submit follow different rules. One address that is not the default is enough
  // for the page 有地址, yet submitting still finds no default, just as with an empty list.
  const Case cases[] = {{"no address", {}, "无地址"}, {"none default", {address(5, "妈妈", false)}, "有地址"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a restarted engine, so the addresses of the configuration and the login
    // are set again before the station opens.
    restartEngine();
    AppConfig::Configure(server->baseUrl(), server->baseUrl() + "/gifts/", server->baseUrl() + "/store/");
    logInLocally();
    exchangePen(addressList(c.addresses));
    EXPECT_EQ(ui()->c2->selectedPage(), c.page);
    submit();
    EXPECT_EQ(alerts(), std::vector<std::string>{"没有默认地址"});
    EXPECT_EQ(log.count("没有默认地址"), 1u);
    // The missing default is found before the first request, so no confirmation is made for a gift
    // that has nowhere to go.
    EXPECT_EQ(server->requestCount(kConfirmPath), 0u);
    EXPECT_FALSE(submitDisabled()) << "nothing was sent";
  }
}

TEST_F(GiftClaimTest, AClaimConfirmsSendsToTheDefaultAddressThenTakesTheDiamonds) {
  // All three answers are in place before the exchange, because one submit runs through confirm,
  // receive and money without stopping.
  server->reply("POST", kConfirmPath, 200, reply(200, "null"));
  server->reply("POST", kReceivePath, 200, R"({"code":200,"msg":"已发货","data":null})");
  server->reply("PUT", kMoneyPath, 200, kMoneyOk);
  exchangePen(addressList({address(5, "妈妈", false), address(6, "爸爸", true)}));
  // TopCmd keeps a count of its own next to the user record's, so its change is measured as a
  // difference: 19 less than before.
  const int hudBefore = TopCmd::inst().GetDiamond();
  submit();

  const auto confirm = bodies(kConfirmPath);
  // Asserted, not just expected, because the next check indexes the first body.
  ASSERT_EQ(confirm.size(), 1u);
  EXPECT_EQ(confirm[0], nlohmann::json({{"grade", 10}, {"unit", 3}, {"course", "商城兑换"}, {"gift_id", 1},
                                        {"gift_name", "铅笔"}, {"gift_md5", "pen.png"}}));
  const auto receive = bodies(kReceivePath);
  ASSERT_EQ(receive.size(), 1u);
  // The address is sent as its fields along with its id, all of them from entry 6, the default.
  EXPECT_EQ(receive[0], nlohmann::json({{"address_id", 6}, {"detail_address", "爸爸路1号"}, {"contact_name", "爸爸"},
                                        {"phone_number", "13800000006"}}));
  const auto money = bodies(kMoneyPath);
  ASSERT_EQ(money.size(), 1u) << "after the gift was sent";
  // The server is sent the change, -19, not the new balance. A body without the key reads as 0 and
  // fails the check instead of throwing.
  EXPECT_EQ(money[0].value("diamond", 0), -19);
  EXPECT_EQ(TopCmd::inst().GetDiamond(), hudBefore - 19) << "TopCmd.SetDiamond with the cost";
  EXPECT_EQ(diamonds(), 8);
  EXPECT_TRUE(log.contains("[ConnectSuccessed] RecieveMyGifts 已发货"));
  EXPECT_TRUE(loadingGoes());
  EXPECT_TRUE(alerts().empty());
  ASSERT_NE(station(), nullptr);
  EXPECT_EQ(station()->UI_GiftPopup->DiamondTxt->text(), "8") << "the station behind shows the new count";
  EXPECT_TRUE(claimOpen()) << "the window stays open";

  EXPECT_TRUE(submitDisabled());
  ui()->SubmitBtn->dispatchClick();   // a second tap, as code could raise it
  settle();
  EXPECT_EQ(server->requestCount(kConfirmPath), 1u) << "one claim per window";
}

TEST_F(GiftClaimTest, AFailedClaimHidesTheLoadingKeepsTheDiamondsAndSubmitStaysDisabled) {
  struct Case {
    const char* name;
    LoopbackServer::Reply confirm;
    // Empty where the claim must end at the confirmation; it then also sets the expected number of
    // receive requests to 0.
    std::optional<LoopbackServer::Reply> receive;   // none: not reached
    const char* alert;
    const char* logged;
  };
  // The number in the alert comes from the body's code when HTTP succeeded (200 carrying 500 shows
  // 500) and from the HTTP status when it did not (404). Without any reply there is no number, and
  // the no-network text is shown.
  const Case cases[] = {
      {"confirm refused", {200, reply(500, "null")}, {}, "兑换礼品失败 500",
       "[ConnectSuccessed] ConfirmGift Unknown Error, Code 500"},
      {"confirm failed", {404, ""}, {}, "兑换礼品失败 404", "[ConnectFailed] ConfirmGift code 404 msg Not Found"},
      {"confirm unanswered", LoopbackServer::Reply::dropped(), {}, kNoNetwork, "[ConnectFailed] ConfirmGift code 0"},
      {"receive refused", {200, reply(200, "null")}, LoopbackServer::Reply{200, reply(501, "null")},
       "兑换礼品失败 501", "[ConnectSuccessed] RecieveMyGifts Unknown Error, Code 501"},
      {"receive failed", {200, reply(200, "null")}, LoopbackServer::Reply{404, ""}, "兑换礼品失败 404",
       "[ConnectFailed] RecieveMyGifts code 404 msg Not Found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartEngine();
    AppConfig::Configure(server->baseUrl(), server->baseUrl() + "/gifts/", server->baseUrl() + "/store/");
    logInLocally();
    server->replySequence("POST", kConfirmPath, {c.confirm});
    if (c.receive) server->replySequence("POST", kReceivePath, {*c.receive});
    // A good money reply is ready although none should be asked for. A deduction after a failed
    // claim would therefore go through and show as 8 diamonds where 27 are expected.
    server->reply("PUT", kMoneyPath, 200, kMoneyOk);
    exchangePen(addressList({address(6, "爸爸", true)}));
    submit();
    // The result is not checked here; if the wait runs out, the comparison of the alerts below
    // fails instead.
    eng().runUntil([&] { return !alerts().empty(); }, 3000);   // an unanswered request fails on its time-out
    EXPECT_EQ(server->requestCount(kReceivePath), c.receive ? 1u : 0u);
    EXPECT_TRUE(loadingGoes()) << "the loading panel hidden";
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    EXPECT_TRUE(log.containsPart(c.logged)) << c.logged;
    EXPECT_EQ(diamonds(), 27);
    EXPECT_EQ(server->requestCount(kMoneyPath), 0u);
    // A failure does not open the button again: a window makes one attempt, whatever its outcome.
    EXPECT_TRUE(submitDisabled());
  }
}

TEST_F(GiftClaimTest, TheDefaultFollowsEveryAddressListAndAFailedListKeepsThePreviousOne) {
  // One reply is used per request: the first when the claim window opens, the others by the two
  // explicit calls below. The last is an HTTP success whose body carries code 403, so it counts as
  // refused. exchangePen registers a single address reply of its own, which is why its steps are
  // written out here.
  server->replySequence("GET", kAddressPath,
                        {{200, reply(200, addressList({address(5, "妈妈", false), address(6, "爸爸", true)}))},
                         {200, reply(200, addressList({address(5, "妈妈", true), address(6, "爸爸", false)}))},
                         {200, reply(403, "null")}});
  setDiamonds(27);
  card = storeCard();
  GiftPopup* popup = openStation(card);
  ASSERT_NE(popup, nullptr);
  row(popup, 0)->ExchangBtn->dispatchClick();
  settle();
  EXPECT_EQ(shownName(), "爸爸");

  AddressMgr::Instance().GetUserAddress();   // as the address list does after a new default
  settle();
  EXPECT_EQ(shownName(), "妈妈") << "the new default redraws the window";

  AddressMgr::Instance().GetUserAddress();
  settle();
  EXPECT_EQ(shownName(), "妈妈") << "a refused list keeps the previous default";
  EXPECT_EQ(ui()->c2->selectedPage(), "有地址");
}

TEST_F(GiftClaimTest, ALostDeductionLeavesTheGiftSentTheLocalCountLoweredAndTheNextRecordDecides) {
  server->reply("POST", kConfirmPath, 200, reply(200, "null"));
  server->reply("POST", kReceivePath, 200, reply(200, "null"));
  // The refusal comes after the gift has been confirmed and sent, so there is nothing left to undo
  // on the gift's side.
  server->reply("PUT", kMoneyPath, 200, reply(500, "null"));
  server->reply("GET", home_hub_test::kUserPath, 200, reply(200, R"({"id":7,"gold":12,"diamond":27})"));
  exchangePen(addressList({address(6, "爸爸", true)}));
  submit();
  EXPECT_EQ(toasts(), std::vector<std::string>{"提交钻石失败 500"});
  // The local count falls to 27 - 19 = 8 although the server took nothing; the two differ until
  // the next user record is read.
  EXPECT_EQ(diamonds(), 8) << "lowered locally";
  // Leaves time for a resend to show up before the requests are counted.
  frames(90);
  EXPECT_EQ(server->requestCount(kMoneyPath), 1u) << "never resent";
  EXPECT_EQ(server->requestCount(kReceivePath), 1u);

  // The count is replaced when the record arrives, so the check has to wait for the callback;
  // before it the count would still be 8.
  bool loaded = false;
  TokenMgr::Instance().GetUserInfo([&] { loaded = true; });
  ASSERT_TRUE(eng().runUntil([&] { return loaded; }));
  EXPECT_EQ(diamonds(), 27) << "the server's count, which took nothing";
}

TEST_F(GiftClaimTest, AWindowOpenedAgainAfterItsGiftWasClearedShowsNoneAndClaimsNothing) {
  exchangePen(addressList({address(6, "爸爸", true)}));
  ui()->Back->dispatchClick();
  frames(2);
  EXPECT_FALSE(claimOpen());
  // The claim's data can still be reached after its window has closed, so the gift has to be
  // cleared explicitly or the next window would offer it again.
  EXPECT_FALSE(claim()->MyGiftVo.has_value()) << "cleared with the window";

  modules().open<GiftGetUI>();   // as the gift page's claim button does
  settle();
  EXPECT_EQ(ui()->Title->text(), "");
  EXPECT_EQ(ui()->Loader->url(), "");
  EXPECT_EQ(shownName(), "爸爸");
  // A default address is present this time, so the missing gift alone stops the claim. It ends in
  // a log line, without an alert or a request.
  submit();
  EXPECT_EQ(server->requestCount(kConfirmPath), 0u);
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(log.contains("[GiftGet] no gift to claim"));
}

}  // namespace
