// The dubbing games on a served lesson: the first pass's holds, the
// recordings kept under the lines they were made for, the second pass that
// plays them on their lines' start frames after a 2 s wait, muted lines in
// both passes, the end 1 s after the last frame without a closing line,
// pauses during the wait and the last second, a retry within them, and a
// lesson without lines. Then the two mission kinds and the course map's
// role-play and challenge rows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "courseware/elements/AudioElement.h"
#include "missions/CoursewareMissionFixture.h"
#include "missions/cards/CoursewareReciteMission.h"
#include "missions/cards/CoursewareRolePlayMission.h"
#include "missions/core/MissionTable.h"
#include "missions/modes/CoursewareDubbingMode.h"
#include "missions/modes/CoursewareReciteMode.h"
#include "missions/modes/CoursewareRolePlayMode.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneObject.h"

namespace {

using cwlesson::audio;
using cwlesson::json;
using cwlesson::lesson;

/// Role-play (and recite) missions with both dubbing guides seen, recordings sent as the window sends
/// them, and a watch on the mode's audio source noting every recording it starts.
class CoursewareDubbingTest : public CoursewareMissionTest {
 protected:
  /// A recording the source started: the clip's name, the timeline frame it started on, the game time.
  struct Start {
    std::string clip;
    int frame;
    double time = 0;
    bool operator==(const Start& other) const { return clip == other.clip && frame == other.frame; }
    friend std::ostream& operator<<(std::ostream& out, const Start& s) { return out << s.clip << "@" << s.frame; }
  };

  void SetUp() override {
    CoursewareMissionTest::SetUp();
    RecordBusEvents(raised, {EventDefine::ALL_DUBBING_COMPLETE});
    for (const char* key : {CoursewareRolePlayMode::GuideKey, CoursewareReciteMode::GuideKey})
      engine::Settings::setString(key, GuideCameraMgr::ShownValue);
  }

  std::shared_ptr<CoursewareRolePlayMission> rolePlay(std::vector<GameType> games = {GameType::CoursewareRolePlay}) {
    return std::make_shared<CoursewareRolePlayMission>(std::move(games), courseware());
  }
  std::shared_ptr<CoursewareReciteMission> recite(std::vector<GameType> games) {
    return std::make_shared<CoursewareReciteMission>(std::move(games), courseware());
  }

  static CoursewareDubbingMode* dubbing(const CoursewareCardMission& m) {
    return dynamic_cast<CoursewareDubbingMode*>(m.gameMode.get());
  }
  static DialogueLineBehavior* line(const CoursewareCardMission& m, std::size_t index) {
    CoursewareGameMode* mode = modeOf(m);
    return mode && index < mode->lines.size() ? mode->lines[index] : nullptr;
  }
  /// Half a second of silence named `name`: a recording of the child.
  static std::shared_ptr<engine::AudioClip> take(const std::string& name) {
    return engine::AudioClip::create(name, 8000, 1, 16000);
  }
  /// "dubbingComplete" as the window raises it.
  static void dub(std::shared_ptr<engine::AudioClip> clip, DialogueLineBehavior* forLine) {
    EventMgr::Instance().TriggerEvent(EventDefine::DUBBING_COMPLETE, ObjectArray{std::move(clip), forLine});
  }
  /// The recordings kept, as "start frame clip".
  static std::vector<std::string> kept(const CoursewareDubbingMode& mode) {
    std::vector<std::string> out;
    for (const auto& [frame, clip] : mode.recordings) out.push_back(std::to_string(frame) + " " + clip->name());
    return out;
  }
  double raisedAt(const char* event) const {
    const Raised* r = first(event);
    return r ? r->time : -1.0;
  }

