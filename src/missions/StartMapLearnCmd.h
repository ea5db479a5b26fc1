#pragma once
// The course map's command as the end of a card uses it: the stored score
// of a card, whether the next card still has to be unlocked, the unlock,
// the score upload and the flag that makes the reopened map play the
// unlock and start the next card. A stand-in until the course map is
// built: it sends nothing, records each call in `calls` (cards by their
// index, "none" when absent) and answers as the test sets it up.

#include <functional>
#include <map>
#include <memory>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/module/StandInCalls.h"

class StartMapLearnCmd {
 public:
  static StartMapLearnCmd& inst();                     // made on first use, reset with the statics

  int GetCardScore(int index);                         // CardScores[index]; 0 without one
  bool IsNextCourseLockBoo(ContentRef<MapNode> card);  // NextCourseLock
  /// CurMapNode = Card, m_callback = callback; when the next card is locked, each of the
  /// UnlockReplies successful replies comes one frame after the other and calls m_callback.
  void UnlockGK(ContentRef<MapNode> Card, std::function<void()> callback);
  void UpdateScore(int score);                         // m_score = score
  void PlayNextCardGame(ContentRef<MapNode> CurCard);  // CurMapNode = CurCard, IsPlayAni = true

  // As the test sets them up
  std::map<int, int> CardScores;                       // a card's stored score, by its index
  bool NextCourseLock = true;                          // false: the card is the last or the next is unlocked
  int UnlockReplies = 1;                               // 2 through a store or wheel card; 0 when the server refuses

  // What the calls left
  ContentRef<MapNode> CurMapNode;
  bool IsPlayAni = false;
  int m_score = 0;
  std::function<void()> m_callback;
  StandInCalls calls{"StartMapLearnCmd"};

 private:
  void Reply(int left);
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);   // posted replies find the instance by it
};
