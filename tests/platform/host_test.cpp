// The Android host layer: the desktop host that serves what it can, the
// scripted host that records calls and answers as told, failing calls,
// messages from the host delivered in a later frame on the main thread,
// and the platform kind that chooses between the two roads.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/host/AndroidHost.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostMessages.h"
#include "platform/host/ScriptedHost.h"
#include "support/EngineTest.h"

namespace {

using host::AndroidHost;
using host::HostCall;
using host::HostError;
using host::HostObject;
using host::HostValue;
using host::ScriptedHost;

// Calls are logged and recorded as the class name, a dot and the method, so the tests build the
// expected names from this text.
const std::string kHelper = "com.example.sdk.Helper";

// Tests that want the desktop host use the one the engine starts with. The others call scripted()
// first, and from then on the installed host answers.
class HostTest : public EngineTest {
 protected:
  // install takes ownership and makes the new host the current one. The returned reference stays
  // good as long as no other host is installed and the engine lives.
  ScriptedHost& scripted() { return AndroidHost::install(std::make_unique<ScriptedHost>()); }
};

// A receiver component that keeps what the host sent it.
class Receiver : public engine::Component {
 public:
  // Frame number and thread are taken at the moment of delivery, so a test can tell when and where
  // a message arrived and not just that it did.
  struct Message {
    std::string method;
    std::string text;
    int frame;
    std::thread::id thread;
  };
  std::vector<Message> received;

  // Adding and removing each build a fresh handler from the same object and method. Removal works
  // because two such handlers count as equal, so both must go through handler().
  void listen(const std::string& name) { host::HostMessages::addReceiver(name, handler()); }
  void stopListening(const std::string& name) { host::HostMessages::removeReceiver(name, handler()); }

