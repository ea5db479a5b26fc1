// Content records held by reference: what a HUD model or a mission keeps of
// a course map reads its cards while that map is loaded and as absent once
// another map replaces it, never as a dangling card; records made outside
// a map are held the same way.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ContentStoreTest.h"
#include "content/ContentRecordJson.h"
#include "content/ContentRef.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "support/PackageBuilder.h"

namespace {

// Grade `grade`'s map: a word card, a phrase card and a translation card with a word and a phrase of its own,
// every text prefixed with `tag`.
std::string mapPackage(int grade, const std::string& tag) {
  MapProfile profile;
  profile.id = grade;
  auto word = std::make_unique<MapNodeContentWord>();
  word->data.en = tag + " cat";
  profile.nodes.emplace_back().content = std::move(word);
  auto phrase = std::make_unique<MapNodeContentPhrase>();
  phrase->data.en = tag + " a cat";
  profile.nodes.emplace_back().content = std::move(phrase);
  auto translation = std::make_unique<MapNodeContentTranslation>();
  translation->wordDatas.emplace_back().en = tag + " dog";
  translation->phraseDatas.emplace_back().en = tag + " a dog";
  MapNode& last = profile.nodes.emplace_back();
  last.type = MapNodeType::Translation;
  last.content = std::move(translation);
  return PackageBuilder()
      .add("map", "data", "map.json", ContentRecordJson::MapProfileToText(profile), "MapProfile")
      .build();
}

std::string pathOf(int grade) { return "android2018/map104001/map" + std::to_string(grade) + ".ab"; }

template <class Content>
Content& contentOf(MapNode* node) {
  return dynamic_cast<Content&>(*node->content);
}

}  // namespace

class ContentLifetimeTest : public ContentStoreTest {
 protected:
  bool init(int grade) {
    bool answered = false, result = false;
    KnowledgeLibrary::InitCard(grade, [&](bool ok) {
      answered = true;
      result = ok;
    });
    EXPECT_TRUE(eng().runUntil([&] { return answered; }));
    return result;
  }
};

TEST_F(ContentLifetimeTest, ReferencesIntoTheMapReadItsRecordsUntilAnotherMapReplacesIt) {
  EXPECT_FALSE(IsPresent(KnowledgeLibrary::MapRef())) << "no map loaded yet";
  serve(pathOf(10), mapPackage(10, "ten"));
  serve(pathOf(11), mapPackage(11, "eleven"));
  serve(pathOf(12), "", 404);
  ASSERT_TRUE(init(10));

  auto nodes = KnowledgeLibrary::MapNodeArr();
  ASSERT_EQ(nodes.size(), 3u);
  auto& translation = contentOf<MapNodeContentTranslation>(nodes[2]);
  ContentRef<const MapProfile> map = KnowledgeLibrary::MapRef();
  ContentRef<MapNode> card = KnowledgeLibrary::CardRef(*nodes[0]);
  ContentRef<WordData> word = KnowledgeLibrary::WordRef(contentOf<MapNodeContentWord>(nodes[0]).data);
  ContentRef<PhraseData> phrase = KnowledgeLibrary::PhraseRef(contentOf<MapNodeContentPhrase>(nodes[1]).data);
  ContentRef<WordData> listedWord = KnowledgeLibrary::WordRef(translation.wordDatas[0]);
  ContentRef<PhraseData> listedPhrase = KnowledgeLibrary::PhraseRef(translation.phraseDatas[0]);

  // Each reference names the map's own record, not a copy.
  EXPECT_EQ(map.lock().get(), KnowledgeLibrary::MapData());
  EXPECT_EQ(card.lock().get(), nodes[0]);
  EXPECT_EQ(word.lock().get(), &contentOf<MapNodeContentWord>(nodes[0]).data);
  EXPECT_EQ(phrase.lock().get(), &contentOf<MapNodeContentPhrase>(nodes[1]).data);
  EXPECT_EQ(listedWord.lock().get(), &translation.wordDatas[0]);
  EXPECT_EQ(listedPhrase.lock().get(), &translation.phraseDatas[0]);

  // A failed load keeps the map, and with it every reference.
  ASSERT_FALSE(init(12));
  ASSERT_TRUE(IsPresent(word));
  EXPECT_EQ(word.lock()->en, "ten cat");

  // Replaced: every reference empties at once.
  ASSERT_TRUE(init(11));
  EXPECT_EQ(KnowledgeLibrary::MapRef().lock()->id, 11);
  for (bool present : {IsPresent(map), IsPresent(card), IsPresent(word), IsPresent(phrase), IsPresent(listedWord),
                       IsPresent(listedPhrase)})
    EXPECT_FALSE(present);

  // A holder that has locked its record keeps reading it through a replacement; it empties when let go.
  MapNode* first = KnowledgeLibrary::MapNodeArr()[0];
  ContentRef<WordData> eleven = KnowledgeLibrary::WordRef(contentOf<MapNodeContentWord>(first).data);
  std::shared_ptr<WordData> reading = eleven.lock();
  ASSERT_TRUE(init(10));
  EXPECT_EQ(KnowledgeLibrary::MapData()->id, 10);
  EXPECT_EQ(reading->en, "eleven cat");
  reading.reset();
  EXPECT_FALSE(IsPresent(eleven));
}

TEST_F(ContentLifetimeTest, RecordsThatAreNotTheLoadedMapsGiveNoReference) {
  WordData word;
  PhraseData phrase;
  MapNode node;
  EXPECT_FALSE(IsPresent(KnowledgeLibrary::WordRef(word))) << "no map loaded";

  serve(pathOf(10), mapPackage(10, "ten"));
  ASSERT_TRUE(init(10));
  auto nodes = KnowledgeLibrary::MapNodeArr();
  WordData copy = contentOf<MapNodeContentWord>(nodes[0]).data;
  EXPECT_FALSE(IsPresent(KnowledgeLibrary::WordRef(copy))) << "a copy of a card's word";
  EXPECT_FALSE(IsPresent(KnowledgeLibrary::PhraseRef(phrase)));
  EXPECT_FALSE(IsPresent(KnowledgeLibrary::CardRef(node)));
  EXPECT_FALSE(IsPresent(ContentRef<WordData>())) << "a reference never set";
}

TEST(SharedRecords, AHeldRecordReadsAsAbsentOnceItsOwnerDropsIt) {
  WordData made;
  made.en = "sun";
  std::shared_ptr<WordData> owner = ShareRecord(made);
  ContentRef<WordData> held = owner;
  ASSERT_TRUE(IsPresent(held));
  EXPECT_EQ(held.lock()->en, "sun");
  EXPECT_NE(held.lock().get(), &made) << "the record is moved into its own ownership";
  owner.reset();
  EXPECT_FALSE(IsPresent(held));
  EXPECT_EQ(held.lock(), nullptr);
}
