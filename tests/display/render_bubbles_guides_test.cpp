// The speech bubbles, the three guides, the rest panel, the task bubble
// and the name tag over a stand-in for the scene, drawn where their
// managers put them (the tour, the coach mark and the rest panel are shown
// through their managers; the bubbles and tags in the states their
// managers set): bodies are white with dark legible text, a flipped bubble
// points the other way, the guides' frames are bright over their targets,
// the video panel is dark with its close button at the top right and the
// title of the guide its page names, the tour and the name tag show the
// looks of their pages.
// LOOKS_PICTURES=DIR writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/ui/UIManager.h"
#include "hud/rest/RestTimeMgr.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UILoader.h"
#include "ViewComPictureTest.h"
#include "ui/ViewCom/UI_Component31.h"
#include "ui/ViewCom/UI_DialogueAsidePop.h"
#include "ui/ViewCom/UI_DialoguePop.h"
#include "ui/ViewCom/UI_DialoguePop1.h"
#include "ui/ViewCom/UI_DialoguePop2.h"
#include "ui/ViewCom/UI_Guide.h"
#include "ui/ViewCom/UI_GuideAni.h"
#include "ui/ViewCom/UI_GuideCamera.h"
#include "ui/ViewCom/UI_PlayerIcon.h"
#include "ui/ViewCom/UI_RenWuQiPaoZu.h"
#include "ui/ViewCom/UI_TaskPop.h"
#include "ui/ViewCom/UI_XiuXiShiJian.h"
#include "ui/ViewCom/UI_XiuXiShiJian1.h"
#include "world/guide/GuideAniMgr.h"
#include "world/guide/GuideMgr.h"

namespace {

using namespace ViewCom;

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kBright{255, 200, 61, 255};    // the guides' frames
constexpr engine::Color32 kTrack{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kDarkGround{0x1E, 0x1A, 0x17, 255};
constexpr engine::Color32 kHighlight{0x43, 0xA0, 0x47, 255};   // the name tag's green
constexpr engine::Color32 kVideo{40, 90, 160, 255};      // what the guide video's frame stands in as

class BubbleGuidePictures : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
  }

  /// Pixels of the field's box in its own text colour: glyphs are there and do not fill it.
  void expectLegible(const gui::UIText& field) {
    const glm::vec2 a = field.localToGlobal({0, 0}), b = field.localToGlobal({field.width(), field.height()});
    int ink = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
        ink += colorDistance(px(x, y), field.textFormat().color) < 40;
    EXPECT_GE(ink, 15) << field.name() << " shows no glyphs of \"" << field.text() << "\"";
    EXPECT_LT(ink, field.width() * field.height() * 0.9f) << field.name() << " lies on its own colour";
  }

  void expectNear(const gui::UIObject& o, float fx, float fy, engine::Color32 color, const std::string& what) {
    const engine::Color32 seen = at(o, fx, fy);
    EXPECT_LT(colorDistance(seen, color), 40) << what << " shows " << seen << ", not " << color;
  }

  void show(const std::string& picture) {
    frames(1);
    draw();
    writePicture(picture);
    ASSERT_EQ(renderer().fontError(), "");
  }

  /// A card of the map standing where the guides point.
  gui::UIGraph& target(float x, float y, float w, float h) { return rect(x, y, w, h, {232, 103, 28, 255}); }
};

TEST_F(BubbleGuidePictures, TheAnchoredBubblesTailPointsToTheSideItIsFlippedTo) {
  struct Side {
    const char* name;
    bool flipped;
    float tailX, otherX;   // fractions of the bubble's width: where the tail is and where it is not
  };
  // The tail hangs from the lower right corner (where the manager pins the bubble at a right edge);
  // mirrored, from the lower left.
  const Side sides[] = {{"right", false, 0.91f, 0.09f}, {"left", true, 0.09f, 0.91f}};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    UI_DialoguePop1* pop = UI_DialoguePop1::CreateInstance();
    ASSERT_NE(pop, nullptr);
    root().addChild(*pop);
    pop->setXY(220, 700);
    pop->BG->setFlipX(side.flipped);
    pop->ContentEn->setText("Hello! I am Tom.");
    pop->ContentCn->setText("你好！我是汤姆。");
    show(std::string("bubbles-anchored-") + side.name);

    expectNear(*pop->BG, 0.5f, 0.4f, kWhite, "the body");
    expectNear(*pop->BG, side.tailX, 0.885f, kWhite, "the tail");
    expectNear(*pop->BG, side.otherX, 0.885f, kScene, "beside the other corner");
    expectLegible(*pop->ContentEn);
    expectLegible(*pop->ContentCn);
    pop->dispose();
  }
}

