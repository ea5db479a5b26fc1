#pragma once
// The word card topic window's read-by-yourself view (page "直接读"). Its
// Init turns to the page and queues, on the main task queue, a 2 s wait
// and then the timed turn:
//
//   ShowTime     the speech hub's old recording entry is started for the
//                game's word, the wave shows, and a window-owned timer of
//                ConstInfo::GetTime(word) seconds drains the reading face's
//                bar and the second time bar, then ends the turn;
//   ReadTimeEnd  the wave and the face's bar hide; in the developer test
//                mode the F5/F6 switch decides (100 and right, or 0 and
//                wrong); else the hub's old stop is asked for the result,
//                which it never gives in this system;
//   Right/Wrong  right turns back to page "默认" first; both hide the wave,
//                raise "speakedFromUI" [m_score] and turn to "默认".
//
// Nothing in the game starts this view; update and destroy do nothing.

#include <string>

#include <glm/vec2.hpp>

#include "exercises/WordCardTopicProxy.h"
#include "framework/timers/Timer.h"

class WordCardTopicUI;

class WordCardDirectReadTopic : public ProxyView<WordCardTopicProxy> {
 public:
  explicit WordCardDirectReadTopic(WordCardTopicUI* view);   // remembers the reading face's position

  WordCardTopicUI* m_view;                             // the window of the main view that made this one
  glm::vec2 initpos{0.0f};                             // the reading face's position when made (not read)
  float TotalTime = 5;                                 // seconds of the turn; 5 until a turn sets it
  float m_score = 0;                                   // the turn's score
  ::Timer::Ptr timer;                                  // the turn's timer; null before the first turn

  void DirectReadInit();                               // page "直接读"; the turn 2 s later on the main queue
  void update() override {}
  void destroy() override {}

  void ShowTime();                                     // starts the turn
  void ReadTimeEnd();                                  // the turn's end (see the header comment)
  void OnResult(bool pass, float score, const std::string& text);   // the hub's answer: score kept, right or wrong
  virtual void Right();                                // page "默认", then the report
  void Wrong() { Report(); }

 protected:
  void Report();                                       // wave hidden, "speakedFromUI" [m_score], page "默认"
  void SetPage(const char* page);                      // the window's c1
};
