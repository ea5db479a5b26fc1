// The word card's spelling game as a child plays it: letter keys tapped
// through the UI root's hit testing, Delete and Done on the spelling face.
// The keys carry the word's letters in one random order per window; the
// answer line aligns the typed letters to the word (plain) or colours the
// whole word (tips); the answer is compared exactly; the countdown and the
// report of a wrong answer; input waits for the word's sound; the keys'
// state follows the typing only while the window is open; the key figures
// leave with the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WordCardTopicFixture.h"
#include "content/MapNode.h"
#include "framework/tasks/TaskBase.h"
#include "framework/tasks/TaskService.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Format.h"
#include "platform/engine/Armature.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIRoot.h"
#include "ui/ViewCom/UI_JianPanAnNiu1.h"

namespace {

using namespace word_card_topic_test;

// The expected markup of the tips line, one helper per state of a place. White marks a letter
// typed right, blue a place not reached yet, red a place typed wrong. The helpers wrap the word's
// own letter and not the typed one, so a wrong "a" in the first place of "cat" is expected as
// red("c").
std::string white(const std::string& c) { return "[color=#FFFFFF]" + c + "[/color]"; }
std::string blue(const std::string& c) { return "[color=#5CAFBF]" + c + "[/color]"; }
std::string red(const std::string& c) { return "[color=#FF0033]" + c + "[/color]"; }

// Gives one string per character, spaces dropped and repeats kept, in sorted order, so that the
// shuffled keys can be compared whatever their order. "ice cream" gives a, c, c, e, e, i, m, r. It
// cuts by char, so the words must be plain ASCII.
std::vector<std::string> sortedLetters(const std::string& word) {
  std::vector<std::string> out;
  for (char c : word)
    if (c != ' ') out.emplace_back(1, c);
  std::sort(out.begin(), out.end());
  return out;
}

/// A task that holds the main queue until the test lets it go.
class HoldTask : public TaskBase {
 public:
  // Does nothing and reports no end, so the queue stays on this task until a test calls exit().
  void run() override {}
};

// Plays whole turns. play() opens the window, starts the game and waits out the sound, type() and
// the tap helpers act on the view, and endTurn() cleans up. A test that loops over several words
// must call endTurn() after each, or the next turn meets the old window, queue and scores.
class WordCardFillTest : public WordCardTopicFixture {
 protected:
  /// A word whose sound is served for `seconds` (none: its sound cannot be loaded).
  std::shared_ptr<WordData> word(const std::string& en, double seconds = 0.1) {
    // The word names its sound even when none is served, so zero seconds exercises a load that
    // fails and not a word without a sound.
    const std::string audio = "audio/" + en + ".wav";
    if (seconds > 0) serveSound(audio, seconds);
    // The model keeps its words weakly, as the content store hands them out.
    return words.emplace_back(makeWord(en, "词", "", audio));
  }

  /// The window opened and the game started as the HUD does on "triggerGame".
  void start(const std::shared_ptr<WordData>& w, bool tips = false) {
    // Card and word go to the model first, then the window opens, and the game starts last:
    // without a window an Init only stores the word and no turn begins.
    cmd().SetEnLevelVoCmd(card, w);
    ASSERT_NE(open(), nullptr);
    if (tips)
      cmd().FillBlankTips(w);
    else
      cmd().FillBlankInit(w);
  }
  /// Steps until the word's sound has played and the game takes input.
  void untilTyping() { ASSERT_TRUE(eng().runUntil([&] { return fill() && !fill()->IsFill; }, 30 * 10)); }
  void play(const std::shared_ptr<WordData>& w, bool tips = false) {
    start(w, tips);
    untilTyping();
  }
  /// The turn over as the fill-blank battle ends it, with an idle queue and no scores.
  void endTurn() {
    // The frame after the close lets the disposal finish before the queue is emptied. The scores
    // go last, so that nothing reported while closing counts for the next turn.
    closeAndDestroy();
    frames(1);
    TaskService::Instance().destory();
    scores.clear();
  }

