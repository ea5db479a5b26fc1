// The course map window in landscape on a loopback server: the cards'
// states and faces from the child's progress, what is built near the
// screen while the map scrolls (level buttons, background tiles, unit
// labels), the progress load with its unlock of card 1 and its failures,
// and the way back to the hub.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CourseMapFixture.h"
#include "content/ConstInfo.h"
#include "content/icons/LoadTexture2LoaderTask.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/tasks/ActionTask.h"
#include "framework/ui/UIPoolService.h"
#include "platform/core/Format.h"
#include "platform/gui/Controller.h"
#include "server/api/NetDefine.h"
#include "world/map/MapUI.h"

namespace course_map_test {
namespace {

using namespace std::chrono_literals;

// The layout at a 1080-high landscape root, worked out here on its own.
constexpr float kRootWidth = 1920;
// The ratio is 1.0546875, which makes kUnit 0.52734375: a card at map x 1000 lands at 527.34 + 100
// = 627.34 in the UI.
constexpr float kScale = 1080.0f / 1024.0f;   // root height over the reference height
constexpr float kUnit = kScale * 0.5f;        // map units to UI units
constexpr float kMargin = 100;                // the map's left margin
constexpr float kReach = 700;                 // how far beyond the screen things stay built
// The floor gives tiles exactly 1080 wide here, so tile t starts at t * 1080 + 100.
const float kTileWidth = std::floor(kScale * 1024);

// The pointer form of any_cast gives null when the object's data is unset or holds another type,
// so such a tile shows up as an empty string in the comparison instead of throwing.
std::string urlOf(const gui::UIObject& object) {
  const auto* url = std::any_cast<std::string>(&object.data());
  return url ? *url : "";
}

// A missing controller gives -2, which differs from every index expected in the tables here and
// from kUntouched, so it fails a comparison instead of crashing the run.
int indexOf(gui::Controller* controller) { return controller ? controller->selectedIndex() : -2; }

class StartMapViewTest : public CourseMapFixture {
 protected:
  /// The map's cards, as loaded.
  std::vector<MapNode*> cards() { return KnowledgeLibrary::MapNodeArr(); }
  // The test is a plain function pointer, so only lambdas without captures fit. With no cards
  // loaded this gives false, while everyCard gives true.
  bool anyCard(bool (*test)(const MapNode&)) {
    const std::vector<MapNode*> all = cards();
    return std::any_of(all.begin(), all.end(), [test](const MapNode* n) { return test(*n); });
  }
  bool everyCard(bool (*test)(const MapNode&)) {
    const std::vector<MapNode*> all = cards();
    return std::all_of(all.begin(), all.end(), [test](const MapNode* n) { return test(*n); });
  }
};

// ---- states and faces -------------------------------------------------------------

TEST_F(StartMapViewTest, CardsTakeTheirStateAndFaceFromTheProgressByKind) {
  // For a row with a page this is swapped at the check for the index read from a fresh button;
  // rows without a page compare their whole button with the fresh one instead.
  constexpr int kUntouched = -1;   // the value the package builds
  constexpr int kNoRecord = -1;
  struct Row {
    MapNodeType type;
    int record;         // stars (spins for a turntable) on the server; kNoRecord: none
    const char* page;   // the level button's page; null: left as built
    MapNodeState state;
    int faceState;      // the face's c1
    int highlight;      // the face's gm
    bool first;
  };
  // Where a face follows the score, c1 climbs with it: 0 gives 1, 3 gives 2, 6 gives 3, 8 and 9
  // give 4. Turntable and store faces stay at 1 whatever the record, and the locked challenge card
  // shows 0. The role-play card is also open at score 0, but it comes after the scene card, so
  // only the scene card is first.
  const Row rows[] = {
      {MapNodeType::Word, 9, "单词", MapNodeState::Unlocked, 4, 0, false},
      {MapNodeType::Phrase, 3, "句子", MapNodeState::Unlocked, 2, 0, false},
      {MapNodeType::Scene, 0, "场景", MapNodeState::Unlocked, 1, 1, true},   // the first open card without a score
      {MapNodeType::RolePlay, 0, "角色扮演", MapNodeState::Unlocked, 1, 0, false},
      {MapNodeType::Turntable, 3, "转盘", MapNodeState::Received, 1, 0, false},   // every spin taken
      {MapNodeType::Turntable, 2, "转盘", MapNodeState::Unlocked, 1, 1, false},   // a spin left
      {MapNodeType::Turntable, kNoRecord, "转盘", MapNodeState::Locked, 1, 0, false},
      {MapNodeType::Translation, 6, "问答", MapNodeState::Unlocked, 3, 0, false},
      {MapNodeType::Challenge, kNoRecord, "钻石屋", MapNodeState::Locked, 0, 0, false},
      {MapNodeType::Store, 5, "商店", MapNodeState::Unlocked, 1, kUntouched, false},
      {MapNodeType::Store, kNoRecord, "商店", MapNodeState::Locked, 1, kUntouched, false},
      {MapNodeType::Ability, 8, "评测卡", MapNodeState::Unlocked, 4, 0, false},
      {MapNodeType::QA, 4, nullptr, MapNodeState::Unlocked, kUntouched, kUntouched, false},
      {MapNodeType::None, kNoRecord, nullptr, MapNodeState::Locked, kUntouched, kUntouched, false},
  };
  MapProfile map;
  map.id = kGrade;
  map.width = 4000;
  map.backgrounds = {"cm_1", "cm_2", "cm_3", "cm_4"};
  std::vector<Progress> records;
  for (const Row& row : rows) {
    // The node count is read before the card is added, so the x values run 150, 300 ... 2100 and y
    // alternates between 700 and 1100. The last row lands at UI x 1207, within the first screen,
    // so every row's button is built without scrolling.
    MapNode& card = addCard(map, row.type, 150.0f * static_cast<float>(map.nodes.size() + 1),
                            map.nodes.size() % 2 ? 1100.0f : 700.0f);
    // A card without a record is left out of the reply altogether, which is different from a
    // record of 0: the first stays locked, the second is open without a score.
    if (row.record != kNoRecord) records.push_back({card.index, row.record});
  }
  // The record of 9 makes this card open, so its missing button can only come from its position
  // and not from a lock.
  MapNode& atZero = addCard(map, MapNodeType::Word, 0);   // open, but where no button is ever made
  records.push_back({atZero.index, 9});
  loadMap(map);
  progress(records);
  openMap();

  // What the package builds, for the faces a kind leaves alone.
  auto* fresh = ViewCom::UI_gkbtn::CreateInstance();
  // The fresh button is read and disposed before any card is checked; only its indices are kept
  // for the comparisons below.
  ASSERT_NE(fresh, nullptr);
  const int freshPage = indexOf(fresh->c1);
  // The order matters: entry 3, the store's gm, is read again by position in the highlight check,
  // and the list for rows without a page must name the same controllers in the same order.
  const std::vector<int> freshFaces = {indexOf(fresh->Word->c1), indexOf(fresh->QAndA->c1), indexOf(fresh->Scene->c1),
                                       indexOf(fresh->Store->gm), indexOf(fresh->Test->c1)};
  fresh->dispose();

  const std::vector<MapNode*> nodes = cards();
  // The extra one is the card at x 0. The loop below indexes nodes by row, so a wrong count has to
  // end the test here.
  ASSERT_EQ(nodes.size(), std::size(rows) + 1);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const MapNode& card = *nodes[i];
    SCOPED_TRACE(core::format("card {0} (kind {1})", card.index, static_cast<int>(row.type)));
    EXPECT_EQ(card.state, row.state);
    EXPECT_EQ(card.IsFirst, row.first);
    EXPECT_EQ(card.score, row.record == kNoRecord ? 0 : row.record);
    ViewCom::UI_gkbtn* built = button(card.id);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->parent(), gameMap()->GameSign);
    // The margin is added to x alone and is not scaled: the first card gets 150 * 0.527 + 100 =
    // 179.1, while its y is just 700 * 0.527 = 369.1.
    EXPECT_FLOAT_EQ(built->x(), card.pos.x * kUnit + kMargin);
    EXPECT_FLOAT_EQ(built->y(), card.pos.y * kUnit);
    EXPECT_FLOAT_EQ(built->scaleX(), kUnit);
    EXPECT_FLOAT_EQ(built->scaleY(), kUnit);
    // The order is y cut to a whole number, so a card at map y 1100 gets 580 and one at 700 gets
    // 369; the larger y has the larger order.
    EXPECT_EQ(built->sortingOrder(), static_cast<int>(built->y()));
    // The type is checked first because the value form of any_cast on the next line throws when
    // the data is no int.
    ASSERT_TRUE(std::any_cast<int>(&built->data()));
    EXPECT_EQ(std::any_cast<int>(built->data()), static_cast<int>(i)) << "the button names its card's position";

