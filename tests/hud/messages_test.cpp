// Messages: what each reply to the message request does to the held list,
// the home hub's unread badge, the toasts and the log; the message window
// (rows, detail, the ways out; reading leaves the badge alone); and how a
// message's creation time is shown.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HomeHubFixture.h"
#include "hud/message/MessageCmd.h"
#include "hud/message/MessageTime.h"
#include "hud/message/MessageUI.h"
#include "hud/message/MessageView.h"
#include "platform/engine/Input.h"
#include "ui/ViewCom/UI_MessageItem.h"

namespace {

using namespace home_hub_test;
using Reply = LoopbackServer::Reply;

// Ties the reply to the screen: update() sends a request and waits for its log line, then
// heldTitles() reads the model and badge() the hub. A test must log in and open the hub first,
// because badge() goes straight through hub()->Message.
class MessagesTest : public HomeHubFixture {
 protected:
  MessageCmd& cmd() { return MessageCmd::inst(); }

  // Titles come out in list order, so comparing them catches a reordered list as well as a lost or
  // an extra message.
  std::vector<std::string> heldTitles() {
    std::vector<std::string> titles;
    for (const auto& m : cmd().model()->Messages) titles.push_back(m.title);
    return titles;
  }
  /// Sends one message request and runs until `done` (a log line of its reply) is written.
  void update(const std::string& done) {
    // Counted before sending, because an earlier request may have written the same line; the wait
    // is for one more occurrence, not for the line to be there.
    const std::size_t before = log.count(done);
    cmd().UpdateMessage();
    // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(eng().runUntil([&] { return log.count(done) > before; })) << done;
    frames(1);
  }
  /// The badge on the hub's message button: its page and its number.
  std::pair<int, std::string> badge() {
    auto* message = hub()->Message;
    return {message->XiaoXiTiShi->selectedIndex(), message->Num->text()};
  }
  // Null when the module does not exist, which is how a closed window is told from an open one.
  ViewCom::UI_Message* window() {
    MessageUI* w = modules().getModule<MessageUI>();
    return w ? w->UI_Message : nullptr;
  }
  // The index is that of the message in the list and has to be turned into a child index first.
  // The window must be open, since its pointer is used unchecked; a child of another type gives
  // null.
  ViewCom::UI_MessageItem* row(int index) {
    gui::UIList* list = window()->Messages;
    return dynamic_cast<ViewCom::UI_MessageItem*>(list->getChildAt(list->itemIndexToChildIndex(index)));
  }

