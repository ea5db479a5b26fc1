// The knowledge library: the grade list, one course map at a time loaded
// from its package, and the review lists that find a card by the very
// record a mission holds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentStoreTest.h"
#include "content/ContentRecordJson.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "support/PackageBuilder.h"

namespace {

// One row of a test map. mapJson picks the content class from type: Word gives a word card,
// anything else a phrase card, so a third type in a table would quietly become a phrase.
struct Card {
  MapNodeType type;
  int unit;
  MapNodeState state;
  std::string en;
};

// A map of grade `grade` whose cards are word or phrase cards as listed.
std::string mapJson(int grade, const std::vector<Card>& cards) {
  MapProfile profile;
  profile.id = grade;
  for (const Card& card : cards) {
    // emplace_back hands out a reference into the growing vector. It is good only until the next
    // card is added, which is why each turn of the loop takes a new one.
    MapNode& node = profile.nodes.emplace_back();
    node.type = card.type;
    node.unit = card.unit;
    node.state = card.state;
    if (card.type == MapNodeType::Word) {
      auto content = std::make_unique<MapNodeContentWord>();
      content->data.en = card.en;
      node.content = std::move(content);
    } else {
      auto content = std::make_unique<MapNodeContentPhrase>();
      content->data.en = card.en;
      node.content = std::move(content);
    }
  }
  return ContentRecordJson::MapProfileToText(profile);
}

// The package holds an untyped backdrop beside the course map, and the map's asset name changes
// with the grade. A load that took the first asset, or expected one fixed name, would fail here.
std::string mapPackage(int grade, const std::vector<Card>& cards) {
  return PackageBuilder()
      .add("backdrop", "data", "backdrop.json", R"({"colour": "green"})")
      .add("map" + std::to_string(grade), "data", "map.json", mapJson(grade, cards), "MapProfile")
      .build();
}

// Serving, loading and fetch counting have to agree on this path: grade 10 gives
// "android2018/map104001/map10.ab".
std::string pathOf(int grade) { return "android2018/map104001/map" + std::to_string(grade) + ".ab"; }

const auto W = MapNodeType::Word;
const auto P = MapNodeType::Phrase;
const auto Open = MapNodeState::Unlocked;
const auto Shut = MapNodeState::Locked;

}  // namespace

class KnowledgeLibraryTest : public ContentStoreTest {
 protected:
  // Loads a grade and returns what the callback said (and how often it was called).
  bool init(int grade, int* calls = nullptr) {
    bool answered = false, result = false;
    // The callback writes to locals of this method, so init must not return before it has run. If
    // InitCard answers inside the call, the wait below finds its condition already true.
    KnowledgeLibrary::InitCard(grade, [&](bool ok) {
      // Counted rather than flagged, so a second answer before the wait ends shows up as 2.
      if (calls) ++*calls;
      answered = true;
      result = ok;
    });
    EXPECT_TRUE(eng().runUntil([&] { return answered; }));
    return result;
  }
};

TEST_F(KnowledgeLibraryTest, GradeListIsTheBuiltInResource) {
  ASSERT_EQ(KnowledgeLibrary::gradeData().datas.size(), 12u);
  EXPECT_EQ(KnowledgeLibrary::gradeData().datas.front().id, 10);
  // Comparing addresses, not contents: both calls must hand out the same list object.
  EXPECT_EQ(&KnowledgeLibrary::gradeData(), &KnowledgeLibrary::gradeData());
}

TEST_F(KnowledgeLibraryTest, LoadsAGradeOnceAndAnswersAtOnceWhileItIsLoaded) {
  // The library is reached through static calls, so this holds only when no earlier test has left
  // a map loaded.
  EXPECT_TRUE(KnowledgeLibrary::MapNodeArr().empty());
  serve(pathOf(10), mapPackage(10, {{W, 1, Open, "cat"}, {W, 1, Shut, "dog"}}));
  int calls = 0;
  EXPECT_TRUE(init(10, &calls));
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(KnowledgeLibrary::MapNodeArr().size(), 2u);

  bool answered = false;
  // No frames are run after this call. The flag can be true only if the callback ran inside it.
  KnowledgeLibrary::InitCard(10, [&](bool ok) { answered = ok; });
  EXPECT_TRUE(answered) << "the loaded grade is answered before InitCard returns";
  EXPECT_EQ(fetches(pathOf(10)), 1u);
}

