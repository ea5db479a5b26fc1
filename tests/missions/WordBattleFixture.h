#pragma once
// A word battle on a small stage: a bare vehicle at the origin with a
// camera, the game point ten units ahead turned to face it, and the
// mission's pool of six card monsters (a box on "Animal", a taunt smoke,
// a projectile that fires a beam). The monsters write their head tips into `tips`
// ("show apple|苹果 en", "show apple|苹果", "hide") instead of the HUD.
// The events the mode raises for the HUD are kept in `events`, one line
// each ("triggerGame 5 apple", "attackTrigger true apple"), the lives in
// `hits`, the reports in `reports` and the progress in `progress`.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentRef.h"
#include "content/ContentStoreTest.h"
#include "content/WordData.h"
#include "exercises/magiccard/CardMonsterComponents.h"
#include "exercises/magiccard/CardMoveMono1.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/UtilsText.h"
#include "missions/EventLines.h"
#include "missions/core/GameItem.h"
#include "missions/modes/WordCardBattleMode.h"
#include "platform/core/Format.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIRoot.h"
#include "support/ScenePress.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/spawn/ObjectTemplate.h"
#include "world/spawn/SimpleArea.h"
#include "world/vehicle/Vehicle.h"

namespace word_battle_test {

inline constexpr int kFps = 30;
inline constexpr int kPoolSize = 6;
inline const glm::vec3 kGamePoint{0.0f, 0.0f, 10.0f};

/// A card monster whose head tips are written down rather than sent to the HUD.
class TipMonster : public CardMoveMono1 {
 public:
  std::vector<std::string>* tips = nullptr;

 protected:
  void SetCardTips(const std::string& en, const std::string& cn, glm::vec3 /*position*/, bool showEn) override {
    if (!tips) return;
    if (en.empty() && cn.empty()) {
      tips->push_back("hide");
    } else {
      tips->push_back("show " + en + "|" + cn + (showEn ? " en" : ""));
    }
  }
};

class WordBattleFixture : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    CardMonsterComponents::Register();
    Utils::seedRandom(33);
    for (const char* key : {"WordFollowRead", "WordDirectRead", "TranslationWord"})
      engine::Settings::setString(key, GuideCameraMgr::ShownValue);

