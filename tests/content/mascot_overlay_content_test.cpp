// The content the mascot, the telescope, the dialogue lines, the volume
// ripple and the speech-attack overlays stand on: every prompt clip the
// game names loads under its exact name, the crow's template has its two
// animations, and every screen item binds each member its code uses, with
// the pages, transitions and labels that code selects, plays and hooks.
// A name that is off by one punctuation mark is a missing clip or an
// unbound member, and the caller waits for ever, so names are compared
// exactly.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BoundMembers.h"
#include "content/TemplateInstance.h"
#include "platform/core/Paths.h"
#include "platform/engine/Armature.h"
#include "platform/engine/Resources.h"
#include "platform/gui/Pictures.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_BirdDGAni.h"
#include "ui/ViewCom/UI_BoPu.h"
#include "ui/ViewCom/UI_DialoguePop.h"
#include "ui/ViewCom/UI_NengLiangZhumc.h"
#include "ui/ViewCom/UI_Parachute.h"
#include "ui/ViewCom/UI_Railing.h"
#include "ui/ViewCom/UI_ShengBo.h"
#include "ui/ViewCom/UI_ShootMonster.h"
#include "ui/ViewCom/UI_Telescope.h"
#include "ui/ViewCom/UI_YuanJian.h"
#include "ui/ViewCom/UI_wydc_mc.h"
#include "ui/ViewCom/UI_wydcdh.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace ViewCom;

// Every prompt clip the missions, card games and the course-map tour play, as they write it.
const std::vector<std::string> kPromptClips = {
    // lines of the dialogue table that missions speak
    "Dialogs/读的非常棒！",
    "Dialogs/前方发现破坏兽！快用咕咕秘术消灭它！",
    "Dialogs/前方发现破坏兽!",
    "Dialogs/Good!",
    "Dialogs/发现一大波破坏兽，迎接挑战！",
    "Dialogs/糟糕，拼错了!",
    "Dialogs/还需继续努力哦",
    // the card games' prologues
    "Dialogs/自己读",
    "Dialogs/跟着读",
    "Dialogs/翻译题",
    "Dialogs/填空题",
    // lines the game modes write with punctuation of their own
    "Dialogs/干得好！继续前进",
    "Dialogs/太棒了！继续前进",
    "Dialogs/破坏兽逃走了，快追",
    "Dialogs/太棒了,我们击败了破坏兽。",
    // the course-map tour
    "Dialogs/单词魔卡",
    "Dialogs/短句魔卡",
    "Dialogs/翻译卡",
    "Dialogs/钻石轮盘",
    "Dialogs/情景卡",
    "Dialogs/角色扮演卡",
    "Dialogs/奖品驿站",
};

TEST(PromptClips, EveryNamedClipLoadsUnderItsExactNameAndNoOtherIsThere) {
  ASSERT_EQ(kPromptClips.size(), 22u);
  for (const std::string& name : kPromptClips) {
    SCOPED_TRACE(name);
    auto clip = engine::Resources::loadAudio("Sounds/" + name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.0);
    EXPECT_EQ(clip->name(), name.substr(name.find('/') + 1));
  }
  // Nothing else in the folder: a renamed line leaves no stale clip behind that hides the missing one.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(core::Paths::asset("Sounds/Dialogs")))
    files.insert("Dialogs/" + entry.path().stem().string());
  EXPECT_EQ(files, std::set<std::string>(kPromptClips.begin(), kPromptClips.end()));
}

TEST(PromptClips, LinesThatDifferOnlyInPunctuationAreNotClips) {
  // The table's own texts beside the names the game modes play: these are not played, so they have no clip.
  for (const char* name : {"Dialogs/干得好！继续前进！", "Dialogs/太棒了！继续前进！", "Dialogs/破坏兽逃走了，继续追！",
                           "Dialogs/前方发现破坏兽！", "Dialogs/Good！", "Dialogs/糟糕，拼错了！"}) {
    EXPECT_EQ(engine::Resources::loadAudio(std::string("Sounds/") + name), nullptr) << name;
  }
}

