// The network services: the reconnect popup's limit, the ping watcher's
// reports on a fake probe, the TCP probe on loopback, and the network
// state manager's one-off probe.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../support/EngineTest.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Format.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIPackage.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PingProbe.h"
#include "server/net/NetReConnectPopup.h"
#include "server/net/NetStateMgr.h"
#include "server/net/PingNet.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

/// A probe answered `answerAfter` game seconds after its start (never when negative).
class FakeProbe : public net::PingProbe {
 public:
  // The clock starts at construction and runs on game time, so the answer comes after a set number
  // of frames, however fast the machine is.
  explicit FakeProbe(double answerAfter) : m_answerAfter(answerAfter), m_started(engine::Time::time()) {}
  bool isDone() override {
    ++polls;
    // The tolerance of 1e-9 absorbs the rounding of summed frame times, so an answer due at
    // exactly 0.5 s isn't put off by a frame. After release() the probe no longer reports an
    // answer, even one that was due.
    return !released && m_answerAfter >= 0 && engine::Time::time() - m_started >= m_answerAfter - 1e-9;
  }
  // Depends only on whether the probe would ever answer, not on whether it has done so yet; the 12
  // is an arbitrary round trip.
  int time() const override { return m_answerAfter >= 0 ? 12 : -1; }
  void release() override { released = true; }
  bool released = false;
  int polls = 0;

 private:
  double m_answerAfter;
  double m_started;
};

/// A listening socket on 127.0.0.1 with the given backlog; never accepts.
struct Listener {
  // The address is zeroed, so the port is 0 and the system picks a free one, which getsockname
  // then reads back. The system completes connections to a listening socket by itself, so clients
  // can connect although nothing calls accept.
  explicit Listener(int backlog = 8) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    ::listen(fd, backlog);
  }
  ~Listener() {
    if (fd >= 0) ::close(fd);
    for (int c : clients) ::close(c);
  }
  /// Non-blocking connects that take the places of its accept queue.
  void fill(int n) {
    // The results of connect are ignored, because a non-blocking connect normally returns before
    // it is complete. The sockets are kept open in `clients`, since closing them would stop them
    // from occupying the queue.
    for (int i = 0; i < n; ++i) {
      int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<uint16_t>(port));
      ::connect(c, reinterpret_cast<sockaddr*>(&address), sizeof address);
      clients.push_back(c);
    }
  }
  int fd = -1;
  int port = 0;
  std::vector<int> clients;
};

class NetStateTest : public EngineTest {
 protected:
  // Gives each test the same start: a ping port but no host. A test that needs something else
  // changes the variables after this.
  void SetUp() override {
    EngineTest::SetUp();
    ::setenv("GAME_PING_PORT", "9", 1);
    ::unsetenv("GAME_PING_HOST");
  }
  void TearDown() override {
    ::unsetenv("GAME_PING_PORT");
    ::unsetenv("GAME_PING_HOST");
    // The HTTP client is a single shared object, so a test that left it unreachable would affect
    // those that run after it.
    net::HttpClient::instance().setReachable(true);
    EngineTest::TearDown();
  }

  /// Probes come from the fake: the n-th answers after answers[n] seconds (the last entry repeats).
  void fakeProbes(std::vector<double> answers) {
    // The host is recorded before the lookup, so hosts.size() - 1 is the index of the probe being
    // made. With {0.5}, the second probe looks up min(1, 0) = 0 and gets 0.5 again. `answers` must
    // hold at least one entry, as size() - 1 would wrap around on an empty list.
    net::PingProbe::setFactory([this, answers](const std::string& host, int port) {
      hosts.push_back(host + ":" + std::to_string(port));
      double after = answers[std::min(hosts.size() - 1, answers.size() - 1)];
      auto probe = std::make_shared<FakeProbe>(after);
      probes.push_back(probe);
      return probe;
    });
  }

  std::vector<std::string> hosts;
  std::vector<std::shared_ptr<FakeProbe>> probes;
};

constexpr double Never = -1;

// ---- NetReConnectPopup ----

