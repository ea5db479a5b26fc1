// The card-export tool: on a function key it fills the printable faces of
// the grade's magic cards one card after another and saves each face as a
// PNG below the persistent data folder. Pictures come from a local folder
// (here a fresh one), the card set from the built-in resource "mc{Grade}"
// (here a fresh assets folder that shares the game's UI packages).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ContentStoreTest.h"
#include "content/tools/CardDataExport.h"
#include "exercises/magiccard/MagicCardProfile.h"
#include "framework/utils/JsonRecordReader.h"
#include "server/services/EncryptDefine.h"
#include "content/tools/CardFaceTasks.h"
#include "framework/tasks/TaskService.h"
#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/CanvasFrameReader.h"
#include "ui/Maps/UI_CardSmaple1.h"
#include "ui/Maps/UI_DanCiKaBei.h"
#include "ui/Maps/UI_DanCiKaBeit.h"
#include "ui/Maps/UI_DanCiKaZheng.h"
#include "ui/Maps/UI_DanCiKaZhengt.h"
#include "ui/Maps/UI_QingJingKaQiPao.h"

#ifndef SAMPLE_COURSE_STORE
#error "SAMPLE_COURSE_STORE names the folder that the sample_course target writes"
#endif

namespace {

// Two fixtures exercise the export from opposite ends. The first swaps in temporary asset and
// picture folders, presses function keys and steps the engine until the expected PNG is on disk
// and TaskService has nothing left. The second starts the same tool but calls run() on single
// filling tasks, so a face can be read on the next line without a queue or a capture. Both depend
// on process-wide settings, the assets root and the CardPictures members, which have to be
// replaced before the tool starts and put back afterwards. This colour is looked for in a saved
// capture, so it must stay unlike the other picture colours.
constexpr engine::Color32 kForest{10, 200, 30, 255};

// Word card 7 of unit 2 has three words, the second without a picture;
// word card 12 of unit 2 has one. Every other kind has one card.
constexpr const char* kCardSet = R"({"cards": [
  {"type": 1, "id": "w7", "index": 7, "unit": 2, "scene": "forest", "datas": [
    {"en": "cat", "ch": "猫", "ipa": "kæt", "pos": 1, "icon": "icons/cat.png"},
    {"en": "run", "ch": "跑", "ipa": "rʌn", "pos": 2, "icon": ""},
    {"en": "of course", "ch": "当然", "ipa": "", "pos": 22, "icon": "icons/course.png"}]},
  {"type": 2, "id": "p3", "index": 3, "unit": 1, "scene": "forest", "monster": "m1",
   "data": {"en": "How are you?", "ch": "你好吗"}},
  {"type": 1, "id": "w12", "index": 12, "unit": 2, "scene": "forest", "datas": [
    {"en": "sun", "ch": "太阳", "ipa": "sʌn", "pos": 1, "icon": ""}]},
  {"type": 3, "id": "t5", "index": 5, "unit": 3, "scene": "forest", "bg": "blue", "datas": [
    {"en": "a", "ch": "一", "pos": 1}, {"en": "b", "ch": "二", "pos": 3}, {"en": "c", "ch": "三", "pos": 4},
    {"en": "d", "ch": "四", "pos": 5}, {"en": "e", "ch": "五", "pos": 2}]},
  {"type": 4, "id": "pt9", "index": 9, "unit": 3, "scene": "forest", "bg": "blue",
   "datas": [{"en": "Hi.", "ch": "嗨"}, {"en": "Bye.", "ch": "再见"}], "monsters": ["m1", "m2"]},
  {"type": 5, "id": "c1", "index": 1, "unit": 4, "title_en": "Hello", "title_ch": "你好",
   "phraseDatas": [{"en": "Good morning!", "ch": "早上好"}, {"en": "Sit down.", "ch": "坐下"}]}
]})";

// PNG is lossless, so the colour painted here can be compared exactly after it has been drawn and
// captured. The bytes are returned as a string because that is what the picture folder's write
// calls are given.
std::string pngOf(int width, int height, engine::Color32 colour) {
  auto texture = engine::Texture::create(width, height, engine::TextureFormat::RGBA32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture->setPixel(x, y, colour);
  const auto bytes = engine::ImageCodec::encodePNG(*texture);
  return std::string(bytes.begin(), bytes.end());
}

// A missing file is no special case: the stream fails to open, the byte vector stays empty and the
// result is false before the decoder is called.
bool decodeFile(const std::string& path, engine::Texture& into) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return !bytes.empty() && engine::ImageCodec::decode(bytes, into);
}

