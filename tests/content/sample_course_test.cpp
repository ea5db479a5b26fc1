// The sample course (tools/make_sample_course.py) played against the game's
// loaders: its store folder is served over loopback as a content store, and
// the course map, the records' pictures and sounds, the scrambled avatars
// and the resource update's file list must all arrive the way the game asks
// for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "ContentStoreTest.h"
#include "content/AssetFileInfo.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "framework/utils/JsonRecordReader.h"
#include "server/services/EncryptDefine.h"
#include "server/services/MD5Util.h"

#ifndef SAMPLE_COURSE_STORE
#error "SAMPLE_COURSE_STORE names the folder that the sample_course target writes"
#endif

namespace fs = std::filesystem;

namespace {

// One number serves three checks: the grade asked of InitCard, the id the loaded map must carry,
// and the grade its store cards must name.
constexpr int kGrade = 10;
// Written the way the server sees it, with the platform folder in front, so it can be looked up
// among the served paths of the file list test.
const std::string kMapPackage = "android2018/map104001/map10.ab";

// The avatar names the profile form offers.
std::vector<std::string> avatarNames() {
  std::vector<std::string> names;
  // Gives b1 to b10, then g1 to g10: twenty names, with no zero padding.
  for (const char* sex : {"b", "g"})
    for (int n = 1; n <= 10; ++n) names.push_back(sex + std::to_string(n));
  return names;
}

// The words and phrases of every card, wherever a card kind keeps them.
struct Records {
  // These pointers own nothing. They point into the map that recordsOf was given, so they hold
  // only while that map stays alive and its lists are not changed.
  std::vector<const WordData*> words;
  std::vector<const PhraseData*> phrases;
};

// Walks the cards in map order and keeps duplicates: a word stored on two cards is listed twice.
// Don't pass a temporary map, as the result would point into freed memory.
Records recordsOf(const MapProfile& map) {
  Records all;
  auto words = [&](const std::vector<WordData>& list) {
    for (const auto& w : list) all.words.push_back(&w);
  };
  auto phrases = [&](const std::vector<PhraseData>& list) {
    for (const auto& p : list) all.phrases.push_back(&p);
  };
  for (const MapNode& node : map.nodes) {
    // A card without content is skipped without a check of its own, because dynamic_cast of a null
    // pointer gives null and every branch below is then passed over.
    const MapNodeContentBase* content = node.content.get();
    if (auto* c = dynamic_cast<const MapNodeContentWord*>(content)) all.words.push_back(&c->data);
    if (auto* c = dynamic_cast<const MapNodeContentPhrase*>(content)) all.phrases.push_back(&c->data);
    if (auto* c = dynamic_cast<const MapNodeContentTranslation*>(content)) {
      words(c->wordDatas);
      phrases(c->phraseDatas);
    }
    // An ability card holds two pairs of lists, and all four are gathered so that the records of
    // the ts lists are checked like the rest.
    if (auto* c = dynamic_cast<const MapNodeContentAbility*>(content)) {
      words(c->wordDatas);
      words(c->tsWordDatas);
      phrases(c->phraseDatas);
      phrases(c->tsPhraseDatas);
    }
  }
  return all;
}

}  // namespace

