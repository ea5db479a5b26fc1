// The HUD's command: the stored answers of a card, byte for byte and under
// its key; the card setters; coins into diamonds; the currency upload and
// every way its reply can go; paying coins with and without the HUD; the
// lives reaching the game commands; the view operations with the HUD open
// and closed.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "HomeHubFixture.h"
#include "content/ContentRef.h"
#include "content/CoursewareData.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/WordCardTopicCmd.h"
#include "framework/module/StandInCalls.h"
#include "framework/proxy/ProxyManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "hud/top/TopView.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Settings.h"
#include "ui/ViewCom/UI_FenShuRongQi.h"
#include "world/map/MapCmd.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

namespace {

using namespace home_hub_test;
using namespace std::chrono_literals;
using Reply = LoopbackServer::Reply;

// Serves both as the address the server is told to answer and as the filter that picks the uploads
// out of its requests.
constexpr const char* kDiamondPath = "/api/v1/user/diamond_gold";

// Builds a node with nothing but its id set. The command's model keeps only a reference that must
// be locked, so the caller has to hold the returned pointer for as long as the card should count
// as present.
std::shared_ptr<MapNode> card(int id) {
  MapNode node;
  node.id = id;
  return std::make_shared<MapNode>(std::move(node));
}

/// The reply of the currency upload: its code and the account's new totals.
std::string totals(int code, int gold, int diamond) {
  // The code goes into the body and is separate from the HTTP status: Reply(200, totals(500, 99,
  // 99)) arrives as a successful response that carries an error.
  return reply(code, R"({"gold":)" + std::to_string(gold) + R"(,"diamond":)" + std::to_string(diamond) + "}");
}

class TopCmdTest : public HomeHubFixture {
 protected:
  TopCmd& cmd() { return TopCmd::inst(); }
  TopModel& model() { return *cmd().model(); }

  /// Opens the HUD window and gives its view.
  TopView* openHud() {
    // The view is fetched through the command, so a test gets the same one the command works on.
    // It is null if the command has no such view, hence the assertions in the callers.
    modules().open<TopUI>();
    return cmd().getSource<TopView>();
  }
  // Reads the proxy's pending flag. Tests that expect it to be false run a frame before the call
  // they check, so that a request left by earlier calls does not count.
  bool redrawRequested() { return ProxyManager::Instance().find("TopProxy")->isUpdate; }

  /// The upload requests the server received, in order.
  std::vector<LoopbackServer::Request> uploads() {
    // Copies the requests received so far, so a test must call this again to see later ones. Only
    // the path is compared; the method is checked where it matters.
    std::vector<LoopbackServer::Request> found;
    for (auto& r : server->requests())
      if (r.path == kDiamondPath) found.push_back(r);
    return found;
  }