// GoogleTest builds a new fixture object for every test, so both folders start empty each time.
// The static settings outlive the object and are the part that needs care.
class CardExportTest : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    // The link has to be made while the assets root still points at the game's own folder. After
    // setAssetsRoot below, asset("ui") would name the link itself.
    std::filesystem::create_directory_symlink(core::Paths::asset("ui"), assets / "ui");
    // The "10" in the file name is the tool's Grade, which also appears as a folder in the paths
    // of the saved cards.
    assets.write("mc10.json", kCardSet);
    core::Paths::setAssetsRoot(assets.path());
    CardPictures::Root = pictures.path();
    CardPictures::ShortLinkAddress = "https://short.test";
    pictures.write("WordBG/forest.png", pngOf(8, 8, kForest));
    pictures.write("TanslateBG/blue.png", pngOf(4, 4, {0, 0, 255, 255}));
    pictures.write("Monster/m1.png", pngOf(4, 4, {255, 0, 0, 255}));
    pictures.write("MonsterTanslate/m1.png", pngOf(4, 4, {255, 255, 0, 255}));
    // "MonsterTanslate/m2.png" is missing.
    // The captures read what an off-screen renderer draws.
    m_reader = render::CanvasFrameReader::install();
  }
  // The frame reader is uninstalled while m_reader still holds it, and only then released.
  // Restoring "F:/CardRes" matters beyond this fixture: CardPicturesTest has no set-up of its own
  // and expects that root in its paths.
  void TearDown() override {
    render::CanvasFrameReader::uninstall(m_reader);
    m_reader.reset();
    core::Paths::setAssetsRoot("");
    CardPictures::Root = "F:/CardRes";
    CardPictures::ShortLinkAddress.clear();
    ContentStoreTest::TearDown();
  }

  // The one frame lets the new component set itself up; callers read its face members straight
  // after this returns.
  CardDataExport& startTool() {
    auto& tool = eng().createObject("CardDataExport").addComponent<CardDataExport>();
    frames(1);
    return tool;
  }
  // No frame runs between press and release or between two calls, so several keys pressed in a row
  // reach the tool in the same frame.
  void pressKey(engine::Key key) {
    eng().input().press(key);
    eng().input().release(key);
  }
  bool exists(const std::string& relative) const { return std::filesystem::exists(data / relative); }
  // Both parts are needed: the running task is held apart from the waiting ones, so an empty list
  // alone can still mean that a capture is in progress.
  bool queueIdle() const { return !TaskService::Instance().task && TaskService::Instance().tasks.empty(); }

  TempFolder assets;
  TempFolder pictures;
  std::shared_ptr<render::CanvasFrameReader> m_reader;
};

TEST_F(CardExportTest, SetUpMakesTheFacesHiddenInTheTopLayerAndTheSampleSheetAside) {
  CardDataExport& tool = startTool();
  // The five faces belong to a parent but are hidden, ready to be shown by their filling task. The
  // sample sheet checked further down has no parent at all.
  gui::UIObject* faces[] = {tool.UI_DanCiKaBei, tool.UI_DanCiKaZheng, tool.UI_DanCiKaZhengt, tool.UI_DanCiKaBeit,
                            tool.UI_QingJingKaQiPao};
  for (gui::UIObject* face : faces) {
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->visible()) << face->name();
    EXPECT_NE(face->parent(), nullptr) << face->name();
  }
  ASSERT_NE(tool.UI_CardSmaple1, nullptr);
  EXPECT_EQ(tool.UI_CardSmaple1->parent(), nullptr) << "the sample sheet is made, not shown";
  EXPECT_EQ(tool.UI_CardSmaple, nullptr);
  EXPECT_EQ(tool.Grade, "10");
}

