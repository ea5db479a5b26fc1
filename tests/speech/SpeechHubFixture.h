#pragma once
// Fixtures for the speech hub and the host-callback receiver: an engine
// with the package ViewCom (so toasts and the loading panel are real UI
// objects), a pinned UTC clock, and either the phone road (a scripted
// Android host, the bridge initialised, the receiver in place) or the
// desktop road (a test microphone and the evaluation service on loopback).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/CaptureSource.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Platform.h"
#include "platform/engine/WallClock.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIPackage.h"
#include "platform/host/AndroidHost.h"
#include "platform/host/ScriptedHost.h"
#include "server/native/Social.h"
#include "server/native/UnityToNative.h"
#include "speech/BaiDuVoiceMgr.h"
#include "speech/IseConfig.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "ui/ViewCom/UI_Toast.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace speech_test {

// 2023-11-14 22:13:20 UTC: recordings are named "231114-221320-000".
inline const engine::UtcTime kNow{std::chrono::seconds(1700000000)};
inline const std::string kStamp = "231114-221320-000";

inline const std::string kWordReply =
    R"({"xml_result":{"read_word":{"rec_paper":{"read_word":{"is_rejected":"false","total_score":"3.2","content":"apple"}}}}})";

class SpeechHubTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::WallClock::pinNow(kNow);
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    EventMgr::Instance().AddEventListener(EventDefine::IFLYTEK_INIT_COMPLETE,
                                          EventMgr::Listener([this](const ObjectArray&) { ++initComplete; }),
                                          EventSource::UI);
  }

  BaiDuVoiceMgr& hub() { return BaiDuVoiceMgr::Instance(); }
  bool panelShown() { return LoadingManager::Instance().loadingCom() != nullptr; }

  /// The texts of the toasts on the top layer now.
  std::vector<std::string> toasts() {
    std::vector<std::string> found;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* toast = dynamic_cast<ViewCom::UI_Toast*>(child); toast && !toast->isDisposed())
        found.push_back(toast->Context ? toast->Context->text() : "");
    return found;
  }
  bool toastShown(const std::string& text) {
    for (const std::string& t : toasts())
      if (t == text) return true;
    return false;
  }

  int initComplete = 0;
};

/// Android: a scripted host, the bridge initialised, the receiver on its object.
class DeviceSpeechTest : public SpeechHubTest {
 protected:
  void SetUp() override {
    SpeechHubTest::SetUp();
    engine::Platform::setKind(engine::PlatformKind::Android);
    m_host = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    UnityToNative::Init();
    Social::Create();
    hub();
    frames(2);   // the hub's synthesis client has tried its token (not configured here)
    m_host->clearCalls();
  }

  host::ScriptedHost& host() { return *m_host; }
  /// The host's reply, delivered in the next frame.
  void send(const std::string& method, const std::string& text = {}) {
    m_host->sendMessage(Social::ObjectName, method, text);
    frames(1);
  }
  std::vector<std::string> methods() {
    std::vector<std::string> out;
    for (const auto& call : m_host->calls()) out.push_back(call.method);
    return out;
  }
  /// A recording the host has begun: Start, the host's iseStart, then `seconds` of speech.
  std::shared_ptr<core::Pending<bool>> record(const std::string& text, double seconds = 1.0,
                                              ISEType type = ISEType::word, bool save = false) {
    auto started = hub().StartSpeechNew(type, text, save);
    send("iseStart");
    frames(static_cast<int>(seconds * 30) - 1);
    return started;
  }

 private:
  host::ScriptedHost* m_host = nullptr;
};

/// The desktop: a queued test microphone and the evaluation service on loopback.
class DesktopSpeechTest : public SpeechHubTest {
 protected:
  static constexpr const char* kPath = "/v1/service/v1/ise";

  void SetUp() override {
    SpeechHubTest::SetUp();
    engine::Microphone::removeAllDevices();
    engine::Microphone::addDevice("Test Microphone", mic);
    IseConfig::Configure(server.baseUrl(), "5a1b2c3d", "0123456789abcdef0123456789abcdef");
  }

  /// One frame of `seconds` (the microphone captures that much), then half a second of real time in which it
  /// captures nothing, so that the next Stop is not too short. Recordings sent stay this short because the
  /// test server takes form bodies of at most 8 KB.
  void speak(double seconds) {
    eng().frame(seconds);
    eng().clock().simulatedRealtime += 0.5;
  }

  std::shared_ptr<engine::QueuedCapture> mic = std::make_shared<engine::QueuedCapture>();
  LoopbackServer server;
};

}  // namespace speech_test