  // Held by the fixture so that the command's reference to it stays valid for the whole test.
  const std::shared_ptr<MapNode> card7 = card(7);
};

// ---- stored answers --------------------------------------------------------

TEST_F(TopCmdTest, AnswersAreStoredByteForByteUnderTheGradeAndCard) {
  // record runs between SetWord and SaveData, and stored is the exact text that must then be found
  // in the settings, including field order and the lack of spaces.
  struct Case {
    const char* name;
    std::function<void(TopCmd&)> record;
    const char* stored;
  };
  auto clip = engine::AudioClip::create("recording/240102-030405-007.wav", 160, 1, 16000);
  const Case cases[] = {
      {"a cancelled word answer",
       [](TopCmd& c) { c.AddIseData(false, -1, "", std::any(), ""); },
       R"([{"Result":false,"Score":-1,"RefTxt":null,"Url":null,"SourceUrl":""}])"},
      {"scores are cut toward zero, answers kept in order",
       [](TopCmd& c) {
         // The two scores tell cutting apart from rounding: 80.9 becomes 80, not 81, and -0.9
         // becomes 0, where rounding down would give -1.
         c.AddIseData(true, 80.9f, "apple", std::string("Ise/a.wav"), "audio/apple.mp3");
         c.AddIseData(false, -0.9f, "pear", std::string("Ise/b.wav"), "");
       },
       R"([{"Result":true,"Score":80,"RefTxt":"apple","Url":"Ise/a.wav","SourceUrl":"audio/apple.mp3"},)"
       R"({"Result":false,"Score":0,"RefTxt":"pear","Url":"Ise/b.wav","SourceUrl":""}])"},
      {"Url from a clip is its name",
       [clip](TopCmd& c) { c.AddIseData(true, 90, "dog", clip, ""); },
       R"([{"Result":true,"Score":90,"RefTxt":"dog","Url":"recording/240102-030405-007.wav","SourceUrl":""}])"},
      {"Url from a text, also a literal one",
       [](TopCmd& c) {
         c.AddIseData(true, 70, "cat", std::string("Ise/1.wav"), "");
         // A literal placed in std::any is held as const char*, not as std::string, so it has to
         // be recognised as a type of its own.
         c.AddIseData(true, 71, "cat", "Ise/2.wav", "");
       },
       R"([{"Result":true,"Score":70,"RefTxt":"cat","Url":"Ise/1.wav","SourceUrl":""},)"
       R"({"Result":true,"Score":71,"RefTxt":"cat","Url":"Ise/2.wav","SourceUrl":""}])"},
      {"an empty text, an empty clip and another kind leave Url null",
       [](TopCmd& c) {
         c.AddIseData(true, 1, "a", std::string(), "");
         // Here the any does hold a value of a known type, but the clip pointer in it is null, so
         // there is no name to take.
         c.AddIseData(true, 2, "b", std::shared_ptr<engine::AudioClip>(), "");
         c.AddIseData(true, 3, "c", 42, "");
       },
       R"([{"Result":true,"Score":1,"RefTxt":"a","Url":null,"SourceUrl":""},)"
       R"({"Result":true,"Score":2,"RefTxt":"b","Url":null,"SourceUrl":""},)"
       R"({"Result":true,"Score":3,"RefTxt":"c","Url":null,"SourceUrl":""}])"},
      {"marked-up and Chinese texts are written as they are, quotes escaped",
       [](TopCmd& c) { c.AddIseData(true, 88, R"(I like [color=#FF3300]"苹果"[/color] )", std::any(), "audio/s.mp3"); },
       R"([{"Result":true,"Score":88,"RefTxt":"I like [color=#FF3300]\"苹果\"[/color] ","Url":null,)"
       R"("SourceUrl":"audio/s.mp3"}])"},
      {"a won run without answers replaces the earlier ones with []", [](TopCmd&) {}, "[]"},
  };
  // The grade is the first half of the storage key and the card's id the second: grade 31 and card
  // 7 give "31_7".
  MapCmd::inst().SetSelectGradeID(31);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts an old answer under the key so that every case has to overwrite it. This matters most
    // for the last case, which records nothing and must still end with "[]".
    engine::Settings::setString("31_7", R"([{"Result":true,"Score":99}])");
    // Makes card 7 the card the answers are saved under and empties the list, so nothing carries
    // over from the previous case.
    cmd().SetWord({}, card7);
    c.record(cmd());
    cmd().SaveData();
    EXPECT_EQ(engine::Settings::getString("31_7"), c.stored);
    EXPECT_TRUE(model().iseDatas.empty()) << "the list is cleared once stored";
  }
  EXPECT_FALSE(engine::Settings::hasKey("10_7")) << "only the current grade's key";
  // The log line has one place for a clip and one for a text, and the kind that was not passed
  // stays blank.
  EXPECT_TRUE(log.contains("audioClip:recording/240102-030405-007.wav  url:"));
  EXPECT_TRUE(log.contains("audioClip:  url:Ise/1.wav"));
}

TEST_F(TopCmdTest, EachCardSetterEmptiesTheAnswersAndKeepsTheOtherContent) {
  struct Case {
    const char* name;
    std::function<void(TopCmd&, ContentRef<MapNode>)> set;
  };
  // The locals own the records, so the model's references can still be locked at the end. The
  // checks compare pointers, which is why old and new records may have equal content.
  auto word = ShareRecord(WordData{});
  auto phrase = ShareRecord(PhraseData{});
  auto course = ShareRecord(CoursewareData{});
  auto newWord = ShareRecord(WordData{});
  auto newPhrase = ShareRecord(PhraseData{});
  auto newCourse = ShareRecord(CoursewareData{});
  const Case cases[] = {
      {"SetWord", [&](TopCmd& c, ContentRef<MapNode> n) { c.SetWord(newWord, n); }},
      {"SetSentence", [&](TopCmd& c, ContentRef<MapNode> n) { c.SetSentence(newPhrase, n); }},
      {"SetCourse", [&](TopCmd& c, ContentRef<MapNode> n) { c.SetCourse(newCourse, n); }},
  };
  auto card8 = card(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every pass starts from the old word, phrase and course on card 7 with one answer recorded,
    // so each setter is measured against the same state.
    cmd().SetWord(word, card7);
    cmd().SetSentence(phrase, card7);
    cmd().SetCourse(course, card7);
    cmd().AddIseData(true, 50, "x", std::any(), "");
    // Lets the redraw requested by the calls above be used up; otherwise the last check could not
    // tell whether the setter had asked for one.
    frames(1);
    c.set(cmd(), card8);
    EXPECT_TRUE(model().iseDatas.empty());
    EXPECT_EQ(model().CurrentCard.lock(), card8);
    const std::string name = c.name;
    // Only the record belonging to the setter may change. After SetWord, for example, the word is
    // newWord while phrase and course are still the old ones.
    EXPECT_EQ(model().CurrentWord.lock(), name == "SetWord" ? newWord : word);
    EXPECT_EQ(model().CurrentSentence.lock(), name == "SetSentence" ? newPhrase : phrase);
    EXPECT_EQ(model().CurrentCourse.lock(), name == "SetCourse" ? newCourse : course);
    EXPECT_FALSE(redrawRequested());
  }
}

TEST_F(TopCmdTest, AnswersOfACardWhoseMapWasReplacedAreDroppedUnstored) {
  MapCmd::inst().SetSelectGradeID(31);
  auto gone = card(9);
  cmd().SetWord({}, gone);
  cmd().AddIseData(true, 50, "x", std::any(), "");
  // Drops the last owner of card 9, so the reference in the model can no longer be locked and
  // there is no id to build the key "31_9" from. SaveData must still empty the list, or the
  // answers would end up with the next card.
  gone.reset();
  cmd().SaveData();
  EXPECT_FALSE(engine::Settings::hasKey("31_9"));
  EXPECT_TRUE(model().iseDatas.empty());
}

// ---- coins into diamonds ----------------------------------------------------

TEST_F(TopCmdTest, WholeBatchesOfCoinsBecomeDiamondsLocally) {
  struct Case {
    int gold;
    int made;
    int goldLeft;
  };
  // A batch is 500 coins and the rest stays: 1499 coins make 2 diamonds, leave 499, and bring the
  // account from 3 diamonds to 5. The pair 499 and 500 pins the border.
  const Case cases[] = {{499, 0, 499}, {500, 1, 0}, {1000, 2, 0}, {1499, 2, 499}};
  logInLocally();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    UserInfo::myUserData()->gold = c.gold;
    UserInfo::myUserData()->diamond = 3;
    frames(1);
    EXPECT_EQ(cmd().IsCoinFull(), c.made);
    EXPECT_EQ(UserInfo::myUserData()->gold, c.goldLeft);
    EXPECT_EQ(UserInfo::myUserData()->diamond, 3 + c.made);
    EXPECT_FALSE(redrawRequested());
  }
  // Gives an upload time to reach the server, since a count taken at once would be zero either
  // way.
  frames(5);
  EXPECT_EQ(server->requestCount(kDiamondPath), 0u) << "the effect uploads, not the conversion";
  // Empties the shared account pointer itself, so the conversion has to cope with having no
  // account at all.
  UserInfo::myUserData().reset();
  EXPECT_EQ(cmd().IsCoinFull(), 0) << "no child logged in";
}

