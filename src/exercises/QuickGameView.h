#pragma once
// The magic-card HUD's view. Over the 3D stage it offers the way back, the
// scan of another card, the word / phrase switch, the hold-to-talk
// microphone of phrase turns, the head tip naming the selected monster's
// word and a replay page of the stored attempts (words or phrases, by the
// model's NodeType).
//
// It records and scores for the magic-card games:
// - "attackTrigger" [bool, word or phrase]: the first event starts an
//   evaluation of its record, the next stops it (the bool is not read);
//   the result clears IsStartSpeech, is reported at once through
//   "speakedFromUI" [score] and stored.
// - "triggerGame" [type, phrase, speaker's animator]: a phrase turn. Read
//   by yourself (10) offers the microphone at once; follow read (9) first
//   plays the phrase's model sound with the speaker's "talk" on for exactly
//   the clip's length, then offers it (UpdateType). The bubble shows the
//   phrase 1.8 units above the speaker.
// - The microphone: a press starts a sentence evaluation, the release stops
//   it (ShiBie 1 until the result: further presses and releases are
//   ignored); the result is shown in the bubble and the score popup,
//   stored, and reported one second later.
// In the developer test mode nothing is recorded or stored: the switch's
// win flag decides 100 or 0.
//
// Leaving (the back button or the back key) turns the screen to portrait,
// then switches to the Login scene, closes and destroys this window and
// opens the home hub.
//
// Lifetime: the one-second reports and the "talk" timer are timers owned by
// the window; the awaited evaluations and loads go on only while the view
// serves, so nothing of the HUD acts after the window is destroyed.
// Destroying the view removes its listeners and the back key and hides the
// bubble.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "exercises/QuickGameProxy.h"
#include "framework/events/ObjectArray.h"
#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/engine/Animator.h"
#include "platform/gui/EventListener.h"
#include "speech/IseResponse.h"

class QuickGameUI;

namespace ViewCom {
class UI_QuickGame;
}

class QuickGameView : public ProxyView<QuickGameProxy> {
 public:
  static constexpr float kReportDelay = 1;      // seconds from a phrase result (or a test word) to its report
  static constexpr float kBubbleHeight = 1.8f;  // units above the speaker

  explicit QuickGameView(QuickGameUI* view);    // handlers, lists, listeners and the back key
  ~QuickGameView() override;

  QuickGameUI* m_view;                          // the window, which owns this view
  ContentRef<PhraseData> CurPhraseData;         // the open phrase turn's phrase
  ContentRef<WordData> CurWordData;             // the word being recorded
  float m_score = 0;                            // the last phrase score
  bool IsStartSpeech = false;                   // a word recording runs

  void update() override;                       // the replay lists' row counts
  void destroy() override;                      // listeners and the back key off; bubble hidden
  bool ServesOpenWindow() const;                // what the command acts on
  /// The view behind a weak handle while it still serves: null once destroy() has run.
  static QuickGameView* Live(const core::WeakRef<QuickGameView>& view);

  /// The head tip at a UI point (only its x is used); an empty `en` hides it.
  void SetCardTips(const std::string& en, const std::string& cn, glm::vec2 point, bool wordStyle);
  bool UpdateType();                            // LuYin and the bubble by the switch; true in word mode

  // Bus listeners
  void OnSpeakable(const ObjectArray& args);    // "attackTrigger"
  void onTriggerGame(const ObjectArray& args);  // "triggerGame"

  // Where the awaited results resume
  void OnWordAnswer(const IseResponse& answer, bool isWord);   // the "attackTrigger" recording's result
  void OnPhraseAnswer(const IseResponse& answer);             // the microphone's result
  void OnModelSound(std::shared_ptr<engine::AudioClip> clip); // a follow-read phrase's model sound arrived

  // Button handlers
  void onCloseClick(gui::EventContext&);        // leave
  void onBack();                                // the back key: leave
  void onScanBtnClick(gui::EventContext&);      // the scanner, from inside the mode
  void onPlaybackBtnClick(gui::EventContext&);  // the replay page of NodeType
  void onCloseBtnClick(gui::EventContext&);     // the replay page closed
  void onChangeBtnClick(gui::EventContext&);    // word / phrase switch
  void onMicroPhoneBtnTouchBegin(gui::EventContext&);
  void onMicroPhoneBtnTouchEnd(gui::EventContext&);
  void onWordReplayBtnClick(gui::EventContext&);     // nothing binds it: the word's own sound
  void onPhraseReplayBtnClick(gui::EventContext&);   // nothing binds it: the phrase's own sound

 private:
  ViewCom::UI_QuickGame* content() const;
  core::WeakRef<QuickGameView> Self() const { return core::WeakRef<QuickGameView>(this); }
  void Listen(bool add);
  void Leave();
  void RenderWord(int index, gui::UIObject& item);
  void RenderPhrase(int index, gui::UIObject& item);
  void ReplayWord(gui::EventContext& context);
  void ReplayPhrase(gui::EventContext& context);
  void Replay(const std::string& url);          // a recording, played on the sound service
  void RaiseLater(float score);                 // "speakedFromUI" [score] after kReportDelay, on the window
  void EndTalk();                               // "talk" off

  bool m_destroyed = false;
  bool m_awaitingWord = false;                  // a stopped word recording waits for its result
  bool m_pressed = false;                       // a counted microphone press waits for its release
  core::WeakRef<engine::Animator> m_speaker;    // the phrase turn's speaker
  ::Timer::Ptr m_talkTimer;                     // "talk" on until it fires
  bool m_talking = false;                       // "talk" is on
};
