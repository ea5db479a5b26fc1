// The screens of a card on the landscape stage (1920 x 1080), drawn off
// screen over a stand-in for the card scene: the win and lose screens made
// on a tall stage and opened on the wide one, the HUD with its items at the
// edges they belong to, the word card window beside the HUD's bars, the
// course map's tour, and the popups, guides and loading panels. Everything
// a child must see or press lies on the stage, buttons take taps where they
// are drawn, cards sit on the middle and dims cover the stage.
// LOOKS_PICTURES=DIR writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ViewComPictureTest.h"
#include "exercises/WinOrLoseMgr.h"
#include "framework/ui/UIManager.h"
#include "platform/gui/Controller.h"
#include "platform/engine/Texture.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIProgressBar.h"
#include "support/ResultScreens.h"
#include "ui/ViewCom/UI_BloodScreen.h"
#include "ui/ViewCom/UI_GuideAni.h"
#include "ui/ViewCom/UI_LiPinHe1.h"
#include "ui/ViewCom/UI_SceneCard.h"
#include "ui/ViewCom/UI_StartMapLearn.h"
#include "ui/ViewCom/UI_Topui.h"
#include "ui/ViewCom/UI_WordCardTopic.h"
#include "ui/ViewCom/UI_XuanZeKamc.h"
#include "ui/ViewCom/UI_gkbtn.h"
#include "ui/ViewCom/UI_lose.h"
#include "ui/ViewCom/UI_win.h"
#include "world/guide/GuideAniMgr.h"

namespace {

// The backdrop colour is also a probe: a pixel equal to kScene was left uncovered by the UI, and
// the dim check wants a corner's green below 140 - 30 = 110. It has to stay unlike the colours of
// the UI that is looked for.
constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kSecond{0x3D, 0x8B, 0xD9, 255};
constexpr engine::Color32 kLife{0xE5, 0x39, 0x35, 255};
constexpr engine::Color32 kCoinPill{0xFF, 0xE9, 0xA8, 255};
constexpr engine::Color32 kDiamondPill{0xDC, 0xEB, 0xFA, 255};
constexpr float kWide = 1920, kHigh = 1080;

// Edges in stage units, with y growing downwards. overlaps is strict, so boxes that merely touch
// do not collide: 0..10 and 10..20 are apart. inside counts equal edges as inside, so a
// full-screen dim passes against the stage, and a.inside(b) && b.inside(a) means the two boxes are
// equal.
struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
  glm::vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x0 << ", " << b.y0 << ") - (" << b.x1 << ", " << b.y1 << ")";
}

