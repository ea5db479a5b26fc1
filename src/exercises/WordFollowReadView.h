#pragma once
// The word warm-up window's view: the card shows the word (EN and CN with
// its picture, EN1 and CN1 on the page "无图" without one) and three lamps;
// the attempts (FollowReadAttempts) run on the old recording calls, which
// start a sentence and stop a word. Those calls never answer, so outside
// the developer test switch the warm-up stays on its first attempt. When
// the child has read, the word goes to the word card topic.

#include <memory>
#include <string>

#include "exercises/FollowReadAttempts.h"
#include "exercises/WordFollowReadProxy.h"
#include "framework/timers/Timer.h"

class WordFollowReadUI;

class WordFollowReadView : public ProxyView<WordFollowReadProxy>, public FollowReadHost {
 public:
  static constexpr float kFirstTime = 5;   // the attempt time before the first attempt sets it

  explicit WordFollowReadView(WordFollowReadUI* view);   // hooks, then the word's sound and the first attempt
  ~WordFollowReadView() override;

  WordFollowReadUI* m_view;                // the window, which owns this view
  ::Timer::Ptr Timer;                      // kept for the window's owners; never started
  float m_score = 0;                       // the last attempt's score

  void update() override;                  // texts, picture page, lamps
  void destroy() override;                 // the attempts stop; video unmuted, music back
  FollowReadAttempts& Attempts() { return *m_attempts; }

  FollowReadWidgets Widgets() override;
  std::string ReferenceText() override;
  std::string Audio() override;
  void StartRecording() override;          // the old start, as a sentence, audio kept
  void EndRecording() override;            // the old stop, as a word; its answer runs the result
  void Scored(float score) override { m_score = score; }
  void Redraw() override { update(); }
  void HandOver() override;                // the card and word to the word card topic
  void CloseWindow() override;

 private:
  void OnSoundWareChanged(gui::EventContext&);

  std::unique_ptr<FollowReadAttempts> m_attempts;
};