 private:
  host::HostMessages::Receiver handler() { return host::HostMessages::Receiver::bind(this, &Receiver::onMessage); }
  void onMessage(const std::string& method, const std::string& text) {
    received.push_back({method, text, engine::Time::frameCount(), std::this_thread::get_id()});
  }
};

TEST_F(HostTest, DesktopHostIsTheDefaultAndLogsWhatItCannotServeWithoutArguments) {
  AndroidHost& desktop = AndroidHost::current();
  // The cast on the pointer gives null for any other kind of host, which makes this a check of the
  // concrete type.
  EXPECT_NE(dynamic_cast<host::DesktopHost*>(&desktop), nullptr);

  EXPECT_NO_THROW(desktop.findClass(kHelper));
  // The arguments hold values that must not reach the log. The entry names only the class and the
  // method, as the checks further down confirm.
  desktop.callStatic(kHelper, "initUmeng", {HostObject{"context"}, std::string("app-key"), std::string("push-secret")});
  // A question the desktop host cannot answer gets a neutral value and a log entry instead of an
  // exception, so callers run on without a device.
  EXPECT_TRUE(desktop.currentActivity().isNone());
  EXPECT_EQ(desktop.versionCode("com.example.game"), 0);
  EXPECT_TRUE(desktop.installedPackages().empty());
  EXPECT_EQ(desktop.softKeyboardHeight(), 0);

  EXPECT_TRUE(log.contains("[Host] no Android host for com.example.sdk.Helper.findClass"));
  EXPECT_TRUE(log.contains("[Host] no Android host for com.example.sdk.Helper.initUmeng"));
  EXPECT_TRUE(log.contains("[Host] no Android host for packageManager.getPackageInfo"));
  EXPECT_FALSE(log.containsPart("push-secret"));
  EXPECT_FALSE(log.containsPart("app-key"));

  desktop.openURL("tel://4001234567");
  EXPECT_TRUE(log.contains("[Host] no Android host for application.openURL"));
  EXPECT_FALSE(log.containsPart("4001234567")) << "a link may hold a phone number";
}

TEST_F(HostTest, DesktopHostKnowsTheAppsOwnPackageWhenGivenIt) {
  // The given version counts for the given package only. Asking for a different package still
  // yields 0.
  AndroidHost& desktop = AndroidHost::install(std::make_unique<host::DesktopHost>("com.example.game", 42));
  EXPECT_EQ(desktop.packageName(desktop.applicationContext(desktop.currentActivity())), "com.example.game");
  EXPECT_EQ(desktop.versionCode("com.example.game"), 42);
  EXPECT_EQ(desktop.versionCode("com.example.other"), 0);
}

TEST_F(HostTest, ScriptedHostRecordsEveryCallInOrderWithItsArguments) {
  ScriptedHost& host = scripted();
  AndroidHost& current = AndroidHost::current();
  // The calls below go through current() while the records are read from host, which proves
  // something only if both are the same object.
  ASSERT_EQ(&current, &host);

  current.findClass(kHelper);
  // The handle returned here is passed on to initActivity, and its record must show the same
  // "activity" object again.
  HostObject activity = current.currentActivity();
  current.callStatic(kHelper, "initActivity", {activity});
  HostObject context = current.applicationContext(activity);
  current.callStatic(kHelper, "setOpenLog", {true});
  current.callStatic(kHelper, "iseStart", {"ise", "en_vip", ""});   // literals are texts, not truth values
  // One call mixes a number, a text, bytes and a fraction, to show that each argument keeps its
  // own type in the record.
  current.callStatic(kHelper, "share", {1, std::string("title"), host::HostBytes{1, 2, 3}, 0.5f});
  current.startActivity(activity, {"android.intent.action.VIEW", "market://details?id=com.example.game", "com.example.store"});
  current.openURL("tel://4001234567");

  EXPECT_EQ(context, HostObject{"context"});
  // The list also fixes the indexes used below. For example, entry 2 is initActivity, entry 5 is
  // iseStart and entry 8 is openURL.
  EXPECT_EQ(host.callNames(),
            (std::vector<std::string>{kHelper + ".findClass", "player.currentActivity", kHelper + ".initActivity",
                                      "activity.getApplicationContext", kHelper + ".setOpenLog", kHelper + ".iseStart", kHelper + ".share",
                                      "activity.startActivity", "application.openURL"}));
  EXPECT_EQ(host.calls()[2].args, (std::vector<HostValue>{HostObject{"activity"}}));
  EXPECT_EQ(host.calls()[4].args, (std::vector<HostValue>{true}));
  // In C++ a string literal turns into bool more readily than into std::string. Without special
  // care in HostValue, these three arguments would all be recorded as true.
  EXPECT_EQ(host.calls()[5].args, (std::vector<HostValue>{std::string("ise"), std::string("en_vip"), std::string()}));
  EXPECT_EQ(host.calls()[6].args,
            (std::vector<HostValue>{1, std::string("title"), host::HostBytes{1, 2, 3}, 0.5f}))
      << host::describe(host.calls()[6]);
  // The record holds the action, the address and the package in that order. The activity that the
  // call was made on is not among the arguments.
  EXPECT_EQ(host.calls()[7].args,
            (std::vector<HostValue>{std::string("android.intent.action.VIEW"),
                                    std::string("market://details?id=com.example.game"), std::string("com.example.store")}));
  EXPECT_EQ(host.calls()[8].args, (std::vector<HostValue>{std::string("tel://4001234567")}));
}

TEST_F(HostTest, ScriptedAnswersAreTypedAndTheNewestMatchingScriptWins) {
  ScriptedHost& host = scripted();
  // A script given by the bare method name answers for that method whatever it is called on.
  host.answer("getPackageInfo", 12);
  host.answer("getInstalledPackages", host::HostTexts{"com.example.store", "com.example.game"});
  host.answer("softKeyboardHeight", 640);
  EXPECT_EQ(host.versionCode("com.example.game"), 12);
  EXPECT_EQ(host.installedPackages(), (std::vector<std::string>{"com.example.store", "com.example.game"}));
  EXPECT_EQ(host.softKeyboardHeight(), 640);
  EXPECT_EQ(host.callsOf("getPackageInfo").at(0).args, (std::vector<HostValue>{std::string("com.example.game"), 0}));

  // Scripts are kept side by side, not overwritten. The newer one answers 13, and taking it away
  // brings the older answer of 12 back.
  host.answer("packageManager.getPackageInfo", 13);   // by full name, newer
  EXPECT_EQ(host.versionCode("com.example.game"), 13);
  host.unscript("packageManager.getPackageInfo");
  EXPECT_EQ(host.versionCode("com.example.game"), 12);

  // The answer has the wrong type for a version code. The caller gets a HostError, not a made-up
  // number.
  host.answer("getPackageInfo", std::string("not a number"));   // a broken host
  EXPECT_THROW(host.versionCode("com.example.game"), HostError);
}

TEST_F(HostTest, FailingCallThrowsHostErrorAndIsStillRecorded) {
  ScriptedHost& host = scripted();
  // With the full name only this class fails. The bare name used for the next script fails the
  // method wherever it is called.
  host.fail(kHelper + ".initTencent", "java.lang.NoSuchMethodError: initTencent");
  host.fail("getPackageInfo");

  host.callStatic(kHelper, "setOpenLog", {true});
  try {
    host.callStatic(kHelper, "initTencent", {std::string("id"), std::string("wx")});
    // Reaching this line means the call did not throw. Without it the test would pass silently, as
    // the catch block would simply be skipped.
    ADD_FAILURE() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "java.lang.NoSuchMethodError: initTencent");
  }
  EXPECT_NO_THROW(host.callStatic("com.example.Other", "initTencent")) << "the full name matches that class only";
  EXPECT_THROW(host.versionCode("com.example.game"), HostError);
  // The two failing calls are in the list as well, so a call is recorded before its script decides
  // how it ends.
  EXPECT_EQ(host.callNames(), (std::vector<std::string>{kHelper + ".setOpenLog", kHelper + ".initTencent",
                                                        "com.example.Other.initTencent", "packageManager.getPackageInfo"}));
}