/// Where the object is drawn on the stage.
Box boxOf(const gui::UIObject& o) {
  // The rectangle is the object's own, from (0, 0) at its unscaled size. The transform adds
  // position and scale, its own and its parents', so multiplying width() by the scale here would
  // count it twice.
  const gui::Rect r = o.transformRect({0, 0, o.width(), o.height()}, nullptr);
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

/// Drawn: visible, with every ancestor.
bool shown(const gui::UIObject& o) {
  // The walk starts at the object itself and ends above the root, where parent() is null.
  // Visibility flags alone count: an object off the stage or covered by another is still shown.
  for (const gui::UIObject* at = &o; at; at = at->parent())
    if (!at->visible()) return false;
  return true;
}

/// Every object below `o`, depth first.
void below(const gui::UIObject& o, std::vector<gui::UIObject*>& out) {
  // An object that is not a component has no children and ends the recursion. `o` itself is not
  // put in the list, and `out` is added to, not cleared, so callers pass an empty vector.
  if (const auto* c = dynamic_cast<const gui::UIComponent*>(&o))
    for (gui::UIObject* child : c->children()) {
      out.push_back(child);
      below(*child, out);
    }
}

/// A path of names below `o` ("GiftCom/GiftCom"), or null.
gui::UIObject* member(gui::UIObject& o, const std::string& path) {
  gui::UIObject* at = &o;
  std::size_t from = 0;
  // "GiftCom/GiftCom" takes two rounds: the slash at 7 gives the name 0..6, then from = 8 finds no
  // slash and the rest is the last name. A name not found, or a step through something that is not
  // a component, makes `at` null and ends the loop.
  while (at && from <= path.size()) {
    const std::size_t slash = path.find('/', from);
    auto* c = dynamic_cast<gui::UIComponent*>(at);
    at = c ? c->getChild(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from)) : nullptr;
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return at;
}

// Each test starts on an empty 1920 x 1080 canvas. Boxes and hit tests follow the root's size,
// pixels come from the canvas: a test that reads pixels in another shape has to change both.
class LandscapePicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    // The base goes first, so that the landscape size set by wide() is the one the test starts
    // with.
    ViewComPictureTest::SetUp();
    wide();
  }

  void wide() {
    root().setContentScaleFactor(static_cast<int>(kWide), static_cast<int>(kHigh));
    openCanvas(static_cast<int>(kWide), static_cast<int>(kHigh));
    rect(0, 0, kWide, kHigh, kScene);
  }

  // Read from the root at each call, not from kWide and kHigh, so the same checks hold on the tall
  // stage.
  static Box stage() { return {0, 0, gui::UIRoot::inst().width(), gui::UIRoot::inst().height()}; }

  /// The item made as its code makes it: at the stage's size, on top of everything.
  gui::UIComponent& full(const char* item) {
    // The cast gives null both when nothing is made and when the item is not a component, so one
    // check covers the two.
    auto* made = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("ViewCom", item));
    EXPECT_NE(made, nullptr) << item;
    // The function returns a reference, so ASSERT, which returns nothing, cannot be used here. The
    // failure is recorded and the root stands in for the screen.
    if (!made) return root();
    // The size is taken from the stage as it is now. Set the root's shape before calling full(),
    // or the screen is laid out for the old one.
    made->makeFullScreen();
    root().addChild(*made);
    return *made;
  }

  void shoot(const std::string& name) {
    // Colour checks read the canvas drawn here, so a test that changes a page, a text or a value
    // has to shoot again before it looks at pixels. The frames before it let the change reach the
    // picture.
    frames(2);
    draw();
    // ASSERT leaves just this function: after a font error no picture is written, but the calling
    // test goes on to its own checks.
    ASSERT_EQ(renderer().fontError(), "");
    writePicture(name);
  }

  /// Pixels inside the object's drawn box within `tolerance` of `color`.
  int inked(const gui::UIObject& o, engine::Color32 color, float tolerance = 40) {
    // The box is cut to the canvas, so an object wholly outside counts 0 instead of reading beyond
    // it. The limits are those of the wide canvas: on the tall stage rows below 1080 would not be
    // counted.
    const Box b = boxOf(o);
    int n = 0;
    for (int y = std::max(0, int(b.y0)); y < std::min(int(kHigh), int(b.y1)); ++y)
      for (int x = std::max(0, int(b.x0)); x < std::min(int(kWide), int(b.x1)); ++x)
        n += colorDistance(px(x, y), color) < tolerance;
    return n;
  }

  /// Every drawn member of `screen` lies on the stage.
  static void expectOnStage(const gui::UIObject& screen) {
    // Hidden members are skipped because they may wait outside for their page, and empty ones
    // because they draw nothing. The screen itself is not in the list, as below() leaves out its
    // starting object.
    std::vector<gui::UIObject*> all;
    below(screen, all);
    for (const gui::UIObject* o : all)
      if (shown(*o) && o->width() > 0 && o->height() > 0) {
        EXPECT_TRUE(boxOf(*o).inside(stage())) << o->name() << " at " << boxOf(*o) << " leaves the stage";
      }
  }

  /// A tap at the button's middle is the button's: nothing lies over it.
  void expectTakesTaps(gui::UIButton& button) {
    // The hit is usually a label or shape inside the button, so the loop climbs to the nearest
    // button. If another button covers this one, the climb stops there and the comparison fails;
    // if a plain panel covers it, the climb may run past the root to null and fails too. Nothing
    // is pressed.
    gui::UIObject* hit = root().hitTest(boxOf(button).centre());
    while (hit && hit != &button && !dynamic_cast<gui::UIButton*>(hit)) hit = hit->parent();
    EXPECT_EQ(hit, &button) << button.name() << " at " << boxOf(button);
  }
};

TEST_F(LandscapePicture, TheResultScreensMadeOnATallStageOpenOnTheMiddleOfTheWideOne) {
  // The manager makes both screens once, here while the stage is still tall.
  root().setContentScaleFactor(1080, 1920);
  UIManager::Instance();
  WinOrLoseMgr::Instance();
  // The canvas is still the wide one from SetUp, so the root's size alone has to change back.
  root().setContentScaleFactor(static_cast<int>(kWide), static_cast<int>(kHigh));

  WinOrLoseMgr::Instance().OpenWin(nullptr, 9, 3, 0.0f);
  ViewCom::UI_win* win = result_screens::shownWin();
  ASSERT_NE(win, nullptr);
  shoot("landscape-1-win");
  struct Screen {
    gui::UIComponent* screen;
    std::vector<gui::UIButton*> buttons;
  };
  // Shared by both screens. It reads pixels, so shoot() has to come between opening a screen and
  // checking it. The ASSERT inside leaves the lambda, not the test.
  const auto check = [&](const Screen& s) {
    const Box card = boxOf(*s.screen->getChild("card"));
    EXPECT_NEAR(card.centre().x, kWide / 2, 1) << "the card on the middle";
    EXPECT_NEAR(card.centre().y, kHigh / 2, 1);
    EXPECT_GE(card.y0, 40) << "with room above and below";
    EXPECT_LE(card.y1, kHigh - 40);
    // Two opposite corners are enough to show that the dim grew with the stage: one made for 1080
    // x 1920 and left at that size would not reach x = 1915.
    for (glm::vec2 corner : {glm::vec2(5, 5), glm::vec2(kWide - 5, kHigh - 5)})
      EXPECT_LT(px(int(corner.x), int(corner.y)).g, kScene.g - 30) << "the dim reaches the stage's corners";
    expectOnStage(*s.screen);
    for (gui::UIButton* b : s.buttons) {
      ASSERT_NE(b, nullptr);
      EXPECT_TRUE(boxOf(*b).inside(card)) << b->name() << " on its card";
      // The title's colour depends on the button: Home is written in orange, the others in white.
      // The count of 300 pixels tells a drawn title from an empty one.
      EXPECT_GE(inked(*b, b->name() == "Home" ? kPrimary : kWhite), 300) << b->name() << "'s title";
      expectTakesTaps(*b);
    }
  };
  check({win, {win->NextTopic, win->Agian, win->Home}});
  for (const char* star : {"star1", "star2", "star3"}) EXPECT_TRUE(shown(*win->getChild(star))) << star;
  // The tap comes after the checks on this screen, since the lose screen is opened next.
  ASSERT_TRUE(result_screens::tap(win->NextTopic)) << "Next is pressed where it is drawn";

  WinOrLoseMgr::Instance().OpenLose(nullptr);
  ViewCom::UI_lose* lose = result_screens::shownLose();
  ASSERT_NE(lose, nullptr);
  shoot("landscape-2-lose");
  check({lose, {lose->RebornBtn, lose->Agian, lose->Home}});
  ASSERT_TRUE(result_screens::tap(lose->RebornBtn));
}

