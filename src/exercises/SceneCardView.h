#pragma once
// The scene card window's view: the 2D layer over a courseware lesson
// played in its card scene. It shows the card's titles, the lesson's video
// on the screen while it plays, the start animation and the countdown that
// start the mission, the line the child is to say with a hold-to-talk
// microphone, the text box the lesson places, and after each spoken line
// the score, the coins and the report; at the end the win or lose screen
// and what the child chooses there.
//
// Everything reaches it through the bus (listener owner UI):
//   "loadCardSceneCompleted"   the start animation t0, then the countdown
//                              (c1 at index 1), then "missionStart" [true]
//   "triggerGame" [g, line]    the line to say: c1 "跟读" (15) or "直接读" (16)
//                              and the microphone (LuYin 1); the subtitle
//   "openMissionCompletedUI"   coins into diamonds, then the win screen, the
//                              unlock and the score upload
//   "openMissionFailedUI"      coins into diamonds, then the lose screen
// and it raises "speakedFromUI" [score] for each evaluated line and
// "missionExit" when the child leaves.
//
// A turn: the press starts a sentence evaluation of the line (the wave
// shows while the child speaks); the release ends it (ShiBie 1: further
// presses wait), awaits the result, shows it and its coins (3, 2, 1 at 90,
// 75, 60 when right), stores the attempt and reports 2 s later; a direct
// read plays the child's recording back. A cancelled evaluation (-1)
// offers the microphone again and reports nothing.
//
// Lifetime: the report, the page reset and the timed turn are timers owned
// by the window, the awaited evaluation and the diamond effect go on only
// while the view serves, so nothing of the card acts after the window is
// destroyed. Leaving for the map opens it 0.1 s later on a timer of its
// own, since the window is already gone then. Destroying the view removes
// its listeners and video handlers, hides the scene's bubble and stops
// the music.

#include <memory>
#include <string>

#include "exercises/SceneCardProxy.h"
#include "framework/events/ObjectArray.h"
#include "framework/timers/Timer.h"
#include "missions/GameType.h"
#include "platform/core/Object.h"
#include "platform/engine/Texture.h"
#include "platform/gui/EventListener.h"
#include "speech/IseResponse.h"

class BaiDuVoiceMgr;
class DialogueLineBehavior;
class SceneCardUI;
class VideoMgr;

class SceneCardView : public ProxyView<SceneCardProxy> {
 public:
  static constexpr const char* kMusic = "Effects/情景课堂";     // the card's background music, at 0.5
  static constexpr float kReportDelay = 2;                      // seconds from the result to its report
  static constexpr float kPageResetDelay = 1;                   // seconds a wrong line keeps its page
  static constexpr float kMapOpenDelay = 0.1f;                  // seconds from leaving to the map opening

  explicit SceneCardView(SceneCardUI* view);   // the opening: hooks, listeners, music, video handlers
  ~SceneCardView() override;

  SceneCardUI* m_view;                         // the window, which owns this view
  GameType CurrentState{};                     // the game of the last "triggerGame"
  core::WeakRef<DialogueLineBehavior> CurrentTalkVo;   // the line to say; empty before the first (or once gone)
  float TotalTime = 10;                        // seconds of the timed turn; 10 until one sets it
  float m_score = 0;                           // the score of the last evaluated line
  ::Timer::Ptr timer;                          // the timed turn's timer; null before the first

  void update() override;                      // the titles
  void destroy() override;                     // listeners, video and volume handlers off; bubble hidden, music stopped
  bool IsDestroyed() const { return m_destroyed; }
  /// The view behind a weak handle while it still serves its window: null once destroy() has run (it is
  /// freed only at the end of that frame, after the routines that may wake up in it).
  static SceneCardView* Live(const core::WeakRef<SceneCardView>& view);

  void StartUpdateTextBounds(const std::string& content, int size, float x, float y);   // the text box shown
  void StopUpdateTextBounds();                 // the text box hidden
  void ShowTime();                             // the timed turn: Subtitle.Times drains, then the turn ends

  // Bus listeners
  void OnLoadCardSceneCompleted(const ObjectArray& args);   // the start animation
  void OnTriggerGame(const ObjectArray& args);              // the line to say
  void OnMissionCompleted(const ObjectArray& args);         // the win flow
  void OnMissionFailed(const ObjectArray& args);            // the lose flow

  void OnChoice(int choice);                   // the result screen's choice: 0 again, 1 map, 2 next card, 3 nothing
  static void BackToMap();                     // unit list and HUD closed, overlay and music stopped, map in 0.1 s

  // Where the awaited result and the diamond effect resume
  void OnAnswer(const IseResponse& answer);    // the turn's end with the evaluation's result
  void ShowResult(bool won);                   // bubble hidden; the win screen (stored, unlocked, uploaded) or lose
  void OnSoundVolume(float volume);            // a ripple when volume x 1000 is above 50, while the wave is on stage

 private:
  void OnPress(gui::EventContext&);            // touch begin on the microphone
  void OnRelease(gui::EventContext&);          // touch end on the microphone, ending a counted press
  void EndTurn();                              // the wave hidden, ShiBie 1, then the test switch or the evaluation
  bool TakesTouches() const;                   // a line is announced and no evaluation runs
  void RightReport();                          // page back unless "随机"; "speakedFromUI"
  void WrongReport();                          // "错误"; page back 1 s later unless "随机"; "speakedFromUI"
  void FlyCoins(int count);                    // from the subtitle to the HUD's coin counter
  void PlayRecording(const std::string& url);  // the child's recording, at once on the one-shot sound service
  void StartResultFlow(bool won);              // coins into diamonds, awaited, then the screen
  void ShowCountDown();                        // c1 at index 1 and the countdown, then the mission starts
  void OnVideoFrame(const std::shared_ptr<engine::Texture>& texture);   // IsTV 1, the picture in Screen
  void OnVideoEnd();                           // IsTV 0
  void OnVoiceWareAdded(gui::EventContext&);
  void OnVoiceWareRemoved(gui::EventContext&);
  void ListenAll(bool add);

  bool m_destroyed = false;
  bool m_pressed = false;                      // a press was counted and its release has not come
  core::WeakRef<BaiDuVoiceMgr> m_hub;          // where the volume listener is, while it is
  core::WeakRef<VideoMgr> m_video;             // where the video handlers are
};
