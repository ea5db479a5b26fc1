// A role-play card and a challenge card of the sample course played end to
// end against the development backend in this process, the way a child
// walks them. The child has won every card before the one to play, so the
// map marks it first; a tap on its level button opens the role-play window,
// and two seconds later the Course scene's manager builds the courseware
// card mission from the card's row (RolePlay or Challenge), whose one game
// is the dubbing game on the card's lesson: two lines voiced by Ann and
// Bob. Once the scene has loaded the window starts the card's music, plays
// its three start pages and then, and only then, starts the mission.
//
// In the first pass the clock holds at each line and the child dubs it:
// the test presses the window's microphone through the UI root's touches,
// holds it until the HUD records and a second longer, and lets go. The
// microphone plays a WAV file, loud for a pass and quiet for a fail, which
// the backend's evaluation fake scores by loudness; the window hands each
// evaluated line's recording to the game with that line and reports the
// score 2 s after the result. Then the game rewinds and, 2 s later, plays
// the lesson again with the child's recordings on its own audio object;
// the characters' voices never sound. A second after the last frame the
// window's win screen shows, its flow uploads the score and unlocks the
// next card; Home or Next leaves, and nothing of the lesson stays behind.
// The HUD, under the window, opens nothing all along.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "DevServerFixture.h"
#include "MapWalkFixture.h"
#include "SpokenCardFixture.h"
#include "content/ContentRef.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/elements/AudioElement.h"
#include "courseware/elements/CharacterElements.h"
#include "exercises/RolePlayUI.h"
#include "exercises/RolePlayView.h"
#include "exercises/WinOrLoseMgr.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModuleType.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundMgr.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "missions/cards/CoursewareRolePlayMission.h"
#include "missions/core/CardMission.h"
#include "missions/core/CourseMgr.h"
#include "missions/modes/CoursewareDubbingMode.h"
#include "missions/modes/CoursewareGameMode.h"
#include "platform/core/Format.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UIRoot.h"
#include "support/BusRecorder.h"
#include "support/ResultScreens.h"
#include "ui/ViewCom/UI_RolePlay.h"
#include "world/compass/CompassUI.h"
#include "world/dialogue/DialogueInsMgr.h"

namespace {

using namespace devtest;

constexpr int kGrade = 10;           // the sample course's grade
constexpr double kCardStart = 2.0;   // seconds from the tap to the card being handed on
constexpr double kFrame = 0.05;      // what a moment seen by the test may lag behind: a frame and a half

/// A dubbed card of the sample course and what its play must show.
struct DubbedCard {
  const char* name;
  int number;                 // its place on the map, from 1
  MapNodeType type;
  const char* lesson;         // its courseware, as the backend serves it
  const char* music;          // the card's music once the scene has loaded, and its volume
  float volume;
  std::set<int> fails;        // the lines (from 1) the child reads too quietly
  int unlocked;               // the cards the win unlocks: the next one, and the one after a wheel or a store
  WinOrLoseChoice leave;      // how the child leaves the win screen
};

const DubbedCard kCards[] = {
    // The next card is the wheel, which Next starts over the map by itself.
    {"RolePlay", 7, MapNodeType::RolePlay, "courseware/c10102", "情景课堂", 0.5f, {}, 2, WinOrLoseChoice::Next},
    // The next card is the gift station.
    {"Challenge", 10, MapNodeType::Challenge, "courseware/c10103", "挑战", 0.4f, {2}, 2, WinOrLoseChoice::Home},
};

/// A case is named by its card in failures.
void PrintTo(const DubbedCard& card, std::ostream* out) { *out << card.name; }

class RolePlayCardOnBackend : public MapWalkOnBackend, public testing::WithParamInterface<DubbedCard> {
 protected:
  RolePlayCardOnBackend() : MapWalkOnBackend(41) {}