TEST_F(LandscapePicture, EveryButtonOfTheResultScreensAndTheHudLiesOnTheStageOfEitherShape) {
  struct Shape {
    const char* what;
    int w, h;
  };
  const Shape shapes[] = {{"wide", 1920, 1080}, {"tall", 1080, 1920}};
  for (const Shape& shape : shapes) {
    for (const char* item : {"win", "lose", "Topui"}) {
      SCOPED_TRACE(std::string(shape.what) + " " + item);
      // The shape is set before full(), which sizes the screen from it. The canvas is left as it
      // is, because this test compares boxes and hits and reads no pixels.
      root().setContentScaleFactor(shape.w, shape.h);
      gui::UIComponent& screen = full(item);
      std::vector<gui::UIObject*> all;
      below(screen, all);
      int buttons = 0;
      for (gui::UIObject* o : all) {
        auto* b = dynamic_cast<gui::UIButton*>(o);
        if (!b) continue;
        ++buttons;
        // Hidden ones too: code shows them on this stage later.
        EXPECT_TRUE(boxOf(*b).inside(stage())) << b->name() << " at " << boxOf(*b);
        // A hidden button is measured but not tapped, as a hit test looks for what is showing.
        if (shown(*b)) expectTakesTaps(*b);
      }
      // Without this count a screen whose buttons were not found would pass, since the loop would
      // have nothing to check.
      EXPECT_GE(buttons, 3);
      // The screen is removed before the next is made, so a tap that misses the new one cannot
      // land on a button of the old.
      screen.dispose();
      frames(1);
    }
  }
}

/// The HUD as a card shows it: counters, the card's progress and the monster's life filled in.
ViewCom::UI_Topui& fillHud(gui::UIComponent& made) {
  // The cast is unchecked: `made` has to be the item "Topui".
  auto& hud = static_cast<ViewCom::UI_Topui&>(made);
  hud.CoinNum->setText("1280");
  hud.DiamondNum->setText("36");
  // Values are shares of the bar's own maximum, so the fill is known without knowing the maximum.
  // The colour checks then sample inside the filled part: at 0.25 of a bar filled to 0.5, at 0.3
  // of one filled to 0.6.
  hud.Progress->setValue(hud.Progress->max() * 0.5);
  hud.EnemyLife->setValue(hud.EnemyLife->max() * 0.6);
  return hud;
}

/// What the HUD keeps free for the card: its strip, bars and gift.
std::vector<std::pair<std::string, Box>> hudItems(ViewCom::UI_Topui& hud) {
  // The boxes are copies taken at the call and do not follow the HUD afterwards, so take them once
  // it is laid out. Each name is dereferenced without a check and has to exist. The gift is
  // measured by its inner object, not by the component around it.
  std::vector<std::pair<std::string, Box>> items;
  for (const char* name : {"card", "Progress", "LifeNum", "EnemyLife", "GiftCom/GiftCom"})
    items.emplace_back(name, boxOf(*member(hud, name)));
  return items;
}