class SampleCourseTest : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    serveFolder(SAMPLE_COURSE_STORE);
  }

  // Runs the asynchronous load to its end and hands out the library's own map, not a copy. The
  // checks are EXPECT because ASSERT returns without a value and so can't be used in a function
  // that returns one.
  const MapProfile& loadMap() {
    bool answered = false, loaded = false;
    KnowledgeLibrary::InitCard(kGrade, [&](bool ok) {
      answered = true;
      loaded = ok;
    });
    EXPECT_TRUE(eng().runUntil([&] { return answered; }));
    EXPECT_TRUE(loaded);
    // Static because a reference to it is returned. After a failed load the caller gets this
    // default map instead of a null dereference, and the test goes on to fail on its own checks.
    static const MapProfile none;
    return KnowledgeLibrary::MapData() ? *KnowledgeLibrary::MapData() : none;
  }

  // Turns a bare name into the package path, so b3 asks for avatar/b3.ab with the avatar key. The
  // result is null when the load hands back no package, so callers assert it before use.
  std::shared_ptr<engine::ContentPackage> loadAvatar(const std::string& name) {
    std::shared_ptr<engine::ContentPackage> package;
    // Kept apart from the package pointer so that an answer without a package also ends the wait.
    bool done = false;
    manager().LoadAssetBundle("avatar/" + name + ".ab", true, EncryptDefine::avatar, [&](auto p) {
      package = p;
      done = true;
    });
    EXPECT_TRUE(eng().runUntil([&] { return done; }));
    return package;
  }
};

TEST_F(SampleCourseTest, GradeTensMapHoldsACardOfEveryPlayableKindOnItsFirstUnit) {
  const MapProfile& map = loadMap();
  ASSERT_EQ(map.id, kGrade);

  // The content kind each card type carries, and how many cards of it the course has at least.
  struct Kind {
    // type_index rather than type_info, since type_info can't be copied into a struct or compared
    // as a stored value.
    std::type_index content;
    int atLeast;
  };
  // Scene, role play and challenge cards share the courseware content, so the content class alone
  // doesn't tell the card type. The minimums add up to eleven cards: two words, two phrases and
  // one of each of the other seven.
  const std::map<MapNodeType, Kind> kinds{
      {MapNodeType::Word, {typeid(MapNodeContentWord), 2}},
      {MapNodeType::Phrase, {typeid(MapNodeContentPhrase), 2}},
      {MapNodeType::Scene, {typeid(MapNodeContentCourseware), 1}},
      {MapNodeType::RolePlay, {typeid(MapNodeContentCourseware), 1}},
      {MapNodeType::Challenge, {typeid(MapNodeContentCourseware), 1}},
      {MapNodeType::Translation, {typeid(MapNodeContentTranslation), 1}},
      {MapNodeType::Turntable, {typeid(MapNodeContentTurntable), 1}},
      {MapNodeType::Store, {typeid(MapNodeContentStore), 1}},
      {MapNodeType::Ability, {typeid(MapNodeContentAbility), 1}},
  };
  std::map<MapNodeType, int> counted;
  std::set<int> ids;
  float rightmost = 0.0f;
  for (const MapNode& node : map.nodes) {
    SCOPED_TRACE("card " + std::to_string(node.id));
    // Must come before kinds.at below, which throws for a type that is not in the table.
    ASSERT_TRUE(kinds.count(node.type)) << "a card of a kind without content: " << static_cast<int>(node.type);
    ASSERT_TRUE(node.content);
    // typeid compares the exact class of the object, so a class derived from the expected one
    // fails here although a dynamic_cast would accept it.
    EXPECT_EQ(std::type_index(typeid(*node.content)), kinds.at(node.type).content);
    ++counted[node.type];
    EXPECT_EQ(node.unit, 1);
    EXPECT_TRUE(ids.insert(node.id).second) << "ids are unique";
    EXPECT_NE(node.pos.x, 0.0f) << "the map shows no card at x 0";
    EXPECT_FALSE(node.icon.empty());
    EXPECT_EQ(node.state, MapNodeState::Disable) << "run-time fields are not stored";
    rightmost = std::max(rightmost, node.pos.x);

    if (auto* c = dynamic_cast<const MapNodeContentCourseware*>(node.content.get())) {
      EXPECT_FALSE(c->data.en.empty());
      EXPECT_FALSE(c->data.ch.empty());
      EXPECT_TRUE(c->data.url.ends_with(".txt")) << c->data.url;
    }
    if (auto* c = dynamic_cast<const MapNodeContentTranslation*>(node.content.get())) {
      EXPECT_GE(c->wordDatas.size(), 3u) << "a word game takes three words";
      EXPECT_FALSE(c->phraseDatas.empty());
      EXPECT_EQ(c->monsters.size(), c->phraseDatas.size()) << "a monster per phrase";
      // A set drops repeats, so equal sizes mean that no monster is named twice: three names with
      // one repeated would give 2 against 3.
      EXPECT_EQ(std::set<std::string>(c->monsters.begin(), c->monsters.end()).size(), c->monsters.size());
    }
    if (auto* c = dynamic_cast<const MapNodeContentAbility*>(node.content.get())) {
      EXPECT_FALSE(c->wordDatas.empty());
      EXPECT_FALSE(c->phraseDatas.empty());
      EXPECT_FALSE(c->tsWordDatas.empty());
      EXPECT_FALSE(c->tsPhraseDatas.empty());
      EXPECT_EQ(c->monsters.size(), 2u);
    }
    if (auto* c = dynamic_cast<const MapNodeContentStore*>(node.content.get())) {
      EXPECT_EQ(c->grade, kGrade);
      EXPECT_EQ(c->unit, 1);
    }
    if (auto* c = dynamic_cast<const MapNodeContentTurntable*>(node.content.get())) {
      EXPECT_FALSE(c->tid.empty());
    }
    if (auto* c = dynamic_cast<const MapNodeContentPhrase*>(node.content.get())) {
      EXPECT_FALSE(c->monster.empty());
    }
  }
  // Goes through the expected kinds, not the cards found: a kind with no card at all reads as 0
  // from counted and fails its minimum.
  for (const auto& [type, kind] : kinds)
    EXPECT_GE(counted[type], kind.atLeast) << "cards of type " << static_cast<int>(type);
  EXPECT_FALSE(map.backgrounds.empty());
  EXPECT_TRUE(map.unitOffsets.empty()) << "one unit, no border";
  EXPECT_GT(static_cast<float>(map.width), rightmost);

  const Records records = recordsOf(map);
  for (const WordData* word : records.words) {
    SCOPED_TRACE(word->id);
    for (const std::string* field : {&word->id, &word->en, &word->ch, &word->ipa, &word->icon, &word->audio})
      EXPECT_FALSE(field->empty());
    EXPECT_NE(word->pos, PartOfSpeechType::none);
  }
  for (const PhraseData* phrase : records.phrases) {
    SCOPED_TRACE(phrase->id);
    for (const std::string* field : {&phrase->id, &phrase->en, &phrase->ch, &phrase->audio})
      EXPECT_FALSE(field->empty());
  }
}

