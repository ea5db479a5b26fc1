/*
 * Fills UI_Card with the English shown, and overrides SetCardTips so that both showing and hiding
 * the tip, which the base class sends through it, reach QuickGameCmd.
 */
#include "exercises/magiccard/CardMoveMono3.h"

#include "exercises/QuickGameCmd.h"
#include "exercises/magiccard/CardFace.h"
#include "ui/ViewCom/UI_Card.h"

void CardMoveMono3::SetDataDelay() {
  if (const auto word = data.lock()) CardFace::Fill<ViewCom::UI_Card>(cardPanel(), *word, true);
}

void CardMoveMono3::SetCardTips(const std::string& en, const std::string& cn, glm::vec3 position, bool showEn) {
  QuickGameCmd::inst().SetCardTips(en, cn, position, showEn);
}