TEST_F(LandscapePicture, TheHudKeepsItsItemsAtTheEdgesTheyBelongTo) {
  ViewCom::UI_Topui& hud = fillHud(full("Topui"));
  shoot("landscape-3-hud");
  expectOnStage(hud);

  const Box strip = boxOf(*hud.getChild("card"));
  EXPECT_EQ(strip.x0, 20);
  EXPECT_EQ(strip.x1, kWide - 20) << "the strip spans the top";
  // The box says how wide the strip is laid out, this pixel that it is painted that far: 0.98 of
  // the way from 20 to 1900 is about x = 1862.
  EXPECT_EQ(at(*hud.getChild("card"), 0.98f, 0.1f), kWhite);
  const Box back = boxOf(*hud.Back);
  EXPECT_LT(back.x1, 200) << "Back in the top left corner";
  EXPECT_LT(back.y1, 200);
  expectTakesTaps(*hud.Back);
  const Box diamonds = boxOf(*hud.getChild("DiamondNumPill")), coins = boxOf(*hud.getChild("CoinNumPill"));
  EXPECT_EQ(diamonds.x1, kWide - 50) << "the counters in the top right corner, as far in as on the tall stage";
  EXPECT_GT(coins.x0, kWide / 2);
  // The sample lies near the pill's right end, away from its number and icon, so that it meets the
  // pill's own colour.
  EXPECT_LT(colorDistance(at(*hud.getChild("DiamondNumPill"), 0.95f, 0.5f), kDiamondPill), 20);
  EXPECT_LT(colorDistance(at(*hud.getChild("CoinNumPill"), 0.95f, 0.5f), kCoinPill), 20);
  EXPECT_GE(inked(*hud.CoinNum, {0x3A, 0x2E, 0x26, 255}), 100) << "1280";
  // The card's progress, the lives and the monster's life stay in the top left, under the strip.
  for (const char* name : {"Progress", "LifeNum", "EnemyLife"}) {
    const Box b = boxOf(*hud.getChild(name));
    EXPECT_GT(b.y0, strip.y1) << name;
    EXPECT_LT(b.x1, kWide / 2) << name;
  }
  EXPECT_LT(colorDistance(at(*hud.Progress, 0.25f, 0.5f), kPrimary), 30);
  EXPECT_LT(colorDistance(at(*hud.EnemyLife, 0.3f, 0.5f), kLife), 30);
  // What flies to the counters and from the middle aims where they are drawn.
  EXPECT_EQ(glm::vec2(hud.RebornDiamondInitPos->x(), hud.RebornDiamondInitPos->y()),
            boxOf(*hud.DiamondIcon).centre())
      << "the revived diamond starts on the counter's icon";
  EXPECT_EQ(glm::vec2(hud.LifePos->x(), hud.LifePos->y()), glm::vec2(kWide / 2, kHigh / 2)) << "lives fly from the middle";
  // The scene shows through the rest.
  for (glm::vec2 p : {glm::vec2(960, 700), glm::vec2(1500, 900), glm::vec2(200, 1000)})
    EXPECT_EQ(px(int(p.x), int(p.y)), kScene) << p.x << ", " << p.y;

  // The red wash of a hit covers the wide stage to its edges.
  hud.Blood->setVisible(true);
  // A second picture is needed for the wash. It is shown after the checks above, because the
  // uncovered points there have to match the scene's colour exactly.
  shoot("landscape-4-hud-hit");
  EXPECT_EQ(boxOf(*hud.Blood).x1, kWide);
  EXPECT_EQ(boxOf(*hud.Blood).y1, kHigh);
  // The top and bottom strips take the full width and the side strips run between them, from 110
  // to 970, so the four meet without overlapping and no corner is washed twice.
  const struct {
    const char* edge;
    Box box;
  } edges[] = {{"edgeTop", {0, 0, kWide, 110}},
               {"edgeBottom", {0, kHigh - 110, kWide, kHigh}},
               {"edgeLeft", {0, 110, 90, kHigh - 110}},
               {"edgeRight", {kWide - 90, 110, kWide, kHigh - 110}}};
  for (const auto& e : edges) {
    const Box b = boxOf(*hud.Blood->getChild(e.edge));
    // Inside in both directions means the same box, to the exact edge.
    EXPECT_TRUE(b.inside(e.box) && e.box.inside(b)) << e.edge << " at " << b;
  }
}