    vehicleObject = &eng().createObject("Vehicle");
    vehicleObject->addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds({0, 0.5f, 0}, {1, 1, 2}));
    car = &vehicleObject->addComponent<Vehicle>();
    cameraObject = &eng().createObject("Camera");
    cameraObject->addComponent<engine::Camera>();
    car->SetCamera(*cameraObject);

    const ObjectTemplate bolt = ObjectTemplate::of(
        nlohmann::json{{"name", "CardBolt"}, {"components", nlohmann::json::array({{{"type", "CardProjectileScript"}}})}});
    for (int i = 0; i < kPoolSize; ++i) {
      engine::SceneObject& object = eng().createObject(core::format("WordMonster{0}", i));
      object.addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds({0, 0.5f, 0}, {0.8f, 1, 0.8f}));
      TipMonster& m = object.addComponent<TipMonster>();
      m.tips = &tips;
      m.bulletPrefab = bolt;
      m.localGetHitPosition = {0, 1, 0};
      engine::SceneObject& smoke = eng().createObject("Fart");
      smoke.transform().setParent(&object.transform());
      smoke.setActive(false);
      m.attackSmoke = &smoke;
      pool.push_back(&object);
    }
    frames(1);   // the monsters' first frame: on "Animal", hidden while asleep

    for (const char* name : {EventDefine::TRIGGER_GAME, EventDefine::SPEAKABLE_TRIGGER, EventDefine::END_GAME}) {
      const std::string event = name;
      EventMgr::Instance().AddEventListener(
          name, EventMgr::Listener([this, event](const ObjectArray& args) { events.push_back(describe(event, args)); }),
          EventSource::Course);
    }
  }

  void TearDown() override {
    mode.reset();
    pool.clear();
    ContentStoreTest::TearDown();
  }

  /// A fresh engine and stage for the next row of a table.
  void restartEngineState() {
    WordBattleFixture::TearDown();
    events.clear();
    hits.clear();
    reports.clear();
    progress.clear();
    tips.clear();
    lives = 10;
    WordBattleFixture::SetUp();
  }

  static std::string describe(const std::string& event, const ObjectArray& args) {
    std::string line = event;
    if (auto flag = EventArg<bool>(args, 0)) line += *flag ? " true" : " false";
    if (auto type = EventArg<GameType>(args, 0)) line += core::format(" {0}", static_cast<int>(*type));
    if (auto word = EventArg<ContentRef<WordData>>(args, 1)) {
      std::shared_ptr<WordData> record = word->lock();
      line += " " + (record ? record->en : std::string("(none)"));
    }
    return line;
  }

  /// A word record, kept alive by the fixture (the game items only refer to it).
  std::shared_ptr<WordData> word(const std::string& en, const std::string& audio = "") {
    WordData data;
    data.id = "id-" + en;
    data.en = en;
    data.ch = "中" + en;
    data.audio = audio;
    records.push_back(ShareRecord(std::move(data)));
    return records.back();
  }

  /// Hands `made` the pool, the vehicle, the item and the callbacks, and starts it.
  template <class Mode>
  Mode& start(std::shared_ptr<Mode> made, std::shared_ptr<GameItem> item, bool last = false) {
    mode = made;
    made->onLifeHit = [this](int damage, float delay) {
      hits.push_back({damage, delay});
      lives -= damage;
      return lives > 0;
    };
    made->onGameEnd = [this](int fails) { reports.push_back(fails); };
    made->onProgress = [this](float value) { progress.push_back(value); };
    made->SetMonsterPool(pool);
    made->Init(car, std::move(item), last, kGamePoint, engine::quatFromEuler({0, 180, 0}));
    made->StartGame(true);
    return *made;
  }
  /// The same on one word.
  template <class Mode>
  Mode& startOn(std::shared_ptr<WordData> record, bool last = false) {
    auto made = std::make_shared<Mode>();
    return start(made, std::make_shared<WordGameItem>(made->GetGameType(), record), last);
  }
  /// The same on a list of words.
  template <class Mode>
  Mode& startOnList(const std::vector<std::shared_ptr<WordData>>& records) {
    auto made = std::make_shared<Mode>();
    std::vector<ContentRef<WordData>> refs(records.begin(), records.end());
    return start(made, std::make_shared<WordListGameItem>(made->GetGameType(), refs));
  }

  /// Steps until the combat camera stands and the mode plays.
  void untilPlaying() {
    ASSERT_TRUE(eng().runUntil([&] { return mode->state == BattleState::Playing; }, 3 * kFps));
  }
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * kFps))); }

  /// Where `world` lies on the UI root, seen through the vehicle camera.
  glm::vec2 stagePointOf(glm::vec3 world) const { return ScenePress::stagePointOf(*car->cam(), world); }
  static glm::vec3 bodyOf(const CardMoveMonoBase& m) {
    return m.sceneObject().transform().position() + glm::vec3(0, 0.5f, 0);
  }
  /// A finger down on `m`'s body, and up again, as a child's finger would.
  void touch(const CardMoveMonoBase& m) { gui::UIRoot::inst().touchBegin(stagePointOf(bodyOf(m))); }
  void untouch(const CardMoveMonoBase& m) { gui::UIRoot::inst().touchEnd(stagePointOf(bodyOf(m))); }

  /// The living monster at `index` of the mode's list.
  CardMoveMonoBase& living(std::size_t index) const {
    EXPECT_LT(index, mode->monsters.size());
    return *mode->monsters.at(index).get();
  }
  /// A press on `m` (what the gesture hands over), held and let go.
  void press(CardMoveMonoBase& m) { mode->SelectMonster(&m.sceneObject()); }
  void release() { mode->ReleaseMonster(); }
  /// One reading of the first living monster: pressed, released, scored; waited up to the next turn.
  void read(float score) {
    press(living(0));
    release();
    mode->ReceiveScore(score);
    seconds(1.1);
  }

  int count(const std::string& line) const { return CountLines(events, line); }
  std::vector<std::string> eventsStartingWith(const std::string& prefix) const {
    return LinesStartingWith(events, prefix);
  }
  /// The words of the living monsters, in list order.
  std::vector<std::string> livingWords() const {
    std::vector<std::string> out;
    for (const auto& ref : mode->monsters) {
      std::shared_ptr<WordData> record = ref.get() ? ref.get()->data.lock() : nullptr;
      out.push_back(record ? record->en : "(none)");
    }
    return out;
  }
  /// Where the area of each living monster stands in the mode's list (0 main ... 3 rear; -1 none).
  std::vector<int> livingAreas() const {
    std::vector<int> out;
    for (const auto& ref : mode->monsters) out.push_back(areaIndexOf(*ref.get()));
    return out;
  }
  int areaIndexOf(const CardMoveMonoBase& m) const {
    for (std::size_t i = 0; i < mode->areas.size(); ++i)
      if (m.activeArea == mode->areas[i]) return static_cast<int>(i);
    return -1;
  }
  std::vector<int> areaCounts() const {
    std::vector<int> out;
    for (const auto& area : mode->areas) out.push_back(area->count());
    return out;
  }

  engine::SceneObject* vehicleObject = nullptr;
  engine::SceneObject* cameraObject = nullptr;
  Vehicle* car = nullptr;
  std::vector<engine::SceneObject*> pool;   // the mission's pool
  std::vector<std::shared_ptr<WordData>> records;
  std::shared_ptr<WordCardBattleMode> mode;
  std::vector<std::string> events;
  std::vector<std::string> tips;
  std::vector<std::pair<int, float>> hits;
  std::vector<int> reports;
  std::vector<float> progress;
  int lives = 10;
};

}  // namespace word_battle_test
