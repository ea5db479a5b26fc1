/*
 * Takes messages from the host by name and passes each to the part of the game that waits for it.
 * A message enters through OnHostMessage, which finds the method in a table. Speech replies are
 * first checked against the recording in hand, then complete the pending tasks held by
 * BaiDuVoiceMgr, while payment, share and login replies go straight to the shop, an alert or
 * TokenMgr. The component must be awake to receive anything, since it registers in onAwake and
 * unregisters in onDestroy.
 */
#include "server/native/Social.h"

#include <map>

#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/ui/LoadingManager.h"
#include "hud/popups/AlertView.h"
#include "hud/shop/ShoppingCourseCmd.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/host/HostMessages.h"
#include "server/api/TokenMgr.h"
#include "server/native/UnityToNative.h"
#include "speech/BaiDuVoiceMgr.h"
#include "speech/IseScoring.h"

namespace {

using Receiver = host::HostMessages::Receiver;

constexpr const char* kTag = "[Native Callback] ";

}  // namespace

Social& Social::Create() {
  engine::Engine& eng = engine::Engine::current();
  if (Social* existing = eng.findObjectOfType<Social>()) return *existing;
  // The object gets its name before the component is added, because onAwake registers the receiver
  // under that name.
  engine::SceneObject& object = eng.createObject(ObjectName);
  object.setSurvivesSceneLoads(true);
  return object.addComponent<Social>();
}

void Social::onAwake() {
  // The name is kept so that onDestroy removes the receiver under the same name it was added with,
  // even if the object has been renamed since.
  m_receiverName = sceneObject().name();
  host::HostMessages::addReceiver(m_receiverName, Receiver::bind(this, &Social::OnHostMessage));
}

void Social::onDestroy() {
  host::HostMessages::removeReceiver(m_receiverName, Receiver::bind(this, &Social::OnHostMessage));
}

void Social::OnHostMessage(const std::string& method, const std::string& text) {
  using Call = void (*)(Social&, const std::string&);
  // Built once, on the first message. The lambdas capture nothing, so they convert to plain
  // function pointers, and those without use for the text drop it. A new host message needs an
  // entry here, or it ends in the "is not handled" warning.
  static const std::map<std::string, Call> calls{
      {"iseStart", [](Social& s, const std::string&) { s.iseStart(); }},
      {"iseVolumeChanged", [](Social& s, const std::string& t) { s.iseVolumeChanged(t); }},
      {"iseSuccess", [](Social& s, const std::string& t) { s.iseSuccess(t); }},
      {"iseOnError", [](Social& s, const std::string& t) { s.iseOnError(t); }},
      {"iseStop", [](Social& s, const std::string&) { s.iseStop(); }},
      {"iseCancel", [](Social& s, const std::string&) { s.iseCancel(); }},
      {"umengDeviceToken", [](Social& s, const std::string& t) { s.umengDeviceToken(t); }},
      {"paySuccess", [](Social& s, const std::string&) { s.paySuccess(); }},
      {"payCancel", [](Social& s, const std::string&) { s.payCancel(); }},
      {"payError", [](Social& s, const std::string&) { s.payError(); }},
      {"shareSuccess", [](Social& s, const std::string&) { s.shareSuccess(); }},
      {"shareCancel", [](Social& s, const std::string&) { s.shareCancel(); }},
      {"shareError", [](Social& s, const std::string&) { s.shareError(); }},
      {"wxLoginSuccess", [](Social& s, const std::string& t) { s.wxLoginSuccess(t); }},
      {"wxLoginError", [](Social& s, const std::string&) { s.wxLoginError(); }},
  };
  auto it = calls.find(method);
  if (it == calls.end()) {
    core::Log::warning(std::string(kTag) + method + " is not handled");
    return;
  }
  it->second(*this, text);
}

// The flag picks the test: true asks for an answer to the recording in hand, false just for a
// reply that belongs to it. iseStart and iseOnError pass false, as they can come before the start
// has been reported.
bool Social::IsCurrent(const char* message, bool answer) {
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  if (answer ? hub.IsDeviceAnswerCurrent() : hub.IsDeviceReplyCurrent()) return true;
  core::Log::warning(std::string(kTag) + message + " is about an earlier recording and is ignored");
  return false;
}

