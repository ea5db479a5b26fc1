// How generated binding classes bind, on small fixture packages
// (tests/fixtures/ui, classes in tests/fixtures/ui/generated): lookups are
// exact, a member the package lacks leaves its field empty, a child of
// the wrong kind fails the whole creation and disposes what was built, and
// classes of one name in two packages stay apart.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/ui/generated/Lookup/LookupBinder.h"
#include "fixtures/ui/generated/Lookup/UI_Card.h"
#include "fixtures/ui/generated/Lookup/UI_Holder.h"
#include "fixtures/ui/generated/Lookup/UI_MingZi.h"
#include "fixtures/ui/generated/Lookup/UI_Reordered.h"
#include "fixtures/ui/generated/PkgA/PkgABinder.h"
#include "fixtures/ui/generated/PkgA/UI_Component2.h"
#include "fixtures/ui/generated/PkgB/PkgBBinder.h"
#include "fixtures/ui/generated/PkgB/UI_Component2.h"
#include "platform/core/Paths.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

// Finds a direct child by its exact name. The reference points into the description, so assigning
// through it edits the package. A missing name throws, so a mistyped case fails instead of testing
// an unchanged package.
json& child(json& item, const std::string& name) {
  for (json& c : item["children"])
    if (c["name"] == name) return c;
  throw std::logic_error("no child " + name);
}

class FixturePackages : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    core::Paths::setAssetsRoot(UI_FIXTURES_ROOT);
  }
  void TearDown() override {
    core::Paths::setAssetsRoot("");
    EngineTest::TearDown();
  }

  /// The fixture package "Lookup", with `change` applied to item `item` before it is added.
  static void addLookup(const std::string& item = "", const std::function<void(json&)>& change = nullptr) {
    // The file is parsed afresh on each call, so a change touches only this copy in memory and the
    // fixture on disk stays as it is.
    std::ifstream in(core::Paths::asset("ui/Lookup.json"));
    json description = json::parse(in);
    for (json& i : description["items"])
      if (i["name"] == item && change) change(i);
    ASSERT_NE(gui::UIPackage::addPackageFromJson(description, "Lookup (test copy)"), nullptr);
  }
  static std::size_t objects() { return gui::UIRuntime::instance().objectCount(); }
};

/// A class's fields by name, in binding order; null pointers for empty fields.
using Fields = std::vector<std::pair<std::string, const void*>>;

// These lists are kept by hand and must follow the order in which each class binds: emptyFields
// keeps that order, and the wrong-kind tests read from it how far binding got.
Fields fieldsOf(const Lookup::UI_MingZi& o) {
  return {{"c1", o.c1}, {"SuoLueTu", o.SuoLueTu}, {"JuSang", o.JuSang}, {"GaoXing", o.GaoXing}, {"c1_2", o.c1_2}};
}
Fields fieldsOf(const Lookup::UI_Card& o) {
  return {{"state", o.state}, {"Title", o.Title}, {"Icon", o.Icon}, {"Back", o.Back}, {"flip", o.flip}};
}
// Has members in common with the card but in another order, which lets a test tell the item's own
// order from a fixed one.
Fields fieldsOf(const Lookup::UI_Reordered& o) {
  return {{"flip", o.flip}, {"Title", o.Title}, {"state", o.state}, {"Icon", o.Icon}};
}
Fields fieldsOf(const Lookup::UI_Holder& o) { return {{"Head", o.Head}, {"card", o.card}, {"Label", o.Label}}; }

std::vector<std::string> emptyFields(const Fields& fields) {
  std::vector<std::string> names;
  for (const auto& [name, pointer] : fields)
    if (!pointer) names.push_back(name);
  return names;
}

TEST_F(FixturePackages, LookupsUseTheNamesExactlyAsInThePackage) {
  addLookup();
  Lookup::LookupBinder::BindAll();
  auto* o = Lookup::UI_MingZi::CreateInstance();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(emptyFields(fieldsOf(*o)), std::vector<std::string>{});
  // The blank at the front belongs to the name in the package; a lookup that trimmed names would
  // not find this child.
  EXPECT_EQ(o->SuoLueTu->name(), " 缩略图");
  EXPECT_EQ(o->JuSang->name(), "沮喪");
  EXPECT_EQ(o->GaoXing->name(), "高興");
  // A controller and a child of one name: two fields, two different things.
  EXPECT_EQ(o->c1->name(), "c1");
  // The controller is tied to the object through its owner, the child of the same name through its
  // parent; together the checks show that neither field holds the other's target.
  EXPECT_EQ(&o->c1->owner(), o);
  EXPECT_EQ(o->c1_2->name(), "c1");
  EXPECT_EQ(o->c1_2->parent(), o);
  EXPECT_TRUE(log.lines().empty());
}

