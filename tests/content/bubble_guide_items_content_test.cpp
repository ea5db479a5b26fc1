// The package content the dialogue bubbles, the three guides, the rest
// reminder, the world's name tag and the small nested animations stand on:
// every item binds each member its code uses, under its exact name, with
// the pages code selects by name (the video guide's titles are its keys)
// or enough pages for the indexes it picks, and transitions that play for
// a while. A member missing from the package leaves its field empty without
// a word and the manager then does nothing, so every name is checked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gui/Pictures.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "BoundMembers.h"
#include "ui/ViewCom/UI_Component2.h"
#include "ui/ViewCom/UI_Component24.h"
#include "ui/ViewCom/UI_Component25.h"
#include "ui/ViewCom/UI_Component26.h"
#include "ui/ViewCom/UI_Component27.h"
#include "ui/ViewCom/UI_Component28.h"
#include "ui/ViewCom/UI_Component29.h"
#include "ui/ViewCom/UI_Component30.h"
#include "ui/ViewCom/UI_Component31.h"
#include "ui/ViewCom/UI_Component32.h"
#include "ui/ViewCom/UI_Component8.h"
#include "ui/ViewCom/UI_Component9.h"
#include "ui/ViewCom/UI_DialogueAsidePop.h"
#include "ui/ViewCom/UI_DialoguePop.h"
#include "ui/ViewCom/UI_DialoguePop1.h"
#include "ui/ViewCom/UI_DialoguePop2.h"
#include "ui/ViewCom/UI_EffectContainer.h"
#include "ui/ViewCom/UI_Guide.h"
#include "ui/ViewCom/UI_GuideAni.h"
#include "ui/ViewCom/UI_GuideCamera.h"
#include "ui/ViewCom/UI_JianToumc.h"
#include "ui/ViewCom/UI_KaPianFaGuang.h"
#include "ui/ViewCom/UI_PlayerIcon.h"
#include "ui/ViewCom/UI_XiuXiShiJian.h"
#include "ui/ViewCom/UI_XiuXiShiJian1.h"
#include "ui/ViewCom/UI_XuanZhuanGuangMang.h"
#include "ui/ViewCom/UI_gold.h"
#include "ui/ViewCom/UI_gu.h"
#include "ui/ViewCom/UI_yun.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace ViewCom;

using bound::Bound;
using bound::Item;

// The guide keys of the game modes and magic cards; the video guide selects its title page by them.
const std::vector<std::string> kGuideKeys = {
    "WordDirectRead",         "WordFollowRead",         "WordFillBlank",
    "PhraseDirectRead",       "PhraseFollowRead",       "PhraseTranslateRead",
    "AbilityPhraseTranslateRead", "TranslationWord",    "AbilityWordTranslateRead",
    "TranslationPhrase",      "CoursewareDirectRead",   "CoursewareFollowRead",
    "CoursewareRolePlay",     "CoursewareRecite",       "quick_WordDirectRead",
    "quick_WordFollowRead",   "quick_PhraseDirectRead", "quick_PhraseFollowRead"};