// ---- the currency upload ------------------------------------------------------

TEST_F(TopCmdTest, EachReplyToAnUploadSetsTheTotalsOrTellsTheChild) {
  // One row is one reply and all its effects: the log line to wait for, the account, the toasts,
  // and whether the view is updated.
  struct Case {
    const char* name;
    Reply reply;
    const char* logged;              // the line written when the reply is handled
    int gold, diamond;               // the account afterwards
    std::vector<std::string> toasts;
    bool redraws;
  };
  const Case cases[] = {
      {"code 200 takes the server's totals", Reply(200, totals(200, 17, 9)), "播放音效Effects/pt4，音量为1", 17, 9, {}, true},
      {"another code keeps them", Reply(200, totals(500, 99, 99)),
       "[ConnectSuccessed] UpdateUserGoldDiamond Unknown Error, Code 500", 12, 3, {"提交钻石失败 500"}, false},
      {"a refused upload keeps them", Reply(503),
       "[ConnectFailed] UpdateUserGoldDiamond code 503 msg Service Unavailable", 12, 3, {"提交钻石失败 503"}, false},
      {"a lost upload keeps them and is not sent again", Reply::dropped(),
       "[ConnectFailed] UpdateUserGoldDiamond code 0 msg response is null", 12, 3, {"无法访问网络,请检查网络连接"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The checks below expect exact toasts and exactly one upload and search the log for a text,
    // so nothing of an earlier case may remain.
    restartEngine();
    logInLocally();
    TopView* view = openHud();
    ASSERT_NE(view, nullptr);
    frames(1);
    // The second reply is there for a resend to take. None may come, which the request count at
    // the end of the pass confirms.
    server->replySequence("PUT", kDiamondPath, {c.reply, Reply(200, totals(200, 1000, 1000))});
    const int updatesBefore = view->updates;

    // Diamonds come first, then coins, matching the body {"diamond":2,"gold":5}. The call itself
    // does not add to the account: after a failed upload it still holds 12 gold and 3 diamonds.
    cmd().SetMoney(2, 5);
    EXPECT_EQ(cmd().m_diamond, 2);
    EXPECT_EQ(cmd().m_coin, 5);
    ASSERT_TRUE(eng().runUntil([&] { return log.contains(c.logged); })) << c.logged;
    // The log line is written while the reply is handled; a redraw it asks for reaches the view
    // with a later frame.
    frames(1);
    EXPECT_EQ(UserInfo::myUserData()->gold, c.gold);
    EXPECT_EQ(UserInfo::myUserData()->diamond, c.diamond);
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_EQ(view->updates > updatesBefore, c.redraws);

    // With 30 frames to the second this is ten seconds of game time.
    frames(30 * 10);   // far past the request's retry delay
    auto sent = uploads();
    ASSERT_EQ(sent.size(), 1u) << "one request per call, never resent";
    EXPECT_EQ(sent[0].method, "PUT");
    EXPECT_EQ(sent[0].body, R"({"diamond":2,"gold":5})");
  }
}

TEST_F(TopCmdTest, TwoUploadsInOneFrameGoOneAfterTheOtherAndTheLastReplyWins) {
  logInLocally();
  // The first reply is held back 300 ms and the second is not. If both requests went out together,
  // the second reply would arrive first and the diamonds would end at 3 instead of 7. Gold is 15
  // in both, so the diamonds tell the replies apart.
  server->replySequence("PUT", kDiamondPath,
                        {Reply(200, totals(200, 15, 3), {}, 300ms), Reply(200, totals(200, 15, 7))});
  cmd().SetMoney(0, 3);
  cmd().SetMoney(4, 0);
  ASSERT_TRUE(server->waitForRequests(1, 5s));
  // The second waits for the first's reply: the server sees one request while the first is unanswered.
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->gold == 15; }));
  auto sent = uploads();
  // At least one, not exactly one: the second request may already have left by the time the first
  // reply is seen.
  ASSERT_GE(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"diamond":0,"gold":3})");
  EXPECT_EQ(UserInfo::myUserData()->diamond, 3) << "the first reply is handled before the second is sent";

  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->diamond == 7; }));
  sent = uploads();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].body, R"({"diamond":4,"gold":0})");
  EXPECT_EQ(log.count("播放音效Effects/pt4，音量为1"), 2u);
}

