/*
 * Starts the game of a map card, and later uploads its score and unlocks what follows.
 * StartCardGame hands the card's content to the commands of the games that may play it; a timer
 * then closes the map, and SELECTED_CARD passes the card on. UpdateScore works on the model's
 * current card, which UnlockGK or PlayNextCardGame sets. Lookups compare a card's index, counted
 * from 1, with the card field of the progress records. The timer, replies and alerts hold the
 * command weakly, because a reset of the statics can free it before they run.
 */
#include "missions/StartMapLearnCmd.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "content/CoursewareData.h"
#include "content/MapNodeContent.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/RolePlayCmd.h"
#include "exercises/RolePlayUI.h"
#include "exercises/SceneCardCmd.h"
#include "exercises/SceneCardUI.h"
#include "exercises/SentenceFollowReadCmd.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/WordCardTopicCmd.h"
#include "exercises/WordFollowReadCmd.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/timers/Timer.h"
#include "framework/ui/LoadingManager.h"
#include "hud/popups/AlertView.h"
#include "hud/popups/GiftPopup.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartMapLearnView.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/gui/UIRoot.h"
#include "server/api/NetDefine.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "server/api/catalogue/UpdateCourseScoreRequest.h"
#include "speech/testtools/ContentNames.h"
#include "world/compass/CompassCmd.h"
#include "world/compass/CompassUI.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "world/map/MapCmd.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

using Vesk::API::UpdateCourseProgressRequest;
using Vesk::API::UpdateCourseScoreRequest;
using Vesk::API::UpdateCourseScoreResponse;

namespace {

constexpr const char* kWorldMusic = "Effects/English_World";
constexpr float kStartDelay = 2;   // the scene-loading panel's time before the map gives way

const char* stateName(MapNodeState state) {
  switch (state) {
    case MapNodeState::Disable: return "Disable";
    case MapNodeState::Locked: return "Locked";
    case MapNodeState::Unlocked: return "Unlocked";
    case MapNodeState::Received: return "Received";
  }
  // Reached only by a value outside the enum; it keeps the log line readable.
  return "Disable";
}

/// A record inside the card's content, alive for as long as the card is; absent for another content kind.
template <class Content, class Record>
ContentRef<Record> contentData(const std::shared_ptr<MapNode>& node, Record Content::*field) {
  // The cast gives null both for a card without content and for content of another kind, and
  // either way the caller gets an empty reference.
  auto* content = dynamic_cast<Content*>(node->content.get());
  if (!content) return {};
  // The aliasing constructor shares ownership with the node but points at the record inside it, so
  // the record needs no owner of its own.
  return std::shared_ptr<Record>(node, &(content->*field));
}

}  // namespace

