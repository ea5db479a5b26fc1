// UI packages as data: reading descriptions, building items by name and by
// address, nested items, plain children holding children, properties, the
// item-class registry on every route, the construction hook, and the
// loader extension.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/core/Object.h"
#include "platform/core/Paths.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIProgressBar.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

// Takes packages from JSON to built objects and checks which descriptions are accepted, how items
// are found, what tree comes out and what remains when building fails. SetUp adds Shop, whose
// Store item nests Badge twice; some tests add further packages that may refer to Shop's items.
// Classes registered with UIObjectFactory take the place of the plain ones, either for one item
// address or for loaders in general, and their hooks run during creation. Tests that compare
// object counts run a frame before each count, so that objects waiting for removal are gone on
// both sides.
const json kShop = json::parse(R"({
  "package": "Shop", "id": "shop01",
  "items": [
    { "id": "i1", "name": "Badge", "kind": "component", "size": [100, 40],
      "children": [ { "name": "Icon", "kind": "loader", "url": "ui://shop01i9" } ] },
    { "id": "i2", "name": "Store", "kind": "component", "size": [1080, 1920],
      "controllers": [ { "name": "PayMode", "pages": ["支付宝", "微信"], "selected": 1 } ],
      "children": [
        { "name": "WXBtn", "kind": "button", "xy": [10, 20], "title": "WeChat" },
        { "name": "Agree", "kind": "button", "mode": "check", "selected": true },
        { "name": "Phone", "kind": "textinput", "restrict": "[0-9]", "maxLength": 11 },
        { "name": "Mask", "kind": "image", "fillAmount": 0.25, "fillMethod": "horizontal" },
        { "name": "Life", "kind": "progressbar", "min": 0, "max": 5, "value": 3 },
        { "name": "Tip", "kind": "text", "text": "hello", "visible": false },
        { "name": "First", "src": "Badge" },
        { "name": "Second", "src": "Badge", "xy": [0, 50] }
      ],
      "transitions": [ { "name": "t0", "duration": 0.4, "labels": { "stop": 0.2 } } ],
      "links": [ { "on": "WXBtn", "controller": "PayMode", "page": "微信" } ] },
    { "id": "i3", "name": "Broken", "children": [ { "name": "Ghost", "src": "Nowhere" } ] },
    { "id": "i4", "name": "Loop", "children": [ { "name": "Self", "src": "Loop" } ] },
    { "id": "i5", "name": "Shared", "children": [ { "name": "Badge1", "src": "Shop/Badge" } ] }
  ] })");

class GuiPackageTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackageFromJson(kShop, "shop fixture"), nullptr);
  }
  gui::UIRuntime& runtime() { return gui::UIRuntime::instance(); }
};

/// A class for Badge that records what its construction hook saw.
struct BadgeClass : gui::UIComponent {
  // Shared by all instances and kept from test to test, so a test has to zero it before it creates
  // anything it wants counted.
  static inline int constructed = 0;
  bool iconSeenInHook = false;
  void ConstructFromXML(const gui::ItemDescription& xml) override {
    // The base hook runs first, then the override looks for a child. Classes that fetch their
    // members by name in this hook depend on the children being there already, and iconSeenInHook
    // records exactly that.
    gui::UIComponent::ConstructFromXML(xml);
    ++constructed;
    iconSeenInHook = getChild("Icon") != nullptr;
  }
};

// Plays a loader that gets its pictures from elsewhere, without any network: loadExternal reports
// success at once with an empty texture, so the load is over before setUrl returns. The two
// counters let a test match loads against releases.
struct RecordingLoader : gui::UILoader {
  static inline int external = 0;
  static inline int freed = 0;
  void loadExternal() override {
    ++external;
    // Reporting success hands the texture to the base loader, which then returns it from texture()
    // and passes it to freeExternal when it is disposed.
    onExternalLoadSuccess(std::make_shared<gui::Texture>());
  }
  void freeExternal(const std::shared_ptr<gui::Texture>&) override { ++freed; }
};

// Throws from the construction hook, which runs after the item's members exist, so the creation
// has a whole tree to take down before the error leaves it.
struct FailingStore : gui::UIComponent {
  void ConstructFromXML(const gui::ItemDescription&) override { throw std::runtime_error("cannot bind"); }
};