TEST_F(TopCmdTest, DiamondsAreCountedUploadedAndShownUnlessThereAreNone) {
  struct Case {
    int amount;
    std::size_t uploads;
    std::vector<std::string> viewCalls;
  };
  // Zero does nothing at all, while a negative amount is treated like a positive one. The running
  // count goes 0, 3, 1 and the total of uploads 0, 1, 2.
  const Case cases[] = {{0, 0, {}}, {3, 1, {"SetDiamondUIEffect"}}, {-2, 1, {"SetDiamondUIEffect"}}};
  logInLocally();
  server->reply("PUT", kDiamondPath, 200, totals(200, 12, 3));
  TopView* view = openHud();
  ASSERT_NE(view, nullptr);
  int counted = 0;
  std::size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // The view collects its calls over the whole test, so they are cleared to compare only those
    // of this amount.
    view->calls.clear();
    cmd().SetDiamond(c.amount);
    counted += c.amount;
    sent += c.uploads;
    EXPECT_EQ(cmd().GetDiamond(), counted);
    EXPECT_EQ(view->calls, c.viewCalls);
    ASSERT_TRUE(eng().runUntil([&] { return uploads().size() == sent; }));
  }
  EXPECT_EQ(uploads().back().body, R"({"diamond":-2,"gold":0})");

  // Taking diamonds away is this device's business only.
  ASSERT_TRUE(eng().runUntil([&] { return log.count("播放音效Effects/pt4，音量为1") == 2; }));
  // Both replies must have been handled first, because a late one would set the account back to 3
  // diamonds. From there 3 - 2 leaves 1.
  cmd().DecreaseDiamond(2);
  EXPECT_EQ(UserInfo::myUserData()->diamond, 1);
  EXPECT_TRUE(redrawRequested());
  // Time for an upload to show up if one had been started; the count must stay at the two from
  // SetDiamond.
  frames(5);
  EXPECT_EQ(uploads().size(), 2u);
}