    // Kinds without a page must leave the button as the package built it, so it is compared with
    // the fresh one, and the face checks after this block are skipped.
    if (!row.page) {
      EXPECT_EQ(indexOf(built->c1), freshPage);
      EXPECT_EQ((std::vector<int>{indexOf(built->Word->c1), indexOf(built->QAndA->c1), indexOf(built->Scene->c1),
                                  indexOf(built->Store->gm), indexOf(built->Test->c1)}),
                freshFaces);
      continue;
    }
    EXPECT_EQ(built->c1->selectedPage(), row.page);
    gui::Controller* faceState = nullptr;
    gui::Controller* highlight = nullptr;
    // Each kind has its own face component, and the names do not match the kinds one to one: a
    // turntable uses Challeng, a challenge uses Diamond, a translation uses QAndA. A kind missing
    // from the switch leaves both pointers null, which indexOf turns into a failing -2.
    switch (row.type) {
      case MapNodeType::Word: faceState = built->Word->c1, highlight = built->Word->gm; break;
      case MapNodeType::Phrase: faceState = built->Sentence->c1, highlight = built->Sentence->gm; break;
      case MapNodeType::Scene: faceState = built->Scene->c1, highlight = built->Scene->gm; break;
      case MapNodeType::RolePlay: faceState = built->RolePlay->c1, highlight = built->RolePlay->gm; break;
      case MapNodeType::Turntable: faceState = built->Challeng->c1, highlight = built->Challeng->gm; break;
      case MapNodeType::Translation: faceState = built->QAndA->c1, highlight = built->QAndA->gm; break;
      case MapNodeType::Challenge: faceState = built->Diamond->c1, highlight = built->Diamond->gm; break;
      case MapNodeType::Store: faceState = built->Store->c1, highlight = built->Store->gm; break;
      case MapNodeType::Ability: faceState = built->Test->c1, highlight = built->Test->gm; break;
      default: break;
    }
    EXPECT_EQ(indexOf(faceState), row.faceState);
    // Only the store rows are kUntouched here; their gm has to equal what the package builds,
    // entry 3 of freshFaces.
    EXPECT_EQ(indexOf(highlight), row.highlight == kUntouched ? freshFaces[3] : row.highlight);
  }
  EXPECT_EQ(nodes.back()->state, MapNodeState::Unlocked);
  EXPECT_EQ(button(nodes.back()->id), nullptr) << "a card at x 0 never gets a button";
  // Both the view's list and the map's children must leave out the card at x 0, so they count the
  // 14 rows and not the 15 cards.
  EXPECT_EQ(view()->uI_Gkbtns.size(), std::size(rows));
  EXPECT_EQ(gameMap()->GameSign->numChildren(), static_cast<int>(std::size(rows)));
}