TEST_F(GuiPackageTest, AnItemIsBuiltWithItsMembersAndProperties) {
  auto* store = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Shop", "Store"));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->name(), "Store");
  EXPECT_EQ(store->resourceURL(), "ui://shop01i2");
  EXPECT_FLOAT_EQ(store->width(), 1080);
  // Fatal, because the checks below fetch these children by name and use several of them without a
  // null check.
  ASSERT_EQ(store->numChildren(), 8);

  auto* pay = store->getController("PayMode");
  ASSERT_NE(pay, nullptr);
  // The description's "selected": 1 counts from zero, so it picks the second of the two pages.
  EXPECT_EQ(pay->selectedPage(), "微信");
  auto* wx = dynamic_cast<gui::UIButton*>(store->getChild("WXBtn"));
  ASSERT_NE(wx, nullptr);
  EXPECT_FLOAT_EQ(wx->x(), 10);
  EXPECT_EQ(wx->title(), "WeChat");
  auto* agree = dynamic_cast<gui::UIButton*>(store->getChild("Agree"));
  EXPECT_EQ(agree->mode(), gui::ButtonMode::Check);
  EXPECT_TRUE(agree->selected());
  auto* phone = dynamic_cast<gui::UITextInput*>(store->getChild("Phone"));
  EXPECT_EQ(phone->restrict(), "[0-9]");
  EXPECT_EQ(phone->maxLength(), 11);
  EXPECT_FLOAT_EQ(dynamic_cast<gui::UIImage*>(store->getChild("Mask"))->fillAmount(), 0.25f);
  auto* life = dynamic_cast<gui::UIProgressBar*>(store->getChild("Life"));
  EXPECT_DOUBLE_EQ(life->max(), 5);
  EXPECT_DOUBLE_EQ(life->value(), 3);
  auto* tip = dynamic_cast<gui::UIText*>(store->getChild("Tip"));
  EXPECT_EQ(tip->text(), "hello");
  EXPECT_FALSE(tip->visible());
  ASSERT_NE(store->getTransition("t0"), nullptr);
  EXPECT_FLOAT_EQ(store->getTransition("t0")->labelTime("stop"), 0.2f);

  // Nested items are their own objects, renamed and placed by the parent.
  auto* first = dynamic_cast<gui::UIComponent*>(store->getChild("First"));
  auto* second = dynamic_cast<gui::UIComponent*>(store->getChild("Second"));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // The child entry changes the name to First, but the address still tells which item the object
  // was built from.
  EXPECT_EQ(first->resourceURL(), "ui://shop01i1");
  EXPECT_FLOAT_EQ(second->y(), 50);
  EXPECT_NE(first->getChild("Icon"), nullptr);

  // The link switches the page.
  pay->setSelectedIndex(0);
  // The controller starts on the very page this link selects. Moving it to page 0 first is what
  // makes the check below prove that the click did something.
  wx->dispatchClick();
  EXPECT_EQ(pay->selectedPage(), "微信");
}

TEST_F(GuiPackageTest, ItemsAreFoundByNameAndByAddress) {
  // Item names are matched with their case, so "badge" does not find "Badge".
  struct Case {
    const char* package;
    const char* item;
    bool found;
  } byName[] = {{"Shop", "Badge", true}, {"Shop", "badge", false}, {"Nope", "Badge", false}};
  for (const auto& c : byName)
    EXPECT_EQ(gui::UIPackage::createObject(c.package, c.item) != nullptr, c.found) << c.package << "/" << c.item;

  // A null name marks an address that must give no object. The first of these has a known package
  // and an unknown item, the second has no known package at all.
  struct UrlCase {
    const char* url;
    const char* name;
  } byUrl[] = {{"ui://shop01i1", "Badge"}, {"ui://shop01i2", "Store"}, {"ui://shop01zz", nullptr}, {"ui://zz", nullptr}};
  for (const auto& c : byUrl) {
    gui::UIObject* o = gui::UIPackage::createObjectFromURL(c.url);
    if (c.name) {
      ASSERT_NE(o, nullptr) << c.url;
      EXPECT_EQ(o->name(), c.name);
    } else {
      EXPECT_EQ(o, nullptr) << c.url;
    }
  }
  struct AddressCase {
    const char* package;
    const char* item;
    const char* url;
  } addresses[] = {{"Shop", "Badge", "ui://shop01i1"}, {"Shop", "Store", "ui://shop01i2"}, {"Shop", "badge", ""},
                   {"Nope", "Badge", ""}, {"Shop", "", ""}};
  for (const auto& c : addresses) {
    const std::string url = gui::UIPackage::getItemURL(c.package, c.item);
    EXPECT_EQ(url, c.url) << c.package << "/" << c.item;
    // Rows that expect no address end here. The others are built from the address they just got,
    // which holds getItemURL and createObjectFromURL to the same format.
    if (!url.empty()) {
      EXPECT_EQ(gui::UIPackage::createObjectFromURL(url)->name(), c.item) << "the address leads back";
    }
  }
  auto* shared = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Shop", "Shared"));
  EXPECT_NE(shared->getChild("Badge1"), nullptr) << "\"Package/Item\" references";
}

