#pragma once
// The one loading panel: shown on the top layer while a scene, a card's
// content or a server reply is awaited, with a percentage and the mean
// download speed of the last 90 samples. A panel already shown is reused
// whatever kind is asked for; hide plays its "Ani" transition backwards
// and then closes it.

#include <deque>

#include "framework/singleton/Singletion.h"
#include "framework/ui/Eloading.h"
#include "platform/core/Object.h"
#include "platform/gui/UIComponent.h"

class LoadingManager : public Singletion<LoadingManager> {
 public:
  static constexpr int MAX_SIZE_COUNT = 90;

  void show(Eloading eloading, float _progress = -1, float netSpeed = -1, float _width = 0, float _height = 0);
  void hide();
  void Close();

  gui::UIComponent* loadingCom() const { return m_loadingCom.get(); }   // null when none is shown
  gui::Transition* transition = nullptr;
  float Size = 0;
  std::deque<float> sizeQueue;

 private:
  core::WeakRef<gui::UIComponent> m_loadingCom;
};
