// The developer tools' packages built with their generated classes:
// "Maps" (the printable card faces, the card sample sheets and the
// course-map templates) and "TestUI" (the content-check screen). Nested
// items come out as their own classes, members that share a name reach
// their own fields, and a child of the wrong class stops the building.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "ui/Maps/MapsBinder.h"
#include "ui/Maps/UI_CardSmaple.h"
#include "ui/Maps/UI_CardSmaple1.h"
#include "ui/Maps/UI_DanCiKaBei.h"
#include "ui/Maps/UI_DanCiKaBeit.h"
#include "ui/Maps/UI_DanCiKaZheng.h"
#include "ui/Maps/UI_DanCiKaZhengt.h"
#include "ui/Maps/UI_MoKast.h"
#include "ui/Maps/UI_QingJingKaQiPao.h"
#include "ui/Maps/UI_unit_ChengShi.h"
#include "ui/Maps/UI_unit_ChengShi1.h"
#include "ui/TestUI/TestUIBinder.h"
#include "ui/TestUI/UI_ContextTest.h"
#include "ui/TestUI/UI_Item.h"
#include "ui/TestUI/UI_ScrollBar_HZ.h"
#include "ui/TestUI/UI_ScrollBar_VT.h"

namespace {

// Builds objects from the packages "Maps" and "TestUI" and compares the fields of their generated
// classes with what a lookup by name returns. A fixture loads one package and then runs its binder
// before each test, and the tests create their objects through `CreateInstance`, `createObject` or
// a list's pool. Item URLs and dynamic casts show which class a nested object was built as. What a
// class must not have is checked at compile time through two concepts. One test stands outside the
// fixtures, because it has to alter the package's JSON before loading it.
template <class T>
concept HasEnglish = requires(T card) { card.EN; };
// False for a class without the member, where naming the member directly would not compile; this
// is what lets a `static_assert` demand its absence.
template <class T>
concept HasPhonetics = requires(T card) { card.Ipa; };

// Copies the names in page order, so comparing the result with a vector also fixes each page's
// index.
std::vector<std::string> pageNames(const gui::Controller& c) {
  std::vector<std::string> names;
  for (const auto& page : c.pages()) names.push_back(page.name);
  return names;
}

class MapsBindings : public EngineTest {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without its package.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/Maps"), nullptr);
    Maps::MapsBinder::BindAll();
  }
};

// What the card-export tool looks up by formed name must be the bound slot.
template <class Face>
void expectSlotsUnderFormedNames(Face& face, const std::vector<std::pair<gui::UIObject*, const char*>>& slots) {
  // The null check comes first because an unset field and a failed lookup are both null and would
  // compare equal. `ASSERT_NE` leaves only this helper: the names after a null slot go unchecked
  // and the calling test carries on.
  for (const auto& [slot, name] : slots) {
    ASSERT_NE(slot, nullptr) << name;
    EXPECT_EQ(face.getChild(name), slot) << name;
  }
}