TEST_F(GuiPackageTest, AMissingOrCyclicNestedItemIsLoggedAndSkipped) {
  auto* broken = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Shop", "Broken"));
  ASSERT_NE(broken, nullptr);
  // The parent survives a child that cannot be found; the child is dropped and the reason goes to
  // the log.
  EXPECT_EQ(broken->numChildren(), 0);
  EXPECT_TRUE(log.containsPart("uses a missing item 'Nowhere'"));
  // Loop holds itself once per level, so it makes a single chain that the depth cap ends, and the
  // outer object is still returned. Fan, in the next test, multiplies at each level and gets
  // nothing back.
  EXPECT_NE(gui::UIPackage::createObject("Shop", "Loop"), nullptr);
  EXPECT_TRUE(log.containsPart("nests too deep"));
}

// Nine uses of an item inside itself would make 9^32 objects before the
// nesting cap stops the cycle: the creation gives up, and keeps nothing.
TEST_F(GuiPackageTest, AnItemThatWouldBuildTooManyObjectsBuildsNone) {
  json fan = {{"id", "f1"}, {"name", "Fan"}, {"kind", "component"}, {"children", json::array()}};
  for (int i = 0; i < 9; ++i) fan["children"].push_back({{"name", "Blade" + std::to_string(i)}, {"src", "Fan"}});
  // Adding the package succeeds although Fan contains itself: a cycle shows up while building, not
  // while reading the description.
  ASSERT_NE(gui::UIPackage::addPackageFromJson({{"package", "Fans"}, {"id", "fans01"}, {"items", {fan}}}, "fan"),
            nullptr);
  frames(1);
  // Taken after a frame, so objects already on their way out do not raise the starting count and
  // hide ones left behind later.
  const std::size_t before = core::ObjectRegistry::instance().liveCount();
  // The levels hold 1, 9, 81, 729 objects and so on, so a limit on depth alone would come far too
  // late. The limit on the total gives null here, not a partly built tree.
  EXPECT_EQ(gui::UIPackage::createObject("Fans", "Fan"), nullptr);
  EXPECT_TRUE(log.containsPart("would build more than"));
  frames(1);
  EXPECT_EQ(core::ObjectRegistry::instance().liveCount(), before) << "the objects built before the cap are gone";
  EXPECT_NE(gui::UIPackage::createObject("Shop", "Store"), nullptr) << "the next creation has its own count";
}

TEST_F(GuiPackageTest, ARegisteredClassIsBuiltOnEveryRouteAfterItsMembersExist) {
  BadgeClass::constructed = 0;
  // The class is tied to the item's address, not to a call, so it applies when Badge is built by
  // name, by address or as a child of Store. It has to be registered before the objects are
  // created.
  gui::UIObjectFactory::setPackageItemExtension<BadgeClass>("ui://shop01i1");
  auto* direct = dynamic_cast<BadgeClass*>(gui::UIPackage::createObject("Shop", "Badge"));
  ASSERT_NE(direct, nullptr);
  EXPECT_TRUE(direct->iconSeenInHook);
  auto* store = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObjectFromURL("ui://shop01i2"));
  EXPECT_NE(dynamic_cast<BadgeClass*>(store->getChild("First")), nullptr);
  EXPECT_NE(dynamic_cast<BadgeClass*>(store->getChild("Second")), nullptr);
  // One Badge built directly plus First and Second inside Store make three.
  EXPECT_EQ(BadgeClass::constructed, 3) << "the hook runs once per instance";
}

TEST_F(GuiPackageTest, AFailingHookDisposesWhatWasBuiltAndReachesTheCaller) {
  gui::UIObjectFactory::setPackageItemExtension<FailingStore>("ui://shop01i2");
  frames(1);
  const auto before = runtime().objectCount();
  // The hook's exception comes out of createObject with its own type; it is not turned into a null
  // result as a missing item is.
  EXPECT_THROW(gui::UIPackage::createObject("Shop", "Store"), std::runtime_error);
  frames(1);
  EXPECT_EQ(runtime().objectCount(), before) << "no half-built object stays";
}

