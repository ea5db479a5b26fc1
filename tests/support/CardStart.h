#pragma once
// What the course map does when the child picks a card, as far as the
// modules it feeds exist: the HUD and the card windows are told the card
// and its content, the HUD is opened, and "selectedCardFromUI" hands the
// card to the Course scene's manager, which builds and loads its mission.
// The HUD routes the game windows and records the answers by the card it
// was told (TopModel's CurrentCard), so a test that skips this plays a
// mission nobody answers.
//
//   auto card = ...;                       // a card of the loaded map, or one of the test's own
//   card_start::startCard(card);           // the mission loads; the HUD starts it once it is in

#include <memory>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/WordCardTopicCmd.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

namespace card_start {

/// The card's content told to the HUD and the card windows, by kind (word and phrase cards; others tell nothing).
inline void tellCard(const std::shared_ptr<MapNode>& card) {
  ContentRef<MapNode> node = card;
  if (auto* phrase = dynamic_cast<MapNodeContentPhrase*>(card->content.get())) {
    // The card's own record, alive with its card (with the map, for a card of the loaded map).
    ContentRef<PhraseData> data = std::shared_ptr<PhraseData>(card, &phrase->data);
    TopCmd::inst().SetSentence(data, node);
    RailingCmd::inst().SetSentence(data, node);
    ShortSentenceCardCmd::inst().SetEnLevelVoCmd(node, data);
    ShootMonsterCmd::inst().SetSentence(data, node);
    ParachuteCmd::inst().SetSentence(data, node);
    return;
  }
  if (auto* word = dynamic_cast<MapNodeContentWord*>(card->content.get())) {
    ContentRef<WordData> data = std::shared_ptr<WordData>(card, &word->data);
    TopCmd::inst().SetWord(data, node);
    RailingCmd::inst().SetWord(data, node);
    ShootMonsterCmd::inst().SetWord(data, node);
    ParachuteCmd::inst().SetWord(data, node);
    WordCardTopicCmd::inst().SetEnLevelVoCmd(node, data);
  }
}

/// tellCard, the HUD opened, then "selectedCardFromUI" with the card; the mission loads in the frames after.
inline void startCard(const std::shared_ptr<MapNode>& card) {
  tellCard(card);
  ModulesManager::instence().open<TopUI>();
  EventMgr::Instance().TriggerEvent(EventDefine::SELECTED_CARD, {ContentRef<MapNode>(card)});
}

}  // namespace card_start
