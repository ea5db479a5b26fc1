// The grade picker over a grade profile of three grades (and once over the
// built-in profile of twelve): one row per grade with both titles, the
// grade it was opened on marked (none for an id no grade has), a row's tap
// calling back once with that row's grade, the close button calling
// nothing; and the course popup's back button taking it off its layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/KnowledgeLibrary.h"
#include "framework/ui/UIManager.h"
#include "missions/CoursePopup.h"
#include "missions/GradePopup.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_1nj1.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

class GradePopupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    UIManager::Instance();
  }

  void useThreeGrades() {
    KnowledgeLibrary::gradeData().datas = {{10, "一年级(上)"}, {11, "一年级(下)"}, {20, "二年级(上)"}};
  }

  /// Opens the picker on `grade`, recording each call back in `calls`.
  GradePopup* open(int grade) {
    GradePopup* popup = GradePopup::Show(grade, [this](int id) { calls.push_back(id); });
    EXPECT_NE(popup, nullptr);
    if (popup) {
      EXPECT_NE(popup->UI_GradePopup.get(), nullptr);
    }
    return popup;
  }

  static gui::UIList& grades(GradePopup& popup) { return *popup.UI_GradePopup.get()->Grades; }

  /// The row made for item `index`, or null when it has none now.
  static ViewCom::UI_1nj1* row(GradePopup& popup, int index) {
    gui::UIList& list = grades(popup);
    const int child = list.itemIndexToChildIndex(index);
    return child < 0 ? nullptr : dynamic_cast<ViewCom::UI_1nj1*>(list.getChildAt(child));
  }

  static bool marked(ViewCom::UI_1nj1& r) { return r.selected() && r.c1 && r.c1->selectedIndex() == 1; }

  std::vector<int> calls;
};

TEST_F(GradePopupTest, ListsOneRowPerGradeWithBothTitlesAndMarksOnlyTheGradeItWasOpenedOn) {
  useThreeGrades();
  struct Case {
    const char* name;
    int grade;
    int marked;   // the row marked, -1 for none
  };
  const Case cases[] = {{"the first grade", 10, 0}, {"a later grade", 20, 2}, {"an id no grade has", 31, -1}};
  const char* titles[] = {"一年级(上)", "一年级(下)", "二年级(上)"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GradePopup* popup = open(c.grade);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GradePopup::Current(), popup);
    EXPECT_EQ(popup->UI_GradePopup.get()->parent(), UIManager::Instance().layer(EUIDepth::ui));
    ASSERT_EQ(grades(*popup).numItems(), 3);
    for (int i = 0; i < 3; ++i) {
      ViewCom::UI_1nj1* r = row(*popup, i);
      ASSERT_NE(r, nullptr) << i;
      EXPECT_EQ(r->title1->text(), titles[i]) << i;
      EXPECT_EQ(r->title2->text(), titles[i]) << i;
      EXPECT_EQ(marked(*r), i == c.marked) << i;
    }
    popup->Close();
    frames(1);
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(GradePopupTest, TappingARowClosesThePickerAndCallsBackOnceWithThatRowsGrade) {
  useThreeGrades();
  struct Case {
    const char* name;
    int row;
    int grade;
  };
  for (const Case c : {Case{"the grade already selected", 1, 11}, Case{"another grade", 2, 20}}) {
    SCOPED_TRACE(c.name);
    calls.clear();
    GradePopup* popup = open(11);
    ASSERT_NE(popup, nullptr);
    core::WeakRef<GradePopup> held(popup);
    core::WeakRef<ViewCom::UI_GradePopup> ui = popup->UI_GradePopup;
    ViewCom::UI_1nj1* r = row(*popup, c.row);
    ASSERT_NE(r, nullptr);
    r->dispatchClick();
    r->dispatchClick();   // a second tap in the same frame
    EXPECT_EQ(calls, std::vector<int>{c.grade});
    EXPECT_EQ(GradePopup::Current(), nullptr);
    ASSERT_NE(ui.get(), nullptr) << "freed only at the end of the frame";
    EXPECT_EQ(ui.get()->parent(), nullptr) << "off its layer at once";
    frames(1);
    EXPECT_EQ(ui.get(), nullptr);
    EXPECT_EQ(held.get(), nullptr);
  }
}

TEST_F(GradePopupTest, TheCloseButtonClosesThePickerWithoutACall) {
  useThreeGrades();
  GradePopup* popup = open(10);
  ASSERT_NE(popup, nullptr);
  core::WeakRef<GradePopup> held(popup);
  ViewCom::UI_1nj1* first = row(*popup, 0);
  ASSERT_NE(first, nullptr);
  popup->UI_GradePopup.get()->Close->dispatchClick();
  EXPECT_EQ(GradePopup::Current(), nullptr);
  first->dispatchClick();   // a row tapped after the close, in the same frame
  popup->Select(20);
  EXPECT_TRUE(calls.empty());
  frames(1);
  EXPECT_EQ(held.get(), nullptr);
}

TEST_F(GradePopupTest, TheBuiltInProfileGivesTwelveRowsAndALateGradeOpensInView) {
  const auto& datas = KnowledgeLibrary::gradeData().datas;
  ASSERT_EQ(datas.size(), 12u);
  GradePopup* popup = open(datas.back().id);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(grades(*popup).numItems(), 12);
  ViewCom::UI_1nj1* last = row(*popup, 11);
  ASSERT_NE(last, nullptr) << "the last grade's row is made, so it is in view";
  EXPECT_TRUE(marked(*last));
  EXPECT_EQ(last->title1->text(), datas.back().title);
  last->dispatchClick();
  EXPECT_EQ(calls, std::vector<int>{datas.back().id});
}

TEST_F(GradePopupTest, TheCoursePopupsBackButtonTakesItOffTheTopLayer) {
  CoursePopup* popup = CoursePopup::Show();
  ASSERT_NE(popup, nullptr);
  core::WeakRef<CoursePopup> held(popup);
  core::WeakRef<ViewCom::UI_CoursePopup> ui = popup->UI_CoursePopup;
  ASSERT_NE(ui.get(), nullptr);
  EXPECT_EQ(ui.get()->parent(), UIManager::Instance().layer(EUIDepth::top));
  ASSERT_NE(ui.get()->Back, nullptr);
  ui.get()->Back->dispatchClick();
  ASSERT_NE(ui.get(), nullptr);
  EXPECT_EQ(ui.get()->parent(), nullptr);
  frames(1);
  EXPECT_EQ(ui.get(), nullptr);
  EXPECT_EQ(held.get(), nullptr);
}

}  // namespace
