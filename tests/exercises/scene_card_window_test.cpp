// The scene card window around the turns: its titles, the start animation
// and countdown that start the mission once, the lesson's text box and
// video screen, the end of the card with the child's choice (again, the
// map, the next card, revive), and that nothing of the card acts once the
// window has been destroyed.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "SceneCardFixture.h"
#include "exercises/WinOrLoseMgr.h"
#include "framework/sound/SoundMgr.h"
#include "framework/sound/SoundService.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "platform/core/Dispatcher.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Texture.h"
#include "support/ResultScreens.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "world/video/VideoMgr.h"

namespace {

using namespace scene_card_test;
using namespace std::chrono_literals;

// Adds the helpers for whole-card tests. It makes frames public because the lambdas in a case
// table reach the fixture through a SceneCardWindowTest reference, and a protected member could
// not be called that way from the generated test class.
class SceneCardWindowTest : public SceneCardFixture {
 public:
  using SceneCardFixture::frames;
  std::size_t listenersOf(const char* name) { return listeners(name); }
  // A clip can stay on the source after the music has stopped, so its name counts only while the
  // state is Play. In all other cases, including no source at all, the answer is an empty string,
  // which the tests read as silence.
  std::string music() {
    engine::AudioSource* source = SoundMgr::Instance().m_BackGroundSound;
    return source && source->clip() && SoundMgr::Instance().soundState == SoundState::Play ? source->clip()->name()
                                                                                            : "";
  }
  /// The mission's completion or failure, and the result screen it leads to.
  bool endCard(bool won) {
    // Raises the matching event and then runs up to 150 frames, 5 s, for the result screen. It
    // returns false when the screen does not come, so callers assert on it before pressing a
    // button there.
    raise(won ? EventDefine::OPEN_MISSION_COMPLETED_UI : EventDefine::OPEN_MISSION_FAILED_UI, {0});
    return eng().runUntil(
        [won] { return won ? result_screens::shownWin() != nullptr : result_screens::shownLose() != nullptr; }, 30 * 5);
  }
  /// Answers the score upload and the progress load of a reopened map.
  void answerTheMap() {
    server->reply("POST", "/api/v1/course_score", 200,
                  reply(200, R"({"id":1,"grade":10,"card":4,"total_star":3,"app_user_id":7})"));
    server->reply("GET", "/api/v1/course_progress", 200, reply(200, "[]"));
  }
};

TEST_F(SceneCardWindowTest, TheTitlesFollowTheCardTheMapSets) {
  openCard();
  EXPECT_EQ(ui()->EN->text(), "At the park");
  EXPECT_EQ(ui()->CN->text(), "在公园");
  auto zoo = ShareRecord(CoursewareData{"At the zoo", "在动物园", "courseware/c10102.txt"});
  SceneCardCmd::inst().SetEnLevelVoCmd(card, zoo);
  // The new titles are not drawn within the command itself, so one frame has to pass before the
  // texts are read.
  frames(1);
  EXPECT_EQ(ui()->EN->text(), "At the zoo") << "redrawn in the next frame";
  EXPECT_EQ(ui()->CN->text(), "在动物园");
  EXPECT_EQ(music(), "情景课堂") << "the card's music plays from the opening";
}

// Follows one start through its stages by watching c1: "默认" during the animation, index 1 during
// the countdown, "默认" again once the mission starts.
TEST_F(SceneCardWindowTest, TheLoadedSceneStartsTheAnimationThenTheCountdownThenTheMissionOnce) {
  openCard();
  raise(EventDefine::LOAD_CARD_SCENE_COMPLETED);
  EXPECT_TRUE(ui()->t0->playing());
  EXPECT_EQ(ui()->c1->selectedPage(), "默认");
  // The animation has 30 frames, 1 s, to hand over to the countdown, and the countdown 4 s to
  // start the mission. Both waits end as soon as the state is reached.
  ASSERT_TRUE(eng().runUntil([&] { return ui()->c1->selectedIndex() == 1; }, 30));
  EXPECT_TRUE(ui()->CountDown->visible()) << "the countdown's page";
  EXPECT_TRUE(ui()->CountDown->DaoJiShiDongHua->playing());
  EXPECT_TRUE(events.empty()) << "the HUD leaves the start to the window";
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 30 * 4));
  EXPECT_EQ(events, std::vector<std::string>{"missionStart True"});
  EXPECT_EQ(ui()->c1->selectedPage(), "默认");
  EXPECT_FALSE(ui()->CountDown->visible());
  // Waits three more seconds after the start, so that a second one sent by a late timer would show
  // up in the event count.
  frames(30 * 3);
  EXPECT_EQ(events.size(), 1u) << "exactly one start";
}

