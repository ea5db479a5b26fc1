// The unit list in landscape on the course map's loopback server: its rows
// (a header per unit, one row per card, the item of each kind), the
// progress records read in list order, the selection and scroll onto the
// last card without stars, the start buttons that hand a card over without
// the HUD or the loading panel, and the progress load's failures.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CourseMapFixture.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/QAndACardUI.h"
#include "exercises/SceneCardCmd.h"
#include "exercises/SceneCardUI.h"
#include "exercises/SentenceFollowReadCmd.h"
#include "exercises/SentenceFollowReadUI.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/WordFollowReadCmd.h"
#include "exercises/WordFollowReadUI.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartToLearnCmd.h"
#include "missions/StartToLearnUI.h"
#include "missions/StartToLearnView.h"
#include "platform/core/Format.h"
#include "platform/gui/Controller.h"
#include "server/api/NetDefine.h"
#include "ui/ViewCom/UI_DanCiKa.h"
#include "ui/ViewCom/UI_DuanJuKa.h"
#include "ui/ViewCom/UI_QingJingKa.h"
#include "ui/ViewCom/UI_Uniyt.h"
#include "ui/ViewCom/UI_WenDaKa.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

namespace course_map_test {
namespace {

// These item URLs are what itemProvider must return for a row, compared as whole strings. The
// provider picks the item and the list then builds the matching ViewCom class, so the row tests
// check both the URL and the class.
constexpr const char* kWordRow = "ui://xgmqmycdvg5j214";
constexpr const char* kPhraseRow = "ui://xgmqmycdvg5j212";
constexpr const char* kSceneRow = "ui://xgmqmycdvg5j216";
constexpr const char* kQARow = "ui://xgmqmycdvg5j210";
// Also the row of card kinds that have no start button here; those show it with an empty text.
constexpr const char* kHeaderRow = "ui://xgmqmycdvg5j20a";

/// A card of `type` in unit `unit`, with the content its start button hands over.
MapNode& addUnitCard(MapProfile& map, MapNodeType type, int unit) {
  // The position is worked out from the count before this card is added: the first card of an
  // empty map stands at 200, the third at 600.
  MapNode& node = addCard(map, type, 200.0f * static_cast<float>(map.nodes.size() + 1));
  node.unit = unit;
  // Scene and QA cards get their content here; the other kinds keep what addCard gave them, such
  // as "word8" for card 8. A QA card carries word content, which is why its start button is
  // expected to hand over the word "egg".
  if (type == MapNodeType::Scene) {
    auto course = std::make_unique<MapNodeContentCourseware>();
    course->data.en = "At the park";
    node.content = std::move(course);
  } else if (type == MapNodeType::QA) {
    auto word = std::make_unique<MapNodeContentWord>();
    word->data.en = "egg";
    node.content = std::move(word);
  }
  return node;
}

// Shared steps for the list tests. The usual order is loadUnits, then progress, then openList;
// courses() and row() need the list to be open, as they use the window without a null check.
class UnitListTest : public CourseMapFixture {
 protected:
  // The order of `cards` gives the card numbers, counted on across units: the first pair is card
  // 1, whatever its unit. The list puts a header row before each unit, so in a map of one unit
  // card n stands at row n.
  void loadUnits(const std::vector<std::pair<MapNodeType, int>>& cards) {
    MapProfile map;
    map.id = kGrade;
    map.width = 6000;
    map.backgrounds = {"cm_1"};
    for (auto [type, unit] : cards) addUnitCard(map, type, unit);
    loadMap(map);
  }

  /// Opens the list and steps until `replies` progress requests were answered and the rows were rebuilt.
  void openList(std::size_t replies = 1) {
    // Counted before the window opens, so that requests from an earlier opening in the same test
    // are not taken for this one's.
    const std::size_t before = progressRequests();
    ModulesManager::instence().open<StartToLearnUI>();
    ASSERT_NE(listView(), nullptr);
    ASSERT_TRUE(eng().runUntil([&] { return progressRequests() >= before + replies; }, 30 * 30));
    // The wait above ends on the request count alone; these frames give the list time to rebuild
    // its rows from the reply.
    frames(3);
  }

