// The grade picker drawn off screen over the home hub on the tall stage and
// over a scene on the wide one: the hub dimmed around a white card, the grade it was
// opened on as an orange pill with its title in white, the others as pale
// pills with dark titles, the close button's pale round face; on the wide
// stage the card and its rows stay on the stage. Then the course popup with
// its back button. LOOKS_PICTURES=DIR writes the pictures there to be
// looked at.

#include <gtest/gtest.h>

#include <string>

#include "ViewComPictureTest.h"
#include "content/KnowledgeLibrary.h"
#include "framework/ui/UIManager.h"
#include "missions/CoursePopup.h"
#include "missions/GradePopup.h"
#include "ui/ViewCom/UI_1nj1.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kRow{0xFF, 0xF7, 0xE8, 255};
constexpr engine::Color32 kQuiet{0xF3, 0xE6, 0xD8, 255};

class GradePopupPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
  }

  /// The home hub, made as its window makes it, under whatever opens next.
  gui::UIComponent* openHub() {
    auto* hub = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("ViewCom", "Map"));
    EXPECT_NE(hub, nullptr);
    if (!hub) return nullptr;
    hub->makeFullScreen();
    UIManager::Instance().add(hub, EUIDepth::ui);
    return hub;
  }

  static ViewCom::UI_1nj1* row(gui::UIList& list, int index) {
    const int child = list.itemIndexToChildIndex(index);
    return child < 0 ? nullptr : dynamic_cast<ViewCom::UI_1nj1*>(list.getChildAt(child));
  }

  /// Every point of `o`'s box lies on the stage.
  void expectOnStage(const gui::UIObject& o) {
    const glm::vec2 a = o.localToGlobal({0, 0}), b = o.localToGlobal({o.width(), o.height()});
    EXPECT_GE(a.x, 0) << o.name();
    EXPECT_GE(a.y, 0) << o.name();
    EXPECT_LE(b.x, root().width()) << o.name();
    EXPECT_LE(b.y, root().height()) << o.name();
  }

  /// The picker open on grade 21 (the fourth of the built-in profile) with its rows as drawn.
  void expectPicker(GradePopup& popup, int groundGreen) {
    ViewCom::UI_GradePopup& ui = *popup.UI_GradePopup.get();
    for (const engine::Color32 corner : {px(20, 20), px(int(root().width()) - 20, int(root().height()) - 20)}) {
      EXPECT_LT(corner.g, groundGreen * 3 / 4) << "what lies under dimmed";
      EXPECT_GT(corner.g, groundGreen / 5) << "what lies under still shows through";
    }
    gui::UIObject* card = ui.getChild("card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(at(*card, 0.03f, 0.5f), kCard);
    expectOnStage(*card);
    expectOnStage(*ui.Grades);
    EXPECT_LT(colorDistance(at(*ui.Close, 0.2f, 0.5f), kQuiet), 20) << "the close button's face";
    EXPECT_GE(inked(*ui.getChild("heading"), kText), 400) << "the heading";
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      ViewCom::UI_1nj1* r = row(*ui.Grades, i);
      ASSERT_NE(r, nullptr);
      expectOnStage(*r);
      if (i == 3) {
        EXPECT_LT(colorDistance(at(*r, 0.04f, 0.5f), kPrimary), 20) << "the selected grade's pill";
        EXPECT_GE(inked(*r->title2, kCard, 40), 300) << "its title in white";
        EXPECT_FALSE(r->title1->visible());
      } else {
        EXPECT_LT(colorDistance(at(*r, 0.04f, 0.5f), kRow), 20) << "a pale pill";
        EXPECT_GE(inked(*r->title1, kText, 40), 300) << "a dark title";
        EXPECT_FALSE(r->title2->visible());
      }
    }
  }
};

TEST_F(GradePopupPicture, TheGradeListOverTheHubOnTheTallAndTheWideStage) {
  ASSERT_GE(KnowledgeLibrary::gradeData().datas.size(), 5u);
  ASSERT_EQ(KnowledgeLibrary::gradeData().datas[3].id, 21);
  gui::UIComponent* hub = openHub();
  ASSERT_NE(hub, nullptr);
  GradePopup* popup = GradePopup::Show(21, [](int) {});
  ASSERT_NE(popup, nullptr);
  shoot("grade-popup-1-tall");
  expectPicker(*popup, 0xF7);   // the hub's warm ground, at its top
  popup->Close();
  // The hub is a portrait screen: on the wide stage the picker lies over the scene.
  UIManager::Instance().remove(hub);
  hub->dispose();
  frames(1);

  root().setContentScaleFactor(1920, 1080);
  openCanvas(1920, 1080);
  rect(0, 0, 1920, 1080, kScene, UIManager::Instance().layer(EUIDepth::background));
  popup = GradePopup::Show(21, [](int) {});
  ASSERT_NE(popup, nullptr);
  shoot("grade-popup-2-wide");
  expectPicker(*popup, kScene.g);
}

TEST_F(GradePopupPicture, TheCoursePopupWithItsBackButton) {
  CoursePopup* popup = CoursePopup::Show();
  ASSERT_NE(popup, nullptr);
  shoot("grade-popup-3-course");
  ViewCom::UI_CoursePopup& ui = *popup->UI_CoursePopup.get();
  EXPECT_GE(inked(*ui.Back, kPrimary), 300) << "the back arrow";
  EXPECT_LT(colorDistance(at(*ui.Back, 0.5f, 0.1f), kCard), 30) << "on its white face";
  EXPECT_GT(px(540, 1000).r, 240) << "the warm screen, not the scene";
}

}  // namespace
