#pragma once
// What the word and the sentence follow-read warm-ups share: the child
// hears the record, then reads it up to three times against three lamps.
// Each attempt shows the wave and the time bar, starts a recording and
// drains the bar over the record's reading time; its end hides both and,
// under the developer test switch, gives the result F5/F6 chose. Outside
// the switch the host's own recording calls decide; they may never answer,
// and the warm-up then stays on that attempt.
//
// A miss waits 1 s before the next attempt, a right one starts it at once.
// A second miss shows "错误重来" and nothing more starts until "Agian".
// Three attempts with at most one miss start the HUD's countdown, hand the
// record over (the host) and close the window with destruction.
//
// The helper is owned by its host view and calls it directly; its timers
// and the sound task reach it through weak handles only.

#include <memory>
#include <string>
#include <vector>

#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"

namespace gui {
class Controller;
class UIButton;
class UIComponent;
class UIProgressBar;
}  // namespace gui
class BaiDuVoiceMgr;
class SoundTask;

/// The members of a warm-up screen the attempts use; any may be absent.
struct FollowReadWidgets {
  gui::UIComponent* root = nullptr;            // owns the attempt timers
  gui::Controller* c1 = nullptr;               // "默认" or "错误重来"
  gui::Controller* SoundWareCtrl = nullptr;    // the wave: "显示" / "隐藏"
  gui::Controller* XueCao = nullptr;           // the time bar: "显示" / "隐藏"
  gui::UIComponent* Card = nullptr;            // holds the lamps "Sign0" .. "Sign2"
  gui::UIButton* Agian = nullptr;
  gui::UIComponent* VoiceWare = nullptr;
  gui::UIProgressBar* Times = nullptr;

  /// The members of either warm-up's screen (they name them alike); none without a screen.
  template <class Screen>
  static FollowReadWidgets Of(Screen* ui) {
    FollowReadWidgets w;
    if (!ui) return w;
    w.root = ui;
    w.c1 = ui->c1;
    w.SoundWareCtrl = ui->SoundWareCtrl;
    w.XueCao = ui->XueCao;
    w.Card = ui->Card;
    w.Agian = ui->Agian;
    w.VoiceWare = ui->VoiceWare;
    w.Times = ui->Times;
    return w;
  }
};

/// What differs between the two warm-ups.
class FollowReadHost {
 public:
  virtual ~FollowReadHost() = default;
  virtual FollowReadWidgets Widgets() = 0;
  virtual std::string ReferenceText() = 0;   // what the child reads; "" without a record
  virtual std::string Audio() = 0;                 // the record's sound; "" without a record
  virtual void StartRecording() = 0;               // the host's recording call
  virtual void EndRecording() = 0;                 // outside the test switch: ask for the result (or not)
  virtual void Scored(float /*score*/) {}          // the test switch's score: 100 right, 0 wrong
  virtual void Redraw() = 0;                       // texts and lamps at once
  virtual void HandOver() = 0;                     // the record to the card that follows
  virtual void CloseWindow() = 0;                  // close with destruction
};

class FollowReadAttempts : public core::Object {
 public:
  static constexpr float kMissWait = 1.0f;          // seconds between a miss and the next attempt
  static constexpr int kAttempts = 3;
  static constexpr const char* kRightText = "C";    // the test switch's recognised text for a right reading

  FollowReadAttempts(FollowReadHost* host, float firstTime);   // hooks "Agian" and the wave's stage events
  ~FollowReadAttempts() override;

  std::vector<int> Result;                          // 1 right, 2 wrong, one per finished attempt
  float TotalTime;                                  // the current attempt's seconds

  void Open();                                      // the record's sound, then the first attempt; music lowered
  void StartAttempt();                              // wave, recording, time bar and its timer
  void OnTimeOver();                                // wave and bar hidden; the result (test switch) or the host
  void OnComplete(const std::string& text);         // "" is a miss, any other text a right reading
  void Again();                                     // lamps cleared, "默认", an attempt, redraw
  void ShowLamps(gui::UIComponent* card) const;     // "Sign{i}" at Result[i], page "默认" without one
  void Destroy();                                   // timers, sound and listeners; video unmuted, music back

 private:
  void Finish();
  void OnAgainClick(gui::EventContext&);
  void OnVoiceWareAdded(gui::EventContext&);
  void OnVoiceWareRemoved(gui::EventContext&);
  void OnSoundVolume(float volume);                 // a ripple when volume x 1000 is above 50

  FollowReadHost* m_host;                           // owns this helper
  bool m_destroyed = false;
  ::Timer::Ptr m_attemptTimer;
  ::Timer::Ptr m_missTimer;
  std::shared_ptr<SoundTask> m_sound;
  core::WeakRef<BaiDuVoiceMgr> m_hub;               // where the volume listener is, while it is
};