TEST_F(LandscapePicture, TheWordCardWindowLiesBesideTheHudsBarsOnTheStage) {
  ViewCom::UI_Topui& hud = fillHud(full("Topui"));
  auto& ui = static_cast<ViewCom::UI_WordCardTopic&>(full("WordCardTopic"));
  // The keys are the children "c0" to "c16". The child "c1" is a key, while the member ui.c1 used
  // below is the page controller: getChild looks among children, so the two names do not clash.
  const auto key = [&](int i) { return dynamic_cast<ViewCom::UI_JianPanAnNiu1*>(ui.getChild("c" + std::to_string(i))); };

  // The longest word there is: every key shown.
  ui.c1->setSelectedPage("填空");
  // The strings given to setSelectedPage here and below are page names from the UI package and
  // have to match it letter for letter; they are not text for show.
  ViewCom::UI_aTianKongKamc& fill = *ui.FillCard;
  fill.XueCao->setSelectedPage("显示");
  fill.Times->setValue(fill.Times->max() * 0.5);
  fill.Card->Loader->setUrl("ui://xgmqmycdpic14");
  fill.Card->CN->setText("祝贺");
  fill.Card->Answer->setText("[color=#FFFFFF]congra[/color][color=#5CAFBF]tulations[/color]");
  fill.Card->CounterTxt->setText("2");
  // 15 letters of the word and two more make 17, one for each key, so that the keyboard is
  // measured at its fullest.
  const std::string letters = "congratulationsxy";
  for (int i = 0; i < 17; ++i) {
    key(i)->setTitle(letters.substr(std::size_t(i), 1));
    key(i)->setVisible(true);
  }
  // The maximum is set first, so that 60 is a share of 100. The sample at 0.55 further down then
  // lies just inside the filled 0.6.
  ui.Life->setMax(100);
  ui.Life->setValue(60);
  shoot("landscape-5-word-card-spelling");

  // Taken once and used for the three pages, as nothing below changes the HUD.
  const std::vector<std::pair<std::string, Box>> hudBoxes = hudItems(hud);
  // Checks each member against the stage, against the HUD and against the members after it, so a
  // pair is compared once. List parts that stand side by side: a parent and its child would be
  // reported as overlapping.
  const auto expectClear = [&](const std::vector<std::pair<std::string, gui::UIObject*>>& members) {
    for (std::size_t a = 0; a < members.size(); ++a) {
      const Box box = boxOf(*members[a].second);
      EXPECT_TRUE(box.inside(stage())) << members[a].first << " at " << box;
      for (const auto& [name, hudBox] : hudBoxes)
        EXPECT_FALSE(box.overlaps(hudBox)) << members[a].first << " on the HUD's " << name;
      for (std::size_t b = a + 1; b < members.size(); ++b)
        EXPECT_FALSE(box.overlaps(boxOf(*members[b].second))) << members[a].first << " on " << members[b].first;
    }
  };
  std::vector<std::pair<std::string, gui::UIObject*>> spelling = {
      {"FillCard", &fill}, {"modePill", ui.getChild("modePill")}, {"lifePanel", ui.getChild("lifePanel")}};
  // With the keys there are 20 parts, which makes 190 pairs.
  for (int i = 0; i < 17; ++i) spelling.emplace_back("c" + std::to_string(i), key(i));
  expectClear(spelling);
  expectOnStage(ui);
  for (int i = 0; i < 17; ++i) {
    expectTakesTaps(*key(i));
    EXPECT_GE(inked(*key(i), kPrimary), 150) << "key " << i << "'s letter";
  }
  // The HUD and the window both fill the stage. The window was added later and lies on top, so
  // these taps also show that none of its own parts covers a button.
  expectTakesTaps(*fill.Card->Done);
  expectTakesTaps(*fill.Card->Delete);
  EXPECT_LT(colorDistance(at(*ui.Life, 0.55f, 0.5f), kLife), 30) << "60 of 100";
  EXPECT_LT(colorDistance(at(*fill.Times, 0.3f, 0.5f), kSecond), 30);

  // The reading page: the card where the spelling card was, its sounds and times beside it.
  for (int i = 0; i < 17; ++i) key(i)->setVisible(false);
  ui.c1->setSelectedPage("直接读");
  // The wave has a controller of its own, so it is switched on here and off again for the choice
  // page, apart from the page in c1.
  ui.VoiceWareCtrl->setSelectedPage("显示");
  ViewCom::UI_GenDuKamc2& read = *ui.ReadCard;
  read.XueCao->setSelectedPage("显示");
  read.Times->setValue(read.Times->max() * 0.6);
  ui.Time->setValue(ui.Time->max() * 0.6);
  read.Card->Loader->setUrl("ui://xgmqmycdpic14");
  read.Card->EN->setText("watermelon");
  read.Card->Ipa->setText("/ˈwɔːtəmelən/");
  read.Card->CN->setText("西瓜");
  shoot("landscape-6-word-card-reading");
  expectClear({{"ReadCard", &read},
               {"Time", ui.Time},
               {"VoiceWare", ui.VoiceWare},
               {"modePill", ui.getChild("modePill")},
               {"lifePanel", ui.getChild("lifePanel")}});
  expectOnStage(ui);
  EXPECT_GE(inked(*read.Card->EN, {0x3A, 0x2E, 0x26, 255}), 600) << "the English";
  EXPECT_GE(inked(*ui.VoiceWare, kPrimary), 300) << "the wave";

  // The choice page's four cards fit too.
  ui.c1->setSelectedPage("选择");
  ui.VoiceWareCtrl->setSelectedPage("隐藏");
  ui.CardGroup->XueCao->setSelectedPage("显示");
  const char* words[][2] = {{"apple", "苹果"}, {"cat", "猫"}, {"dog", "狗"}, {"book", "书"}};
  for (int i = 0; i < 4; ++i) {
    auto* card = dynamic_cast<ViewCom::UI_XuanZeKamc*>(ui.CardGroup->getChild("Card" + std::to_string(i)));
    // The card is used on the next lines, so a missing one ends the test here.
    ASSERT_NE(card, nullptr) << i;
    card->Loader->setUrl("ui://xgmqmycdpic14");
    card->EN->setText(words[i][0]);
    card->CN->setText(words[i][1]);
  }
  shoot("landscape-7-word-card-choice");
  expectClear({{"CardGroup", ui.CardGroup}, {"lifePanel", ui.getChild("lifePanel")}});
  expectOnStage(ui);
}

/// The scene card window on a follow-read line: its titles, the video on its screen, the line, the microphone.
ViewCom::UI_SceneCard& fillSceneCard(gui::UIComponent& made) {
  // Each controller holds one part of the state, so they are set one by one. Tests that go on to
  // another state have to reset those that differ.
  auto& ui = static_cast<ViewCom::UI_SceneCard&>(made);
  ui.EN->setText("At the park");
  ui.CN->setText("在公园");
  ui.c1->setSelectedPage("跟读");
  ui.LuYin->setSelectedIndex(1);
  ui.VoiceWareCtrl->setSelectedPage("显示");
  ui.IsTV->setSelectedIndex(1);
  // One flat colour over 16 x 9 pixels of four bytes each, 576 bytes in all. However the picture
  // is scaled on the screen, a sample from its middle is still (40, 110, 200).
  auto picture = engine::Texture::create(16, 9);
  for (std::size_t i = 0; i < picture->pixels.size(); i += 4) {
    picture->pixels[i] = 40;
    picture->pixels[i + 1] = 110;
    picture->pixels[i + 2] = 200;
    picture->pixels[i + 3] = 255;
  }
  ui.Screen->setTexture(gui::Texture::of(picture));
  ui.Subtitle->EN->setText("I like to play in the park.");
  return ui;
}

