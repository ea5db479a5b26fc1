// The package content the top HUD, its score badge, life bars, task bubble
// and ability-test popup, and the reward effects stand on: every item
// binds each member its code uses, under its exact name, with the pages
// code selects by name (or enough pages for the indexes it selects) and
// transitions that play for a while. A member missing from the package
// leaves its field empty without a word, and the HUD then fails far from
// here, so every name is checked, nested items included.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Pictures.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIProgressBar.h"
#include "support/EngineTest.h"
#include "BoundMembers.h"
#include "ui/ViewCom/UI_BloodScreen.h"
#include "ui/ViewCom/UI_CePingDanChuang.h"
#include "ui/ViewCom/UI_CoinGroup.h"
#include "ui/ViewCom/UI_Component4.h"
#include "ui/ViewCom/UI_Component5.h"
#include "ui/ViewCom/UI_DaoJiShi.h"
#include "ui/ViewCom/UI_DeJinBi.h"
#include "ui/ViewCom/UI_DeKaPian.h"
#include "ui/ViewCom/UI_DiamondGroup.h"
#include "ui/ViewCom/UI_FenShu.h"
#include "ui/ViewCom/UI_FenShuRongQi.h"
#include "ui/ViewCom/UI_GuanKatxt.h"
#include "ui/ViewCom/UI_GuanKatxtDongHua.h"
#include "ui/ViewCom/UI_LiPinHe1.h"
#include "ui/ViewCom/UI_LifeEnemy.h"
#include "ui/ViewCom/UI_LifeEnemy1.h"
#include "ui/ViewCom/UI_LifeSelf.h"
#include "ui/ViewCom/UI_NianJitxt.h"
#include "ui/ViewCom/UI_RenWuQiPaoZu.h"
#include "ui/ViewCom/UI_TaskPop.h"
#include "ui/ViewCom/UI_Topui.h"
#include "ui/ViewCom/UI_ZuanShimc.h"
#include "ui/ViewCom/UI_ZuanShimc1.h"
#include "ui/ViewCom/UI_lifemc.h"
#include "ui/ViewCom/UI_pcdj.h"
#include "ui/ViewCom/UI_xin.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace ViewCom;

using bound::Bound;
using bound::Item;
using bound::Child;
using bound::Controller;
using bound::Transition;


