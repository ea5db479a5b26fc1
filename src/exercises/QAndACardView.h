#pragma once
// The question-and-answer card's main view: draws the life bar, starts a
// volume ripple from "VoiceWare" while the child is loud enough, and makes
// the two variant views on the same window, which live as long as it does.
// The volume listener is on the speech hub only while "VoiceWare" is on the
// stage. Destroying the view (the window's disposal) unmutes the video and
// returns the music to its default volume.

#include <memory>

#include "exercises/QAndACardProxy.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"

class BaiDuVoiceMgr;
class QAndACard;
class QAndACardChoice;
class QAndACardUI;

class QAndACardView : public ProxyView<QAndACardProxy> {
 public:
  explicit QAndACardView(QAndACardUI* view);           // variants, ripple hooked, page "默认"
  ~QAndACardView() override;

  QAndACardUI* m_view;                                 // the window, which owns this view
  int CoinNum = 0;                                     // coins won on the card (nothing adds them)

  void update() override;                              // the life bar
  void destroy() override;                             // variants, ripple listener; video and music back
  void AddCoinNum() { ++CoinNum; }
  void OnSoundVolume(float volume);                    // a ripple when volume x 1000 is above 50

 private:
  void OnVoiceWareAdded(gui::EventContext&);
  void OnVoiceWareRemoved(gui::EventContext&);

  std::unique_ptr<QAndACard> m_card;
  std::unique_ptr<QAndACardChoice> m_choice;
  core::WeakRef<BaiDuVoiceMgr> m_hub;                  // where the volume listener is, while it is
};
