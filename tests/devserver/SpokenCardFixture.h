#pragma once
// The fixture of the spoken-card tests: a card of the sample course played
// end to end in this process against the development backend. The backend
// serves the sample course and scores speech by loudness; the microphone
// plays a WAV file, loud for a pass and quiet for a fail; the mission's,
// the modes' and the HUD's bus events are recorded with their game time.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DevServerFixture.h"
#include "content/ContentRef.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/module/ModulesManager.h"
#include "framework/utils/UtilsText.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/core/CourseMgr.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CaptureSource.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIPackage.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateUserAvatarRequest.h"
#include "speech/IseConfig.h"
#include "support/BusRecorder.h"
#include "support/CardStart.h"
#include "support/ScenePress.h"
#include "support/SquareWav.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/GameScenes.h"

namespace devtest {

inline const std::string kAppId = "5a1b2c3d";
inline const std::string kApiKey = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kMicrophone = "WAV file";
inline constexpr double kHeld = 1.0;   // seconds a reading is held after the recording has begun

/// How long a press has been recording: a follow read plays its model first, so the hold counts from the
/// first frame the microphone records.
struct RecordingHold {
  double since = -1;
  /// Whether the microphone has recorded for kHeld seconds since it began.
  bool done() {
    if (since < 0 && engine::Microphone::isRecording(kMicrophone)) since = engine::Time::time();
    return since >= 0 && engine::Time::time() - since >= kHeld;
  }
  void reset() { since = -1; }
};

class SpokenCardOnBackend : public DevServerTest {
 protected:
  using Raised = RaisedEvent;

  explicit SpokenCardOnBackend(unsigned seed) : seed(seed) {}