class ReConnectPopupTest : public NetStateTest {
 protected:
  void SetUp() override {
    NetStateTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests don't go on without
    // the package.
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
  }
  // Skips disposed children, because a popup that has just been closed may stay in the layer's
  // list until a later frame.
  int shown() {
    int n = 0;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (dynamic_cast<ViewCom::UI_WangLuoLianJieShiBai*>(child) && !child->isDisposed()) ++n;
    return n;
  }
};

TEST_F(ReConnectPopupTest, SameRequesterGetsItThreeTimesAnotherRestartsTheCount) {
  struct Ask { const char* requester; bool shown; };
  const Ask asks[] = {{"LoginCmd", true}, {"LoginCmd", true}, {"LoginCmd", true}, {"LoginCmd", false},
                      {"LoginCmd", false}, {"ShopView", true}, {"ShopView", true}, {"LoginCmd", true}};
  // No popup is closed in this test, so the number on screen only grows. It goes 1, 2, 3, stays at
  // 3 for the two refusals, then goes 4, 5, 6 as each change of requester starts a new count.
  int expected = 0;
  for (const Ask& ask : asks) {
    NetReConnectPopup* popup = NetReConnectPopup::Show(ask.requester, [] {});
    EXPECT_EQ(popup != nullptr, ask.shown) << ask.requester << " counter " << NetReConnectPopup::Counter;
    if (ask.shown) ++expected;
    EXPECT_EQ(shown(), expected);
  }
}

TEST_F(ReConnectPopupTest, UpdateRetriesAndClosesWithoutACallbackOnlyCloses) {
  int retries = 0;
  NetReConnectPopup* withRetry = NetReConnectPopup::Show("A", [&] { ++retries; });
  NetReConnectPopup* bare = NetReConnectPopup::Show("B");
  ASSERT_TRUE(withRetry && bare);
  ASSERT_EQ(shown(), 2);

  // The click takes effect within the call, so the retry and the closing can be checked without
  // running a frame.
  withRetry->UI_WangLuoLianJieShiBai->Update->dispatchClick();
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(shown(), 1);
  bare->UI_WangLuoLianJieShiBai->Update->dispatchClick();
  EXPECT_EQ(shown(), 0);
  // After one frame the closed popups must also be gone from the layer itself, and the retry must
  // not have run a second time.
  frames(1);
  EXPECT_EQ(retries, 1);
  EXPECT_TRUE(UIManager::Instance().top->children().empty());
}

TEST_F(ReConnectPopupTest, ARetryThatFailsAgainMayOpenTheNextPopup) {
  // The function refers to itself by reference, so the variable must outlive every popup that may
  // still call it.
  std::function<void()> retry = [&] { NetReConnectPopup::Show("A", retry); };
  NetReConnectPopup* popup = NetReConnectPopup::Show("A", retry);
  ASSERT_NE(popup, nullptr);
  popup->UI_WangLuoLianJieShiBai->Update->dispatchClick();
  EXPECT_EQ(shown(), 1);   // the old one gone, the second of the row shown
  EXPECT_EQ(NetReConnectPopup::Counter, 1);
}

// ---- PingNet on a fake probe ----

struct PingCase {
  const char* name;
  std::vector<double> answers;   // per probe: seconds to the answer, or Never
  int ticks;
  // 0 means answered, 1 a missed probe and 2 the fourth miss in a row. With five misses and then
  // two answers the reports are 1, 1, 1, 2, nothing, 0, nothing. An answer is reported if it is
  // the first one or follows a 2; after a shorter loss it is not.
  std::vector<int> reports;
};

class PingNetTable : public NetStateTest, public ::testing::WithParamInterface<PingCase> {};

