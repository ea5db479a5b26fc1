/*
 * Runs a spelling battle as a chain of turns driven by events. Init takes the word and builds the
 * monster, StartGame moves the camera and waits for the guide, and TRIGGER_GAME then carries the
 * word to its listeners. The answer hooks pay coins or show the damage, and NextTurn either raises
 * the event again or schedules the finish. The monster and the vehicle are held weakly and may be
 * absent, so each use checks them first, and callbacks that arrive after the end return without
 * acting.
 */
#include "missions/modes/FillBlankBattleMode.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/magiccard/CardFillBlankMono.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "world/dialogue/Dialogue.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kFinishDelay = 1.0f;
constexpr float kShakeSeconds = 0.5f;

// A clip the build lacks must not end the game.
void SpeakLine(const std::string& line) {
  try {
    Dialogue::SpeakTts(line, nullptr);
  } catch (const std::exception& error) {
    core::Log::warning("[FillBlankBattleMode] line not spoken: " + std::string(error.what()));
  }
}

engine::SceneObject* MakeMonster(const char* path) {
  const std::optional<std::string> text = engine::Resources::loadText(path);
  // The last argument turns parse exceptions off: malformed text gives a discarded value, which
  // is_object() rejects. A missing file and broken JSON therefore both end in the error log and a
  // null return.
  const nlohmann::json tree = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  engine::SceneObject* object = tree.is_object() ? TemplateInstance::Instantiate(tree) : nullptr;
  if (!object) core::Log::error(core::format("[FillBlankBattleMode] the built-in template {0} cannot be made", path));
  return object;
}

}  // namespace

FillBlankBattleMode::FillBlankBattleMode() = default;

// A mode dropped without EndGame leaves its monster to the scene, which the mission's unload clears.
FillBlankBattleMode::~FillBlankBattleMode() = default;

bool FillBlankBattleMode::IsComplete() const { return correctCount >= requiredCount; }

int FillBlankBattleMode::GetRemainingCount() const { return std::max(0, requiredCount - correctCount); }

void FillBlankBattleMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                               glm::quat rotation) {
  vehicle = v;
  isLastGame = last;
  // An item of another type, or none, leaves word as it was; the monster is still made.
  if (auto* item = dynamic_cast<WordGameItem*>(gameItem.get()))
    word = item->data;
  else
    core::Log::warning("[FillBlankBattleMode] the game item carries no word");
  engine::SceneObject* object = MakeMonster(monsterTemplatePath);
  monsterObject = object;
  // Without a monster the game still runs: StartGame then skips the camera move, and the coins and
  // smoke do without it.
  if (!object) return;
  object->transform().setPosition(position);
  object->transform().setRotation(rotation);
  monster = object->getComponent<CardFillBlankMono>();
  if (!monster) core::Log::warning("[FillBlankBattleMode] the monster has no CardFillBlankMono: it cannot smoke");
}

