#pragma once
// The group class of one speech-attack overlay (ParachuteProxy and its
// twins derive from it): it names the group after the family's row and
// gives the command and the view the group's model. Family is the traits
// struct of Parachute.h, Railing.h or ShootMonster.h.

#include "framework/proxy/Proxy.h"

template <class Family>
class SpeechOverlayProxy : public Proxy {
 public:
  typename Family::Model* model() { return getModel<typename Family::Model>(); }   // made on first use

 protected:
  explicit SpeechOverlayProxy(bool isView) : Proxy(Family::Row.group, isView) {}
};