// One edit to the package and its result: `what` becomes the test's name, `change` edits the item
// called `item`, and `empty` lists the fields expected to be null, in the order of fieldsOf.
struct MissingCase {
  const char* what;
  const char* item;
  std::function<void(json&)> change;
  std::vector<std::string> empty;
};

class MissingMember : public FixturePackages, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingMember, LeavesItsFieldEmptyWithoutALogLine) {
  const MissingCase& c = GetParam();
  addLookup(c.item, c.change);
  Lookup::LookupBinder::BindAll();
  Fields fields;
  // The cases use two items, and whatever is not this one is built as a card. A case on a third
  // item needs a branch of its own here.
  if (std::string(c.item) == "名字") {
    auto* o = Lookup::UI_MingZi::CreateInstance();
    ASSERT_NE(o, nullptr);
    fields = fieldsOf(*o);
  } else {
    auto* o = Lookup::UI_Card::CreateInstance();
    ASSERT_NE(o, nullptr);
    fields = fieldsOf(*o);
  }
  EXPECT_EQ(emptyFields(fields), c.empty);
  EXPECT_TRUE(log.lines().empty());
}

// Each case breaks one or two names and expects just the fields that depend on them to be empty.
// The children erased by index are the card's Icon at 1 and the child c1 at 3; in that last case
// the controller c1 remains, so c1_2 alone is empty.
INSTANTIATE_TEST_SUITE_P(
    FixturePackages, MissingMember,
    ::testing::Values(
        MissingCase{"ControllerRemoved", "Card", [](json& i) { i.erase("controllers"); }, {"state"}},
        MissingCase{"ChildRemoved", "Card", [](json& i) { i["children"].erase(1); }, {"Icon"}},
        MissingCase{"TransitionRemoved", "Card", [](json& i) { i["transitions"] = json::array(); }, {"flip"}},
        MissingCase{"LeadingBlankDropped", "名字", [](json& i) { child(i, " 缩略图")["name"] = "缩略图"; },
                    {"SuoLueTu"}},
        MissingCase{"SimplifiedForTraditional", "名字",
                    [](json& i) {
                      // The simplified and traditional spellings are different strings, so the
                      // renamed children must no longer be found.
                      child(i, "沮喪")["name"] = "沮丧";
                      child(i, "高興")["name"] = "高兴";
                    },
                    {"JuSang", "GaoXing"}},
        MissingCase{"ChildOfTheControllersNameRemoved", "名字", [](json& i) { i["children"].erase(3); }, {"c1_2"}}),
    [](const auto& info) { return std::string(info.param.what); });

/// Registers T so that every object built for it is recorded in `made`.
template <class T>
void recordCreations(std::vector<T*>& made) {
  // Replaces the registration made by the binder, so it must run after BindAll. `made` is captured
  // by reference and has to outlive the creations.
  gui::UIObjectFactory::setPackageItemExtension(T::URL, [&made] {
    auto object = std::make_unique<T>();
    // Noted before the object is handed over, so the test can still reach it when binding throws
    // and CreateInstance returns nothing.
    made.push_back(object.get());
    return std::unique_ptr<gui::UIObject>(std::move(object));
  });
}

struct WrongKindCase {
  const char* what;
  const char* item;       // the item whose child changes kind
  const char* child;
  const char* kind;
};

class WrongKind : public FixturePackages, public ::testing::WithParamInterface<WrongKindCase> {
 protected:
  void SetUp() override {
    FixturePackages::SetUp();
    const WrongKindCase& c = GetParam();
    // The kind is changed in the description before the package is added, so the item is built
    // with the wrong child from the start.
    addLookup(c.item, [&](json& i) { child(i, c.child)["kind"] = c.kind; });
    Lookup::LookupBinder::BindAll();
    // Counted after the setup and before any creation: the number to which a failed creation must
    // return.
    before = objects();
  }
  /// Every recorded object is disposed, and everything built is freed at the end of the frame.
  template <class... Lists>
  void expectAllDisposed(const Lists&... made) {
    // The disposed flags must be read before the frame runs, because the frame frees the objects
    // and the recorded pointers then dangle.
    auto check = [](const auto& list) {
      for (const auto* o : list) EXPECT_TRUE(o->isDisposed()) << o->name();
    };
    (check(made), ...);
    frames(1);
    EXPECT_EQ(objects(), before) << "children and nested items are freed with them";
  }
  std::size_t before = 0;
};

