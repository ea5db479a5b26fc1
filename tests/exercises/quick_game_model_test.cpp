// The quick game's stored attempts: the JSON form of each list (keys in
// order, whole scores, unset texts as null), the 30-attempt limit, the lists
// read back by a model made on a reopened store, and damaged stored values,
// which read as empty or lose only their bad entries, never throwing.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "exercises/QuickGameCmd.h"
#include "exercises/QuickGameModel.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Settings.h"
#include "platform/engine/SqliteSettingsStore.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kWord = PlayerPrefsDefine::Quick_Game_Word;
constexpr const char* kPhrase = PlayerPrefsDefine::Quick_Game_Phrase;

using QuickGameModelTest = EngineTest;

TEST_F(QuickGameModelTest, AnAttemptIsStoredWithItsKeysInOrderItsScoreCutAndItsRecordingByName) {
  QuickGameModel& model = *QuickGameCmd::inst().model();
  EXPECT_TRUE(model.iseWordDatas.empty()) << "nothing stored yet";
  EXPECT_TRUE(model.isePhraseDatas.empty());

  // The recording comes in three forms: a path, no value, and an audio clip, which is stored under
  // its name. The path is wrapped in std::string because a bare literal would put a const char*
  // into the std::any.
  model.AddIseWordData(true, 87.9f, "", std::string("recording/a.wav"), "");
  model.AddIseWordData(false, -1, "", std::any(), "");
  model.AddIseWordData(false, 12.5f, "", engine::AudioClip::create("recording/b.wav", 16, 1, 16000), "");
  // Scores lose their fraction and are not rounded: 87.9 becomes 87 and 12.5 becomes 12, while -1
  // is kept as it is. The text is compared whole, so the order of the keys counts too.
  EXPECT_EQ(engine::Settings::getString(kWord),
            R"([{"Result":true,"Score":87,"RefTxt":null,"Url":"recording/a.wav","SourceUrl":""},)"
            R"({"Result":false,"Score":-1,"RefTxt":null,"Url":null,"SourceUrl":""},)"
            R"({"Result":false,"Score":12,"RefTxt":null,"Url":"recording/b.wav","SourceUrl":""}])");
  EXPECT_TRUE(log.contains("audioClip:  url:recording/a.wav"));
  EXPECT_TRUE(log.contains("audioClip:recording/b.wav  url:"));

  model.AddIsePhraseData(true, 99.99f, "I [color=#FF3300]like[/color] it.", std::string("recording/c.wav"),
                         "audio/like.mp3");
  // 99.99 gives 99 and not 100, and the colour tags in the sentence are stored unchanged.
  EXPECT_EQ(engine::Settings::getString(kPhrase),
            R"([{"Result":true,"Score":99,"RefTxt":"I [color=#FF3300]like[/color] it.","Url":"recording/c.wav",)"
            R"("SourceUrl":"audio/like.mp3"}])");
  EXPECT_EQ(model.iseWordDatas.size(), 3u) << "the lists are apart";
}

TEST_F(QuickGameModelTest, AFullListKeepsItsFirstThirtyAttemptsAndAReopenedStoreReadsThemInOrder) {
  TempFolder folder;
  const std::string path = folder.path() + "/settings.db";
  std::string error;
  // The file-backed store has to be installed before the model is first asked for, so that the
  // model's reads and writes go to this database.
  engine::Settings::install(engine::SqliteSettingsStore::open(path, error));
  ASSERT_TRUE(error.empty()) << error;
  QuickGameModel& model = *QuickGameCmd::inst().model();
  // The loop offers p0 to p30, which is 31 attempts. The list stops growing at 30, so p29 stays
  // last and p30 is not added.
  for (int i = 0; i < 31; ++i) model.AddIsePhraseData(i % 2 == 0, static_cast<float>(i), "p" + std::to_string(i),
                                                      std::string("recording/") + std::to_string(i) + ".wav", "");
  ASSERT_EQ(model.isePhraseDatas.size(), 30u);
  EXPECT_EQ(model.isePhraseDatas.back().RefTxt, "p29") << "the 31st attempt gives way";
  // The save comes before the second open, so that the attempts are in the database when it is
  // read again.
  ASSERT_TRUE(engine::Settings::store()->save());

  engine::Settings::install(engine::SqliteSettingsStore::open(path, error));
  ASSERT_TRUE(error.empty()) << error;
  // This model is separate from the one filled above and reads its lists while it is being
  // constructed, so what it holds can only have come from the reopened store.
  QuickGameModel reopened;
  ASSERT_EQ(reopened.isePhraseDatas.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reopened.isePhraseDatas[i].RefTxt, "p" + std::to_string(i));
    EXPECT_EQ(reopened.isePhraseDatas[i].Score, i);
    EXPECT_EQ(reopened.isePhraseDatas[i].Result, i % 2 == 0);
  }
  EXPECT_TRUE(reopened.iseWordDatas.empty());
}

