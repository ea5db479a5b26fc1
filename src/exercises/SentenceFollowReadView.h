#pragma once
// The sentence warm-up window's view: the card shows the sentence (EN over
// CN) and three lamps; the attempts (FollowReadAttempts) start a live
// sentence evaluation that no attempt ever stops, so outside the developer
// test switch nothing delivers a result and the warm-up stays on its
// attempt. When the child has read, the sentence goes to the short-sentence
// card.

#include <memory>
#include <string>

#include "exercises/FollowReadAttempts.h"
#include "exercises/SentenceFollowReadProxy.h"

class SentenceFollowReadUI;

class SentenceFollowReadView : public ProxyView<SentenceFollowReadProxy>, public FollowReadHost {
 public:
  static constexpr float kFirstTime = 10;   // the attempt time before the first attempt sets it

  explicit SentenceFollowReadView(SentenceFollowReadUI* view);   // hooks, then the sentence's sound and the first attempt
  ~SentenceFollowReadView() override;

  SentenceFollowReadUI* m_view;             // the window, which owns this view

  void update() override;                   // texts and lamps
  void destroy() override;                  // the attempts stop; video unmuted, music back
  FollowReadAttempts& Attempts() { return *m_attempts; }

  FollowReadWidgets Widgets() override;
  std::string ReferenceText() override;
  std::string Audio() override;
  void StartRecording() override;           // a live sentence evaluation, audio kept
  void EndRecording() override {}           // the evaluation is left running: nothing asks for its result
  void Redraw() override { update(); }
  void HandOver() override;                 // the card and sentence to the short-sentence card
  void CloseWindow() override;

 private:
  std::unique_ptr<FollowReadAttempts> m_attempts;
};