  // The keys are children named c0, c1 and so on. The result is null when there is no such child
  // or it has another type.
  ViewCom::UI_JianPanAnNiu1* key(int i) {
    return dynamic_cast<ViewCom::UI_JianPanAnNiu1*>(topic()->getChild(core::format("c{0}", i)));
  }
  ViewCom::UI_TianKongKamc* face() { return topic()->FillCard->Card; }
  std::string line() { return face()->Answer->text(); }

  /// The titles of the shown keys, in key order.
  std::vector<std::string> shownTitles() {
    std::vector<std::string> out;
    for (int i = 0; i < WordCardFillTopic::KeyCount; ++i)
      if (key(i)->visible()) out.push_back(key(i)->title());
    return out;
  }
  /// Taps the first shown, enabled key titled `letter`; its index, or -1 when the tap reached none.
  int tap(const std::string& letter) {
    // A used key is not touchable and is passed over, so asking for "p" twice in "apple" takes the
    // two p keys one after the other. The tap counts only if hit testing lands on that very key;
    // if something else takes it, the result is -1.
    for (int i = 0; i < WordCardFillTopic::KeyCount; ++i) {
      ViewCom::UI_JianPanAnNiu1* k = key(i);
      if (k->visible() && k->touchable() && k->title() == letter)
        return gui::UIRoot::inst().tapObject(*k) == k ? i : -1;
    }
    return -1;
  }
  void type(const std::vector<std::string>& letters) {
    for (const std::string& l : letters) ASSERT_GE(tap(l), 0) << "no key takes " << l;
  }
  // The result of the tap is dropped on purpose, because tests also tap Done when it is disabled
  // and then check that nothing happened.
  void tapDone() { gui::UIRoot::inst().tapObject(*face()->Done); }
  void tapDelete() { gui::UIRoot::inst().tapObject(*face()->Delete); }
  void untilReported(int seconds = 5) {
    // The limit counts frames, thirty to a second, so the default of five seconds is 150 frames.
    ASSERT_TRUE(eng().runUntil([&] { return !scores.empty(); }, 30 * seconds));
  }