  // Two of the three are unread, hence the badge number 2 in the tests. The second one's 23:30:05
  // UTC on 29 February falls on 1 March at 7:30:05 in UTC+8, so its day and month change too.
  const std::string threeHeld = messagePage(
      {message(1, "一", false), message(2, "二", true, "2024-02-29T23:30:05Z"), message(3, "三", false, "not a date")});
  // The line quotes the count and the first message only. A change to the first entry or the
  // number of entries in threeHeld must be made here as well, or update() waits in vain.
  static constexpr const char* kReceived =
      "message count: 3. Message[0] Data is  title: 一,content: 内容1,is_read: False";
};

// Every case fills the list with three messages first and only then gets the reply under test, so
// that a list that was kept differs from one that was never filled or was emptied.
TEST_F(MessagesTest, EachReplyReplacesKeepsOrLeavesTheListAndTheBadgeFollowsTheUnread) {
  struct Case {
    const char* name;
    Reply second;
    const char* logged;             // the reply's log line
    std::vector<std::string> held;  // titles held afterwards
    // Page 1 goes with a number of unread messages, page 0 with "0" when none is unread.
    std::pair<int, std::string> badge;
    // Left empty, it means that no toast at all may appear in the case.
    std::optional<std::string> toast;
  };
  const std::vector<std::string> three{"一", "二", "三"};
  // A code 500 inside an HTTP 200 answer is logged as ConnectSuccessed, an HTTP 503 as
  // ConnectFailed, yet both toast the same text with their own code. A dropped connection counts
  // as code 0 and has its own toast.
  const Case cases[] = {
      {"a non-empty page replaces the list",
       Reply(200, reply(200, messagePage({message(9, "新", false)}))),
       "message count: 1. Message[0] Data is  title: 新,content: 内容9,is_read: False",
       {"新"},
       {1, "1"},
       {}},
      {"a page read already clears the badge",
       Reply(200, reply(200, messagePage({message(4, "甲", true), message(5, "乙", true)}))),
       "message count: 2. Message[0] Data is  title: 甲,content: 内容4,is_read: True",
       {"甲", "乙"},
       {0, "0"},
       {}},
      {"an empty page keeps the list",
       Reply(200, reply(200, messagePage({}))),
       "None Message Get With page_size:10 And page:1",
       three,
       {1, "2"},
       {}},
      {"a reply without success keeps it",
       Reply(200, reply(500, "null")),
       "[ConnectSuccessed] GetMessage Unknown Error, Code 500",
       three,
       {1, "2"},
       "获取消息失败 500"},
      {"a refused request keeps it",
       Reply(503),
       "[ConnectFailed] GetMessage code 503 msg Service Unavailable",
       three,
       {1, "2"},
       "获取消息失败 503"},
      {"a lost request keeps it",
       Reply::dropped(),
       "[ConnectFailed] GetMessage code 0 msg response is null",
       three,
       {1, "2"},
       "无法访问网络,请检查网络连接"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartEngine();
    logInLocally();
    openHub();
    EXPECT_EQ(badge(), (std::pair<int, std::string>{0, "0"})) << "nothing held yet";
    // The answers are used in order, one for each of the two update() calls below.
    server->replySequence("GET", kMessagePath, {Reply(200, reply(200, threeHeld)), c.second});

    update(kReceived);
    EXPECT_EQ(heldTitles(), three);
    EXPECT_EQ(badge(), (std::pair<int, std::string>{1, "2"}));

    update(c.logged);
    EXPECT_EQ(heldTitles(), c.held);
    EXPECT_EQ(badge(), c.badge);
    // The whole toast list is compared, so the first, successful update must not have shown one
    // either.
    EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{*c.toast} : std::vector<std::string>{});
    // Other requests are in the server's record too, so the paging query is checked on the message
    // path alone.
    for (const auto& r : server->requests()) {
      if (r.path == kMessagePath) {
        EXPECT_EQ(r.query, "page_size=10&page=1");
      }
    }
  }
}

TEST_F(MessagesTest, TheWindowListsTheHeldMessagesAndShowsTheClickedOnesDetail) {
  logInLocally();
  openHub();
  server->reply("GET", kMessagePath, 200, reply(200, threeHeld));
  // The list is filled before the window opens, so the rows below can only come from the held
  // messages; the request count after opening stays at one.
  update(kReceived);

  modules().open<MessageUI>();
  frames(1);
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(window()->Messages->numItems(), 3);
  struct Row {
    const char* title;
    const char* content;
    const char* time;
  };
  const Row rows[] = {{"一", "内容1", "2024/1/1 8:00:00"},
                      {"二", "内容2", "2024/3/1 7:30:05"},   // UTC shown in the local zone (UTC+8)
                      {"三", "内容3", "0001/1/1 0:00:00"}};  // unreadable: the earliest date-time
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(row(i), nullptr);
    EXPECT_EQ(row(i)->Title->text(), rows[i].title);
    EXPECT_EQ(row(i)->Content->text(), rows[i].content);
    EXPECT_EQ(row(i)->Time->text(), rows[i].time);
  }
  EXPECT_EQ(server->requestCount(kMessagePath), 1u) << "opening the window asks nothing";

  gui::Controller* detail = window()->XiangXiXiaoXi;
  EXPECT_EQ(detail->selectedPage(), "默认");
  row(1)->dispatchClick();
  EXPECT_EQ(detail->selectedPage(), "显示");
  // The page switches within the click, while the detail's texts are read after a frame has run.
  frames(1);
  EXPECT_EQ(window()->MsgDetail->Title->text(), "二");
  EXPECT_EQ(window()->MsgDetail->Content->text(), "内容2");
  EXPECT_EQ(window()->MsgDetail->Time->text(), "2024/3/1 7:30:05");