// Children given by "kind" that hold children of their own. Play mixes a shape, a plain component
// with a loader inside, and a nested Shop item; Label is a text with a "children" key that must
// have no effect. Hand puts Store inside a plain Slot for the failure test. The "Shop/..."
// references need the Shop package by the time an item is built.
const json kPlainChildren = json::parse(R"({
  "package": "Deck", "id": "deck01",
  "items": [
    { "id": "d1", "name": "Card", "size": [300, 200],
      "children": [
        { "name": "Play", "kind": "button", "xy": [20, 30], "size": [200, 80], "title": "Play",
          "children": [
            { "name": "bg", "kind": "graph", "size": [200, 80], "shape": "roundrect", "touchable": false },
            { "name": "face", "kind": "component", "xy": [10, 10],
              "children": [ { "name": "Icon", "kind": "loader", "size": [40, 40] } ] },
            { "name": "Badge", "src": "Shop/Badge" } ] },
        { "name": "Label", "kind": "text", "text": "x", "children": [ { "name": "ignored", "kind": "graph" } ] } ] },
    { "id": "d2", "name": "Hand", "children": [
      { "name": "Slot", "kind": "component", "children": [ { "name": "Store", "src": "Shop/Store" } ] } ] }
  ] })");

TEST_F(GuiPackageTest, PlainChildrenOfComponentKindsHoldTheirOwnChildren) {
  ASSERT_NE(gui::UIPackage::addPackageFromJson(kPlainChildren, "deck fixture"), nullptr);
  auto* card = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Deck", "Card"));
  ASSERT_NE(card, nullptr);
  auto* play = dynamic_cast<gui::UIButton*>(card->getChild("Play"));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->title(), "Play");
  // Fatal, because the children are fetched by position below.
  ASSERT_EQ(play->numChildren(), 3);
  // In order, first lowest, each at its own place and size in the button's space.
  auto* bg = dynamic_cast<gui::UIGraph*>(play->getChildAt(0));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->name(), "bg");
  EXPECT_FLOAT_EQ(bg->width(), 200);
  EXPECT_EQ(bg->shape().shape, gui::ShapeKind::RoundRect);
  EXPECT_FALSE(bg->touchable());
  auto* face = dynamic_cast<gui::UIComponent*>(play->getChildAt(1));
  ASSERT_NE(face, nullptr);
  // The position is relative to the button: face stays at 10 although Play itself sits at 20 in
  // the card.
  EXPECT_FLOAT_EQ(face->x(), 10);
  EXPECT_NE(dynamic_cast<gui::UILoader*>(face->getChild("Icon")), nullptr) << "plain children nest further";
  auto* badge = dynamic_cast<gui::UIComponent*>(play->getChildAt(2));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->resourceURL(), "ui://shop01i1") << "nested items may sit inside too";
  EXPECT_NE(badge->getChild("Icon"), nullptr);
  // A text holds no children: the key is not read.
  EXPECT_NE(card->getChild("Label"), nullptr);
  // Play and Label alone: the shape listed under the text was not moved up into the card either.
  EXPECT_EQ(card->numChildren(), 2);
}

TEST_F(GuiPackageTest, AFailingHookInsideAPlainChildDisposesTheChild) {
  ASSERT_NE(gui::UIPackage::addPackageFromJson(kPlainChildren, "deck fixture"), nullptr);
  // Store sits two levels down, in the Slot of Hand, so its hook throws while both outer objects
  // are still unfinished. The cleanup has to reach through the plain child as well as the item.
  gui::UIObjectFactory::setPackageItemExtension<FailingStore>("ui://shop01i2");
  frames(1);
  const auto before = runtime().objectCount();
  EXPECT_THROW(gui::UIPackage::createObject("Deck", "Hand"), std::runtime_error);
  frames(1);
  EXPECT_EQ(runtime().objectCount(), before) << "the slot that held the failed item is freed too";
}