StartMapLearnCmd& StartMapLearnCmd::inst() {
  static std::unique_ptr<StartMapLearnCmd> instance;
  static bool registered = false;
  // The registered flag outlives the instance, so an instance made again after a reset does not
  // register a second reset.
  if (!instance) {
    instance = std::make_unique<StartMapLearnCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void StartMapLearnCmd::SetPhraseForGames(ContentRef<MapNode> card, ContentRef<PhraseData> phrase) {
  // The argument order differs: SetSentence takes the phrase first, SetEnLevelVoCmd the card
  // first.
  TopCmd::inst().SetSentence(phrase, card);
  RailingCmd::inst().SetSentence(phrase, card);
  ShortSentenceCardCmd::inst().SetEnLevelVoCmd(card, phrase);
  ShootMonsterCmd::inst().SetSentence(phrase, card);
  ParachuteCmd::inst().SetSentence(phrase, card);
  SentenceFollowReadCmd::inst().SetEnLevelVoCmd(card, phrase);
}

void StartMapLearnCmd::StartCardGame(ContentRef<MapNode> card) {
  // Locked once for the whole method, so the card cannot vanish between the switch and the timer's
  // start.
  std::shared_ptr<MapNode> node = card.lock();
  if (!node) {
    core::Log::warning("StartCardGame: the card is gone");
    return;
  }
  // A second start within the 2 s would hand the course manager two cards.
  if (IsStartingCard()) {
    core::Log::warning(core::format("StartCardGame:{0} ignored: a card is starting", MapNodeTypeName(node->type)));
    return;
  }
  core::Log::info("StartCardGame:" + MapNodeTypeName(node->type));
  DialogueInsMgr::Instance().SetType(node.get());

  auto& modules = ModulesManager::instence();
  // Prepares all games that can play a word, since which of them will run is not decided here.
  // Each gets the card along with the word.
  const auto words = [&](ContentRef<WordData> word) {
    TopCmd::inst().SetWord(word, card);
    RailingCmd::inst().SetWord(word, card);
    ShootMonsterCmd::inst().SetWord(word, card);
    ParachuteCmd::inst().SetWord(word, card);
    WordFollowReadCmd::inst().SetEnLevelVoCmd(card, word);
    QAndACardCmd::inst().SetEnLevelVoCmd(card, word);
    WordCardTopicCmd::inst().SetEnLevelVoCmd(card, word);
    SoundMgr::Instance().PlayBackGround(kWorldMusic, 1);
  };
  switch (node->type) {
    case MapNodeType::Word:
      words(contentData(node, &MapNodeContentWord::data));
      break;
    case MapNodeType::Translation:
    case MapNodeType::Ability:
      // These cards have no single word, so the games receive an empty word and must work from the
      // card.
      words({});
      break;
    case MapNodeType::Phrase: {
      SetPhraseForGames(card, contentData(node, &MapNodeContentPhrase::data));
      SoundMgr::Instance().PlayBackGround(kWorldMusic, 1);
      break;
    }
    case MapNodeType::Scene:
      // The top bar's command gets the card with an empty phrase, which replaces the phrase of an
      // earlier card.
      TopCmd::inst().SetSentence({}, card);
      SceneCardCmd::inst().SetEnLevelVoCmd(card, contentData(node, &MapNodeContentCourseware::data));
      modules.open<SceneCardUI>();
      break;
    case MapNodeType::RolePlay:
    case MapNodeType::Challenge:
      TopCmd::inst().SetSentence({}, card);
      RolePlayCmd::inst().SetEnLevelVoCmd(card, contentData(node, &MapNodeContentCourseware::data));
      modules.open<RolePlayUI>();
      break;
    case MapNodeType::Turntable: {
      // Stays empty when the content is not a turntable's; the wheel still opens, with the card
      // and its score.
      ContentRef<MapNodeContentTurntable> wheel;
      if (auto* content = dynamic_cast<MapNodeContentTurntable*>(node->content.get()))
        wheel = std::shared_ptr<MapNodeContentTurntable>(node, content);
      CompassCmd::inst().SetEnLevelVoCmd(card, wheel, GetCardScore(node->index));
      modules.open<CompassUI>();
      break;
    }
    case MapNodeType::Store:
      GiftPopup::Show(card);
      return;   // the gift station leaves the last card where it was
    case MapNodeType::QA:
    case MapNodeType::None:
      // Nothing to prepare for these kinds, yet they go on below: the place is remembered, and the
      // card is announced after the delay.
      break;
  }

  StartMapLearnModel* m = model();
  // Compares the nodes themselves, not their indexes, so a card from elsewhere with the same index
  // does not match. The stored value is the list position, counted from 0.
  const auto at = std::find_if(m->Cards.begin(), m->Cards.end(),
                               [&](const ContentRef<MapNode>& each) { return each.lock() == node; });
  // A card from outside the map leaves the remembered place alone.
  if (at != m->Cards.end()) m->LastCardIndex(static_cast<int>(at - m->Cards.begin()));
  if (node->type == MapNodeType::Turntable) return;   // the wheel opens over the map, which stays

  gui::UIRoot& root = gui::UIRoot::inst();
  LoadingManager::Instance().show(Eloading::SceneLoading, 0, 0, root.width(), root.height());
  core::WeakRef<StartMapLearnCmd> self(this);
  // The handle is kept in m_starting until CardStarted resets it. The card travels in the capture,
  // so the start does not depend on the model's current card.
  m_starting = Timer::Register(kStartDelay, [self, card] {
    if (StartMapLearnCmd* cmd = self.get()) cmd->CardStarted(card);
  });
}

void StartMapLearnCmd::CardStarted(ContentRef<MapNode> card) {
  // The timer has fired, so its handle is dropped before anything else and a later start is not
  // taken for a second one.
  m_starting.reset();
  auto& modules = ModulesManager::instence();
  // The map is destroyed and the top bar opened before the event, so its listeners run with the
  // screen already changed.
  modules.close<StartMapLearnUI>(true);
  modules.open<TopUI>();
  // The panel stays up: the mission the course manager builds takes it over.
  EventMgr::Instance().TriggerEvent(EventDefine::SELECTED_CARD, {card});
}

// Gives the stars of the first record for this card. A card without a record and a card played for
// no stars both give 0, so this cannot tell whether a card is open.
int StartMapLearnCmd::GetCardScore(int index) {
  for (const CourseProgressVo& record : model()->courseProgressVos)
    if (record.card == index) return record.total_star;
  return 0;
}

// True when the progress holds a record for the card, which is how an unlocked card is known;
// false for a card without a record or one that is gone.
bool StartMapLearnCmd::IsLock(ContentRef<MapNode> card) {
  std::shared_ptr<MapNode> node = card.lock();
  if (!node) return false;
  const auto& records = model()->courseProgressVos;
  return std::any_of(records.begin(), records.end(), [&](const CourseProgressVo& r) { return r.card == node->index; });
}

// Tells whether UnlockCallback has something to unlock behind this card. It is false for a card
// that is gone or not on the map, and for the last card. A store or wheel next gives true even if
// it has a record; any other next card gives true only without one.
bool StartMapLearnCmd::IsNextCourseLockBoo(ContentRef<MapNode> card) {
  std::shared_ptr<MapNode> node = card.lock();
  if (!node) return false;
  StartMapLearnModel* m = model();
  const auto& cards = m->Cards;
  if (std::none_of(cards.begin(), cards.end(), [&](const ContentRef<MapNode>& each) { return each.lock() == node; }))
    return false;
  // The index counts from 1, so with 12 cards the card of index 12 is the last and has no
  // successor.
  if (node->index >= static_cast<int>(cards.size())) return false;
  const int nextIndex = node->index + 1;
  for (const ContentRef<MapNode>& each : cards) {
    std::shared_ptr<MapNode> next = each.lock();
    if (!next || next->index != nextIndex) continue;
    // A store or a wheel is unlocked again each time the card before it is won.
    if (next->type == MapNodeType::Turntable || next->type == MapNodeType::Store) return true;
    break;
  }
  const auto& records = m->courseProgressVos;
  // After card 4, a record for card 5 makes this false and nothing is sent; without that record it
  // is true.
  return std::none_of(records.begin(), records.end(), [&](const CourseProgressVo& r) { return r.card == nextIndex; });
}

// Gives the card after this one when that card has a progress record, and an empty reference
// otherwise. The next card is found by its place in the list, not by its index.
ContentRef<MapNode> StartMapLearnCmd::IsNextCourseLock(ContentRef<MapNode> card) {
  std::shared_ptr<MapNode> node = card.lock();
  if (!node) return {};
  const auto& cards = model()->Cards;
  const auto at =
      std::find_if(cards.begin(), cards.end(), [&](const ContentRef<MapNode>& each) { return each.lock() == node; });
  if (at == cards.end() || at + 1 == cards.end()) return {};
  ContentRef<MapNode> next = *(at + 1);
  return IsLock(next) ? next : ContentRef<MapNode>{};
}

void StartMapLearnCmd::UpdateCourseData() {
  // The request belongs to the map's view; while there is no view, nothing is requested.
  if (StartMapLearnView* view = getSource<StartMapLearnView>()) view->UpdateCourseData();
}

void StartMapLearnCmd::UpdateScore(int score) {
  // Kept for the retry in the failure alert, which runs long after this call has returned.
  m_score = score;
  std::shared_ptr<MapNode> card = model()->CurMapNode.lock();
  if (!card) {
    // The HUD sets the card through UnlockGK first; without one the score has no card to go to.
    core::Log::warning(core::format("UpdateScore {0}: no current card, nothing uploaded", score));
    return;
  }
  const int index = card->index;
  // Only a better score is sent. With a best of 2, a score of 1 or 2 ends here and 3 is uploaded;
  // a score of 0 is never sent, as a missing record counts as 0 too.
  if (GetCardScore(index) >= score) return;
  const int grade = MapCmd::inst().GetGradeID();
  core::Log::info(core::format("UpdateCourseScoreRequest  {0}  {1}  {2}", grade, index, score));

  auto request = std::make_shared<UpdateCourseScoreRequest>(grade, index, score);
  core::WeakRef<StartMapLearnCmd> self(this);
  // The index and score are captured by value, so the reply is booked to the card it was sent for
  // even if the current card has changed since.
  request->OnConnectSuccessed.add([self, index, score](const UpdateCourseScoreResponse& reply) {
    StartMapLearnCmd* cmd = self.get();
    if (!cmd) return;
    if (!reply.isSuccessed()) {
      AlertView::Show(core::format("上传课程分数失败 {0}", reply.code));
      core::Log::error(core::format("[ConnectSuccessed] UpdateCourseScore code {0} msg {1}", reply.code, reply.msg));
      return;
    }
    const auto& data = reply.data;
    core::Log::info(core::format("app_user_id: {0},total_star: {1},grade: {2},card: {3},id: {4}", data.app_user_id,
                                 data.total_star, data.grade, data.card, data.id));
    // The reply's best is the card's best from now on: a second upload or the win screen's
    // stars would otherwise compare with the old one until the map reloads. A reply without
    // its record (no card named) leaves the uploaded score as the best.
    const int best = data.card != 0 ? data.total_star : score;
    auto& records = cmd->model()->courseProgressVos;
    auto found = std::find_if(records.begin(), records.end(), [&](const CourseProgressVo& r) { return r.card == index; });
    if (found != records.end()) {
      found->total_star = best;
    } else {
      CourseProgressVo record;
      record.id = data.id;
      record.app_user_id = data.app_user_id;
      record.grade = data.grade;
      // Taken from the request, not the reply, which may name no card; GetCardScore would never
      // find a record filed under 0.
      record.card = index;
      record.total_star = best;
      records.push_back(record);
    }
  });
  request->OnConnectFailed.add([self](int code, const std::string& msg) {
    if (!self.get()) return;
    AlertSView::Show(NetDefine::FailureText(code, "上传课程分数失败 {0}"), [self](int result) {
      // Result 1 sends again. It goes through UpdateScore, so the score is compared with the best
      // once more and dropped if that has caught up.
      if (StartMapLearnCmd* cmd = self.get(); cmd && result == 1) cmd->UpdateScore(cmd->m_score);
    });
    core::Log::error(core::format("[ConnectFailed] UpdateCourseScore code {0} msg {1}", code, msg));
  });
  request->Connect();
}

void StartMapLearnCmd::UnlockGK(ContentRef<MapNode> Card, std::function<void()> callback) {
  // The callback and the card are stored before the unlock starts, because the reply and the retry
  // read them from here. The callback waits for a successful reply: if there is nothing to unlock,
  // it is not called.
  m_callback = std::move(callback);
  model()->CurMapNode = Card;
  UnlockCallback(std::move(Card));
}

// Unlocks the card after this one on the server. If card 4 is given, 5 is a store and 6 a word
// card without a record, the call for 4 first calls itself with 5, which requests 6, and then
// requests 5 itself. The run ends at the last card or at an ordinary card that already has a
// record.
void StartMapLearnCmd::UnlockCallback(ContentRef<MapNode> Card) {
  std::shared_ptr<MapNode> card = Card.lock();
  if (!card) {
    core::Log::warning("UnlockCallback: no card, nothing unlocked");
    return;
  }
  const bool locked = IsNextCourseLockBoo(Card);
  core::Log::info(core::format("IsNextCourseLockBoo {0}  {1}", card->index, stateName(card->state)) +
                  core::toText(locked));
  if (!locked) return;
  // This panel has no end of its own, so both the success and the failure handler below must hide
  // it.
  LoadingManager::Instance().show(Eloading::NeverEndLoading);

  StartMapLearnModel* m = model();
  const int nextIndex = card->index + 1;
  std::shared_ptr<MapNode> next;
  for (const ContentRef<MapNode>& each : m->Cards)
    if (auto node = each.lock(); node && node->index == nextIndex) {
      // The strong reference keeps the next card alive through the nested call after the loop.
      next = node;
      break;
    }
  // Through a store or a wheel the card after it opens too (and so on along a run of them).
  if (next && (next->type == MapNodeType::Store || next->type == MapNodeType::Turntable)) UnlockCallback(next);

  const int grade = MapCmd::inst().GetGradeID();
  core::Log::info(core::format("UpdateCourseProgressRequest {0}  {1}", grade, nextIndex));
  auto request = std::make_shared<UpdateCourseProgressRequest>(grade, nextIndex);
  core::WeakRef<StartMapLearnCmd> self(this);
  request->OnConnectSuccessed.add([self](const UpdateCourseScoreResponse& reply) {
    StartMapLearnCmd* cmd = self.get();
    if (!cmd) return;
    LoadingManager::Instance().hide();
    if (!reply.isSuccessed()) {
      AlertView::Show(core::format("解锁课程失败 {0}", reply.code));
      core::Log::error(core::format("[ConnectSuccessed] UpdateCourseProgress code {0} msg {1}", reply.code, reply.msg));
      return;
    }
    // The local records are not changed here; the view asks for the progress again, and without a
    // view they stay as they are.
    cmd->UpdateCourseData();
    core::Log::info("OnConnectUpdateCourseProgressSuccessed ");
    if (cmd->m_callback) {
      auto callback = cmd->m_callback;   // it may start another unlock, replacing m_callback
      callback();
    }
  });
  request->OnConnectFailed.add([self](int code, const std::string& msg) {
    if (!self.get()) return;
    LoadingManager::Instance().hide();
    AlertSView::Show(NetDefine::FailureText(code, "解锁课程失败 {0}"), [self](int result) {
      // The retry starts from the current card rather than from the card of this request, so a run
      // of stores and wheels is walked again from its beginning.
      if (StartMapLearnCmd* cmd = self.get(); cmd && result == 1) cmd->UnlockCallback(cmd->model()->CurMapNode);
    });
    core::Log::error(core::format("[ConnectFailed] UpdateCourseProgress code {0} msg {1}", code, msg));
  });
  request->Connect();
  // Set only when an unlock was requested; the early returns above leave the flag alone.
  m->IsPlayGiftTips = true;
}

void StartMapLearnCmd::PlayNextCardGame(ContentRef<MapNode> CurCard) {
  StartMapLearnModel* m = model();
  // Nothing plays here. The card and the flag are left in the model for the map to pick up.
  m->CurMapNode = std::move(CurCard);
  m->IsPlayAni = true;
}

void StartMapLearnCmd::PlayNextCardGameOfOpen(ContentRef<MapNode> CurCard) {
  PlayNextCardGame(std::move(CurCard));
  // With the map's view present the animation starts at once; without one, only the values set
  // above remain.
  if (StartMapLearnView* view = getSource<StartMapLearnView>()) view->PlayUnlockAnimation();
}
