/*
 * Turns a click on one of four cards into a score for the window's current word. Each click enters
 * Choose, which compares the picked word with the model's CurrentWord and then chains two
 * transitions, the card's judgement and the group's animation, ahead of Report. IsChoice is the
 * lock between these steps: Choose sets it and Report clears it. The clicks and the transition
 * callbacks reach the view through weak references, so one that fires after the view is gone does
 * nothing.
 */
#include "exercises/WordCardChoiceTopic.h"

#include <functional>
#include <string>
#include <utility>

#include "exercises/WordCardTopicUI.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "server/api/AppConfig.h"

namespace {

ViewCom::UI_aXuanZeKamc* groupOf(WordCardTopicUI* window) {
  auto* ui = window ? window->UI_WordCardTopic : nullptr;
  return ui ? ui->CardGroup : nullptr;
}

// Null for a missing window or group and for an index outside 0 to 3; callers skip a null card.
ViewCom::UI_XuanZeKamc* cardOf(WordCardTopicUI* window, int index) {
  ViewCom::UI_aXuanZeKamc* group = groupOf(window);
  if (!group) return nullptr;
  switch (index) {
    case 0: return group->Card0;
    case 1: return group->Card1;
    case 2: return group->Card2;
    case 3: return group->Card3;
    default: return nullptr;
  }
}

// With no transition the continuation runs at once, inside this call, so a missing animation
// shortens the chain but does not break it.
void play(gui::Transition* transition, std::function<void()> then) {
  if (transition)
    transition->play(std::move(then));
  else if (then)
    then();
}

}  // namespace

WordCardChoiceTopic::WordCardChoiceTopic(WordCardTopicUI* view) : m_view(view) {
  core::WeakRef<WordCardChoiceTopic> self(this);
  for (int i = 0; i < CardCount; ++i) {
    ViewCom::UI_XuanZeKamc* card = cardOf(m_view, i);
    if (!card) continue;
    card->onClick().add(gui::EventHandler([self, i](gui::EventContext&) {
      if (WordCardChoiceTopic* choice = self.get()) choice->Choose(i);
    }));
  }
}

void WordCardChoiceTopic::update() {
  // Word i goes to card i, up to the shorter of the two counts. With two words, cards 2 and 3 keep
  // what they showed before, as does a card whose word no longer locks.
  if (CurrentWords.empty()) return;
  for (int i = 0; i < CardCount && i < static_cast<int>(CurrentWords.size()); ++i) {
    ViewCom::UI_XuanZeKamc* card = cardOf(m_view, i);
    auto word = CurrentWords[static_cast<std::size_t>(i)].lock();
    if (!card || !word) continue;
    if (card->Loader) card->Loader->setUrl(AppConfig::ASSET_ROOT_PATH() + word->icon);
    if (card->EN) card->EN->setText(word->en);
    if (card->CN) card->CN->setText(word->ch);
  }
}

void WordCardChoiceTopic::Choose(int index) {
  if (IsChoice) return;
  ViewCom::UI_XuanZeKamc* card = cardOf(m_view, index);
  if (!card) return;
  if (card->c1) card->c1->setSelectedIndex(1);
  if (card->Response && card->Response->t2) card->Response->t2->play();
  ViewCom::UI_aXuanZeKamc* group = groupOf(m_view);
  if (group && group->Time && group->Time->t0) group->Time->t0->stop();
  if (card->c1) card->c1->setSelectedPage("选择效果");

  const std::size_t at = static_cast<std::size_t>(index);
  // A card without a live word counts as a wrong pick: with two words, picking card 3 leaves
  // picked null and right false. The words are compared by their English text, not by identity, so
  // two entries with the same en are both right.
  auto picked = at < CurrentWords.size() ? CurrentWords[at].lock() : nullptr;
  auto wanted = model()->CurrentWord.lock();
  const bool right = picked && wanted && picked->en == wanted->en;
  // Set before the chain starts: without the transitions it runs to the report at once, which clears it.
  IsChoice = true;
  core::Log::debug(core::format("{0}", index));
  core::WeakRef<WordCardChoiceTopic> self(this);
  gui::Transition* judgement = nullptr;
  if (card->Result) {
    if (card->Result->c1) card->Result->c1->setSelectedPage(right ? "选择正确" : "选择错误");
    judgement = right ? card->Result->t0 : card->Result->t1;
  }
  play(judgement, [self, right] {
    WordCardChoiceTopic* choice = self.get();
    ViewCom::UI_aXuanZeKamc* group = choice ? groupOf(choice->m_view) : nullptr;
    if (!choice) return;
    play(group ? (right ? group->ZhengQueDongHua : group->CuoWuDongHua) : nullptr, [self, right] {
      WordCardChoiceTopic* choice = self.get();
      if (!choice) return;
      // A right pick is reported whatever page the window shows by now.
      if (right) {
        choice->Report(100);
        return;
      }
      // A page turned away meanwhile (another variant took the window) gets no late wrong answer.
      auto* ui = choice->m_view ? choice->m_view->UI_WordCardTopic : nullptr;
      if (ui && ui->c1 && ui->c1->selectedPage() == "选择") choice->Report(0);
    });
  });
}

void WordCardChoiceTopic::Report(float score) {
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  if (ui && ui->c1) ui->c1->setSelectedPage("默认");
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKED, {score});
  IsChoice = false;
  // Report is not told which card was picked, so it resets all four, stopping the response and
  // judgement transitions that Choose may have started.
  for (int i = 0; i < CardCount; ++i) {
    ViewCom::UI_XuanZeKamc* card = cardOf(m_view, i);
    if (!card) continue;
    if (card->c1) card->c1->setSelectedPage("默认");
    if (card->Response && card->Response->t2) card->Response->t2->stop();
    if (card->Result) {
      if (card->Result->t0) card->Result->t0->stop();
      if (card->Result->t1) card->Result->t1->stop();
    }
  }
}