// Checks the ViewCom package against the C++ classes that use it. Each overload of of() turns one
// item into a Bound record that pairs the class's fields with the names they must have in the
// package, and kItems ties those records to the calls that create the items. The HudContent
// fixture loads the package and binds the classes, and its first test hands the whole table to
// expectEveryItemBound. The other tests look at what the table can't express: exact page counts,
// starting values, visibility and pictures that decode. A new member or item therefore needs its
// entry here as well as in its class.
Bound of(UI_Topui* u) {
  // An item that could not be created yields an empty Bound instead of a dereferenced null, and
  // the other overloads follow the same rule.
  if (!u) return {};
  // The groups are, in order, the item itself, its controllers, its children and its transitions.
  // A controller entry may list the page names code selects, or leave that list empty and give a
  // page count for code that selects by index, as Tv does with 3. The space at the start of the
  // gift box controller's name belongs to the name being checked, so don't trim it.
  return {u,
          {{u->Page, "Page", {"默认", "倒计时"}},
           {u->LiPinHe, " 礼品盒"},
           {u->IsGame, "IsGame", {"默认", "否", "是"}},
           {u->Tv, "Tv", {}, 3},
           {u->IsBigTitle, "IsBigTitle", {"默认", "单词卡", "翻译卡"}},
           {u->EnemyLifeCtrl, "EnemyLifeCtrl", {}, 2}},
          {{u->Blood, "Blood"},
           {u->Back, "Back"},
           {u->GradeContext, "GradeContext"},
           {u->DiamondIcon, "DiamondIcon"},
           {u->CoinIcon, "CoinIcon"},
           {u->DiamondNum, "DiamondNum"},
           {u->CoinNum, "CoinNum"},
           {u->Titles, "Titles"},
           {u->GiftCom, "GiftCom"},
           {u->Progress, "Progress"},
           {u->CountDown, "CountDown"},
           {u->TV, "TV"},
           {u->TVBig, "TVBig"},
           {u->BigTitleEN, "BigTitleEN"},
           {u->BigTitleCN, "BigTitleCN"},
           {u->EnemyLife, "EnemyLife"},
           {u->Loader, "Loader"},
           {u->TransBigTitleCN, "TransBigTitleCN"},
           {u->LifeNum, "LifeNum"},
           {u->RebornDiamondInitPos, "RebornDiamondInitPos"},
           {u->LifePos, "LifePos"}},
          {{u->t0, "t0"}, {u->t2, "t2"}, {u->t3, "t3"}}};
}
Bound of(UI_BloodScreen* u) { return u ? Bound{u, {}, {}, {{u->t0, "t0"}}} : Bound{}; }
// Pages are chosen by index here, so a count is given instead of names.
// TheGradeLabelHasOnePagePerGradeAndTerm holds the count to exactly 12.
Bound of(UI_NianJitxt* u) { return u ? Bound{u, {{u->NianJitxt, "年级txt", {}, 12}}, {}, {}} : Bound{}; }
// The field names in these classes are Latin while several package names are Chinese. The string
// is what must match the package, so renaming a field leaves it alone.
Bound of(UI_GuanKatxt* u) {
  return u ? Bound{u, {{u->XianShi, "显示"}}, {{u->bg, "bg"}, {u->Guanka, "Guanka"}}, {{u->t0, "t0"}}} : Bound{};
}
// With neither page names nor a count, the entry asks only for the controller itself.
Bound of(UI_GuanKatxtDongHua* u) { return u ? Bound{u, {{u->c1, "c1"}}, {}, {}} : Bound{}; }
Bound of(UI_LiPinHe1* u) {
  if (!u) return {};
  return {u, {{u->c1, "c1"}}, {{u->RewardGroup, "RewardGroup"}, {u->GiftCom, "GiftCom"}}, {{u->t0, "t0"}, {u->t2, "t2"}}};
}
Bound of(UI_Component4* u) {
  if (!u) return {};
  return {u, {}, {{u->Loader, "Loader"}, {u->GetBtn, "GetBtn"}, {u->Title, "Title"}}, {{u->t0, "t0"}}};
}
Bound of(UI_Component5* u) { return u ? Bound{u, {}, {}, {{u->t0, "t0"}}} : Bound{}; }
// The item has one transition to check, and its package name differs from the field's.
Bound of(UI_DaoJiShi* u) { return u ? Bound{u, {}, {}, {{u->DaoJiShiDongHua, "倒计时动画"}}} : Bound{}; }
Bound of(UI_xin* u) {
  if (!u) return {};
  // Index = lives left, 0 to 10: the pages must be exactly eleven, or a full row of hearts shows the wrong page.
  return {u,
          {{u->c1, "c1", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}},
          {{u->x1, "x1"}, {u->x2, "x2"}, {u->x3, "x3"}, {u->x4, "x4"}, {u->x5, "x5"},
           {u->x6, "x6"}, {u->x7, "x7"}, {u->x8, "x8"}, {u->x9, "x9"}, {u->x10, "x10"}},
          {}};
}
// Close to UI_ZuanShimc but not interchangeable with it: this one has a DiamondIcon child and a
// single transition, the other a DiamondAni child and a second transition.
Bound of(UI_ZuanShimc1* u) {
  if (!u) return {};
  return {u, {}, {{u->a1, "a1"}, {u->a2, "a2"}, {u->a0, "a0"}, {u->DiamondIcon, "DiamondIcon"}}, {{u->t1, "t1"}}};
}
Bound of(UI_lifemc* u) {
  return u ? Bound{u, {}, {{u->a1, "a1"}, {u->a2, "a2"}, {u->a0, "a0"}}, {{u->t1, "t1"}}} : Bound{};
}
Bound of(UI_FenShuRongQi* u) { return u ? Bound{u, {}, {{u->Score, "Score"}}, {{u->t0, "t0"}}} : Bound{}; }
Bound of(UI_FenShu* u) { return u ? Bound{u, {}, {{u->nn, "nn"}, {u->Num, "Num"}}, {}} : Bound{}; }
// The three life bar classes have the same single member, yet each needs its own overload because
// the compiler picks of() by the static type of the pointer.
Bound of(UI_LifeSelf* u) { return u ? Bound{u, {}, {{u->Blood, "Blood"}}, {}} : Bound{}; }
Bound of(UI_LifeEnemy* u) { return u ? Bound{u, {}, {{u->Blood, "Blood"}}, {}} : Bound{}; }
Bound of(UI_LifeEnemy1* u) { return u ? Bound{u, {}, {{u->Blood, "Blood"}}, {}} : Bound{}; }
// Both transitions are needed, one for the bubble popping out and one for it disappearing, and
// each is bound under its Chinese name.
Bound of(UI_TaskPop* u) {
  if (!u) return {};
  return {u, {}, {{u->Pop, "Pop"}}, {{u->QiPaoDanChu, "气泡弹出"}, {u->QiPaoXiaoShi, "气泡消失"}}};
}
Bound of(UI_RenWuQiPaoZu* u) { return u ? Bound{u, {}, {{u->Loader, "Loader"}}, {}} : Bound{}; }
Bound of(UI_CePingDanChuang* u) {
  if (!u) return {};
  return {u, {}, {{u->WordLv, "WordLv"}, {u->PhraseLv, "PhraseLv"}, {u->TransLv, "TransLv"}, {u->Freebtn, "Freebtn"}}, {}};
}
// The three page names are spelled out because the header's rule asks for names wherever code
// selects by name. The ability-test popup nests this item three times, and kItems checks each of
// them.
Bound of(UI_pcdj* u) { return u ? Bound{u, {{u->c1, "c1", {"Perfect", "Great", "NotBad"}}}, {}, {}} : Bound{}; }
Bound of(UI_CoinGroup* u) { return u ? Bound{u, {}, {{u->d0, "d0"}}, {}} : Bound{}; }
Bound of(UI_DiamondGroup* u) { return u ? Bound{u, {}, {{u->aa, "aa"}}, {}} : Bound{}; }
// DiamondAni is the image whose fill TheDiamondFillsByAFillMethodFromEmpty checks; the second
// transition is the one that makes the item disappear.
Bound of(UI_ZuanShimc* u) {
  if (!u) return {};
  return {u,
          {},
          {{u->a1, "a1"}, {u->a2, "a2"}, {u->a0, "a0"}, {u->DiamondAni, "DiamondAni"}},
          {{u->t1, "t1"}, {u->XiaoShi, "消失"}}};
}
// The coin and card rewards share the Num child and the light-ray transition, and differ in the
// second transition, so the two overloads can't be merged.
Bound of(UI_DeJinBi* u) {
  return u ? Bound{u, {}, {{u->Num, "Num"}}, {{u->GuangMang, "光芒"}, {u->JinBi, "金币"}}} : Bound{};
}
Bound of(UI_DeKaPian* u) {
  return u ? Bound{u, {}, {{u->Num, "Num"}}, {{u->GuangMang, "光芒"}, {u->KaPian, "卡片"}}} : Bound{};
}

