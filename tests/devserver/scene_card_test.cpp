// A scene card of the sample course played end to end against the
// development backend in this process, the way a child walks it. The child
// has won the five cards before it, so the map marks the scene card as the
// one to play; a tap on its level button opens the scene card window, and
// two seconds later the Course scene's manager builds the courseware card
// mission from the Scene row, which fetches the lesson (its url without
// ".txt") and loads its elements: the park with its screen, Ann and Bob,
// three lines voiced by audio elements, the title's text area and the
// video. The window plays its start animation and countdown and then, and
// only then, starts the mission. The card's two games (the follow read,
// then the direct read) each play the lesson from frame 0, stopping the
// clock at each of the three lines: the test presses the window's
// microphone through the UI root's touches, holds it until the HUD records
// and a second longer, and lets go. The microphone plays a WAV file, loud
// for a pass and quiet for the one fail, which the backend's evaluation
// fake scores by loudness; the window reports each score 2 s later and
// the lesson goes on. The HUD, under the window, opens nothing all along.
// The card ends in the window's win screen, whose flow stores the answers,
// uploads the score and unlocks the next card on the backend; Home leads
// back to the map, and nothing of the lesson stays behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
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
#include "courseware/elements/MediaElements.h"
#include "courseware/elements/SceneElement.h"
#include "exercises/QAndACardUI.h"
#include "exercises/RolePlayUI.h"
#include "exercises/SceneCardUI.h"
#include "exercises/SentenceFollowReadUI.h"
#include "exercises/ShortSentenceCardUI.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/WordFollowReadUI.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartMapLearnView.h"
#include "missions/cards/CoursewareReadMission.h"
#include "missions/core/CourseMgr.h"
#include "missions/modes/CoursewareGameMode.h"
#include "platform/core/Format.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIRoot.h"
#include "server/api/TokenMgr.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "server/api/catalogue/UpdateCourseScoreRequest.h"
#include "server/api/catalogue/UpdateUserNicknameRequest.h"
#include "server/version/UpdateResMgr.h"
#include "support/BusRecorder.h"
#include "support/ResultScreens.h"
#include "ui/ViewCom/UI_Map.h"
#include "ui/ViewCom/UI_SceneCard.h"
#include "ui/ViewCom/UI_gkbtn.h"
#include "world/GameScenes.h"
#include "world/Video.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "world/map/MapUI.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

namespace {

using namespace devtest;

constexpr int kGrade = 10;           // the sample course's grade
constexpr int kSceneCard = 6;        // the map's sixth card is its scene card
constexpr double kCardStart = 2.0;   // seconds from the tap to the card being handed on

class SceneCardOnBackend : public MapWalkOnBackend {
 protected:
  SceneCardOnBackend() : MapWalkOnBackend(39) {}

