/*
 * Forwards the game's push, login, share, payment and speech requests to static methods of one
 * Java class. Init stores the class name in s_javaClass, and callBridge refuses to call while that
 * is empty, so Init has to come first. Later requests pass through callBridge, where an exception
 * ends as a log line and false. The speech starts also record their category in s_topicType. A
 * statics reset clears both strings, after which Init is needed again.
 */
#include "server/native/UnityToNative.h"

#include <exception>
#include <utility>

#include "content/ConstInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/host/AndroidHost.h"
#include "server/native/NativeConfig.h"

namespace {

void logFailure(const std::string& what, const std::exception& e) {
  core::Log::error("[UnityToNative] " + what + ": " + e.what());
}

}  // namespace

std::string UnityToNative::UM_APP_KEY() { return NativeConfig::Current().umAppKey; }
std::string UnityToNative::UM_PUSH_SECRET() { return NativeConfig::Current().umPushSecret; }
std::string UnityToNative::QQ_APP_ID() { return NativeConfig::Current().qqAppId; }
std::string UnityToNative::WX_APP_ID() { return NativeConfig::Current().wxAppId; }
std::string UnityToNative::APPID() { return NativeConfig::Current().iseAppId; }
bool UnityToNative::ENABLE_NATIVE_LOG() { return NativeConfig::Current().nativeLog; }

// Called by both writers of the statics, Init and the TopicType setter, since either may run
// first.
void UnityToNative::registerReset() {
  core::registerResetOnce(s_resetRegistered, [] {
    s_javaClass.clear();
    s_topicType.clear();
  });
}

void UnityToNative::TopicType(std::string value) {
  registerReset();
  s_topicType = std::move(value);
}

void UnityToNative::Init() {
  registerReset();
  s_javaClass.clear();   // bound again only if the class is found
  try {
    host::AndroidHost& android = host::AndroidHost::current();
    // The result is not used: a throw here skips the assignment below, so the class stays unbound
    // and later requests fail in callBridge.
    android.findClass(SocialHelperClass);
    // Bound before the SDK steps: if initTencent throws, say, initIse is skipped but requests such
    // as share still reach the host.
    s_javaClass = SocialHelperClass;
    const host::HostObject activity = android.currentActivity();
    android.callStatic(s_javaClass, "initActivity", {activity});
    const host::HostObject context = android.applicationContext(activity);
    android.callStatic(s_javaClass, "initUmeng", {context, UM_APP_KEY(), UM_PUSH_SECRET()});
    android.callStatic(s_javaClass, "initTencent", {QQ_APP_ID(), WX_APP_ID()});
    android.callStatic(s_javaClass, "setOpenLog", {ENABLE_NATIVE_LOG()});
    android.callStatic(s_javaClass, "initIse", {context, APPID()});
  } catch (const std::exception& e) {
    logFailure("Init", e);
  }
}

bool UnityToNative::callBridge(const char* method, std::vector<host::HostValue> args) {
  try {
    // Thrown inside the try so that an unbound class takes the same path as a failing host call:
    // logged under the method's name, then false.
    if (s_javaClass.empty()) throw host::HostError("the bridge class is not bound (Init has not run)");
    host::AndroidHost::current().callStatic(s_javaClass, method, std::move(args));
    return true;
  } catch (const std::exception& e) {
    logFailure(method, e);
    return false;
  }
}

void UnityToNative::registerUmeng() { callBridge("registerUmeng"); }

void UnityToNative::wxLoginUnity() { callBridge("wxLogin"); }

void UnityToNative::share(int type, const std::string& title, const std::string& description,
                          const std::vector<std::uint8_t>& imageData, const std::string& webUrl) {
  callBridge("share", {type, title, description, imageData, webUrl});
}

void UnityToNative::wxPay(const std::string& sign, const std::string& timestamp, const std::string& noncestr,
                          const std::string& partnerid, const std::string& prepayid, const std::string& packageValue,
                          const std::string& appid) {
  callBridge("wxPay", {sign, timestamp, noncestr, partnerid, prepayid, packageValue, appid});
}

void UnityToNative::aliPay(const std::string& orderString) { callBridge("aliPay", {orderString}); }

bool UnityToNative::iseStart(const std::string& category, const std::string& text, const std::string& url) {
  // Eleven positional strings, with category fifth although it is the first parameter here; two
  // swapped arguments would still compile.
  return callBridge("iseStart", {std::string("ise"), std::string("en_vip"), text, std::string(Language), category,
                          std::string(Format), std::string(Result_level), std::string(Vad_bos), std::string(Vad_eos),
                          std::string(TimeOut), url});
}

bool UnityToNative::StartSpeechWord(const std::string& refWord, const std::string& url) {
  // Set before the call, so the category is in place when the host answers; it stays changed even
  // if the call fails.
  TopicType(TopicWord);
  return iseStart(TopicWord, "[word]\n" + refWord, url);
}

bool UnityToNative::StartSpeechSentence(const std::string& refSentence, const std::string& url) {
  TopicType(TopicSentence);
  return iseStart(TopicSentence, "[content]\n" + refSentence + "\n" + ConstInfo::GetTopicTableOfNumber(refSentence), url);
}

void UnityToNative::StopSpeech() { callBridge("iseStop"); }

void UnityToNative::CancelSpeech() { callBridge("iseCancel"); }
