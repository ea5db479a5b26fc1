// Reading a card's stored utterances back: whatever the device's store
// holds, the read never throws; a value that is not a list reads as empty
// and is logged, an entry of the wrong shape is skipped and logged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/VoiceReplayModel.h"
#include "platform/engine/Settings.h"
#include "support/EngineTest.h"

namespace {

using VoiceReplayModelTest = EngineTest;

TEST_F(VoiceReplayModelTest, StoredValuesReadAsTheirWellFormedEntriesOnly) {
  const std::string good = R"({"Result":true,"Score":88,"RefTxt":"I like it.","Url":"recording/a.wav","SourceUrl":"a.mp3"})";
  struct Case {
    const char* name;
    std::string stored;
    std::vector<int> scores;   // of the entries read, in order
    bool logged;
  };
  const Case cases[] = {
      {"absent", "", {}, false},
      {"an empty list", "[]", {}, false},
      {"cut short", R"([{"Score":)", {}, true},
      {"not JSON", "not a list", {}, true},
      {"an object, not a list", good, {}, true},
      {"a NUL inside", std::string("[]\0[1]", 6), {}, true},
      {"the HUD's nulls and a whole-number double", R"([{"Result":false,"Score":10.0,"RefTxt":null,"Url":null,"SourceUrl":""}])",
       {10}, false},
      {"entries of the wrong shape among good ones",
       "[1, " + good + R"(, {"Score":"high"}, {"Score":1.5}, {"Result":"yes"}, {"Url":3}, null, )" + good + "]",
       {88, 88}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    engine::Settings::setString("31_7", c.stored);
    std::vector<IseData> read = VoiceReplayModel::ReadStored("31_7");
    std::vector<int> scores;
    for (const IseData& d : read) scores.push_back(d.Score);
    EXPECT_EQ(scores, c.scores);
    EXPECT_EQ(log.containsPart("[VoiceReplay]"), c.logged);
  }
  engine::Settings::setString("31_7", "[" + std::string(R"({"Result":true,"Score":88,"RefTxt":null,"Url":null,"SourceUrl":"a.mp3"})") + "]");
  std::vector<IseData> read = VoiceReplayModel::ReadStored("31_7");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(read[0].Result);
  EXPECT_EQ(read[0].RefTxt, "");
  EXPECT_EQ(read[0].Url, "");
  EXPECT_EQ(read[0].SourceUrl, "a.mp3");
}

}  // namespace