TEST_F(BubbleGuidePictures, TheScreenBubblesAndTheAsideAreWhiteWithTheirLine) {
  struct Bubble {
    const char* name;
    std::function<gui::UIComponent*()> make;
    std::function<std::vector<gui::UIText*>(gui::UIComponent&)> lines;
  };
  const Bubble bubbles[] = {
      {"screen", [] { return UI_DialoguePop::CreateInstance(); },
       [](gui::UIComponent& o) { return std::vector<gui::UIText*>{static_cast<UI_DialoguePop&>(o).Content}; }},
      {"scene", [] { return UI_DialoguePop2::CreateInstance(); },
       [](gui::UIComponent& o) { return std::vector<gui::UIText*>{static_cast<UI_DialoguePop2&>(o).Content}; }},
      {"aside", [] { return UI_DialogueAsidePop::CreateInstance(); },
       [](gui::UIComponent& o) {
         auto& aside = static_cast<UI_DialogueAsidePop&>(o);
         return std::vector<gui::UIText*>{aside.ContentEn, aside.ContentCn};
       }},
  };
  for (const Bubble& b : bubbles) {
    SCOPED_TRACE(b.name);
    gui::UIComponent* pop = b.make();
    ASSERT_NE(pop, nullptr);
    root().addChild(*pop);
    pop->setXY(220, 800);
    std::vector<gui::UIText*> lines = b.lines(*pop);
    lines.front()->setText("Let's go to the zoo and see the animals!");
    if (lines.size() > 1) lines.back()->setText("我们去动物园看动物吧！");
    show(std::string("bubbles-") + b.name);
    expectNear(*pop, 0.03f, 0.4f, kWhite, "the body's left edge");
    expectNear(*pop, 0.97f, 0.4f, b.name == std::string("aside") ? engine::Color32{255, 244, 224, 255} : kWhite,
               "the body's right edge");
    for (gui::UIText* line : lines) expectLegible(*line);
    pop->dispose();
  }
}

TEST_F(BubbleGuidePictures, TheTourRingsTheCardAndSpeaksInItsBubble) {
  struct Step {
    const char* name;
    float cardY;
    int reverse;   // the bubble below the card when the card is near the top
    const char *shownCard, *hiddenCard;
  };
  const Step steps[] = {{"upper", 1100, 0, "upperCard", "lowerCard"}, {"lower", 180, 1, "lowerCard", "upperCard"}};
  // The cards are the map's, below the layers the tour goes on: all made before it first shows.
  std::vector<gui::UIGraph*> cards;
  for (const Step& step : steps) {
    cards.push_back(&target(380, step.cardY, 320, 240));
    cards.back()->setVisible(false);
  }
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(step.name);
    gui::UIGraph& card = *cards[i];
    card.setVisible(true);
    GuideAniMgr::Instance().Show(&card, "点一点这张卡片，开始今天的学习吧！");
    frames(20);   // the ring's move of half a second
    UI_GuideAni* tour = GuideAniMgr::Instance().UI_GuideAni.get();
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->Reverse->selectedIndex(), step.reverse);
    show(std::string("guides-tour-") + step.name);

    // The ring sits on the card's upper edge, a quarter in from its left.
    EXPECT_NEAR(tour->window->x(), 380 + 320 * 0.25f, 1);
    expectNear(*tour->window, 0.5f, 0.03f, kBright, "the ring's top");
    expectNear(*tour->window, 0.5f, 0.5f, {139, 62, 17, 255}, "the card under the dim, seen through the ring");
    // One style shows: its card white with the line legible, the other's place the dimmed scene.
    expectNear(*tour->getChild(step.shownCard), 0.5f, 0.1f, kWhite, step.shownCard);
    expectNear(*tour->getChild(step.hiddenCard), 0.5f, 0.1f, {56, 84, 44, 255}, std::string("no ") + step.hiddenCard);
    gui::UIText* line = step.reverse ? tour->DialogueTxt2 : tour->DialogueTxt1;
    gui::UIText* other = step.reverse ? tour->DialogueTxt1 : tour->DialogueTxt2;
    expectLegible(*line);
    EXPECT_FALSE(other->visible()) << other->name();
    GuideAniMgr::Instance().Hide();
    card.setVisible(false);
  }
}