// Each row holds a label, the name of the package item expected there, and a function that creates
// the item and describes it. For a top-level item label and name are the same; for a nested one
// the label is the path from its owner, so "Topui/LifeNum" must be the item "xin". The functions
// matter because this table is initialised before a fixture has loaded the package: nothing is
// created until a test calls them. In nested rows the field's declared type selects the overload,
// so a field without a matching of() doesn't compile.
const Item kItems[] = {
    {"Topui", "Topui", [] { return of(UI_Topui::CreateInstance()); }},
    {"BloodScreen", "BloodScreen", [] { return of(UI_BloodScreen::CreateInstance()); }},
    {"年级txt", "年级txt", [] { return of(UI_NianJitxt::CreateInstance()); }},
    {"关卡txt", "关卡txt", [] { return of(UI_GuanKatxt::CreateInstance()); }},
    {"关卡txt动画", "关卡txt动画", [] { return of(UI_GuanKatxtDongHua::CreateInstance()); }},
    {"礼品盒1", "礼品盒1", [] { return of(UI_LiPinHe1::CreateInstance()); }},
    {"Component4", "Component4", [] { return of(UI_Component4::CreateInstance()); }},
    {"Component5", "Component5", [] { return of(UI_Component5::CreateInstance()); }},
    {"倒计时", "倒计时", [] { return of(UI_DaoJiShi::CreateInstance()); }},
    {"xin", "xin", [] { return of(UI_xin::CreateInstance()); }},
    {"钻石mc1", "钻石mc1", [] { return of(UI_ZuanShimc1::CreateInstance()); }},
    {"lifemc", "lifemc", [] { return of(UI_lifemc::CreateInstance()); }},
    {"分数容器", "分数容器", [] { return of(UI_FenShuRongQi::CreateInstance()); }},
    {"分数", "分数", [] { return of(UI_FenShu::CreateInstance()); }},
    {"LifeSelf", "LifeSelf", [] { return of(UI_LifeSelf::CreateInstance()); }},
    {"LifeEnemy", "LifeEnemy", [] { return of(UI_LifeEnemy::CreateInstance()); }},
    {"LifeEnemy1", "LifeEnemy1", [] { return of(UI_LifeEnemy1::CreateInstance()); }},
    {"TaskPop", "TaskPop", [] { return of(UI_TaskPop::CreateInstance()); }},
    {"任务气泡组", "任务气泡组", [] { return of(UI_RenWuQiPaoZu::CreateInstance()); }},
    {"测评弹窗", "测评弹窗", [] { return of(UI_CePingDanChuang::CreateInstance()); }},
    {"pcdj", "pcdj", [] { return of(UI_pcdj::CreateInstance()); }},
    {"CoinGroup", "CoinGroup", [] { return of(UI_CoinGroup::CreateInstance()); }},
    {"DiamondGroup", "DiamondGroup", [] { return of(UI_DiamondGroup::CreateInstance()); }},
    {"钻石mc", "钻石mc", [] { return of(UI_ZuanShimc::CreateInstance()); }},
    {"得金币", "得金币", [] { return of(UI_DeJinBi::CreateInstance()); }},
    {"得卡片", "得卡片", [] { return of(UI_DeKaPian::CreateInstance()); }},
    // Nested items are built as their classes and bound there too.
    {"Topui/Blood", "BloodScreen", [] { return of(UI_Topui::CreateInstance()->Blood); }},
    {"Topui/GradeContext", "年级txt", [] { return of(UI_Topui::CreateInstance()->GradeContext); }},
    {"Topui/Titles", "关卡txt", [] { return of(UI_Topui::CreateInstance()->Titles); }},
    {"Topui/Titles/Guanka", "关卡txt动画", [] { return of(UI_Topui::CreateInstance()->Titles->Guanka); }},
    {"Topui/GiftCom", "礼品盒1", [] { return of(UI_Topui::CreateInstance()->GiftCom); }},
    {"Topui/GiftCom/RewardGroup", "Component4", [] { return of(UI_Topui::CreateInstance()->GiftCom->RewardGroup); }},
    {"Topui/GiftCom/GiftCom", "Component5", [] { return of(UI_Topui::CreateInstance()->GiftCom->GiftCom); }},
    {"Topui/CountDown", "倒计时", [] { return of(UI_Topui::CreateInstance()->CountDown); }},
    {"Topui/LifeNum", "xin", [] { return of(UI_Topui::CreateInstance()->LifeNum); }},
    {"Topui/RebornDiamondInitPos", "钻石mc1", [] { return of(UI_Topui::CreateInstance()->RebornDiamondInitPos); }},
    {"Topui/LifePos", "lifemc", [] { return of(UI_Topui::CreateInstance()->LifePos); }},
    {"分数容器/Score", "分数", [] { return of(UI_FenShuRongQi::CreateInstance()->Score); }},
    {"TaskPop/Pop", "任务气泡组", [] { return of(UI_TaskPop::CreateInstance()->Pop); }},
    {"测评弹窗/WordLv", "pcdj", [] { return of(UI_CePingDanChuang::CreateInstance()->WordLv); }},
    {"测评弹窗/PhraseLv", "pcdj", [] { return of(UI_CePingDanChuang::CreateInstance()->PhraseLv); }},
    {"测评弹窗/TransLv", "pcdj", [] { return of(UI_CePingDanChuang::CreateInstance()->TransLv); }},
};