TEST_P(WrongKind, FailsTheCreationLeavesTheLaterFieldsEmptyAndDisposesTheHalfBuiltObjects) {
  const WrongKindCase& c = GetParam();
  std::vector<Lookup::UI_Card*> cards;
  std::vector<Lookup::UI_Reordered*> reordered;
  std::vector<Lookup::UI_Holder*> holders;
  recordCreations(cards);
  recordCreations(reordered);
  recordCreations(holders);

  if (std::string(c.item) == "Reordered") {
    EXPECT_THROW(Lookup::UI_Reordered::CreateInstance(), gui::InvalidCastError);
    ASSERT_EQ(reordered.size(), 1u);
    // Binding follows the item's own order: flip, Title, state, Icon.
    EXPECT_EQ(emptyFields(fieldsOf(*reordered[0])), (std::vector<std::string>{"Title", "state", "Icon"}));
    expectAllDisposed(reordered);
    return;
  }
  EXPECT_THROW(Lookup::UI_Card::CreateInstance(), gui::InvalidCastError);
  ASSERT_EQ(cards.size(), 1u);
  // The card binds state and Title first and then throws at Icon, so Icon and all that follows it
  // stay empty.
  EXPECT_EQ(emptyFields(fieldsOf(*cards[0])), (std::vector<std::string>{"Icon", "Back", "flip"}));

  // The same failure out of an item that nests the card.
  EXPECT_THROW(Lookup::UI_Holder::CreateInstance(), gui::InvalidCastError);
  // Building the holder made a second card, which failed in the same way; the first one is still
  // in the list.
  ASSERT_EQ(cards.size(), 2u);
  ASSERT_EQ(holders.size(), 1u);
  EXPECT_EQ(emptyFields(fieldsOf(*cards[1])), (std::vector<std::string>{"Icon", "Back", "flip"}));
  EXPECT_EQ(emptyFields(fieldsOf(*holders[0])), (std::vector<std::string>{"Head", "card", "Label"}))
      << "the holder's own binding never ran";
  EXPECT_EQ(holders[0]->numChildren(), 0) << "disposing took its children out";
  expectAllDisposed(cards, holders);
}

// Each case gives one child a kind that its field's type does not accept, once in the card and
// once in the item with the other order.
INSTANTIATE_TEST_SUITE_P(FixturePackages, WrongKind,
                         ::testing::Values(WrongKindCase{"ImageForLoader", "Card", "Icon", "image"},
                                           WrongKindCase{"ButtonForText", "Reordered", "Title", "button"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(FixturePackages, ClassesOfOneNameInTwoPackagesStayApart) {
  ASSERT_NE(gui::UIPackage::addPackage("UI/PkgA"), nullptr);
  ASSERT_NE(gui::UIPackage::addPackage("UI/PkgB"), nullptr);
  EXPECT_STRNE(PkgA::UI_Component2::URL, PkgB::UI_Component2::URL);

  // Only A's binder has run, so B's item has no class registered yet and creating it must fail
  // instead of yielding A's class of the same name.
  PkgA::PkgABinder::BindAll();
  auto* a = PkgA::UI_Component2::CreateInstance();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->Word, nullptr);
  EXPECT_THROW(PkgB::UI_Component2::CreateInstance(), gui::InvalidCastError) << "B's item is not A's";

  PkgB::PkgBBinder::BindAll();
  auto* b = PkgB::UI_Component2::CreateInstance();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->Picture, nullptr);
  // Going through the common base asks for the run-time type, which must not be A's class.
  EXPECT_EQ(dynamic_cast<PkgA::UI_Component2*>(static_cast<gui::UIObject*>(b)), nullptr);
  // Built again after B's binder has run, to show that the second registration did not displace
  // the first.
  auto* a2 = PkgA::UI_Component2::CreateInstance();
  ASSERT_NE(a2, nullptr);
  EXPECT_EQ(dynamic_cast<PkgB::UI_Component2*>(static_cast<gui::UIObject*>(a2)), nullptr);
}

}  // namespace