  StartToLearnUI* listWindow() { return ModulesManager::instence().getModule<StartToLearnUI>(); }
  StartToLearnView* listView() {
    // Gives null while the window is missing or disposed, so openList can assert on it before the
    // rows are used.
    StartToLearnUI* w = listWindow();
    return w && !w->isDisposed() ? dynamic_cast<StartToLearnView*>(w->m_Iview.get()) : nullptr;
  }
  gui::UIList* courses() { return listWindow()->UI_StartToLearn->Courses; }
  StartToLearnModel* listModel() { return StartToLearnCmd::inst().model(); }

  /// The row object now showing list item `index`, scrolled into view first; null when it has none.
  gui::UIObject* row(int index) {
    // The scroll has to come first, because the item index is turned into a child index by the
    // rows shown at that moment. It also moves the list: read scrollPosition before calling row(),
    // and use the returned row before asking for another.
    courses()->scrollToView(index);
    const int child = courses()->itemIndexToChildIndex(index);
    return child < 0 ? nullptr : courses()->getChildAt(child);
  }
};

// A missing controller gives -2, which matches none of the star pages 0 to 3 that the tests
// expect, so a failed binding shows as a wrong page and not as a crash.
int page(gui::Controller* controller) { return controller ? controller->selectedIndex() : -2; }
std::string pageName(gui::Controller* controller) { return controller ? controller->selectedPage() : "?"; }

// ---- rows -------------------------------------------------------------------------

TEST_F(UnitListTest, TwoUnitsOfThreeCardsGiveAHeaderAndThreeRowsEachWithTheItemOfTheirKind) {
  // Six cards in two units make eight rows: header 0, cards 1 to 3 at rows 1 to 3, header 4, cards
  // 4 to 6 at rows 5 to 7. The numbers run on over the unit border, so unit 2 begins with 004.
  loadUnits({{MapNodeType::Word, 1}, {MapNodeType::Phrase, 1}, {MapNodeType::Scene, 1},
             {MapNodeType::QA, 2}, {MapNodeType::Word, 2}, {MapNodeType::Phrase, 2}});
  openList();
  struct Row {
    const char* url;
    std::string text;   // the header's unit, or the card row's Num on its small face ("" where it has none)
  };
  const Row rows[] = {{kHeaderRow, "1"}, {kWordRow, "001"},  {kPhraseRow, "002"}, {kSceneRow, ""},
                      {kHeaderRow, "2"}, {kQARow, "004"},    {kWordRow, "005"},   {kPhraseRow, "006"}};
  // The model's list holds the headers as well as the cards, so its size is the row count and not
  // the card count.
  ASSERT_EQ(listModel()->Cards.size(), std::size(rows));
  EXPECT_EQ(courses()->numItems(), static_cast<int>(std::size(rows)));
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    SCOPED_TRACE(core::format("row {0}", i));
    EXPECT_EQ(listView()->itemProvider(i), rows[i].url);
    gui::UIObject* item = row(i);
    ASSERT_NE(item, nullptr);
    if (auto* h = dynamic_cast<ViewCom::UI_Uniyt*>(item)) EXPECT_EQ(h->Txt->text(), rows[i].text);
    else if (auto* w = dynamic_cast<ViewCom::UI_DanCiKa*>(item)) {
      EXPECT_EQ(w->Group->Num->text(), rows[i].text);
      EXPECT_EQ(w->Card->Num->text(), rows[i].text);
    } else if (auto* p = dynamic_cast<ViewCom::UI_DuanJuKa*>(item)) {
      EXPECT_EQ(p->Group->Num->text(), rows[i].text);
    } else if (auto* q = dynamic_cast<ViewCom::UI_WenDaKa*>(item)) {
      EXPECT_EQ(q->Group->Num->text(), rows[i].text);
      EXPECT_EQ(q->Card->Num->text(), rows[i].text);
    } else {
      // The last class left. A row of some other class gives null here and fails, so the cast
      // chain cannot pass over a row silently.
      auto* s = dynamic_cast<ViewCom::UI_QingJingKa*>(item);
      ASSERT_NE(s, nullptr) << "the row is built as the class of its item";
      EXPECT_EQ(s->Group->Title->text(), "At the park");
      EXPECT_EQ(s->Group->Group->Loader->url(), "ui://xgmqmycdukwe2cl");
    }
  }
  // Entry 4 follows unit 1's header and its three cards. A header is a node in the same list as
  // the cards, told apart by type None and index 0, with the unit it opens.
  auto header = listModel()->Cards[4].lock();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->type, MapNodeType::None);
  EXPECT_EQ(header->unit, 2);
  EXPECT_EQ(header->index, 0);
}

