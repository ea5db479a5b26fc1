// The Android bridge's calls into the host: the start-up sequence and where
// it stops, the eleven texts of a speech-evaluation start, the stop and
// cancel calls, and failing host calls, which are logged and never raised
// (the speech starts alone report them to their caller).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/AndroidHost.h"
#include "platform/host/ScriptedHost.h"
#include "server/native/NativeConfig.h"
#include "server/native/UnityToNative.h"
#include "support/EngineTest.h"

namespace {

using host::HostCall;
using host::HostObject;
using host::HostValue;

const std::string kClass = "com.qvm.sdk.SocialHelper";
// The five texts must be non-empty: expectNoIdLogged() searches the log for each of them, and an
// empty one would be found in any line. They also differ from one another, so swapped arguments
// show up in the list of expected Init calls.
const NativeConfig::Values kIds{"0123456789abcdef01234567", "0123456789abcdef0123456789abcdef", "123456789",
                                "wx0123456789abcdef", "5a1b2c3d", true};

// The range constructor turns each string into a HostValue, so a test can write the arguments as a
// plain brace list of texts.
std::vector<HostValue> texts(std::vector<std::string> values) {
  return std::vector<HostValue>(values.begin(), values.end());
}

class NativeBridgeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    NativeConfig::Configure(kIds);
    freshHost();
  }

  // Swaps in a host with no recorded calls and no scripted failures. A reference taken from host()
  // earlier does not follow the change, so call host() again after this.
  host::ScriptedHost& freshHost() {
    m_host = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    return *m_host;
  }
  host::ScriptedHost& host() { return *m_host; }

  void expectNoIdLogged() {
    for (const auto& line : log.lines())
      for (const std::string& id : {kIds.umAppKey, kIds.umPushSecret, kIds.qqAppId, kIds.wxAppId, kIds.iseAppId})
        EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
  }

 private:
  host::ScriptedHost* m_host = nullptr;
};