  // Held by the fixture because the model refers to its current card weakly.
  std::shared_ptr<MapNode> card = std::make_shared<MapNode>();
  // Grows with each call of word() and is not emptied by endTurn(), so a word stays alive through
  // the turn that uses it.
  std::vector<std::shared_ptr<WordData>> words;
};

TEST_F(WordCardFillTest, TheKeysCarryTheWordsLettersWithoutItsSpaces) {
  struct Case {
    const char* en;
    std::size_t keys;
  };
  // A word has one key per letter up to seventeen. "ice cream" has nine characters and one space,
  // hence eight keys.
  const Case cases[] = {
      {"apple", 5},
      {"ice cream", 8},
      {"Apple", 5},                 // the capital is a key of its own
      {"abcdefghijklmnopqr", 17},   // 18 letters: one can never be typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.en);
    play(word(c.en));
    const std::vector<std::string> titles = shownTitles();
    ASSERT_EQ(titles.size(), c.keys);
    // A copy, since it is sorted below and the game's own order must stay as it is. For the
    // 18-letter word it holds one letter more than there are keys, so just the first 17 are
    // compared with the titles.
    std::vector<std::string> letters = fill()->Letters;
    EXPECT_EQ(titles, std::vector<std::string>(letters.begin(), letters.begin() + static_cast<long>(c.keys)))
        << "key i carries letter i";
    std::sort(letters.begin(), letters.end());
    // Sorting both sides makes the check independent of the shuffle, and it still covers the
    // letter that got no key.
    EXPECT_EQ(letters, sortedLetters(c.en)) << "every letter once, no space";
    for (int i = 0; i < WordCardFillTopic::KeyCount; ++i) {
      SCOPED_TRACE(i);
      const bool shown = static_cast<std::size_t>(i) < c.keys;
      EXPECT_EQ(key(i)->visible(), shown);
      if (!shown) continue;
      EXPECT_TRUE(key(i)->touchable());
      EXPECT_FALSE(key(i)->grayed());
      EXPECT_EQ(key(i)->popStyle->selectedPage(), "正常");
    }
    endTurn();
  }
}

TEST_F(WordCardFillTest, EitherPOfAppleGivesP) {
  // Taps the two p keys in both orders. They are tapped by index, because tap("p") would start
  // with the lower one in both rounds.
  for (int firstP : {0, 1}) {
    SCOPED_TRACE(firstP);
    play(word("apple"));
    std::vector<int> pKeys;
    for (int i = 0; i < 5; ++i)
      if (key(i)->title() == "p") pKeys.push_back(i);
    // Guards the two index accesses below as well as checking the repeat.
    ASSERT_EQ(pKeys.size(), 2u);
    type({"a"});
    gui::UIRoot::inst().tapObject(*key(pKeys[firstP]));
    EXPECT_EQ(line(), "ap___");
    gui::UIRoot::inst().tapObject(*key(pKeys[1 - firstP]));
    type({"l", "e"});
    EXPECT_EQ(line(), "apple");
    tapDone();
    untilReported();
    EXPECT_EQ(scores, std::vector<float>{100});
    endTurn();
  }
}

TEST_F(WordCardFillTest, TheAnswerLineAlignsOrColoursTheTypedLetters) {
  struct Case {
    const char* name;
    const char* en;
    bool tips;
    std::vector<std::string> typed;
    std::string line;
  };
  // The plain line fills the places from the left and puts the space back by itself: i, c, e, c
  // gives "ice", the space, "c" and four "_". In tips mode a typed before c misses both places of
  // "cat", so c and a turn red and the untouched t stays blue.
  const Case cases[] = {
      {"plain, nothing typed", "ice cream", false, {}, "___ _____"},
      {"plain, i and c", "ice cream", false, {"i", "c"}, "ic_ _____"},
      {"plain, past the space", "ice cream", false, {"i", "c", "e", "c"}, "ice c____"},
      {"plain, all eight", "ice cream", false, {"i", "c", "e", "c", "r", "e", "a", "m"}, "ice cream"},
      {"tips, nothing typed", "cat", true, {}, blue("c") + blue("a") + blue("t")},
      {"tips, a then c: the expected letters in red", "cat", true, {"a", "c"}, red("c") + red("a") + blue("t")},
      {"tips, c first", "cat", true, {"c"}, white("c") + blue("a") + blue("t")},
      {"tips, all right", "cat", true, {"c", "a", "t"}, white("c") + white("a") + white("t")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(word(c.en), c.tips);
    type(c.typed);
    EXPECT_EQ(line(), c.line);
    endTurn();
  }
}

TEST_F(WordCardFillTest, DoneComparesTheAnswerExactly) {
  struct Case {
    const char* en;
    std::vector<std::string> typed;
    float score;
  };
  // Swapping the last two letters spells "ice crema" and p before a spells "paple": the right
  // letters in a wrong order score 0. Typing only "ap" leaves "ap___", which differs from "apple".
  const Case cases[] = {
      {"apple", {"a", "p", "p", "l", "e"}, 100},
      {"Apple", {"A", "p", "p", "l", "e"}, 100},
      {"ice cream", {"i", "c", "e", "c", "r", "e", "a", "m"}, 100},
      {"ice cream", {"i", "c", "e", "c", "r", "e", "m", "a"}, 0},
      {"apple", {"p", "a", "p", "l", "e"}, 0},
      {"apple", {"a", "p"}, 0},   // the missing places hold "_"
      {"apple", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.en << " typed " << c.typed.size());
    play(word(c.en));
    type(c.typed);
    tapDone();
    untilReported();
    // Five more frames give a second report the chance to arrive before the count is checked.
    frames(5);
    EXPECT_EQ(scores, std::vector<float>{c.score}) << "one report";
    EXPECT_FALSE(face()->Done->touchable());
    const char* figure = c.score == 100 ? "gaoxing_2" : "jusang_2";
    // Both figures of every key play the outcome, the normal and the grey one, including those of
    // keys this word does not use.
    for (const auto* list : {&window()->FillCardSkeletons, &window()->FillCardSkeletonsGrey})
      for (const auto& holder : *list) EXPECT_EQ(holder->Armature()->animation().lastAnimationName(), figure);
    endTurn();
  }
}

TEST_F(WordCardFillTest, TheCountdownLastsFiveSecondsALetterAndAtLeastFifteen) {
  struct Case {
    const char* en;
    float seconds;
  };
  // The time is five seconds a letter, raised to fifteen when less: "up" would get 10 and gets 15,
  // "cat" gets exactly 15, and "ice cream" gets 8 x 5 = 40 because its space does not count.
  const Case cases[] = {{"up", 15}, {"cat", 15}, {"book", 20}, {"chicken", 35}, {"ice cream", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.en);
    play(word(c.en));
    EXPECT_EQ(fill()->TotalTime, c.seconds);
    EXPECT_EQ(topic()->FillCard->XueCao->selectedPage(), "显示");
    // Taken after input has opened, so the length of the word's sound is not part of the measured
    // time.
    const double begun = engine::Time::time();
    ASSERT_TRUE(eng().runUntil([&] { return engine::Time::time() - begun >= c.seconds / 2; }));
    EXPECT_NEAR(topic()->FillCard->Times->value(), 0.5, 0.05) << "the bar drains with the time";
    // Half the time has already passed, so a limit of the full time leaves ample room for the
    // report. The exact moment is checked in the next line.
    untilReported(static_cast<int>(c.seconds));
    EXPECT_NEAR(engine::Time::time() - begun, c.seconds, 0.1);
    EXPECT_EQ(scores, std::vector<float>{0});

    // The time-out disables Done but leaves the letters open.
    EXPECT_FALSE(face()->Done->touchable());
    // Nothing has been typed yet, so every key is free and a result of -1 could only mean that the
    // time-out had locked the letters.
    EXPECT_GE(tap(fill()->Letters[0]), 0);
    EXPECT_EQ(fill()->FillLetters.size(), 1u);
    tapDone();
    frames(5);
    EXPECT_EQ(scores, std::vector<float>{0}) << "no second report";
    endTurn();
  }
}

TEST_F(WordCardFillTest, AWrongAnswersZeroWaitsForTheTasksQueuedBeforeIt) {
  for (bool timedOut : {false, true}) {
    SCOPED_TRACE(timedOut ? "the countdown ran out" : "a wrong Done");
    play(word("cat"));
    auto hold = std::make_shared<HoldTask>();
    // Added once input is open, so it stands in the queue before anything the wrong answer adds.
    TaskService::Instance().addTask(hold);
    if (timedOut) {
      // Sixteen seconds, one more than the countdown of "cat". Done being disabled then proves
      // that the time ran out, while the empty scores show that the report is still waiting.
      frames(30 * 16);
      EXPECT_FALSE(face()->Done->touchable()) << "timed out";
    } else {
      type({"t"});
      tapDone();
      frames(30);
    }
    EXPECT_TRUE(scores.empty());
    hold->exit();
    // Read with no frame in between: the zero must arrive within the call of exit().
    EXPECT_EQ(scores, std::vector<float>{0});
    endTurn();
  }
}

TEST_F(WordCardFillTest, DeleteAfterDoneChangesTheLineOnly) {
  struct Case {
    std::vector<std::string> typed;
    float score;
    const char* after;   // the line after one Delete
  };
  // Delete takes back the last letter: "apple" becomes "appl_" and "ap___" becomes "a____".
  const Case cases[] = {{{"a", "p", "p", "l", "e"}, 100, "appl_"}, {{"a", "p"}, 0, "a____"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    play(word("apple"));
    type(c.typed);
    tapDone();
    untilReported();
    EXPECT_TRUE(fill()->IsFill);
    tapDelete();
    EXPECT_EQ(line(), c.after) << "Delete is not locked with the answer given";
    // A second passes so that a report caused by the Delete would show up. Delete must not enable
    // Done again either, or the same turn could be answered twice.
    frames(30);
    EXPECT_EQ(scores, std::vector<float>{c.score});
    EXPECT_FALSE(face()->Done->touchable());
    endTurn();
  }
}

TEST_F(WordCardFillTest, InputWaitsForTheWordsSoundOrStartsAtOnceWithoutIt) {
  struct Case {
    const char* name;
    const char* en;
    double sound;   // seconds served; 0: the sound cannot be loaded
  };
  for (const Case& c : {Case{"a two-second sound", "cat", 2.0}, Case{"no sound", "dog", 0}}) {
    SCOPED_TRACE(c.name);
    // Taken before the window opens, so the wait measured below runs from the start of the turn.
    const double begun = engine::Time::time();
    start(word(c.en, c.sound));
    EXPECT_EQ(topic()->c1->selectedPage(), "填空");
    // Checked only with a sound, one second into its two. Without one the input may already be
    // open here.
    if (c.sound > 0) {
      frames(30);
      // Still locked: the keys hidden and titleless, Done grey and untouchable, and a letter and Done
      // raised directly go nowhere.
      for (int i = 0; i < WordCardFillTopic::KeyCount; ++i) {
        EXPECT_FALSE(key(i)->visible()) << i;
        EXPECT_EQ(key(i)->title(), "") << i;
      }
      EXPECT_TRUE(face()->Done->grayed());
      EXPECT_FALSE(face()->Done->touchable());
      // dispatchClick raises the event without hit testing, which would never reach a hidden key.
      // This tests that the handlers themselves refuse input, and not just that the view hides it.
      key(0)->dispatchClick();
      face()->Done->dispatchClick();
      frames(1);
      EXPECT_TRUE(fill()->FillLetters.empty());
      EXPECT_EQ(line(), "___");
      EXPECT_TRUE(scores.empty());
    }
    untilTyping();
    const double waited = engine::Time::time() - begun;
    if (c.sound > 0)
      EXPECT_GE(waited, c.sound - 0.05);
    else
      EXPECT_LT(waited, 0.2);
    EXPECT_EQ(shownTitles().size(), 3u);
    EXPECT_TRUE(face()->Done->touchable());
    EXPECT_FALSE(face()->Done->grayed());
    endTurn();
  }
}

TEST_F(WordCardFillTest, AUsedKeyIsGreyAndDisabledUntilDeleteFreesIt) {
  play(word("cat"));
  const int used = tap("c");
  ASSERT_GE(used, 0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const bool isUsed = i == used;
    EXPECT_EQ(key(i)->grayed(), isUsed);
    EXPECT_EQ(key(i)->touchable(), !isUsed);
    EXPECT_EQ(key(i)->popStyle->selectedPage(), isUsed ? "灰色" : "正常");
    EXPECT_TRUE(key(i)->visible());
  }
  // A null result means that the tap found no target at all, so neither the used key nor anything
  // behind it took it.
  EXPECT_EQ(gui::UIRoot::inst().tapObject(*key(used)), nullptr) << "a used key takes no tap";
  EXPECT_EQ(fill()->FillLetters.size(), 1u);
  tapDelete();
  EXPECT_EQ(line(), "___");
  EXPECT_TRUE(key(used)->touchable());
  EXPECT_EQ(key(used)->popStyle->selectedPage(), "正常");
  tapDelete();   // nothing left to take back
  EXPECT_EQ(line(), "___");
}

TEST_F(WordCardFillTest, TheKeysStayAsTheyWereWhileTheWindowIsClosed) {
  start(word("cat", 1.0));
  // Closed without destruction while the one-second sound still plays. The game lives on and opens
  // its input, which untilTyping() relies on, but the keys must not be drawn.
  modules().close<WordCardTopicUI>(false);
  untilTyping();
  frames(2);
  for (int i = 0; i < WordCardFillTopic::KeyCount; ++i) {
    EXPECT_FALSE(key(i)->visible()) << i;
    EXPECT_EQ(key(i)->title(), "") << i;
  }
}

TEST_F(WordCardFillTest, TheKeysKeepTheirOrderThroughRedrawsAndEveryWindowShufflesAgain) {
  // A fixed seed makes the six orders the same in every run, so the test cannot fail by chance.
  Utils::seedRandom(7);
  std::vector<std::vector<std::string>> orders;
  for (int turn = 0; turn < 6; ++turn) {
    play(word("abcdefg"));
    const std::vector<std::string> titles = shownTitles();
    type({"a"});
    // The counter changes each turn, from 3 down to -2, to force a redraw while one key is used.
    // Negative values are shown as they are.
    cmd().SetCounter(3 - turn);
    frames(1);
    EXPECT_EQ(face()->CounterTxt->text(), std::to_string(3 - turn));
    EXPECT_EQ(shownTitles(), titles) << "a redraw does not shuffle";
    orders.push_back(titles);
    endTurn();
  }
  // unique only drops equal neighbours, hence the sort. More than one distinct order is enough,
  // since a fair shuffle may repeat itself.
  std::sort(orders.begin(), orders.end());
  EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1) << "a new window, a new order";
}

TEST_F(WordCardFillTest, EveryKeyHasTwoRestingFiguresThatLeaveWithTheWindow) {
  play(word("cat"));
  WordCardTopicUI* w = window();
  ASSERT_EQ(w->FillCardSkeletons.size(), 17u);
  ASSERT_EQ(w->FillCardSkeletonsGrey.size(), 17u);
  // Weak references notice the destruction without delaying it. The window pointer and its lists
  // must not be used once the window is destroyed.
  std::vector<core::WeakRef<DragonBoneAniBase>> holders;
  std::vector<core::WeakRef<engine::SceneObject>> figures;
  for (int i = 0; i < WordCardFillTopic::KeyCount; ++i) {
    SCOPED_TRACE(i);
    // Covers all seventeen keys although "cat" shows three: hidden keys have their figures too,
    // the normal one in DBCard and the grey one in DBCard1.
    for (auto [holder, graph] : {std::pair{w->FillCardSkeletons[i].get(), key(i)->DBCard},
                                 std::pair{w->FillCardSkeletonsGrey[i].get(), key(i)->DBCard1}}) {
      ASSERT_NE(holder->Armature(), nullptr);
      EXPECT_EQ(graph->nativeObject(), holder->m_drangon.get()) << "hosted in its own key";
      EXPECT_EQ(holder->Armature()->animation().lastAnimationName(), "moren_2");
      holders.emplace_back(holder);
      figures.emplace_back(holder->m_drangon.get());
    }
  }
  closeAndDestroy();
  frames(1);
  for (const auto& h : holders) EXPECT_EQ(h.get(), nullptr);
  for (const auto& f : figures) EXPECT_EQ(f.get(), nullptr);
}

TEST_F(WordCardFillTest, TheAttackPointLiesUnderTheLastTypedKey) {
  play(word("cat"));
  EXPECT_EQ(fill()->GetAtkPos(), glm::vec3(0.0f)) << "nothing under the key";
  engine::SceneObject& wall = engine::createObject("Wall");
  // The box is one unit deep around z = 0, so its near face lies at -0.5, the depth expected
  // below.
  wall.addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds({0, 0, 0}, {1000, 1000, 1}));
  const glm::vec3 first = fill()->GetAtkPos();
  EXPECT_FLOAT_EQ(first.z, -0.5f) << "on the wall's near face";
  // Key i carries letter i and "cat" repeats no letter, so the tap must land on key 2. In a word
  // with a double letter an earlier key could answer.
  const int typed = tap(fill()->Letters[2]);
  ASSERT_EQ(typed, 2);
  const glm::vec3 last = fill()->GetAtkPos();
  EXPECT_FLOAT_EQ(last.z, -0.5f);
  EXPECT_NE(last.x, first.x) << "the typed key's point, not key 0's";
}

using WordCardFillClips = EngineTest;

TEST_F(WordCardFillClips, TheGamesSoundEffectsAreBuiltIn) {
  for (const char* clip : {"Effects/豆豆笑", "Effects/djdd", "Effects/ddgx", "Effects/lichang"}) {
    auto audio = engine::Resources::loadAudio(std::string("Sounds/") + clip);
    ASSERT_NE(audio, nullptr) << clip;
    // The bounds reject a clip that loads but is practically empty, and one too long for a short
    // effect.
    EXPECT_GT(audio->length(), 0.03) << clip;
    EXPECT_LT(audio->length(), 1.0) << clip;
  }
}

}  // namespace
