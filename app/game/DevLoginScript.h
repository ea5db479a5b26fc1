#pragma once
// The development login: with `--dev-login`, plays the child's part on the
// login road against the development backend, as a tester would by hand.
// On the login screen it agrees to the terms and enters the configured
// phone number; on the SMS-code screen it asks for a code and enters the
// configured one; on a new account's profile form it fills in a name, a
// school and the first city; then it waits for the home hub. It leaves
// each screen alone for a second before it acts. Each step is
// logged under "[DevLogin]"; the phone number and the code never are.
//
// Then it plays one card as a first-time child does: it presses start on
// the hub, taps through the course map's first-run guide, taps the card
// the map marks first, closes each game's guide video with its close
// button, answers every game (a held touch on a card monster for a
// reading, the letter keys and Done for a spelling), chooses Next on the
// win screen and waits until the map has unlocked the next card and
// started it. It acts only by taps and touches on the UI root and by
// clicks on buttons, never by a mission, HUD or map operation: the road
// must work as a child walks it. What it reads stands for what a child
// sees or hears: the windows on the stage, the bus events, the map's log
// lines, the card marked to play first, the word a spelling window plays
// and whether the microphone records.
//
// Configured by GAME_DEV_LOGIN_PHONE / "dev_login_phone" (default
// 13800138000) and GAME_DEV_SMS_CODE / "dev_sms_code" (default 123456,
// the development backend's own default code).

#include <atomic>
#include <memory>
#include <string>

#include "framework/events/ObjectArray.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class DevLoginScript : public engine::Component {
 public:
  /// Adds the script to a scene object of its own that survives scene loads.
  static void Start();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  engine::Routine play();
  engine::Routine logIn();
  engine::Routine passLoginScreen();
  engine::Routine passCodeScreen();
  engine::Routine passProfileForm();
  engine::Routine openCourseMap();
  engine::Routine passMapGuide();
  engine::Routine tapFirstCard();
  engine::Routine playCard();
  engine::Routine waitForNextCard();

  void onSpeakable(const ObjectArray& args);   // "attackTrigger": counts the starts of an answer
  void onSpeaked(const ObjectArray& args);     // "speakedFromUI": logs the score

  std::string m_phone;
  std::string m_code;
  core::ObjectId m_hubAtStart{};   // the home hub's window as start-up opened it
  bool m_failed = false;
  int m_answersStarted = 0;   // "attackTrigger" [true] seen
  int m_scores = 0;           // "speakedFromUI" seen
  // Lines of the map's log, counted by the log sink (which may run on any thread).
  struct MapLines {
    std::atomic<int> cardStarts{0};        // "StartCardGame:"
    std::atomic<int> unlockAnimations{0};  // "PlayUnlockAnimation True"
  };
  std::shared_ptr<MapLines> m_mapLines = std::make_shared<MapLines>();
  int m_unlocksBeforeNext = 0;   // the counts above when the win screen's Next was pressed
  int m_startsBeforeNext = 0;
  core::Log::SinkId m_sink = 0;
};