TEST_F(UnitListTest, KindsTheListDoesNotStartShowAsHeadersWithoutText) {
  // Six cards of one unit make seven rows. Row 0 is the unit's real header, so the loop starts at
  // 1, where the cards begin.
  loadUnits({{MapNodeType::RolePlay, 1}, {MapNodeType::Turntable, 1}, {MapNodeType::Translation, 1},
             {MapNodeType::Challenge, 1}, {MapNodeType::Store, 1}, {MapNodeType::Ability, 1}});
  openList();
  ASSERT_EQ(courses()->numItems(), 7);
  for (int i = 1; i < 7; ++i) {
    SCOPED_TRACE(core::format("row {0}", i));
    EXPECT_EQ(listView()->itemProvider(i), kHeaderRow);
    auto* header = dynamic_cast<ViewCom::UI_Uniyt*>(row(i));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Txt->text(), "");
  }
}

TEST_F(UnitListTest, NumbersHaveAtLeastThreeDigitsAndAWordWithoutPictureShowsTheDefault) {
  MapProfile map;
  map.id = kGrade;
  map.width = 6000;
  map.backgrounds = {"cm_1"};
  // Seven phrases first, so that the two words become cards 8 and 9. With a single header at row
  // 0, rows 7, 8 and 9 show cards 7, 8 and 9.
  for (int i = 0; i < 7; ++i) addUnitCard(map, MapNodeType::Phrase, 1);
  MapNode& word = addUnitCard(map, MapNodeType::Word, 1);   // card 8
  // The cast is to a reference, so a card with other content throws instead of being changed
  // wrongly. The node is finished before the next card is added, so it does not matter whether
  // adding moves the nodes.
  dynamic_cast<MapNodeContentWord&>(*word.content).data.ch = "苹果";
  MapNode& pictured = addUnitCard(map, MapNodeType::Word, 1);   // card 9
  dynamic_cast<MapNodeContentWord&>(*pictured.content).data.icon = "icons/apple.png";
  loadMap(map);
  openList();
  EXPECT_EQ(dynamic_cast<ViewCom::UI_DuanJuKa*>(row(7))->Group->Num->text(), "007");
  auto* plain = dynamic_cast<ViewCom::UI_DanCiKa*>(row(8));
  ASSERT_NE(plain, nullptr);
  // The same default picture as on a scene row; both faces of the word row fall back to it when
  // the content has no icon.
  EXPECT_EQ(plain->Group->Loader->url(), "ui://xgmqmycdukwe2cl");
  EXPECT_EQ(plain->Card->Loader->url(), "ui://xgmqmycdukwe2cl");
  EXPECT_EQ(plain->Group->EN->text(), "word8");
  EXPECT_EQ(plain->Card->CN->text(), "苹果");
  auto* shown = dynamic_cast<ViewCom::UI_DanCiKa*>(row(9));
  ASSERT_NE(shown, nullptr);
  // The icon path is joined straight onto the asset root, with no separator put between them.
  EXPECT_EQ(shown->Group->Loader->url(), AppConfig::ASSET_ROOT_PATH() + "icons/apple.png");
}