TEST_F(CardExportTest, F1SavesEveryWordCardOnlyTheFirstAfterTheWait) {
  startTool();
  const double pressed = engine::Time::time();
  pressKey(engine::Key::F1);
  // The path is built from grade, unit and index, not from the id: card w7 has unit 2 and index 7,
  // which gives Card/10/2/7_word.png.
  ASSERT_TRUE(eng().runUntil([&] { return exists("Card/10/2/7_word.png"); }));
  const double firstSaved = engine::Time::time();
  // The 0.5 second wait lies between filling the first face and capturing it. This lower bound
  // fails if the capture is taken early, and the 0.1 second bound below fails if every card waits
  // again.
  EXPECT_GE(firstSaved - pressed, 0.5);
  ASSERT_TRUE(eng().runUntil([&] { return exists("Card/10/2/12_word.png") && queueIdle(); }));
  EXPECT_LE(engine::Time::time() - firstSaved, 0.1) << "later cards are captured without waiting";
  // Absence proves something only because the queue was idle a moment ago; checked earlier, the
  // phrase card might merely have been late.
  EXPECT_FALSE(exists("Card/10/1/3_phrase.png")) << "F1 saves word cards only";

  // A whole-screen capture: the face's background picture shows on it.
  engine::Texture picture;
  ASSERT_TRUE(decodeFile(data / "Card/10/2/7_word.png", picture));
  EXPECT_EQ(picture.width, engine::Screen::current().width());
  EXPECT_EQ(picture.height, engine::Screen::current().height());
  // Every fourth pixel in both directions is looked at, one in sixteen, and the search ends at the
  // first match. That is enough for a background that covers a large area. Alpha is left out of
  // the comparison.
  bool background = false;
  for (int y = 0; y < picture.height && !background; y += 4)
    for (int x = 0; x < picture.width && !background; x += 4) {
      const engine::Color32 c = picture.getPixel(x, y);
      background = c.r == kForest.r && c.g == kForest.g && c.b == kForest.b;
    }
  EXPECT_TRUE(background);
}

TEST_F(CardExportTest, TheOtherKeysSaveTheirCardsUnderTheirNames) {
  CardDataExport& tool = startTool();
  pressKey(engine::Key::F4);
  pressKey(engine::Key::F2);   // same frame: F2 runs before F4
  pressKey(engine::Key::F3);
  // F4's file is the last of the three keys' output, so once it exists and the queue is idle, the
  // F2 and F3 files must be there too.
  ASSERT_TRUE(eng().runUntil([&] { return exists("Card/10/3/9_PhraseTranslation.png") && queueIdle(); }));
  EXPECT_TRUE(exists("Card/10/1/3_phrase.png"));
  EXPECT_TRUE(exists("Card/10/3/5_WordTranslation.png"));
  // Card pt9 names monsters m1 and m2, and only m1 has a file in MonsterTanslate. The card is
  // still saved, so a missing picture does not stop the export.
  EXPECT_TRUE(log.containsPart("MonsterTanslate/m2.png")) << "a missing picture is logged";

  pressKey(engine::Key::F5);
  // Here the number in the file name is the position of the phrase within the card: c1 of unit 4
  // has two phrases and gives 0_d.png and 1_d.png.
  ASSERT_TRUE(eng().runUntil([&] { return exists("SceneCard/10/4/1_d.png") && queueIdle(); }));
  EXPECT_TRUE(exists("SceneCard/10/4/0_d.png"));
  // The bubble alone, with transparency.
  engine::Texture bubble;
  ASSERT_TRUE(decodeFile(data / "SceneCard/10/4/1_d.png", bubble));
  // The width is compared with the bubble object, not the screen, which tells this capture from
  // the whole-screen ones of the other cards.
  EXPECT_EQ(bubble.width, static_cast<int>(tool.UI_QingJingKaQiPao->width()));
  EXPECT_EQ(bubble.format, engine::TextureFormat::RGBA32);
  // One bubble object is reused for all phrases, so after the run it still shows the last one,
  // "Sit down.", with the page chosen for it.
  EXPECT_EQ(tool.UI_QingJingKaQiPao->EN3->text(), "Sit down.");
  EXPECT_EQ(tool.UI_QingJingKaQiPao->c1->selectedIndex(), 3);

  pressKey(engine::Key::F6);
  ASSERT_TRUE(eng().runUntil([&] { return exists("TestCard/0_a.png") && queueIdle(); }));
  // This sentence is not in kCardSet: F6 prints test texts of its own, whatever the card set
  // holds.
  EXPECT_EQ(tool.UI_QingJingKaQiPao->EN2->text(), "what are you doing?");
  EXPECT_EQ(tool.UI_QingJingKaQiPao->c1->selectedIndex(), 2);
}