/// What the scene card window shows on a line, by name, none on another.
std::vector<std::pair<std::string, gui::UIObject*>> sceneCardParts(ViewCom::UI_SceneCard& ui) {
  std::vector<std::pair<std::string, gui::UIObject*>> parts;
  // These names are compared in pairs, so add parts that stand beside the others and not inside
  // one of them. A missing child comes back as null, so the caller has to check before measuring.
  for (const char* name : {"titleCard", "screenFrame", "modePill", "Subtitle", "micHintPill", "VoiceWare", "MicroPhoneBtn"})
    parts.emplace_back(name, ui.getChild(name));
  return parts;
}

TEST_F(LandscapePicture, TheSceneCardWindowPutsItsScreenLeftAndItsLineAndMicrophoneRightBelowTheHud) {
  // The window lies under the HUD, as the card opens them.
  auto& ui = fillSceneCard(full("SceneCard"));
  // Added after the window, the HUD lies on top and could swallow its taps; expectTakesTaps on the
  // microphone shows that it does not.
  ViewCom::UI_Topui& hud = fillHud(full("Topui"));
  shoot("landscape-18-scene-card-follow-read");

  const std::vector<std::pair<std::string, Box>> hudBoxes = hudItems(hud);
  const auto parts = sceneCardParts(ui);
  for (std::size_t a = 0; a < parts.size(); ++a) {
    ASSERT_NE(parts[a].second, nullptr) << parts[a].first;
    EXPECT_TRUE(shown(*parts[a].second)) << parts[a].first;
    const Box box = boxOf(*parts[a].second);
    EXPECT_TRUE(box.inside(stage())) << parts[a].first << " at " << box;
    for (const auto& [name, hudBox] : hudBoxes)
      EXPECT_FALSE(box.overlaps(hudBox)) << parts[a].first << " on the HUD's " << name;
    for (std::size_t b = a + 1; b < parts.size(); ++b)
      EXPECT_FALSE(box.overlaps(boxOf(*parts[b].second))) << parts[a].first << " on " << parts[b].first;
  }
  expectOnStage(ui);

  // The titles over the screen on the left, the line with its mode over the microphone on the right.
  const Box title = boxOf(*ui.getChild("titleCard")), screen = boxOf(*ui.getChild("screenFrame"));
  const Box line = boxOf(*ui.Subtitle), mic = boxOf(*ui.MicroPhoneBtn), hint = boxOf(*ui.getChild("micHintPill"));
  const Box mode = boxOf(*ui.getChild("modePill"));
  EXPECT_LE(screen.x1, kWide / 2) << "the screen on the left";
  // Middles are compared within 1, since halving sizes can leave fractions.
  EXPECT_NEAR(title.centre().x, screen.centre().x, 1) << "its titles above it";
  EXPECT_LT(title.y1, screen.y0);
  EXPECT_GE(line.x0, kWide / 2) << "the line on the right";
  EXPECT_NEAR(mic.centre().x, line.centre().x, 1) << "the microphone under the line";
  EXPECT_GT(mic.y0, line.y1);
  EXPECT_NEAR(hint.centre().x, mic.centre().x, 1) << "its hint under it";
  EXPECT_GT(hint.y0, mic.y1);
  EXPECT_EQ(mode.x0, line.x0) << "the mode over the line's left end";
  EXPECT_LT(mode.y1, line.y0);
  EXPECT_GE(kHigh - std::max(screen.y1, hint.y1), 40) << "room below";
  EXPECT_GE(kWide - line.x1, 100) << "room on the right";

  EXPECT_LT(colorDistance(at(*ui.Screen, 0.5f, 0.5f), {40, 110, 200, 255}), 30) << "the video on the screen";
  EXPECT_GE(inked(*ui.EN, {0x3A, 0x2E, 0x26, 255}), 300) << "the English title";
  EXPECT_GE(inked(*ui.Subtitle->EN, {0x3A, 0x2E, 0x26, 255}), 400) << "the line to say";
  // The count is high because the button's whole face is orange, not just a title. It also gives
  // the greyed state below something to differ from.
  EXPECT_GE(inked(*ui.MicroPhoneBtn, kPrimary), 10000) << "the orange microphone";
  EXPECT_GE(inked(*ui.VoiceWare, kPrimary), 300) << "the wave";
  expectTakesTaps(*ui.MicroPhoneBtn);
  for (glm::vec2 p : {glm::vec2(960, 900), glm::vec2(20, 700), glm::vec2(1900, 700)})
    EXPECT_EQ(px(int(p.x), int(p.y)), kScene) << "the scene at " << p.x << ", " << p.y;

  // The line judged wrong: its red frame and tag stay on the right; the next press is evaluated.
  ui.Subtitle->c1->setSelectedPage("错误");
  // The boxes of the line, the screen and the titles were measured on the follow-read page and are
  // kept, so the new states are checked against the places the parts had before.
  ui.MicroPhoneBtn->ShiBie->setSelectedIndex(1);
  ui.IsTV->setSelectedIndex(0);
  shoot("landscape-19-scene-card-wrong");
  expectOnStage(ui);
  const Box tag = boxOf(*ui.Subtitle->getChild("wrongPill"));
  EXPECT_TRUE(tag.inside(line)) << "the tag on the line at " << tag;
  EXPECT_GE(inked(*ui.Subtitle, kLife, 30), 3000) << "the red frame and its tag";
  // The tolerance is 30 here instead of 40, so that a dulled orange is not counted as the full
  // one.
  EXPECT_LT(inked(*ui.MicroPhoneBtn, kPrimary, 30), 2000) << "the microphone greyed while it evaluates";
  // The frame is hidden together with the video, so the exact scene colour has to show at its old
  // middle.
  EXPECT_EQ(px(int(screen.centre().x), int(screen.centre().y)), kScene) << "the screen gone with the video";

  // The countdown before the first line: on the screen's place, under the titles.
  ui.c1->setSelectedPage("倒计时");
  // The microphone, the wave and the line's verdict keep their pages when c1 changes, so each is
  // put back by hand.
  ui.LuYin->setSelectedIndex(0);
  ui.VoiceWareCtrl->setSelectedPage("隐藏");
  ui.Subtitle->c1->setSelectedPage("默认");
  shoot("landscape-20-scene-card-countdown");
  expectOnStage(ui);
  const Box count = boxOf(*ui.CountDown);
  EXPECT_TRUE(count.inside(screen)) << "the countdown at " << count;
  EXPECT_NEAR(count.centre().x, screen.centre().x, 1);
  EXPECT_FALSE(count.overlaps(title));
  EXPECT_GE(inked(*ui.CountDown, kPrimary), 500) << "its label";
}