TEST_F(SampleCourseTest, EveryPictureAndSoundTheCourseNamesLoadsThroughTheManager) {
  const MapProfile& map = loadMap();
  const Records records = recordsOf(map);
  // Sets, so a file that several cards name is requested and checked once.
  std::set<std::string> pictures, sounds;
  for (const WordData* word : records.words) {
    pictures.insert(word->icon);
    sounds.insert(word->audio);
  }
  for (const PhraseData* phrase : records.phrases) sounds.insert(phrase->audio);
  for (const MapNode& node : map.nodes) pictures.insert(node.icon);
  // Backgrounds are stored as bare names and need their folder and extension added, while icons
  // and sounds are already full paths.
  for (const std::string& name : map.backgrounds) pictures.insert("mapbg/" + name + ".png");
  // Two pictures per name, a full one and a _min one: forty paths for the twenty avatars.
  for (const std::string& name : avatarNames()) {
    pictures.insert("icon/avatar/" + name + ".png");
    pictures.insert("icon/avatar/" + name + "_min.png");
  }

  std::map<std::string, std::shared_ptr<engine::Texture>> textures;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
  // The path is captured by value because the callback may run after this loop has moved on. The
  // maps are captured by reference and filled while drain runs.
  for (const std::string& path : pictures) manager().LoadTexture(path, false, [&, path](auto t) { textures[path] = t; });
  for (const std::string& path : sounds) manager().LoadAudio(path, false, [&, path](auto c) { clips[path] = c; });
  drain();

  for (const std::string& path : pictures) {
    // A path whose callback never ran reads as a null pointer here, so an unanswered request fails
    // just like a failed one. The assert also guards the dereference below.
    ASSERT_TRUE(textures[path]) << path;
    EXPECT_GT(textures[path]->width, 0) << path;
  }
  for (const std::string& path : sounds) {
    ASSERT_TRUE(clips[path]) << path;
    EXPECT_GT(clips[path]->length(), 0.2) << path;
  }
  EXPECT_FALSE(log.containsPart("[LoadError]"));
}