  /// Steps frames until `done` (at most `seconds`), noting every recording the mode's source starts.
  bool watchUntil(const CoursewareCardMission& m, const std::function<bool()>& done, double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 30) && !done(); ++i) {
      frames(1);
      // Started in this frame: the source stands at the clip's very beginning; the tick has stepped once since.
      CoursewareDubbingMode* mode = dubbing(m);
      engine::AudioSource* source = mode ? mode->audioSource.get() : nullptr;
      if (source && source->isPlaying() && source->time() == 0.0 && source->clip())
        starts.push_back({source->clip()->name(), frameOf(m) - 1, engine::Time::time()});
    }
    return done();
  }
  /// Steps through the first pass, sending a recording named after each line and scoring it as given.
  void dubEveryLine(CoursewareCardMission& m, const std::vector<float>& scores) {
    for (std::size_t i = 0; i < scores.size(); ++i) {
      untilTriggers(static_cast<int>(i) + 1);
      DialogueLineBehavior* held = line(m, i);
      ASSERT_NE(held, nullptr);
      dub(take("take " + held->GetText()), held);
      m.ReceiveScore(scores[i]);
    }
  }
  void unload(CoursewareCardMission& m) {
    bool unloaded = false;
    m.Unload([&] { unloaded = true; });
    until(unloaded);
  }

  std::vector<Start> starts;

 private:
  ContentRef<CoursewareData> courseware() {
    CoursewareData data;
    data.en = "At the zoo";
    data.ch = "在动物园";
    data.url = kUrl;
    coursewares.push_back(ShareRecord(std::move(data)));
    return coursewares.back();
  }
};

// ---- the first pass ---------------------------------------------------------------

TEST_F(CoursewareDubbingTest, TheFirstPassHoldsThreeFramesIntoEachLineAndHandsItOverAgainOnResume) {
  serveLesson(lesson(40, {{10, 20, "Hello!"}, {25, 30, "Bye!"}}));
  auto m = rolePlay();
  loadAndStart(*m);
  untilTriggers(1);
  EXPECT_EQ(frameOf(*m), 13);
  EXPECT_EQ(triggers(), (std::vector<std::string>{"17 Hello!"}));
  seconds(1);
  EXPECT_EQ(frameOf(*m), 13) << "the clock waits for the child";

  // Nothing remembers the hand-over: the next tick finds the same frame.
  m->Pause();
  m->Resume();
  untilTriggers(2, 0.3);
  EXPECT_EQ(frameOf(*m), 13);

  m->ReceiveScore(30);   // a failed line costs a life and moves on all the same
  EXPECT_EQ(m->life, CardMission::MaxLife - 1);
  untilTriggers(3);
  EXPECT_EQ(frameOf(*m), 28);
  EXPECT_EQ(triggers().back(), "17 Bye!");
}

TEST_F(CoursewareDubbingTest, EachRecordingIsKeptUnderTheLineItWasMadeForAndASecondTakeReplacesTheFirst) {
  serveLesson(lesson(60, {{5, 15, "Hello!"}, {20, 30, "Bye!"}}));
  auto m = rolePlay();
  loadAndStart(*m);
  untilTriggers(1);
  CoursewareDubbingMode* mode = dubbing(*m);
  ASSERT_NE(mode, nullptr);
  DialogueLineBehavior* hello = line(*m, 0);
  DialogueLineBehavior* bye = line(*m, 1);
  dub(take("hello 1"), hello);
  m->ReceiveScore(80);
  ASSERT_EQ(mode->GetCurrentLine(), bye);

  // Late for its line, which is no longer current; then a second take of it.
  dub(take("hello 2"), hello);
  DialogueLineBehavior stray(0, 10, std::string(), "Elsewhere", "别处");
  const struct {
    const char* what;
    std::shared_ptr<engine::AudioClip> clip;
    DialogueLineBehavior* line;
  } dropped[] = {
      {"a line of no game here", take("stray"), &stray},
      {"no line", take("lost"), nullptr},
      {"no clip", nullptr, bye},
  };
  for (const auto& d : dropped) {
    SCOPED_TRACE(d.what);
    log.clear();
    dub(d.clip, d.line);
    EXPECT_TRUE(log.containsPart("[CoursewareDubbingMode]")) << "dropped with a warning";
  }
  EXPECT_EQ(kept(*mode), (std::vector<std::string>{"5 hello 2"}));

  untilTriggers(2);
  dub(take("bye"), bye);
  EXPECT_EQ(kept(*mode), (std::vector<std::string>{"5 hello 2", "20 bye"}));
  m->ReceiveScore(90);
  ASSERT_TRUE(watchUntil(*m, [&] { return count(EventDefine::OPEN_MISSION_COMPLETED_UI) > 0; }, 15));
  EXPECT_EQ(starts, (std::vector<Start>{{"hello 2", 5}, {"bye", 20}}));
}