TEST_F(CardExportTest, ARemovedToolLeavesNoTaskBehind) {
  CardDataExport& tool = startTool();
  pressKey(engine::Key::F1);
  // Two frames are enough to fill the first card but far less than its 0.5 second wait, so the
  // tool is destroyed between filling and capture.
  frames(2);   // the first card is filled and waits
  eng().destroy(tool);
  // Only the wait that is running finishes; nothing is filled or captured after it.
  ASSERT_TRUE(eng().runUntil([&] { return queueIdle(); }, 30));
  // A few more frames give a stray capture the chance to write its file before the absence is
  // checked.
  frames(5);
  EXPECT_FALSE(exists("Card/10/2/7_word.png"));
  EXPECT_FALSE(exists("Card/10/2/12_word.png"));
}

TEST_F(CardExportTest, TheBuiltInSetPrintsCardsWhoseLinksTheMagicCardTableKnows) {
  // The game's own assets and the sample store, as a child's device would have them.
  core::Paths::setAssetsRoot("");
  serveFolder(SAMPLE_COURSE_STORE);
  std::shared_ptr<engine::ContentPackage> package;
  bool loaded = false;
  // The flag is set even when the package comes back null. A failed load therefore ends the wait
  // and is reported by the assertion on package.
  manager().LoadAssetBundle("mc/magiccardprofile.ab", false, EncryptDefine::mcProfile, [&](auto p) {
    package = p;
    loaded = true;
  });
  until(loaded);
  ASSERT_TRUE(package);
  const auto records = package->assetsOfClass(MagicCardProfile::RecordClass);
  ASSERT_FALSE(records.empty());
  const auto json = package->json(records.front()->name);
  ASSERT_TRUE(json);
  MagicCardProfile table;
  JsonRecordReader::Read(*json, table, "magic cards");

  CardDataExport& tool = startTool();
  const auto cards = tool.LoadProfile();
  ASSERT_FALSE(cards.empty()) << "assets/mc10.json";
  // What follows this mark in a scan link is the key looked up in the table. For a link ending in
  // "?code=vesk1abc" the key is "1abc".
  const std::string mark = "?code=vesk";
  for (const auto& card : cards) {
    SCOPED_TRACE(card->id);
    // Besides checking the set, this assertion guards the static_cast to MCWordVo at the end of
    // the loop, which would be invalid for another kind of card.
    ASSERT_EQ(card->type, MCType::Word) << "the table knows the word side of each card";
    const std::string link = CardPictures::ScanLink(*card);
    const std::string code = link.substr(link.find(mark) + mark.size());
    const auto entry = std::find_if(table.datas.begin(), table.datas.end(), [&](const auto& e) { return e.id == code; });
    ASSERT_NE(entry, table.datas.end()) << code;
    EXPECT_EQ(static_cast<const MCWordVo&>(*card).datas.front().en, entry->wordData.en);
  }

  pressKey(engine::Key::F1);
  auto saved = [&](const auto& card) { return exists(core::format("Card/10/{0}/{1}_word.png", card->unit, card->index)); };
  // Cards are saved in list order, so waiting for the last one and an idle queue covers the rest.
  // The loop after it names any card that was skipped.
  ASSERT_TRUE(eng().runUntil([&] { return saved(cards.back()) && queueIdle(); }));
  for (const auto& card : cards) EXPECT_TRUE(saved(card)) << card->id;
}

// ---------------------------------------------------------------- the faces

class CardFaceTest : public CardExportTest {
 protected:
  // The base set-up must come first, since the tool is to find the temporary folders and card set
  // when it starts. m_tool does not own the tool; the engine does.
  void SetUp() override {
    CardExportTest::SetUp();
    m_tool = &startTool();
  }

  // Gives null both for an unknown id and for a card of another kind, because the cast is checked
  // at run time. The shared pointer keeps the card alive after the list is gone.
  template <class Card>
  std::shared_ptr<Card> card(const std::string& id) {
    for (const auto& base : m_tool->LoadProfile())
      if (base->id == id) return std::dynamic_pointer_cast<Card>(base);
    return nullptr;
  }