TEST_F(StartMapViewTest, WordAndPhraseFacesShowTheirText) {
  MapProfile map;
  map.id = kGrade;
  map.width = 3000;
  MapNode& plain = addCard(map, MapNodeType::Word, 200);
  // The cast to a reference throws if the card's content is of another kind, so the test stops
  // here rather than setting a part of speech on the wrong content.
  dynamic_cast<MapNodeContentWord&>(*plain.content).data.pos = PartOfSpeechType::v;
  MapNode& pictured = addCard(map, MapNodeType::Word, 500);
  pictured.icon = "icon/word/run.png";
  dynamic_cast<MapNodeContentWord&>(*pictured.content).data.pos = PartOfSpeechType::prep;
  MapNode& phrase = addCard(map, MapNodeType::Phrase, 800);
  phrase.icon = "icon/card/k1.png";
  loadMap(map);
  openMap();

  const std::vector<MapNode*> nodes = cards();
  struct Word {
    const MapNode* card;
    const char* en;
    const char* partOfSpeech;
    std::string picture;
  };
  // The two words cover both choices of each field. A card without an icon falls back to a picture
  // from the UI package, one with an icon takes its path under the asset root. A verb has a page
  // of its own, while a preposition lands on "other".
  const Word words[] = {{nodes[0], "word1", "v", "ui://xgmqmycdukwe2cl"},
                        {nodes[1], "word2", "other", AppConfig::ASSET_ROOT_PATH() + "icon/word/run.png"}};
  for (const Word& w : words) {
    SCOPED_TRACE(w.en);
    ViewCom::UI_gkbtn* built = button(w.card->id);
    ASSERT_NE(built, nullptr);
    ViewCom::UI_DanCibtn& face = *built->Word;
    EXPECT_EQ(face.Title->text(), w.en);
    EXPECT_EQ(face.Num->text(), "");
    EXPECT_EQ(face.CardType->PartOfSpeechType->selectedPage(), w.partOfSpeech);
    EXPECT_EQ(face.CardType->Icon->Loader->url(), w.picture);
  }

  ViewCom::UI_sentencebtn& sentence = *button(nodes[2]->id)->Sentence;
  EXPECT_EQ(sentence.Title->text(), "Phrase number 3");
  EXPECT_FLOAT_EQ(sentence.Title->width(), sentence.Title->textWidth()) << "the title fits its text";
  EXPECT_EQ(sentence.Loader->url(), AppConfig::ASSET_ROOT_PATH() + "icon/card/k1.png");
  EXPECT_TRUE(log.containsPart("  Phrase number 3"));
}

// ---- what is built near the screen while scrolling ---------------------------------

