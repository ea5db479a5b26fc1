#pragma once
// The card monster of the translation battles: its card face is ViewCom's
// UI_Card2 (picture, Chinese and word class; the English is hidden, since
// the child says it, and there are no phonetics). The word tip goes to the
// mission HUD.

#include "exercises/magiccard/CardMoveMonoBase.h"

class CardMoveMono2 : public CardMoveMonoBase {
 public:
  CardMoveMono2() = default;
  /// Picture, CN and the word-class page of UI_Card2; EN hidden.
  void SetDataDelay() override;
};