  CardDataExport* m_tool = nullptr;
};

/// The six small cards of a word slot, whatever their classes.
template <class Slot, class Check>
void forEachSmallCard(Slot& slot, Check check) {
  // The members are named one by one because pointers to different classes do not fit in one
  // array. For the same reason a check has to be a lambda taking auto*.
  check(slot.c1_2);
  check(slot.c2);
  check(slot.c3);
  check(slot.c4);
  check(slot.c5);
  check(slot.c6);
}

TEST_F(CardFaceTest, AWordCardOfThreeWordsFillsTheThreeSlotsOfThatLayout) {
  auto word = card<MCWordVo>("w7");
  ASSERT_NE(word, nullptr);
  Maps::UI_DanCiKaZheng& face = *m_tool->UI_DanCiKaZheng;
  WordInit(word, &face).run();

  EXPECT_TRUE(face.visible());
  EXPECT_EQ(face.IndexText->text(), "007");
  // In the slot names the first digit is the number of words and the second the position: three
  // words use c31 to c33, a single word uses c11.
  EXPECT_EQ(face.c1->selectedIndex(), 2);
  ASSERT_NE(face.BG->Loader->texture(), nullptr);
  ASSERT_NE(face.LoaderQRcode->texture(), nullptr);
  EXPECT_EQ(face.LoaderQRcode->texture()->width, 256);

  Maps::UI_MoKas* slots[] = {face.c31, face.c32, face.c33};
  // The pages follow the pos values of card w7: 1 gives "n", 2 gives "v" and 22 gives "group".
  const char* pages[] = {"n", "v", "group"};
  // The second word has an empty icon and must get the NoIcon picture, not the bare asset root
  // with nothing after it.
  const std::string urls[] = {AppConfig::ASSET_ROOT_PATH() + "icons/cat.png", CardPictures::NoIcon,
                              AppConfig::ASSET_ROOT_PATH() + "icons/course.png"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    Maps::UI_MoKas& slot = *slots[k];
    EXPECT_EQ(slot.c1->selectedPage(), pages[k]);
    // All six small cards are filled, not just the one on the selected page, so the slot shows the
    // right word whichever page is chosen.
    forEachSmallCard(slot, [&](auto* small) {
      EXPECT_EQ(small->EN->text(), word->datas[k].en);
      EXPECT_EQ(small->CN->text(), word->datas[k].ch);
      EXPECT_EQ(small->Ipa->text(), word->datas[k].ipa);
      EXPECT_EQ(small->Group->Loader->url(), urls[k]);
    });
  }
  // The slots of the other layouts are not touched.
  for (Maps::UI_MoKas* other : {face.c11, face.c21, face.c22, face.c41, face.c44, face.c51, face.c55}) {
    EXPECT_EQ(other->c1_2->EN->text(), "");
    EXPECT_EQ(other->c6->Group->Loader->url(), "");
  }
}

TEST_F(CardFaceTest, TheTranslationAndPhraseFacesTakeTheirCards) {
  auto words = card<MCWordTranslationVo>("t5");
  Maps::UI_DanCiKaZhengt& front = *m_tool->UI_DanCiKaZhengt;
  TranslateWordInit(words, &front).run();
  EXPECT_EQ(front.IndexText->text(), "005");
  EXPECT_EQ(front.c1->selectedIndex(), 2) << "five words";
  // c53 holds the third of five words, "c" with pos 4, hence the page "ad".
  EXPECT_EQ(front.c53->c1->selectedPage(), "ad");
  forEachSmallCard(*front.c55, [](auto* small) { EXPECT_EQ(small->CN->text(), "五"); });
  EXPECT_EQ(front.c31->c1_2->CN->text(), "") << "the three-word layout is not touched";

  auto phrases = card<MCPhraseTranslationVo>("pt9");
  Maps::UI_DanCiKaBeit& back = *m_tool->UI_DanCiKaBeit;
  TranslatePhraseInit(phrases, &back).run();
  EXPECT_EQ(back.c1->selectedIndex(), 1);
  EXPECT_EQ(back.c21->CN->text(), "嗨");
  EXPECT_EQ(back.c22->CN->text(), "再见");
  EXPECT_NE(back.c21->Loader->texture(), nullptr);
  // The missing picture leaves only the loader empty; the text of the same slot was filled, as
  // checked above.
  EXPECT_EQ(back.c22->Loader->texture(), nullptr) << "its picture file is missing";

  auto phrase = card<MCPhraseVo>("p3");
  Maps::UI_DanCiKaBei& phraseFace = *m_tool->UI_DanCiKaBei;
  SentenceInit(phrase, &phraseFace).run();
  EXPECT_EQ(phraseFace.IndexText->text(), "003");
  EXPECT_EQ(phraseFace.Monster->EN->text(), "How are you?");
  EXPECT_EQ(phraseFace.Monster->CN->text(), "你好吗");
  EXPECT_NE(phraseFace.Monster->Loader->texture(), nullptr);
  EXPECT_TRUE(log.contains("How are you?"));
}

