#pragma once
// Switches the screen between portrait and landscape and calls back when
// the switch has really happened: at once when the screen is already in
// that orientation, otherwise in the first frame in which both its width
// and its height differ from what they were when the switch was asked for.

#include <functional>

#include "framework/singleton/MonoSingletion.h"
#include "platform/engine/Screen.h"

class ScreenService : public MonoSingletion<ScreenService> {
 public:
  void SetScreenOrientation(engine::ScreenOrientation orientation, std::function<void()> callback);
  int GetKeyBaordHeight() const { return 0; }   // no soft keyboard on the desktop
  void distory() {}

  int m_ScreenWidth = 0;
  int m_ScreenHeight = 0;
  bool isEx = false;
  int DefaultLongSide = 1920;
  int DefaultShortSide = 1080;
  std::function<void()> onComplete;

 protected:
  void onAwake() override;
  void onUpdate() override;
};