TEST_F(GuiPackageTest, EveryLoaderOfEveryPackageIsBuiltAsTheLoaderExtension) {
  // The factory function is called for each loader that gets built, so it must return a new object
  // every time. No address is given, since it covers loaders in all packages.
  gui::UIObjectFactory::setLoaderExtension([] { return std::make_unique<RecordingLoader>(); });
  auto* badge = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Shop", "Badge"));
  auto* icon = dynamic_cast<RecordingLoader*>(badge->getChild("Icon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(RecordingLoader::external, 0) << "a ui:// url is not external";
  icon->setUrl("https://store.example/pic.png");
  EXPECT_EQ(RecordingLoader::external, 1);
  EXPECT_NE(icon->texture(), nullptr);
  badge->dispose();
  // Checked before the frame below: disposing the parent reaches the loader inside it and releases
  // the external texture immediately.
  EXPECT_EQ(RecordingLoader::freed, 1);
  frames(1);
}

TEST_F(GuiPackageTest, BadDescriptionsAreRefusedWithAReason) {
  // Rows without an item "kind" are not refused for that, as an item may leave it out and becomes
  // a component. A child has no such default and needs either "kind" or "src".
  struct Case {
    const char* what;
    const char* text;
    // A part of the expected log line. For deeper entries it spells out the path, such as item
    // 'X', child 'b', child 'bg', so that the faulty entry can be found in a large description.
    const char* reason;
  } cases[] = {
      {"no id", R"({"package": "A", "items": []})", "needs \"package\" and \"id\""},
      {"no items", R"({"package": "A", "id": "a"})", "\"items\""},
      {"unknown kind", R"({"package": "A", "id": "a", "items": [{"id": "1", "name": "X", "kind": "slider"}]})",
       "unknown kind"},
      {"child without kind",
       R"({"package": "A", "id": "a", "items": [{"id": "1", "name": "X", "children": [{"name": "c"}]}]})",
       "needs a known \"kind\""},
      {"a child's child without kind",
       R"({"package": "A", "id": "a", "items": [{"id": "1", "name": "X", "children": [
           {"name": "b", "kind": "button", "children": [{"name": "bg"}]}]}]})",
       "item 'X': child 'b': child 'bg' needs a known \"kind\""},
      {"a child's children that are no array",
       R"({"package": "A", "id": "a", "items": [{"id": "1", "name": "X", "children": [
           {"name": "b", "kind": "component", "children": {}}]}]})",
       "child 'b': \"children\" must be an array"},
      {"repeated name",
       R"({"package": "A", "id": "a", "items": [{"id": "1", "name": "X"}, {"id": "2", "name": "X"}]})",
       "repeats an id or a name"},
  };
  for (const auto& c : cases) {
    // Several rows expect similar words, so a line left from an earlier row could satisfy a later
    // one.
    log.clear();
    EXPECT_EQ(gui::UIPackage::addPackageFromJson(json::parse(c.text), c.what), nullptr) << c.what;
    EXPECT_TRUE(log.containsPart(c.reason)) << c.what;
  }
  // All rows use the package name "A", so this one check shows that none of the refused
  // descriptions was registered, not even in part.
  EXPECT_EQ(gui::UIPackage::getByName("A"), nullptr);
}

TEST_F(GuiPackageTest, APackageIsReadFromTheAssetsFolderOnce) {
  // The process id keeps test processes that run at the same time out of each other's folders.
  auto dir = std::filesystem::temp_directory_path() / ("gui_assets_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "ui");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before addPackage reads it. The folder is "ui" while the calls say "UI/", so the path has to
  // be mapped to the lower-case folder where file names are case-sensitive.
  std::ofstream(dir / "ui" / "Tiny.json") << R"({"package": "Tiny", "id": "tiny", "items": [{"id": "1", "name": "Dot"}]})";
  std::ofstream(dir / "ui" / "Bad.json") << "{ not json";
  core::Paths::setAssetsRoot(dir.string());

  gui::UIPackage* tiny = gui::UIPackage::addPackage("UI/Tiny");
  ASSERT_NE(tiny, nullptr);
  // The same pointer shows that a second request returns the loaded package instead of building
  // another.
  EXPECT_EQ(gui::UIPackage::addPackage("UI/Tiny"), tiny);
  EXPECT_EQ(tiny->id(), "tiny");
  EXPECT_EQ(gui::UIPackage::addPackage("UI/Bad"), nullptr);
  EXPECT_TRUE(log.containsPart("is not valid JSON"));
  EXPECT_EQ(gui::UIPackage::addPackage("UI/Missing"), nullptr);

  // This fixture has no tear-down of its own for the assets root, so the test resets it here,
  // before the folder it points to is removed.
  core::Paths::setAssetsRoot("");
  std::filesystem::remove_all(dir);
}

}  // namespace
