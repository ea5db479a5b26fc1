#pragma once
// The one place where the game calls into the Android host application:
// every operation is a static call of one static method of the host's
// bridge class com.qvm.sdk.SocialHelper, and none returns a value. The
// host answers later, as messages to the Social receiver.
//
// A failing host call (the bridge class missing, a Java exception, the
// bridge not yet initialised) is logged as an error with the failure's
// text and the operation returns normally; the caller is not told, except
// by the two speech starts, which say whether the call went through: the
// speech hub's Start has no time-out of its own and would otherwise wait
// for an iseStart that cannot come. Init
// runs its steps in order and stops at the first one that fails, so the
// later SDKs stay uninitialised for the run. Arguments are never logged:
// the SDK keys travel in them. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/HostValue.h"

class UnityToNative {
 public:
  UnityToNative() = default;

  static constexpr const char* SocialHelperClass = "com.qvm.sdk.SocialHelper";

  // Speech-evaluation parameters, handed to the host as texts.
  static constexpr const char* TopicWord = "read_word";
  static constexpr const char* TopicSentence = "read_sentence";
  static constexpr const char* Language = "en_us";
  static constexpr const char* Format = "utf-8";
  static constexpr const char* Result_level = "complete";
  static constexpr const char* Vad_bos = "3000";       // silence allowed before speech, ms
  static constexpr const char* Vad_eos = "3000";       // silence that ends the recording, ms
  static constexpr const char* TimeOut = "20000";      // longest recording, ms

  // The SDK identifiers (settings, see NativeConfig).
  static std::string UM_APP_KEY();
  static std::string UM_PUSH_SECRET();
  static std::string QQ_APP_ID();
  static std::string WX_APP_ID();
  static std::string APPID();
  static bool ENABLE_NATIVE_LOG();

  /// Binds the bridge class and starts the host's SDKs: activity, statistics, QQ/WeChat, log switch, evaluation.
  static void Init();
  /// registerUmeng(): registers the device for push messages.
  static void registerUmeng();
  /// wxLogin(): the host asks the messaging app for an authorisation; answered by wxLoginSuccess or wxLoginError.
  static void wxLoginUnity();
  /// share(type, title, description, imageData, webUrl); answered by shareSuccess, shareCancel or shareError.
  static void share(int type, const std::string& title, const std::string& description,
                    const std::vector<std::uint8_t>& imageData, const std::string& webUrl);
  /// wxPay with the server's WeChat-pay order texts in this order; answered by paySuccess, payCancel or payError.
  static void wxPay(const std::string& sign, const std::string& timestamp, const std::string& noncestr,
                    const std::string& partnerid, const std::string& prepayid, const std::string& packageValue,
                    const std::string& appid);
  /// aliPay(orderString): the server's signed order string, unchanged; answered like wxPay.
  static void aliPay(const std::string& orderString);
  /// Sets TopicType to "read_word", then iseStart with the reference text "[word]\n{word}";
  /// url: the full path where the host saves the recording, "" for none. False when the host call failed.
  static bool StartSpeechWord(const std::string& refWord, const std::string& url);
  /// Sets TopicType to "read_sentence", then iseStart with "[content]\n{sentence}\n{number table}"; false when it failed.
  static bool StartSpeechSentence(const std::string& refSentence, const std::string& url);
  /// iseStop(): the host ends the recording and evaluates it.
  static void StopSpeech();
  /// iseCancel(): the host drops the recording without an answer.
  static void CancelSpeech();

  /// The handle of the bridge class: its name once Init has bound it, "" before.
  static const std::string& javaClass() { return s_javaClass; }
  /// The category of the last started recording, "" before the first; kept when a recording ends.
  static const std::string& TopicType() { return s_topicType; }
  static void TopicType(std::string value);

 private:
  static bool iseStart(const std::string& category, const std::string& text, const std::string& url);
  /// Calls a static method of the bound bridge class; logs a failure as "[UnityToNative] {method}: {error}" and
  /// returns false then.
  static bool callBridge(const char* method, std::vector<host::HostValue> args = {});
  static void registerReset();   // the bridge's state goes with the other statics

  static inline std::string s_javaClass;
  static inline std::string s_topicType;
  static inline bool s_resetRegistered = false;
};