TEST_F(StartMapViewTest, ButtonsStayBuiltWithin700BeyondEachEdgeWhileScrolling) {
  loadMap("six_units.json");
  openMap();
  const float end = gameMap()->maxScroll().x;
  ASSERT_GT(end, kRootWidth) << "the six-unit map scrolls further than a screen";

  // Forward steps of 333 stay below the 700 reach, and the steps back of 777 jump further than it,
  // so buttons are tested both when the view creeps and when it leaps. The end and 0 are added by
  // hand because neither loop is sure to hit them.
  std::vector<float> stops;
  for (float x = 0; x < end; x += 333) stops.push_back(x);
  stops.push_back(end);
  for (float x = end; x > 0; x -= 777) stops.push_back(x);
  stops.push_back(0);
  std::set<int> everBuilt;
  for (float stop : stops) {
    scrollTo(stop);
    SCOPED_TRACE(core::format("scrolled to {0}", scroll()));
    for (const MapNode* card : cards()) {
      // This is the card's distance from the screen's left edge, margin included. With the map
      // scrolled to 333, a card at map x 1000 sits at 627.34 - 333 = 294.34.
      const float onScreen = card->pos.x * kUnit + kMargin - scroll();
      ViewCom::UI_gkbtn* built = button(card->id);
      if (built) {
        everBuilt.insert(card->id);
        // A built button's x already holds the margin, which the visibility
        // test adds once more: it may stay that much further left.
        EXPECT_GT(onScreen, -kReach - kMargin) << "card " << card->index << " kept too far left";
        // The right edge has no such slack: 1920 + 700 = 2620 is the limit both for a kept button
        // and for a missing one. On the left, a card between -800 and -700 may be built or not.
        EXPECT_LT(onScreen, kRootWidth + kReach) << "card " << card->index << " kept too far right";
      } else if (card->pos.x != 0) {
        // Cards at x 0 are left out, as they get no button wherever the map stands.
        EXPECT_FALSE(onScreen > -kReach && onScreen < kRootWidth + kReach) << "card " << card->index << " missing";
      }
    }
    EXPECT_EQ(gameMap()->GameSign->numChildren(), static_cast<int>(view()->uI_Gkbtns.size()))
        << "dropped buttons leave the map";
  }
  EXPECT_EQ(everBuilt.size(), cards().size()) << "every card was built at some point";
}