void FillBlankBattleMode::StartGame(bool isAwakeGame) {
  engine::SceneObject* object = monsterObject.get();
  Vehicle* v = vehicle.get();
  if (isAwakeGame) {
    if (object && v) {
      engine::Transform& t = object->transform();
      const glm::vec3 own = t.position();
      const glm::vec3 target = v->sceneObject().transform().position();
      // The target takes the monster's own height, so it turns about the vertical axis only and
      // does not tilt towards a higher or lower vehicle.
      t.lookAt({target.x, own.y, target.z});
    }
    if (!ShowsGuide()) SpeakInstruction();
  }

  // The vehicle receives this callback and may call it after the mode is gone, hence the weak
  // reference.
  core::WeakRef<FillBlankBattleMode> self(this);
  auto afterCamera = [self, isAwakeGame] {
    FillBlankBattleMode* mode = self.get();
    if (!mode || mode->HasEnded()) return;
    mode->AwaitGuide([mode, isAwakeGame] {
      if (mode->IsStopped()) return;
      // When isAwakeGame is false no events are raised here, yet the state still becomes
      // Recording.
      if (isAwakeGame) {
        mode->RaiseTriggerGame();
        mode->RaiseRefreshCount();
      }
      mode->state = BattleState::Recording;
    });
  };
  if (!object || !v) {
    core::Log::warning("[FillBlankBattleMode] started without monster or vehicle: the camera stays");
    // Called directly, so the guide and the first turn still come when there is no camera move to
    // wait for.
    afterCamera();
    return;
  }
  // After the turn the monster faces the vehicle, so the camera stands on the vehicle's side of it, at the
  // height the vehicle's camera has now, looking a little above the monster's feet.
  const engine::Transform& t = object->transform();
  // A monster at the origin facing (0, 0, 1) puts the camera at x 0, z 8, looking at (0, 2, 0).
  glm::vec3 position = t.position() + CameraDistance * t.forward();
  position.y = v->cameraPosY();
  const glm::vec3 lookAt = t.position() + glm::vec3(0.0f, CameraLookHeight, 0.0f);
  v->SwitchToCombatPerspective(position, engine::lookRotation(lookAt - position, engine::kUp), afterCamera);
}

void FillBlankBattleMode::EndGame() {
  // Read before the state changes, so a repeated call clears up again but does not raise END_GAME
  // a second time.
  const bool first = !HasEnded();
  state = BattleState::Stopped;
  if (engine::SceneObject* object = monsterObject.get(); object && !object->isDestroying())
    engine::Engine::current().destroy(*object);
  monsterObject = nullptr;
  monster = nullptr;
  vehicle = nullptr;
  BattleGameMode::EndGame();
  // Raised last, so listeners find the monster, the vehicle and the base's part already let go.
  if (first) EventMgr::Instance().TriggerEvent(EventDefine::END_GAME);
}

void FillBlankBattleMode::AttackMonster() {
  engine::SceneObject* object = monsterObject.get();
  // With the monster gone the coins are still paid, from the world origin.
  AddCoins(object ? object->transform().position() : glm::vec3(0.0f));
}

void FillBlankBattleMode::MonsterStrikesBack() {
  SpeakLine(WrongLine);
  if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, kShakeSeconds);
  if (CardFillBlankMono* m = monster.get()) m->EnableSmoke();
}

void FillBlankBattleMode::RetrySpeech() {
  if (IsStopped()) return;
  // Set before the event, so a listener that looks at the state already finds Recording.
  state = BattleState::Recording;
  RaiseTriggerGame();
}

void FillBlankBattleMode::NextTurn() {
  if (IsStopped() || isPaused) return;
  // Taken once, so the state set here and the branch that ends the turn below agree.
  const bool complete = IsComplete();
  state = complete ? BattleState::Finishing : BattleState::Recording;
  if (CardFillBlankMono* m = monster.get()) m->DisableSmoke();
  CloseWindow();
  PlayResultLine();
  const bool passed = IsPassed();
  if (passed) {
    // 1/3, 2/3, 1 of the game after the first, second and third right answer.
    progress += (1.0f - progress) / static_cast<float>(requiredCount + 1 - correctCount);
    // The battle fills only the last 70 % of the reported progress: the three right answers report
    // about 0.53, 0.77 and 1.0.
    if (onProgress) onProgress(progress * 0.7f + 0.3f);
  }
  if (complete) {
    After(kFinishDelay, [this] { FinishGame(); });
    return;
  }
  RaiseTriggerGame();
  // A wrong answer leaves the remaining count unchanged, so there is nothing new to report.
  if (passed) RaiseRefreshCount();
}

void FillBlankBattleMode::RaiseTriggerGame() {
  EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, {GetGameType(), word});
}

void FillBlankBattleMode::RaiseRefreshCount() {
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_GAME_COUNT, {GetRemainingCount()});
}

void FillBlankBattleMode::CloseWindow() { ModulesManager::instence().close<WordCardTopicUI>(true); }
