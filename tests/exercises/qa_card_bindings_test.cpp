// The question-and-answer card's lookups by name where the name matters
// beyond "the member is there": the choice screen finds its four faces as
// "Card0".."Card3" on the card group (a child of another class there is
// refused by the binding itself, so only the name can go wrong), the
// follow-read cards find their lamps as "Sign0".."Sign2", and the faces'
// glum and cheer transitions are named "沮喪" and "高興" in traditional
// characters, so a package that spells them in simplified ones leaves the
// faces without them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ViewComCopy.h"
#include "exercises/QAndACardChoice.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/QAndACardUI.h"
#include "framework/module/ModulesManager.h"
#include "platform/core/Format.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/Controller.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_GenDuKa1.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using nlohmann::json;

json& item(json& description, const std::string& name) {
  for (json& i : description["items"])
    if (i["name"] == name) return i;
  ADD_FAILURE() << "no item " << name;
  static json none;
  return none;
}

json& child(json& description, const std::string& itemName, const std::string& childName) {
  for (json& c : item(description, itemName)["children"])
    if (c["name"] == childName) return c;
  ADD_FAILURE() << "no child " << childName << " on " << itemName;
  static json none;
  return none;
}

/// Opens the card's window on a package copy changed by `edit` first.
class QAndACardBindings : public EngineTest {
 protected:
  template <typename Edit>
  QAndACardChoice* openOn(Edit edit) {
    json description = viewcom_copy::viewComDescription();
    edit(description);
    if (!gui::UIPackage::addPackageFromJson(description, "ViewCom (test copy)")) return nullptr;
    ViewCom::ViewComBinder::BindAll();
    engine::SceneObject& eye = engine::createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.addComponent<engine::Camera>();
    ModulesManager::instence().open<QAndACardUI>();
    return QAndACardCmd::inst().getSource<QAndACardChoice>();
  }
};

struct FaceCase {
  const char* what;
  void (*edit)(json&);
  std::vector<bool> found;   // face i is found
};

class QAndACardFaces : public QAndACardBindings, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(QAndACardFaces, TheFacesAreFoundAsCardNAndAMissingOneIsPassedBy) {
  const FaceCase& c = GetParam();
  QAndACardChoice* choice = openOn(c.edit);
  ASSERT_NE(choice, nullptr);
  auto* group = ModulesManager::instence().getModule<QAndACardUI>()->UI_QAndACard->CardGroup;
  ASSERT_NE(group, nullptr);
  const ViewCom::UI_GenDuKa1* members[] = {group->Card0, group->Card1, group->Card2, group->Card3};
  for (int i = 0; i < QAndACardChoice::FaceCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(choice->Face(i) != nullptr, c.found[i]);
    if (c.found[i]) EXPECT_EQ(choice->Face(i), members[i]);
  }
  EXPECT_EQ(choice->Face(QAndACardChoice::FaceCount), nullptr) << "there is no fifth face";
  EXPECT_EQ(choice->Face(-1), nullptr);
  // A missing face is told once, and the others still show their words and take taps.
  int missing = 0;
  for (const auto& line : log.lines())
    if (line.text.find("is missing") != std::string::npos) ++missing;
  EXPECT_EQ(missing, static_cast<int>(std::count(c.found.begin(), c.found.end(), false)));
  choice->CardInAnimation(2);
  frames(120);
  for (int i = 0; i < QAndACardChoice::FaceCount; ++i) {
    if (!c.found[i]) continue;
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(choice->Face(i)->x(), choice->initpos[i].x) << "every found face lands on its place";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Packages, QAndACardFaces,
    ::testing::Values(FaceCase{"AsInThePackage", [](json&) {}, {true, true, true, true}},
                      FaceCase{"OneNamedOtherwise",
                               [](json& d) { child(d, "选择卡mc1", "Card2")["name"] = "Card_2"; },
                               {true, true, false, true}}),
    [](const auto& info) { return std::string(info.param.what); });

struct MoodCase {
  const char* what;
  const char* glum;    // the face's transition names in the package copy
  const char* cheer;
  bool bound;
};

class QAndACardMoods : public QAndACardBindings, public ::testing::WithParamInterface<MoodCase> {};

TEST_P(QAndACardMoods, GlumAndCheerBindInTraditionalCharactersOnly) {
  const MoodCase& c = GetParam();
  QAndACardChoice* choice = openOn([&](json& d) {
    for (json& t : item(d, "跟读卡1")["transitions"]) {
      if (t["name"] == "沮喪") t["name"] = c.glum;
      if (t["name"] == "高興") t["name"] = c.cheer;
    }
  });
  ASSERT_NE(choice, nullptr);
  for (int i = 0; i < QAndACardChoice::FaceCount; ++i) {
    SCOPED_TRACE(i);
    ViewCom::UI_GenDuKa1* face = choice->Face(i);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->JuSang != nullptr, c.bound);
    EXPECT_EQ(face->GaoXing != nullptr, c.bound);
    EXPECT_NE(face->Zou, nullptr) << "the walk binds either way";
    EXPECT_NE(face->Pao, nullptr);
  }
  // Unbound moods are skipped; bound ones loop until stopped.
  choice->PlaySad(true);
  choice->PlayHappy(true);
  frames(90);
  ViewCom::UI_GenDuKa1* face = choice->Face(3);
  if (c.bound) {
    EXPECT_TRUE(face->JuSang->playing());
    EXPECT_TRUE(face->GaoXing->playing()) << "still looping after three seconds";
  }
  choice->PlaySad(false);
  choice->PlayHappy(false);
  if (c.bound) {
    EXPECT_FALSE(face->JuSang->playing());
    EXPECT_FALSE(face->GaoXing->playing());
  }
}

INSTANTIATE_TEST_SUITE_P(Spellings, QAndACardMoods,
                         ::testing::Values(MoodCase{"Traditional", "沮喪", "高興", true},
                                           MoodCase{"Simplified", "沮丧", "高兴", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The follow-read cards light their attempt lamps by the names "Sign0".."Sign2":
// each must be there with a controller "c1" that has an unlit page "默认" and the
// right (1) and wrong (2) indices.
class FollowReadLamps : public EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FollowReadLamps, EachCardHasThreeLampsByNameWithUnlitRightAndWrongPages) {
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  ViewCom::ViewComBinder::BindAll();
  auto* card = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("ViewCom", GetParam()));
  ASSERT_NE(card, nullptr);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* lamp = dynamic_cast<gui::UIComponent*>(card->getChild(core::format("Sign{0}", i)));
    ASSERT_NE(lamp, nullptr);
    gui::Controller* c1 = lamp->getController("c1");
    ASSERT_NE(c1, nullptr);
    EXPECT_GE(c1->pageIndexByName("默认"), 0);
    ASSERT_GE(c1->pageCount(), 3);
    EXPECT_NE(c1->pageNameAt(1), "默认");
    EXPECT_NE(c1->pageNameAt(2), "默认");
  }
  EXPECT_EQ(card->getChild("Sign3"), nullptr) << "three attempts, three lamps";
  card->dispose();
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cards, FollowReadLamps, ::testing::Values("单词窗", "短句窗"));

}  // namespace
