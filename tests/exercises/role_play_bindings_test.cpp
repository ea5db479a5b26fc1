// The role-play screen's bindings where the window depends on more than
// "the member is there": the microphone's controller is looked up as "录音"
// on the screen and the evaluation's as "识别" on the record button; the
// role list makes its rows from item "jsbytx", so each row is a role row
// with its picture loader, score and wrong-reading marks; and the pages the
// window selects by index show what it means by them (index 0 of
// VoiceWareCtrl hides the wave, the reverse of the scene card's order).

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/TypeName.h"
#include "ViewComCopy.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_RolePlay.h"
#include "ui/ViewCom/UI_jsbytx.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using nlohmann::json;

using viewcom_copy::renameController;
using viewcom_copy::viewComDescription;

struct NameCase {
  const char* what;
  std::string microphone;   // the screen's controller, "录音" in the package
  std::string recognising;  // the record button's controller, "识别" in the package
  bool bound;
};

class RolePlayControllerNames : public EngineTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RolePlayControllerNames, TheChineseNamesBindAndTheFieldNamesDoNot) {
  const NameCase& c = GetParam();
  json description = viewComDescription();
  renameController(description, "RolePlay", "录音", c.microphone);
  renameController(description, "ly", "识别", c.recognising);
  ASSERT_NE(gui::UIPackage::addPackageFromJson(description, "ViewCom (test copy)"), nullptr);
  ViewCom::ViewComBinder::BindAll();

  ViewCom::UI_RolePlay* screen = ViewCom::UI_RolePlay::CreateInstance();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LuYin != nullptr, c.bound);
  if (screen->LuYin) {
    EXPECT_EQ(screen->LuYin->name(), "录音");
  }
  ASSERT_NE(screen->MicroPhoneBtn, nullptr);
  EXPECT_EQ(screen->MicroPhoneBtn->ShiBie != nullptr, c.bound);
  if (screen->MicroPhoneBtn->ShiBie) {
    EXPECT_EQ(screen->MicroPhoneBtn->ShiBie->name(), "识别");
  }
  // The neighbours bind either way, and a missing member is no error.
  EXPECT_NE(screen->Page, nullptr);
  EXPECT_NE(screen->IsTV, nullptr);
  EXPECT_NE(screen->t1, nullptr);
  ASSERT_NE(screen->Round, nullptr);
  EXPECT_NE(screen->Round->Round, nullptr);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, RolePlayControllerNames,
                         ::testing::Values(NameCase{"AsInThePackage", "录音", "识别", true},
                                           NameCase{"ByTheFieldNames", "LuYin", "ShiBie", false}),
                         [](const auto& info) { return std::string(info.param.what); });

class RolePlayScreen : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    screen = ViewCom::UI_RolePlay::CreateInstance();
    ASSERT_NE(screen, nullptr);
  }
  ViewCom::UI_RolePlay* screen = nullptr;
};

TEST_F(RolePlayScreen, TheRoleListMakesRoleRowsWithTheirPictureScoreAndMarks) {
  ASSERT_NE(screen->Roles, nullptr);
  EXPECT_EQ(screen->Roles->defaultItem(), gui::UIPackage::getItemURL("ViewCom", "jsbytx"));
  EXPECT_EQ(screen->Roles->numChildren(), 0) << "no rows until the window fills the list";

  screen->Roles->setVirtual();
  screen->Roles->setNumItems(2);
  ASSERT_EQ(screen->Roles->numChildren(), 2);
  for (gui::UIObject* object : screen->Roles->children()) {
    auto* row = dynamic_cast<ViewCom::UI_jsbytx*>(object);
    ASSERT_NE(row, nullptr) << core::dynamicTypeName(*object);
    EXPECT_NE(row->c1, nullptr);
    EXPECT_NE(row->ScoreCtrl, nullptr);
    EXPECT_NE(row->ScoreTxt, nullptr);
    ASSERT_NE(row->Icon, nullptr);
    EXPECT_NE(row->Icon->Loader, nullptr);
    ASSERT_NE(row->StateIcon, nullptr);
    ASSERT_NE(row->StateIcon->c1, nullptr);
    // The window selects the count of wrong readings while it is below the page count: 0 to 3 show.
    EXPECT_EQ(row->StateIcon->c1->pageCount(), 4);
  }
  EXPECT_TRUE(log.lines().empty());
}

struct PageCase {
  const char* controller;
  int index;
  const char* member;
  bool shown;
};

TEST_F(RolePlayScreen, TheIndicesTheWindowSelectsShowWhatItMeansByThem) {
  const PageCase cases[] = {
      {"VoiceWareCtrl", 0, "VoiceWare", false}, {"VoiceWareCtrl", 1, "VoiceWare", true},
      {"录音", 0, "MicroPhoneBtn", false},      {"录音", 1, "MicroPhoneBtn", true},
      {"Page", 2, "CountDown", true},           {"Page", 3, "CountDown", false},
      {"Page", 2, "EN", false},                 {"Page", 3, "EN", true},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(std::string(c.controller) + " " + std::to_string(c.index) + " " + c.member);
    gui::Controller* controller = screen->getController(c.controller);
    ASSERT_NE(controller, nullptr);
    controller->setSelectedIndex(c.index);
    ASSERT_NE(screen->getChild(c.member), nullptr);
    EXPECT_EQ(screen->getChild(c.member)->visible(), c.shown);
  }
  // The round banner is the window's to show for a moment; no page shows it.
  ASSERT_NE(screen->Round, nullptr);
  for (int page = 0; page < 4; ++page) {
    screen->Page->setSelectedIndex(page);
    EXPECT_FALSE(screen->Round->visible()) << "page " << page;
  }
}

}  // namespace
