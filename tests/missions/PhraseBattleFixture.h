#pragma once
// A phrase battle on a small stage: a bare vehicle at the origin with a
// camera and a bolt to fire, the goblin monster (its box on "Animal") ten
// units ahead, a mushroom with a sound source and an explosion child, and
// a content store for the phrases' audio. Presses go in as touches on the
// UI root at the monster's screen point through the vehicle camera, as a
// child's finger would. The events the mode raises for the HUD are kept in
// `events`, one line each ("refreshGameCount 3", "attackTrigger true"),
// the lives in `hits` and the reports in `reports`.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRef.h"
#include "content/ContentStoreTest.h"
#include "content/PhraseData.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "missions/EventLines.h"
#include "missions/core/GameItem.h"
#include "missions/modes/PhraseBattleMode.h"
#include "platform/core/Format.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIRoot.h"
#include "support/ScenePress.h"
#include "world/MonsterFixtures.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/monster/Monster.h"
#include "world/monster/MonsterComponents.h"
#include "world/spawn/ObjectTemplate.h"
#include "world/vehicle/Vehicle.h"

namespace phrase_battle_test {

inline constexpr int kFps = 30;
inline const glm::vec3 kMonsterAt{0.0f, 0.0f, 10.0f};

inline std::string dialogueLog(const std::string& line) { return "播放对白" + line + "，音量为1"; }
inline const std::string kGoodLog = std::string("SpeakTts-->") + BattleGameMode::StreakLine;

class PhraseBattleFixture : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    MonsterComponents::Register();
    for (const char* key : {"PhraseFollowRead", "PhraseDirectRead", "PhraseTranslateRead"})
      engine::Settings::setString(key, GuideCameraMgr::ShownValue);

    vehicleObject = &eng().createObject("Vehicle");
    vehicleObject->addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds({0, 0.5f, 0}, {1, 1, 2}));
    car = &vehicleObject->addComponent<Vehicle>();
    car->bulletPrefab = ObjectTemplate::of(monster_fixture::load("bolt.template.json"));
    cameraObject = &eng().createObject("Camera");
    cameraObject->addComponent<engine::Camera>();
    car->SetCamera(*cameraObject);

    monsterObject = monster_fixture::goblin();
    ASSERT_NE(monsterObject, nullptr);
    monster = monsterObject->getComponent<Monster>();
    monster->ResetHP();

    mushroomObject = &eng().createObject("Mushroom");
    mushroomObject->addComponent<engine::AudioSource>();
    mushroomObject->setActive(false);
    engine::SceneObject& cap = eng().createObject("Cap");
    cap.transform().setParent(&mushroomObject->transform());
    explosionObject = &eng().createObject("Explosion");
    explosionObject->transform().setParent(&mushroomObject->transform());
    explosionObject->transform().setLocalPosition({0, 0.5f, 0});
    explosionObject->setActive(false);

    for (const char* name : {EventDefine::TRIGGER_GAME, EventDefine::REFRESH_GAME_COUNT,
                             EventDefine::SPEAKABLE_TRIGGER, EventDefine::END_GAME}) {
      const std::string event = name;
      EventMgr::Instance().AddEventListener(
          name, EventMgr::Listener([this, event](const ObjectArray& args) { events.push_back(describe(event, args)); }),
          EventSource::Course);
    }
  }

  void TearDown() override {
    mode.reset();
    ContentStoreTest::TearDown();
  }

  /// A fresh engine and stage for the next row of a table.
  void restartEngineState() {
    PhraseBattleFixture::TearDown();
    events.clear();
    hits.clear();
    reports.clear();
    lives = 10;
    PhraseBattleFixture::SetUp();
  }

  static std::string describe(const std::string& event, const ObjectArray& args) {
    std::string line = event;
    if (auto flag = EventArg<bool>(args, 0)) line += *flag ? " true" : " false";
    if (auto count = EventArg<int>(args, 0)) line += core::format(" {0}", *count);
    if (auto type = EventArg<GameType>(args, 0)) line += core::format(" {0}", static_cast<int>(*type));
    if (auto phrase = EventArg<ContentRef<PhraseData>>(args, 1)) {
      std::shared_ptr<PhraseData> record = phrase->lock();
      line += " " + (record ? record->en : std::string("(none)"));
    }
    return line;
  }

  std::shared_ptr<PhraseData> phrase(const std::string& en, const std::string& audio = "") {
    return ShareRecord(PhraseData{"id-" + en, en, "中文", audio});
  }

  /// Hands `made` the monster (and the mushroom unless told not to), the item and the callbacks, and starts it.
  template <class Mode>
  Mode& start(std::shared_ptr<Mode> made, std::shared_ptr<GameItem> item, bool last = false, bool withMushroom = true,
              glm::vec3 at = kMonsterAt) {
    mode = made;
    made->onLifeHit = [this](int damage, float delay) {
      hits.push_back({damage, delay});
      lives -= damage;
      return lives > 0;
    };
    made->onGameEnd = [this](int fails) { reports.push_back(fails); };
    made->SetMonster(monsterObject);
    made->Init(car, std::move(item), last, at, glm::quat(1, 0, 0, 0));
    if (withMushroom) made->SetMushroom(mushroomObject, {2, 0, 10}, {0, 90, 0});
    made->StartGame(true);
    return *made;
  }
  /// The same on one phrase.
  template <class Mode>
  Mode& startOn(std::shared_ptr<PhraseData> record, bool last = false, bool withMushroom = true) {
    auto made = std::make_shared<Mode>();
    auto item = std::make_shared<PhraseGameItem>(made->GetGameType(), record);
    return start(made, item, last, withMushroom);
  }

  /// Steps until the combat camera stands and the mode plays.
  void untilPlaying() {
    ASSERT_TRUE(eng().runUntil([&] { return mode->state == BattleState::Playing; }, 3 * kFps));
  }
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * kFps))); }

  /// Where `world` lies on the UI root, seen through the vehicle camera.
  glm::vec2 stagePointOf(glm::vec3 world) const { return ScenePress::stagePointOf(*car->cam(), world); }
  static glm::vec2 stagePointOfScreen(glm::vec2 screen) { return ScenePress::stagePointOfScreen(screen); }
  /// A finger down on the monster's body, and up again.
  void press() { gui::UIRoot::inst().touchBegin(stagePointOf(monster->centerPosition())); }
  void release() { gui::UIRoot::inst().touchEnd(stagePointOf(monster->centerPosition())); }
  /// One reading: pressed, released, scored, and the answer delay waited out.
  void read(float score) {
    press();
    release();
    mode->ReceiveScore(score);
    seconds(2.1);
  }

  int count(const std::string& line) const { return CountLines(events, line); }
  std::vector<std::string> eventsStartingWith(const std::string& prefix) const {
    return LinesStartingWith(events, prefix);
  }
  float mushroomScale() const { return mushroomObject->transform().localScale().y; }

  engine::SceneObject* vehicleObject = nullptr;
  engine::SceneObject* cameraObject = nullptr;
  engine::SceneObject* monsterObject = nullptr;
  engine::SceneObject* mushroomObject = nullptr;
  engine::SceneObject* explosionObject = nullptr;
  Vehicle* car = nullptr;
  Monster* monster = nullptr;
  std::shared_ptr<PhraseBattleMode> mode;
  std::vector<std::string> events;
  std::vector<std::pair<int, float>> hits;
  std::vector<int> reports;
  int lives = 10;
};

}  // namespace phrase_battle_test
