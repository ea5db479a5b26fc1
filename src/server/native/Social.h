#pragma once
// The receiver of the Android host's replies: the host sends each reply as
// a message naming one of the methods below, with at most one text, to the
// scene object ObjectName; HostMessages delivers it on the main thread.
// The object survives scene loads, so replies still find it after one.
//
// Payment outcomes go to the course shop, share outcomes to an alert, the
// messaging app's login answer to the token manager (its authorisation
// code is never logged). The speech-evaluation replies go to the speech hub. A reply about a
// recording that the hub has since cancelled or replaced (its generation
// moved on), and an answer or loudness report that comes before the host
// reported the start of the recording in hand, are about an earlier
// recording: logged and otherwise ignored, they complete nothing, stop no
// time-out and hide no loading panel. Every message except
// iseVolumeChanged is logged as "[Native Callback] " + its name
// (iseOnError as an error); a device token is never logged.

#include <string>

#include "platform/engine/Component.h"

class Social : public engine::Component {
 public:
  static constexpr const char* ObjectName = "Social";

  /// The receiver: the live one, or a new one on a new object ObjectName that survives scene loads.
  static Social& Create();

  int Count = 0;   // loudness reports since the last answer

  /// The host records: "IFLYTEKInitComplete", and the hub's pending start completes with true and is forgotten.
  void iseStart();
  /// The 1st, 7th, 13th ... report since the last answer reaches the hub's SoundVolume as volume x 4 / 100.
  void iseVolumeChanged(const std::string& volume);
  /// The evaluation's JSON text: scored by the device rules for UnityToNative::TopicType(), Url = CurUrl,
  /// completes the hub's pending result; a text that cannot be scored gives Result false, Score 0.
  void iseSuccess(const std::string& str);
  /// The evaluation failed: the pending result completes with Result false, Score 0, an empty RefTxt.
  void iseOnError(const std::string& onError);
  void iseStop();                                         // log only
  void iseCancel();                                       // hides the loading panel of the hub's cancel
  void umengDeviceToken(const std::string& deviceToken);  // log only, without the token

  void paySuccess();                                      // the shop's page "支付成功"
  void payCancel();                                       // the shop's page "支付失败"
  void payError();                                        // the shop's page "支付失败"
  void shareSuccess();                                    // alert "[Native Callback] shareSuccess"
  void shareCancel();                                     // alert "[Native Callback] shareCancel"
  void shareError();                                      // alert "[Native Callback] shareError"
  /// The messaging app's one-time authorisation code: TokenMgr::OpenWXSuccessed; logged without the code.
  void wxLoginSuccess(const std::string& code);
  void wxLoginError();                                    // TokenMgr::OpenWXFailed

 protected:
  void onAwake() override;     // starts receiving under its object's name
  void onDestroy() override;

 private:
  void OnHostMessage(const std::string& method, const std::string& text);
  /// Whether the hub's recording is the one the reply is about (an answer: and the host reported recording it);
  /// logs the reply as ignored when not.
  static bool IsCurrent(const char* message, bool answer);

  std::string m_receiverName;
};
