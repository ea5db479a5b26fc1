#pragma once
// What the two lesson card windows (the scene card and the role-play card)
// share: the 2D layer over a courseware lesson played in its card scene, in
// which the child says some of the characters' lines.
//
// It shows the card's titles and the lesson's video on the screen while it
// plays; on "loadCardSceneCompleted" it runs the start animation and the
// countdown and then raises "missionStart" [true]; on "triggerGame"
// [g, line] it takes the line to say and offers the hold-to-talk
// microphone. A turn: the press starts a sentence evaluation of the line
// (the wave shows while the child speaks); the release ends it (ShiBie 1:
// further presses wait), awaits the result, shows it and its coins (3, 2, 1
// at 90, 75, 60 when right), stores the attempt, hands the recording to the
// window and reports "speakedFromUI" [score] 2 s later. A cancelled
// evaluation (-1) offers the microphone again and reports nothing. On
// "openMissionCompletedUI" and "openMissionFailedUI" the coins turn into
// diamonds and the win or lose screen opens; the child's choice there plays
// again, leaves for the map or starts the next card ("missionExit").
//
// A window differs in the hooks below: its pages during the start, how a
// line is shown, the wave, what a good evaluation redraws, where the coins
// fly from, what becomes of the recording, its reports, its music.
//
// Lifetime: the report, the page reset and the timed turn are timers owned
// by the window, the awaited evaluation and the diamond effect go on only
// while the view serves, so nothing of the card acts after the window is
// destroyed. Leaving for the map opens it 0.1 s later on a timer of its
// own, since the window is already gone then. Destroying the view removes
// its listeners and video handlers and hides the scene's bubble.
//
// Built for two pairs (group, window): the concrete views instantiate it in
// their own files (see LessonCardViewImpl.h).

#include <memory>
#include <string>

#include "framework/events/ObjectArray.h"
#include "framework/proxy/Proxy.h"
#include "framework/timers/Timer.h"
#include "missions/GameType.h"
#include "platform/core/Object.h"
#include "platform/engine/Texture.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UILoader.h"
#include "speech/IseResponse.h"
#include "ui/ViewCom/UI_BoPu.h"
#include "ui/ViewCom/UI_DaoJiShi.h"
#include "ui/ViewCom/UI_ly.h"

class BaiDuVoiceMgr;
class DialogueLineBehavior;
class VideoMgr;

namespace gui {
class UIProgressBar;
}

/// The members of a lesson card's screen that the shared code drives; any may be null.
struct LessonWidgets {
  gui::Controller* VoiceWareCtrl = nullptr;    // the recording wave
  gui::Controller* LuYin = nullptr;            // the microphone area: 1 shown, 0 hidden
  gui::Controller* IsTV = nullptr;             // 1 while the screen shows a picture
  gui::UILoader* Screen = nullptr;             // the video player's picture
  gui::UIText* EN = nullptr;                   // the card's English title
  gui::UIText* CN = nullptr;                   // the card's Chinese title
  ViewCom::UI_DaoJiShi* CountDown = nullptr;   // the countdown (DaoJiShiDongHua)
  ViewCom::UI_BoPu* VoiceWare = nullptr;       // the wave; its stage entry and exit switch the ripple
  ViewCom::UI_ly* MicroPhoneBtn = nullptr;     // hold to talk; its ShiBie is 1 while an evaluation runs
  gui::Transition* t0 = nullptr;               // the start animation
  gui::UIProgressBar* Time = nullptr;          // the timed turn's bar
};

template <class GroupProxy, class Window>
class LessonCardView : public ProxyView<GroupProxy> {
 public:
  static constexpr float kReportDelay = 2;                      // seconds from the result to its report
  static constexpr float kPageResetDelay = 1;                   // seconds a wrong line keeps its page
  static constexpr float kMapOpenDelay = 0.1f;                  // seconds from leaving to the map opening

  /// The start's stages, for the window's pages.
  enum class StartStep { Animation, CountDown, Playing };

  ~LessonCardView() override;

