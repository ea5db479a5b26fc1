#pragma once
// MagicCardGameWordBase: a word game of the magic-card mode. The card
// monster stands on the floor in front of the word camera and roams an
// area 4 units behind the anchor point; the child presses the monster and
// holds it while saying the word, and lets go to have it scored (the HUD
// hears "attackTrigger" true, then false). A right answer kills the
// monster; half a second later it sleeps and, unless the game is then
// complete, comes back with the same word. A wrong one has the crow say
// the word while the monster roams again; a score of -1 (no result) lets
// it roam again with nothing counted. The two word games differ in what a
// press does (SelectedCardMono).

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/WordData.h"
#include "exercises/magiccard/games/MagicCardGameBase.h"
#include "platform/core/Object.h"

class CardMoveMono3;
class SimpleArea;

namespace Vesk::MagicCard {

class MagicCardGameWordBase : public MagicCardGameBase {
 public:
  static constexpr float AnchorDistance = 5.0f;   // the anchor lies this far along the camera's forward
  static constexpr float AreaDepth = 4.0f;        // the area lies this much further away
  static constexpr const char* MonsterLayer = "Animal";

  core::WeakRef<CardMoveMono3> cardMonster;
  core::WeakRef<engine::Camera> cam;
  std::shared_ptr<SimpleArea> monsterArea;
  std::shared_ptr<WordData> data;

  void StartGame(std::shared_ptr<MagicCardGameBaseVo> entry, engine::Camera* camera,
                 engine::SceneObject* stage) override;
  void EndGame() override;            // also puts the monster to sleep and lets it go
  void ReceivedAnswer(float answer) override;
  /// The speech engine records: the monster's head tip shows the English word.
  void IFLYTEKInitComplete();

  /// A press on the monster (any hit on "Animal" counts as the game's monster).
  virtual void SelectedCardMono(engine::SceneObject* selected) = 0;
  /// The finger let go.
  virtual void UnselectedCardMono();

  /// The anchor of a camera: 5 units ahead of it on the floor (y 0), turned to face it.
  static void Anchor(const engine::Camera& camera, glm::vec3& point, glm::quat& rotation);
  /// The monster's area for an anchor: 4 units further away, extents (4, 0, 4), priority 0, one occupant.
  static std::shared_ptr<SimpleArea> InitGamePositionRects(glm::vec3 point, glm::quat rotation);

 protected:
  void OnStarted() override;          // SpawnMonster, then gestures are heard
  void OnGestureEvent(const gui::Gesture& gesture) override;
  void SpawnMonster();                // the word, at a random point of the area, roaming; WaitStart
  void AfterRightAnswer();            // half a second after a right answer
  /// The "attackTrigger" event: [start, the word].
  void TriggerAttack(bool start);
};

}  // namespace Vesk::MagicCard