TEST_F(BubbleGuidePictures, TheCoachMarkFramesItsTarget) {
  gui::UIGraph& card = target(200, 900, 420, 180);
  GuideMgr::Instance().Show(&card, [] {});
  frames(20);
  UI_Guide* guide = GuideMgr::Instance().UI_Guide.get();
  ASSERT_NE(guide, nullptr);
  show("guides-coach-mark");
  gui::UIObject* window = guide->window;
  EXPECT_NEAR(window->x(), 200, 1);
  EXPECT_NEAR(window->y(), 900, 1);
  expectNear(*window, 0.5f, 0.5f, {232, 103, 28, 255}, "the target, not covered");
  const auto* frame = guide->window->getChild("frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_FLOAT_EQ(frame->width(), window->width()) << "the outline follows the window's size";
  EXPECT_FLOAT_EQ(frame->height(), window->height());
  for (auto [fx, fy] : {std::pair{0.005f, 0.5f}, {0.995f, 0.5f}, {0.5f, 0.01f}, {0.5f, 0.99f}})
    expectNear(*window, fx, fy, kBright, "the outline");
}

TEST_F(BubbleGuidePictures, TheVideoGuideIsDarkWithItsVideoTitleAndCloseButton) {
  UI_GuideCamera* panel = UI_GuideCamera::CreateInstance();
  ASSERT_NE(panel, nullptr);
  panel->makeFullScreen();
  root().addChild(*panel);
  panel->Title->setSelectedPage("WordFollowRead");
  show("guides-video-empty");
  // Before the first frame comes the panel is its dark ground, so the scene never shows through.
  expectNear(*panel, 0.5f, 0.6f, kDarkGround, "the ground before the video");

  panel->Camera->setTexture(gui::Texture::of(picture(64, 36, kVideo)));
  show("guides-video-playing");
  expectNear(*panel->Camera, 0.5f, 0.6f, kVideo, "the video");
  expectNear(*panel->CloseBtn, 0.15f, 0.5f, kTrack, "the close button");
  EXPECT_GT(panel->CloseBtn->x(), panel->width() * 0.75f) << "at the right";
  EXPECT_LT(panel->CloseBtn->y() + panel->CloseBtn->height(), panel->height() * 0.15f) << "at the top";
  // Each guide's page shows its own title and no other.
  struct Page {
    const char* key;
    const char* title;
  };
  const Page pages[] = {{"WordFollowRead", "单词跟读"}, {"quick_PhraseFollowRead", "快速短语跟读"}};
  for (const Page& page : pages) {
    SCOPED_TRACE(page.key);
    panel->Title->setSelectedPage(page.key);
    show(std::string("guides-video-") + page.key);
    std::vector<std::string> shown;
    for (gui::UIObject* child : panel->children())
      if (child->name().rfind("titleTxt", 0) == 0 && child->visible()) shown.push_back(child->name());
    EXPECT_EQ(shown, std::vector<std::string>{std::string("titleTxt_") + page.key});
    auto* title = dynamic_cast<gui::UIText*>(panel->getChild(std::string("titleTxt_") + page.key));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), page.title);
    expectLegible(*title);
  }
  panel->dispose();
}

TEST_F(BubbleGuidePictures, TheRestPanelShowsTheFullRestOverADimmedScene) {
  RestTimeMgr::Instance().Show();
  UI_XiuXiShiJian* panel = RestTimeMgr::Instance().UI_XiuXiShiJian.get();
  ASSERT_NE(panel, nullptr);
  frames(20);   // the entry transition
  show("rest-600");
  EXPECT_EQ(panel->Group->Clock->TimeTxt->text(), "600");
  expectLegible(*panel->Group->Clock->TimeTxt);
  expectNear(*panel, 0.03f, 0.03f, {69, 74, 49, 255}, "the dimmed scene");
  expectNear(*panel->Group, 0.5f, 0.05f, kWhite, "the card");
}

TEST_F(BubbleGuidePictures, TheTaskBubbleAndTheNameTagStandOverTheScene) {
  UI_TaskPop* task = UI_TaskPop::CreateInstance();
  ASSERT_NE(task, nullptr);
  root().addChild(*task);
  task->setXY(300, 600);   // placed by its tail's tip
  UI_PlayerIcon* tag = UI_PlayerIcon::CreateInstance();
  ASSERT_NE(tag, nullptr);
  root().addChild(*tag);
  tag->setXY(700, 600);
  tag->name->setText("Tom");
  show("icons-task-and-name");
  expectNear(*task->Pop, 0.05f, 0.4f, kWhite, "the task bubble");
  expectNear(*tag, 0.5f, 0.1f, kWhite, "the tag");
  expectLegible(*tag->name);
  // Unselected, nothing green rings it.
  expectNear(*tag, 0.5f, 0.9f, kScene, "below the tag");

  tag->isSeletced->setSelectedIndex(1);
  show("icons-name-selected");
  auto* highlight = tag->getChild("highlight");
  ASSERT_NE(highlight, nullptr);
  EXPECT_TRUE(highlight->visible()) << "shown on the selected page";
  expectNear(*tag, 0.5f, 0.9f, kHighlight, "the green ring below the tag");
  task->dispose();
  tag->dispose();
}

}  // namespace
