#pragma once
// What the two variant views of the short-sentence card share: the window,
// the Init steps (the bubble sound, the card face, the page, the answer
// forgotten) and a timed reading turn of the game's sentence. Nothing in
// the game starts the turn; it is kept whole for the screens that will:
//
//   ShowTime   the hub records the sentence (audio saved), the wave shows,
//              and a window-owned timer of ConstInfo::GetTime(sentence)
//              seconds ends the turn;
//   TimeEnd    the wave hides; in the developer test mode the F5/F6 switch
//              decides (100 and Right, or 0); else the hub's answer is
//              awaited, its text shown on the card and its score kept, and
//              a passed answer goes to Right;
//   Right      the turn timer pauses; then, as for every outcome, the state
//              update: with a coloured answer showing ("color=#") the
//              tips close 1 s later, else at once;
//   CloseTips  the wave hides and "speakedFromUI" carries the score.
//
// Both variant views have an empty update and destroy: the main view draws.

#include <string>

#include "exercises/ShortSentenceCardProxy.h"
#include "framework/timers/Timer.h"

class ShortSentenceCardUI;

class ShortSentenceCardReading : public ProxyView<ShortSentenceCardProxy> {
 public:
  ShortSentenceCardUI* m_view;                         // the window of the main view that made this one
  float TotalTime = 10;                                // seconds of the turn; 10 until a turn sets it
  ::Timer::Ptr timer;                                  // the turn's timer; null before the first turn
  float m_score = 0;                                   // the turn's score

  void update() override {}
  void destroy() override {}

  void ShowTime();                                     // starts the turn
  void Right();                                        // a passed turn: the timer paused, then the state update
  void onCorrectResult() { UpdateState(); }
  void Wrong() { UpdateState(); }
  void onWrongResult() { UpdateState(); }
  void CloseTips();                                    // the wave hidden, "speakedFromUI" [m_score]
  /// The hub's answer to the turn: its text on the card, its score kept, Right when it passed.
  void onAnswer(bool result, float score, const std::string& refTxt);

 protected:
  explicit ShortSentenceCardReading(ShortSentenceCardUI* view) : m_view(view) {}

  void Init(int face, const char* page);               // the bubble sound, Card.c2 (-1: kept), c1 page, no answer
  void TimeEnd();                                      // the turn's end (see the header comment)
  void UpdateState();                                  // CloseTips after 1 s with a coloured answer, else now
};