// The expected tiles are worked out from the scroll position alone and compared with the view's
// list, in order, at stops on both sides of a tile border.
TEST_F(StartMapViewTest, TilesAreTheFourFromTheOneLeftOfTheScreensLeftEdge) {
  loadMap("six_units.json");
  openMap();
  const float end = gameMap()->maxScroll().x;
  // The stops around 1180 test the border itself. At 1180 the edge is 1080 into the map, and
  // ceil(1) - 1 = 0 still starts with the first tile; at 1181 ceil(1.0009) - 1 = 1 drops it. At 0
  // and 50 the edge lies in the margin, and max() holds the start at 0.
  for (float stop : {0.0f, 50.0f, kMargin + kTileWidth, kMargin + kTileWidth + 1, 2500.0f, end}) {
    scrollTo(stop);
    SCOPED_TRACE(core::format("scrolled to {0}", scroll()));
    const float left = scroll() - kMargin;
    const int first = std::max(static_cast<int>(std::ceil(left / kTileWidth)) - 1, 0);
    std::vector<std::string> expected, shown;
    // Pictures are numbered from 1 and tiles from 0. At 2500 the start is ceil(2400 / 1080) - 1 =
    // 2, so cm_3 to cm_6 are expected. Further right the map's six tiles run out and fewer than
    // four remain.
    for (int t = first; t <= first + 3 && t < 6; ++t) expected.push_back(core::format("mapbg/cm_{0}.png", t + 1));
    for (ViewCom::UI_BackgroundItem* tile : view()->uI_BackgroundItems) {
      shown.push_back(urlOf(*tile->Loader));
      // The url was pushed just above, so size - 1 is this tile's place in the list; adding first
      // turns it into its place on the map.
      const int t = static_cast<int>(shown.size()) - 1 + first;
      EXPECT_FLOAT_EQ(tile->x(), t * kTileWidth + kMargin);
      EXPECT_FLOAT_EQ(tile->height(), gameMap()->BackGround->height());
      EXPECT_EQ(tile->parent(), gameMap()->BackGround);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(gameMap()->BackGround->numChildren(), static_cast<int>(expected.size()));
  }
}

TEST_F(StartMapViewTest, ATileAlreadyShowingItsPictureIsNotLoadedAgain) {
  loadMap("six_units.json");
  openMap();
  // The first four pictures must have arrived before the task count is taken, or their own loading
  // could still move it.
  ASSERT_TRUE(eng().runUntil([&] { return LoadTexture2LoaderTask::textures.size() >= 4; }, 30 * 30));
  EXPECT_NE(view()->uI_BackgroundItems.front()->Loader->texture(), nullptr) << "the tile shows its picture";

  const int loads = ActionTask::count;
  scrollTo(60);   // the same four tiles
  // The view is asked directly as well, so the check covers a repeated pass over unchanged tiles
  // and not only the small scroll.
  view()->CaculateShowItem();
  EXPECT_EQ(ActionTask::count, loads) << "nothing reloaded while the same tiles stay";

  // The edge is now 2170 into the map, so the start is tile 2 and cm_3 to cm_6 show. At most one
  // load for each of the four tiles may follow.
  scrollTo(kMargin + 2 * kTileWidth + 10);   // one tile further
  EXPECT_GT(ActionTask::count, loads) << "a tile given another picture loads it";
  EXPECT_LE(ActionTask::count, loads + 4);
}

TEST_F(StartMapViewTest, UnitLabelsFollowTheScreenAndTheEndLabelIsAlwaysThere) {
  loadMap("six_units.json");
  openMap();
  const MapProfile& map = *KnowledgeLibrary::MapData();
  // The offsets are indexed by unit number up to 5 below, so a map with fewer must stop the test
  // here.
  ASSERT_EQ(map.unitOffsets.size(), 6u);
  const float end = gameMap()->maxScroll().x;
  for (float stop : {0.0f, 900.0f, 1800.0f, 2600.0f, end}) {
    scrollTo(stop);
    SCOPED_TRACE(core::format("scrolled to {0}", scroll()));
    const float left = scroll() - kMargin;
    // A unit's label belongs on the list while its scaled offset lies from 700 left of the screen
    // to 700 right of it, both ends included. At scroll 0 that is -800 to 2520. Page 6, the end
    // label, comes last at every stop.
    std::vector<int> expected;
    for (int u = 0; u < 6; ++u) {
      const float x0 = map.unitOffsets[u] * kUnit;
      if (left - kReach <= x0 && x0 <= left + kRootWidth + kReach) expected.push_back(u);
    }
    expected.push_back(6);
    std::vector<int> shown;
    for (ViewCom::UI_Unit* label : view()->uI_Units) {
      // The label's page tells which unit it stands for, and so which offset its position is
      // checked against.
      const int page = label->c1->selectedIndex();
      shown.push_back(page);
      EXPECT_EQ(label->parent(), gameMap()->Units);
      if (page < 6) {
        EXPECT_FLOAT_EQ(label->scaleX(), kUnit);
        // The label is centred on its border: half of its width, scaled like the label itself, is
        // taken off.
        EXPECT_FLOAT_EQ(label->x(), kMargin + map.unitOffsets[page] * kUnit - label->width() / 2 * kUnit);
      } else {
        // The end label: the map's width scaled by the screen alone, without the margin.
        EXPECT_FLOAT_EQ(label->scaleX(), kScale);
        EXPECT_FLOAT_EQ(label->x(), map.width * 0.5f * kScale - label->width() / 2 * kScale);
      }
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(gameMap()->Units->numChildren(), static_cast<int>(expected.size()));
  }
}

TEST_F(StartMapViewTest, UnitLabelsAreOnePerBorderUpToSixThenOneEndLabel) {
  struct Case {
    int borders;
    std::vector<int> pages;
  };
  // Units have pages 0 to 5 and the end label has page 6, so the seventh and eighth borders get no
  // label. Without borders the end label stands alone.
  const Case cases[] = {{0, {6}}, {3, {0, 1, 2, 6}}, {8, {0, 1, 2, 3, 4, 5, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(core::format("{0} borders", c.borders));
    // The window of the case before has to go first, so that the next one opens on the new map.
    ModulesManager::instence().closeAll();
    MapProfile map;
    map.id = kGrade;
    map.width = 3000;
    // Eight borders reach map x 1950, about 1028 in the UI. That is well within the screen, so a
    // label left out is due to the limit of six and not to distance.
    for (int u = 0; u < c.borders; ++u) map.unitOffsets.push_back(200 + 250 * u);   // all near the screen
    addCard(map, MapNodeType::Word, 100);
    loadMap(map);
    openMap();
    std::vector<int> pages;
    for (ViewCom::UI_Unit* label : view()->uI_Units) pages.push_back(label->c1->selectedIndex());
    EXPECT_EQ(pages, c.pages);
  }
}

// ---- progress -----------------------------------------------------------------------

TEST_F(StartMapViewTest, TheFirstRebuildComesBeforeAnyReplyAndTheReplyRebuildsAtOnce) {
  loadMap("six_units.json");
  // The 400 ms delay holds the reply back long enough for the rebuild in the first two frames to
  // be seen without it.
  server.replySequence("GET", kProgressPath, {LoopbackServer::Reply(200, progressReply({{1, 9}, {2, 0}}), {}, 400ms)});
  ModulesManager::instence().open<StartMapLearnUI>();
  EXPECT_TRUE(loadingShown());
  frames(2);
  // If the reply had already come, the locked cards expected below would say nothing about the
  // first rebuild, so the test stops.
  ASSERT_TRUE(model()->courseProgressVos.empty()) << "the reply is still on its way";
  const std::vector<MapNode*> nodes = cards();
  ASSERT_EQ(model()->Cards.size(), nodes.size()) << "the rebuild ran with the progress held so far";
  EXPECT_TRUE(std::all_of(nodes.begin(), nodes.end(), [](MapNode* n) { return n->state == MapNodeState::Locked; }));
  EXPECT_TRUE(nodes[0]->LastCard) << "without progress card 1 is the one to play";
  // The card to play is set even though it is still locked; its face shows state 0 until the
  // record arrives.
  EXPECT_EQ(model()->LastMapNode.lock().get(), nodes[0]);
  EXPECT_NE(button(nodes[0]->id), nullptr);
  EXPECT_EQ(indexOf(button(nodes[0]->id)->Word->c1), 0);

  // The reply rebuilds in the frame it arrives, without waiting for a redraw.
  ASSERT_TRUE(eng().runUntil([&] { return !model()->courseProgressVos.empty(); }, 30 * 30));
  // The same node pointers are read as before the reply: progress changes the cards in place. No
  // frame passes between the wait and these checks, so a rebuild put off to a later frame would
  // fail them.
  EXPECT_EQ(nodes[0]->state, MapNodeState::Unlocked);
  EXPECT_EQ(nodes[1]->state, MapNodeState::Unlocked);
  EXPECT_TRUE(nodes[1]->IsFirst);
  // Card 1 goes from face 0 to 4 because its record of 9 is in the top range.
  EXPECT_EQ(indexOf(button(nodes[0]->id)->Word->c1), 4);
  EXPECT_EQ(progressRequests(), 1u);
  EXPECT_EQ(unlockRequests(), 0u) << "card 1 has its record";
  EXPECT_TRUE(eng().runUntil([&] { return !loadingShown(); }, 30));
  EXPECT_EQ(window()->UI_StartMapLearn->GradeContext->text(), ConstInfo::GetGrade(kGrade));
}

TEST_F(StartMapViewTest, TheMapScrollsToTheFirstOpenCardWithoutAScoreOnlyWhenItChanges) {
  loadMap("six_units.json");
  // Cards 1-12 played; card 13 (far right on the map) open without a score.
  std::vector<Progress> played;
  // Card 13 has no record yet and so is locked, which leaves no open card without a score.
  for (int card = 1; card <= 12; ++card) played.push_back({card, 5});
  progress(played);
  openMap();
  EXPECT_EQ(scroll(), 0) << "every open card has a score: no first card, no scrolling";
  EXPECT_FALSE(anyCard([](const MapNode& n) { return n.IsFirst; }));

  played.push_back({13, 0});
  progress(played);
  // Asking again on the open window brings the 13th record; the wait is on the record count,
  // because the list already held 12 and was not empty.
  view()->UpdateCourseData();
  ASSERT_TRUE(eng().runUntil([&] { return model()->courseProgressVos.size() == 13; }, 30 * 30));
  const MapNode& first = *cards()[12];
  ASSERT_TRUE(first.IsFirst);
  // The card's centre is brought to the middle of the screen: half the root width, 960, is taken
  // off its x, and the result is divided by the length the view scrolls over. The margin is
  // unscaled here, while AmountBG scales it together with the width.
  const float fraction = (kMargin + (first.pos.x * kUnit - kRootWidth * 0.5f)) / view()->AmountBGDivisionScreen;
  EXPECT_FLOAT_EQ(view()->AmountBG, (KnowledgeLibrary::MapData()->width * 0.5f + kMargin) * kScale);
  EXPECT_FLOAT_EQ(view()->AmountBGDivisionScreen, view()->AmountBG - kTileWidth);
  EXPECT_NEAR(scroll(), fraction * gameMap()->maxScroll().x, 0.5);
  EXPECT_NE(button(first.id), nullptr) << "the buttons around it are built";

  scrollTo(0);
  // Sorting again finds the same first card, and so must not pull the map back to it.
  view()->InitSortCards();
  EXPECT_EQ(scroll(), 0) << "the same first card: the map stays where the child put it";
}

TEST_F(StartMapViewTest, AGradeWithoutProgressUnlocksCardOneAndAsksAgain) {
  loadMap("six_units.json");
  // The two GET replies are served in turn: the empty list sets off the unlock, and the second
  // list, with card 1 open, ends the exchange. An empty second list would not show that the
  // unlock's result is read back.
  server.replySequence("GET", kProgressPath, {{200, progressReply({})}, {200, progressReply({{1, 0}})}});
  server.reply("POST", kProgressPath, 200, unlockReply(1));
  openMap(2);

  std::vector<std::string> calls;
  // Only calls to the progress path are kept, with the query for a GET and the body otherwise, so
  // the order of load, unlock and reload can be read from one list.
  for (const auto& r : server.requests())
    if (r.path == kProgressPath) calls.push_back(r.method + (r.method == "GET" ? " ?" + r.query : " " + r.body));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "GET ?grade=10");
  // The fields are searched for separately, so their order in the JSON body does not matter.
  EXPECT_NE(calls[1].find("\"grade\":10"), std::string::npos) << calls[1];
  EXPECT_NE(calls[1].find("\"card\":1"), std::string::npos) << calls[1];
  EXPECT_EQ(calls[2], "GET ?grade=10");
  EXPECT_TRUE(log.contains("Unlock grade: 10,card: 1"));
  EXPECT_TRUE(log.contains("GetCourseProgressRequest  10"));
  EXPECT_EQ(cards()[0]->state, MapNodeState::Unlocked);
  EXPECT_TRUE(cards()[0]->IsFirst);
  EXPECT_EQ(cards()[1]->state, MapNodeState::Locked);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(StartMapViewTest, AGradeWithoutCardsShowsAndUnlocksNothing) {
  loadMap("no_nodes.json");
  openMap();
  frames(3);
  // The unlock needs a card 1; with no cards in the grade even an empty progress list must not
  // send it.
  EXPECT_EQ(unlockRequests(), 0u);
  EXPECT_TRUE(model()->Cards.empty());
  EXPECT_TRUE(view()->uI_Gkbtns.empty());
  EXPECT_EQ(gameMap()->GameSign->numChildren(), 0);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(StartMapViewTest, FailedRepliesAlertAndOnlyALostProgressRequestLeadsBackToTheHub) {
  using Reply = LoopbackServer::Reply;
  struct Case {
    const char* name;
    Reply progress;     // the first progress reply (an empty list: the unlock follows)
    Reply unlock;
    std::string alert;
    std::string logged;   // the start of the error line
    bool backToHub;     // closing the alert leaves the map
  };
  const std::string none = progressReply({});
  // Each request fails in three ways: refused is HTTP 200 with an error code in the body, failed
  // is an HTTP error status, and unreachable is a dropped connection, logged as code 0. Only a
  // progress request that failed in the last two ways leads to the hub; a refused one and every
  // unlock failure leave the map open.
  const Case cases[] = {
      {"progress refused", {200, progressReply({}, 500)}, {200, unlockReply(1)}, "课程进度获取失败 500",
       "[ConnectSuccessed] GetCourseProgress Unknown Error, Code 500", false},
      {"progress failed", {503, "busy"}, {200, unlockReply(1)}, "课程进度获取失败 503",
       "[ConnectFailed] GetCourseProgress Unknown Error, code 503 msg ", true},
      {"progress unreachable", Reply::dropped(), {200, unlockReply(1)}, NetDefine::NET_ERROR_MSG,
       "[ConnectFailed] GetCourseProgress Unknown Error, code 0 msg ", true},
      {"unlock refused", {200, none}, {200, unlockReply(1, 500)}, "课程进度更新失败 500",
       "[ConnectSuccessed] UpdateCourseProgress Unknown Error, Code 500", false},
      {"unlock failed", {200, none}, {500, "oops"}, "课程进度更新失败 500",
       "[ConnectFailed] UpdateCourseProgress Unknown Error, code 500 msg ", false},
      {"unlock unreachable", {200, none}, Reply::dropped(), NetDefine::NET_ERROR_MSG,
       "[ConnectFailed] UpdateCourseProgress Unknown Error, code 0 msg ", false},
  };
  loadMap("six_units.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModulesManager::instence().closeAll();
    // A case that ended in the hub left the screen in portrait, and the map needs landscape again.
    if (engine::isPortrait(engine::Screen::current().orientation())) turn(engine::ScreenOrientation::LandscapeLeft);
    // The log is emptied for each case, so that an error line from an earlier one cannot satisfy
    // the search below.
    log.clear();
    server.replySequence("GET", kProgressPath, {c.progress});
    server.replySequence("POST", kProgressPath, {c.unlock});
    ModulesManager::instence().open<StartMapLearnUI>();
    ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }, 30 * 30));
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    EXPECT_TRUE(eng().runUntil([&] { return !loadingShown(); }, 30)) << "every outcome hides the loading panel";
    frames(2);
    EXPECT_TRUE(everyCard([](const MapNode& n) { return n.state == MapNodeState::Locked; }))
        << "the cards stay as built from the progress held before";
    bool logged = false;
    // rfind with position 0 tests only the start of the line, since the text after the code may
    // vary.
    for (const std::string& line : log.texts(core::LogLevel::Error)) logged |= line.rfind(c.logged, 0) == 0;
    EXPECT_TRUE(logged) << c.logged;

    // Leaving the map hangs on the alert being confirmed, so the window is checked only after this
    // click.
    alertViews().front()->Done->dispatchClick();
    if (c.backToHub)
      ASSERT_TRUE(eng().runUntil([&] { return ModulesManager::instence().isOpen<MapUI>(); }, 60));
    else
      frames(10);
    EXPECT_EQ(ModulesManager::instence().isOpen<StartMapLearnUI>(), !c.backToHub);
    EXPECT_EQ(ModulesManager::instence().isOpen<MapUI>(), c.backToHub);
  }
}

// ---- back to the hub ------------------------------------------------------------------

TEST_F(StartMapViewTest, BackTurnsToPortraitThenOpensTheHubAndEmptiesThePool) {
  enum class Way { Close, BackKey };
  for (Way way : {Way::Close, Way::BackKey}) {
    SCOPED_TRACE(way == Way::Close ? "Close" : "back key");
    ModulesManager::instence().closeAll();
    // The first way back ends in portrait, so the second needs the screen turned again before the
    // map opens.
    if (engine::isPortrait(engine::Screen::current().orientation())) turn(engine::ScreenOrientation::LandscapeLeft);
    loadMap("six_units.json");
    progress({{1, 9}, {2, 0}});
    openMap();
    scrollTo(gameMap()->maxScroll().x);   // buttons and tiles through the pool
    ASSERT_FALSE(UIPoolService::Instance().dictionary.empty());
    // Weak references are taken while the components are still pooled, since the dictionary is
    // emptied on the way back and could not be asked afterwards.
    std::vector<core::WeakRef<gui::UIComponent>> idle;
    for (const auto& [type, queue] : UIPoolService::Instance().dictionary) idle.insert(idle.end(), queue.begin(), queue.end());
    // At least one texture must be held now, or the empty list at the end would prove nothing
    // about the release.
    ASSERT_TRUE(eng().runUntil([&] { return !LoadTexture2LoaderTask::textures.empty(); }, 30 * 30));

    if (way == Way::Close) {
      window()->UI_StartMapLearn->Close->dispatchClick();
    } else {
      // The key is held for one frame and then released, so the press is seen by a frame of the
      // engine.
      eng().input().press(engine::Key::Escape);
      frames(1);
      eng().input().release(engine::Key::Escape);
    }
    frames(1);
    // The order is turn first, hub second: one frame after the request the map is still open and
    // the hub is not.
    EXPECT_TRUE(ModulesManager::instence().isOpen<StartMapLearnUI>()) << "the map stays until the screen has turned";
    EXPECT_FALSE(ModulesManager::instence().isOpen<MapUI>());
    ASSERT_TRUE(eng().runUntil([&] { return ModulesManager::instence().isOpen<MapUI>(); }, 60));
    EXPECT_LT(engine::Screen::current().width(), engine::Screen::current().height());
    EXPECT_EQ(gui::UIRoot::inst().width(), 1080);
    EXPECT_FALSE(ModulesManager::instence().isOpen<StartMapLearnUI>());
    EXPECT_EQ(window(), nullptr) << "closed with destroy";
    EXPECT_TRUE(UIPoolService::Instance().dictionary.empty());
    // A component counts as gone if its reference has expired or if it still exists but is marked
    // disposed.
    for (const auto& component : idle) EXPECT_TRUE(!component || component->isDisposed()) << "idle ones disposed";
    EXPECT_TRUE(LoadTexture2LoaderTask::textures.empty());
    EXPECT_EQ(KeyBoardBackMgr::Instance().m_callback.aliveCount(), 0u) << "the map's back key went with it";
  }
}

TEST_F(StartMapViewTest, BackIsIgnoredWhileACardStarts) {
  MapProfile map;
  map.id = kGrade;
  map.width = 3000;
  addCard(map, MapNodeType::QA, 300);
  loadMap(map);
  progress({{1, 0}});
  openMap();
  StartMapLearnCmd::inst().StartCardGame(model()->Cards.front());
  // The start must be under way before the clicks; otherwise the back requests would be obeyed and
  // the test would check the wrong thing.
  ASSERT_TRUE(StartMapLearnCmd::inst().IsStartingCard());

  // Both ways back are tried during the same start, and the ten frames after them leave time for a
  // wrongly accepted one to show.
  window()->UI_StartMapLearn->Close->dispatchClick();
  eng().input().press(engine::Key::Escape);
  frames(1);
  eng().input().release(engine::Key::Escape);
  frames(10);
  EXPECT_GT(engine::Screen::current().width(), engine::Screen::current().height()) << "still landscape";
  EXPECT_FALSE(ModulesManager::instence().isOpen<MapUI>());
  EXPECT_TRUE(ModulesManager::instence().isOpen<StartMapLearnUI>());

  // The start closes the map itself; nothing of the ignored back follows.
  ASSERT_TRUE(eng().runUntil([&] { return !ModulesManager::instence().isOpen<StartMapLearnUI>(); }, 30 * 3));
  // Once the start has closed the map, ten more frames show that the ignored requests were dropped
  // and not merely put off.
  frames(10);
  EXPECT_FALSE(ModulesManager::instence().isOpen<MapUI>());
  EXPECT_GT(engine::Screen::current().width(), engine::Screen::current().height());
}

}  // namespace
}  // namespace course_map_test
