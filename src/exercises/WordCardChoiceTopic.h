#pragma once
// The word card topic window's choice view (page "选择"): four cards, each
// showing one of CurrentWords (picture, English, Chinese); the child picks
// the one that is the card's word. A pick marks the card, stops the time
// bar and plays the right or wrong judgement, then the group's right or
// wrong animation, then reports 100 or 0 through "speakedFromUI" (a wrong
// pick only while the page is still "选择"); further picks are ignored
// until the report, which puts every card back to rest. Nothing in the
// game makes this view or sets its words.

#include <vector>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "exercises/WordCardTopicProxy.h"
#include "platform/gui/EventListener.h"

class WordCardTopicUI;

class WordCardChoiceTopic : public ProxyView<WordCardTopicProxy> {
 public:
  static constexpr int CardCount = 4;

  explicit WordCardChoiceTopic(WordCardTopicUI* view);  // the four cards' clicks hooked

  WordCardTopicUI* m_view;                             // the window
  std::vector<ContentRef<WordData>> CurrentWords;      // word i on card i; empty: update draws nothing
  bool IsChoice = false;                               // a pick is playing: further picks ignored

  void update() override;                              // the cards' pictures and texts
  void destroy() override {}

  void Choose(int index);                              // the child picks card `index`
  void Report(float score);                            // page "默认", "speakedFromUI" [score], cards at rest
};