// ---- paying coins ---------------------------------------------------------------

TEST_F(TopCmdTest, PayingCoinsCountsUploadsAndFliesOneCoinEachCallingBackOnce) {
  struct Case {
    int num;
    int callbacks;
  };
  const Case cases[] = {{0, 0}, {3, 1}};
  logInLocally();
  server->reply("PUT", kDiamondPath, 200, totals(200, 12, 3));
  std::size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    // The flying coins are children of the top layer, so the growth over this number is the number
    // of coins in the air.
    const std::size_t layerBefore = UIManager::Instance().top->children().size();
    const std::size_t played = log.count("播放音效Effects/cjb，音量为1");
    const int coins = cmd().GetCoin();
    int called = 0;
    // A value the callback cannot produce with three coins, so an unset variable is not mistaken
    // for a result.
    std::size_t leftInFlight = 99;
    // The callback captures locals of this pass by reference. The flights must therefore end
    // before the pass does, which the 31 frames below ensure.
    cmd().AddCoin(glm::vec2(100, 500), glm::vec2(300, 40), c.num, [&] {
      ++called;
      leftInFlight = UIManager::Instance().top->children().size() - layerBefore;
    });
    // The coins count as soon as AddCoin returns, without waiting for a landing or for the server.
    EXPECT_EQ(cmd().GetCoin(), coins + c.num);
    EXPECT_EQ(log.count("播放音效Effects/cjb，音量为1"), played + 1) << "played for no coin too";
    EXPECT_EQ(UIManager::Instance().top->children().size() - layerBefore, static_cast<std::size_t>(c.num));
    EXPECT_EQ(called, 0);

    frames(31);   // every flight takes at most 29 frames
    EXPECT_EQ(called, c.callbacks);
    if (c.num > 0) {
      // The callback belongs to the first landing and not to the last: with three coins, two are
      // still on the layer when it runs.
      EXPECT_EQ(leftInFlight, static_cast<std::size_t>(c.num - 1)) << "called when the first landed";
    }
    EXPECT_EQ(UIManager::Instance().top->children().size(), layerBefore);
    // Paying zero coins uploads as well, with {"diamond":0,"gold":0}, unlike SetDiamond, which
    // sends nothing for zero.
    ++sent;
    ASSERT_TRUE(eng().runUntil([&] { return uploads().size() == sent; }));
    EXPECT_EQ(uploads().back().body, R"({"diamond":0,"gold":)" + std::to_string(c.num) + "}");
  }
}

