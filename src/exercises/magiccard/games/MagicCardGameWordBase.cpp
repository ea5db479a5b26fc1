/*
 * Runs a word game as a cycle of press, release and score around one monster. StartGame works out
 * the area from the camera, and OnStarted spawns the monster and starts listening to gestures. A
 * drag that began on the monster goes to SelectedCardMono, its end to UnselectedCardMono, and the
 * score comes back through ReceivedAnswer. The state field guards the cycle: SpawnMonster, a wrong
 * answer or a missing result sets WaitStart, and a release counts only in Answering.
 */
#include "exercises/magiccard/games/MagicCardGameWordBase.h"

#include <utility>

#include "content/ContentRef.h"
#include "exercises/magiccard/CardMoveMono3.h"
#include "exercises/magiccard/games/MagicCardGameWordVo.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"
#include "world/spawn/SimpleArea.h"

namespace Vesk::MagicCard {

// A level camera at (0, 1.5, 0) looking along +z gives (0, 1.5, 5), then (0, 0, 5) on the floor,
// with the yaw turned by 180 degrees.
void MagicCardGameWordBase::Anchor(const engine::Camera& camera, glm::vec3& point, glm::quat& rotation) {
  const engine::Transform& t = camera.sceneObject().transform();
  point = t.position() + AnchorDistance * t.forward();
  point.y = 0.0f;
  rotation = engine::quatFromEuler(t.eulerAngles() + glm::vec3(0.0f, 180.0f, 0.0f));
}

std::shared_ptr<SimpleArea> MagicCardGameWordBase::InitGamePositionRects(glm::vec3 point, glm::quat rotation) {
  // The anchor's own forward points back towards the camera, so subtracting it moves away: from
  // (0, 0, 5) facing -z, the centre becomes (0, 0, 9).
  const glm::vec3 center = point - (rotation * glm::vec3(0.0f, 0.0f, 1.0f)) * AreaDepth;
  return std::make_shared<SimpleArea>(center, glm::vec3(4.0f, 0.0f, 4.0f), rotation, 0, 1);
}

void MagicCardGameWordBase::StartGame(std::shared_ptr<MagicCardGameBaseVo> entry, engine::Camera* camera,
                                      engine::SceneObject* stage) {
  auto word = std::dynamic_pointer_cast<MagicCardGameWordVo>(entry);
  data = word ? word->data : nullptr;
  cam = camera;
  cardMonster = stage ? stage->getComponentInChildren<CardMoveMono3>() : nullptr;
  if (!data || !camera || !cardMonster) {
    // Nothing to play on: the game stays locked rather than spawn an empty monster.
    core::Log::error("[MagicCardGameWordBase] a word game needs its word, the word camera and the card monster");
    return;
  }
  glm::vec3 point;
  glm::quat rotation;
  Anchor(*camera, point, rotation);
  // Built once per game: every respawn uses this area, even if the camera has moved since.
  monsterArea = InitGamePositionRects(point, rotation);
  BeginGame();
}

void MagicCardGameWordBase::OnStarted() {
  SpawnMonster();
  RegisterGestureEvent();
}

void MagicCardGameWordBase::SpawnMonster() {
  CardMoveMono3* monster = cardMonster.get();
  if (!monster || !monsterArea) return;
  monster->SetData(data);
  monster->Spawn(monsterArea, monsterArea->rotation());
  state = GameState::WaitStart;
}

void MagicCardGameWordBase::OnGestureEvent(const gui::Gesture& gesture) {
  if (HasEnded() || gesture.kind != gui::GestureKind::Drag) return;
  // Handled before the ray, so letting go counts wherever the finger is by then.
  if (gesture.phase == gui::GesturePhase::Ended) {
    UnselectedCardMono();
    return;
  }
  const engine::Camera* camera = cam.get();
  if (!camera) return;
  // Every other drag phase casts from where the press began, so one held finger can select the
  // monster repeatedly; SelectedCardMono has to check the state to act once.
  const engine::Ray ray = camera->screenPointToRay(gesture.startPosition);
  const std::uint32_t mask = engine::Layers::maskOf(engine::Layers::nameToLayer(MonsterLayer));
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(ray.origin, ray.direction, RayLength, mask, hit) || !hit.collider) return;
  SelectedCardMono(&hit.collider->sceneObject());
}

void MagicCardGameWordBase::UnselectedCardMono() {
  // A release after a press that missed the monster ends here, so no "attackTrigger" false is sent
  // without a true before it.
  if (state != GameState::Answering) return;
  state = GameState::WaitScore;
  if (CardMoveMono3* monster = cardMonster.get()) monster->Unselected();
  TriggerAttack(false);
}

void MagicCardGameWordBase::TriggerAttack(bool start) {
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKABLE_TRIGGER, {start, ContentRef<WordData>(data)});
}

void MagicCardGameWordBase::IFLYTEKInitComplete() {
  if (CardMoveMono3* monster = cardMonster.get()) monster->ShowHeadIcon(true);
}

void MagicCardGameWordBase::ReceivedAnswer(float answer) {
  if (isbreak() || HasEnded()) return;
  CardMoveMono3* monster = cardMonster.get();
  if (answer == -1.0f) {
    state = GameState::WaitStart;
    if (monster) {
      monster->Unlock();
      monster->HideHeadIcon();
    }
    return;
  }
  score = answer;
  // While this state lasts, a press does nothing; after a right answer that is until the monster
  // spawns again.
  state = GameState::ReceivedScore;
  if (isPause) return;
  if (monster) {
    monster->HideHeadIcon();
    TopCmd::inst().ShowScoreResult(score, monster->getHitPosition());
  }
  if (IsRight(answer)) {
    ++rightCount;
    if (monster) monster->Death();
    After(StepDelay, &MagicCardGameWordBase::AfterRightAnswer);
    return;
  }
  // No callback is needed, because the turn reopens just below while the crow still speaks.
  StartCrow(data ? data->en : std::string(), data ? data->audio : std::string(), nullptr);
  if (monster) monster->Unlock();
  state = GameState::WaitStart;
}

// When two right answers pass the game, a count of 1 spawns the monster again and a count of 2
// ends the game.
void MagicCardGameWordBase::AfterRightAnswer() {
  if (CardMoveMono3* monster = cardMonster.get()) monster->Sleep();
  if (isCompleteGame()) {
    state = GameState::Complete;
    EndGame();
    // Moved out first: the manager drops this game from inside the call.
    if (auto pass = std::move(OnPassGame)) pass();
    return;
  }
  SpawnMonster();
}

void MagicCardGameWordBase::EndGame() {
  MagicCardGameBase::EndGame();
  if (CardMoveMono3* monster = cardMonster.get()) monster->Sleep();
  // With the handle let go, a second EndGame leaves alone a monster that another game may be using
  // by then.
  cardMonster.reset();
}

}  // namespace Vesk::MagicCard