TEST_F(LandscapePicture, TheSceneCardWindowKeepsItsPartsApartOnTheStageOfEitherShape) {
  struct Shape {
    const char* what;
    int w, h;
  };
  const Shape shapes[] = {{"wide", 1920, 1080}, {"tall", 1080, 1920}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    // Root, canvas and backdrop are changed together and before the screens are made. wide()
    // cannot be used, as it sets the landscape size.
    root().setContentScaleFactor(shape.w, shape.h);
    openCanvas(shape.w, shape.h);
    rect(0, 0, float(shape.w), float(shape.h), kScene);
    auto& ui = fillSceneCard(full("SceneCard"));
    ViewCom::UI_Topui& hud = fillHud(full("Topui"));
    shoot(std::string("landscape-21-scene-card-") + shape.what);
    const std::vector<std::pair<std::string, Box>> hudBoxes = hudItems(hud);
    const auto parts = sceneCardParts(ui);
    for (std::size_t a = 0; a < parts.size(); ++a) {
      const Box box = boxOf(*parts[a].second);
      EXPECT_TRUE(box.inside(stage())) << parts[a].first << " at " << box;
      for (const auto& [name, hudBox] : hudBoxes)
        EXPECT_FALSE(box.overlaps(hudBox)) << parts[a].first << " on the HUD's " << name;
      for (std::size_t b = a + 1; b < parts.size(); ++b)
        EXPECT_FALSE(box.overlaps(boxOf(*parts[b].second))) << parts[a].first << " on " << parts[b].first;
    }
    expectOnStage(ui);
    // Measured without opening the countdown page. A box can be taken from a hidden object, which
    // expectOnStage passes over.
    EXPECT_TRUE(boxOf(*ui.CountDown).inside(boxOf(*ui.getChild("screenFrame")))) << "the countdown on the screen's place";
    EXPECT_TRUE(boxOf(*ui.MicroPhoneBtn).inside(stage()));
    expectTakesTaps(*ui.MicroPhoneBtn);
    // Both screens go before the next shape, or the old pair would stay on the stage in the old
    // size.
    hud.dispose();
    ui.dispose();
    frames(1);
  }
}

