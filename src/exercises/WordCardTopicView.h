#pragma once
// The word card topic window's main view: draws the model on the two card
// faces (the card word's picture, its English in lower case, Chinese and
// phonetics) and the life bar, logs every change of the variant page, and
// starts a volume ripple from "VoiceWare" while the child is loud enough.
// It makes the variant views on the same window, in this order: repeat
// after, spelling, read by yourself; they live as long as it does, and the
// group redraws them after it, in that order.
//
// A card without a word (translation, ability) leaves the faces as they
// are; a word without a picture leaves both picture loaders as they are.
// The volume listener is on the speech hub only while "VoiceWare" is on
// the stage. Destroying the view (the window's disposal) unmutes the video
// player and returns the music to its default volume.

#include <memory>

#include "exercises/WordCardTopicProxy.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"

class BaiDuVoiceMgr;
class WordCardTopicUI;
class WordCardFollowReadTopic;
class WordCardFillTopic;
class WordCardDirectReadTopic;

class WordCardTopicView : public ProxyView<WordCardTopicProxy> {
 public:
  explicit WordCardTopicView(WordCardTopicUI* view);   // variants, ripple and page log hooked, page "默认"
  ~WordCardTopicView() override;

  WordCardTopicUI* m_view;                             // the window, which owns this view

  void update() override;                              // the card faces, the life bar
  void destroy() override;                             // ripple listener off; video unmuted, music at its default
  void OnSoundVolume(float volume);                    // a ripple when volume x 1000 is above 50

 private:
  void OnVoiceWareAdded(gui::EventContext&);
  void OnVoiceWareRemoved(gui::EventContext&);
  void OnPageChanged(gui::EventContext&);

  std::unique_ptr<WordCardFollowReadTopic> m_followRead;
  std::unique_ptr<WordCardFillTopic> m_fill;
  std::unique_ptr<WordCardDirectReadTopic> m_directRead;
  core::WeakRef<BaiDuVoiceMgr> m_hub;                  // where the volume listener is, while it is
};
