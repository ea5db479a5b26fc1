#pragma once
// The city view's group: the command, the window's view and the model that
// remembers the grade chosen for the city. The module is only a frame so
// far: nothing opens it, and the grade is kept for the content to come.

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class CityLiveModel : public IModel {
 public:
  int selectGrade = 0;                                 // the chosen grade's index; 0 until one is set
};

class CityLiveProxy : public Proxy {
 public:
  CityLiveModel* model() { return getModel<CityLiveModel>(); }

 protected:
  explicit CityLiveProxy(bool isView) : Proxy("CityLiveProxy", isView) {}
};
