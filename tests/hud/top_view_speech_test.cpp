// The HUD's spoken answer: the trigger toggles by the view's own flag, not
// by the payload's; what each kind of card records, scores, raises and
// stores; a recording that is too short; a real score from the evaluation
// service; the developer test mode in which the hub starts nothing; on the
// phone road a phrase trigger before recording has begun, and a trigger
// while the result is awaited; a result that comes after the HUD has gone.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "TopViewFixture.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/ShortSentenceCardUI.h"
#include "framework/module/ModulesManager.h"
#include "framework/startup/StartupUI.h"
#include "platform/engine/Platform.h"
#include "platform/host/AndroidHost.h"
#include "platform/host/ScriptedHost.h"
#include "server/native/Social.h"
#include "server/native/UnityToNative.h"
#include "speech/BaiDuVoiceMgr.h"

namespace {

using namespace top_view_test;
using namespace std::chrono_literals;

using TopViewSpeechTest = TopViewFixture;

/// The short-sentence card opened on its translation face with the phrase, as a phrase game leaves it (drawn in
/// the next frame).
void openSentenceCard(const ContentRef<PhraseData>& phrase) {
  ModulesManager::instence().open<ShortSentenceCardUI>();
  ShortSentenceCardCmd::inst().TranslationInit(phrase);
}

/// What the open short-sentence card shows: listening (its fill) or idle, the face's page, the face's text.
std::string sentenceCardShows() {
  auto* face = ModulesManager::instence().getModule<ShortSentenceCardUI>()->UI_ShortSentenceCard->SentenceCard->Card;
  return core::format("{0} {1} \"{2}\"", face->MaskCom->visible() ? "listening" : "idle", face->c2->selectedIndex(),
                      face->Answer->text());
}

TEST_F(TopViewSpeechTest, EachCardRecordsScoresAndStoresItsAnswerATooShortOneAsMinusOne) {
  enum class Record { Word, Phrase, Neither };
  struct Case {
    const char* name;
    MapNodeType card;
    Record record;
    bool recorded;                     // the hub was asked to record
    ISEType kind;
    const char* stored;                // the answers as SaveData would store them
    const char* sentenceCard;          // what the short-sentence card shows afterwards
  };
  const Case cases[] = {
      {"word card", MapNodeType::Word, Record::Word, true, ISEType::word,
       R"([{"Result":false,"Score":-1,"RefTxt":null,"Url":null,"SourceUrl":""}])", R"(idle 1 "I like it.")"},
      {"phrase card", MapNodeType::Phrase, Record::Phrase, true, ISEType::sentence,
       R"([{"Result":false,"Score":-1,"RefTxt":null,"Url":null,"SourceUrl":""}])",
       R"(listening 0 "")"},
      {"translation card with a word", MapNodeType::Translation, Record::Word, true, ISEType::word,
       R"([{"Result":false,"Score":-1,"RefTxt":null,"Url":null,"SourceUrl":"audio/apple.mp3"}])",
       R"(idle 1 "I like it.")"},
      {"translation card with a phrase", MapNodeType::Translation, Record::Phrase, true, ISEType::sentence,
       R"([{"Result":false,"Score":-1,"RefTxt":null,"Url":null,"SourceUrl":"audio/like.mp3"}])",
       R"(listening 0 "")"},
      {"ability card with a phrase", MapNodeType::Ability, Record::Phrase, true, ISEType::sentence,
       R"([{"Result":false,"Score":-1,"RefTxt":null,"Url":null,"SourceUrl":"audio/like.mp3"}])",
       R"(listening 0 "")"},
      {"ability card with neither record", MapNodeType::Ability, Record::Neither, false, ISEType::word, "[]",
       R"(idle 1 "I like it.")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartRun();
    ASSERT_NE(openHudFor(c.card), nullptr);
    openSentenceCard(phrase);
    frames(1);
    const std::any record = c.record == Record::Word     ? std::any(ContentRef<WordData>(word))
                            : c.record == Record::Phrase ? std::any(ContentRef<PhraseData>(phrase))
                                                         : std::any(7);
    // The flag of the payload decides nothing: false starts, true stops.
    raise(EventDefine::SPEAKABLE_TRIGGER, {false, record});
    EXPECT_TRUE(view()->IsStartSpeech);
    EXPECT_EQ(log.containsPart("Start_IFLY_SDK_Speech") || BaiDuVoiceMgr::Instance().IsRecord, c.recorded);
    if (c.recorded) {
      EXPECT_EQ(BaiDuVoiceMgr::Instance().m_iSEType, c.kind);
      EXPECT_EQ(BaiDuVoiceMgr::Instance().m_refText, c.kind == ISEType::word ? "apple" : "I like it ");
    }
    frames(9);   // 0.3 s: too short
    raise(EventDefine::SPEAKABLE_TRIGGER, {true});
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"speakedFromUI -1"}));
    EXPECT_FALSE(view()->IsStartSpeech);
    EXPECT_EQ(stored(), c.stored);
    EXPECT_EQ(sentenceCardShows(), c.sentenceCard);
  }
}

