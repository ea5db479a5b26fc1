#include "missions/modes/CoursewareGameMode.h"

#include <exception>
#include <string>

#include "courseware/behaviours/AudioBehaviors.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "platform/core/Log.h"
#include "world/dialogue/Dialogue.h"

CoursewareGameMode::~CoursewareGameMode() { Timer::Cancel(tickTimer); }

bool CoursewareGameMode::IsComplete() const {
  CoursewareTimeline* tl = Timeline();
  return !tl || tl->IsAtEnd();
}

void CoursewareGameMode::Init(CoursewareTimeline* value) {
  timeline = value;
  lines.clear();
  lineIndex = 0;
  if (!value) return;
  value->Rewind();
  value->RefreshDrag();
  lines = value->GetBehaviors<DialogueLineBehavior>(true);
}

void CoursewareGameMode::StartGame(bool /*isAwakeGame*/) {
  if (HasEnded()) return;
  // Every game shows its guide (ShowsGuide); a guide seen before goes on at once.
  AwaitGuide([this] {
    m_guideDone = true;
    // Paused while the video ran: the Resume to come starts the clock.
    if (!m_paused) StartTick();
  });
}

void CoursewareGameMode::EndGame() {
  StopTick();
  Timer::Cancel(m_completeTimer);
  m_completeTimer = nullptr;
  timeline.reset();
  lines.clear();
  ReleaseOwned();
  if (m_endAnnounced) return;
  m_endAnnounced = true;
  EventMgr::Instance().TriggerEvent(EventDefine::END_GAME);
}

void CoursewareGameMode::Pause() {
  if (HasEnded() || m_outOfLives) return;
  m_paused = true;
  if (CoursewareTimeline* tl = Timeline()) tl->Pause();
  StopTick();
  Timer::Pause(m_completeTimer);
}

void CoursewareGameMode::Resume() {
  if (HasEnded() || m_outOfLives) return;
  m_paused = false;
  if (CoursewareTimeline* tl = Timeline()) tl->Resume();
  Timer::Resume(m_completeTimer);
  // Before the guide has closed there is no clock to restart: the lesson must not run under the video.
  if (m_guideDone) StartTick();
}

void CoursewareGameMode::ReceiveScore(float value) {
  if (HasEnded() || m_outOfLives || !Timeline()) return;
  if (value < 0.0f) {   // -1: the speech service gave no result; the same line is still awaited
    RetrySpeech();
    return;
  }
  score = value;
  if (IsPassed())
    AttackMonster();
  else
    MonsterStrikesBack();
}

void CoursewareGameMode::AttackMonster() {
  ++correctCount;
  ++streak;
  NextTurn();
}

void CoursewareGameMode::MonsterStrikesBack() {
  ++failCount;
  streak = 0;
  const bool alive = onLifeHit ? onLifeHit(GetLifeDamage(), GetLifeLossDelay()) : true;
  if (!alive) {
    // The clock stays where the line stopped it, whatever pauses and resumes follow.
    m_outOfLives = true;
    StopTick();
    return;
  }
  NextTurn();
}

void CoursewareGameMode::RetrySpeech() {}

void CoursewareGameMode::NextTurn() {
  Resume();
  ++lineIndex;
}

void CoursewareGameMode::PlayResultLine() {
  if (!IsComplete() || failCount > ResultLineMaxFails) return;
  // A clip the build lacks must not keep the game from ending.
  try {
    Dialogue::SpeakTts(ResultLine, nullptr);
  } catch (const std::exception& error) {
    core::Log::warning("[CoursewareGameMode] line not spoken: " + std::string(error.what()));
  }
}

DialogueLineBehavior* CoursewareGameMode::GetCurrentLine() const {
  if (!Timeline() || lineIndex < 0 || !HasCurrentLine()) return nullptr;
  return lines[static_cast<std::size_t>(lineIndex)];
}

void CoursewareGameMode::StartTick() {
  if (HasEnded()) return;
  if (tickTimer && !tickTimer->isDone()) {
    tickTimer->Resume();
    return;
  }
  core::WeakRef<CoursewareGameMode> self(this);
  tickTimer = Timer::Register(
      TickSeconds,
      [self] {
        CoursewareGameMode* mode = self.get();
        if (mode && !mode->HasEnded()) mode->Tick();
      },
      true);
}

void CoursewareGameMode::StopTick() {
  Timer::Cancel(tickTimer);
  tickTimer = nullptr;
}

void CoursewareGameMode::Tick() {
  CoursewareTimeline* tl = Timeline();
  if (!tl) {
    StopTick();
    return;
  }
  if (IsComplete()) {
    StopTick();
    OnTimelineEnd();
    return;
  }
  if (HasCurrentLine() && CheckLineStop()) return;
  tl->StepFrame(false);
  tl->RefreshPlay(RefreshState::Play);
  // A refresh's listeners may have ended the game.
  tl = Timeline();
  if (!tl || HasEnded()) return;
  if (onProgress)
    onProgress(static_cast<float>(tl->GetCurrentFrame()) / static_cast<float>(tl->GetTotalFrame()));
}

void CoursewareGameMode::OnTimelineEnd() {
  // A Resume during the last second restarts the tick: the end is already on its way.
  if (m_completeTimer) return;
  PlayResultLine();
  m_completeTimer = After(CompleteDelay, [this] { CompleteGame(); });
}

void CoursewareGameMode::CompleteGame() {
  const int fails = failCount;
  // Taken before EndGame: what "endGame" sets off may drop the mission's hold on this mode.
  auto report = onGameEnd;
  EndGame();
  if (report) report(fails);
}

void CoursewareGameMode::TriggerLine() {
  DialogueLineBehavior* line = GetCurrentLine();
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, ObjectArray{GetGameType(), line});
}
