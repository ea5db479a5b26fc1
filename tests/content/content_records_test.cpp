// Content records: defaults, the grade-title lookup, and the JSON form of
// course maps (tagged card contents), magic-card sets, game lists, the
// resource update's file list and the map-layout tool's data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/AssetFileInfo.h"
#include "content/ContentRecordJson.h"
#include "content/GameProfile.h"
#include "content/GradeProfile.h"
#include "content/MCProfile.h"
#include "content/MapData.h"
#include "content/MapProfile.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/JsonRecordReader.h"

namespace {

// Derives each text from the id, so word("w1") has the texts "enw1", "chw1" and "/w1/", and two
// words with different ids differ in every field but the part of speech. That one is adj because a
// record with the key missing reads as none, so a lost value shows up.
WordData word(const std::string& id) {
  return WordData{id, "en" + id, "ch" + id, "icon/" + id + ".png", "/" + id + "/", PartOfSpeechType::adj,
                  "audio/" + id + ".mp3"};
}
PhraseData phrase(const std::string& id) { return PhraseData{id, "Hello " + id, "你好" + id, "audio/" + id}; }

// Takes over the content; null makes a card without one. The numbers follow from the id: card 4
// gets unit 2, position (42, -3.25) and difficulty 4.5. They are halves and quarters, which a
// float holds exactly, so positions can be compared with plain equality after a trip through text.
// With a whole id the difficulty can't be 1, the default that would hide a lost field.
MapNode node(MapNodeType type, int id, std::unique_ptr<MapNodeContentBase> content) {
  MapNode n;
  n.type = type;
  n.unit = 1 + id / 4;
  n.id = id;
  n.pos = {10.5f * static_cast<float>(id), -3.25f};
  n.icon = "cards/" + std::to_string(id);
  n.difficulty = 0.5f + static_cast<float>(id);
  n.content = std::move(content);
  return n;
}

// One card of every content kind, and one card with none.
MapProfile sampleMap() {
  // The push order below is a contract: the round-trip test finds each card by its index and
  // matches it to a list of tags in the same order. A new kind belongs before the card without
  // content, and in that list too.
  MapProfile map;
  map.id = 31;
  map.backgrounds = {"bg1", "bg2"};
  map.unitOffsets = {1200, 2400};
  map.width = 3600;

  auto w = std::make_unique<MapNodeContentWord>();
  w->data = word("w1");
  w->scene = "scenes/forest";
  w->path = "paths/p1";
  map.nodes.push_back(node(MapNodeType::Word, 1, std::move(w)));

  auto p = std::make_unique<MapNodeContentPhrase>();
  p->data = phrase("p1");
  p->scene = "scenes/sea";
  p->path = "paths/p2";
  p->monster = "monsters/m1";
  map.nodes.push_back(node(MapNodeType::Phrase, 2, std::move(p)));

  auto c = std::make_unique<MapNodeContentCourseware>();
  c->data = CoursewareData{"Story", "故事", "courseware/c1.txt"};
  // The card's type and its content are set apart from each other: this RolePlay card carries
  // courseware content, so neither can be worked out from the other.
  map.nodes.push_back(node(MapNodeType::RolePlay, 3, std::move(c)));

  auto t = std::make_unique<MapNodeContentTranslation>();
  t->wordDatas = {word("t1"), word("t2")};
  t->phraseDatas = {phrase("t3")};
  t->scene = "scenes/t";
  t->path = "paths/t";
  t->monsters = {"m2", "m3"};
  map.nodes.push_back(node(MapNodeType::Translation, 4, std::move(t)));

  // Four lists of two record types, each with ids of its own, so a reader or writer that swaps a
  // plain list with its ts twin is caught by the ids.
  auto a = std::make_unique<MapNodeContentAbility>();
  a->wordDatas = {word("a1")};
  a->phraseDatas = {phrase("a2")};
  a->tsWordDatas = {word("a3"), word("a4")};
  a->tsPhraseDatas = {phrase("a5")};
  a->scene = "scenes/a";
  a->path = "paths/a";
  a->monsters = {"m4"};
  map.nodes.push_back(node(MapNodeType::Ability, 5, std::move(a)));

  auto s = std::make_unique<MapNodeContentStore>();
  s->grade = 31;
  s->unit = 2;
  map.nodes.push_back(node(MapNodeType::Store, 6, std::move(s)));

  auto r = std::make_unique<MapNodeContentTurntable>();
  r->tid = "wheel7";
  map.nodes.push_back(node(MapNodeType::Turntable, 7, std::move(r)));

  map.nodes.push_back(node(MapNodeType::None, 8, nullptr));

  // Run-time fields travel too, so a map written after play reads back whole.
  map.nodes[1].state = MapNodeState::Unlocked;
  // Just this card, at index 1, gets run-time values. The others keep their defaults, so the round
  // trip covers both cases.
  map.nodes[1].index = 2;
  map.nodes[1].score = 3;
  map.nodes[1].IsFirst = true;
  map.nodes[1].LastCard = true;
  return map;
}

// Returns a reference into the card, so the map must outlive the result; a temporary map would
// leave it dangling. The cast also accepts a type derived from T.
template <class T>
const T& contentOf(const MapNode& n) {
  auto* c = dynamic_cast<const T*>(n.content.get());
  // A non-fatal check, because the fatal ASSERT macros work only in functions that return void.
  // The test therefore goes on after a wrong kind and needs something valid to read.
  EXPECT_NE(c, nullptr) << "card " << n.id;
  // Static, so that the reference handed back on failure stays valid after the return. There is
  // one empty record for each T.
  static const T empty{};
  return c ? *c : empty;
}

// Compares the written JSON of both words, which covers each field the writer knows without naming
// it here. A field the writer leaves out would go unnoticed.
void expectWord(const WordData& a, const WordData& b) {
  EXPECT_EQ(JsonDataExtension::JsonTransferString(a), JsonDataExtension::JsonTransferString(b));
}

TEST(ContentRecordsTest, NewRecordsHaveTheirDefaults) {
  MapNode n;
  // A new card is of type Word although it has no content yet, so the type alone does not promise
  // a content to read.
  EXPECT_EQ(n.type, MapNodeType::Word);
  EXPECT_EQ(n.unit, 0);
  EXPECT_EQ(n.id, 0);
  EXPECT_EQ(n.pos, glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(n.icon, "");
  EXPECT_FLOAT_EQ(n.difficulty, 1.0f);
  EXPECT_EQ(n.content, nullptr);
  EXPECT_EQ(n.state, MapNodeState::Disable);
  EXPECT_EQ(n.index, 0);
  EXPECT_EQ(n.score, 0);
  EXPECT_FALSE(n.IsFirst);
  EXPECT_FALSE(n.LastCard);

  EXPECT_TRUE(AssetFileInfo{}.multiPlatform);
  EXPECT_EQ(AssetFileInfo{}.size, 0);

  // Each magic-card record sets its own type on construction. The round-trip test below relies on
  // this: it fills in the other fields and leaves the type alone.
  EXPECT_EQ(MCWordVo{}.type, MCType::Word);
  EXPECT_EQ(MCPhraseVo{}.type, MCType::Phrase);
  EXPECT_EQ(MCWordTranslationVo{}.type, MCType::WordTranslation);
  EXPECT_EQ(MCPhraseTranslationVo{}.type, MCType::PhraseTranslation);
  EXPECT_EQ(MCCoursewareVo{}.type, MCType::Courseware);
}

TEST(ContentRecordsTest, MissingKeysKeepTheDefaults) {
  // A node with only its id: difficulty stays 1, position (0, 0), no content.
  auto map = ContentRecordJson::MapProfileFromText(R"({"id":20,"nodes":[{"id":4},{"pos":{"x":7}},null]})");
  EXPECT_EQ(map.id, 20);
  EXPECT_TRUE(map.backgrounds.empty());
  EXPECT_TRUE(map.unitOffsets.empty());
  EXPECT_EQ(map.width, 0);
  // The null entry in the list is not skipped. It becomes a card with the defaults, so the cards
  // after it would keep their positions in the list.
  ASSERT_EQ(map.nodes.size(), 3u);
  EXPECT_EQ(map.nodes[0].id, 4);
  EXPECT_FLOAT_EQ(map.nodes[0].difficulty, 1.0f);
  EXPECT_EQ(map.nodes[0].pos, glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(map.nodes[0].content, nullptr);
  // The parts of a position are read one by one: x is given as 7, and the missing y stays 0.
  EXPECT_EQ(map.nodes[1].pos, glm::vec2(7.0f, 0.0f));
  EXPECT_EQ(map.nodes[2].id, 0);
  EXPECT_FLOAT_EQ(map.nodes[2].difficulty, 1.0f);

  EXPECT_TRUE(ContentRecordJson::MapProfileFromText("{}").nodes.empty());

  // A content of a kind with nothing but its tag has empty fields.
  auto word = ContentRecordJson::ReadContent(nlohmann::json::parse(R"({"kind":"MapNodeContentWord"})"));
  auto* w = dynamic_cast<MapNodeContentWord*>(word.get());
  ASSERT_NE(w, nullptr);
  // This pos is the part of speech of the word, not a place on the map.
  EXPECT_EQ(w->data.pos, PartOfSpeechType::none);
  EXPECT_EQ(w->scene, "");

  // The flag is true by default, so a list entry has to say false to turn it off. Both ways are
  // checked: the missing key here and the written false below.
  auto file = JsonRecordReader::FromText<AssetFileInfo>(R"({"url":"a/b.ab","size":12})");
  EXPECT_EQ(file.url, "a/b.ab");
  EXPECT_EQ(file.size, 12);
  EXPECT_TRUE(file.multiPlatform);
  EXPECT_FALSE(JsonRecordReader::FromText<AssetFileInfo>(R"({"multiPlatform":false})").multiPlatform);

  // Games are stored as the numbers of the enum: 4 reads as WordFollowRead and 5 as
  // WordDirectRead. A list whose key is missing stays empty.
  auto games = JsonRecordReader::FromText<GameProfile>(R"({"wordGames":[4,5]})");
  EXPECT_EQ(games.wordGames, (std::vector<GameType>{GameType::WordFollowRead, GameType::WordDirectRead}));
  EXPECT_TRUE(games.abilityGames.empty());
}

// Checks in two ways, since each alone has a gap. Comparing the two texts finds what changes
// between reading and writing, but not a field that the writer drops both times. Comparing the
// records with the original finds that.
TEST(ContentRecordsTest, MapProfileRoundTripKeepsEveryContentKind) {
  const MapProfile original = sampleMap();
  const std::string text = ContentRecordJson::MapProfileToText(original);

  // Each content is tagged with its kind's name.
  auto json = nlohmann::json::parse(text);
  const std::vector<std::string> tags{"MapNodeContentWord",        "MapNodeContentPhrase",
                                      "MapNodeContentCourseware",  "MapNodeContentTranslation",
                                      "MapNodeContentAbility",     "MapNodeContentStore",
                                      "MapNodeContentTurntable"};
  // Seven cards with a tag and one without content. The loop below runs over the tags, so it stops
  // before the last card, which is checked on its own.
  ASSERT_EQ(json["nodes"].size(), 8u);
  for (std::size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(json["nodes"][i]["content"]["kind"], tags[i]) << i;
  EXPECT_TRUE(json["nodes"][7]["content"].is_null());
  EXPECT_EQ(json["nodes"][0]["pos"], nlohmann::json::parse(R"({"x":10.5,"y":-3.25})"));

  const MapProfile read = ContentRecordJson::MapProfileFromText(text);
  // Writing what was read gives the same text: no field is lost or changed.
  EXPECT_EQ(ContentRecordJson::MapProfileToText(read), text);

  EXPECT_EQ(read.id, 31);
  EXPECT_EQ(read.backgrounds, original.backgrounds);
  EXPECT_EQ(read.unitOffsets, original.unitOffsets);
  EXPECT_EQ(read.width, 3600);
  // Fatal, because the loop and the checks after it index both lists with the same numbers.
  ASSERT_EQ(read.nodes.size(), original.nodes.size());
  for (std::size_t i = 0; i < read.nodes.size(); ++i) {
    const auto& a = read.nodes[i];
    const auto& b = original.nodes[i];
    EXPECT_EQ(a.type, b.type) << i;
    EXPECT_EQ(a.unit, b.unit) << i;
    EXPECT_EQ(a.id, b.id) << i;
    EXPECT_EQ(a.pos, b.pos) << i;
    EXPECT_EQ(a.icon, b.icon) << i;
    EXPECT_FLOAT_EQ(a.difficulty, b.difficulty) << i;
    EXPECT_EQ(a.state, b.state) << i;
    EXPECT_EQ(a.index, b.index) << i;
    EXPECT_EQ(a.score, b.score) << i;
    EXPECT_EQ(a.IsFirst, b.IsFirst) << i;
    EXPECT_EQ(a.LastCard, b.LastCard) << i;
  }

  const auto& w = contentOf<MapNodeContentWord>(read.nodes[0]);
  expectWord(w.data, word("w1"));
  // Checks the enum value itself, as the comparison above sees just the text written for it.
  EXPECT_EQ(w.data.pos, PartOfSpeechType::adj);
  EXPECT_EQ(w.scene, "scenes/forest");
  EXPECT_EQ(w.path, "paths/p1");

  const auto& p = contentOf<MapNodeContentPhrase>(read.nodes[1]);
  EXPECT_EQ(p.data.en, "Hello p1");
  EXPECT_EQ(p.data.ch, "你好p1");
  EXPECT_EQ(p.monster, "monsters/m1");

  // The card's type is RolePlay, yet its content comes back as courseware: the reader goes by the
  // tag inside the content, not by the type of the card.
  EXPECT_EQ(contentOf<MapNodeContentCourseware>(read.nodes[2]).data.url, "courseware/c1.txt");

  const auto& t = contentOf<MapNodeContentTranslation>(read.nodes[3]);
  ASSERT_EQ(t.wordDatas.size(), 2u);
  expectWord(t.wordDatas[1], word("t2"));
  ASSERT_EQ(t.phraseDatas.size(), 1u);
  EXPECT_EQ(t.monsters, (std::vector<std::string>{"m2", "m3"}));

  const auto& a = contentOf<MapNodeContentAbility>(read.nodes[4]);
  // The sizes are checked before the elements are used, because indexing past the end of a vector
  // is undefined and could end the whole run.
  ASSERT_EQ(a.tsWordDatas.size(), 2u);
  expectWord(a.tsWordDatas[0], word("a3"));
  ASSERT_EQ(a.tsPhraseDatas.size(), 1u);
  // The ids tell the two phrase lists apart: a2 was put in the plain one and a5 in the ts one.
  EXPECT_EQ(a.tsPhraseDatas[0].id, "a5");
  EXPECT_EQ(a.phraseDatas[0].id, "a2");

  const auto& s = contentOf<MapNodeContentStore>(read.nodes[5]);
  EXPECT_EQ(s.grade, 31);
  EXPECT_EQ(s.unit, 2);
  EXPECT_EQ(contentOf<MapNodeContentTurntable>(read.nodes[6]).tid, "wheel7");
  EXPECT_EQ(read.nodes[7].content, nullptr);
}

// Guards code that holds on to a pointer to a card. Adding 100 cards would make a std::vector move
// its elements once its capacity is used up, so the list has to be a container that leaves
// elements in place when it grows at the end, as std::deque does. Moving the map must hand over
// the storage instead of building new cards.
TEST(ContentRecordsTest, CardsKeepTheirAddressesWhenTheMapMovesOrGrows) {
  MapProfile map = sampleMap();
  const MapNode* first = &map.nodes.front();
  const MapNodeContentBase* content = first->content.get();
  for (int i = 0; i < 100; ++i) map.nodes.emplace_back();
  MapProfile moved = std::move(map);
  EXPECT_EQ(&moved.nodes.front(), first);
  EXPECT_EQ(moved.nodes.front().content.get(), content);
}

TEST(ContentRecordsTest, BadContentFailsWithAClearError) {
  struct Case {
    const char* json;
    const char* message;
  };
  // The table pins the exact wording, which has to name the field at fault. Kinds are matched with
  // case, a null kind counts as a missing one, and a number gets a message of its own. The last
  // row has a valid kind and fails in one of its fields.
  const std::vector<Case> cases{
      {R"({"kind":"MapNodeContentQuiz"})", "'content' has the unknown kind 'MapNodeContentQuiz'"},
      {R"({"kind":"mapnodecontentword"})", "'content' has the unknown kind 'mapnodecontentword'"},
      {R"({"tid":"w"})", "'content' has no 'kind'"},
      {R"({"kind":null})", "'content' has no 'kind'"},
      {R"({"kind":3})", "'kind' of 'content' is not a text"},
      {R"("MapNodeContentWord")", "'content' is not an object"},
      {R"({"kind":"MapNodeContentStore","grade":"ten"})", "'grade' is not an integer"},
  };
  for (const auto& c : cases) {
    try {
      ContentRecordJson::ReadContent(nlohmann::json::parse(c.json));
      // Without this line an input that is accepted would pass the test silently, as no check
      // would run for it.
      ADD_FAILURE() << "no failure for " << c.json;
    } catch (const ValueFormatError& e) {
      // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(e.what(), c.message) << c.json;
    }
  }

  // Inside a whole map the failure reaches the caller of the map read.
  EXPECT_THROW(ContentRecordJson::MapProfileFromText(R"({"nodes":[{"content":{"kind":"X"}}]})"), ValueFormatError);
  // The three wrong shapes are an object in place of the list, a list in place of the x and y
  // object, and text that is not JSON. The last must also arrive as ValueFormatError, so a caller
  // has one type to catch and needs no knowledge of the JSON library.
  EXPECT_THROW(ContentRecordJson::MapProfileFromText(R"({"nodes":{}})"), ValueFormatError);
  EXPECT_THROW(ContentRecordJson::MapProfileFromText(R"({"nodes":[{"pos":[1,2]}]})"), ValueFormatError);
  EXPECT_THROW(ContentRecordJson::MapProfileFromText("{nodes"), ValueFormatError);
}

TEST(ContentRecordsTest, WritingAContentOfNoStoredKindFails) {
  struct Quiz : MapNodeContentBase {};
  // Derives from a stored kind, so a dynamic_cast to MapNodeContentWord would succeed. The writer
  // must compare the exact type instead, or this content would be stored as a plain word and come
  // back without its own type.
  struct LongerWord : MapNodeContentWord {};
  Quiz quiz;
  LongerWord longer;
  EXPECT_THROW(ContentRecordJson::WriteContent(&quiz), ValueFormatError);
  EXPECT_THROW(ContentRecordJson::WriteContent(&longer), ValueFormatError);
  // A missing content is no error: it is written as null, which the card without content in the
  // sample map depends on.
  EXPECT_TRUE(ContentRecordJson::WriteContent(nullptr).is_null());
  EXPECT_STREQ(ContentRecordJson::KindOf(MapNodeContentTurntable{}), "MapNodeContentTurntable");
}

TEST(ContentRecordsTest, GradeTitleIsTheFirstWithTheId) {
  GradeProfile grades;
  // Id 11 appears twice and the earlier title wins, so the order of the entries matters. Id 0 is
  // an ordinary id here and doesn't mean "no grade".
  grades.datas = {{10, "一年级上"}, {11, "一年级下"}, {11, "duplicate"}, {0, "zero"}};
  const std::vector<std::pair<int, std::string>> cases{
      {10, "一年级上"}, {11, "一年级下"}, {0, "zero"}, {12, ""}, {-1, ""}};
  for (const auto& [id, title] : cases) EXPECT_EQ(grades.GetTitleById(id), title) << id;
  EXPECT_EQ(GradeProfile{}.GetTitleById(10), "");

  // Grade 21 is present without a title and gives the same empty text as an unknown id, so callers
  // can't tell the two cases apart from the result.
  auto read = JsonRecordReader::FromText<GradeProfile>(R"({"datas":[{"id":20,"title":"二年级"},{"id":21}]})");
  EXPECT_EQ(read.GetTitleById(20), "二年级");
  EXPECT_EQ(read.GetTitleById(21), "");
}

TEST(ContentRecordsTest, MagicCardSetRoundTripPicksTheKindByType) {
  // The cards are added in the order of their type values, Word to Courseware, so that the card at
  // index i is expected to be stored with type i + 1.
  MCProfile set;
  auto w = std::make_unique<MCWordVo>();
  w->id = "c1";
  w->index = 1;
  w->unit = 2;
  w->scene = "s1";
  w->datas = {word("x")};
  set.cards.push_back(std::move(w));
  auto p = std::make_unique<MCPhraseVo>();
  p->id = "c2";
  p->monster = "m";
  p->data = phrase("y");
  set.cards.push_back(std::move(p));
  auto wt = std::make_unique<MCWordTranslationVo>();
  wt->bg = "bg3";
  wt->datas = {word("z"), word("zz")};
  set.cards.push_back(std::move(wt));
  auto pt = std::make_unique<MCPhraseTranslationVo>();
  pt->bg = "bg4";
  pt->datas = {phrase("q")};
  pt->monsters = {"m1", "m2"};
  set.cards.push_back(std::move(pt));
  auto c = std::make_unique<MCCoursewareVo>();
  c->title_en = "Title";
  c->title_ch = "标题";
  c->phraseDatas = {phrase("r")};
  set.cards.push_back(std::move(c));

  const std::string text = ContentRecordJson::MCProfileToText(set);
  auto json = nlohmann::json::parse(text);
  // The index starts at 0 and the types at 1: the word card at index 0 is stored as 1 and the
  // courseware card at index 4 as 5.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(json["cards"][i]["type"], i + 1);

  const MCProfile read = ContentRecordJson::MCProfileFromText(text);
  EXPECT_EQ(ContentRecordJson::MCProfileToText(read), text);
  ASSERT_EQ(read.cards.size(), 5u);
  // The type number decides which record is built, so each card is cast to the kind that was put
  // at its index. The pointer is borrowed from the set that was read.
  auto* rw = dynamic_cast<const MCWordVo*>(read.cards[0].get());
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(rw->id, "c1");
  EXPECT_EQ(rw->index, 1);
  EXPECT_EQ(rw->unit, 2);
  ASSERT_EQ(rw->datas.size(), 1u);
  EXPECT_EQ(rw->datas[0].en, "enx");
  EXPECT_NE(dynamic_cast<const MCPhraseVo*>(read.cards[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<const MCWordTranslationVo*>(read.cards[2].get()), nullptr);
  auto* rpt = dynamic_cast<const MCPhraseTranslationVo*>(read.cards[3].get());
  ASSERT_NE(rpt, nullptr);
  EXPECT_EQ(rpt->monsters, (std::vector<std::string>{"m1", "m2"}));
  auto* rc = dynamic_cast<const MCCoursewareVo*>(read.cards[4].get());
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->title_ch, "标题");

  EXPECT_TRUE(ContentRecordJson::MCProfileFromText("{}").cards.empty());
}

TEST(ContentRecordsTest, MagicCardOfUnknownTypeFails) {
  struct Case {
    const char* json;
    const char* message;
  };
  // 0 and 6 lie just outside the valid types 1 to 5. Unlike other keys, a missing type has no
  // default to fall back on, because without it no record can be chosen. The name of a type is not
  // accepted in place of its number.
  const std::vector<Case> cases{
      {R"({"cards":[{"type":0}]})", "a magic card has the unknown type 0"},
      {R"({"cards":[{"type":6}]})", "a magic card has the unknown type 6"},
      {R"({"cards":[{"id":"c"}]})", "a magic card has no 'type'"},
      {R"({"cards":[{"type":"Word"}]})", "'type' is not an integer"},
      {R"({"cards":[7]})", "a magic card is not an object"},
      {R"({"cards":{}})", "'cards' is not a list"},
  };
  for (const auto& c : cases) {
    try {
      ContentRecordJson::MCProfileFromText(c.json);
      ADD_FAILURE() << "no failure for " << c.json;
    } catch (const ValueFormatError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.json;
    }
  }
}

// Stored lists hold the bare numbers, so a game added in the middle of the enum would shift the
// ones after it and make existing files mean other games. The four fixed points catch such a
// shift.
TEST(ContentRecordsTest, GameListsStoreTheGameTypeValues) {
  EXPECT_EQ(static_cast<int>(GameType::AbilityWordDirectRead), 0);
  EXPECT_EQ(static_cast<int>(GameType::WordFillBlank), 7);
  EXPECT_EQ(static_cast<int>(GameType::TranslationPhrase), 13);
  EXPECT_EQ(static_cast<int>(GameType::CoursewareRecite), 18);

  GameProfile games;
  games.phraseGames = {GameType::PhraseFollowRead, GameType::PhraseReviewRead};
  games.abilityGames = {GameType::AbilityPhraseTranslateRead};
  games.rolePlayGames = {GameType::CoursewareRolePlay};
  const std::string text = JsonDataExtension::JsonTransferString(games);
  // The whole text is compared, which fixes the order of the keys and shows that empty lists are
  // written as [] and not left out. The numbers are the enum values, such as 9 for
  // PhraseFollowRead and 17 for CoursewareRolePlay.
  EXPECT_EQ(text,
            R"({"wordGames":[],"phraseGames":[9,12],"translationGames":[],"coursewareGames":[],)"
            R"("rolePlayGames":[17],"challengeGames":[],"abilityGames":[3]})");
  auto read = JsonRecordReader::FromText<GameProfile>(text);
  EXPECT_EQ(read.phraseGames, games.phraseGames);
  EXPECT_EQ(read.abilityGames, games.abilityGames);
  EXPECT_EQ(read.rolePlayGames, games.rolePlayGames);
}

TEST(ContentRecordsTest, FileListAndMapLayoutDataReadAndWrite) {
  AssetFileList list;
  // Filled by position: url, hash, size, multiPlatform. One entry differs from the default flag
  // and one equals it, and both are written out.
  list.assets = {{"maps/31.ab", "d41d8cd98f00b204e9800998ecf8427e", 1024, false}, {"mc/a.ab", "00ff", 1, true}};
  const std::string text = JsonDataExtension::JsonTransferString(list);
  EXPECT_EQ(text,
            R"({"assets":[{"url":"maps/31.ab","hash":"d41d8cd98f00b204e9800998ecf8427e","size":1024,)"
            R"("multiPlatform":false},{"url":"mc/a.ab","hash":"00ff","size":1,"multiPlatform":true}]})");
  auto read = JsonRecordReader::FromText<AssetFileList>(text);
  ASSERT_EQ(read.assets.size(), 2u);
  EXPECT_FALSE(read.assets[0].multiPlatform);
  EXPECT_EQ(read.assets[1].hash, "00ff");

  // The raw strings need the extra j in their delimiter: the position "(120, 340)" ends in a
  // bracket followed by a quote, which would close a plain raw string too early.
  auto data = JsonRecordReader::FromText<MapData>(
      R"j({"mapCardDatas":[{"id":"1","pos":"(120, 340)"}],"backGroundDatas":["bg1"],"height":720,"width":5000})j");
  ASSERT_EQ(data.mapCardDatas.size(), 1u);
  // The position stays text in the form "(x, y)"; reading it does not split it into numbers.
  EXPECT_EQ(data.mapCardDatas[0].pos, "(120, 340)");
  EXPECT_EQ(data.backGroundDatas, std::vector<std::string>{"bg1"});
  EXPECT_EQ(data.height, 720);
  EXPECT_EQ(data.width, 5000);
  EXPECT_EQ(JsonDataExtension::JsonTransferString(data),
            R"j({"mapCardDatas":[{"id":"1","pos":"(120, 340)"}],"backGroundDatas":["bg1"],"height":720,"width":5000})j");
  auto empty = JsonRecordReader::FromText<MapData>("{}");
  EXPECT_TRUE(empty.mapCardDatas.empty());
  EXPECT_TRUE(empty.backGroundDatas.empty());
}

}  // namespace
