// The scene card screen's bindings where their names matter beyond "the
// member is there": the microphone's controller is looked up as "录音" on
// the screen and the evaluation's as "识别" on the record button, so an
// item that names them by their field names leaves the fields empty.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ViewComCopy.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_SceneCard.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using nlohmann::json;

using viewcom_copy::renameController;
using viewcom_copy::viewComDescription;

struct NameCase {
  const char* what;
  std::string microphone;   // the screen's controller, "录音" in the package
  std::string recognising;  // the record button's controller, "识别" in the package
  bool microphoneBound, recognisingBound;
};

class SceneCardBindings : public EngineTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SceneCardBindings, TheChineseControllerNamesBindAndTheFieldNamesDoNot) {
  const NameCase& c = GetParam();
  json description = viewComDescription();
  renameController(description, "SceneCard", "录音", c.microphone);
  renameController(description, "ly", "识别", c.recognising);
  ASSERT_NE(gui::UIPackage::addPackageFromJson(description, "ViewCom (test copy)"), nullptr);
  ViewCom::ViewComBinder::BindAll();

  ViewCom::UI_SceneCard* screen = ViewCom::UI_SceneCard::CreateInstance();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LuYin != nullptr, c.microphoneBound);
  if (screen->LuYin) {
    EXPECT_EQ(screen->LuYin->name(), "录音");
  }
  ASSERT_NE(screen->MicroPhoneBtn, nullptr);
  EXPECT_EQ(screen->MicroPhoneBtn->ShiBie != nullptr, c.recognisingBound);
  if (screen->MicroPhoneBtn->ShiBie) {
    EXPECT_EQ(screen->MicroPhoneBtn->ShiBie->name(), "识别");
  }
  // The neighbours bind either way, nested items included, and a missing member is no error.
  EXPECT_NE(screen->c1, nullptr);
  EXPECT_NE(screen->IsTV, nullptr);
  ASSERT_NE(screen->Subtitle, nullptr);
  EXPECT_NE(screen->Subtitle->EN, nullptr);
  EXPECT_NE(screen->Subtitle->Times, nullptr);
  ASSERT_NE(screen->ShowText, nullptr);
  EXPECT_NE(screen->ShowText->Content, nullptr);
  EXPECT_NE(screen->MicroPhoneBtn->t0, nullptr);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, SceneCardBindings,
                         ::testing::Values(NameCase{"AsInThePackage", "录音", "识别", true, true},
                                           NameCase{"ByTheFieldNames", "LuYin", "ShiBie", false, false},
                                           NameCase{"OnlyTheMicrophoneRenamed", "LuYin", "识别", false, true},
                                           NameCase{"OnlyTheEvaluationRenamed", "录音", "ShiBie", true, false}));

}  // namespace
