#pragma once
// The card monster of the magic-card word games: the same card face as
// CardMoveMono1 (ViewCom's UI_Card), but its word tip goes to the
// quick-game HUD (QuickGameCmd) instead of the mission HUD.

#include "exercises/magiccard/CardMoveMonoBase.h"

class CardMoveMono3 : public CardMoveMonoBase {
 public:
  CardMoveMono3() = default;
  /// Picture, EN, CN, Ipa and the word-class page of UI_Card.
  void SetDataDelay() override;

 protected:
  void SetCardTips(const std::string& en, const std::string& cn, glm::vec3 position, bool showEn) override;
};