TEST_F(LandscapePicture, TheToursBubbleSpeaksBesideTheMapCardItPointsAt) {
  auto* map = ViewCom::UI_StartMapLearn::CreateInstance();
  ASSERT_NE(map, nullptr);
  root().addChild(*map);
  map->GradeContext->setText("一年级上册");
  // Cards where a map puts them, at the map's scale for a 1080-high stage: one low, one near the top.
  constexpr float kScale = 1080.0f / 1024.0f * 0.5f;
  // upperCard and lowerCard are the tour's bubbles, not cards of the map. The map card at y = 640
  // has room above it and gets upperCard with Reverse 0; the one at y = 300 gets lowerCard below
  // it with Reverse 1.
  struct Step {
    const char* name;
    glm::vec2 at;
    const char* page;
    int reverse;   // the bubble below the card when the card is near the top
    const char *shownCard, *line;
  };
  const Step steps[] = {{"upper", {300, 640}, "单词", 0, "upperCard", "DialogueTxt1"},
                        {"lower", {1300, 300}, "句子", 1, "lowerCard", "DialogueTxt2"}};
  std::vector<ViewCom::UI_gkbtn*> cards;
  for (const Step& step : steps) {
    auto* button = ViewCom::UI_gkbtn::CreateInstance();
    ASSERT_NE(button, nullptr);
    button->setScale(kScale, kScale);
    // The position is in the space of GameSign, the parent it gets below, so the checks measure
    // the card with boxOf instead of using step.at.
    button->setXY(step.at.x, step.at.y);
    button->c1->setSelectedPage(step.page);
    map->GameMap->GameSign->addChild(*button);
    // Kept in the order of steps, so cards[i] belongs to steps[i]. Both cards are on the map
    // before the first tour is shown.
    cards.push_back(button);
  }
  UIManager::Instance();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(step.name);
    GuideAniMgr::Instance().Show(cards[i], "点一点这张卡片，开始今天的学习吧！");
    // Without these frames the ring would be measured on its way and not on the card.
    frames(20);   // the ring's move of half a second
    ViewCom::UI_GuideAni* tour = GuideAniMgr::Instance().UI_GuideAni.get();
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->Reverse->selectedIndex(), step.reverse);
    shoot(std::string("landscape-8-tour-") + step.name);

    EXPECT_EQ(boxOf(*tour->getChild("dim")).x1, kWide) << "the dim covers the map";
    EXPECT_EQ(boxOf(*tour->getChild("dim")).y1, kHigh);
    const Box card = boxOf(*cards[i]);
    const Box bubble = boxOf(*tour->getChild(step.shownCard));
    EXPECT_TRUE(bubble.inside(stage())) << step.shownCard << " at " << bubble;
    EXPECT_FALSE(bubble.overlaps(card)) << "the bubble leaves the card it speaks of free";
    EXPECT_NEAR(bubble.centre().x, kWide / 2, 1) << "across the middle";
    EXPECT_TRUE(boxOf(*tour->getChild(step.line)).inside(bubble));
    // width() is unscaled while card.x0 is a stage position. The card is drawn at about 0.527 of
    // its width, so a quarter of the unscaled width lies close to the middle of the drawn card,
    // whose half is about 0.264.
    EXPECT_NEAR(tour->window->x(), card.x0 + 0.25f * cards[i]->width(), 1) << "the ring on the card";
    EXPECT_NEAR(tour->window->y(), card.y0, 1);
    EXPECT_GE(inked(*tour->getChild(step.line), {0x3A, 0x2E, 0x26, 255}), 200) << "the line";
    expectOnStage(*tour->getChild(step.shownCard));
    // Hidden before the next round, so that each tour is shown afresh for its own card.
    GuideAniMgr::Instance().Hide();
  }
}

TEST_F(LandscapePicture, ThePopupsGuidesAndLoadingPanelsKeepTheirMembersOnTheStage) {
  // The empty defaults let a row give just its item: an empty function is false and is skipped
  // below, and an empty list presses nothing. `pressed` takes direct children of the screen, not
  // paths.
  struct Row {
    const char* item;
    std::function<void(gui::UIComponent&)> prepare = {};
    std::vector<const char*> pressed = {};   // buttons that must take taps
  };
  const auto page = [](const char* controller, const char* name) {
    // The function is called after page() has returned, so the two pointers are captured by value.
    // They point to string literals, which outlive it.
    return [=](gui::UIComponent& o) { o.getController(controller)->setSelectedPage(name); };
  };
  const Row rows[] = {
      {"Alert", {}, {"Done"}},
      {"AlertS", {}, {"Done", "Cancel"}},
      {"ExitPopup", {}, {"AgainBtn", "ExitBtn", "ContinueBtn"}},
      {"测评弹窗", {}, {"Freebtn"}},
      {"休息时间"},
      {"SceneLoading"},
      {"NeverEndLoading"},
      {"GuideCamera", page("Title", "WordFollowRead"), {"CloseBtn"}},
      {"ShortSentenceCard",
       [](gui::UIComponent& o) {
         // The page and the wave are switched on first, then the texts are reached by path,
         // because they lie three levels down. The casts are unchecked, so the paths have to lead
         // to text objects.
         o.getController("c1")->setSelectedPage("跟读");
         o.getController("VoiceWareCtrl")->setSelectedPage("显示");
         static_cast<gui::UIText*>(member(o, "SentenceCard/Card/Answer"))->setText("It's a black cat.");
         static_cast<gui::UIText*>(member(o, "SentenceCard/Card/CN"))->setText("这是一只黑猫。");
       }},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    gui::UIComponent& screen = full(row.item);
    if (row.prepare) row.prepare(screen);
    // The nine rows take the numbers 9 to 17, between the tour's 8 and the scene card's 18. A row
    // added here would share 18 with the scene card pictures, though under another name.
    shoot("landscape-" + std::to_string(9 + index++) + "-" + row.item);
    expectOnStage(screen);
    for (const char* name : row.pressed) {
      auto* b = dynamic_cast<gui::UIButton*>(screen.getChild(name));
      ASSERT_NE(b, nullptr) << name;
      expectTakesTaps(*b);
    }
    // Not each item has a card or a dim, so these are checked where they exist. The height may be
    // off by 40 where the width may be off by 1.
    if (gui::UIObject* card = screen.getChild("card")) {
      EXPECT_NEAR(boxOf(*card).centre().x, kWide / 2, 1) << "the card on the middle";
      EXPECT_NEAR(boxOf(*card).centre().y, kHigh / 2, 40);
    }
    if (gui::UIObject* dim = screen.getChild("dim")) {
      EXPECT_EQ(boxOf(*dim).x1, kWide) << "the dim covers the stage";
    }
    // The next row is tapped and drawn on the same stage, so this screen has to be gone by then.
    screen.dispose();
    frames(1);
  }
}

}  // namespace
