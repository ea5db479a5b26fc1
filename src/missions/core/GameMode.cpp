#include "missions/core/GameMode.h"

#include <algorithm>
#include <utility>

#include "framework/tasks/SimpleTask.h"
#include "platform/engine/Routine.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/mascot/InervalAnimation2DMgr.h"

namespace {

// Waits for the guide, then goes on only if the mode is still there and still playing.
engine::Routine AwaitGuideThen(core::WeakRef<GameMode> self, std::shared_ptr<core::Pending<bool>> shown,
                               std::function<void()> then) {
  co_await shown;
  GameMode* mode = self.get();
  if (!mode || mode->HasEnded()) co_return;
  then();
}

}  // namespace

GameMode::GameMode() = default;

GameMode::~GameMode() { ReleaseOwned(); }

bool GameMode::IsFinalVictory() const { return isLastGame && IsComplete(); }

bool GameMode::IsPassed() const { return score >= PassScore; }

float GameMode::GetLifeLossDelay() const { return 0.0f; }

int GameMode::GetLifeDamage() const { return 1; }

void GameMode::ShowHint(const std::string& text, const std::string& audioUrl, std::function<void()> /*onDone*/) {
  InervalAnimation2DMgr::Instance().StartCrow(text, audioUrl, nullptr);
}

void GameMode::HideHint() { InervalAnimation2DMgr::Instance().Stop(); }

Timer::Ptr GameMode::After(float seconds, std::function<void()> action) {
  core::WeakRef<GameMode> self(this);
  Timer::Ptr timer = Timer::Register(seconds, [self, action = std::move(action)] {
    GameMode* mode = self.get();
    if (!mode || mode->HasEnded()) return;
    action();
  });
  // A timer asked for after the end would only wait to do nothing.
  if (m_ended) {
    timer->Cancel();
    return timer;
  }
  std::erase_if(m_timers, [](const Timer::Ptr& kept) { return kept->isDone(); });
  m_timers.push_back(timer);
  return timer;
}

void GameMode::Own(tween::TweenPtr tween) {
  if (!tween) return;
  if (m_ended) {
    tween->kill();
    return;
  }
  std::erase_if(m_tweens, [](const tween::TweenPtr& kept) { return !kept->isActive(); });
  m_tweens.push_back(std::move(tween));
}

void GameMode::AwaitGuide(std::function<void()> then) {
  if (m_ended) return;
  auto shown = GuideCameraMgr::Instance().Show(GetGuideKey(), GetGuideVideo());
  std::erase_if(m_awaits, [](const std::unique_ptr<Tools::SimpleTask>& task) { return task->handle().isDone(); });
  // The routine's first step runs inside the constructor: a guide already seen goes on at once, so the
  // task is kept before that step can reach ReleaseOwned through `then`.
  auto task = std::make_unique<Tools::SimpleTask>(
      AwaitGuideThen(core::WeakRef<GameMode>(this), std::move(shown), std::move(then)), false);
  Tools::SimpleTask* started = task.get();
  m_awaits.push_back(std::move(task));
  started->StartRoutine();
}

void GameMode::ReleaseOwned() {
  m_ended = true;
  // Moved out first: a kill or stop that reaches back into the mode finds the lists empty.
  auto timers = std::move(m_timers);
  auto tweens = std::move(m_tweens);
  auto awaits = std::move(m_awaits);
  m_timers.clear();
  m_tweens.clear();
  m_awaits.clear();
  for (const Timer::Ptr& timer : timers) Timer::Cancel(timer);
  for (const tween::TweenPtr& owned : tweens) owned->kill();
  for (const auto& task : awaits) task->StopRoutine();
}