// The slot names form a triangle: the first digit runs from 1 to 5 and the second from 1 up to the
// first, so there are 1 + 2 + 3 + 4 + 5 = 15, and c43 is the third of the four in its row.
TEST_F(MapsBindings, TheWordFrontHoldsFifteenSlotsOfSixSmallCards) {
  auto* face = Maps::UI_DanCiKaZheng::CreateInstance();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(pageNames(*face->c1).size(), 5u);
  ASSERT_NE(face->BG, nullptr);
  ASSERT_NE(face->BG->Loader, nullptr);
  ASSERT_NE(face->IndexText, nullptr);
  ASSERT_NE(face->LoaderQRcode, nullptr);
  expectSlotsUnderFormedNames(*face, {{face->c11, "c11"}, {face->c21, "c21"}, {face->c22, "c22"},
                                      {face->c31, "c31"}, {face->c32, "c32"}, {face->c33, "c33"},
                                      {face->c41, "c41"}, {face->c42, "c42"}, {face->c43, "c43"},
                                      {face->c44, "c44"}, {face->c51, "c51"}, {face->c52, "c52"},
                                      {face->c53, "c53"}, {face->c54, "c54"}, {face->c55, "c55"}});

  // The slot's controller "c1" and its child "c1" (the verb card) are two members.
  Maps::UI_MoKas& slot = *face->c31;
  ASSERT_NE(slot.c1, nullptr);
  EXPECT_EQ(slot.c1->name(), "c1");
  ASSERT_NE(slot.c1_2, nullptr);
  EXPECT_EQ(slot.c1_2->name(), "c1");
  // `getChild` searches children only, so the shared name gives the card and never the controller.
  EXPECT_EQ(slot.getChild("c1"), slot.c1_2);
  EXPECT_EQ(pageNames(*slot.c1), (std::vector<std::string>{"n", "v", "adj", "ad", "group", "other"}));
  // The six cards have classes of their own; pairing them as base pointers lets one loop compare
  // each with the URL of its expected item.
  const std::pair<gui::UIObject*, std::string> cards[] = {
      {slot.c1_2, Maps::UI_XiaoDongCiKa::URL}, {slot.c2, Maps::UI_XiaoFuCiKa::URL},
      {slot.c3, Maps::UI_XiaoCiZuKa::URL},     {slot.c4, Maps::UI_XiaoTaLeiKa::URL},
      {slot.c5, Maps::UI_XiaoMingCiKa::URL},   {slot.c6, Maps::UI_XiaoXingRongCiKa::URL}};
  for (const auto& [card, url] : cards) {
    ASSERT_NE(card, nullptr) << url;
    EXPECT_EQ(card->resourceURL(), url);
  }
  // A null card has already ended the test in the loop above, so both can be dereferenced here.
  // The bare braces compile only while both `Group` fields have the same type.
  for (auto* small : {slot.c1_2->Group, slot.c6->Group}) {
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small->Loader, nullptr);
  }
  EXPECT_NE(slot.c1_2->EN, nullptr);
  EXPECT_NE(slot.c1_2->Ipa, nullptr);
}

// Covers four faces in turn; each has its own set of fields, so a slot name found on one need not
// exist on another.
TEST_F(MapsBindings, TheTranslationFacesHaveTheirOwnSlots) {
  auto* words = Maps::UI_DanCiKaZhengt::CreateInstance();
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(pageNames(*words->c1).size(), 3u);
  ASSERT_NE(words->BG, nullptr);
  EXPECT_NE(words->BG->Loader, nullptr);
  expectSlotsUnderFormedNames(*words, {{words->c31, "c31"}, {words->c33, "c33"}, {words->c44, "c44"},
                                       {words->c55, "c55"}});
  EXPECT_EQ(words->getChild("c11"), nullptr) << "a translation card holds three words or more";
  Maps::UI_MoKas1& slot = *words->c42;
  EXPECT_EQ(slot.getChild("c1"), slot.c1_2);
  ASSERT_NE(slot.c2, nullptr);
  EXPECT_EQ(slot.c2->resourceURL(), Maps::UI_XiaoFuCiKa21::URL);
  EXPECT_NE(slot.c2->CN, nullptr);
  EXPECT_NE(slot.c2->Group, nullptr);
  static_assert(!HasEnglish<Maps::UI_XiaoFuCiKa21>, "the translation cards carry no English");
  // The positive case shows that the concept can hold, so the negated check before it is not true
  // merely because the concept never matches.
  static_assert(HasEnglish<Maps::UI_XiaoFuCiKa>);

  auto* phrases = Maps::UI_DanCiKaBeit::CreateInstance();
  ASSERT_NE(phrases, nullptr);
  EXPECT_EQ(pageNames(*phrases->c1).size(), 5u);
  expectSlotsUnderFormedNames(*phrases, {{phrases->c11, "c11"}, {phrases->c21, "c21"}, {phrases->c22, "c22"},
                                         {phrases->c31, "c31"}, {phrases->c44, "c44"}, {phrases->c55, "c55"}});
  // `Loader` belongs to the slot itself here, while on the word front it is reached through a
  // small card and its `Group`.
  EXPECT_NE(phrases->c21->Loader, nullptr);
  EXPECT_NE(phrases->c21->CN, nullptr);

  auto* card = Maps::UI_DanCiKaBei::CreateInstance();
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->Monster, nullptr);
  EXPECT_NE(card->Monster->Loader, nullptr);
  EXPECT_NE(card->Monster->EN, nullptr);
  EXPECT_NE(card->Monster->CN, nullptr);
  EXPECT_NE(card->BG->Loader, nullptr);

  auto* bubble = Maps::UI_QingJingKaQiPao::CreateInstance();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(pageNames(*bubble->c1).size(), 4u);
  for (auto* text : {bubble->EN, bubble->EN1, bubble->EN2, bubble->EN3}) EXPECT_NE(text, nullptr);
}

