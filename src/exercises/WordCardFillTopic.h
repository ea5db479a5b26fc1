#pragma once
// The word card's spelling game, the view of the word card topic window's
// page "填空". The keys "c0" … "c16" carry the running word's non-space
// letters in random order (shuffled once per view, at its first update);
// each key can be used once, Delete takes back the last letter and Done
// submits. The answer line shows the typed letters aligned to the word, a
// "_" per missing letter (plain game), or the whole word in colour (tips:
// white typed right, pale blue missing, the expected letter in red where a
// wrong one was typed). A right answer reports 100, a wrong one or the end
// of the countdown 0, through "speakedFromUI".
//
// A game starts locked: the word's sound plays first (at once when it
// cannot load), then Done is enabled, the keys show and the countdown of
// max(5 x letters, 15) seconds runs on a window-owned timer.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "exercises/WordCardTopicProxy.h"
#include "framework/timers/Timer.h"

class WordCardTopicUI;
namespace ViewCom {
class UI_JianPanAnNiu1;
}
namespace gui {
class EventContext;
}

class WordCardFillTopic : public ProxyView<WordCardTopicProxy> {
 public:
  static constexpr int KeyCount = 17;
  static constexpr const char* PopTemplate = "Prefabs/Pop";      // the key's figure on DBCard
  static constexpr const char* PopGreyTemplate = "Prefabs/Pop1"; // the key's figure on DBCard1

  explicit WordCardFillTopic(WordCardTopicUI* view);   // the keys hooked, hidden, their figures resting

  WordCardTopicUI* m_view;                             // the window, which owns the main view that owns this one
  std::vector<std::string> Letters;                    // the key letters, shuffled once per view
  std::vector<std::string> FillLetters;                // the letters typed so far
  std::vector<int> FillLetterIndexs;                   // the key of each typed letter
  std::vector<glm::vec2> initpos;                      // each key's position when made (not read)
  bool IsFill = false;                                 // letter keys and Done ignored
  float TotalTime = 5;                                 // the countdown's length in seconds
  ::Timer::Ptr timer;                                  // the running countdown; null before the first
  bool IsTips = true;                                  // the answer line shows coloured tips
  std::vector<std::string> FillLetterClone;            // the answer line's characters

  void FillBlankInit();                                // a plain game with the model's CardDataBase
  void FillBlankTips();                                // a game with tips
  void update() override;                              // counter, answer line, picture
  void destroy() override {}

  void ShowTime();                                     // the countdown (re)starts
  void FillCardInAnimation(bool withSound);            // the keys' titles, visibility and state; only while open
  void FillCardOutAnimation() {}                       // nothing
  void PlayHappy(bool on);                             // the keys' happy transition on or off; only while open
  void PlaySad(bool on);                               // the keys' dejected transition on or off; only while open
  glm::vec3 GetAtkPos() const;                         // the world point under the last typed letter's key

 private:
  void StartGame(bool tips);
  void OnKeyClick(gui::EventContext& context);
  void OnDeleteClick(gui::EventContext& context);
  void OnDoneClick(gui::EventContext& context);
  void TimeOut();                                      // also a wrong answer
  void Report(float score);                            // "speakedFromUI" [score]
  ViewCom::UI_JianPanAnNiu1* Key(int index) const;     // "c{index}" of the window's content, or null
};