TEST_F(SceneCardWindowTest, TheLessonsTextBoxFitsItsTextWhereTheLessonPutsIt) {
  // Called before the window exists to show that the command copes with having no listener. The
  // box is still hidden after opening, so the early text is not kept for later.
  SceneCardCmd::inst().StartUpdateTextBounds("Hello", 40, 100, 200);   // no window yet: nothing to show
  openCard();
  ViewCom::UI_ZiMuWenBenZuJian1* box = ui()->ShowText;
  EXPECT_FALSE(box->visible());

  SceneCardCmd::inst().StartUpdateTextBounds("Look at the ducks!\nThey swim.", 40, 300, 640);
  EXPECT_TRUE(box->visible());
  EXPECT_EQ(box->x(), 300);
  EXPECT_EQ(box->y(), 640);
  gui::UITextInput* text = box->Content;
  EXPECT_EQ(text->text(), "Look at the ducks!\nThey swim.");
  EXPECT_EQ(text->fontSize(), 40);
  // The width is rounded up to a whole number, so the field is not narrower than the text it was
  // measured from.
  EXPECT_FLOAT_EQ(text->width(), std::ceil(text->textWidth()));
  // At size 40 a line is 48 high, so the two lines split by the line break give 96.
  EXPECT_FLOAT_EQ(text->height(), 2 * 48) << "two lines";
  EXPECT_GT(box->width(), text->width()) << "the bubble around the text";
  EXPECT_GT(box->height(), text->height());
  EXPECT_EQ(box->TxtBG->width(), box->width()) << "the bubble's picture stretches with it";

  // A size of 0 means no size given. The short text also makes the box want to be narrower than
  // 132, which brings the lower limit into play.
  SceneCardCmd::inst().StartUpdateTextBounds("Hi", 0, 10, 20);
  EXPECT_EQ(text->fontSize(), 40) << "a lesson without a size keeps the last";
  EXPECT_GE(box->width(), 132) << "never smaller than the bubble's corners";

  SceneCardCmd::inst().StopUpdateTextBounds();
  EXPECT_FALSE(box->visible());
}

TEST_F(SceneCardWindowTest, TheScreenShowsTheVideosPictureWhileItPlays) {
  openCard();
  VideoMgr& video = VideoMgr::Instance();
  EXPECT_EQ(ui()->IsTV->selectedIndex(), 0);
  EXPECT_FALSE(ui()->Screen->visible());
  auto picture = engine::Texture::create(16, 9);
  // The video hands over an engine texture and the screen holds a GUI texture around it, so the
  // check below compares the native member and not the two objects.
  video.onRendererPerpare.invoke(picture);
  EXPECT_EQ(ui()->IsTV->selectedIndex(), 1);
  ASSERT_NE(ui()->Screen->texture(), nullptr);
  EXPECT_EQ(ui()->Screen->texture()->native, picture);
  EXPECT_TRUE(ui()->Screen->visible());
  video.onPlayComplete.invoke();
  EXPECT_EQ(ui()->IsTV->selectedIndex(), 0);

  // The window has one handler on each of the two events, so closing it must lower the sum by two.
  // Taking the difference leaves room for handlers that belong to others.
  const std::size_t handlers = video.onRendererPerpare.aliveCount() + video.onPlayComplete.aliveCount();
  modules().close<SceneCardUI>(true);
  EXPECT_EQ(video.onRendererPerpare.aliveCount() + video.onPlayComplete.aliveCount(), handlers - 2);
}

