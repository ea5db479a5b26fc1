#pragma once
// A card monster: a small creature of the word games that carries a word
// card. A world-space panel shows the card face (picture, English,
// Chinese, phonetics, word class) and a flip-book creature plays beside
// it. The monster roams its spawn area one unit per second, dashes to the
// area's centre, grows a little while the child holds it, holds still when
// locked, taunts with a smoke cloud, fires a beam at its target, runs away,
// dies in smoke and falls asleep (hidden, ready for the next word). The
// games decide when each of these happens; the only thing a monster does by
// itself is start its next roaming move when one ends.
//
// The objects are long-lived and reused: a game takes a sleeping monster,
// gives it a word (SetData) and spawns it; Sleep resets it for the next.
// The parts of the template are found below the monster on first use: the
// first FrameAniMono and the first gui::UIPanel of the object or its
// children; the two smokes by their paths (CardMonsterComponents.h). On its
// first frame a monster that nobody spawned yet hides itself, so a pool
// built ahead of the game stays out of sight.
//
// Timed steps (filling the card face) are owned by the monster: they are
// dropped when its object goes.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "exercises/magiccard/CardMonoBase.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "world/spawn/ObjectTemplate.h"
#include "world/spawn/SimpleArea.h"

class FrameAniMono;

namespace engine {
class AudioSource;
class SceneObject;
class Transform;
}  // namespace engine

namespace gui {
class UIPanel;
}

class CardMoveMonoBase : public CardMonoBase {
 public:
  enum class State { Sleep = 0, Idle = 1, Move = 2, Attack = 3, Lock = 4 };

  core::WeakRef<FrameAniMono> frameAniMono;      // the creature; found below the monster when unset
  core::WeakRef<gui::UIPanel> Card;              // the card face; found below the monster when unset
  ContentRef<WordData> data;                     // the word it carries (empty while asleep)
  tween::TweenPtr roamTweener;                   // the running move, or null
  ObjectTemplate bulletPrefab;                   // the projectile, carrying a CardProjectileScript
  core::WeakRef<engine::SceneObject> attackSmoke;   // the taunt cloud (Fart)
  core::WeakRef<engine::SceneObject> deathSmoke;    // the cloud of Death
  std::string attackSmokePath;                   // templates: the taunt cloud's path below the monster
  std::string deathSmokePath;                    // templates: the death cloud's path below the monster
  State state = State::Sleep;
  core::WeakRef<engine::SceneObject> target;     // what attacks aim at (its position)
  float maxRoamTime = 10.0f;                     // longest roaming move, seconds
  float maxDashTime = 2.0f;                      // longest dash, seconds
  glm::vec3 defaultLocalScale{1.0f};             // recorded on the first frame; Unselected returns to it
  core::WeakRef<engine::AudioSource> audioSource;   // the death (and hit) sound
  std::shared_ptr<SimpleArea> activeArea;        // the area it is counted in, or null

  /// Carries `word`: the creature's picture set follows its word class now, the card face 0.1 s later.
  void SetData(ContentRef<WordData> word);
  /// Attacks aim at `aim`'s position from now on (null: no target).
  void SetTarget(engine::Transform* aim);

  /// Shows the monster at a random point of `area`, turned to `rotation`, and starts it roaming.
  void Spawn(std::shared_ptr<SimpleArea> area, glm::quat rotation);
  /// Shows it at `position`, turned to `rotation`, and moves it into `area` (at most `duration` s), then roams.
  void Spawn(std::shared_ptr<SimpleArea> area, glm::quat rotation, glm::vec3 position, float duration);
  /// Leaves the current area (if any) and is counted in `area` (null: in none).
  void EnterArea(std::shared_ptr<SimpleArea> area);
  /// Leaves the current area; activeArea becomes null.
  void LeaveArea();
  /// Whether its area is a main area (highest priority).
  bool inMainArea() const;

  void StopRoam();       // a running move ends where it is
  void Lock();           // holds still, taunt cloud off, state Lock
  void Unlock();         // roams again
  void Dash();           // to the centre of its area (at most maxDashTime), then roams
  void RunAway();        // 20 units backwards in 1 s; the roam and the state stay as they are

  void Selected();       // 1.05 x the current local scale (twice compounds)
  void Unselected();     // back to defaultLocalScale

  void Fart();           // taunt cloud on
  void StopFart();       // taunt cloud off
  bool isFart() const;   // the taunt cloud is showing

  /// Fires a projectile at the target's position: `callback` runs `callbackTime` s later, after the
  /// projectile is gone. Movement is left as it is (lock first to hold still).
  void Attack(float callbackTime, std::function<void()> callback);
  void StopAttack();     // the idle animation
  void GetHit();         // the first audio source of the object plays
  void Death();          // card and creature vanish, death cloud and sound
  void Sleep();          // reset for the next word and hidden; stays counted in its area

  /// The word tip above the monster in the HUD; `showEn` adds the English to the Chinese.
  virtual void ShowHeadIcon(bool showEn);
  /// Hides the word tip.
  virtual void HideHeadIcon();
  /// Hands `name` to the creature's flip-book.
  void PlayAnimation(const std::string& name) override;
  /// Fills the card face from `data` (run 0.1 s after SetData).
  virtual void SetDataDelay() = 0;

  FrameAniMono* creature();          // frameAniMono, looked up below the monster when unset
  gui::UIPanel* cardPanel();         // Card, looked up likewise
  engine::SceneObject* attackSmokeObject();
  engine::SceneObject* deathSmokeObject();

 protected:
  CardMoveMonoBase();
  void onAwake() override;
  void onStart() override;
  /// Where the word tip goes: the mission HUD here, the quick-game HUD for CardMoveMono3.
  virtual void SetCardTips(const std::string& en, const std::string& cn, glm::vec3 position, bool showEn);

 private:
  void Roam();
  void Move(glm::vec3 point, float maxDuration);
  void killRoam();
  engine::SceneObject* findPart(core::WeakRef<engine::SceneObject>& part, const std::string& path);
};
