#pragma once
// The course map's command: the card score from the progress records, the
// unlock of the next card on the server (straight through store and
// turntable cards), the score upload when it beats the best, the flag that
// makes the reopened map animate the unlock and start the next card, and
// the start of a card from its node. One instance (inst) for the run.
//
// A successful upload makes the reply's best the card's record at once, so
// a second upload and the win screen's stars compare with the new best.

#include <functional>
#include <memory>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "missions/StartMapLearnProxy.h"

class Timer;

class StartMapLearnCmd : public StartMapLearnProxy {
 public:
  StartMapLearnCmd() : StartMapLearnProxy(false) {}
  static StartMapLearnCmd& inst();                     // made on first use, reset with the statics

  int m_score = 0;                                     // the last score given to UpdateScore
  std::function<void()> m_callback;                    // the callback of the last UnlockGK

  void StartCardGame(ContentRef<MapNode> card);        // tells the modules, opens the kind's window, starts the card
  /// Tells the HUD and every game that can play a phrase card (map or unit list) its card and phrase.
  static void SetPhraseForGames(ContentRef<MapNode> card, ContentRef<PhraseData> phrase);
  int GetCardScore(int index);                         // the best of the card numbered index; 0 without a record
  bool IsLock(ContentRef<MapNode> card);               // the card has a progress record (it was unlocked)
  bool IsNextCourseLockBoo(ContentRef<MapNode> card);  // the node after the card still has to be unlocked
  ContentRef<MapNode> IsNextCourseLock(ContentRef<MapNode> card);   // the node after the card when it has a record
  void UpdateCourseData();                             // the open map reloads the progress and rebuilds
  void UpdateScore(int score);                         // uploads the current card's score when it beats the best
  void UnlockGK(ContentRef<MapNode> Card, std::function<void()> callback);   // m_callback, CurMapNode, UnlockCallback
  void UnlockCallback(ContentRef<MapNode> Card);       // unlocks the node after Card on the server
  void PlayNextCardGame(ContentRef<MapNode> CurCard);  // CurMapNode, IsPlayAni
  void PlayNextCardGameOfOpen(ContentRef<MapNode> CurCard);   // as PlayNextCardGame, then the open map animates
  void execute() { refresh(); }                        // redraw request
  /// A card start waits out its 2 s: the map takes neither taps nor the back key meanwhile.
  bool IsStartingCard() const { return m_starting != nullptr; }

 private:
  void CardStarted(ContentRef<MapNode> card);          // the 2 s are over: map closed, HUD opened, card handed on
  std::shared_ptr<Timer> m_starting;                   // the pending card start's timer; null when none
};
