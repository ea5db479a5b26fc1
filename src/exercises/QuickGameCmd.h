#pragma once
// The quick game's command: how the magic-card monster and the scanner
// reach the magic-card HUD, whether or not it is open. One instance (inst)
// for the run. SetCardTips goes to the view of the open window and does
// nothing while it is closed; SetNodeType changes the model.

#include <string>

#include <glm/vec3.hpp>

#include "content/MapNodeType.h"
#include "exercises/QuickGameProxy.h"

class QuickGameView;

class QuickGameCmd : public QuickGameProxy {
 public:
  QuickGameCmd() : QuickGameProxy(false) {}
  static QuickGameCmd& inst();   // made on first use, reset with the statics

  /// The head tip over a world point (turned into a UI point): the word card's when wordStyle, else the
  /// translation card's; an empty `en` hides it.
  void SetCardTips(std::string en, std::string cn, glm::vec3 worldPoint, bool wordStyle);
  void SetNodeType(MapNodeType type);   // which replay page the HUD opens
  void execute() { refresh(); }         // redraw request

  QuickGameView* OpenView();            // the group's view while its window is open and serving; else null
};
