// The keyed store of records: what it keeps, in which order, and which of
// its notifications each operation raises (a binder's views follow them).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/DicProvide.h"

namespace {

// Runs a DicProvide through one operation at a time and compares what it announced, the order of
// its keys and its length afterwards. Records are small values made by vo(), so two records with
// the same Id can be told apart by their number. ListenedStore supplies a filled store with a
// listener on each of the three notifications, and the table test builds a new one per case, so no
// case sees another's changes. The last test uses a bare store instead, because its listeners look
// into the store while they run.
struct Vo : IData {
  Vo(std::string id, int value) : value(value) { Id = std::move(id); }
  int value;
};

std::shared_ptr<IData> vo(const std::string& id, int value = 0) { return std::make_shared<Vo>(id, value); }

// The comma goes before each id once the text has content, so {"a", "b"} gives "a,b". An empty
// list gives an empty text, which is what the clear cases expect as their keys.
std::string join(const std::vector<std::string>& ids) {
  std::string out;
  for (const auto& id : ids) out += (out.empty() ? "" : ",") + id;
  return out;
}

/// A store holding a, b, c (in that order) that writes every notification into `heard`.
struct ListenedStore {
  DicProvide store;
  std::vector<std::string> heard;
  // The three records go in before the listeners are attached, so heard starts empty and holds
  // just what the operation under test raised. The listeners capture this, so the object has to
  // stay where it was built.
  ListenedStore() {
    for (const char* id : {"a", "b", "c"}) store.add(vo(id, 1));
    store.onAdd.add([this](const std::shared_ptr<IData>& r) { heard.push_back("add " + r->Id); });
    store.onRemove.add([this](const std::vector<std::string>& ids) { heard.push_back("remove " + join(ids)); });
    store.onRefresh.add([this] { heard.push_back("refresh"); });
  }
  // An unknown Id gives -1, a value the tests never store. The static_cast relies on every record
  // in these stores having been made by vo().
  int valueOf(const std::string& id) const {
    auto r = store.getData(id);
    return r ? static_cast<const Vo&>(*r).value : -1;
  }
};

struct Case {
  const char* name;
  std::function<void(DicProvide&)> act;
  std::vector<std::string> heard;
  std::string keys;
};

TEST(DicProvideTest, EachOperationChangesTheStoreAndReportsAsItShould) {
  const Case cases[] = {
      {"add of a new Id", [](DicProvide& s) { s.add(vo("d")); }, {"add d"}, "a,b,c,d"},
      {"add of a held Id", [](DicProvide& s) { s.add(vo("b", 2)); }, {}, "a,b,c"},
      {"add of nothing", [](DicProvide& s) { s.add(nullptr); }, {}, "a,b,c"},
      {"remove", [](DicProvide& s) { s.remove("b"); }, {"remove b"}, "a,c"},
      {"remove of an unknown Id", [](DicProvide& s) { s.remove("x"); }, {}, "a,b,c"},
      {"update of an unknown Id", [](DicProvide& s) { s.update(vo("x", 2)); }, {}, "a,b,c"},
      {"refresh", [](DicProvide& s) { s.refresh(); }, {"refresh"}, "a,b,c"},
      {"clear without views", [](DicProvide& s) { s.clear(false); }, {}, ""},
      {"clear with views", [](DicProvide& s) { s.clear(true); }, {"remove a,b,c"}, ""},
      {"removed and added again goes last", [](DicProvide& s) { s.remove("a"); s.add(vo("a")); },
       {"remove a", "add a"}, "b,c,a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListenedStore s;
    c.act(s.store);
    EXPECT_EQ(s.heard, c.heard);
    EXPECT_EQ(join(s.store.getKeys()), c.keys);
    EXPECT_EQ(s.store.length(), static_cast<int>(s.store.getKeys().size()));
  }
}

TEST(DicProvideTest, RecordsAreKeptReplacedOnlyByUpdateAndGoneAfterRemoval) {
  ListenedStore s;
  s.store.add(vo("a", 2));
  EXPECT_EQ(s.valueOf("a"), 1) << "a second add keeps the first record";
  s.store.update(vo("a", 3));
  EXPECT_EQ(s.valueOf("a"), 3);
  s.store.update(vo("x", 3));
  EXPECT_EQ(s.store.getData("x"), nullptr) << "update adds nothing";
  s.store.remove("a");
  EXPECT_EQ(s.store.getData("a"), nullptr);
  // The refused second add and both updates left no line, so the removal is the one entry.
  EXPECT_TRUE(s.heard == std::vector<std::string>{"remove a"}) << "update is silent";
}

TEST(DicProvideTest, TheRecordIsStoredBeforeItIsReportedAndEveryBinderHearsIt) {
  DicProvide store;
  // No store has a length of -1, so a listener that never ran cannot pass for one that saw 0 or 1.
  int seenLength = -1;
  bool seenStored = false;
  int second = 0;
  store.onAdd.add([&](const std::shared_ptr<IData>& r) {
    seenLength = store.length();
    // This compares pointers, so it holds only if the store already returns the very record being
    // announced.
    seenStored = store.getData(r->Id) == r;
  });
  store.onAdd.add([&](const std::shared_ptr<IData>&) { ++second; });
  store.onRemove.add([&](const std::vector<std::string>&) { seenLength = store.length(); });
  store.add(vo("a"));
  EXPECT_EQ(seenLength, 1);
  EXPECT_TRUE(seenStored);
  EXPECT_EQ(second, 1);
  store.remove("a");
  EXPECT_EQ(seenLength, 0) << "removed before it is reported";
}

}  // namespace