  void SetUp() override {
    MapWalkOnBackend::SetUp();
    if (HasFatalFailure()) return;
    RecordBusEvents(raised, {EventDefine::END_GAME, EventDefine::DUBBING_COMPLETE, EventDefine::ALL_DUBBING_COMPLETE});
  }

  /// The role-play window's component while the window is open, else null.
  ViewCom::UI_RolePlay* rolePlay() {
    RolePlayUI* window = modules().isOpen<RolePlayUI>() ? modules().getModule<RolePlayUI>() : nullptr;
    return window ? window->UI_RolePlay : nullptr;
  }
  /// The background music playing now ("" when none) and its volume.
  static std::string music() {
    engine::AudioSource* source = SoundMgr::Instance().m_BackGroundSound;
    return source && source->clip() && SoundMgr::Instance().soundState == SoundState::Play ? source->clip()->name()
                                                                                            : "";
  }
  static float musicVolume() {
    engine::AudioSource* source = SoundMgr::Instance().m_BackGroundSound;
    return source ? source->volume() : -1.0f;
  }
  /// How many listeners the bus holds for each of `names`.
  static std::vector<std::size_t> listeners(const std::vector<const char*>& names) {
    std::vector<std::size_t> counts;
    for (const char* name : names) {
      auto found = EventMgr::Instance().eventDictionary.find(name);
      counts.push_back(found == EventMgr::Instance().eventDictionary.end() ? 0 : found->second->ListenerCount());
    }
    return counts;
  }
  /// The scene objects that carry a dubbing game's audio source.
  std::size_t dubbingAudioObjects() {
    std::size_t count = 0;
    for (engine::AudioSource* source : eng().findObjectsOfType<engine::AudioSource>())
      if (source->sceneObject().name() == CoursewareDubbingMode::AudioObjectName) ++count;
    return count;
  }

  /// What the test watches on every frame while the card plays, whichever pass it is in.
  struct Watch {
    std::set<std::string> hudWindows;          // game windows opened besides the role-play window
    std::set<const engine::AudioClip*> voices; // the lines' own clips
    int voiceSounded = 0;                      // frames in which one of them sounded
    std::size_t mostDubbingObjects = 0;        // the most dubbing audio objects seen at once
  };
  void watch(Watch& w) {
    for (const std::string& name : hudWindowsOpen(ModuleType::of<RolePlayUI>())) w.hudWindows.insert(name);
    w.mostDubbingObjects = std::max(w.mostDubbingObjects, dubbingAudioObjects());
    for (engine::AudioSource* source : eng().findObjectsOfType<engine::AudioSource>()) {
      if (!source->isPlaying()) continue;
      for (const engine::AudioVoice& voice : source->voices())
        if (!voice.paused && w.voices.contains(voice.clip.get())) {
          ++w.voiceSounded;
          return;
        }
    }
  }

  /// One line as the child dubbed it.
  struct Dubbed {
    DialogueLineBehavior* line = nullptr;   // the line handed over
    int frame = -1;                         // where the clock stood at the hand-over
    int frameAtScore = -1;                  // and when the score reached the mission
    double resultAt = -1;                   // the evaluation's result reached the window
    double reportedAt = -1;                 // "speakedFromUI"
    float score = -100;
  };