  void SetUp() override {
    DevServerTest::SetUp();
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(SAMPLE_COURSE_STORE) / "android2018" / "qzpath" / "park_road.ab"))
        << "build the sample_course target first";
    secrets.push_back(kApiKey);
    startServer([](devserver::Options& o) {
      o.storeFolder = SAMPLE_COURSE_STORE;
      o.iseAppId = kAppId;
      o.iseApiKey = kApiKey;
      o.iseRule = devserver::ScoreRule::Loudness;
    });
    IseConfig::Configure(server->baseUrl(), kAppId, kApiKey);
    engine::AppEnvironment::setPersistentDataPath(device.path());
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    Utils::seedRandom(seed);
    loud = data.path() + "/loud.wav";
    quiet = data.path() + "/quiet.wav";
    WriteSquareWav(loud, 3 * 16000, 6000);   // a pass
    WriteSquareWav(quiet, 3 * 16000, 200);   // a fail
    speakInto(loud);
    RecordBusEvents(raised, {EventDefine::LOAD_CARD_SCENE_COMPLETED, EventDefine::MISSION_START,
                             EventDefine::TRIGGER_GAME, EventDefine::REFRESH_GAME_COUNT, EventDefine::SPEAKABLE_TRIGGER,
                             EventDefine::SPEAKED, EventDefine::OPEN_MISSION_COMPLETED_UI,
                             EventDefine::OPEN_MISSION_FAILED_UI, EventDefine::MISSION_EXIT});
  }

  void TearDown() override {
    ModulesManager::instence().closeAll();
    DevServerTest::TearDown();
  }

  /// The microphone from now on plays this WAV file (between readings only).
  void speakInto(const std::string& wav) {
    std::string error;
    std::shared_ptr<engine::CaptureSource> file = engine::WavFileCapture::open(wav, error);
    ASSERT_TRUE(file) << error;
    engine::Microphone::removeAllDevices();
    engine::Microphone::addDevice(kMicrophone, file);
  }

  /// A child signed in on the backend with a portrait of the sample course, read back into UserInfo.
  void signIn() {
    login();
    ASSERT_EQ(send<Vesk::API::UpdateUserAvatarRequest>(std::optional<std::string>("b2")).reply.code, 200);
    bool loaded = false;
    TokenMgr::Instance().GetUserInfo([&] { loaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return loaded; }));
    ASSERT_TRUE(UserInfo::myUserData());
  }

  /// The sample's course map from the backend's store and its first card of that kind.
  std::shared_ptr<MapNode> firstCard(MapNodeType type) {
    bool loaded = false;
    KnowledgeLibrary::InitCard(10, [&](bool ok) { loaded = ok; });
    EXPECT_TRUE(eng().runUntil([&] { return loaded; }, 30 * 10));
    // Numbered from 1, as the course map numbers its cards when it opens: a won card uploads its score by it.
    int index = 0;
    for (MapNode* node : KnowledgeLibrary::MapNodeArr()) node->index = ++index;
    for (MapNode* node : KnowledgeLibrary::MapNodeArr())
      if (node->type == type) return KnowledgeLibrary::CardRef(*node).lock();
    return nullptr;
  }

  CourseMgr* openCourse() {
    GameScenes::Register();
    eng().scenes().loadScene("Course");
    EXPECT_TRUE(eng().runUntil([&] { return eng().findObjectOfType<CourseMgr>() != nullptr; }, 30));
    frames(1);
    return eng().findObjectOfType<CourseMgr>();
  }

  /// What playByPresses saw.
  struct PlayedReadings {
    std::map<int, int> readings;       // game number -> readings made
    std::vector<float> scores;         // the scores the HUD raised, in order
    std::vector<std::string> takers;   // UI objects that took a press meant for a monster
    bool completed = false;            // "openMissionCompletedUI" came
  };
  /// The object to press and the camera it is seen through; none while the game is not waiting for a press.
  using PressTarget = std::pair<engine::SceneObject*, engine::Camera*>;

  /// Plays the card by held presses until "openMissionCompletedUI" (or maxFrames): whenever `waitingTarget`
  /// names something to press, the microphone is set to a fail for a (game, reading) in `fails` and to a
  /// pass otherwise, the object is pressed where the camera shows it, held until kHeld after the recording
  /// began, let go, and the score awaited.
  PlayedReadings playByPresses(const std::set<std::pair<int, int>>& fails, const std::function<int()>& gameIndex,
                               const std::function<PressTarget()>& waitingTarget, int maxFrames = 30 * 400) {
    PlayedReadings played;
    ScenePress press;
    RecordingHold hold;
    bool awaitingScore = false;
    std::size_t scoresSeen = 0;
    played.completed = eng().runUntil(
        [&] {
          if (!of(EventDefine::OPEN_MISSION_COMPLETED_UI).empty()) return true;
          const std::vector<Raised> spoken = of(EventDefine::SPEAKED);
          if (awaitingScore) {
            if (spoken.size() == scoresSeen) return false;
            scoresSeen = spoken.size();
            played.scores.push_back(EventArg<float>(spoken.back().args, 0).value_or(-100));
            awaitingScore = false;
            return false;
          }
          if (press.held()) {
            if (!hold.done()) return false;
            press.end();
            hold.reset();
            awaitingScore = true;
            return false;
          }
          const PressTarget target = waitingTarget();
          if (!target.first || !target.second) return false;
          const int game = gameIndex();
          const int reading = ++played.readings[game];
          speakInto(fails.contains({game, reading}) ? quiet : loud);
          // Readings lie seconds apart on the wall clock, which names each saved recording.
          advance(1);
          if (gui::UIObject* taker = press.begin(*target.first, *target.second)) played.takers.push_back(taker->name());
          return false;
        },
        maxFrames);
    return played;
  }

  /// What the course map tells the word receivers before it starts a translation or ability card: the card,
  /// no word.
  static void tellCardWithoutWord(const std::shared_ptr<MapNode>& card) {
    const ContentRef<MapNode> node = card;
    TopCmd::inst().SetWord({}, node);
    RailingCmd::inst().SetWord({}, node);
    ShootMonsterCmd::inst().SetWord({}, node);
    ParachuteCmd::inst().SetWord({}, node);
    WordCardTopicCmd::inst().SetEnLevelVoCmd(node, {});
  }

  /// Starts a translation or ability card as the course map does (the card told, no word), checks that the
  /// HUD holds the card and no word and is open, and steps until the card's scene has loaded.
  void startCardWithoutWord(const std::shared_ptr<MapNode>& card) {
    tellCardWithoutWord(card);
    card_start::startCard(card);
    EXPECT_EQ(TopCmd::inst().model()->CurrentCard.lock(), card);
    EXPECT_FALSE(IsPresent(TopCmd::inst().model()->CurrentWord));
    EXPECT_TRUE(ModulesManager::instence().isOpen<TopUI>());

    ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::LOAD_CARD_SCENE_COMPLETED).empty(); }, 30 * 60));
  }

  /// The game types of a mission's games, in order.
  template <class Games>
  static std::vector<GameType> gameTypesOf(const Games& games) {
    std::vector<GameType> types;
    for (const auto& game : games) types.push_back(game->game);
    return types;
  }

  /// How many of the scores are fails; each score must be a pass (80 or more) or a fail (0 to below 60).
  static int failsAmong(const std::vector<float>& scores) {
    int failed = 0;
    for (float score : scores) {
      EXPECT_TRUE(score >= 80 || (score >= 0 && score < 60)) << score;
      if (score < 60) ++failed;
    }
    return failed;
  }

  /// One "openMissionCompletedUI" came, carrying the card's fails.
  void expectCompletedWithFails(int fails) const {
    const std::vector<Raised> done = of(EventDefine::OPEN_MISSION_COMPLETED_UI);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(EventArg<int>(done[0].args, 0), std::optional<int>(fails)) << "the card's fails";
  }

  /// Every press was recorded and let go once: `presses` of each.
  void expectPressedAndReleased(int presses) const {
    int pressed = 0, released = 0;
    for (const Raised& r : of(EventDefine::SPEAKABLE_TRIGGER))
      (EventArg<bool>(r.args, 0).value_or(false) ? pressed : released)++;
    EXPECT_EQ(pressed, presses);
    EXPECT_EQ(released, presses);
  }

  std::vector<Raised> of(const std::string& name) const { return RaisedNamed(raised, name); }

  const unsigned seed;          // the random draws of the card (review words, props)
  TempFolder device;            // the game's persistent data folder
  std::string loud, quiet;      // the WAV files a pass and a fail are read from
  std::vector<Raised> raised;   // the mission's, the modes' and the HUD's events, with their game time
};

}  // namespace devtest