TEST_F(UnitListTest, TheWordFacesThumbnailControllersBindOnlyUnderTheirOwnSpelling) {
  // The small face spells it with a leading blank, the open face without.
  auto* face = ViewCom::UI_DanCimc::CreateInstance();
  auto* panel = ViewCom::UI_DanCiDanChuang::CreateInstance();
  ASSERT_TRUE(face && panel);
  EXPECT_EQ(face->SuoLueTu, face->getController(" 缩略图"));
  // Needed beside the comparison above: if neither the field nor the lookup found a controller,
  // two nulls would compare equal.
  EXPECT_NE(face->SuoLueTu, nullptr);
  EXPECT_EQ(face->getController("缩略图"), nullptr);
  EXPECT_EQ(panel->SuoLueTu, panel->getController("缩略图"));
  EXPECT_NE(panel->SuoLueTu, nullptr);
  EXPECT_EQ(panel->getController(" 缩略图"), nullptr);
  // Both objects were created outside any list or window, so the test disposes of them itself.
  face->dispose();
  panel->dispose();
}

// ---- progress, selection and scroll --------------------------------------------------

TEST_F(UnitListTest, RecordsOpenCardsByListPositionWhateverCardTheyName) {
  // Four cards but two records: the first two cards open, cards 3 and 4 stay locked. Card 1 opens
  // although no record carries its number.
  loadUnits({{MapNodeType::Word, 1}, {MapNodeType::Phrase, 1}, {MapNodeType::QA, 1}, {MapNodeType::Word, 2}});
  progress({{9, 8}, {2, 0}});   // the first record names card 9, the second card 2
  openList();
  const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
  // Record 0 goes to node 0 with its score of 8, although it names card 9. Record 1 goes to node
  // 1; its score of 0 is what marks that card as opened for the first time.
  EXPECT_EQ(nodes[0]->state, MapNodeState::Unlocked);
  EXPECT_EQ(nodes[0]->score, 8);
  EXPECT_FALSE(nodes[0]->IsFirst);
  EXPECT_EQ(nodes[1]->state, MapNodeState::Unlocked);
  EXPECT_TRUE(nodes[1]->IsFirst);
  EXPECT_EQ(nodes[2]->state, MapNodeState::Locked);
  EXPECT_EQ(nodes[3]->state, MapNodeState::Locked);

  // Page names of the row's controllers: on the lock, "隐藏" (hidden) goes with an open card and
  // "默认" (default) with a locked one; "第一次" (first time) goes with IsFirst.
  struct Marks {
    int row;
    std::string lock, first;
    int faceStars, panelStars;
  };
  // The stars come from the record of the card's own number: card 2 holds 0, card 1 none.
  const Marks marks[] = {{1, "隐藏", "默认", 0, 0}, {2, "隐藏", "第一次", 0, 0}, {3, "默认", "默认", 0, 0}};
  for (const Marks& m : marks) {
    SCOPED_TRACE(core::format("row {0}", m.row));
    gui::UIObject* item = row(m.row);
    if (auto* w = dynamic_cast<ViewCom::UI_DanCiKa*>(item)) {
      EXPECT_EQ(pageName(w->Group->Suo), m.lock);
      EXPECT_EQ(pageName(w->Group->DiYiCiJieSuo), m.first);
      EXPECT_EQ(page(w->Group->Xing), m.faceStars);
      EXPECT_EQ(page(w->Card->Xing), m.panelStars);
    } else if (auto* p = dynamic_cast<ViewCom::UI_DuanJuKa*>(item)) {
      EXPECT_EQ(pageName(p->Group->Suo), m.lock);
      EXPECT_EQ(pageName(p->Group->DiYiCiJieSuo), m.first);
    } else {
      auto* q = dynamic_cast<ViewCom::UI_WenDaKa*>(item);
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(pageName(q->Group->Suo), m.lock);
      EXPECT_EQ(pageName(q->Group->DiYiCiJieSuo), m.first);
    }
  }
}