class HudContent : public EngineTest {
 protected:
  // The engine comes up first, then the package, then the class bindings. A failed ASSERT in SetUp
  // makes the test framework skip the test body, so no test runs against a package that didn't
  // load.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    // Has to come before the first CreateInstance, so that items, nested ones included, are built
    // as their own classes.
    ViewComBinder::BindAll();
  }
};

// Covers the whole table in one test, so a new row in kItems is picked up without further code.
TEST_F(HudContent, EveryItemBindsEachMemberWithItsPagesAndTransitions) {
  bound::expectEveryItemBound("ViewCom", kItems);
  // A missing member is not logged, so this line can't replace the table; it catches whatever else
  // creating the items may complain about.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(HudContent, TheGradeLabelHasOnePagePerGradeAndTerm) {
  // Grade ids 10, 11 ... 61 select 0 to 11; a thirteenth page would leave the last grade one short.
  UI_NianJitxt* grade = UI_NianJitxt::CreateInstance();
  ASSERT_NE(grade, nullptr);
  // Equality is the point here: the table's count only asks for enough pages, and an extra one
  // would pass it.
  EXPECT_EQ(grade->NianJitxt->pageCount(), 12);
}

TEST_F(HudContent, TheBarsStartWhereTheHudExpectsThem) {
  UI_Topui* top = UI_Topui::CreateInstance();
  ASSERT_NE(top, nullptr);
  // The mission's progress and the monster's life are fractions: both bars run to 1 and start empty.
  for (gui::UIProgressBar* bar : {top->Progress, top->EnemyLife}) {
    // Names the bar in a failure message, since both go through the same three checks.
    SCOPED_TRACE(bar->name());
    EXPECT_EQ(bar->min(), 0);
    EXPECT_EQ(bar->max(), 1);
    EXPECT_EQ(bar->value(), 0);
  }
  // Texts code fills start as the HUD's first redraw would leave them without an account.
  EXPECT_EQ(top->CoinNum->text(), "0");
  EXPECT_EQ(top->DiamondNum->text(), "0");
  // The title texts must start blank, unlike the two counters above, which start at "0".
  for (gui::UIText* title : {top->BigTitleEN, top->BigTitleCN, top->TransBigTitleCN}) EXPECT_EQ(title->text(), "");
  // What only shows during an event stays hidden over the card until code shows it.
  for (gui::UIObject* o : std::vector<gui::UIObject*>{top->Blood, top->Titles, top->CountDown,
                                                     top->RebornDiamondInitPos, top->LifePos,
                                                     top->GiftCom->RewardGroup})
    EXPECT_FALSE(o->visible()) << o->name();
}