TEST_F(TopViewSpeechTest, AWordAnswerGetsTheEvaluationServicesScoreAndItsRecording) {
  server->reply("POST", kIsePath, 200, kRestWord);
  ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
  raise(EventDefine::SPEAKABLE_TRIGGER, {true, ContentRef<WordData>(word)});
  speak(0.1);
  raise(EventDefine::SPEAKABLE_TRIGGER, {false});
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 100000, 20s));
  EXPECT_EQ(events, (std::vector<std::string>{"speakedFromUI 73.5"}));
  ASSERT_EQ(model().iseDatas.size(), 1u);
  EXPECT_EQ(model().iseDatas[0].Score, 73);
  EXPECT_EQ(model().iseDatas[0].Url.rfind("recording/", 0), 0u) << model().iseDatas[0].Url;
  EXPECT_TRUE(log.contains("SPEAKED Word score:73.5  en:apple"));
}

TEST_F(TopViewSpeechTest, InTheDevelopersTestModeThePhraseStartGoesOnAtOnce) {
  struct TestMode {
    TestMode() { StartupUI::IsTest = true; }
    ~TestMode() { StartupUI::IsTest = false; }
  } testMode;
  ASSERT_NE(openHudFor(MapNodeType::Phrase), nullptr);
  openSentenceCard(phrase);
  frames(1);
  raise(EventDefine::SPEAKABLE_TRIGGER, {true, ContentRef<PhraseData>(phrase)});
  EXPECT_TRUE(view()->IsStartSpeech) << "no start to wait for";
  EXPECT_EQ(sentenceCardShows(), R"(listening 1 "I like it.")");
  EXPECT_TRUE(log.containsPart("短句卡 开启语音识别"));
  raise(EventDefine::SPEAKABLE_TRIGGER, {false});
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 30 * 10));
  EXPECT_EQ(events, (std::vector<std::string>{"speakedFromUI -1"}));
  EXPECT_FALSE(view()->IsStartSpeech);
}

/// The phone road: the host records and reports; a scripted host stands in.
class TopViewDeviceSpeechTest : public TopViewFixture {
 public:
  void SetUp() override {
    TopViewFixture::SetUp();
    engine::Platform::setKind(engine::PlatformKind::Android);
    m_host = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    UnityToNative::Init();
    Social::Create();
    BaiDuVoiceMgr::Instance();
    frames(2);
  }
  std::size_t hostCalls(const std::string& method) {
    std::size_t n = 0;
    for (const auto& call : m_host->calls()) n += call.method == method;
    return n;
  }
  void hostSays(const std::string& method) {
    m_host->sendMessage(Social::ObjectName, method, "");
    frames(1);
  }
  host::ScriptedHost* m_host = nullptr;
};

TEST_F(TopViewDeviceSpeechTest, APhraseTriggerBeforeRecordingBeganStartsAgainAndOneWhileScoringIsIgnored) {
  ASSERT_NE(openHudFor(MapNodeType::Phrase), nullptr);
  openSentenceCard(phrase);
  frames(1);
  raise(EventDefine::SPEAKABLE_TRIGGER, {true, ContentRef<PhraseData>(phrase)});
  frames(2);
  EXPECT_FALSE(view()->IsStartSpeech) << "not before the host records";
  EXPECT_EQ(sentenceCardShows(), R"(idle 1 "I like it.")");
  raise(EventDefine::SPEAKABLE_TRIGGER, {false, ContentRef<PhraseData>(phrase)});
  EXPECT_EQ(hostCalls("iseStart"), 2u) << "the second trigger started again";
  hostSays("iseStart");
  frames(1);
  EXPECT_TRUE(view()->IsStartSpeech);
  EXPECT_EQ(sentenceCardShows(), R"(listening 1 "I like it.")") << "once the latest start goes on";

  frames(30);
  raise(EventDefine::SPEAKABLE_TRIGGER, {true});
  EXPECT_EQ(hostCalls("iseStop"), 1u);
  raise(EventDefine::SPEAKABLE_TRIGGER, {true, ContentRef<PhraseData>(phrase)});
  EXPECT_TRUE(log.contains("[TopView] attackTrigger while the answer is being scored: ignored"));
  EXPECT_EQ(hostCalls("iseStart"), 2u);
  EXPECT_EQ(hostCalls("iseStop"), 1u);

  // No answer comes: the hub's time-out scores -1, and the next trigger starts a new answer.
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 30 * 10));
  EXPECT_EQ(events, (std::vector<std::string>{"speakedFromUI -1"}));
  raise(EventDefine::SPEAKABLE_TRIGGER, {true, ContentRef<PhraseData>(phrase)});
  EXPECT_EQ(hostCalls("iseStart"), 3u);
}

TEST_F(TopViewSpeechTest, AResultThatComesAfterTheHudHasGoneIsDropped) {
  server->reply("POST", kIsePath, 200, kRestWord, {}, 300ms);
  ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
  raise(EventDefine::SPEAKABLE_TRIGGER, {true, ContentRef<WordData>(word)});
  speak(0.1);
  raise(EventDefine::SPEAKABLE_TRIGGER, {false});
  auto answer = BaiDuVoiceMgr::Instance().tcs;
  TopView::BackMap();   // the view is freed at the end of the frame in which the answer may already come
  EXPECT_FALSE(answer->isDone());
  ASSERT_TRUE(eng().runUntil([&] { return answer->isDone(); }, 100000, 20s));
  frames(3);
  EXPECT_FLOAT_EQ(answer->value().Score, 73.5f) << "the answer did come";
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(model().iseDatas.empty());
}

}  // namespace
