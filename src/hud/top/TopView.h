#pragma once
// The top HUD's view: draws the strip over the card (back button, grade,
// card picture, coins, diamonds, hearts, progress, the enemy's blood bar,
// the big title), answers the card mission's events, pauses the card
// behind the exit popup, opens the game window each game needs, records
// and scores the spoken answer, and ends the card (coins into diamonds,
// the win or lose screen or the ability result, the stored answers, the
// unlock, the score upload, the way back to the map or on).
//
// The mission and the HUD talk only through bus events (source UI): the
// nine listeners below are registered when the view is made and removed
// in destroy(). TopCmd reaches the drawing operations.
//
// The flows that wait (the spoken answer for its result, the end of a
// card for the coin-to-diamond effect) run as routines holding the view
// weakly, so the HUD may close while they wait:
// - the end of a card takes the card, its answers, the lives and the grade
//   when it starts (a map tap may set the next card before the HUD
//   reopens); with the HUD gone it shows no screen, so no star diamonds are
//   credited, but a won card still stores, unlocks and uploads what it took;
// - a speech result that comes after the HUD has gone is dropped.
// While a result is awaited a further "attackTrigger" is ignored (the hub
// serves one recording at a time); a phrase card's trigger that comes
// before recording has begun starts the recording again.
//
// The view also keeps what TopCmd delivered (`calls`, one line per drawing
// operation, e.g. "SetLifeVisible 2") and how often it redrew (`updates`):
// the command's tests read them.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "framework/events/ObjectArray.h"
#include "framework/module/ModuleType.h"
#include "hud/top/ExitPopup.h"
#include "hud/top/TopProxy.h"
#include "missions/GameTypeScores.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UITween.h"

class TopUI;

class TopView : public ProxyView<TopProxy> {
 public:
  explicit TopView(TopUI* view);                       // the creation steps: listeners, back key, progress, mascot

  TopUI* m_view;                                       // the window, which owns this view
  std::vector<ModuleType> types;                       // the ten game windows, in the order they are walked
  std::vector<ModuleType> IgnoreTypes;                 // scene card and role play: they run the card themselves
  bool IsStartSpeech = false;                          // an answer was started and is not yet scored
  ContentRef<PhraseData> phraseData;                   // phrase of the answer being recorded
  ContentRef<WordData> wordData;                       // word of the answer being recorded
  core::WeakRef<ExitPopup> exitPopup;                  // the exit popup while it shows

  std::vector<std::string> calls;                      // TopCmd's drawing operations received, in order
  int updates = 0;                                     // redraws run

  void update() override;                              // card picture, enemy bar, progress, grade, totals, hearts
  void destroy() override;                             // listeners, mascot, back key

  // Reached through TopCmd
  gui::UIObject* GetCoinUI() const;                    // the child "CoinIcon", or null
  gui::UIObject* GetDaimondUI() const;                 // the child "DiamondIcon", or null
  void StartCountDown();                               // "Page" back to "默认" after 2 s of game time
  void onBackClick();                                  // pauses the card behind the exit popup (once)
  void OpenUIWithCloseOtherUI(const ModuleType& type); // opens that game window, closes the others; null type: all
  void AddLife(int num);                               // a heart flies to slot x<lives+1>; the lives grow when it lands
  void SetLifeVisible(int index);                      // "IsGame": 0 "默认", 1 "否", else "是"
  void SetCardTips(const std::string& en, const std::string& cn, glm::vec2 pos, bool boo);   // the big title
  void PLayBlood();                                    // the blood flash once
  void SetDiamondUIEffect();                           // "t3", and a redraw at once

  /// The view behind a weak handle while it still serves its HUD: null once destroy() has run (it is freed
  /// only at the end of that frame, after the routines that may wake up in it).
  static TopView* Live(const core::WeakRef<TopView>& view);
  bool IsOpenIgnoreUI() const;                         // the scene card or role play window is open
  void GameOverUICallback(int choice);                 // 0 again, 1 map, 2 map and next card, 3 unlock then as 2
  static void BackMap();                               // closes the unit list and the HUD, opens the course map

  // Bus listeners
  void GameComplete(const ObjectArray& args);          // "openMissionCompletedUI": the win flow
  void GameFailed(const ObjectArray& args);            // "openMissionFailedUI": the lose flow
  void onTriggerGame(const ObjectArray& args);         // "triggerGame": the game's window
  void OnMissionProgress(const ObjectArray& args);     // "missionProgress": "Progress" tweens there in 1 s
  void onEndGame(const ObjectArray& args);             // "endGame": the music back to its volume
  void OnMissionStart(const ObjectArray& args);        // "missionStart": "Progress" to 0
  void OnLoadSceneComplete(const ObjectArray& args);   // "loadCardSceneCompleted": "missionStart" [true], count-down
  void OnRefreshGameCount(const ObjectArray& args);    // "refreshGameCount": the exercises' counters
  void OnSpeakable(const ObjectArray& args);           // "attackTrigger": starts or stops the answer
  void OnBackKeyBorad();                               // the device's back key: as the back button

  /// What a scored answer is recorded as: by the card, and on translation and ability cards by the record.
  enum class Answer { WordCard, PhraseCard, OtherWord, OtherPhrase };

 private:

  void OnBackClick(gui::EventContext&);
  void OnBackTouch(gui::EventContext&);
  void OnPauseChoice(int choice);
  void StartWord(const std::string& en);
  void StartPhrase(const std::string& logLine);
  void StopAnswer(Answer kind, const std::string& en, const std::string& source);
  void StartResultFlow(bool won, std::optional<GameTypeScores> scores);
  void ShowResult(bool won, bool ability, const std::optional<GameTypeScores>& scores, int lives, int cardIndex,
                  float proportion);
  void ListenAll(bool add);

  bool m_destroyed = false;                            // destroy() has run
  bool m_awaitingResult = false;                       // a stop waits for the hub's result
  int m_startNumber = 0;                               // the latest start; an older one that begins late stays out
  core::WeakRef<gui::UITween> m_progressTween;
};
