#pragma once
// The card monster of the word battles: its card face is ViewCom's UI_Card
// with the picture, the English, the Chinese, the phonetics and the word
// class; its word tip goes to the mission HUD. The follow-read battle
// needs this kind (it plays the word before the child repeats it).

#include "exercises/magiccard/CardMoveMonoBase.h"

class CardMoveMono1 : public CardMoveMonoBase {
 public:
  CardMoveMono1() = default;
  /// Picture, EN, CN, Ipa and the word-class page of UI_Card.
  void SetDataDelay() override;
};