// Both checks are needed for a diamond that starts empty and fills up: a fill method has to be
// set, and the amount has to begin at zero.
TEST_F(HudContent, TheDiamondFillsByAFillMethodFromEmpty) {
  UI_ZuanShimc* diamond = UI_ZuanShimc::CreateInstance();
  ASSERT_NE(diamond, nullptr);
  EXPECT_NE(diamond->DiamondAni->fillMethod(), "none") << "a fill amount without a method draws the whole diamond";
  EXPECT_EQ(diamond->DiamondAni->fillAmount(), 0.0f);
}

// Binding proves only that an image object exists. This test goes further and asks Pictures for
// the data behind each address.
TEST_F(HudContent, EveryPictureTheItemsShowDecodes) {
  UI_Topui* top = UI_Topui::CreateInstance();
  UI_ZuanShimc* diamond = UI_ZuanShimc::CreateInstance();
  UI_lifemc* heart = UI_lifemc::CreateInstance();
  // The list below reads members of all three items, so the test must stop here if one is missing.
  ASSERT_TRUE(top && diamond && heart);
  // A chosen set rather than every image: of the ten hearts in LifeNum, for example, the first and
  // the last stand for the row.
  const std::vector<gui::UIImage*> images = {
      top->CoinIcon, top->DiamondIcon, top->LifeNum->x1, top->LifeNum->x10, top->RebornDiamondInitPos->DiamondIcon,
      UI_CoinGroup::CreateInstance()->d0, UI_DiamondGroup::CreateInstance()->aa, diamond->a0, diamond->a1,
      diamond->DiamondAni, heart->a0, heart->a1, heart->a2};
  for (gui::UIImage* image : images) {
    // A null entry has to end the test before the next line reads its address.
    ASSERT_NE(image, nullptr);
    EXPECT_NE(gui::Pictures::get(image->url()), nullptr) << image->name() << " " << image->url();
  }
  // Creating the items and decoding their pictures must leave the log empty, so a complaint fails
  // the test even when a picture is returned.
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