TEST_F(QuickGameModelTest, ADamagedStoredListReadsAsEmptyOrLosesOnlyItsBadEntries) {
  // This sound entry, with score 80, follows each bad one in the cases below: reading {80} shows
  // that the bad entry was dropped and that reading went on past it.
  const std::string good = R"({"Result":true,"Score":80,"RefTxt":null,"Url":"recording/x.wav","SourceUrl":""})";
  struct Case {
    const char* name;
    std::string stored;
    std::vector<int> scores;   // of the attempts read
    bool logged;
  };
  // A fraction is judged by its value: 80.5 is refused, but 10.0 is whole and reads as 10. Null
  // counts as unset and not as damage, so a null score gives 0 and nothing is logged. The NUL case
  // is refused as a whole, although the text before the NUL is a valid list.
  const Case cases[] = {
      {"absent", "", {}, false},
      {"not JSON", "[{\"Result\":tru", {}, true},
      {"an object, not a list", good, {}, true},
      {"a list with NUL and garbage after it", "[" + good + "]" + std::string(1, '\0') + "xx", {}, true},
      {"a score as text", R"([{"Score":"80"},)" + good + "]", {80}, true},
      {"a score with a fraction", R"([{"Score":80.5},)" + good + "]", {80}, true},
      {"a score beyond int", R"([{"Score":1e12},)" + good + "]", {80}, true},
      {"a verdict as a number", R"([{"Result":1,"Score":5},)" + good + "]", {80}, true},
      {"a recording as a number", R"([{"Score":5,"Url":7},)" + good + "]", {80}, true},
      {"an entry that is no object", "[3," + good + "]", {80}, true},
      {"nulls and missing keys keep their defaults", R"([{"Result":null,"Score":null},{"Score":10.0}])", {0, 10},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log for each case matters in both directions: a message left by an earlier case
    // would hide a missing one, or fail a case that must stay silent.
    log.clear();
    engine::Settings::setString(kWord, c.stored);
    std::vector<IseData> read;
    EXPECT_NO_THROW(read = QuickGameModel::ReadStored(kWord));
    std::vector<int> scores;
    for (const IseData& d : read) scores.push_back(d.Score);
    EXPECT_EQ(scores, c.scores);
    EXPECT_EQ(log.containsPart("[QuickGameModel]"), c.logged);
  }
}

TEST_F(QuickGameModelTest, ALongerStoredListIsReadUpToThirty) {
  std::string stored = "[";
  // The comma goes before every entry but the first, giving scores 0 to 34 in order. The limit
  // also holds on reading: the first 30 are kept, so the last score read is 29.
  for (int i = 0; i < 35; ++i) stored += (i ? "," : "") + std::string(R"({"Score":)") + std::to_string(i) + "}";
  engine::Settings::setString(kPhrase, stored + "]");
  QuickGameModel model;
  ASSERT_EQ(model.isePhraseDatas.size(), 30u);
  EXPECT_EQ(model.isePhraseDatas.back().Score, 29);
}

}  // namespace