// The overloads of `of` pair each field with the exact name it must carry and with what its
// controllers need. A null object gives an empty Bound, so no field is read through it and
// expectBound stops at its own null check. Here c1 must have exactly these four pages in this
// order, since whole lists are compared, while IsSpeech needs at least 2 pages so that indexes 0
// and 1 exist.
Bound of(UI_DialoguePop1* u) {
  if (!u) return {};
  return {u,
          {{u->c1, "c1", {"默认", "情景", "角色扮演", "挑战"}}, {u->IsSpeech, "IsSpeech", {}, 2}},
          {{u->BG, "BG"}, {u->ContentEn, "ContentEn"}, {u->ContentCn, "ContentCn"}},
          {}};
}
Bound of(UI_DialoguePop2* u) {
  // The conditional operator takes no bare brace list, so both branches spell out Bound.
  return u ? Bound{u, {{u->c1, "c1", {"显示", "隐藏"}}}, {{u->Content, "Content"}}, {}} : Bound{};
}
Bound of(UI_DialogueAsidePop* u) {
  // The empty braces hold the place of the controllers: Bound is filled by position, as object,
  // controllers, children, transitions.
  return u ? Bound{u, {}, {{u->BG, "BG"}, {u->ContentEn, "ContentEn"}, {u->ContentCn, "ContentCn"}}, {}} : Bound{};
}
Bound of(UI_Guide* u) { return u ? Bound{u, {}, {{u->window, "window"}}, {}} : Bound{}; }
// EndAni is checked here just as a child with the right name and parent; its own transition has a
// separate row, "GuideAni/EndAni", in the table.
Bound of(UI_GuideAni* u) {
  if (!u) return {};
  // c1 and c2 get a random index from 1 to their page count - 1: one page alone leaves nothing to pick.
  return {u,
          {{u->SH, "SH", {}, 2}, {u->Reverse, "Reverse", {}, 2}, {u->c1, "c1", {}, 2}, {u->c2, "c2", {}, 2}},
          {{u->window, "window"}, {u->DialogueTxt1, "DialogueTxt1"}, {u->DialogueTxt2, "DialogueTxt2"},
           {u->EndAni, "EndAni"}},
          {}};
}
Bound of(UI_GuideCamera* u) {
  if (!u) return {};
  // The key list doubles as the expected page list, so a page that is missing, added or moved in
  // the package fails the comparison.
  return {u, {{u->Title, "Title", kGuideKeys}}, {{u->Camera, "Camera"}, {u->CloseBtn, "CloseBtn"}}, {{u->t0, "t0"}}};
}
Bound of(UI_PlayerIcon* u) {
  // The string is compared letter by letter with the name in the package, so the spelling
  // "isSeletced" has to stay as it is there. The field called name is a child object, not the
  // name() of the icon.
  return u ? Bound{u, {{u->isSeletced, "isSeletced", {}, 2}}, {{u->name, "name"}}, {}} : Bound{};
}
Bound of(UI_XiuXiShiJian* u) { return u ? Bound{u, {}, {{u->BG, "BG"}, {u->Group, "Group"}}, {}} : Bound{}; }
Bound of(UI_XiuXiShiJian1* u) {
  if (!u) return {};
  // These two transitions carry Chinese names in the package while the fields are spelled in Latin
  // letters, so the strings are what must match. Both must also last longer than 0.
  return {u, {}, {{u->Clock, "Clock"}}, {{u->JinChangDongHua, "进场动画"}, {u->TuiChangDongHua, "退场动画"}}};
}
Bound of(UI_Component31* u) { return u ? Bound{u, {}, {{u->TimeTxt, "TimeTxt"}}, {}} : Bound{}; }
Bound of(UI_EffectContainer* u) { return u ? Bound{u, {}, {{u->Effect, "Effect"}}, {}} : Bound{}; }
// With no pages and no minimum given, expectBound still asks for one page: max(0, 1) is 1.
Bound of(UI_gold* u) { return u ? Bound{u, {{u->c1, "c1"}}, {}, {}} : Bound{}; }
Bound of(UI_gu* u) { return u ? Bound{u, {{u->shuzi, "shuzi"}}, {}, {{u->t0, "t0"}}} : Bound{}; }
// Serves the classes of which just the transition t0 is checked; being a template, it accepts any
// class with such a field.
template <class T>
Bound clip(T* u) {
  return u ? Bound{u, {}, {}, {{u->t0, "t0"}}} : Bound{};
}

// The first string labels a failure, and the second is the package item whose URL the object must
// report; they differ in the nested rows at the end. Objects are made inside lambdas because the
// table is initialised before any test runs, when SetUp has not yet added the package or bound the
// classes.
const Item kItems[] = {
    {"DialoguePop1", "DialoguePop1", [] { return of(UI_DialoguePop1::CreateInstance()); }},
    {"DialoguePop2", "DialoguePop2", [] { return of(UI_DialoguePop2::CreateInstance()); }},
    {"DialogueAsidePop", "DialogueAsidePop", [] { return of(UI_DialogueAsidePop::CreateInstance()); }},
    {"Guide", "Guide", [] { return of(UI_Guide::CreateInstance()); }},
    {"GuideAni", "GuideAni", [] { return of(UI_GuideAni::CreateInstance()); }},
    {"GuideCamera", "GuideCamera", [] { return of(UI_GuideCamera::CreateInstance()); }},
    {"PlayerIcon", "PlayerIcon", [] { return of(UI_PlayerIcon::CreateInstance()); }},
    {"休息时间", "休息时间", [] { return of(UI_XiuXiShiJian::CreateInstance()); }},
    {"休息时间1", "休息时间1", [] { return of(UI_XiuXiShiJian1::CreateInstance()); }},
    {"Component31", "Component31", [] { return of(UI_Component31::CreateInstance()); }},
    {"EffectContainer", "EffectContainer", [] { return of(UI_EffectContainer::CreateInstance()); }},
    {"gold", "gold", [] { return of(UI_gold::CreateInstance()); }},
    {"gu", "gu", [] { return of(UI_gu::CreateInstance()); }},
    {"Component24", "Component24", [] { return clip(UI_Component24::CreateInstance()); }},
    {"卡片发光", "卡片发光", [] { return clip(UI_KaPianFaGuang::CreateInstance()); }},
    {"箭头mc", "箭头mc", [] { return clip(UI_JianToumc::CreateInstance()); }},
    {"旋转光芒", "旋转光芒", [] { return clip(UI_XuanZhuanGuangMang::CreateInstance()); }},
    {"yun", "yun", [] { return clip(UI_yun::CreateInstance()); }},
    {"Component2", "Component2", [] { return clip(UI_Component2::CreateInstance()); }},
    {"Component8", "Component8", [] { return clip(UI_Component8::CreateInstance()); }},
    {"Component9", "Component9", [] { return clip(UI_Component9::CreateInstance()); }},
    {"Component25", "Component25", [] { return clip(UI_Component25::CreateInstance()); }},
    {"Component26", "Component26", [] { return clip(UI_Component26::CreateInstance()); }},
    {"Component27", "Component27", [] { return clip(UI_Component27::CreateInstance()); }},
    {"Component28", "Component28", [] { return clip(UI_Component28::CreateInstance()); }},
    {"Component29", "Component29", [] { return clip(UI_Component29::CreateInstance()); }},
    {"Component30", "Component30", [] { return clip(UI_Component30::CreateInstance()); }},
    {"Component32", "Component32", [] { return clip(UI_Component32::CreateInstance()); }},
    // Nested items are built as their classes and bound there too.
    {"GuideAni/EndAni", "Component24", [] { return clip(UI_GuideAni::CreateInstance()->EndAni); }},
    {"休息时间/Group", "休息时间1", [] { return of(UI_XiuXiShiJian::CreateInstance()->Group); }},
    {"休息时间/Group/Clock", "Component31", [] { return of(UI_XiuXiShiJian::CreateInstance()->Group->Clock); }},
};