// The same field name means different words on the two sheets: `Card1` is UI_FuCiKa on the front
// and UI_DongCiKaFan on the back, and `Card2` the reverse. Code that pairs fronts with backs by
// field name must allow for this.
TEST_F(MapsBindings, TheSampleSheetsSwapTheVerbAndTheAdverb) {
  auto* fronts = Maps::UI_CardSmaple::CreateInstance();
  auto* backs = Maps::UI_CardSmaple1::CreateInstance();
  ASSERT_NE(fronts, nullptr);
  ASSERT_NE(backs, nullptr);
  EXPECT_EQ(fronts->Card1->resourceURL(), Maps::UI_FuCiKa::URL);
  EXPECT_EQ(fronts->Card2->resourceURL(), Maps::UI_DongCiKa::URL);
  EXPECT_EQ(backs->Card1->resourceURL(), Maps::UI_DongCiKaFan::URL);
  EXPECT_EQ(backs->Card2->resourceURL(), Maps::UI_FuCiKaFan::URL);
  EXPECT_NE(fronts->Card4->IconGroup->Loader, nullptr);
  EXPECT_NE(backs->Card6->LoaderQRcode, nullptr);
  // The phrase card and every back have no phonetics.
  static_assert(!HasPhonetics<Maps::UI_CiZuKa>);
  static_assert(!HasPhonetics<Maps::UI_DongCiKaFan>);
  static_assert(!HasPhonetics<Maps::UI_FuCiKaFan>);
  static_assert(HasPhonetics<Maps::UI_MingCiKa>);

  // Creation by item name returns a base pointer, so the cast proves that this route also yields
  // the bound class. A null object casts to null, so one assertion covers both failures.
  auto* small = gui::UIPackage::createObject("Maps", "魔卡st");
  auto* mokast = dynamic_cast<Maps::UI_MoKast*>(small);
  ASSERT_NE(mokast, nullptr);
  EXPECT_EQ(mokast->Card2->resourceURL(), Maps::UI_XiaoFuCiKa21::URL);
}

TEST_F(MapsBindings, TheCityTemplatesBindEveryStopAndBackground) {
  auto* city1 = Maps::UI_unit_ChengShi1::CreateInstance();
  ASSERT_NE(city1, nullptr);
  // The total agrees with the names: sing0 to sing176 make 177, bg1 to bg14 make 14, and unit1
  // makes 192.
  EXPECT_EQ(city1->numChildren(), 192);
  EXPECT_EQ(city1->bg1, city1->getChild("bg1"));
  EXPECT_EQ(city1->bg14, city1->getChild("bg14"));
  EXPECT_EQ(city1->sing0, city1->getChild("sing0"));
  EXPECT_EQ(city1->sing176, city1->getChild("sing176"));
  ASSERT_NE(city1->unit1, nullptr);
  EXPECT_EQ(city1->getChild("bg0"), nullptr);
  // The numbering starts at 0 and includes 176. Finding every child also shows that the sing0 and
  // sing176 comparisons above did not match two nulls.
  for (int i = 0; i <= 176; ++i) EXPECT_NE(city1->getChild(core::format("sing{0}", i)), nullptr) << i;

  auto* city = Maps::UI_unit_ChengShi::CreateInstance();
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->numChildren(), 96);
  ASSERT_NE(city->bg7, nullptr);
  ASSERT_NE(city->sing87, nullptr);
  ASSERT_NE(city->DH23, nullptr);
  // With sing87 present, this marks the end of the run: a lookup by formed name gives null from
  // 88.
  EXPECT_EQ(city->getChild("sing88"), nullptr);
}