TEST_F(UnitListTest, StarsFollowTheScoreOfTheCardsNumber) {
  loadUnits({{MapNodeType::Word, 1}, {MapNodeType::Word, 1}, {MapNodeType::Word, 1}, {MapNodeType::Word, 1}});
  // Here the records stand in card order, so position and number agree. Scores 8, 6, 1 and 0 give
  // star pages 3, 2, 1 and 0; the table takes one score per page and does not fix the limits
  // between them.
  progress({{1, 8}, {2, 6}, {3, 1}, {4, 0}});
  openList();
  const int stars[] = {3, 2, 1, 0};
  for (int i = 0; i < 4; ++i) {
    auto* w = dynamic_cast<ViewCom::UI_DanCiKa*>(row(i + 1));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(page(w->Group->Xing), stars[i]) << i;
    EXPECT_EQ(page(w->Card->Xing), stars[i]) << i;
  }
}

// In the last case the zero scores end at card 9, which is node 8: 8 + 1 selects row 9, and the
// list scrolls to row 7. Card 10 scored 8, and cards 11 and 12 have no record, so none of them is
// chosen. Having no record is not the same as having no stars: the first case selects nothing,
// though ten cards lack one.
TEST_F(UnitListTest, TheLastCardWithoutStarsIsSelectedAndTheRowTwoAboveItScrolledTo) {
  struct Case {
    std::vector<Progress> records;
    int selected;   // -1: none
  };
  // One unit: node i is row i + 1; the selected index is the last zero score's node + 1.
  const Case cases[] = {
      {{{1, 8}, {2, 8}}, -1},
      {{{1, 0}}, 1},
      {{{1, 0}, {2, 8}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 8}}, 9},
  };
  std::vector<std::pair<MapNodeType, int>> cards(12, {MapNodeType::Word, 1});
  loadUnits(cards);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    // The next opening must build a new list, with no selection or scroll left from the last case;
    // the frame lets the closed window go.
    ModulesManager::instence().closeAll();
    frames(1);
    progress(c.records);
    openList();
    EXPECT_EQ(courses()->selectedIndex(), c.selected);
    // The clamp covers both short cases: selected 9 gives row 7, selected 1 would give -1 and none
    // (-1) would give -3, so both become row 0.
    const int target = std::max(c.selected - 2, 0);
    const float rowHeight = row(0) ? row(0)->height() : 1;
    ModulesManager::instence().closeAll();
    frames(1);
    openList();   // the scroll as the rebuild left it, before row() moved it
    // Checked as a range, since the target row has to be wholly in view but not at the top edge.
    // For row 7 the view must begin at or above 7 row heights and end at or below 8.
    const float top = courses()->scrollPosition().y;
    EXPECT_LE(top, target * rowHeight) << "the target row's top is in view";
    EXPECT_GE(top + courses()->height(), (target + 1) * rowHeight) << "and its bottom";
    if (target == 0) EXPECT_EQ(top, 0);
  }
}

// ---- start buttons -------------------------------------------------------------------

class UnitListStartTest : public UnitListTest {
 protected:
  void SetUp() override {
    UnitListTest::SetUp();
    EventMgr::Instance().AddEventListener(EventDefine::SELECTED_CARD, EventMgr::Listener([this](const ObjectArray& args) {
      // An event that carries no card still adds an entry, so the comparison with the expected
      // single card would show it.
      selected.push_back(EventArg<ContentRef<MapNode>>(args, 0).value_or(ContentRef<MapNode>{}).lock());
      // Noted while the event is being sent: after the click the list is closed in any case, and
      // the order of closing and handing over could no longer be seen.
      listOpenAtHandOver = ModulesManager::instence().isOpen<StartToLearnUI>();
    }), EventSource::Course);
  }