TEST_F(KnowledgeLibraryTest, AFailedLoadKeepsTheMapThatWasLoaded) {
  serve(pathOf(10), mapPackage(10, {{W, 1, Open, "cat"}}));
  ASSERT_TRUE(init(10));
  // Kept as a bare address, so that the checks below notice a map that was rebuilt with equal
  // contents as well as one that was lost.
  const MapProfile* loaded = KnowledgeLibrary::MapData();

  struct Case {
    const char* what;
    int grade;
    std::string package;
    int status;
  };
  // Each row fails one step later than the row before: the download, the opening, the search for a
  // map, the reading of its nodes. None uses grade 10, because that one is loaded and would be
  // answered with success at once.
  const std::vector<Case> cases = {
      {"missing package", 11, "", 404},
      {"not a package", 20, "garbage", 200},
      {"no course map inside", 21, PackageBuilder().add("x", "data", "x.json", "{}").build(), 200},
      {"damaged course map", 30,
       PackageBuilder().add("m", "data", "m.json", R"({"nodes": [{"content": {"kind": "Nope"}}]})", "MapProfile").build(),
       200},
  };
  for (const Case& c : cases) {
    serve(pathOf(c.grade), c.package, c.status);
    int calls = 0;
    EXPECT_FALSE(init(c.grade, &calls)) << c.what;
    EXPECT_EQ(calls, 1) << c.what;
    EXPECT_EQ(KnowledgeLibrary::MapData(), loaded) << c.what;
    EXPECT_EQ(KnowledgeLibrary::MapData()->id, 10) << c.what;
  }
}

TEST_F(KnowledgeLibraryTest, AnotherGradeReplacesTheMapAndComingBackFetchesItAgain) {
  serve(pathOf(10), mapPackage(10, {{W, 1, Open, "cat"}}));
  serve(pathOf(11), mapPackage(11, {{W, 1, Open, "sun"}, {W, 2, Open, "moon"}}));
  ASSERT_TRUE(init(10));
  ASSERT_TRUE(init(11));
  EXPECT_EQ(KnowledgeLibrary::MapData()->id, 11);
  EXPECT_EQ(KnowledgeLibrary::MapNodeArr().size(), 2u);
  // Grade 11 has taken the place of grade 10, so this is a full load again: one fetch for the
  // first visit and one for this, 2 in all.
  ASSERT_TRUE(init(10));
  EXPECT_EQ(fetches(pathOf(10)), 2u) << "the package was unloaded after reading, so it is fetched again";
}

TEST_F(KnowledgeLibraryTest, ReviewListsHoldTheUnlockedCardsOfTheSameUnitAndType) {
  // The lookups below go by position in this table: 0 cat, 1 dog, 2 "a cat", 3 sun, 4 cow, 5 star,
  // 6 "a cow". Inserting a row shifts them.
  serve(pathOf(10), mapPackage(10, {{W, 1, Open, "cat"},
                                    {W, 1, Shut, "dog"},
                                    {P, 1, Open, "a cat"},
                                    {W, 2, Open, "sun"},
                                    {W, 1, Open, "cow"},
                                    {W, 3, Shut, "star"},
                                    {P, 1, Open, "a cow"}}));
  ASSERT_TRUE(init(10));
  auto nodes = KnowledgeLibrary::MapNodeArr();
  // Returns a reference because the review lists recognise a card by its record's address; a copy
  // would find nothing. The cast throws std::bad_cast when the index is a phrase card, such as
  // wordOf(2).
  auto wordOf = [&](int i) -> WordData& { return dynamic_cast<MapNodeContentWord&>(*nodes[i]->content).data; };
  auto phraseOf = [&](int i) -> PhraseData& { return dynamic_cast<MapNodeContentPhrase&>(*nodes[i]->content).data; };
  // Takes lists of words and of phrases alike, and keeps their order, so the comparisons also
  // check that cards come in map order.
  auto texts = [](const auto& list) {
    std::vector<std::string> out;
    for (const auto* item : list) out.push_back(item->en);
    return out;
  };

  // The locked "dog" still finds its unit's unlocked words; "star" has none.
  EXPECT_EQ(texts(KnowledgeLibrary::GetReviewWords(wordOf(1))), (std::vector<std::string>{"cat", "cow"}));
  // Unit 3 holds just this locked card, so the list is empty; the asking card is not added to its
  // own list.
  EXPECT_EQ(texts(KnowledgeLibrary::GetReviewWords(wordOf(5))), std::vector<std::string>{});
  EXPECT_EQ(KnowledgeLibrary::GetReviewWords(wordOf(0)).front(), &wordOf(0)) << "the map's own records";
  // Unit 1 has unlocked words too, but a phrase brings back phrases alone: positions 2 and 6.
  EXPECT_EQ(texts(KnowledgeLibrary::GetReviewPhrases(phraseOf(2))), (std::vector<std::string>{"a cat", "a cow"}));

  // A copy of a card's word is not the card's word.
  WordData copy = wordOf(0);
  EXPECT_TRUE(KnowledgeLibrary::GetReviewWords(copy).empty());
}