using bound::Bound;
using bound::Item;
using bound::Child;
using bound::Controller;
using bound::Transition;


Bound of(UI_BoPu* u) { return u ? Bound{u, {}, {}, {{u->t0, "t0"}}} : Bound{}; }
Bound of(UI_YuanJian* u) {
  return u ? Bound{u, {{u->BeiJingGuang, "背景光"}, {u->NengLiang, "能量"}, {u->MoRen, "默认"}}, {}, {}} : Bound{};
}
Bound of(UI_NengLiangZhumc* u) {
  if (!u) return {};
  return {u,
          {{u->txt, "txt", {"单词", "短句"}}, {u->CD, "CD"}},
          {{u->Energy, "Energy"}, {u->Word, "Word"}, {u->Sentence, "Sentence"}},
          {{u->NengLiangDongHua, "能量动画"},
           {u->DanCiJinRu, "单词进入"},
           {u->DuanJuJinRu, "短句进入"},
           {u->DanCiTuiChu, "单词退出"},
           {u->DuanJuTuiChu, "短句退出"},
           {u->JiaZai, "加载"}}};
}
template <class Overlay>
Bound overlay(Overlay* u) {
  if (!u) return {};
  return {u,
          {{u->SoundWareCtrl, "SoundWareCtrl", {"显示", "隐藏"}}},
          {{u->Life, "Life"}, {u->EnergyGroup, "EnergyGroup"}, {u->VoiceWare, "VoiceWare"}, {u->Times, "Times"}},
          {}};
}
Bound of(UI_Telescope* u) { return u ? Bound{u, {}, {}, {{u->t0, "t0", "stop"}}} : Bound{}; }
Bound of(UI_ShengBo* u) { return u ? Bound{u, {}, {}, {{u->t1, "t1"}}} : Bound{}; }
Bound of(UI_wydc_mc* u) { return u ? Bound{u, {}, {{u->Title, "Title"}}, {}} : Bound{}; }
Bound of(UI_wydcdh* u) { return u ? Bound{u, {}, {{u->Com, "Com"}}, {{u->t0, "t0"}}} : Bound{}; }
Bound of(UI_BirdDGAni* u) {
  return u ? Bound{u, {}, {{u->Ware, "Ware"}, {u->Title, "Title"}, {u->Bird, "Bird"}}, {}} : Bound{};
}
Bound of(UI_DialoguePop* u) {
  return u ? Bound{u, {{u->c1, "c1", {"显示", "隐藏"}}}, {{u->Content, "Content"}}, {{u->t0, "t0"}}} : Bound{};
}

const Item kScreens[] = {
    {"Parachute", "Parachute", [] { return overlay(UI_Parachute::CreateInstance()); }},
    {"Railing", "Railing", [] { return overlay(UI_Railing::CreateInstance()); }},
    {"ShootMonster", "ShootMonster", [] { return overlay(UI_ShootMonster::CreateInstance()); }},
    {"能量柱mc", "能量柱mc", [] { return of(UI_NengLiangZhumc::CreateInstance()); }},
    {"元件", "元件", [] { return of(UI_YuanJian::CreateInstance()); }},
    {"波谱", "波谱", [] { return of(UI_BoPu::CreateInstance()); }},
    {"Telescope", "Telescope", [] { return of(UI_Telescope::CreateInstance()); }},
    {"BirdDGAni", "BirdDGAni", [] { return of(UI_BirdDGAni::CreateInstance()); }},
    {"声波", "声波", [] { return of(UI_ShengBo::CreateInstance()); }},
    {"wydcdh", "wydcdh", [] { return of(UI_wydcdh::CreateInstance()); }},
    {"wydc_mc", "wydc_mc", [] { return of(UI_wydc_mc::CreateInstance()); }},
    {"DialoguePop", "DialoguePop", [] { return of(UI_DialoguePop::CreateInstance()); }},
    // Nested items are built as their classes and bound there too.
    {"Parachute/EnergyGroup", "能量柱mc", [] { return of(UI_Parachute::CreateInstance()->EnergyGroup); }},
    {"Railing/EnergyGroup/Energy", "元件", [] { return of(UI_Railing::CreateInstance()->EnergyGroup->Energy); }},
    {"ShootMonster/VoiceWare", "波谱", [] { return of(UI_ShootMonster::CreateInstance()->VoiceWare); }},
    {"BirdDGAni/Ware", "声波", [] { return of(UI_BirdDGAni::CreateInstance()->Ware); }},
    {"BirdDGAni/Title", "wydcdh", [] { return of(UI_BirdDGAni::CreateInstance()->Title); }},
    {"BirdDGAni/Title/Com", "wydc_mc", [] { return of(UI_BirdDGAni::CreateInstance()->Title->Com); }},
};

