#pragma once
// The word card topic window's repeat-after view (page "跟读"): its Init
// turns to the page and plays the game's word as a sound task on the main
// queue; when the sound is over the timed turn of the read-by-yourself view
// runs, except that a right result goes to the report without turning to
// "默认" first. Nothing in the game starts this view.

#include <memory>

#include "exercises/WordCardDirectReadTopic.h"

class SoundTask;

class WordCardFollowReadTopic : public WordCardDirectReadTopic {
 public:
  explicit WordCardFollowReadTopic(WordCardTopicUI* view) : WordCardDirectReadTopic(view) {}

  void FollowReadInit();                               // page "跟读", the word's sound, then the turn
  void ReviewReadInit() { FollowReadInit(); }
  void Right() override { Report(); }

  std::shared_ptr<SoundTask> soundTask;                // the word's sound; null before the first Init
};
