#pragma once
// The question-and-answer card's choice variant: four faces walk onto the
// screen showing four words, and the child taps the one the question asks
// for. A right tap reports 100 after a 1.5 s pause on the main queue, a
// wrong one 0 at once, an unanswered countdown 0 at its end; taps are
// ignored from the first until the report. Fewer than four words are made
// up with copies of the first; no words at all is no question.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "exercises/QAndACardProxy.h"
#include "framework/timers/Timer.h"
#include "platform/gui/EventListener.h"

class QAndACardUI;
namespace ViewCom {
class UI_GenDuKa1;
}

class QAndACardChoice : public ProxyView<QAndACardProxy> {
 public:
  static constexpr int FaceCount = 4;

  explicit QAndACardChoice(QAndACardUI* view);         // tap hooks, places and figures of the four faces

  QAndACardUI* m_view;                                 // the window, which owns this view's owner
  std::vector<ContentRef<WordData>> CurrentWords;      // face i's word at index i
  bool IsChoice = false;                               // a tap is being answered
  std::vector<glm::vec2> initpos;                      // face i's place when made
  float TotalTime = 500;                               // the countdown's seconds
  ::Timer::Ptr timer;                                  // the countdown; null before the first

  ViewCom::UI_GenDuKa1* Face(int index) const;         // by the name "Card{index}"; null when missing
  void ChoiceInit(const std::string& question, ContentRef<WordData> word, const std::vector<ContentRef<WordData>>& words);
  void update() override;                              // the faces' words, only with exactly four
  void destroy() override;                             // the countdown

  void CardInAnimation();                              // a random split point
  void CardInAnimation(int r);                         // faces below r from the left, the rest from the right
  void CardOutAnimation();                             // each face leaves left or right at random
  void ShowTime();                                     // the countdown; its end reports 0
  void PlayChoiceAnimations(const std::string& name);  // every face's figure
  void PlayHappy(bool on);                             // cheer sound and the faces' cheer, looping or stopped
  void PlaySad(bool on);                               // the faces' glum look, looping or stopped
  void onChoiceCorrectComplete();                      // report 100
  void onChoiceWrongComplete();                        // report 0

 private:
  void OnFaceClick(gui::EventContext& context);
  void Report(float score);                            // page "默认", "speakedFromUI", unlock, faces reset
  float OffRight(gui::UIObject* face) const;           // just off the right edge
  static float OffLeft(gui::UIObject* face);           // well off the left edge
  void Fly(int index, glm::vec2 from, glm::vec2 to, float facing, float delay);
};