TEST_F(NativeBridgeTest, InitBindsTheClassAndStartsEachSdkInOrder) {
  UnityToNative::Init();

  // The scripted host answers currentActivity and getApplicationContext with these objects; the
  // list below follows them as arguments and, for the activity, as the target of the next call.
  const HostObject activity{"activity"};
  const HostObject context{"context"};
  const std::vector<HostCall> expected{
      {kClass, "findClass", {}},
      {"player", "currentActivity", {}},
      {kClass, "initActivity", {activity}},
      {"activity", "getApplicationContext", {}},
      {kClass, "initUmeng", {context, kIds.umAppKey, kIds.umPushSecret}},
      {kClass, "initTencent", {kIds.qqAppId, kIds.wxAppId}},
      {kClass, "setOpenLog", {true}},
      {kClass, "initIse", {context, kIds.iseAppId}},
  };
  // ASSERT, since the loop below indexes both lists by the expected size and would read past a
  // shorter call list.
  ASSERT_EQ(host().calls().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(host().calls()[i], expected[i]) << describe(host().calls()[i]);
  EXPECT_EQ(UnityToNative::javaClass(), kClass);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
  expectNoIdLogged();
}

TEST_F(NativeBridgeTest, InitStopsAtTheFirstFailingStepAndGoesOn) {
  // Same order as the calls in the test above, because each index doubles as the number of calls
  // that succeed before the failure.
  const std::vector<std::string> steps{"findClass", "currentActivity", "initActivity", "getApplicationContext",
                                       "initUmeng", "initTencent",     "setOpenLog",   "initIse"};
  for (std::size_t failing = 0; failing < steps.size(); ++failing) {
    SCOPED_TRACE(steps[failing]);
    log.clear();
    // A new host for each pass: a failure scripted in an earlier pass would stop Init() before the
    // step meant here.
    freshHost().fail(steps[failing], "java.lang.RuntimeException: " + steps[failing]);

    EXPECT_NO_THROW(UnityToNative::Init());

    // The failing call is recorded as well, hence the + 1: with getApplicationContext failing at
    // index 3, the three calls before it and the call itself make 4.
    ASSERT_EQ(host().calls().size(), failing + 1) << "nothing runs after the failing step";
    EXPECT_EQ(host().calls().back().method, steps[failing]);
    EXPECT_EQ(log.texts(core::LogLevel::Error),
              std::vector<std::string>{"[UnityToNative] Init: java.lang.RuntimeException: " + steps[failing]});
    // The class stays bound once it was found, so the speech calls still reach the host.
    EXPECT_EQ(UnityToNative::javaClass(), failing == 0 ? "" : kClass);
  }
  expectNoIdLogged();
}

TEST_F(NativeBridgeTest, SpeechStartsPassElevenTextsAndSetTheTopicType) {
  UnityToNative::Init();
  struct Case {
    bool word;
    std::string text;
    std::string url;
    std::string reference;
    std::string category;
  };
  // A word is sent as [word], a line break and the text; a sentence gets [content] and a closing
  // line break as well. A digit adds a [number_replace] entry after that: the 2 in the third case
  // gives 2/two|.
  const Case cases[] = {
      {true, "apple", "/data/Ise/231114-221320-000.wav", "[word]\napple", "read_word"},
      {true, "apple", "", "[word]\napple", "read_word"},
      {false, "I have 2 apples", "/data/x.wav", "[content]\nI have 2 apples\n[number_replace] 2/two|", "read_sentence"},
      {false, "I like it", "", "[content]\nI like it\n", "read_sentence"},
      {true, "Hello, world ", "", "[word]\nHello, world ", "read_word"},   // passed as the caller gave it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.url);
    // Drops the calls of Init() and of the previous case, so that index 0 is this start.
    host().clearCalls();
    const bool reached = c.word ? UnityToNative::StartSpeechWord(c.text, c.url) : UnityToNative::StartSpeechSentence(c.text, c.url);
    EXPECT_TRUE(reached);
    ASSERT_EQ(host().calls().size(), 1u);
    // Only the third, fifth and eleventh texts vary: reference, category and url. An empty url is
    // still passed, so the count stays eleven.
    EXPECT_EQ(host().calls()[0], (HostCall{kClass, "iseStart",
                                           texts({"ise", "en_vip", c.reference, "en_us", c.category, "utf-8", "complete",
                                                  "3000", "3000", "20000", c.url})}))
        << describe(host().calls()[0]);
    // TopicType() outlives the call: the reply is later read by the kind it holds.
    EXPECT_EQ(UnityToNative::TopicType(), c.category);
  }
}

TEST_F(NativeBridgeTest, StopAndCancelCallTheHostWithoutArguments) {
  UnityToNative::Init();
  host().clearCalls();
  UnityToNative::StopSpeech();
  UnityToNative::CancelSpeech();
  UnityToNative::registerUmeng();
  EXPECT_EQ(host().calls(), (std::vector<HostCall>{
                                {kClass, "iseStop", {}}, {kClass, "iseCancel", {}}, {kClass, "registerUmeng", {}}}));
}

TEST_F(NativeBridgeTest, AFailingHostCallIsLoggedAndNeverRaised) {
  UnityToNative::Init();
  struct Case {
    const char* method;
    void (*call)();
  };
  const Case cases[] = {
      {"iseStart", [] { UnityToNative::StartSpeechSentence("I like it", ""); }},
      {"iseStop", [] { UnityToNative::StopSpeech(); }},
      {"iseCancel", [] { UnityToNative::CancelSpeech(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    log.clear();
    // Failures stay scripted from pass to pass; the two starts after the loop rely on iseStart
    // still failing.
    host().fail(c.method, "java.lang.NoSuchMethodError");
    EXPECT_NO_THROW(c.call());
    EXPECT_EQ(log.texts(core::LogLevel::Error),
              std::vector<std::string>{std::string("[UnityToNative] ") + c.method + ": java.lang.NoSuchMethodError"});
  }
  EXPECT_EQ(UnityToNative::TopicType(), "read_sentence") << "set before the call";
  // Only the speech starts tell their caller: the speech hub's Start would otherwise wait for ever.
  EXPECT_FALSE(UnityToNative::StartSpeechWord("apple", ""));
  EXPECT_FALSE(UnityToNative::StartSpeechSentence("I like it", ""));
}

TEST_F(NativeBridgeTest, BeforeInitNothingReachesTheHostButTheTopicTypeIsSet) {
  EXPECT_EQ(UnityToNative::TopicType(), "");
  EXPECT_FALSE(UnityToNative::StartSpeechWord("apple", ""));
  EXPECT_FALSE(UnityToNative::StartSpeechSentence("I like it", ""));
  UnityToNative::StopSpeech();
  EXPECT_TRUE(host().calls().empty());
  // The word start set read_word first; the later sentence start replaced it, although neither
  // reached the host.
  EXPECT_EQ(UnityToNative::TopicType(), "read_sentence");
  // One error for each of the two starts and one for the stop: an unbound class is reported per
  // call, not once.
  EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 3u);
  EXPECT_TRUE(log.containsPart("[UnityToNative] iseStop: "));
}

}  // namespace