// ---- the second pass --------------------------------------------------------------

TEST_F(CoursewareDubbingTest, TwoSecondsAfterAllDubbingCompleteEachRecordingPlaysOnTheTickAtItsLinesStartFrame) {
  serve("sound/hello.wav", cwlesson::wav(1.0));
  serveLesson(lesson(30, {{0, 6, "Hi!", "", "hello"}, {12, 20, "Bye!"}}, json::array({audio("hello")})));
  auto m = rolePlay();
  loadAndStart(*m);
  auto* voice = dynamic_cast<AudioElement*>(m->timeline()->FindElementById("hello"));
  ASSERT_NE(voice, nullptr);
  bool voiceHeard = false;
  auto voiceSounds = [&] {
    engine::SceneObject* object = voice->GetSourceObject();
    auto* source = object ? object->getComponent<engine::AudioSource>() : nullptr;
    voiceHeard = voiceHeard || (source && source->isPlaying());
  };
  CoursewareDubbingMode* mode = dubbing(*m);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->phase, DubbingPhase::Record);
  for (DialogueLineBehavior* l : mode->lines) EXPECT_TRUE(l->IsAudioMuted());

  dubEveryLine(*m, {80, 40});
  ASSERT_TRUE(watchUntil(*m, [&] {
    voiceSounds();
    return count(EventDefine::ALL_DUBBING_COMPLETE) > 0;
  }));
  const double allDubbedAt = raisedAt(EventDefine::ALL_DUBBING_COMPLETE);
  EXPECT_EQ(mode->phase, DubbingPhase::Playback);
  EXPECT_EQ(frameOf(*m), 0) << "rewound";
  ASSERT_TRUE(watchUntil(*m, [&] {
    voiceSounds();
    return engine::Time::time() >= allDubbedAt + 1.95;
  }));
  EXPECT_EQ(frameOf(*m), 0) << "the clock stands during the wait";
  EXPECT_TRUE(starts.empty());

  double lastFrameAt = -1;
  ASSERT_TRUE(watchUntil(*m, [&] {
    voiceSounds();
    if (lastFrameAt < 0 && frameOf(*m) == 30) lastFrameAt = engine::Time::time();
    return count(EventDefine::OPEN_MISSION_COMPLETED_UI) > 0;
  }));
  ASSERT_EQ(starts, (std::vector<Start>{{"take Hi!", 0}, {"take Bye!", 12}}));
  // The wait, then the first tick, on which the line at frame 0 sounds.
  EXPECT_NEAR(starts[0].time - allDubbedAt, 2.0 + CoursewareGameMode::TickSeconds, 0.07);
  EXPECT_FALSE(voiceHeard) << "the characters' own line audio never plays, in either pass";
  for (DialogueLineBehavior* l : m->timeline()->GetBehaviors<DialogueLineBehavior>(true)) EXPECT_TRUE(l->IsAudioMuted());

  // The end: 1 s after the tick that finds the last frame, with no closing line even with one fail.
  EXPECT_NEAR(raisedAt(EventDefine::OPEN_MISSION_COMPLETED_UI) - lastFrameAt, 1.1, 0.1);
  EXPECT_FALSE(log.containsPart(std::string("SpeakTts-->") + CoursewareGameMode::ResultLine));
  EXPECT_EQ(completedFails(), 1);
  EXPECT_EQ(count(EventDefine::END_GAME), 1);
  EXPECT_EQ(count(EventDefine::TRIGGER_GAME), 2) << "the second pass hands nothing over";
}