class BubbleGuideContent : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure here leaves SetUp at once and gtest skips the test body, so no test creates
    // objects without the package.
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    // Has to come before the first object is created, as the registered classes decide what an
    // item is built as.
    ViewComBinder::BindAll();
  }
};

TEST_F(BubbleGuideContent, EveryItemBindsEachMemberWithItsPagesAndTransitions) {
  // A fatal check in expectBound ends the check of that row alone; the loop goes on, so one run
  // can report several broken items.
  bound::expectEveryItemBound("ViewCom", kItems);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BubbleGuideContent, EveryGuideKeySelectsItsOwnTitlePage) {
  UI_GuideCamera* guide = UI_GuideCamera::CreateInstance();
  ASSERT_NE(guide, nullptr);
  for (std::size_t i = 0; i < kGuideKeys.size(); ++i) {
    guide->Title->setSelectedPage(kGuideKeys[i]);
    // The index must follow the order of the keys. If the page for key 5 were missing, the
    // controller would stay at 4 and fail here. A missing first key could go unnoticed when the
    // controller already stands at 0, and then the log check below catches it.
    EXPECT_EQ(guide->Title->selectedIndex(), static_cast<int>(i)) << kGuideKeys[i];
  }
  EXPECT_TRUE(log.lines().empty()) << "a key without its page is logged and keeps the last title";
}

TEST_F(BubbleGuideContent, TheTapGuidesFrameTakesATapAnywhereOnIt) {
  // The guide only listens on its frame; a frame that lets taps through never answers.
  gui::UIRoot& root = gui::UIRoot::inst();
  root.setContentScaleFactor(1080, 1920);
  UI_Guide* guide = UI_Guide::CreateInstance();
  ASSERT_NE(guide, nullptr);
  root.addChild(*guide);
  int taps = 0;
  // The handler holds a reference to the local counter, and the root is a shared instance, so the
  // guide is disposed before the test returns.
  guide->window->onClick().add([&taps](gui::EventContext&) { ++taps; });
  guide->window->setXY(100, 200);
  guide->window->setSize(400, 160);
  // The frame covers x 100 to 500 and y 200 to 360. The points are its centre and two spots 10
  // units inside opposite corners, so a touch area smaller than the frame is noticed.
  const glm::vec2 points[] = {{300, 280}, {110, 210}, {490, 350}};
  // Checks which object the tap reached; the counter below checks separately that the click
  // handler ran for each of the three.
  for (glm::vec2 p : points) EXPECT_EQ(root.tap(p), guide->window) << p.x << ", " << p.y;
  EXPECT_EQ(taps, 3);
  // Beside the frame the screen below keeps its touches.
  EXPECT_EQ(root.tap({700, 900}), nullptr);
  EXPECT_EQ(taps, 3);
  guide->dispose();
}

TEST_F(BubbleGuideContent, TheGuidesEndBurstWaitsHiddenForTheEndOfTheTour) {
  UI_GuideAni* guide = UI_GuideAni::CreateInstance();
  ASSERT_NE(guide, nullptr);
  // A freshly created guide must already be in this state, with no code having hidden the burst
  // first.
  EXPECT_FALSE(guide->EndAni->visible());
  EXPECT_TRUE(guide->window->visible());
}