TEST_F(HostTest, MessagesArriveInALaterFrameOnTheMainThreadInOrder) {
  ScriptedHost& host = scripted();
  auto& receiver = engine::createObject("Receiver").addComponent<Receiver>();
  receiver.listen("Receiver");
  // The host answers a start with messages of its own, as a device does.
  host.react("iseStart", [&host](const HostCall&) -> HostValue {
    host.sendMessage("Receiver", "iseStart");
    host.sendMessage("Receiver", "iseVolumeChanged", "12.5");
    return {};
  });

  frames(1);
  host.callStatic(kHelper, "iseStart", {std::string("ise")});
  EXPECT_TRUE(receiver.received.empty()) << "never inside the call that caused them";
  // The join ensures that this message is queued before the next frame begins. It also fixes its
  // place as the third, after the two from the reaction.
  std::thread([] { host::HostMessages::send("Receiver", "iseSuccess", "{\"score\":\"4.5\"}"); }).join();
  EXPECT_TRUE(receiver.received.empty());

  frames(1);
  // This check stops the test on failure, because the lines below index three entries.
  ASSERT_EQ(receiver.received.size(), 3u);
  EXPECT_EQ(receiver.received[0].method, "iseStart");
  EXPECT_EQ(receiver.received[0].text, "");
  EXPECT_EQ(receiver.received[1].method, "iseVolumeChanged");
  EXPECT_EQ(receiver.received[1].text, "12.5");
  EXPECT_EQ(receiver.received[2].method, "iseSuccess");
  EXPECT_EQ(receiver.received[2].text, "{\"score\":\"4.5\"}");
  // One frame ran before the call, so delivery falls into frame 2. The third message came from
  // another thread, yet it too must be delivered on the test's own thread.
  for (const auto& m : receiver.received) {
    EXPECT_EQ(m.frame, 2);
    EXPECT_EQ(m.thread, std::this_thread::get_id());
  }
  EXPECT_FALSE(log.containsPart("4.5")) << "message texts are not logged";
}

TEST_F(HostTest, MessageWithoutALiveReceiverIsLoggedAndSkipped) {
  ScriptedHost& host = scripted();
  auto& kept = engine::createObject("Receiver").addComponent<Receiver>();
  auto& gone = engine::createObject("Other").addComponent<Receiver>();
  kept.listen("Receiver");
  // Both components listen under one name. The loss of the second must not keep messages from the
  // first.
  gone.listen("Receiver");
  engine::destroy(gone.sceneObject());
  frames(1);

  host.sendMessage("Receiver", "paySuccess");
  // The log entry gives the receiver and the method so that the loss can be traced, but never the
  // text that was sent.
  host.sendMessage("Nobody", "paySuccess", "secret-code");
  frames(1);
  EXPECT_EQ(kept.received.size(), 1u);
  EXPECT_TRUE(log.contains("[Host] no receiver Nobody for paySuccess"));
  EXPECT_FALSE(log.containsPart("secret-code"));

  // Once its last receiver has left, a name is treated like one that was never known: the message
  // is logged and dropped.
  kept.stopListening("Receiver");
  host.sendMessage("Receiver", "payCancel");
  frames(1);
  EXPECT_EQ(kept.received.size(), 1u);
  EXPECT_TRUE(log.contains("[Host] no receiver Receiver for payCancel"));
}

// This test does without the fixture because it needs two engines, one after the other. The inner
// block ends the first before the second starts.
TEST(HostStatics, PlatformKindAndInstalledHostGoBackWithTheEngine) {
  {
    engine::Engine engine;
    EXPECT_EQ(engine::Platform::kind(), engine::PlatformKind::Desktop);
    // Kind and host are reached through static calls, so without a reset at the engine's end they
    // would carry over into the next engine.
    engine::Platform::setKind(engine::PlatformKind::Android);
    EXPECT_TRUE(engine::Platform::isAndroid());
    AndroidHost::install(std::make_unique<ScriptedHost>());
  }
  engine::Engine engine;
  EXPECT_EQ(engine::Platform::kind(), engine::PlatformKind::Desktop);
  EXPECT_NE(dynamic_cast<host::DesktopHost*>(&AndroidHost::current()), nullptr);
}

}  // namespace
