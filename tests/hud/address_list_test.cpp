// The delivery-address list (AddressPopup and its twin AddressPopupH)
// against a loopback server: its pages, the default address, a tap that
// makes one the default, the delete button, the failures, and its leaving
// the address broadcast.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/AddressPopupFixture.h"
#include "platform/gui/UIRoot.h"
#include "ui/ViewCom/UI_DiZhimc.h"

namespace {

using namespace address_test;
using AddressVo = Vesk::API::AddressVo;

template <class T>
class AddressListTest : public AddressPopupFixture {
 protected:
  using List = typename T::List;
  using ListUI = typename T::ListUI;

  /// Opens the list and runs until its first list arrived.
  ListUI* open() {
    const std::size_t before = sent("GET", kAddressPath);
    List* popup = List::Show();
    EXPECT_NE(popup, nullptr);
    EXPECT_TRUE(eng().runUntil([&] { return received > 0 || !alerts().empty(); }, 300) || before > 0);
    frames(1);
    return one<ListUI>();
  }
  /// Texts and selection of the rows shown, as "name|phone|street|selected".
  std::vector<std::string> rows(ListUI* ui) {
    std::vector<std::string> out;
    for (int i = 0; i < ui->Address->numItems(); ++i) {
      auto* item = dynamic_cast<ViewCom::UI_DiZhimc*>(row(ui->Address, i));
      if (!item) continue;
      out.push_back(item->Name->text() + "|" + item->PhoneNum->text() + "|" + item->Address->text() +
                    (item->selected() ? "|default" : ""));
    }
    return out;
  }
  void script() override {
    AddressPopupFixture::script();
    received = 0;
    heard.clear();
    // Another listener (like the gift claim window) hears every reload.
    AddressMgr::Instance().UserAddressComplete.add(core::Handler<const std::vector<AddressVo>&>(
        [this](const std::vector<AddressVo>& list) {
          ++received;
          heard = list;
        }));
  }
  int received = 0;
  std::vector<AddressVo> heard;
};

TYPED_TEST_SUITE(AddressListTest, Twins);

TYPED_TEST(AddressListTest, ItShowsThePageForTheListAndSelectsTheDefault) {
  struct Case {
    const char* name;
    std::vector<std::string> records;
    const char* page;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"none", {}, "无地址", {}},
      {"two, the second default",
       {address(5, "妈妈", false), address(6, "爸爸", true)},
       "有地址",
       {"妈妈|13800000005|妈妈路1号", "爸爸|13800000006|爸爸路1号|default"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    this->restart();
    this->server->reply("GET", kAddressPath, 200, addressList(c.records));
    auto* ui = this->open();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->c1->selectedPage(), c.page);
    EXPECT_EQ(ui->Address->numItems(), static_cast<int>(c.records.size()));
    EXPECT_EQ(this->rows(ui), c.shown);
    EXPECT_EQ(ui->Title1e->visible(), c.records.empty());
  }
}

TYPED_TEST(AddressListTest, ATapSendsOneDefaultRequestAndTheReloadReachesEveryListener) {
  this->server->replySequence("GET", kAddressPath,
                              {{200, addressList({address(5, "妈妈", true), address(6, "爸爸", false)})},
                               {200, addressList({address(5, "妈妈", false), address(6, "爸爸", true)})}});
  this->server->reply("PUT", "/api/v1/address/6/default", 200, reply(200, "null"));
  auto* ui = this->open();
  ASSERT_NE(ui, nullptr);
  gui::UIRoot::inst().tapObject(*this->row(ui->Address, 1));
  ASSERT_TRUE(this->eng().runUntil([&] { return this->received == 2; }, 300));
  this->frames(2);
  EXPECT_EQ(this->sent("PUT", "/api/v1/address/6/default"), 1u);
  EXPECT_EQ(this->sentWithPrefix("DELETE", "/api/v1/address/"), 0u);
  EXPECT_EQ(this->sent("GET", kAddressPath), 2u);
  EXPECT_EQ(this->rows(ui), (std::vector<std::string>{"妈妈|13800000005|妈妈路1号", "爸爸|13800000006|爸爸路1号|default"}));
  ASSERT_EQ(this->heard.size(), 2u);
  EXPECT_TRUE(this->heard[1].is_default);
  EXPECT_TRUE(this->log.contains("[ConnectSuccessed] SetDefaultAddress m"));
  EXPECT_TRUE(this->alerts().empty());
  EXPECT_EQ(this->template one<typename TestFixture::ListUI>(), ui);   // it stays open
}

TYPED_TEST(AddressListTest, ADeleteTapStopsAtTheButtonAndDeletesTheRowsOwnAddress) {
  // Rows are reused after the reload: the second delete must send only the
  // new first row's address, once.
  this->server->replySequence("GET", kAddressPath,
                              {{200, addressList({address(5, "妈妈", true), address(6, "爸爸", false)})},
                               {200, addressList({address(6, "爸爸", false)})},
                               {200, addressList({})}});
  this->server->reply("DELETE", "/api/v1/address/5", 200, reply(200, "null"));
  this->server->reply("DELETE", "/api/v1/address/6", 200, reply(200, "null"));
  auto* ui = this->open();
  ASSERT_NE(ui, nullptr);
  auto deleteRow = [&](int index) {
    auto* item = dynamic_cast<ViewCom::UI_DiZhimc*>(this->row(ui->Address, index));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(gui::UIRoot::inst().tapObject(*item->DeleteBtn), item->DeleteBtn);
  };
  deleteRow(0);
  ASSERT_TRUE(this->eng().runUntil([&] { return this->received == 2; }, 300));
  this->frames(1);
  EXPECT_EQ(this->sent("DELETE", "/api/v1/address/5"), 1u);
  EXPECT_EQ(this->rows(ui), (std::vector<std::string>{"爸爸|13800000006|爸爸路1号"}));
  deleteRow(0);
  ASSERT_TRUE(this->eng().runUntil([&] { return this->received == 3; }, 300));
  this->frames(1);
  EXPECT_EQ(this->sent("DELETE", "/api/v1/address/5"), 1u);
  EXPECT_EQ(this->sent("DELETE", "/api/v1/address/6"), 1u);
  EXPECT_EQ(this->sentWithPrefix("PUT", "/api/v1/address/"), 0u);
  EXPECT_EQ(ui->c1->selectedPage(), "无地址");
  EXPECT_TRUE(this->log.contains("[ConnectSuccessed] DeleteAddress m"));
}

TYPED_TEST(AddressListTest, ARefusedOrFailedDefaultOrDeleteLeavesTheList) {
  struct Case {
    const char* name;
    bool isDelete;
    LoopbackReply answer;
    std::vector<std::string> alerts, toasts;
    const char* logged;
  };
  const Case cases[] = {
      {"default refused", false, {200, reply(500, "null")}, {"设置默认地址失败 500"}, {},
       "[ConnectSuccessed] SetDefaultAddress Unknown Error, code 500 msg m"},
      {"default failed", false, {404, ""}, {}, {"设置默认地址失败 404"}, "[ConnectFailed] SetDefaultAddress code 404 msg Not Found"},
      {"default unanswered", false, LoopbackReply::dropped(), {}, {kNetworkText}, "[ConnectFailed] SetDefaultAddress code 0 msg response is null"},
      {"delete refused", true, {200, reply(403, "null")}, {"删除地址失败 403"}, {},
       "[ConnectSuccessed] DeleteAddress Unknown Error, code 403 msg m"},
      {"delete failed", true, {500, ""}, {}, {"删除地址失败 500"}, "[ConnectFailed] DeleteAddress code 500 msg Internal Server Error"},
      {"delete unanswered", true, LoopbackReply::dropped(), {}, {kNetworkText}, "[ConnectFailed] DeleteAddress code 0 msg response is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    this->restart();
    this->server->reply("GET", kAddressPath, 200, addressList({address(5, "妈妈", true), address(6, "爸爸", false)}));
    const char* path = c.isDelete ? "/api/v1/address/6" : "/api/v1/address/6/default";
    this->server->replySequence(c.isDelete ? "DELETE" : "PUT", path, {c.answer});
    auto* ui = this->open();
    ASSERT_NE(ui, nullptr);
    const std::vector<std::string> before = this->rows(ui);
    auto* item = dynamic_cast<ViewCom::UI_DiZhimc*>(this->row(ui->Address, 1));
    ASSERT_NE(item, nullptr);
    if (c.isDelete) item->DeleteBtn->dispatchClick();
    else gui::UIRoot::inst().tapObject(*item->Name);
    ASSERT_TRUE(this->eng().runUntil([&] { return !this->alerts().empty() || !this->toasts().empty(); }, 3000));
    this->frames(10);
    EXPECT_EQ(this->alerts(), c.alerts);
    EXPECT_EQ(this->toasts(), c.toasts);
    EXPECT_TRUE(this->log.contains(c.logged));
    EXPECT_EQ(this->sent("GET", kAddressPath), 1u);   // no reload
    EXPECT_EQ(this->received, 1);
    // (An unanswered request is retried before it fails.)
    EXPECT_EQ(this->sentWithPrefix("PUT", "/api/v1/address/") > 0, !c.isDelete);
    EXPECT_EQ(this->sentWithPrefix("DELETE", "/api/v1/address/") > 0, c.isDelete);
    // The tapped row took the list's selection for a moment: the default's row is selected again.
    EXPECT_EQ(this->rows(ui), before);
    EXPECT_EQ(ui->Address->selectedIndex(), 0);
  }
}

TYPED_TEST(AddressListTest, ItLeavesTheBroadcastOnBackAndWhenItsComponentIsDisposed) {
  this->server->reply("GET", kAddressPath, 200, addressList({address(5, "妈妈", true)}));
  auto& broadcast = AddressMgr::Instance().UserAddressComplete;
  const std::size_t alone = broadcast.size();
  for (bool byBack : {true, false}) {
    SCOPED_TRACE(byBack ? "Back" : "disposed by another");
    auto* ui = this->open();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(broadcast.size(), alone + 1);
    if (byBack) {
      ui->Back->dispatchClick();
      EXPECT_EQ(broadcast.size(), alone);
    } else {
      ui->dispose();
      // A reload in the same frame, before the popup is freed, finds it leaving.
      broadcast.invoke({});
      EXPECT_EQ(broadcast.size(), alone);
    }
    this->frames(2);
    EXPECT_EQ(broadcast.size(), alone);
    EXPECT_TRUE(this->template onTop<typename TestFixture::ListUI>().empty());
  }
}

TYPED_TEST(AddressListTest, TheAddButtonOpensTheTwinsForm) {
  this->server->reply("GET", kAddressPath, 200, addressList({}));
  auto* ui = this->open();
  ASSERT_NE(ui, nullptr);
  ui->AddAddress->dispatchClick();
  this->frames(1);
  EXPECT_EQ(this->template onTop<typename TypeParam::FormUI>().size(), 1u);
  EXPECT_EQ(this->template onTop<ViewCom::UI_AddAddress>().size() + this->template onTop<ViewCom::UI_AddAddressH>().size(), 1u);
}

}  // namespace
