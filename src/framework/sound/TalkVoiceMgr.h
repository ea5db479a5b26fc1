#pragma once
// Plays a list of built-in voice clips in turn, with a dialogue bubble kept
// over a target in the 3D scene while it talks. Begin starts the first clip
// at once; each next clip starts one second (game time) after the one
// before has ended; past the end of the list the callback runs once. Stop
// empties the list and silences it without calling back. A scene
// component; its object is named "TalkVoiceMgr" and survives scene loads.
//
// The bubble is the package's DialoguePop (ViewCom::UI_DialoguePop), made
// once at creation; without the package the talk runs without a bubble.
// Every frame it is placed over Target through the main camera, as far as
// 10000 units away and kept inside the screen.

#include <functional>
#include <string>
#include <vector>

#include "framework/singleton/MonoSingletion.h"
#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "ui/ViewCom/UI_DialoguePop.h"

class TalkVoiceMgr : public MonoSingletion<TalkVoiceMgr> {
 public:
  /// Plays the clips at these resource paths ("Sounds/Dialogs/..." without extension) in turn, then calls `action`.
  void Begin(std::vector<std::string> talks, std::function<void()> action);
  /// Ends the talk at once: the list is emptied, the source stops, the bubble leaves its layer; no callback.
  void Stop();

  ViewCom::UI_DialoguePop* UI_DialoguePop() const { return m_bubble.get(); }   // the bubble; null without the package
  engine::AudioSource* m_audioSource = nullptr;
  std::vector<std::string> m_talks;
  bool IsPlay = false;
  int m_index = 0;
  core::WeakRef<engine::SceneObject> Target;          // the bubble's anchor; a cube object at first
  std::function<void()> m_callback;

 protected:
  void onAwake() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  void PlayTalk(bool delay);    // the clip at m_index, at once or a second later; past the end, the callback
  void Delay();                 // the delayed start of the clip set by PlayTalk
  void PlaceBubble();           // the bubble over Target, through the main camera

  core::WeakRef<ViewCom::UI_DialoguePop> m_bubble;
  Timer::Ptr m_delay;
};