// Each row plays a card to its end, presses one button on the result screen and then checks the
// window, the HUD, the map and the music together. Again and Revive both keep the window, but only
// Again sends an event.
TEST_F(SceneCardWindowTest, TheChildsChoiceRestartsOrLeavesForTheMapOrTheNextCardOrDoesNothing) {
  struct Case {
    const char* name;
    bool won;
    WinOrLoseChoice choice;
    std::vector<std::string> events;
    bool windowStays;
    bool hudStays;
    bool mapOpens;
    const char* music;   // what plays afterwards
    bool nextCard;
  };
  const Case cases[] = {
      {"won, again", true, WinOrLoseChoice::Again, {"missionStart False"}, true, true, false, "情景课堂", false},
      {"won, home", true, WinOrLoseChoice::Home, {"missionExit"}, false, false, true, "", false},
      {"won, next card", true, WinOrLoseChoice::Next, {"missionExit"}, false, false, true, "English_World", true},
      {"lost, again", false, WinOrLoseChoice::Again, {"missionStart False"}, true, true, false, "情景课堂", false},
      {"lost, home", false, WinOrLoseChoice::Home, {"missionExit"}, false, false, true, "", false},
      {"lost, revive: nothing here", false, WinOrLoseChoice::Revive, {}, true, true, false, "情景课堂", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartCard();
    // The replies have to be in place before a choice is pressed, because leaving for the map can
    // ask for them straight away.
    answerTheMap();
    openCard();
    // Gives the card one attempt to store. A win empties the list and a loss keeps it, so the
    // later check on iseDatas would mean nothing with an empty list.
    TopCmd::inst().AddIseData(true, 90, "I like the park.", std::string("recording/1.wav"), "");
    ASSERT_TRUE(endCard(c.won));
    ASSERT_TRUE(c.won ? result_screens::pressWin(eng(), c.choice) : result_screens::pressLose(eng(), c.choice));
    // Five frames are about 0.17 s, enough to get past the delay with which the map opens.
    frames(5);   // past the map's 0.1 s when it opens
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(modules().isOpen<SceneCardUI>(), c.windowStays);
    // A closed window could still be held by the module manager, so its absence there is checked
    // apart from isOpen.
    EXPECT_EQ(modules().getModule<SceneCardUI>() != nullptr, c.windowStays) << "left with destruction";
    EXPECT_EQ(modules().isOpen<TopUI>(), c.hudStays);
    EXPECT_EQ(modules().isOpen<StartMapLearnUI>(), c.mapOpens);
    EXPECT_EQ(music(), c.music);
    EXPECT_EQ(StartMapLearnCmd::inst().model()->IsPlayAni, c.nextCard) << "the map goes on to the next card";
    EXPECT_EQ(model().iseDatas.empty(), c.won) << "a win stores the card's attempts";
    // CurMapNode does not own its node and has to be locked to compare it. After a win it points
    // at this card; after a loss it must not.
    EXPECT_EQ(StartMapLearnCmd::inst().model()->CurMapNode.lock() == card, c.won) << "a win unlocks after it";
    EXPECT_EQ(result_screens::shownWin(), nullptr);
    EXPECT_EQ(result_screens::shownLose(), nullptr);
    if (c.windowStays && c.choice == WinOrLoseChoice::Again) {
      EXPECT_EQ(ui()->EN->text(), "At the park") << "the titles again";
    }
  }
}

// Each row stops the card at a different point of waiting, such as an animation, a server reply or
// a delay, and then destroys the window. Whatever was pending must end without an event, a stored
// attempt, a result screen or a sound.
TEST_F(SceneCardWindowTest, NothingOfTheCardActsOnceTheWindowIsDestroyed) {
  server->reply("POST", kIsePath, 200, sentenceReply("I like the park", "82"));
  struct Case {
    const char* name;
    std::function<void(SceneCardWindowTest&)> leaveAfter;   // what runs before the window goes
  };
  const Case cases[] = {
      {"the start animation", [](SceneCardWindowTest& t) { t.raise(EventDefine::LOAD_CARD_SCENE_COMPLETED); }},
      {"the countdown",
       [](SceneCardWindowTest& t) {
         t.raise(EventDefine::LOAD_CARD_SCENE_COMPLETED);
         // Lets the start animation run out, so that the window is closed during the countdown and
         // not during the animation as in the row before.
         t.frames(25);
       }},
      {"the awaited evaluation",
       [](SceneCardWindowTest& t) {
         t.announce(GameType::CoursewareDirectRead, t.line.get());
         t.say(0.1);
       }},
      {"the report's 2 s",
       [](SceneCardWindowTest& t) {
         t.announce(GameType::CoursewareDirectRead, t.line.get());
         IseResponse right;
         right.Result = true;
         right.Score = 80;
         t.sceneView()->OnAnswer(right);
       }},
      {"the wrong page's 1 s",
       [](SceneCardWindowTest& t) {
         t.announce(GameType::CoursewareFollowRead, t.line.get());
         t.ui()->MicroPhoneBtn->ShiBie->setSelectedIndex(0);
         IseResponse wrong;
         wrong.Score = 30;
         t.sceneView()->OnAnswer(wrong);
         // 62 frames are just over 2 s: the report has gone out and the 1 s until the page reset
         // is running. The event is cleared because that report was due.
         t.frames(62);
         t.events.clear();
       }},
      {"the coins into diamonds", [](SceneCardWindowTest& t) { t.raise(EventDefine::OPEN_MISSION_COMPLETED_UI, {0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartCard();
    server->reply("POST", kIsePath, 200, sentenceReply("I like the park", "82"));
    UserInfo::myUserData()->gold = 600;   // enough for a diamond: the effect takes its time
    openCard();
    c.leaveAfter(*this);
    // Events and attempts made before the close are legitimate, since OnAnswer stores its attempt
    // at once. Clearing them here means that whatever is found at the end came after the window
    // went.
    events.clear();
    model().iseDatas.clear();   // what was stored before the window went
    // The pointer is read again after the close, so the view object has to outlive its window at
    // least until IsDestroyed has been asked.
    SceneCardView* view = sceneView();
    ASSERT_NE(view, nullptr);
    modules().close<SceneCardUI>(true);
    EXPECT_TRUE(view->IsDestroyed());
    // Background work is allowed to finish first, so that an evaluation still on its way really
    // returns to a destroyed window. The 8 s of frames after it outlast the countdown and the 2 s
    // and 1 s delays.
    ASSERT_TRUE(eng().runUntil([] { return core::Dispatcher::main().outstandingWork() == 0; }, 100000, 20s));
    frames(30 * 8);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(model().iseDatas.empty()) << "no attempt stored";
    EXPECT_EQ(result_screens::shownWin(), nullptr);
    EXPECT_EQ(result_screens::shownLose(), nullptr);
    engine::AudioSource* voice = SoundService::Instance().m_audioSource.get();
    // No audio source at all also counts as silence here.
    EXPECT_FALSE(voice && voice->isPlaying()) << "no recording played back";
  }
}

TEST_F(SceneCardWindowTest, DestroyingTheViewRemovesItsListenersHidesTheBubbleAndStopsTheMusic) {
  const char* heard[] = {EventDefine::LOAD_CARD_SCENE_COMPLETED, EventDefine::TRIGGER_GAME,
                         EventDefine::OPEN_MISSION_COMPLETED_UI, EventDefine::OPEN_MISSION_FAILED_UI};
  // Opened before counting so that the HUD's own listeners are part of the starting numbers.
  // Otherwise the increase of one per event could not be put down to the card's view.
  modules().open<TopUI>();   // the HUD hears them too
  std::vector<std::size_t> before;
  for (const char* name : heard) before.push_back(listenersOf(name));
  openCard();
  for (std::size_t i = 0; i < std::size(heard); ++i) EXPECT_EQ(listenersOf(heard[i]), before[i] + 1) << heard[i];
  // The bubble is shown by hand and confirmed, so that finding it hidden after the close proves
  // that the view's destruction hid it.
  DialogueInsMgr::Instance().Show({0.0f, 1.0f, 0.0f}, "我喜欢公园。", "I like the park.");
  ASSERT_TRUE(DialogueInsMgr::Instance().IsShow);

  modules().close<SceneCardUI>(true);
  // Back to the exact starting counts: the view took away its own listener for each event and left
  // the HUD's in place.
  for (std::size_t i = 0; i < std::size(heard); ++i) EXPECT_EQ(listenersOf(heard[i]), before[i]) << heard[i];
  EXPECT_FALSE(DialogueInsMgr::Instance().IsShow);
  EXPECT_EQ(music(), "");
}

}  // namespace