// Uses plain `TEST` and its own engine, since the fixture would already have loaded the unaltered
// package.
TEST(MapsBindingFailure, ABackSheetWithAnAdverbAsCard1StopsWithACastFailure) {
  engine::Engine engine;
  std::ifstream file(core::Paths::asset("ui/Maps.json"));
  nlohmann::json package = nlohmann::json::parse(file);
  // Iterates by reference so that the edit reaches `package`; the asset on disk stays as it is.
  // Only the child's `src` changes and its name stays "Card1", so the lookup still succeeds and
  // the class is what fails.
  for (auto& item : package["items"]) {
    if (item["name"] != "CardSmaple1") continue;
    for (auto& child : item["children"])
      if (child["name"] == "Card1") child["src"] = "副词卡反";
  }
  ASSERT_NE(gui::UIPackage::addPackageFromJson(package, "altered Maps"), nullptr);
  Maps::MapsBinder::BindAll();
  // The ViewCom tests get this same error when no binder has run. The front sheet building
  // afterwards shows that the binding is active and that the altered child causes the throw.
  EXPECT_THROW(Maps::UI_CardSmaple1::CreateInstance(), gui::InvalidCastError);
  EXPECT_NE(Maps::UI_CardSmaple::CreateInstance(), nullptr) << "the front sheet is not affected";
}

// ---------------------------------------------------------------- TestUI

class TestUIBindings : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/TestUI"), nullptr);
    TestUI::TestUIBinder::BindAll();
  }
};

TEST_F(TestUIBindings, TheContentCheckScreenAndItsRows) {
  auto* screen = TestUI::UI_ContextTest::CreateInstance();
  ASSERT_NE(screen, nullptr);
  // Twelve pages: a first digit from 1 to 6, each followed by 0 and then 1. The comparison is
  // exact, so an added or reordered page fails it.
  EXPECT_EQ(pageNames(*screen->c1), (std::vector<std::string>{"10", "11", "20", "21", "30", "31", "40", "41", "50",
                                                              "51", "60", "61"}));
  ASSERT_NE(screen->List, nullptr);
  ASSERT_NE(screen->AutoPlay, nullptr);

  // The list's rows are built from item "Item" as its class.
  gui::UIObject* row = screen->List->addItemFromPool();
  auto* item = dynamic_cast<TestUI::UI_Item*>(row);
  ASSERT_NE(item, nullptr);
  const auto pages = pageNames(*item->c1);
  // Only the presence of these two pages is required; the row may have others, in any order.
  EXPECT_NE(std::find(pages.begin(), pages.end(), "Word"), pages.end());
  EXPECT_NE(std::find(pages.begin(), pages.end(), "Phrase"), pages.end());
  EXPECT_EQ(item->c1->selectedIndex(), 0);
  // The list type is spelled out so that members of different classes convert to one base pointer;
  // a bare braced list would need them all to have the same type.
  for (gui::UIObject* member : std::initializer_list<gui::UIObject*>{
           item->Play, item->EnTxt, item->TypeTxt, item->Loader, item->ChTxt, item->UnitTxt, item->CharTxt,
           item->SymTxt, item->IseBtn})
    EXPECT_NE(member, nullptr);
}

TEST_F(TestUIBindings, TheScrollBarsBindTheSameFourNames) {
  auto* horizontal = TestUI::UI_ScrollBar_HZ::CreateInstance();
  auto* vertical = TestUI::UI_ScrollBar_VT::CreateInstance();
  ASSERT_NE(horizontal, nullptr);
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(horizontal->bar, horizontal->getChild("bar"));
  EXPECT_EQ(vertical->bar, vertical->getChild("bar"));
  // `arrow1`, `arrow2` and `grip` must have one type across both classes for this list to compile,
  // so a script can treat either bar's buttons alike.
  for (auto* button : {horizontal->arrow1, horizontal->arrow2, horizontal->grip, vertical->arrow1, vertical->arrow2,
                       vertical->grip})
    EXPECT_NE(button, nullptr);
}

}  // namespace
