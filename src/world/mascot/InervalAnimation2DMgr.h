#pragma once
// The talking mascot: a crow (a bone animation from "Prefabs/Crow" in the
// `Bird` holder of UI_BirdDGAni, on the top layer) that flies from beyond
// the right edge to beyond the left one, 300 below the top, while one clip
// plays a given number of times on the dialogue channel with a 0.8 s pause
// between plays. With a clip of length L and n plays, the plays start at
// 0, (L + 0.8), 2 (L + 0.8), ...; the callback comes at n (L + 0.8) s and
// the crow has left at n (L + 0.9) s (L = 2, n = 3: 8.4 s and 8.7 s).
//
// The clip comes from the built-in "Sounds/<content>" when no url is given,
// else from the content store. Each Start takes a new flight number, and
// Stop takes one too, so a download that arrives for a flight since stopped
// or replaced is dropped instead of starting a second flight beside the
// current one. Without a clip nothing flies and the callback never comes.
//
// The play timer runs on game time and Puase holds only the flight tween,
// so the clip goes on repeating while the crow hangs still; the callback
// keeps to its time and the flight ends later by the time it was held.
// Without the "ViewCom" package there is no mascot and every call does
// nothing. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "framework/singleton/Singletion.h"
#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/engine/AudioClip.h"
#include "platform/gui/UITween.h"
#include "speech/Tts.h"

namespace ViewCom {
class UI_BirdDGAni;
}
class DragonBoneAniBase;

class InervalAnimation2DMgr : public Singletion<InervalAnimation2DMgr>, public core::Object {
 public:
  using Pronouncer = Orn::BaiduAip::Speech::Tts::Pronouncer;

  static constexpr const char* CrowTemplate = "Prefabs/Crow";
  static constexpr const char* FlyAnimation = "飞";
  static constexpr const char* TalkAnimation = "说话";

  InervalAnimation2DMgr();    // the mascot parked at (9999, 9999) on the top layer, the crow flying in place
  ~InervalAnimation2DMgr() override;

  /// Nothing: calling it makes the mascot early (the HUD does when it is built).
  void Init() {}
  /// A new flight replacing any other: `repeat` plays of the clip; `callback` once they are over.
  void Start(const std::string& content, std::function<void()> callback, const std::string& url,
             Pronouncer pronouncer, int repeat, bool IsSubTile);
  /// Start with three plays and the line as subtitle.
  void StartCrow(const std::string& content, const std::string& url, std::function<void()> callback);
  /// Ends the flight at once: no callback, sound stopped, mascot hidden and parked beyond the right edge.
  void Stop();
  /// Holds the crow where it is; the clip goes on repeating.
  void Puase();
  /// Lets the crow fly on.
  void Recover();

  core::WeakRef<ViewCom::UI_BirdDGAni> UI_BirdDGAni;   // empty without the package
  std::unique_ptr<DragonBoneAniBase> dragonBoneAniBase;  // the crow; null when its template did not build
  std::shared_ptr<engine::AudioClip> CurrentAudio;       // the clip being repeated
  float TotalTime = 0;                                   // seconds of the flight
  int Count = 0;                                         // plays still to come
  ::Timer::Ptr Timer;                                    // the repeating play timer
  core::WeakRef<gui::UITween> m_tween;                   // the flight
  float Height = 300;                                    // the flight's y
  float IntervalTime = 0.8f;                             // seconds between plays
  int m_repeat = 0;                                      // plays asked for
  std::function<void()> m_callback;                      // once the plays are over

 private:
  void OnClip(std::shared_ptr<engine::AudioClip> clip);   // step 4 of a flight with its clip
  void PlayTick();
  void OnFlightEnd();
  float ScreenWidth() const;

  int m_flight = 0;   // taken anew by every Start and Stop
};
