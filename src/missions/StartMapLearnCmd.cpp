#include "missions/StartMapLearnCmd.h"

#include <string>
#include <utility>

#include "platform/core/Dispatcher.h"
#include "platform/core/Statics.h"

namespace {

std::string cardText(const ContentRef<MapNode>& card) {
  auto node = card.lock();
  return node ? std::to_string(node->index) : std::string("none");
}

}  // namespace

StartMapLearnCmd& StartMapLearnCmd::inst() {
  static std::unique_ptr<StartMapLearnCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<StartMapLearnCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

int StartMapLearnCmd::GetCardScore(int index) {
  calls.add("GetCardScore", index);
  auto found = CardScores.find(index);
  return found == CardScores.end() ? 0 : found->second;
}

bool StartMapLearnCmd::IsNextCourseLockBoo(ContentRef<MapNode> card) {
  calls.add("IsNextCourseLockBoo", cardText(card));
  return NextCourseLock;
}

void StartMapLearnCmd::UnlockGK(ContentRef<MapNode> Card, std::function<void()> callback) {
  calls.add("UnlockGK", cardText(Card), callback ? "callback" : "none");
  m_callback = std::move(callback);
  CurMapNode = std::move(Card);
  if (NextCourseLock) Reply(UnlockReplies);
}

void StartMapLearnCmd::UpdateScore(int score) {
  calls.add("UpdateScore", score);
  m_score = score;
}

void StartMapLearnCmd::PlayNextCardGame(ContentRef<MapNode> CurCard) {
  calls.add("PlayNextCardGame", cardText(CurCard));
  CurMapNode = std::move(CurCard);
  IsPlayAni = true;
}

// Like the server's replies, each comes in a later frame, and each calls the
// callback of the latest UnlockGK at that moment.
void StartMapLearnCmd::Reply(int left) {
  if (left <= 0) return;
  std::weak_ptr<bool> alive = m_alive;
  core::Dispatcher::main().post([alive, left] {
    if (alive.expired()) return;
    StartMapLearnCmd& self = inst();
    if (self.m_callback) {
      auto callback = self.m_callback;   // the callback may start another unlock
      callback();
    }
    if (!alive.expired()) inst().Reply(left - 1);
  });
}