class NamedContent : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewComBinder::BindAll();
  }
};

TEST_F(NamedContent, TheCrowTemplateHasAnArmatureWithItsFlyingAndTalkingAnimations) {
  std::optional<std::string> text = engine::Resources::loadText("Prefabs/Crow");
  ASSERT_TRUE(text);
  engine::SceneObject* crow = TemplateInstance::Instantiate(nlohmann::json::parse(*text));
  ASSERT_NE(crow, nullptr);
  auto* armature = crow->getComponent<engine::Armature>();
  ASSERT_NE(armature, nullptr);
  EXPECT_TRUE(armature->animation().hasAnimation("飞"));
  EXPECT_TRUE(armature->animation().hasAnimation("说话"));
}

TEST_F(NamedContent, EveryScreenBindsEachMemberWithItsPagesTransitionsAndLabels) {
  bound::expectEveryItemBound("ViewCom", kScreens);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(NamedContent, TheOverlaysBarsStartFullAndTheSoundWaveSignHidden) {
  struct Overlay {
    const char* item;
    std::function<Bound()> make;
  };
  const Overlay overlays[] = {{"Parachute", [] { return overlay(UI_Parachute::CreateInstance()); }},
                              {"Railing", [] { return overlay(UI_Railing::CreateInstance()); }},
                              {"ShootMonster", [] { return overlay(UI_ShootMonster::CreateInstance()); }}};
  for (const Overlay& o : overlays) {
    SCOPED_TRACE(o.item);
    const Bound b = o.make();
    ASSERT_NE(b.object, nullptr);
    auto* life = dynamic_cast<gui::UIProgressBar*>(b.object->getChild("Life"));
    auto* times = dynamic_cast<gui::UIProgressBar*>(b.object->getChild("Times"));
    ASSERT_TRUE(life && times);
    // Lives are shown as 100 of 100 until the HUD forwards a change; the countdown counts down from its own maximum.
    EXPECT_EQ(life->value(), 100);
    EXPECT_EQ(life->max(), 100);
    EXPECT_GT(times->max(), 0);
    EXPECT_EQ(times->value(), times->max());
    EXPECT_EQ(b.controllers.front().field->selectedPage(), "隐藏");
    b.object->dispose();
  }
}

TEST_F(NamedContent, TheRippleAndTheInsectsArePlainImagesOfPicturesThatDecode) {
  for (const char* name : {"SoundWare", "InsectFly1", "InsectFly0", "InsectFly6"}) {
    SCOPED_TRACE(name);
    gui::UIObject* object = gui::UIPackage::createObject("ViewCom", name);
    auto* image = dynamic_cast<gui::UIImage*>(object);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->width(), 0);
    EXPECT_NE(gui::Pictures::get(image->url()), nullptr) << image->url();
    EXPECT_EQ(image->tint(), (gui::Color{255, 255, 255, 255})) << "white, so that code's colour is the ring's colour";
    object->dispose();
  }
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