TEST_F(CoursewareDubbingTest, ALessonWithoutLinesPlaysBothPassesSilentlyAndEndsWithNoFails) {
  for (int totalFrame : {0, 20}) {
    SCOPED_TRACE(totalFrame);
    serveLesson(lesson(totalFrame, {}));
    auto m = rolePlay();
    loadAndStart(*m);
    const double startedAt = engine::Time::time();
    ASSERT_TRUE(watchUntil(*m, [&] { return count(EventDefine::OPEN_MISSION_COMPLETED_UI) > 0; }));
    EXPECT_EQ(count(EventDefine::ALL_DUBBING_COMPLETE), 1);
    // Both passes, the 2 s wait between them and the last second.
    EXPECT_NEAR(raisedAt(EventDefine::OPEN_MISSION_COMPLETED_UI) - startedAt, 2 * totalFrame * 0.1 + 3.2, 0.2);
    EXPECT_EQ(completedFails(), 0);
    EXPECT_TRUE(triggers().empty());
    EXPECT_TRUE(starts.empty());
    unload(*m);
    nextCase();
  }
}

TEST_F(CoursewareDubbingTest, APauseHoldsTheWaitAndTheLastSecondAndAResumeDoesNotCutThemShort) {
  serveLesson(lesson(10, {}));
  auto m = rolePlay();
  loadAndStart(*m);
  ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::ALL_DUBBING_COMPLETE) > 0; }, 30 * 5));

  seconds(1);
  m->Pause();
  seconds(3);
  EXPECT_EQ(frameOf(*m), 0);
  m->Resume();
  seconds(0.8);
  EXPECT_EQ(frameOf(*m), 0) << "a second of the wait was left";
  ASSERT_TRUE(eng().runUntil([&] { return frameOf(*m) == 10; }, 30 * 2));

  seconds(0.4);   // the tick has found the end
  m->Pause();
  seconds(3);
  m->Resume();
  seconds(0.3);
  EXPECT_EQ(count(EventDefine::OPEN_MISSION_COMPLETED_UI), 0);
  ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::OPEN_MISSION_COMPLETED_UI) > 0; }, 30 * 1));
  seconds(2);
  EXPECT_EQ(count(EventDefine::OPEN_MISSION_COMPLETED_UI), 1);
}

TEST_F(CoursewareDubbingTest, AGameEndedDuringTheWaitOrTheLastSecondNeverTicksAgainNorEndsTheNextGame) {
  const struct {
    const char* when;
    std::function<bool(const CoursewareCardMission&)> reached;
  } cases[] = {
      {"during the wait", [this](const CoursewareCardMission&) { return count(EventDefine::ALL_DUBBING_COMPLETE) > 0; }},
      {"in the last second",
       [](const CoursewareCardMission& m) {
         return dubbing(m) && dubbing(m)->phase == DubbingPhase::Playback && modeOf(m)->IsComplete();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    serveLesson(lesson(40, {{10, 15, "Hello!"}}));
    auto m = rolePlay();
    loadAndStart(*m);
    dubEveryLine(*m, {80});
    ASSERT_TRUE(eng().runUntil([&] { return c.reached(*m); }, 30 * 15));
    seconds(0.5);
    core::WeakRef<engine::AudioSource> firstSource = dubbing(*m)->audioSource;
    ASSERT_TRUE(firstSource);
    EXPECT_EQ(objectsNamed(CoursewareDubbingMode::AudioObjectName), 1);

    m->StartMission(false);
    CoursewareDubbingMode* retried = dubbing(*m);
    EXPECT_EQ(count(EventDefine::END_GAME), 1);
    frames(1);
    EXPECT_FALSE(firstSource) << "the ended game's source went with its object";
    EXPECT_EQ(objectsNamed(CoursewareDubbingMode::AudioObjectName), 1) << "only the new game's";

    // Past the moment the ended game would have gone on or ended: the retry runs its first pass alone.
    untilTriggers(2, 2);
    EXPECT_EQ(frameOf(*m), 13) << "one frame a tick";
    EXPECT_EQ(dubbing(*m), retried);
    EXPECT_FALSE(retried->HasEnded());
    EXPECT_EQ(retried->phase, DubbingPhase::Record);
    seconds(2.5);
    EXPECT_EQ(frameOf(*m), 13);
    EXPECT_EQ(count(EventDefine::ALL_DUBBING_COMPLETE), 1);
    EXPECT_EQ(count(EventDefine::END_GAME), 1);
    EXPECT_EQ(count(EventDefine::OPEN_MISSION_COMPLETED_UI), 0);

    m->ReceiveScore(70);
    ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::OPEN_MISSION_COMPLETED_UI) > 0; }, 30 * 15));
    seconds(2);
    EXPECT_EQ(count(EventDefine::OPEN_MISSION_COMPLETED_UI), 1);
    EXPECT_EQ(count(EventDefine::END_GAME), 2);
    EXPECT_EQ(objectsNamed(CoursewareDubbingMode::AudioObjectName), 0) << "destroyed with its game";
    unload(*m);
    nextCase();
  }
}

