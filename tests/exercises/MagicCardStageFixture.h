#pragma once
// The two stages of the magic-card mode, small: the word camera 5 units
// behind the origin and 2 up, looking along +Z (so its anchor is the
// origin and the monster roams the box around (0, 0, 4)), the card monster
// (a box on "Animal") whose head tips are written into `tips` ("show
// cat|猫 en", "hide"), the phrase camera and the speaker with its
// animator. The events the games raise for the HUD are kept in `events`,
// one line each ("attackTrigger true cat", "triggerGame 9 hello"). Every
// guide counts as seen unless a test clears its key.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRef.h"
#include "content/ContentStoreTest.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "exercises/magiccard/CardMonsterComponents.h"
#include "exercises/magiccard/CardMoveMono3.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/UtilsText.h"
#include "missions/GameType.h"
#include "platform/core/Format.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Settings.h"
#include "speech/WavUtility.h"
#include "support/ScenePress.h"
#include "world/guide/GuideCameraMgr.h"

namespace magic_card_test {

inline constexpr int kFps = 30;
inline const char* const kGuideKeys[] = {"quick_WordFollowRead", "quick_WordDirectRead", "quick_PhraseFollowRead",
                                         "quick_PhraseDirectRead"};

/// A card monster of the word stage whose head tips are written down rather than sent to the HUD.
class TipMonster : public CardMoveMono3 {
 public:
  std::vector<std::string>* tips = nullptr;

 protected:
  void SetCardTips(const std::string& en, const std::string& cn, glm::vec3 /*position*/, bool showEn) override {
    if (!tips) return;
    tips->push_back(en.empty() && cn.empty() ? std::string("hide") : "show " + en + "|" + cn + (showEn ? " en" : ""));
  }
};

/// A WAV file of silence lasting `seconds`, as the content store serves a recorded word.
inline std::string wavBytes(double seconds) {
  constexpr int kRate = 8000;
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * kRate), 1, kRate);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

class MagicCardStageFixture : public ContentStoreTest {
 public:
  void SetUp() override {
    ContentStoreTest::SetUp();
    CardMonsterComponents::Register();
    Utils::seedRandom(41);
    for (const char* key : kGuideKeys) engine::Settings::setString(key, GuideCameraMgr::ShownValue);

    wordCameraObject = &eng().createObject("cam_word");
    wordCamera = &wordCameraObject->addComponent<engine::Camera>();
    wordCameraObject->transform().setPosition({0.0f, 2.0f, -5.0f});
    phraseCameraObject = &eng().createObject("cam_phrase");
    phraseCamera = &phraseCameraObject->addComponent<engine::Camera>();

    monsterObject = &eng().createObject("CardMonster");
    monsterObject->addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds({0, 0.5f, 0}, {0.8f, 1, 0.8f}));
    monster = &monsterObject->addComponent<TipMonster>();
    monster->tips = &tips;
    monster->localGetHitPosition = {0, 1, 0};

    speakerObject = &eng().createObject("Speaker");
    speaker = &speakerObject->addComponent<engine::Animator>();
    frames(1);   // the monster's first frame: on "Animal", hidden while asleep

    for (const char* name : {EventDefine::TRIGGER_GAME, EventDefine::SPEAKABLE_TRIGGER}) {
      const std::string event = name;
      EventMgr::Instance().AddEventListener(
          name, EventMgr::Listener([this, event](const ObjectArray& args) { events.push_back(describe(event, args)); }),
          EventSource::UI);
    }
  }

  static std::string describe(const std::string& event, const ObjectArray& args) {
    std::string line = event;
    if (auto flag = EventArg<bool>(args, 0)) line += *flag ? " true" : " false";
    if (auto type = EventArg<GameType>(args, 0)) line += core::format(" {0}", static_cast<int>(*type));
    if (auto word = EventArg<ContentRef<WordData>>(args, 1)) {
      std::shared_ptr<WordData> record = word->lock();
      line += " " + (record ? record->en : std::string("(none)"));
    }
    if (auto phrase = EventArg<ContentRef<PhraseData>>(args, 1)) {
      std::shared_ptr<PhraseData> record = phrase->lock();
      line += " " + (record ? record->en : std::string("(none)"));
    }
    return line;
  }

  static std::shared_ptr<WordData> word(const std::string& en, const std::string& audio = "") {
    WordData data;
    data.id = "w-" + en;
    data.en = en;
    data.ch = "中" + en;
    data.audio = audio;
    return std::make_shared<WordData>(std::move(data));
  }
  static std::shared_ptr<PhraseData> phrase(const std::string& en, const std::string& audio = "") {
    PhraseData data;
    data.id = "p-" + en;
    data.en = en;
    data.ch = "中" + en;
    data.audio = audio;
    return std::make_shared<PhraseData>(std::move(data));
  }

  void seconds(double s) { frames(static_cast<int>(std::ceil(s * kFps))); }
  /// A finger down on the monster (through the UI root, as a child's finger), and up again.
  void press() { finger.begin(*monsterObject, *wordCamera); }
  void release() { finger.end(); }
  /// A swipe on the empty sky of the stage: a drag that hits nothing.
  void swipe() {
    gui::UIRoot::inst().touchBegin({5.0f, 5.0f});
    gui::UIRoot::inst().touchEnd({5.0f, 5.0f});
  }

  engine::SceneObject* wordCameraObject = nullptr;
  engine::Camera* wordCamera = nullptr;
  engine::SceneObject* phraseCameraObject = nullptr;
  engine::Camera* phraseCamera = nullptr;
  engine::SceneObject* monsterObject = nullptr;
  TipMonster* monster = nullptr;
  engine::SceneObject* speakerObject = nullptr;
  engine::Animator* speaker = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> tips;
  ScenePress finger;
};

}  // namespace magic_card_test