TEST_F(TopCmdTest, WithTheHudClosedNoCoinFliesAndTheCallerHearsInTheNextFrame) {
  logInLocally();
  server->reply("PUT", kDiamondPath, 200, totals(200, 15, 3));
  // Without a view there are no icons to ask, and both positions fall back to zero.
  EXPECT_EQ(cmd().GetCoinPos(), glm::vec2(0.0f));
  EXPECT_EQ(cmd().GetDiamondPos(), glm::vec2(0.0f));

  const std::size_t layerBefore = UIManager::Instance().top->children().size();
  int called = 0;
  // This overload takes a 3D start and no target. With the HUD closed it puts nothing on the
  // layer, but the caller's callback must still come, or a caller waiting for it would hang.
  cmd().AddCoin(glm::vec3(0, 2, 5), 3, [&] { ++called; });
  EXPECT_EQ(called, 0) << "never inside the call";
  EXPECT_EQ(UIManager::Instance().top->children().size(), layerBefore);
  frames(1);
  EXPECT_EQ(called, 1);
  // Longer than any flight, so a second call from a coin that flew after all would show up here.
  frames(40);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(cmd().GetCoin(), 3) << "still paid";
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->gold == 15; }));
}

TEST_F(TopCmdTest, WithTheHudOpenTheCountersAreTheFlightsTargets) {
  TopView* view = openHud();
  ASSERT_NE(view, nullptr);
  gui::UIObject* coinIcon = view->GetCoinUI();
  gui::UIObject* diamondIcon = view->GetDaimondUI();
  ASSERT_NE(coinIcon, nullptr);
  ASSERT_NE(diamondIcon, nullptr);
  // The targets are the icons' own x and y, so moving a counter in the layout moves the end of the
  // flights with it.
  EXPECT_EQ(cmd().GetCoinPos(), glm::vec2(coinIcon->x(), coinIcon->y()));
  EXPECT_EQ(cmd().GetDiamondPos(), glm::vec2(diamondIcon->x(), diamondIcon->y()));
}

// ---- the score result ------------------------------------------------------------

TEST_F(TopCmdTest, TheScoreResultShowsTheLevelOfTheWholeScoreAndGoesAfterItsTransition) {
  struct Case {
    float score;
    glm::vec3 start;
    const char* level;
    glm::vec2 at;
  };
  // The rows sit on both sides of the level borders: 60 is NotBad and 61 Great, 80 is Great and 81
  // Perfect. Every row lands on the default place, for a zero start as well as for one that cannot
  // be turned into a UI position.
  const Case cases[] = {
      {80.9f, glm::vec3(0, 2, 5), "Great", glm::vec2(1173, 254)},   // cut to 80 first
      {81, glm::vec3(0), "Perfect", glm::vec2(1173, 254)},
      {60, glm::vec3(0), "NotBad", glm::vec2(1173, 254)},
      {61, glm::vec3(4, 2, 5), "Great", glm::vec2(1173, 254)},      // no camera: no UI position either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    cmd().ShowScoreResult(c.score, c.start);
    auto shown = onTop<ViewCom::UI_FenShuRongQi>();
    ASSERT_EQ(shown.size(), 1u);
    // The command holds the very object shown on the layer, which is what lets it replace or
    // remove the result later.
    EXPECT_EQ(shown[0], cmd().Score.get());
    EXPECT_EQ(shown[0]->Score->Num->text(), c.level);
    EXPECT_EQ(glm::vec2(shown[0]->x(), shown[0]->y()), c.at);
    // The result has to take itself off the layer, since the next row expects to find exactly one.
    ASSERT_TRUE(eng().runUntil([&] { return onTop<ViewCom::UI_FenShuRongQi>().empty(); }, 60));
  }
  EXPECT_TRUE(log.contains("score:80  text:Great"));

  // A start of its own is kept; a second result replaces the first, whose end then leaves it alone.
  cmd().ShowScoreRes(90, glm::vec2(300, 200));
  ViewCom::UI_FenShuRongQi* first = onTop<ViewCom::UI_FenShuRongQi>().at(0);
  EXPECT_EQ(glm::vec2(first->x(), first->y()), glm::vec2(300, 200));
  frames(18);   // 0.6 s
  // The start is zero again, meaning the default place, and the low score makes this result
  // distinguishable from the first by its text.
  cmd().ShowScoreRes(10, glm::vec2(0));
  auto shown = onTop<ViewCom::UI_FenShuRongQi>();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->Score->Num->text(), "NotBad");
  // The first result would now be 42 frames old and the second is 24. If the end of the first
  // cleared whatever Score holds, the second would vanish here; 18 frames later it reaches 42
  // itself and has to be gone.
  frames(24);   // past the first one's end, before the second's
  EXPECT_EQ(onTop<ViewCom::UI_FenShuRongQi>().size(), 1u);
  EXPECT_NE(cmd().Score.get(), nullptr);
  frames(18);
  EXPECT_TRUE(onTop<ViewCom::UI_FenShuRongQi>().empty());
}