TEST_F(BubbleGuideContent, TheBubblePicturesDecode) {
  UI_DialoguePop1* pop = UI_DialoguePop1::CreateInstance();
  UI_DialogueAsidePop* aside = UI_DialogueAsidePop::CreateInstance();
  // Both pointers are read in the loop below, so a failed creation has to stop the test here.
  ASSERT_TRUE(pop && aside);
  for (gui::UIImage* image : {pop->BG, aside->BG})
    EXPECT_NE(gui::Pictures::get(image->url()), nullptr) << image->name() << " " << image->url();
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BubbleGuideContent, ItemsNoCodeCreatesAreBuiltAsTheirClassesInsideOtherItems) {
  // Another package nests each one by package and name; the class registry must still build its class.
  struct Nested {
    // Serves as the item name in ViewCom and as the child's name in the host, so one string both
    // builds the child and finds it again.
    const char* item;
    // True if the object was built as the expected class; the cast gives null for a plain
    // component or another binding class.
    std::function<bool(gui::UIObject*)> isClass;
  };
  const Nested nested[] = {
      {"DialogueAsidePop", [](gui::UIObject* o) { return dynamic_cast<UI_DialogueAsidePop*>(o) != nullptr; }},
      {"EffectContainer", [](gui::UIObject* o) { return dynamic_cast<UI_EffectContainer*>(o) != nullptr; }},
      {"卡片发光", [](gui::UIObject* o) { return dynamic_cast<UI_KaPianFaGuang*>(o) != nullptr; }},
      {"箭头mc", [](gui::UIObject* o) { return dynamic_cast<UI_JianToumc*>(o) != nullptr; }},
      {"旋转光芒", [](gui::UIObject* o) { return dynamic_cast<UI_XuanZhuanGuangMang*>(o) != nullptr; }},
      {"Component2", [](gui::UIObject* o) { return dynamic_cast<UI_Component2*>(o) != nullptr; }},
      {"Component8", [](gui::UIObject* o) { return dynamic_cast<UI_Component8*>(o) != nullptr; }},
      {"Component9", [](gui::UIObject* o) { return dynamic_cast<UI_Component9*>(o) != nullptr; }},
      {"Component25", [](gui::UIObject* o) { return dynamic_cast<UI_Component25*>(o) != nullptr; }},
      {"Component26", [](gui::UIObject* o) { return dynamic_cast<UI_Component26*>(o) != nullptr; }},
      {"Component27", [](gui::UIObject* o) { return dynamic_cast<UI_Component27*>(o) != nullptr; }},
      {"Component28", [](gui::UIObject* o) { return dynamic_cast<UI_Component28*>(o) != nullptr; }},
      {"Component29", [](gui::UIObject* o) { return dynamic_cast<UI_Component29*>(o) != nullptr; }},
      {"Component30", [](gui::UIObject* o) { return dynamic_cast<UI_Component30*>(o) != nullptr; }},
      {"Component32", [](gui::UIObject* o) { return dynamic_cast<UI_Component32*>(o) != nullptr; }},
      {"gold", [](gui::UIObject* o) { return dynamic_cast<UI_gold*>(o) != nullptr; }},
      {"gu", [](gui::UIObject* o) { return dynamic_cast<UI_gu*>(o) != nullptr; }},
      {"yun", [](gui::UIObject* o) { return dynamic_cast<UI_yun*>(o) != nullptr; }},
  };
  nlohmann::json children = nlohmann::json::array();
  // For "gold" this adds a child named "gold" with the source "ViewCom/gold", a reference by
  // package and name.
  for (const Nested& n : nested) children.push_back({{"name", n.item}, {"src", std::string("ViewCom/") + n.item}});
  // A package made in memory with a single item, "Host", whose children are the nested items.
  // Their sources point into ViewCom, which SetUp has already added.
  const nlohmann::json host = {
      {"package", "EffectsHost"},
      {"id", "fxhost"},
      {"items", {{{"id", "h0"}, {"name", "Host"}, {"size", {1080, 1920}}, {"children", children}}}}};
  ASSERT_NE(gui::UIPackage::addPackageFromJson(host, "effects host (test)"), nullptr);
  // The cast also gives null if the host is built as something other than a component, and
  // getChild below needs one.
  auto* screen = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("EffectsHost", "Host"));
  ASSERT_NE(screen, nullptr);
  for (const Nested& n : nested) {
    SCOPED_TRACE(n.item);
    gui::UIObject* child = screen->getChild(n.item);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(n.isClass(child)) << "built as another class";
    // The class alone does not show which item the child was made of, so its URL is compared as
    // well.
    EXPECT_EQ(child->resourceURL(), gui::UIPackage::getItemURL("ViewCom", n.item));
  }
  // Disposed before the log is read, so a message logged while the nested items are torn down
  // fails the test too.
  screen->dispose();
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
