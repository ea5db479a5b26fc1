/*
 * Holds what the card games share: the opening, the gesture listener and the ownership of timers
 * and waiting tasks. BeginGame speaks the prologue and starts the OpenGame routine, which shows a
 * guide if one is due and then calls OnStarted. EndGame and the destructor both go through
 * ReleaseOwned, which marks the game ended and stops what it still owns. That mark is what keeps
 * late timers and resumed routines from acting on a finished game.
 */
#include "exercises/magiccard/games/MagicCardGameBase.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "framework/sound/SoundMgr.h"
#include "framework/tasks/SimpleTask.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Routine.h"
#include "platform/gui/GestureRecognizer.h"
#include "world/dialogue/Dialogue.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/mascot/InervalAnimation2DMgr.h"

namespace Vesk::MagicCard {

MagicCardGameBase::MagicCardGameBase() = default;

// Repeats the cleanup for a game dropped without EndGame. After EndGame it does nothing more, as
// the listening flag is off and the lists are empty.
MagicCardGameBase::~MagicCardGameBase() {
  UnregisterGestureEvent();
  ReleaseOwned();
}

// The names become part of the guide key, so changing one changes which guide is looked up. A type
// not listed yields its number as text.
std::string MagicCardGameBase::GameTypeName(GameType type) {
  switch (type) {
    case GameType::WordFollowRead: return "WordFollowRead";
    case GameType::WordDirectRead: return "WordDirectRead";
    case GameType::PhraseFollowRead: return "PhraseFollowRead";
    case GameType::PhraseDirectRead: return "PhraseDirectRead";
    default: return core::format("{0}", static_cast<int>(type));
  }
}

std::string MagicCardGameBase::guideKey() const { return GuidePrefix + GameTypeName(gameType()); }

bool MagicCardGameBase::enableGuide() const { return GuideCameraMgr::IsGuide(guideKey()); }

void MagicCardGameBase::EndGame() {
  StopAllAudio();
  UnregisterGestureEvent();
  ReleaseOwned();
}

void MagicCardGameBase::StartCrow(const std::string& text, const std::string& sound, std::function<void()> callback) {
  InervalAnimation2DMgr::Instance().StartCrow(text, sound, std::move(callback));
}

void MagicCardGameBase::StopAllAudio() {
  InervalAnimation2DMgr::Instance().Stop();
  SoundMgr::Instance().StopSoundDialogue();
}

void MagicCardGameBase::PlayPrologue() {
  try {
    Dialogue::SpeakTts(prologue(), nullptr);
  } catch (const std::exception& error) {
    // A line the build lacks must not keep the child from playing.
    core::Log::warning("[MagicCardGameBase] prologue not spoken: " + std::string(error.what()));
  }
}

void MagicCardGameBase::BeginGame() {
  if (m_ended) return;
  PlayPrologue();
  // Finished openings are dropped here, so repeated calls do not pile up tasks.
  std::erase_if(m_awaits, [](const std::unique_ptr<Tools::SimpleTask>& task) { return task->handle().isDone(); });
  // Kept before its first step runs: without a guide that step reaches OnStarted at once.
  auto task = std::make_unique<Tools::SimpleTask>(OpenGame(core::WeakRef<MagicCardGameBase>(this), enableGuide()),
                                                  false);
  // Taken before the move, which leaves the unique_ptr null; the task itself stays at the same
  // address.
  Tools::SimpleTask* started = task.get();
  m_awaits.push_back(std::move(task));
  started->StartRoutine();
}

// Each wait is followed by a check, since the manager may end the game (or drop it) while it waits.
engine::Routine MagicCardGameBase::OpenGame(core::WeakRef<MagicCardGameBase> self, bool guide) {
  if (guide) {
    co_await engine::waitSeconds(StepDelay);
    // The pointer is fetched again after each wait and never carried across one, because the game
    // may be destroyed meanwhile.
    MagicCardGameBase* game = self.get();
    if (!game || game->HasEnded()) co_return;
    auto shown = GuideCameraMgr::Instance().Show(game->guideKey(), game->guideURL());
    co_await shown;
  }
  MagicCardGameBase* game = self.get();
  if (!game || game->HasEnded()) co_return;
  game->OnStarted();
}

void MagicCardGameBase::RegisterGestureEvent() {
  // The flag keeps a second call from adding the handler twice, which would deliver each gesture
  // twice.
  if (m_listening) return;
  m_listening = true;
  gui::GestureRecognizer::instance().onGesture.add(
      core::Handler<const gui::Gesture&>::bind(this, &MagicCardGameBase::OnGestureEvent));
}

void MagicCardGameBase::UnregisterGestureEvent() {
  if (!m_listening) return;
  m_listening = false;
  gui::GestureRecognizer::instance().onGesture.removeAll(
      core::Handler<const gui::Gesture&>::bind(this, &MagicCardGameBase::OnGestureEvent));
}

void MagicCardGameBase::Own(Timer::Ptr timer) {
  // A timer handed over after the end is cancelled at once, since ReleaseOwned has already run and
  // might not run again until destruction.
  if (m_ended) {
    timer->Cancel();
    return;
  }
  std::erase_if(m_timers, [](const Timer::Ptr& kept) { return kept->isDone(); });
  m_timers.push_back(std::move(timer));
}

void MagicCardGameBase::ReleaseOwned() {
  // Set before anything is stopped, so a timer handed to Own during the stops is cancelled rather
  // than added to the list.
  m_ended = true;
  // Moved out first: a stop that reaches back into the game finds the lists empty.
  auto timers = std::move(m_timers);
  auto awaits = std::move(m_awaits);
  // A moved-from vector has unspecified contents, so both are cleared to be surely empty.
  m_timers.clear();
  m_awaits.clear();
  for (const Timer::Ptr& timer : timers) Timer::Cancel(timer);
  for (const auto& task : awaits) task->StopRoutine();
}

}  // namespace Vesk::MagicCard