  void SetUp() override {
    MapWalkOnBackend::SetUp();
    if (HasFatalFailure()) return;
    RecordBusEvents(raised, {EventDefine::END_GAME});
  }
  /// The scene card window's component while the window is open, else null.
  ViewCom::UI_SceneCard* sceneCard() {
    SceneCardUI* window = modules().isOpen<SceneCardUI>() ? modules().getModule<SceneCardUI>() : nullptr;
    return window ? window->UI_SceneCard : nullptr;
  }
};

TEST_F(SceneCardOnBackend, ASceneCardIsTappedOnTheMapPlayedLineByLineThroughItsWindowWonAndUploaded) {
  signInHavingWonTheCardsBefore(kGrade, kSceneCard);
  if (HasFatalFailure()) return;
  openMapFromTheHub();
  if (HasFatalFailure()) return;
  ASSERT_GE(KnowledgeLibrary::MapNodeArr().size(), static_cast<std::size_t>(kSceneCard + 1));
  const std::shared_ptr<MapNode> card = KnowledgeLibrary::CardRef(*KnowledgeLibrary::MapNodeArr()[kSceneCard - 1]).lock();
  ASSERT_EQ(card->type, MapNodeType::Scene);
  ASSERT_TRUE(eng().runUntil(
      [&] { return StartMapLearnCmd::inst().IsLock(card) && !loadingShown() && levelButton(*card) != nullptr; },
      30 * 30));
  EXPECT_EQ(card->state, MapNodeState::Unlocked);
  EXPECT_TRUE(card->IsFirst) << "the card to play next";
  CourseMgr* manager = eng().findObjectOfType<CourseMgr>();
  ASSERT_NE(manager, nullptr);
  const int scenesBefore = eng().scenes().sceneCount();

  // --- The tap: the window opens at once, the card is handed on two seconds later.
  ASSERT_TRUE(tapped(*levelButton(*card))) << "the scene card's level button takes the child's tap";
  const double tappedAt = engine::Time::time();
  EXPECT_TRUE(modules().isOpen<SceneCardUI>());
  ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::SELECTED_CARD).empty(); }, 30 * 5));
  EXPECT_NEAR(of(EventDefine::SELECTED_CARD)[0].time - tappedAt, kCardStart, 0.1);
  EXPECT_TRUE(modules().isOpen<TopUI>());
  EXPECT_FALSE(modules().isOpen<StartMapLearnUI>());
  auto mission = std::dynamic_pointer_cast<CoursewareReadMission>(manager->cardMission);
  ASSERT_NE(mission, nullptr) << "the Scene row built the card's mission";
  EXPECT_EQ(mission->cardData.lock().get(), &dynamic_cast<MapNodeContentCourseware&>(*card->content).data);

  // --- The lesson loads: its document (no ".txt" asked for) and every element.
  ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::LOAD_CARD_SCENE_COMPLETED).empty(); }, 30 * 60));
  ASSERT_TRUE(mission->IsLoaded());
  std::vector<GameType> games;
  for (const auto& game : mission->games) games.push_back(game->game);
  EXPECT_EQ(games, (std::vector<GameType>{GameType::CoursewareFollowRead, GameType::CoursewareDirectRead}));
  CoursewareTimeline* timeline = mission->timeline();
  ASSERT_NE(timeline, nullptr);
  for (const auto& element : timeline->elements) EXPECT_EQ(element->GetState(), ElementState::Loaded) << element->id;
  auto* park = dynamic_cast<SceneElement*>(timeline->FindElementById("park"));
  ASSERT_NE(park, nullptr);
  std::vector<core::WeakRef<engine::SceneObject>> figures;
  for (const char* id : {"ann", "bob"}) {
    auto* humanoid = dynamic_cast<HumanoidElement*>(timeline->FindElementById(id));
    ASSERT_TRUE(humanoid && humanoid->GetSceneObject()) << id;
    EXPECT_NE(humanoid->GetHeadTransform(), nullptr) << id << " has a head for the bubble";
    figures.emplace_back(humanoid->GetSceneObject());
  }
  const std::vector<DialogueLineBehavior*> lines = timeline->GetBehaviors<DialogueLineBehavior>(true);
  ASSERT_EQ(lines.size(), 3u);
  for (DialogueLineBehavior* line : lines) {
    const auto* voice = dynamic_cast<const AudioElement*>(line->GetElement());
    EXPECT_TRUE(voice && voice->GetState() == ElementState::Loaded) << line->GetText() << " is voiced";
  }
  engine::Transform* wall = park->FindChild("wallScreen");
  ASSERT_NE(wall, nullptr);
  const core::WeakRef<Video> screen(wall->sceneObject().getComponent<Video>());
  ASSERT_TRUE(screen.get()) << "the park's screen got its Video";
  bool askedWithText = false, asked = false;
  for (const std::string& line : serverLines()) {
    asked = asked || line.find("/courseware/c10101 200") != std::string::npos;
    askedWithText = askedWithText || line.find("/courseware/c10101.txt") != std::string::npos;
  }
  EXPECT_TRUE(asked) << testing::PrintToString(serverLines());
  EXPECT_FALSE(askedWithText);

  // --- The window's start animation and countdown, then one start: the HUD leaves this card to the window.
  ViewCom::UI_SceneCard* ui = sceneCard();
  ASSERT_TRUE(ui && ui->c1 && ui->LuYin && ui->MicroPhoneBtn && ui->MicroPhoneBtn->ShiBie && ui->ShowText);
  double countdownAt = -1;
  ASSERT_TRUE(eng().runUntil(
      [&] {
        if (countdownAt < 0 && ui->c1->selectedIndex() == 1) countdownAt = engine::Time::time();
        return !of(EventDefine::MISSION_START).empty();
      },
      30 * 20));
  const std::vector<Raised> starts = of(EventDefine::MISSION_START);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(EventArg<bool>(starts[0].args, 0), std::optional<bool>(true));
  ASSERT_GE(countdownAt, 0) << "the countdown showed";
  EXPECT_GT(starts[0].time, countdownAt + 1) << "the mission starts when the countdown ends, not with it";
  EXPECT_EQ(ui->c1->selectedPage(), "默认");
  EXPECT_EQ(mission->life, CardMission::MaxLife);

  // --- Six lines, each held until it is spoken: three in each game. The second line of the direct read
  // fails.
  const std::set<std::pair<int, int>> fails{{2, 2}};
  struct Held {
    int game = 0;
    DialogueLineBehavior* line = nullptr;
    int frame = -1;             // where the clock stood at the hand-over
    int frameAtScore = -1;      // and when the score reached the mission
    bool bubbleAtHead = false;  // the bubble over the talker's head at the hand-over
  };
  std::vector<Held> held;
  std::vector<float> scores;
  std::set<std::string> hudWindows;
  std::string textArea, onScreen;
  std::vector<std::string> takers;
  bool pressing = false, awaitingScore = false;
  RecordingHold hold;
  std::size_t triggersSeen = 0, scoresSeen = 0;
  const bool completed = eng().runUntil(
      [&] {
        for (const std::string& name : hudWindowsOpen(ModuleType::of<SceneCardUI>())) hudWindows.insert(name);
        if (of(EventDefine::OPEN_MISSION_COMPLETED_UI).size() > 0) return true;
        ViewCom::UI_SceneCard* shown = sceneCard();
        if (!shown) return false;
        if (shown->ShowText->visible() && shown->ShowText->Content) textArea = shown->ShowText->Content->text();
        if (Video* video = screen.get(); video && !video->url.empty()) onScreen = video->url;
        auto* mode = dynamic_cast<CoursewareGameMode*>(mission->gameMode.get());
        const std::vector<Raised> triggers = of(EventDefine::TRIGGER_GAME);
        if (triggers.size() > triggersSeen) {
          triggersSeen = triggers.size();
          Held h;
          h.game = mission->gameIndex;
          h.line = EventArg<DialogueLineBehavior*>(triggers.back().args, 1).value_or(nullptr);
          h.frame = timeline->GetCurrentFrame();
          if (HumanoidElement* talker = h.line ? h.line->GetTalker() : nullptr)
            if (engine::Transform* head = talker->GetHeadTransform()) {
              const glm::vec3 expected = head->position() + glm::vec3(0.0f, CoursewareCardMission::BubbleHeight, 0.0f);
              h.bubbleAtHead = DialogueInsMgr::Instance().IsShow &&
                               glm::distance(DialogueInsMgr::Instance().m_target, expected) < 1e-4f;
            }
          held.push_back(h);
        }
        const std::vector<Raised> spoken = of(EventDefine::SPEAKED);
        if (awaitingScore) {
          if (spoken.size() == scoresSeen) return false;
          scoresSeen = spoken.size();
          scores.push_back(EventArg<float>(spoken.back().args, 0).value_or(-100));
          if (!held.empty()) held.back().frameAtScore = timeline->GetCurrentFrame();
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
        // The microphone shows for the line to say, and no evaluation is running.
        if (!mode || shown->LuYin->selectedIndex() != 1 || shown->MicroPhoneBtn->ShiBie->selectedIndex() != 0)
          return false;
        const int game = mission->gameIndex;
        int reading = 0;
        for (const Held& h : held) reading += h.game == game ? 1 : 0;
        speakInto(fails.contains({game, reading}) ? quiet : loud);
        // Readings lie seconds apart on the wall clock, which names each saved recording.
        advance(1);
        gui::UIObject* taker = gui::UIRoot::inst().touchBegin(mic);
        bool onMic = false;
        for (gui::UIObject* o = taker; o && !onMic; o = o->parent()) onMic = o == shown->MicroPhoneBtn;
        if (!onMic) takers.push_back(taker ? taker->name() : std::string("(nothing)"));
        pressing = true;
        return false;
      },
      30 * 400);
  ASSERT_TRUE(completed) << held.size() << " lines handed over, " << scores.size() << " scores";
  EXPECT_TRUE(takers.empty()) << "something else took a press on the microphone: " << takers.front();
  EXPECT_TRUE(hudWindows.empty()) << "the HUD opened " << testing::PrintToString(hudWindows);
  EXPECT_TRUE(of(EventDefine::OPEN_MISSION_FAILED_UI).empty());
  EXPECT_EQ(of(EventDefine::MISSION_START).size(), 1u) << "no second start, from the HUD or anyone";

  // Follow read holds three frames before each line's end, direct read three after its start; both take
  // the lines in order and hold the clock until the score has come.
  ASSERT_EQ(held.size(), 6u);
  for (std::size_t i = 0; i < held.size(); ++i) {
    SCOPED_TRACE(i);
    const bool follow = i < 3;
    DialogueLineBehavior* line = lines[i % 3];
    EXPECT_EQ(held[i].game, follow ? 1 : 2);
    EXPECT_EQ(held[i].line, line);
    EXPECT_EQ(held[i].frame, follow ? line->GetEndFrame() - 3 : line->GetStartFrame() + 3);
    EXPECT_EQ(held[i].frameAtScore, held[i].frame) << "the clock stood still while the line was held";
    EXPECT_TRUE(held[i].bubbleAtHead) << "the bubble over " << line->GetTalkerName() << "'s head";
  }
  ASSERT_EQ(scores.size(), 6u);
  for (std::size_t i = 0; i < scores.size(); ++i)
    EXPECT_EQ(scores[i] >= 60, i != 4) << "score " << i << ": " << scores[i];
  EXPECT_EQ(textArea, "At the Park") << "the lesson's text area reached the window";
  EXPECT_EQ(onScreen, "video/courseware/c10101.mp4") << "the lesson's video played on the park's screen";
  EXPECT_EQ(of(EventDefine::END_GAME).size(), 2u) << "one end a game";

  const std::vector<Raised> done = of(EventDefine::OPEN_MISSION_COMPLETED_UI);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(EventArg<int>(done[0].args, 0), std::optional<int>(1)) << "the card's one failed line";
  EXPECT_EQ(mission->life, CardMission::MaxLife - 1) << "the failed line cost a life";

  // --- The window's win screen; its flow stores the answers, uploads the score and unlocks the next card.
  ASSERT_TRUE(eng().runUntil([] { return result_screens::shownWin() != nullptr; }, 30 * 20));
  ASSERT_TRUE(eng().runUntil(
      [&] {
        return log.contains("OnConnectUpdateCourseProgressSuccessed ") &&
               StartMapLearnCmd::inst().GetCardScore(kSceneCard) == CardMission::MaxLife - 1 && !loadingShown();
      },
      30 * 20));
  std::vector<std::pair<int, int>> expected;
  for (int c = 1; c < kSceneCard; ++c) expected.emplace_back(c, CardMission::MaxLife);
  expected.emplace_back(kSceneCard, CardMission::MaxLife - 1);
  expected.emplace_back(kSceneCard + 1, 0);
  EXPECT_EQ(storedProgress(kGrade), expected) << "the score stored and the next card unlocked on the backend";
  EXPECT_EQ(linesStartingWith("OnConnectUpdateCourseProgressSuccessed"), 1u) << "one unlock: the HUD's flow did not run";
  EXPECT_EQ(log.count("关卡成功"), 0u) << "the HUD showed no result of its own";
  const std::string stored = engine::Settings::getString(core::format("{0}_{1}", kGrade, card->id));
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '{'), 6) << stored;
  EXPECT_NE(stored.find(R"("Result":false)"), std::string::npos) << stored;

  // --- Home: back to the map; the lesson unloads and nothing of it stays.
  ASSERT_TRUE(result_screens::pressWin(eng(), WinOrLoseChoice::Home));
  ASSERT_TRUE(eng().runUntil(
      [&] { return modules().isOpen<StartMapLearnUI>() && !manager->cardMission && !manager->IsSwitching(); },
      30 * 30));
  EXPECT_FALSE(modules().isOpen<SceneCardUI>());
  EXPECT_FALSE(modules().isOpen<TopUI>());
  EXPECT_EQ(of(EventDefine::MISSION_EXIT).size(), 1u);
  std::weak_ptr<CoursewareReadMission> gone = mission;
  mission.reset();
  timeline = nullptr;
  ASSERT_TRUE(eng().runUntil([&] { return gone.expired(); }, 30 * 10)) << "nothing holds the mission after its unload";
  frames(2);
  for (const auto& figure : figures) EXPECT_EQ(figure.get(), nullptr) << "Ann and Bob went with the lesson";
  EXPECT_EQ(screen.get(), nullptr) << "and the park";
  EXPECT_EQ(eng().scenes().sceneCount(), scenesBefore);
  EXPECT_FALSE(DialogueInsMgr::Instance().IsShow);

  // The speech hub also fetches a synthesis token, which it only asks for over HTTPS; the backend here is
  // plain HTTP and no reading needs synthesis, so the token's refusal is expected. It also reports the
  // size of every recording on the error channel.
  std::vector<std::string> errors;
  for (const std::string& line : log.texts(core::LogLevel::Error))
    if (!line.starts_with("[OrnBaiduAip]") && !line.starts_with("sound size is ")) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

}  // namespace