TEST_F(CardFaceTest, ANameLeadingOutOfItsPictureFolderIsLoggedAndShowsNoPicture) {
  // A picture sits where "../x" would lead from every picture folder, so only the check keeps it off the face.
  pictures.write("x.png", pngOf(4, 4, kForest));
  struct Case {
    const char* folder;
    std::string (*picture)(const std::string&);
  };
  const Case folders[] = {{"WordBG", CardPictures::WordBackground},
                          {"TanslateBG", CardPictures::TranslateBackground},
                          {"Monster", CardPictures::Monster},
                          {"MonsterTanslate", CardPictures::TranslateMonster}};
  for (const Case& c : folders) {
    SCOPED_TRACE(c.folder);
    // The third name goes into a folder and then up twice, so WordBG/a/../../x.png is x.png beside
    // WordBG. A check for a leading ".." alone would let it through.
    for (const char* name : {"../x", "../../x", "a/../../x"}) {
      SCOPED_TRACE(name);
      // Without clearing, the message logged for the same name in the previous folder would
      // satisfy the check.
      log.clear();
      EXPECT_EQ(c.picture(name), "");
      EXPECT_TRUE(log.containsPart(core::format("\"{0}\" leads out", name)));
    }
    // A name that stays in the folder, however it is spelt, still names its picture.
    EXPECT_EQ(c.picture("a/../forest"), core::format("{0}/{1}/a/../forest.png", CardPictures::Root, c.folder));
  }

  // On a face: the background the last card left is cleared, as for a missing file.
  Maps::UI_DanCiKaZheng& face = *m_tool->UI_DanCiKaZheng;
  // A valid card is drawn first so that the face has a background to lose; on a new face the null
  // check below would prove nothing.
  WordInit(card<MCWordVo>("w7"), &face).run();
  ASSERT_NE(face.BG->Loader->texture(), nullptr);
  auto outside = std::make_shared<MCWordVo>();
  outside->scene = "../x";
  // One word borrowed from w12 selects the single-word layout, which is why "sun" is expected in
  // c11.
  outside->datas.push_back(card<MCWordVo>("w12")->datas.front());
  WordInit(outside, &face).run();
  EXPECT_EQ(face.BG->Loader->texture(), nullptr);
  EXPECT_NE(face.LoaderQRcode->texture(), nullptr) << "the rest of the face is still filled";
  EXPECT_EQ(face.c11->c5->EN->text(), "sun");
}

TEST(CardPicturesTest, NamesLinksAndNumbers) {
  CardPictures::ShortLinkAddress = "https://s.test";
  MCWordVo word;
  word.id = "abc";
  // The code after the mark is "1abc", not the bare id, and the magic card table is searched for
  // that whole text.
  EXPECT_EQ(CardPictures::ScanLink(word), "https://s.test/nntcGF?code=vesk1abc");
  CardPictures::ShortLinkAddress.clear();
  EXPECT_EQ(CardPictures::IndexText(7), "007");
  // Three digits are a minimum width: 7 is padded to 007, while 1234 is kept whole.
  EXPECT_EQ(CardPictures::IndexText(1234), "1234");
  EXPECT_EQ(CardPictures::WordBackground("forest"), "F:/CardRes/WordBG/forest.png");
  EXPECT_EQ(CardPictures::TranslateMonster("m"), "F:/CardRes/MonsterTanslate/m.png");
}

}  // namespace