// ---- lives and the view ------------------------------------------------------------

TEST_F(TopCmdTest, LivesReachTheSixGameCommandsInOrderAndAreKeptWithARedraw) {
  // The fraction in 2.7 shows that every receiver keeps the value uncut, while GetLife returns a
  // whole number.
  cmd().SetDecreaseLife(2.7f, 10);
  // The overlays, the short-sentence card and the word card topic keep the lives in their models; the
  // exercise stand-in records the call.
  for (SpeechOverlayModel* overlay : std::initializer_list<SpeechOverlayModel*>{
           ShootMonsterCmd::inst().model(), ParachuteCmd::inst().model(), RailingCmd::inst().model()}) {
    // The three overlays have different model types, read here through their common base; the list
    // therefore names its element type, which could not be deduced.
    EXPECT_FLOAT_EQ(overlay->CurrentLife, 2.7f);
    EXPECT_FLOAT_EQ(overlay->TotalLife, 10);
  }
  EXPECT_FLOAT_EQ(ShortSentenceCardCmd::inst().model()->CurrentLife, 2.7f);
  EXPECT_FLOAT_EQ(ShortSentenceCardCmd::inst().model()->TotalLife, 10);
  EXPECT_FLOAT_EQ(WordCardTopicCmd::inst().model()->CurrentLife, 2.7f);
  EXPECT_FLOAT_EQ(WordCardTopicCmd::inst().model()->TotalLife, 10);
  EXPECT_FLOAT_EQ(QAndACardCmd::inst().model()->CurrentLife, 2.7f);
  EXPECT_FLOAT_EQ(QAndACardCmd::inst().model()->TotalLife, 10);
  EXPECT_FLOAT_EQ(model().CurrentLife, 2.7f);
  EXPECT_FLOAT_EQ(model().TotalLife, 10);
  EXPECT_EQ(cmd().GetLife(), 2) << "cut toward zero";
  EXPECT_TRUE(redrawRequested());
  // Uses up the redraw requested by SetDecreaseLife, so that the last check can only be met by
  // SetEnmeyLife.
  frames(1);
  cmd().SetEnmeyLife(0.4f, true);
  EXPECT_FLOAT_EQ(model().EnemyLife, 0.4f);
  EXPECT_TRUE(model().IsEnemyBloodVisible);
  EXPECT_TRUE(redrawRequested());
}

TEST_F(TopCmdTest, ViewOperationsReachTheOpenHudOnly) {
  // The same calls run twice, once without and once with a view, so the two situations differ in
  // nothing else.
  auto all = [](TopCmd& c) {
    c.AddLife(1);
    c.SetLifeVisible(2);
    c.PLayBlood();
    c.StartCountDown();
    c.BackMap();
    c.SetCardTips("apple", "苹果", glm::vec3(0), true);
    c.CLoseGameUI(ModuleType{});
  };
  all(cmd());   // closed: nothing to reach, nothing fails
  TopView* view = openHud();
  ASSERT_NE(view, nullptr);
  all(cmd());
  // Each call appears exactly once, so those made while the HUD was closed were dropped and not
  // kept for the view that opened later. The last entry ends in a space because a default
  // ModuleType has no name to print.
  EXPECT_EQ(view->calls, (std::vector<std::string>{"AddLife 1", "SetLifeVisible 2", "PLayBlood", "StartCountDown",
                                                   "onBackClick", "SetCardTips apple 苹果 0 True",
                                                   "OpenUIWithCloseOtherUI "}));
}

}  // namespace