  /// The first pass: every line handed over is dubbed by a press on the window's microphone, read quietly
  /// when its number is in `fails`, until "allDubbingComplete" (false when it does not come).
  bool dubEveryLine(CoursewareRolePlayMission& mission, const std::set<int>& fails, Watch& w,
                    std::vector<Dubbed>& dubbed, std::vector<std::string>& takers) {
    CoursewareTimeline* timeline = mission.timeline();
    bool pressing = false, awaitingScore = false;
    RecordingHold hold;
    std::size_t triggersSeen = 0, scoresSeen = 0;
    return eng().runUntil(
        [&] {
          watch(w);
          if (!of(EventDefine::ALL_DUBBING_COMPLETE).empty()) return true;
          ViewCom::UI_RolePlay* shown = rolePlay();
          if (!shown) return false;
          const std::vector<Raised> triggers = of(EventDefine::TRIGGER_GAME);
          if (triggers.size() > triggersSeen) {
            triggersSeen = triggers.size();
            Dubbed d;
            d.line = EventArg<DialogueLineBehavior*>(triggers.back().args, 1).value_or(nullptr);
            d.frame = timeline->GetCurrentFrame();
            dubbed.push_back(d);
          }
          const std::vector<Raised> spoken = of(EventDefine::SPEAKED);
          if (awaitingScore) {
            // The release set ShiBie to 1; the result sets it back.
            if (dubbed.back().resultAt < 0 && shown->MicroPhoneBtn->ShiBie->selectedIndex() == 0)
              dubbed.back().resultAt = engine::Time::time();
            if (spoken.size() == scoresSeen) return false;
            scoresSeen = spoken.size();
            dubbed.back().score = EventArg<float>(spoken.back().args, 0).value_or(-100);
            dubbed.back().reportedAt = spoken.back().time;
            dubbed.back().frameAtScore = timeline->GetCurrentFrame();
            awaitingScore = false;
            return false;
          }
          const glm::vec2 mic = shown->MicroPhoneBtn->localToGlobal(
              {shown->MicroPhoneBtn->width() / 2, shown->MicroPhoneBtn->height() / 2});
          if (pressing) {
            if (!hold.done()) return false;
            gui::UIRoot::inst().touchEnd(mic);
            pressing = false;
            hold.reset();
            awaitingScore = true;
            return false;
          }
          // The microphone shows for the line to dub, and no evaluation is running.
          if (dubbed.empty() || shown->LuYin->selectedIndex() != 1 || shown->MicroPhoneBtn->ShiBie->selectedIndex() != 0)
            return false;
          speakInto(fails.contains(static_cast<int>(dubbed.size())) ? quiet : loud);
          // Readings lie seconds apart on the wall clock, which names each saved recording.
          advance(1);
          gui::UIObject* taker = gui::UIRoot::inst().touchBegin(mic);
          bool onMic = false;
          for (gui::UIObject* o = taker; o && !onMic; o = o->parent()) onMic = o == shown->MicroPhoneBtn;
          if (!onMic) takers.push_back(taker ? taker->name() : std::string("(nothing)"));
          pressing = true;
          return false;
        },
        30 * 120);
  }