  // There are two ways back from the detail, the area around it and its own close button, and both
  // must return to the first page.
  window()->HotArea->dispatchClick();
  EXPECT_EQ(detail->selectedPage(), "默认");
  row(2)->dispatchClick();
  window()->MsgDetail->Close->dispatchClick();
  EXPECT_EQ(detail->selectedPage(), "默认");
  frames(1);
  EXPECT_EQ(window()->MsgDetail->Title->text(), "三") << "the last message clicked stays in the detail";
  // The cast is unchecked and relies on this window's view being a MessageView. Its current
  // message stays set after the detail is closed.
  MessageView* view = static_cast<MessageView*>(modules().getModule<MessageUI>()->m_Iview.get());
  ASSERT_TRUE(view->CurrenMsg.has_value());
  EXPECT_EQ(view->CurrenMsg->title, "三");

  frames(1);
  // The second message was already read and the third was not; after both were opened, the first
  // and third still count as unread.
  EXPECT_EQ(badge(), (std::pair<int, std::string>{1, "2"})) << "reading marks nothing as read";
  EXPECT_EQ(cmd().GetNewMsg().size(), 2u);

  window()->Close->dispatchClick();
  EXPECT_EQ(modules().getModule<MessageUI>(), nullptr) << "closed and destroyed";
  frames(1);

  modules().open<MessageUI>();
  frames(1);
  // The key is held for one frame and released for another, so that the engine sees both changes.
  eng().input().press(engine::Key::Escape);
  frames(1);
  eng().input().release(engine::Key::Escape);
  frames(1);
  EXPECT_EQ(modules().getModule<MessageUI>(), nullptr) << "the back key closes it too";
  EXPECT_TRUE(modules().isOpen<MapUI>());
}

TEST(MessageTimeTest, CreationTimesShowAsDateAndLongTimeOrAsTheEarliestDateTime) {
  // Pinned so that the results do not depend on the machine's own zone. The checks below are
  // EXPECTs, so a failing case still reaches the unpin at the end.
  engine::WallClock::pinUtcOffset(std::chrono::hours(8));
  struct Case {
    const char* created_at;
    const char* shown;
  };
  // A time without a zone is shown as written. With Z, 14:07:09 becomes 22:07:09; with +09:00 it
  // is 05:07:09 UTC and so 13:07:09. Fractions are cut, not rounded: 09.9999999 stays 09. A day or
  // hour that does not exist, trailing words, mixed separators, year 0 and an empty string give
  // the earliest date-time.
  const Case cases[] = {
      {"2024-01-01 08:00:00", "2024/1/1 8:00:00"},
      {"2024/12/31 23:59:59", "2024/12/31 23:59:59"},
      {"2024-3-5 7:05", "2024/3/5 7:05:00"},
      {"2024-03-05", "2024/3/5 0:00:00"},
      {"2024-03-05T14:07:09.9999999", "2024/3/5 14:07:09"},
      {"2024-03-05T14:07:09Z", "2024/3/5 22:07:09"},
      {"2024-03-05T14:07:09+09:00", "2024/3/5 13:07:09"},
      {"  2024-03-05 14:07:09  ", "2024/3/5 14:07:09"},
      {"2023-02-29 10:00:00", "0001/1/1 0:00:00"},
      {"2024-03-05 24:00:00", "0001/1/1 0:00:00"},
      {"2024-03-05 14:07:09 tomorrow", "0001/1/1 0:00:00"},
      {"2024-03/05", "0001/1/1 0:00:00"},
      {"0000-01-01", "0001/1/1 0:00:00"},
      {"", "0001/1/1 0:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageTime::Text(c.created_at), c.shown) << '"' << c.created_at << '"';
  engine::WallClock::unpin();
}

}  // namespace