void Social::iseStart() {
  if (IsCurrent("iseStart", false)) {
    BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
    hub.DeviceStarted();
    EventMgr::Instance().TriggerEvent(EventDefine::IFLYTEK_INIT_COMPLETE);
    // The pending start is completed once and then dropped, so a repeated iseStart finds nothing
    // to complete.
    if (hub.tcsStart) {
      hub.tcsStart->complete(true);
      hub.tcsStart = nullptr;
    }
  }
  // Stands outside the check, so a start that was ignored is logged as well, after the warning
  // from IsCurrent.
  core::Log::info(std::string(kTag) + "iseStart");
}

void Social::iseVolumeChanged(const std::string& volume) {
  // Asks the hub directly instead of through IsCurrent, which would write a warning for each late
  // loudness report.
  if (!BaiDuVoiceMgr::Instance().IsDeviceAnswerCurrent()) return;
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  // Passes on one report in six, and only if someone listens. A volume of 50 arrives as 50 * 4 /
  // 100 = 2; text that does not parse is skipped.
  if (Count % 6 == 0 && !hub.SoundVolume.empty())
    if (auto v = IseScoring::ParseScore(volume)) hub.SoundVolume.invoke(*v * 4 / 100);
  // Counts reports that were not passed on too, which keeps the one-in-six rhythm independent of
  // listeners and unreadable text.
  ++Count;
}

void Social::iseSuccess(const std::string& str) {
  core::Log::info(std::string(kTag) + "iseSuccess " + str);
  // Must come before the changes below: a late answer would otherwise hide the panel and stop the
  // time-out of the recording that replaced it.
  if (!IsCurrent("iseSuccess", true)) return;
  Count = 0;
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  LoadingManager::Instance().hide();
  hub.StopTimeOut();
  // An unreadable reply or an unknown kind still ends the wait, with the failed record.
  IseResponse result = IseScoring::ScoreDeviceReply(UnityToNative::TopicType(), str, hub.ScoreRules());
  result.Url = hub.CurUrl;
  // Completed last, after the panel is hidden, the time-out stopped and Url set, so whoever waits
  // on the result gets it whole.
  if (hub.tcs) hub.tcs->complete(result);
}

void Social::iseOnError(const std::string& onError) {
  core::Log::error(std::string(kTag) + "iseOnError  onError:" + onError);
  if (!IsCurrent("iseOnError", false)) return;
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  // A failure also completes the pending result, so the waiting code goes on with a failed record
  // instead of waiting for the time-out.
  if (hub.tcs) hub.tcs->complete(IseScoring::FailedDeviceResult());
  LoadingManager::Instance().hide();
  hub.StopTimeOut();
}

void Social::iseStop() { core::Log::info(std::string(kTag) + "iseStop"); }

void Social::iseCancel() {
  core::Log::info(std::string(kTag) + "iseCancel");
  // Only the panel of the cancel this answers: a recording started since has its own.
  if (BaiDuVoiceMgr::Instance().IsDeviceCancelCurrent()) LoadingManager::Instance().hide();
}

// The parameter is left unnamed; only the message name is logged, never the token.
void Social::umengDeviceToken(const std::string&) { core::Log::info(std::string(kTag) + "umengDeviceToken"); }

namespace {

// Logs and shows the same line, tag included, so the alert can be matched to the log.
void logAndAlert(const char* message) {
  const std::string line = std::string(kTag) + message;
  core::Log::info(line);
  AlertView::Show(line);
}

}  // namespace

void Social::paySuccess() {
  core::Log::info(std::string(kTag) + "paySuccess");
  ShoppingCourseCmd::inst().SetPage("支付成功");
}

// A cancel and an error lead to the same shop page; only the log line tells them apart.
void Social::payCancel() {
  core::Log::info(std::string(kTag) + "payCancel");
  ShoppingCourseCmd::inst().SetPage("支付失败");
}

void Social::payError() {
  core::Log::info(std::string(kTag) + "payError");
  ShoppingCourseCmd::inst().SetPage("支付失败");
}

void Social::shareSuccess() { logAndAlert("shareSuccess"); }

void Social::shareCancel() { logAndAlert("shareCancel"); }

void Social::shareError() { logAndAlert("shareError"); }

// The code goes to TokenMgr alone; keep it out of the log line.
void Social::wxLoginSuccess(const std::string& code) {
  core::Log::info(std::string(kTag) + "wxLoginSuccess");
  TokenMgr::Instance().OpenWXSuccessed(code);
}

void Social::wxLoginError() {
  core::Log::info(std::string(kTag) + "wxLoginError");
  TokenMgr::Instance().OpenWXFailed();
}