TEST_P(PingNetTable, Reports) {
  const PingCase& c = GetParam();
  fakeProbes(c.answers);
  std::vector<int> reports;
  auto watcher = std::make_shared<PingNet>("127.0.0.1", [&](int r) { reports.push_back(r); });
  watcher->start();
  // Each tick fires at a whole second and is judged within 0.8 s.
  frames(30 * c.ticks + 27);
  EXPECT_EQ(static_cast<int>(hosts.size()), c.ticks);
  EXPECT_EQ(reports, c.reports);
  // The last probe is left out, as nothing here requires it to be released yet.
  for (std::size_t i = 0; i + 1 < probes.size(); ++i) EXPECT_TRUE(probes[i]->released) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Ping, PingNetTable,
    ::testing::Values(
        PingCase{"AnsweredFirstReportsZeroOnce", {0}, 4, {0}},
        PingCase{"UnansweredOneEachTickTwoAtTheFourthThenSilent", {Never}, 8, {1, 1, 1, 2}},
        PingCase{"AnsweredAfterTheLongLossReportsZero", {Never, Never, Never, Never, Never, 0, 0}, 7, {1, 1, 1, 2, 0}},
        PingCase{"UnansweredAfterAnAnswerReportsOneAgain", {0, Never, Never}, 3, {0, 1, 1}},
        PingCase{"AnswerAtHalfASecondCounts", {0.5}, 2, {0}},
        PingCase{"AnswerPastTheJudgementIsNone", {0.9}, 1, {1}},
        PingCase{"ShortLossThenAnswerIsSilent", {Never, 0, 0}, 3, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetStateTest, PingNetProbesItsHostOnThePortAndStops) {
  fakeProbes({0});
  auto watcher = std::make_shared<PingNet>("10.1.2.3", nullptr);
  watcher->start();
  // The first tick falls at frame 30, and one more frame allows for rounding.
  frames(31);
  ASSERT_EQ(hosts, std::vector<std::string>{"10.1.2.3:9"});
  watcher->stop();
  // Three more seconds, in which a watcher still running would have sent further probes.
  frames(90);
  EXPECT_EQ(hosts.size(), 1u);
}

TEST_F(NetStateTest, PingNetWithoutAPortIsLoggedAndNeverProbes) {
  ::unsetenv("GAME_PING_PORT");
  fakeProbes({0});
  auto watcher = std::make_shared<PingNet>("127.0.0.1", nullptr);
  watcher->start();
  frames(100);
  EXPECT_TRUE(hosts.empty());
  EXPECT_TRUE(log.containsPart("[PingNet] no usable ping port set"));
}

TEST_F(NetStateTest, ADroppedWatcherStopsMidProbe) {
  fakeProbes({Never});
  std::vector<int> reports;
  auto watcher = std::make_shared<PingNet>("127.0.0.1", [&](int r) { reports.push_back(r); });
  watcher->start();
  frames(32);   // the first probe is in flight
  ASSERT_EQ(hosts.size(), 1u);
  // Drops the test's only reference about two frames after the tick, well before the judgement at
  // 0.8 s. The probe must be released and its missing answer must not be reported as a 1.
  watcher.reset();
  frames(120);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(hosts.size(), 1u);
  EXPECT_TRUE(probes[0]->released);
}

// ---- the TCP probe on loopback ----

TEST_F(NetStateTest, TcpProbeAListenerAndAClosedPortAnswer) {
  Listener listener;
  // The inner Listener closes its socket at the end of the block, leaving a port number on which
  // nothing listens. A refusal counts as an answer, because it shows that the host can be reached.
  int closedPort = 0;
  { Listener gone; closedPort = gone.port; }
  struct Target { const char* what; std::string host; int port; };
  const Target targets[] = {{"listener", "127.0.0.1", listener.port},
                            {"listener by name", "localhost", listener.port},
                            {"closed port (refused)", "127.0.0.1", closedPort}};
  for (const Target& t : targets) {
    auto probe = std::make_shared<net::TcpPingProbe>(t.host, t.port);
    EXPECT_TRUE(eng().runUntil([&] { return probe->isDone(); }, 3000)) << t.what;
    // Zero is allowed, since a loopback round trip can take less than a millisecond.
    EXPECT_GE(probe->time(), 0) << t.what;
    probe->release();
    EXPECT_TRUE(probe->isDone()) << t.what;   // an answer stays an answer
  }
}

TEST_F(NetStateTest, TcpProbeAListenerWithAFullBacklogNeverAnswers) {
  // Backlog 0 holds one connection; with it taken, Linux drops further SYNs.
  Listener listener(0);
  listener.fill(2);
  auto probe = std::make_shared<net::TcpPingProbe>("127.0.0.1", listener.port);
  EXPECT_FALSE(eng().runUntil([&] { return probe->isDone(); }, 60));
  EXPECT_EQ(probe->time(), -1);
  // Releasing must not turn an unanswered probe into an answered one.
  probe->release();
  EXPECT_FALSE(probe->isDone());
  EXPECT_EQ(probe->time(), -1);
}

TEST_F(NetStateTest, TcpProbeWithoutAPortOrHostNeverAnswers) {
  for (auto probe : {std::make_shared<net::TcpPingProbe>("127.0.0.1", 0),
                     std::make_shared<net::TcpPingProbe>("", 80)}) {
    frames(3);
    EXPECT_FALSE(probe->isDone());
    EXPECT_EQ(probe->time(), -1);
  }
}

// ---- NetStateMgr ----

TEST_F(NetStateTest, PingConnectLogsTheRoundTripOfALoopbackListener) {
  Listener listener;
  ::setenv("GAME_PING_HOST", "127.0.0.1", 1);
  ::setenv("GAME_PING_PORT", std::to_string(listener.port).c_str(), 1);
  engine::RoutineHandle run = NetStateMgr::Instance().StartPingConnect();
  ASSERT_TRUE(eng().runUntil([&] { return run.isDone(); }, 3000));
  EXPECT_EQ(NetStateMgr::Instance().sceneObject().name(), "NetStateMgr");
  // rfind with position 0 tests for a prefix, and 7 is the length of "isDone ", so "isDone 3" is
  // read as 3. A round trip of -1, the value of an unanswered probe, is rejected.
  bool found = false;
  for (const auto& line : log.lines())
    if (line.text.rfind("isDone ", 0) == 0 && std::atoi(line.text.c_str() + 7) >= 0) found = true;
  EXPECT_TRUE(found);
  EXPECT_FALSE(log.containsPart("addTime"));
}

TEST_F(NetStateTest, PingConnectGivesUpAfterFiftyTwoWaits) {
  ::setenv("GAME_PING_HOST", "ping.example.test", 1);
  fakeProbes({Never});
  const double started = engine::Time::time();
  engine::RoutineHandle run = NetStateMgr::Instance().StartPingConnect();
  ASSERT_TRUE(eng().runUntil([&] { return run.isDone(); }, 1000));
  // A look before the first wait and after each of 51 more; the 52nd wait gives up.
  EXPECT_EQ(probes.at(0)->polls, 52);
  const double waited = engine::Time::time() - started;
  EXPECT_GE(waited, 5.2 - 1e-6);
  // At 30 frames a second 0.1 s is three frames, and rounding can add a fourth, so the upper limit
  // is 52 * 4 / 30, about 6.93 s.
  EXPECT_LE(waited, 52 * 4 / 30.0 + 1e-6);   // 0.1 s is at most four frames of 1/30 s
  EXPECT_EQ(hosts, std::vector<std::string>{"ping.example.test:9"});
  EXPECT_TRUE(log.contains("addTime > requestCount:-1"));
  EXPECT_FALSE(log.containsPart("isDone"));
  EXPECT_TRUE(probes[0]->released);
}

TEST_F(NetStateTest, PingConnectWithoutAHostIsLoggedAndProbesNothing) {
  // The fake is installed even though no probe is expected: it records any that is made, so the
  // empty list below means something.
  fakeProbes({0});
  engine::RoutineHandle run = NetStateMgr::Instance().StartPingConnect();
  frames(2);
  EXPECT_TRUE(run.isDone());
  EXPECT_TRUE(hosts.empty());
  EXPECT_TRUE(log.containsPart("[NetStateMgr] no ping host set"));
}

TEST_F(NetStateTest, IsOkFollowsTheReachabilitySwitch) {
  // Switching off, on and off again shows that IsOk() reads the current state each time and
  // doesn't keep its first result.
  for (bool reachable : {false, true, false}) {
    net::HttpClient::instance().setReachable(reachable);
    EXPECT_EQ(NetStateMgr::IsOk(), reachable);
  }
}

}  // namespace