  /// The modules that know the card, with the word, sentence or courseware each was given ("none": neither).
  std::vector<std::string> told(const std::shared_ptr<MapNode>& card) {
    // The order of the lines is fixed by the calls below, HUD and overlays before the exercise
    // cards, and the expected lists in the test must follow it.
    std::vector<std::string> out;
    const auto name = [](const auto& ref) {
      auto record = ref.lock();
      return record ? record->en : std::string("none");
    };
    const auto add = [&](const char* who, const auto& m) {
      // A model that holds another card, or none, adds no line, so the result also shows which
      // modules were not told.
      if (m.CurrentCard.lock() != card) return;
      auto word = m.CurrentWord.lock();
      auto sentence = m.CurrentSentence.lock();
      std::string course = "none";
      // Not all models passed in need a courseware field; the requires test leaves this read out
      // for those without one.
      if constexpr (requires { m.CurrentCourse; }) course = name(m.CurrentCourse);
      // A word goes before a sentence, and a sentence before a courseware. A word left from an
      // earlier card would therefore hide the sentence of a later one.
      out.push_back(std::string(who) + " " + (word ? word->en : sentence ? sentence->en : course));
    };
    add("TopCmd", *TopCmd::inst().model());
    add("RailingCmd", *RailingCmd::inst().model());
    add("ShootMonsterCmd", *ShootMonsterCmd::inst().model());
    add("ParachuteCmd", *ParachuteCmd::inst().model());
    // The exercise models are read one by one, each for the single kind of content it is expected
    // to receive.
    if (auto* m = ShortSentenceCardCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("ShortSentenceCardCmd " + name(m->CurrentSentence));
    if (auto* m = SceneCardCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("SceneCardCmd " + name(m->CurrentCourse));
    if (auto* m = WordFollowReadCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("WordFollowReadCmd " + name(m->CurrentWord));
    if (auto* m = SentenceFollowReadCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("SentenceFollowReadCmd " + name(m->CurrentSentence));
    if (auto* m = QAndACardCmd::inst().model(); m->CurrentCard.lock() == card)
      out.push_back("QAndACardCmd " + name(m->CurrentWord));
    return out;
  }

  /// The start button of list item `index`.
  gui::UIButton* startOf(int index) {
    // The button is on the row's open face, Card, not on the small face, Group. A header row has
    // none and gives null.
    gui::UIObject* item = row(index);
    if (auto* w = dynamic_cast<ViewCom::UI_DanCiKa*>(item)) return w->Card->Start;
    if (auto* p = dynamic_cast<ViewCom::UI_DuanJuKa*>(item)) return p->Card->Start;
    if (auto* s = dynamic_cast<ViewCom::UI_QingJingKa*>(item)) return s->Card->Start;
    if (auto* q = dynamic_cast<ViewCom::UI_WenDaKa*>(item)) return q->Card->Start;
    return nullptr;
  }

  std::vector<std::shared_ptr<MapNode>> selected;   // the cards handed on by "selectedCardFromUI"
  // Starts true, so the check that the list was closed cannot pass before a first event has set
  // it.
  bool listOpenAtHandOver = true;
};

TEST_F(UnitListStartTest, EachStartButtonTellsItsModulesClosesTheListOpensItsWindowAndHandsTheCardOver) {
  // The text addCard gives to card 2, the phrase of this map.
  const char* p = "Phrase number 2";
  struct Case {
    int row;
    std::vector<std::string> told;
    const char* window;
  };
  // The scene card is expected at the HUD and its own module alone; the other three kinds also go
  // to the railing, shooting and parachute overlays.
  const Case cases[] = {
      {1, {"TopCmd word1", "RailingCmd word1", "ShootMonsterCmd word1", "ParachuteCmd word1", "WordFollowReadCmd word1"},
       "word"},
      {2,
       {std::string("TopCmd ") + p, std::string("RailingCmd ") + p, std::string("ShootMonsterCmd ") + p,
        std::string("ParachuteCmd ") + p, std::string("ShortSentenceCardCmd ") + p,
        std::string("SentenceFollowReadCmd ") + p},
       "sentence"},
      {3, {"TopCmd At the park", "SceneCardCmd At the park"}, "scene"},
      {4, {"TopCmd egg", "RailingCmd egg", "ShootMonsterCmd egg", "ParachuteCmd egg", "QAndACardCmd egg"}, "qa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // A fresh run each time: the HUD keeps a word over a later sentence.
    TearDown();
    // gtest has already run SetUp once and will run TearDown after the body, so tearing down first
    // keeps the calls in pairs. SetUp also registers the SELECTED_CARD listener again for the new
    // run.
    SetUp();
    loadUnits({{MapNodeType::Word, 1}, {MapNodeType::Phrase, 1}, {MapNodeType::Scene, 1}, {MapNodeType::QA, 1}});
    // All four cards need a record, because the start button of a locked card does nothing.
    progress({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // The fixture object lives on through the restart, and SetUp does not empty this list.
    selected.clear();
    openList();
    // Row 0 is the header, so row n shows node n - 1. The card is taken after the load, since the
    // restart gives each case a new map.
    std::shared_ptr<MapNode> card = KnowledgeLibrary::CardRef(*KnowledgeLibrary::MapNodeArr()[c.row - 1]).lock();
    gui::UIButton* start = startOf(c.row);
    ASSERT_NE(start, nullptr);
    start->dispatchClick();

    // Checked before another frame runs: telling the modules, closing the list, handing the card
    // over and opening the window all belong to the click itself.
    EXPECT_EQ(told(card), c.told);
    EXPECT_EQ(selected, std::vector<std::shared_ptr<MapNode>>{card});
    EXPECT_FALSE(listOpenAtHandOver) << "the list is closed before the card is handed over";
    ModulesManager& modules = ModulesManager::instence();
    // Each window is compared with the one the case names, so the other three must be closed as
    // well.
    EXPECT_EQ(modules.isOpen<WordFollowReadUI>(), std::string(c.window) == "word");
    EXPECT_EQ(modules.isOpen<SentenceFollowReadUI>(), std::string(c.window) == "sentence");
    EXPECT_EQ(modules.isOpen<SceneCardUI>(), std::string(c.window) == "scene");
    EXPECT_EQ(modules.isOpen<QAndACardUI>(), std::string(c.window) == "qa");
    EXPECT_FALSE(modules.isOpen<TopUI>());
    EXPECT_FALSE(loadingShown());
    // Closing shows at once in isOpen, but the window object is checked for removal a frame later.
    frames(1);
    EXPECT_EQ(modules.getModule<StartToLearnUI>(), nullptr) << "closed with destruction";
  }
}

TEST_F(UnitListStartTest, AStartButtonOfACardThatIsNotOpenDoesNothing) {
  loadUnits({{MapNodeType::Word, 1}, {MapNodeType::Phrase, 1}, {MapNodeType::Scene, 1}, {MapNodeType::QA, 1}});
  // One record opens card 1; cards 2 to 4, at rows 2 to 4, stay locked and are the ones clicked.
  progress({{1, 0}});
  openList();
  for (int index = 2; index <= 4; ++index) {
    gui::UIButton* start = startOf(index);
    ASSERT_NE(start, nullptr) << index;
    start->dispatchClick();
  }
  // Gives a hand-over or a window that came late the time to show up before the checks.
  frames(2);
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(ModulesManager::instence().isOpen<StartToLearnUI>());
  EXPECT_FALSE(ModulesManager::instence().isOpen<SentenceFollowReadUI>());
  EXPECT_FALSE(ModulesManager::instence().isOpen<SceneCardUI>());
  EXPECT_FALSE(ModulesManager::instence().isOpen<QAndACardUI>());
}

// ---- the progress load --------------------------------------------------------------

TEST_F(UnitListTest, AGradeWithoutRecordsUnlocksCardOneAndAsksAgainWithoutALoadingPanel) {
  loadUnits({{MapNodeType::Word, 1}, {MapNodeType::Word, 1}});
  // The first answer has no records, which leads to the unlock POST for card 1; the second GET
  // then finds that card's record. The wait below needs both GETs and a filled list.
  server.replySequence("GET", kProgressPath, {{200, progressReply({})}, {200, progressReply({{1, 0}})}});
  server.reply("POST", kProgressPath, 200, unlockReply(1));
  ModulesManager::instence().open<StartToLearnUI>();
  bool loading = false;
  ASSERT_TRUE(eng().runUntil([&] {
    // Gathered at each step, because a panel that came and went between the two requests would be
    // gone by the end. openList would not catch it.
    loading |= loadingShown();
    return progressRequests() >= 2 && !listModel()->Cards.empty();
  }, 30 * 30));
  EXPECT_FALSE(loading);
  EXPECT_EQ(unlockRequests(), 1u);
  EXPECT_TRUE(log.contains("Unlock grade: 10,card: 1"));
  EXPECT_EQ(KnowledgeLibrary::MapNodeArr()[0]->state, MapNodeState::Unlocked);
  EXPECT_EQ(KnowledgeLibrary::MapNodeArr()[1]->state, MapNodeState::Locked);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(UnitListTest, FailedRepliesAlertAndLogAndLeaveTheListOpen) {
  using Reply = LoopbackServer::Reply;
  // The unlock reply matters just where the progress reply succeeds without records; in the first
  // three rows the load fails before it. A refusal inside a 200 reply and a failing HTTP status
  // both end in an alert with the code, while a dropped connection logs code 0 and shows the
  // network message.
  struct Case {
    const char* name;
    Reply progress;
    Reply unlock;
    std::string alert;
    std::string logged;   // the start of the error line
  };
  const std::string none = progressReply({});
  const Case cases[] = {
      {"progress refused", {200, progressReply({}, 500)}, {200, unlockReply(1)}, "获取课程进度失败 500",
       "[ConnectFailed] GetCourseProgress code 500 msg m"},
      {"progress failed", {503, "busy"}, {200, unlockReply(1)}, "获取课程进度失败 503",
       "[ConnectFailed] GetCourseProgress code 503 msg "},
      {"progress unreachable", Reply::dropped(), {200, unlockReply(1)}, NetDefine::NET_ERROR_MSG,
       "[ConnectFailed] GetCourseProgress code 0 msg "},
      {"unlock refused", {200, none}, {200, unlockReply(1, 500)}, "更新课程进度失败 500",
       "[ConnectFailed] UpdateCourseProgress code 500 msg"},
      {"unlock failed", {200, none}, {500, "oops"}, "更新课程进度失败 500",
       "[ConnectFailed] UpdateCourseProgress code 500 msg "},
      {"unlock unreachable", {200, none}, Reply::dropped(), NetDefine::NET_ERROR_MSG,
       "[ConnectFailed] UpdateCourseProgress code 0 msg "},
  };
  loadUnits({{MapNodeType::Word, 1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModulesManager::instence().closeAll();
    // Several cases expect the same start of the line, such as code 500 for both the refused and
    // the failed unlock, so a line from the case before must not count.
    log.clear();
    server.replySequence("GET", kProgressPath, {c.progress});
    server.replySequence("POST", kProgressPath, {c.unlock});
    ModulesManager::instence().open<StartToLearnUI>();
    ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }, 30 * 30));
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    bool logged = false;
    // rfind from position 0 tests whether the line starts with the text; what follows the expected
    // start is left open.
    for (const std::string& line : log.texts(core::LogLevel::Error)) logged |= line.rfind(c.logged, 0) == 0;
    EXPECT_TRUE(logged) << c.logged;
    // The alert is closed by its own button, so that the wait of the next case does not end at
    // once on this one. The list must still be open afterwards.
    alertViews().front()->Done->dispatchClick();
    frames(10);
    EXPECT_TRUE(ModulesManager::instence().isOpen<StartToLearnUI>());
  }
}

}  // namespace
}  // namespace course_map_test