  Window* m_view;                              // the window, which owns this view
  GameType CurrentState{};                     // the game of the last "triggerGame"
  core::WeakRef<DialogueLineBehavior> CurrentTalkVo;   // the line to say; empty before the first (or once gone)
  float TotalTime = 10;                        // seconds of the timed turn; 10 until one sets it
  float m_score = 0;                           // the score of the last evaluated line
  ::Timer::Ptr timer;                          // the timed turn's timer; null before the first

  void update() override;                      // the titles
  void destroy() override;                     // listeners, video and volume handlers off; bubble hidden; StopMusic
  bool IsDestroyed() const { return m_destroyed; }
  bool ServesOpenWindow() const { return !m_destroyed && m_view && m_view->isOpen(); }   // what commands act on
  /// The view behind a weak handle while it still serves its window: null once destroy() has run (it is
  /// freed only at the end of that frame, after the routines that may wake up in it).
  static LessonCardView* Live(const core::WeakRef<LessonCardView>& view);

  void ShowTime();                             // the timed turn: the window's bar drains, then the turn ends

  // Bus listeners
  virtual void OnLoadCardSceneCompleted(const ObjectArray& args);   // the start animation
  void OnTriggerGame(const ObjectArray& args);                      // the line to say
  void OnMissionCompleted(const ObjectArray& args);                 // the win flow
  void OnMissionFailed(const ObjectArray& args);                    // the lose flow

  void OnChoice(int choice);                   // the result screen's choice: 0 again, 1 map, 2 next card, 3 nothing
  static void BackToMap();                     // unit list and HUD closed, overlay and music stopped, map in 0.1 s

  // Where the awaited result and the diamond effect resume
  void OnAnswer(const IseResponse& answer);    // the turn's end with the evaluation's result
  void ShowResult(bool won);                   // bubble hidden; the win screen (stored, unlocked, uploaded) or lose
  void OnSoundVolume(float volume);            // a ripple when volume x 1000 is above 50, while the wave is on stage

 protected:
  /// Hooks the microphone and the wave of `widgets` (the window's, read before it is virtual here), adds
  /// the four listeners and the video handlers.
  LessonCardView(Window* view, const LessonWidgets& widgets);

  // What a window adds or changes
  virtual LessonWidgets Widgets() const = 0;   // its screen's members, none without the package
  virtual void ShowStartStep(StartStep step) = 0;              // its pages as the start goes on
  virtual void ShowLine(GameType game, DialogueLineBehavior* line) = 0;   // a line announced (null: none)
  virtual void ShowWave(bool shown) = 0;       // the recording wave shown or hidden
  virtual void ShowEvaluated(const IseResponse& answer) = 0;  // after a good evaluation, before the HUD's score
  virtual gui::UIObject* CoinOrigin() const = 0;              // where the coins fly from
  /// The child's recording of `line` at `url` (empty when nothing was saved), once the result has come.
  virtual void OnRecording(const std::string& url, DialogueLineBehavior* line) = 0;
  virtual void RightReport() = 0;              // ends by raising "speakedFromUI" [m_score]
  virtual void WrongReport() = 0;              // the same for a wrong line
  virtual void OnAgain() {}                    // the child plays the card again
  virtual void StopMusic() = 0;                // the window is destroyed

  void EndTurn();                              // the wave hidden, ShiBie 1, then the test switch or the evaluation
  void RaiseSpeaked();                         // "speakedFromUI" [m_score]
  core::WeakRef<LessonCardView> Self() const { return core::WeakRef<LessonCardView>(this); }

 private:
  void OnPress(gui::EventContext&);            // touch begin on the microphone
  void OnRelease(gui::EventContext&);          // touch end on the microphone, ending a counted press
  bool TakesTouches() const;                   // a line is announced and no evaluation runs
  void FlyCoins(int count);                    // from the window's origin to the HUD's coin counter
  void StartResultFlow(bool won);              // coins into diamonds, awaited, then the screen
  void ShowCountDown();                        // the countdown, then the mission starts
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
