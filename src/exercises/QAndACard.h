#pragma once
// The question-and-answer card's spoken-answer variant: a question over the
// word's card and the line "it's a ______" (or "an") for the child to say.
// A turn records through the old recording calls, whose stop never answers
// (outside the developer test switch a turn never ends), and drains the
// card's bar and the time bar meanwhile. The result is raised as
// "speakedFromUI" with 100 or 0. The card's figure is the window's
// CardSkeleton.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "exercises/QAndACardProxy.h"
#include "framework/timers/Timer.h"

class QAndACardUI;
namespace engine {
class SceneObject;
}

/// A new figure from "Prefabs/Choice"; null (logged) when the template cannot be made.
engine::SceneObject* InstantiateChoiceFigure();

class QAndACard : public ProxyView<QAndACardProxy> {
 public:
  explicit QAndACard(QAndACardUI* view);               // the figure on the card, at rest

  QAndACardUI* m_view;                                 // the window, which owns this view's owner
  glm::vec2 initPos{0, 0};                             // the card's place when made
  float TotalTime = 5;                                 // the turn's seconds
  std::string Answer;                                  // not used
  std::vector<std::string> OriginLateer{"a", "e", "i", "o", "u"};   // letters that take "an"
  float m_score = 0;                                   // the last turn's score
  ::Timer::Ptr timer;                                  // the running turn; null before the first

  std::string Article(const std::string& en) const;   // "an" before a vowel letter of either case, else "a"
  void QAInit(const std::string& question, ContentRef<WordData> word);   // question, blank line, picture; a turn
  void ShowTime();                                     // a turn: recording, ripple shown, the bars drain
  void SpeechResult(bool boo);                         // the line with the word, in red when wrong
  void CardInAnimation();                              // the card walks in from the right (queued)
  void CardOutAnimation();                             // the card walks back out (queued)

  void update() override {}
  void destroy() override;                             // the turn's timer

 private:
  void TurnOver();                                     // bars hidden; the result by the test switch or the stop
  void Right();
  void Wrong();
  void Report();                                       // page "默认"; "speakedFromUI" [m_score]
  std::string WordText() const;                        // the model word's English; "" without one
};
