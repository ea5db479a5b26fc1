#pragma once
// The short-sentence card's main view: draws the model on the card window
// (the readings-left badge, the English sentence or the child's coloured
// answer over the Chinese, the life bar), opens and closes the popup over
// a world point, shows the listening fill, and starts a volume ripple from
// "VoiceWare" while the child is loud enough. It makes the two variant
// views on the same window, which live as long as it does.
//
// The popup: the card moves to the point's height on the UI root (never
// below half the root's height) and its open transition plays 0.2 s later,
// so a show and a hide within 0.2 s never open it. Hiding forgets the
// answer, so the next redraw shows the sentence again.
//
// The volume listener is on the speech hub only while "VoiceWare" is on
// the stage. Destroying the view (the window's disposal) returns the music
// to its default volume.

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "exercises/ShortSentenceCardProxy.h"
#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"

class BaiDuVoiceMgr;
class ShortSentenceCardUI;
class ShortSentenceCardFollowRead;
class ShortSentenceCardReadSelf;

class ShortSentenceCardView : public ProxyView<ShortSentenceCardProxy> {
 public:
  explicit ShortSentenceCardView(ShortSentenceCardUI* view);   // page "默认", no fill, ripple hooked, variants
  ~ShortSentenceCardView() override;

  ShortSentenceCardUI* m_view;                         // the window, which owns this view
  ::Timer::Ptr timer;                                  // the sentence sound's progress; null before the first
  ::Timer::Ptr ShowOrHidePopupTimer;                   // the popup's pending open; null before the first

  void update() override;                              // badge, texts, life bar
  void destroy() override;                             // timers, ripple listener; the music at its default

  void EnableSpeech();                                 // MaskCom shown, Mask as wide as MaskCom
  void SetRefAnswer(const std::string& answer);        // the reading face with the answer, at once
  void SetNormal();                                    // the reading face
  void ShowOrHidePopup(bool boo, glm::vec3 iconPosition3D);   // see the header comment; then a refresh
  void PlaySoundProgress(float time);                  // the fill spreads over `time` game seconds
  void OnSoundVolume(float volume);                    // a ripple when volume x 1000 is above 50

 private:
  void SetMaskWidth(float fraction);                   // Mask at that share of MaskCom's width
  void OnVoiceWareAdded(gui::EventContext&);
  void OnVoiceWareRemoved(gui::EventContext&);

  std::unique_ptr<ShortSentenceCardFollowRead> m_followRead;
  std::unique_ptr<ShortSentenceCardReadSelf> m_readSelf;
  core::WeakRef<BaiDuVoiceMgr> m_hub;                  // where the volume listener is, while it is
};