// ---- the missions and their rows ------------------------------------------------------

TEST_F(CoursewareDubbingTest, EachDubbingMissionPlaysOnlyItsOwnGameTypeUnderItsOwnGuide) {
  const std::vector<GameType> profile = {GameType::CoursewareFollowRead, GameType::CoursewareRolePlay,
                                         GameType::CoursewareRecite};
  const struct {
    const char* kind;
    std::function<std::shared_ptr<CoursewareCardMission>()> make;
    GameType type;
    std::string guideKey, guideVideo;
  } cases[] = {
      {"role play", [&] { return rolePlay(profile); }, GameType::CoursewareRolePlay, "CoursewareRolePlay",
       "guide/courseware_roleplay.mp4"},
      {"recite", [&] { return recite(profile); }, GameType::CoursewareRecite, "CoursewareRecite",
       "guide/courseware_recite.mp4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    serveLesson(lesson(20, {{5, 10, "Hello!"}}));
    auto m = c.make();
    loadAndStart(*m);
    ASSERT_EQ(m->games.size(), 1u) << "the other types are left out";
    CoursewareDubbingMode* mode = dubbing(*m);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetGameType(), c.type);
    EXPECT_EQ(mode->GetGuideKey(), c.guideKey);
    EXPECT_EQ(mode->GetGuideVideo(), c.guideVideo);
    untilTriggers(1);
    EXPECT_EQ(triggers(), (std::vector<std::string>{std::to_string(static_cast<int>(c.type)) + " Hello!"}));
    unload(*m);
    nextCase();
  }
}

TEST_F(CoursewareDubbingTest, TheRolePlayAndChallengeRowsPlayTheirOwnGameListsOnTheCardsOwnCourseware) {
  MissionTable::RegisterMissions();
  GameProfile profile;
  profile.coursewareGames = {GameType::CoursewareFollowRead};
  profile.rolePlayGames = {GameType::CoursewareRolePlay};
  profile.challengeGames = {GameType::CoursewareRolePlay, GameType::CoursewareRolePlay};
  const struct {
    MapNodeType kind;
    const std::vector<GameType>* games;
    const char* bareLog;
  } cases[] = {
      {MapNodeType::RolePlay, &profile.rolePlayGames, "a role-play card without courseware content plays no mission"},
      {MapNodeType::Challenge, &profile.challengeGames, "a challenge card without courseware content plays no mission"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    auto card = std::make_shared<MapNode>();
    card->type = c.kind;
    auto content = std::make_unique<MapNodeContentCourseware>();
    content->data.url = "courseware/c10102.txt";
    CoursewareData* own = &content->data;
    card->content = std::move(content);

    auto m = std::dynamic_pointer_cast<CoursewareRolePlayMission>(MissionTable::Build(c.kind, card, profile));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gamesProfile, *c.games);
    EXPECT_EQ(m->cardData.lock().get(), own);

    auto bare = std::make_shared<MapNode>();
    bare->type = c.kind;
    log.clear();
    EXPECT_EQ(MissionTable::Build(c.kind, bare, profile), nullptr);
    EXPECT_TRUE(log.containsPart(c.bareLog));
  }
}

}  // namespace