TEST_F(SampleCourseTest, AvatarPackagesOpenScrambledWithTheFigureFirst) {
  std::vector<std::string> names = avatarNames();
  // One more package beside the profile form's names, which makes twenty-one to open.
  names.insert(names.begin(), "toonkid");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto package = loadAvatar(name);
    ASSERT_TRUE(package);
    ASSERT_FALSE(package->assets().empty());
    // The order of the assets matters: the first one has to be the figure's template, and the root
    // of its tree has to bear the package's own name, b3 for avatar/b3.ab.
    const engine::ContentAsset& figure = package->assets().front();
    EXPECT_EQ(figure.type, engine::ContentAssetType::Template);
    auto tree = package->json(figure.name);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->at("name"), name);
  }
}

TEST_F(SampleCourseTest, TheFileListPutsEveryFileWhereItsLoaderLooksForIt) {
  std::string text;
  bool listed = false;
  manager().LoadText("assetfilelist", false, false, [&](std::string t) {
    text = std::move(t);
    listed = true;
  });
  until(listed);
  const auto entries = JsonRecordReader::FromText<std::vector<AssetFileInfo>>(text);
  // An empty list would let every loop below pass without checking anything.
  ASSERT_FALSE(entries.empty());

  // What the resource update does with a file missing from the cache.
  for (const AssetFileInfo& entry : entries) manager().LoadBytes(entry.url, true, entry.multiPlatform, [](auto) {});
  drain();
  std::map<std::string, std::size_t> fetched;
  for (const AssetFileInfo& entry : entries) {
    SCOPED_TRACE(entry.url);
    // Binary mode keeps line endings untranslated, so the hash covers exactly the bytes on disk.
    std::ifstream cachedFile(cached(entry.url), std::ios::binary);
    ASSERT_TRUE(cachedFile);
    EXPECT_EQ(MD5Util::MD5Encrypt(cachedFile), entry.hash);
    EXPECT_EQ(fs::file_size(cached(entry.url)), static_cast<std::uintmax_t>(entry.size));
    // A multi-platform entry is listed without its platform folder but served from it:
    // map104001/map10.ab is fetched as android2018/map104001/map10.ab. Other entries are served
    // under their url as it stands.
    const std::string served = (entry.multiPlatform ? "android2018/" : "") + entry.url;
    fetched[served] = fetches(served);
    // One request per file, and the count is kept as the baseline for the last check of this test.
    EXPECT_EQ(fetched[served], 1u);
  }

  // The course map, a scrambled avatar and a picture now come from the cache.
  ASSERT_TRUE(fetched.count(kMapPackage));
  EXPECT_EQ(loadMap().id, kGrade);
  EXPECT_TRUE(loadAvatar("g10"));
  std::shared_ptr<engine::Texture> background;
  // Relies on loadMap having run above, since the library's map supplies the background's name.
  manager().LoadTexture("mapbg/" + KnowledgeLibrary::MapData()->backgrounds.front() + ".png", true,
                        [&](auto t) { background = t; });
  drain();
  EXPECT_TRUE(background);
  // A load that went back to the server would raise its file's count from 1 to 2.
  for (const auto& [path, count] : fetched) EXPECT_EQ(fetches(path), count) << path;
}