  /// A clip the dubbing source started, and where the lesson stood when the test saw it.
  struct Played {
    const engine::AudioClip* clip = nullptr;
    int frame = -1;
    double at = -1;
  };
  /// What the second pass showed until "openMissionCompletedUI" (false when it does not come).
  struct Playback {
    std::vector<Played> played;
    double firstStepAt = -1;   // the clock left frame 0
    double lastFrameAt = -1;   // the clock reached the last frame
  };
  bool watchPlayback(CoursewareRolePlayMission& mission, Watch& w, Playback& p) {
    CoursewareTimeline* timeline = mission.timeline();
    const engine::AudioClip* sounding = nullptr;
    return eng().runUntil(
        [&] {
          watch(w);
          if (!of(EventDefine::OPEN_MISSION_COMPLETED_UI).empty()) return true;
          auto* mode = dynamic_cast<CoursewareDubbingMode*>(mission.gameMode.get());
          if (!mode || mode->phase != DubbingPhase::Playback) return false;
          const int frame = timeline->GetCurrentFrame();
          if (p.firstStepAt < 0 && frame > 0) p.firstStepAt = engine::Time::time();
          if (p.lastFrameAt < 0 && frame == timeline->GetTotalFrame()) p.lastFrameAt = engine::Time::time();
          engine::AudioSource* source = mode->audioSource.get();
          const engine::AudioClip* now = source && source->isPlaying() ? source->clip().get() : nullptr;
          if (now && now != sounding) p.played.push_back({now, frame, engine::Time::time()});
          sounding = now;
          return false;
        },
        30 * 30);
  }
};

TEST_P(RolePlayCardOnBackend, ADubbedCardIsTappedOnTheMapDubbedLineByLinePlayedBackInTheChildsVoiceAndWon) {
  const DubbedCard& c = GetParam();
  signInHavingWonTheCardsBefore(kGrade, c.number);
  if (HasFatalFailure()) return;
  openMapFromTheHub();
  if (HasFatalFailure()) return;
  ASSERT_GE(KnowledgeLibrary::MapNodeArr().size(), static_cast<std::size_t>(c.number + 1));
  const std::shared_ptr<MapNode> card = KnowledgeLibrary::CardRef(*KnowledgeLibrary::MapNodeArr()[c.number - 1]).lock();
  ASSERT_EQ(card->type, c.type);
  ASSERT_TRUE(eng().runUntil(
      [&] { return StartMapLearnCmd::inst().IsLock(card) && !loadingShown() && levelButton(*card) != nullptr; },
      30 * 30));
  EXPECT_TRUE(card->IsFirst) << "the card to play next";
  CourseMgr* manager = eng().findObjectOfType<CourseMgr>();
  ASSERT_NE(manager, nullptr);
  const int scenesBefore = eng().scenes().sceneCount();
  const std::vector<const char*> heard{EventDefine::LOAD_CARD_SCENE_COMPLETED, EventDefine::TRIGGER_GAME,
                                       EventDefine::OPEN_MISSION_COMPLETED_UI,  EventDefine::OPEN_MISSION_FAILED_UI,
                                       EventDefine::ALL_DUBBING_COMPLETE,       EventDefine::DUBBING_COMPLETE};
  const std::vector<std::size_t> listenersBefore = listeners(heard);

  // --- The tap: the window opens at once, the card is handed on two seconds later to the card's row.
  ASSERT_TRUE(tapped(*levelButton(*card))) << "the card's level button takes the child's tap";
  const double tappedAt = engine::Time::time();
  ASSERT_TRUE(modules().isOpen<RolePlayUI>());
  const core::WeakRef<RolePlayView> view(dynamic_cast<RolePlayView*>(modules().getModule<RolePlayUI>()->m_Iview.get()));
  ASSERT_NE(view.get(), nullptr);
  ViewCom::UI_RolePlay* ui = rolePlay();
  ASSERT_TRUE(ui && ui->Page && ui->LuYin && ui->MicroPhoneBtn && ui->MicroPhoneBtn->ShiBie && ui->Roles && ui->Round);
  std::vector<int> pages{ui->Page->selectedIndex()};
  auto notePage = [&] {
    if (ViewCom::UI_RolePlay* shown = rolePlay(); shown && shown->Page->selectedIndex() != pages.back())
      pages.push_back(shown->Page->selectedIndex());
  };
  bool cardMusicEarly = false;   // the card's music before the scene has loaded
  ASSERT_TRUE(eng().runUntil(
      [&] {
        cardMusicEarly = cardMusicEarly || music() == c.music;
        return !of(EventDefine::SELECTED_CARD).empty();
      },
      30 * 5));
  EXPECT_NEAR(of(EventDefine::SELECTED_CARD)[0].time - tappedAt, kCardStart, 0.1);
  EXPECT_TRUE(modules().isOpen<TopUI>());
  EXPECT_FALSE(modules().isOpen<StartMapLearnUI>());
  auto mission = std::dynamic_pointer_cast<CoursewareRolePlayMission>(manager->cardMission);
  ASSERT_NE(mission, nullptr) << "the card's row built a role-play mission";
  EXPECT_EQ(mission->cardData.lock().get(), &dynamic_cast<MapNodeContentCourseware&>(*card->content).data);
  EXPECT_EQ(gameTypesOf(mission->games), std::vector<GameType>{GameType::CoursewareRolePlay});

  // --- The lesson loads; only then does the card's music start.
  ASSERT_TRUE(eng().runUntil(
      [&] {
        notePage();
        if (!of(EventDefine::LOAD_CARD_SCENE_COMPLETED).empty()) return true;
        cardMusicEarly = cardMusicEarly || music() == c.music;
        return false;
      },
      30 * 60));
  EXPECT_FALSE(cardMusicEarly) << "the card's music waits for the scene";
  EXPECT_EQ(music(), c.music);
  EXPECT_FLOAT_EQ(musicVolume(), c.volume);
  ASSERT_TRUE(mission->IsLoaded());
  bool asked = false;
  for (const std::string& line : serverLines())
    asked = asked || line.find(std::string("/") + c.lesson + " 200") != std::string::npos;
  EXPECT_TRUE(asked) << testing::PrintToString(serverLines());
  CoursewareTimeline* timeline = mission->timeline();
  ASSERT_NE(timeline, nullptr);
  std::vector<core::WeakRef<engine::SceneObject>> figures;
  for (const char* id : {"ann", "bob"}) {
    auto* humanoid = dynamic_cast<HumanoidElement*>(timeline->FindElementById(id));
    ASSERT_TRUE(humanoid && humanoid->GetSceneObject()) << id;
    figures.emplace_back(humanoid->GetSceneObject());
  }
  const std::vector<DialogueLineBehavior*> lines = timeline->GetBehaviors<DialogueLineBehavior>(true);
  ASSERT_EQ(lines.size(), 2u);
  Watch w;
  for (DialogueLineBehavior* line : lines) {
    const auto* voice = dynamic_cast<const AudioElement*>(line->GetElement());
    ASSERT_TRUE(voice && voice->GetClip()) << line->GetText() << " is voiced";
    w.voices.insert(voice->GetClip().get());
  }

  // --- Page 1, 2, 3, then one start; the game makes its audio object.
  ASSERT_TRUE(eng().runUntil(
      [&] {
        notePage();
        return !of(EventDefine::MISSION_START).empty();
      },
      30 * 20));
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3}));
  const std::vector<Raised> starts = of(EventDefine::MISSION_START);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(EventArg<bool>(starts[0].args, 0), std::optional<bool>(true));
  auto* mode = dynamic_cast<CoursewareDubbingMode*>(mission->gameMode.get());
  ASSERT_NE(mode, nullptr);
  engine::SceneObject* audioObject = eng().find(CoursewareDubbingMode::AudioObjectName);
  ASSERT_NE(audioObject, nullptr);
  EXPECT_EQ(audioObject->getComponent<engine::AudioSource>(), mode->audioSource.get());

  // --- The first pass: each line held 3 frames into it and dubbed; the challenge's second line fails.
  std::vector<Dubbed> dubbed;
  std::vector<std::string> takers;
  ASSERT_TRUE(dubEveryLine(*mission, c.fails, w, dubbed, takers)) << dubbed.size() << " lines handed over";
  EXPECT_TRUE(takers.empty()) << "something else took a press on the microphone: " << takers.front();
  ASSERT_EQ(dubbed.size(), lines.size());
  for (std::size_t i = 0; i < dubbed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dubbed[i].line, lines[i]);
    EXPECT_EQ(dubbed[i].frame, lines[i]->GetStartFrame() + CoursewareDubbingMode::TriggerDelayFrames);
    EXPECT_EQ(dubbed[i].frameAtScore, dubbed[i].frame) << "the clock stood still while the line was held";
    EXPECT_EQ(dubbed[i].score >= 60, !c.fails.contains(static_cast<int>(i) + 1)) << dubbed[i].score;
    ASSERT_GE(dubbed[i].resultAt, 0);
    EXPECT_NEAR(dubbed[i].reportedAt - dubbed[i].resultAt, 2.0, kFrame) << "the report 2 s after the result";
  }
  EXPECT_EQ(of(EventDefine::SPEAKED).size(), lines.size());
  // Every evaluated line, right or wrong, hands over its recording once, with the line it was made for.
  const std::vector<Raised> recordings = of(EventDefine::DUBBING_COMPLETE);
  ASSERT_EQ(recordings.size(), lines.size());
  std::map<int, const engine::AudioClip*> expectedRecordings;
  for (std::size_t i = 0; i < recordings.size(); ++i) {
    SCOPED_TRACE(i);
    const auto clip = EventArg<std::shared_ptr<engine::AudioClip>>(recordings[i].args, 0).value_or(nullptr);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), kHeld - 0.1) << "the recording holds what the child said";
    EXPECT_EQ(EventArg<DialogueLineBehavior*>(recordings[i].args, 1).value_or(nullptr), lines[i]);
    EXPECT_GE(recordings[i].time, dubbed[i].resultAt - kFrame) << "recorded once the result came";
    expectedRecordings[lines[i]->GetStartFrame()] = clip.get();
  }
  std::map<int, const engine::AudioClip*> kept;
  for (const auto& [frame, clip] : mode->recordings) kept[frame] = clip.get();
  EXPECT_EQ(kept, expectedRecordings) << "each recording under its line's start frame";
  for (DialogueLineBehavior* line : lines) EXPECT_TRUE(line->IsAudioMuted()) << line->GetText();

  // --- The second pass: 2 s after "allDubbingComplete" the lesson plays again, each recording starting
  // on the tick that finds the clock on its line's start frame; the game ends a second after the last frame.
  const double allDubbedAt = of(EventDefine::ALL_DUBBING_COMPLETE)[0].time;
  Playback playback;
  ASSERT_TRUE(watchPlayback(*mission, w, playback));
  EXPECT_NEAR(playback.firstStepAt - allDubbedAt, CoursewareDubbingMode::PlaybackDelay + CoursewareGameMode::TickSeconds,
              kFrame);
  ASSERT_EQ(playback.played.size(), lines.size()) << "the dubbing source played only the recordings";
  for (std::size_t i = 0; i < playback.played.size(); ++i) {
    SCOPED_TRACE(i);
    const int start = lines[i]->GetStartFrame();
    EXPECT_EQ(playback.played[i].clip, expectedRecordings[start]);
    EXPECT_EQ(playback.played[i].frame, start + 1) << "started on the tick that stepped off its start frame";
  }
  const std::vector<Raised> ends = of(EventDefine::END_GAME);
  ASSERT_EQ(ends.size(), 1u);
  ASSERT_GE(playback.lastFrameAt, 0);
  // The tick after the step onto the last frame finds the end; the game ends a second later.
  EXPECT_NEAR(ends[0].time - playback.lastFrameAt, CoursewareGameMode::CompleteDelay + CoursewareGameMode::TickSeconds,
              kFrame);
  EXPECT_EQ(log.count("SpeakTts-->" + std::string(CoursewareGameMode::ResultLine)), 0u) << "no closing line";
  EXPECT_EQ(of(EventDefine::TRIGGER_GAME).size(), lines.size()) << "the second pass hands nothing over";
  EXPECT_EQ(w.voiceSounded, 0) << "the characters' own voices stayed muted in both passes";
  EXPECT_EQ(w.mostDubbingObjects, 1u) << "one audio object for the one game";
  EXPECT_TRUE(w.hudWindows.empty()) << "the HUD opened " << testing::PrintToString(w.hudWindows);
  EXPECT_TRUE(of(EventDefine::OPEN_MISSION_FAILED_UI).empty());
  EXPECT_EQ(of(EventDefine::MISSION_START).size(), 1u) << "no second start, from the HUD or anyone";
  EXPECT_EQ(ui->Roles->numItems(), 0) << "nothing fills the role list";
  EXPECT_FALSE(ui->Round->visible());
  const int fails = static_cast<int>(c.fails.size());
  expectCompletedWithFails(fails);
  EXPECT_EQ(mission->life, CardMission::MaxLife - fails);
  frames(1);
  EXPECT_EQ(dubbingAudioObjects(), 0u) << "the game's audio object went with its end";

  // --- The window's win screen; its flow stores the answers, uploads the score and unlocks the next card.
  ASSERT_TRUE(eng().runUntil([] { return result_screens::shownWin() != nullptr; }, 30 * 20));
  ASSERT_TRUE(eng().runUntil(
      [&] {
        return log.contains("OnConnectUpdateCourseProgressSuccessed ") &&
               StartMapLearnCmd::inst().GetCardScore(c.number) == CardMission::MaxLife - fails && !loadingShown();
      },
      30 * 20));
  std::vector<std::pair<int, int>> expected;
  for (int won = 1; won < c.number; ++won) expected.emplace_back(won, CardMission::MaxLife);
  expected.emplace_back(c.number, CardMission::MaxLife - fails);
  for (int opened = 1; opened <= c.unlocked; ++opened) expected.emplace_back(c.number + opened, 0);
  EXPECT_EQ(storedProgress(kGrade), expected) << "the score stored and the next cards unlocked on the backend";
  EXPECT_EQ(linesStartingWith("OnConnectUpdateCourseProgressSuccessed"), static_cast<std::size_t>(c.unlocked))
      << "one unlock a card: the HUD's flow did not run";
  EXPECT_EQ(log.count("关卡成功"), 0u) << "the HUD showed no result of its own";
  const std::string stored = engine::Settings::getString(core::format("{0}_{1}", kGrade, card->id));
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '{'), static_cast<long>(lines.size())) << stored;

  // --- Home, or Next (to the wheel): the window and the lesson go, and nothing of them stays.
  ASSERT_TRUE(result_screens::pressWin(eng(), c.leave));
  ASSERT_TRUE(eng().runUntil(
      [&] { return modules().isOpen<StartMapLearnUI>() && !manager->cardMission && !manager->IsSwitching(); },
      30 * 30));
  if (c.leave == WinOrLoseChoice::Next) {
    EXPECT_TRUE(eng().runUntil([&] { return modules().isOpen<CompassUI>(); }, 30 * 10))
        << "the next card started by itself";
  }
  EXPECT_FALSE(modules().isOpen<RolePlayUI>());
  EXPECT_FALSE(modules().isOpen<TopUI>());
  EXPECT_EQ(of(EventDefine::MISSION_EXIT).size(), 1u);
  std::weak_ptr<CoursewareRolePlayMission> gone = mission;
  mission.reset();
  mode = nullptr;
  timeline = nullptr;
  ui = nullptr;
  ASSERT_TRUE(eng().runUntil([&] { return gone.expired(); }, 30 * 10)) << "nothing holds the mission after its unload";
  frames(2);
  EXPECT_EQ(view.get(), nullptr) << "the window's view was destroyed";
  for (const auto& figure : figures) EXPECT_EQ(figure.get(), nullptr) << "Ann and Bob went with the lesson";
  EXPECT_EQ(dubbingAudioObjects(), 0u);
  EXPECT_EQ(eng().scenes().sceneCount(), scenesBefore);
  EXPECT_FALSE(DialogueInsMgr::Instance().IsShow);
  EXPECT_EQ(listeners(heard), listenersBefore) << "no listener of the card stays on the bus";
  EXPECT_NE(music(), c.music) << "the card's music went with it";
  EXPECT_FALSE(log.containsPart("is dropped")) << "every recording reached its line";

  // As in the scene card: the speech hub's synthesis token is refused over plain HTTP, and the hub reports
  // the size of every recording on the error channel.
  std::vector<std::string> errors;
  for (const std::string& line : log.texts(core::LogLevel::Error))
    if (!line.starts_with("[OrnBaiduAip]") && !line.starts_with("sound size is ")) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(Cards, RolePlayCardOnBackend, testing::ValuesIn(kCards),
                         [](const testing::TestParamInfo<DubbedCard>& info) { return std::string(info.param.name); });

}  // namespace
