// The speech-attack overlays, every test over all three families: what the
// command's setters leave in the model and what the view then shows, the
// life bar, the volume ripple and the volume listener's place on the hub,
// the play-out of one spoken answer and its score, disposal in the middle
// of a countdown, the Init operations, and records whose course map was
// replaced.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/ConstInfo.h"
#include "content/ContentRecordJson.h"
#include "content/ContentStoreTest.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "speech/BaiDuVoiceMgr.h"
#include "support/PackageBuilder.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"
#include "world/video/VideoMgr.h"

namespace {

// The named Init operation of each family's command.
void initOf(ParachuteCmd& cmd) { cmd.ParachuteInit(); }
// Overload resolution on the command's type picks the operation, so a typed test can write
// initOf(cmd()) for whichever family it runs on.
void initOf(RailingCmd& cmd) { cmd.RailingInit(); }
void initOf(ShootMonsterCmd& cmd) { cmd.ShootMonsterInit(); }

std::shared_ptr<WordData> word(const std::string& en) {
  WordData record;
  record.en = en;
  return ShareRecord(record);
}

std::shared_ptr<PhraseData> sentence(const std::string& en) {
  PhraseData record;
  record.en = en;
  return ShareRecord(record);
}

struct SpeechCall {
  ISEType type;
  std::string refText;
};

}  // namespace

// Family supplies the Cmd, View, Window and Component types and a Row of constants. The base class
// depends on the template parameter, so the test bodies must reach the fixture's members through
// this->.
template <class Family>
class SpeechOverlaysTest : public ContentStoreTest {
 protected:
  using Cmd = typename Family::Cmd;
  using View = typename Family::View;
  using Window = typename Family::Window;

  // The base store is set up first, then the UI package is loaded and its components bound, before
  // any test opens a window. A failed assertion here keeps the test body from running.
  void SetUp() override {
    ContentStoreTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    // The event must carry a float as its first argument: any_cast throws on any other type, a
    // double included.
    EventMgr::Instance().AddEventListener(
        "speakedFromUI", [this](const ObjectArray& args) { scores.push_back(std::any_cast<float>(args.at(0))); },
        EventSource::UI);
  }

  Cmd& cmd() { return Cmd::inst(); }
  ModulesManager& modules() { return ModulesManager::instence(); }
  Window* window() { return modules().template getModule<Window>(); }
  typename Family::Component* ui() { return window()->component(); }
  // Gives null once the window has been disposed, so a test must not keep using a pointer it
  // fetched before closing with true.
  View* view() { return cmd().template getSource<View>(); }

  /// Opens the overlay and runs the frame in which its view first updates.
  View* open() {
    modules().template open<Window>();
    frames(1);
    return view();
  }

  /// The rings of the volume ripple on the top layer.
  std::vector<gui::UIImage*> rings() {
    std::vector<gui::UIImage*> found;
    // Every live image placed directly on the top layer counts as a ring, so a test that puts
    // another image there would upset the counts.
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* ring = dynamic_cast<gui::UIImage*>(child); ring && !ring->isDisposed()) found.push_back(ring);
    return found;
  }

  /// Replaces the view's speech entries by ones that record their calls and answer as `answer` says.
  void recordSpeech(View& v, std::optional<std::pair<bool, float>> answer = std::nullopt) {
    // The replacements belong to this one view. A test that disposes the window and opens it again
    // has to install them again on the new view.
    v.startSpeech = [this](ISEType type, const std::string& refText, bool save) {
      EXPECT_TRUE(save) << "the recording is kept";
      starts.push_back({type, refText});
    };
    // The answer is captured by value because the entry runs long after recordSpeech has returned.
    // The callback is called inside the stop call itself, so the score has arrived when that call
    // returns; without an answer the callback is dropped.
    v.stopSpeech = [this, answer](BaiDuVoiceMgr::ResultCallback callback, ISEType type, const std::string& refText) {
      stops.push_back({type, refText});
      if (answer) callback(answer->first, answer->second, "recognised");
    };
  }

  std::string page(gui::Controller* controller) { return controller->selectedPage(); }
  /// The UI toolkit's error lines (the speech hub's own, about its unconfigured keys, are not the overlay's).
  std::vector<std::string> uiErrors() {
    std::vector<std::string> found;
    for (const std::string& line : log.texts(core::LogLevel::Error))
      if (line.starts_with("[UI]")) found.push_back(line);
    return found;
  }

  // The model's card and sentence are read back through lock(), so these members are what keeps
  // the records alive for the length of a test.
  std::shared_ptr<WordData> cat = word("cat");
  std::shared_ptr<PhraseData> phrase = sentence("It's a black cat, isn't it?");
  std::shared_ptr<MapNode> card = std::make_shared<MapNode>();
  std::vector<float> scores;   // every "speakedFromUI" score, in order
  // A stop is recorded when a countdown ends, so tests wait for stops to fill and clear it before
  // waiting for the next one.
  std::vector<SpeechCall> starts, stops;
};

using Families = ::testing::Types<ParachuteFamily, RailingFamily, ShootMonsterFamily>;
// GoogleTest calls GetName for each type in the list and uses the result in the suite's name, so a
// failure shows the family's item instead of an index.
class FamilyNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return T::Row.item;
  }
};
TYPED_TEST_SUITE(SpeechOverlaysTest, Families, FamilyNames);

// The setters change the model at once, while the texts and the page are looked at after a further
// frame, in which the view copies the model to the window.
TYPED_TEST(SpeechOverlaysTest, SettersKeepAtMostOneRecordAndTheViewShowsOnlyWhatIsPresent) {
  auto* model = this->cmd().model();
  EXPECT_EQ(model->TypeName, "");
  this->open();
  auto* energy = this->ui()->EnergyGroup;
  ASSERT_TRUE(energy && energy->txt && energy->Word && energy->Sentence);
  EXPECT_EQ(this->uiErrors(), std::vector<std::string>{}) << "an empty TypeName selects nothing, silently";

  this->cmd().SetWord(this->cat, this->card);
  EXPECT_EQ(model->TypeName, "单词");
  EXPECT_EQ(model->CurrentCard.lock(), this->card);
  this->frames(1);
  EXPECT_EQ(energy->Word->text(), "cat");
  EXPECT_EQ(this->page(energy->txt), "单词");

  this->cmd().SetSentence(this->phrase, this->card);
  EXPECT_FALSE(IsPresent(model->CurrentWord)) << "a present sentence clears the word";
  EXPECT_EQ(model->GetISEType(), ISEType::sentence);
  this->frames(1);
  EXPECT_EQ(energy->Sentence->text(), "It's a black cat, isn't it?");
  EXPECT_EQ(energy->Word->text(), "cat") << "written only while a word is present";
  EXPECT_EQ(this->page(energy->txt), "短句");

  // No word: the word and the card change, the type and the sentence stay.
  auto other = std::make_shared<MapNode>();
  // The new card stays in a local pointer so that the later lock() can still find it.
  this->cmd().SetWord({}, other);
  EXPECT_FALSE(IsPresent(model->CurrentWord));
  EXPECT_EQ(model->CurrentSentence.lock(), this->phrase);
  EXPECT_EQ(model->TypeName, "短句");
  EXPECT_EQ(model->CurrentCard.lock(), other);
  // With both records gone the speech type falls back to word although TypeName still names the
  // sentence page, so the two can disagree and neither may be derived from the other.
  this->cmd().SetSentence({}, this->card);
  EXPECT_EQ(model->TypeName, "短句");
  EXPECT_EQ(model->GetISEType(), ISEType::word) << "neither present";
  EXPECT_EQ(model->GetTopic(), "");
  this->frames(1);
  EXPECT_EQ(energy->Sentence->text(), "It's a black cat, isn't it?");
  EXPECT_EQ(this->uiErrors(), std::vector<std::string>{});
}

// The cases share one open window and depend on their order, because each starts from the maximum
// that the one before left on the bar.
TYPED_TEST(SpeechOverlaysTest, TheLifeBarTakesItsValueBeforeItsMaximumAndIsNeverClamped) {
  this->open();
  gui::UIProgressBar* life = this->ui()->Life;
  ASSERT_NE(life, nullptr);
  EXPECT_EQ(life->value(), 100);
  EXPECT_EQ(life->max(), 100);
  struct Case {
    float life, total;
  };
  // A card of 10 lives, then 100 of 100 again (which a clamped value would show as 10), then more than the total.
  for (const Case& c : {Case{10, 10}, Case{100, 100}, Case{3, 10}, Case{12, 10}}) {
    SCOPED_TRACE(testing::Message() << c.life << " of " << c.total);
    this->cmd().SetDecreaseLife(c.life, c.total);
    this->frames(1);
    EXPECT_EQ(life->value(), c.life);
    EXPECT_EQ(life->max(), c.total);
  }
}

TYPED_TEST(SpeechOverlaysTest, ALoudEnoughVolumeStartsOneRippleAtTheSoundWaveSign) {
  this->open();
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  gui::UIObject* voice = this->ui()->VoiceWare;
  const float dt = 1.0f / 30;
  struct Case {
    float volume;
    std::size_t rings;
    float shownAlpha;   // the ripple shows at least 0.2
  };
  // The threshold lies above 0.05 and no higher than 0.06. At 0.06 the ripple's alpha is raised to
  // the floor of 0.2, while 0.6 is shown unchanged.
  for (const Case& c : {Case{0.05f, 0, 0}, Case{0.06f, 1, 0.2f}, Case{0.6f, 1, 0.6f}}) {
    SCOPED_TRACE(c.volume);
    // Raising the hub's event directly stands in for a recording, so no microphone is involved.
    hub.SoundVolume.invoke(c.volume);
    auto rings = this->rings();
    ASSERT_EQ(rings.size(), c.rings);
    if (rings.empty()) continue;
    gui::UIImage* ring = rings[0];
    // The sign's x and y are relative to its parent, so the parent converts them to global
    // coordinates before the root turns them into its own.
    const glm::vec2 bottom = gui::UIRoot::inst().globalToLocal(voice->parent()->localToGlobal({voice->x(), voice->y()}));
    EXPECT_FLOAT_EQ(ring->x(), bottom.x);
    EXPECT_FLOAT_EQ(ring->y(), bottom.y);
    EXPECT_FLOAT_EQ(ring->alpha(), c.shownAlpha);
    // From 100 towards volume x 1000 in volume x 1.5 s.
    const float size = c.volume * 1000, duration = c.volume * 1.5f;
    this->frames(1);
    // A quiet ripple shrinks: at volume 0.06 the target is 60 over 0.09 s, so one frame takes the
    // width from 100 to about 85.2. At 0.6 the target is 600 over 0.9 s, and one frame gives about
    // 118.5.
    EXPECT_NEAR(ring->width(), 100 + (size - 100) * dt / duration, 0.01);
    // The ring has to be gone before the next case, or it would be counted along with the new one.
    ASSERT_TRUE(this->eng().runUntil([&] { return this->rings().empty(); }, 60));
  }
}

TYPED_TEST(SpeechOverlaysTest, TheVolumeListenerIsOnTheHubWhileTheSoundWaveSignIsOnTheStage) {
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  EXPECT_EQ(hub.SoundVolume.size(), 0u);
  this->open();
  EXPECT_EQ(this->window()->parent(), UIManager::Instance().layer(EUIDepth::ui));
  EXPECT_EQ(hub.SoundVolume.size(), 1u);
  this->modules().template close<typename TestFixture::Window>(false);
  EXPECT_EQ(hub.SoundVolume.size(), 1u) << "hidden, still on the stage";

  // Taking the window off its layer, unlike hiding it, takes the sign off the stage and so removes
  // the listener without disposing anything.
  UIManager::Instance().remove(this->window());
  EXPECT_EQ(hub.SoundVolume.size(), 0u);
  // A volume of 0.5 is well above the ripple's threshold, so the lack of a ring shows that nobody
  // was listening.
  hub.SoundVolume.invoke(0.5f);
  EXPECT_TRUE(this->rings().empty());

  this->modules().template open<typename TestFixture::Window>();
  EXPECT_EQ(hub.SoundVolume.size(), 1u) << "added once on reopening";
  // Opening a window that is already open must not add a second listener, which would give two
  // rings for one volume.
  this->modules().template open<typename TestFixture::Window>();
  EXPECT_EQ(hub.SoundVolume.size(), 1u);

  this->modules().template close<typename TestFixture::Window>(true);
  EXPECT_EQ(hub.SoundVolume.size(), 0u) << "disposed";
  this->frames(1);
}

TYPED_TEST(SpeechOverlaysTest, APlayOutRunsOnlyWhileAttackingAndCountsDownOnGameTime) {
  struct Case {
    const char* name;
    bool word, sentence;
    ISEType type;
    std::string topic;
    float seconds;   // ConstInfo.GetTime of the topic
  };
  const Case cases[] = {
      {"a word", true, false, ISEType::word, "cat", 2},
      {"a sentence", false, true, ISEType::sentence, "It's a black cat, isn't it?", 6},
      {"neither", false, false, ISEType::word, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The model outlives the windows, so both setters run in each case, with null for the missing
    // record, to clear what the previous case left. The word goes first: a present sentence clears
    // it, and a null sentence leaves it alone.
    this->cmd().SetWord(c.word ? this->cat : nullptr, this->card);
    this->cmd().SetSentence(c.sentence ? this->phrase : nullptr, this->card);
    auto* view = this->open();
    ASSERT_NE(view, nullptr);
    this->recordSpeech(*view);
    gui::Controller* sign = this->ui()->SoundWareCtrl;
    gui::UIProgressBar* times = this->ui()->Times;
    ASSERT_TRUE(sign && times);
    // Read before the countdown starts, since the expected bar value below is worked out from the
    // bar's own maximum and not from the topic's seconds.
    const double maximum = times->max();

    view->SpeechVoice();
    EXPECT_TRUE(this->starts.empty()) << "not attacking";
    EXPECT_EQ(this->page(sign), "隐藏");
    EXPECT_EQ(view->Timer, nullptr);

    // The flag is the gate: the same call did nothing a moment ago and now starts the recording,
    // shows the sign and creates the timer.
    view->IsAttack = true;
    view->SpeechVoice();
    ASSERT_EQ(this->starts.size(), 1u);
    EXPECT_EQ(this->starts[0].type, c.type);
    EXPECT_EQ(this->starts[0].refText, c.topic);
    EXPECT_EQ(this->page(sign), "显示");
    EXPECT_FLOAT_EQ(view->TotalTime, c.seconds);
    EXPECT_FLOAT_EQ(view->TotalTime, ConstInfo::GetTime(c.topic));
    ASSERT_NE(view->Timer, nullptr);

    // The bar runs down from its own maximum by the game seconds counted, and stands at time scale 0.
    const double begun = engine::Time::time();
    // The timer reports a step before it counts that frame: the bar lags the count by at most a frame.
    this->frames(15);
    EXPECT_NEAR(times->value(), maximum - view->Timer->GetTimeElapsed(), 1.0 / 30 + 1e-4);
    engine::Time::setTimeScale(0);
    // One frame at time scale 0 lets the bar catch up with the last step counted. Without it the
    // bar could still move once after the value is noted.
    this->frames(1);
    const double before = times->value();
    this->frames(10);
    EXPECT_EQ(times->value(), before);
    // The time scale is global, and the countdown could never finish while it stays at 0.
    engine::Time::setTimeScale(1);

    ASSERT_TRUE(this->eng().runUntil([&] { return !this->stops.empty(); }, 300));
    // The frames run at time scale 0 add nothing to game time, so the whole play-out still
    // measures the topic's seconds, within one and a half frames.
    EXPECT_NEAR(engine::Time::time() - begun, c.seconds, 1.5 / 30) << "game seconds";
    EXPECT_EQ(this->stops[0].type, c.type);
    EXPECT_EQ(this->stops[0].refText, c.topic);
    EXPECT_EQ(this->page(sign), "隐藏");
    EXPECT_TRUE(this->scores.empty()) << "no answer came";

    // Disposing the window gives the next case a fresh view, with no timer and not attacking, as
    // the first checks of the loop require.
    this->modules().template close<typename TestFixture::Window>(true);
    this->frames(1);
    this->starts.clear();
    this->stops.clear();
  }
}

TYPED_TEST(SpeechOverlaysTest, TheHubsOldEntriesNeverAnswerSoAPlayOutReportsNoScore) {
  this->cmd().SetWord(this->cat, this->card);
  auto* view = this->open();
  view->IsAttack = true;
  view->SpeechVoice();
  // The speech entries are left as the view made them here. The countdown for "cat" takes 2 s, and
  // the 30 frames after it leave another second for a late answer.
  ASSERT_TRUE(this->eng().runUntil([&] { return view->Timer->isCompleted(); }, 90));
  this->frames(30);
  EXPECT_EQ(this->page(this->ui()->SoundWareCtrl), "隐藏");
  EXPECT_TRUE(this->scores.empty());
  EXPECT_EQ(view->m_score, 0);
}

TYPED_TEST(SpeechOverlaysTest, TheAnswerSendsItsScoreWhateverItsFlagWhileStillAttacking) {
  this->cmd().SetWord(this->cat, this->card);
  auto* view = this->open();
  // Complete sends the current score whatever its argument, and does so on a view that was never
  // set to attack. Before any answer that score is 0, hence two zeros.
  view->Complete(true);
  view->Complete(false);
  EXPECT_EQ(this->scores, (std::vector<float>{0, 0})) << "before any answer";
  this->scores.clear();

  struct Case {
    bool result;
    float score;
    bool attackingAtTheEnd;
  };
  // The flag does not alter the score sent: 41 goes out although its result is false. In the last
  // case the attack ends 30 frames, or one second, into the 2 s countdown, so 88 is stored but not
  // sent.
  for (const Case& c : {Case{true, 73, true}, Case{false, 41, true}, Case{true, 88, false}}) {
    SCOPED_TRACE(testing::Message() << c.result << " " << c.score << " " << c.attackingAtTheEnd);
    this->scores.clear();
    this->recordSpeech(*view, std::pair{c.result, c.score});
    view->IsAttack = true;
    view->SpeechVoice();
    this->frames(30);
    view->IsAttack = c.attackingAtTheEnd;
    ASSERT_TRUE(this->eng().runUntil([&] { return !this->stops.empty(); }, 90));
    // Cleared so that the next case waits for its own countdown instead of finding this one's
    // stop.
    this->stops.clear();
    EXPECT_EQ(view->m_score, c.score) << "kept whatever happens next";
    if (c.attackingAtTheEnd)
      EXPECT_EQ(this->scores, std::vector<float>{c.score});
    else
      EXPECT_TRUE(this->scores.empty());
  }
}

TYPED_TEST(SpeechOverlaysTest, DisposingTheWindowMidCountdownEndsThePlayOutWithoutAScore) {
  SoundMgr& sound = SoundMgr::Instance();
  // The music is lowered and the video muted before the overlay opens, so that the disposal has
  // something to undo. Afterwards the current volume must be back at the default of 0.7 and the
  // video audible.
  sound.PlayBackGround("Effects/btn", 0.7f);
  sound.BackGroundVolumeLow();
  VideoMgr& video = VideoMgr::Instance();
  video.Play(this->data.write("a.mp4", "SIMVIDEO duration=8000 width=32 height=18\n"), 0, false, true);
  this->frames(3);
  ASSERT_TRUE(video.mediaPlayer->muted());

  this->cmd().SetWord(this->cat, this->card);
  auto* view = this->open();
  this->recordSpeech(*view, std::pair{true, 95.0f});
  view->IsAttack = true;
  view->SpeechVoice();
  // Twenty frames are about two thirds of a second, well inside the 2 s countdown.
  this->frames(20);
  ::Timer::Ptr countdown = view->Timer;

  // Disposal ends the view, so from here the test reads the timer through its own shared pointer
  // and leaves the view pointer alone.
  this->modules().template close<typename TestFixture::Window>(true);
  EXPECT_TRUE(countdown->isCancelled());
  EXPECT_FALSE(video.mediaPlayer->muted());
  EXPECT_FLOAT_EQ(sound.m_CurrentVolume, sound.m_DefaultVolume);
  EXPECT_FLOAT_EQ(sound.m_DefaultVolume, 0.7f);
  // Ninety frames are 3 s, longer than the countdown had left. Had it gone on, the recorded entry
  // would have answered with 95.
  this->frames(90);
  EXPECT_TRUE(this->stops.empty()) << "the countdown never ends";
  EXPECT_TRUE(this->scores.empty());
  EXPECT_EQ(this->cmd().template getSource<typename TestFixture::View>(), nullptr);
}

TYPED_TEST(SpeechOverlaysTest, InitActsOnlyOnAnOpenViewAndOnlyTheMonsterShootingPlaysItsEnergy) {
  const bool plays = TypeParam::Row.initPlaysEnergy;
  // Without a view the operation must return quietly: it neither creates one nor logs anything.
  initOf(this->cmd());   // no view: nothing
  EXPECT_EQ(this->log.count("ShootMonsterView"), 0u);

  this->open();
  EXPECT_EQ(this->log.count("ShootMonsterView"), plays ? 1u : 0u) << "logged as the view is made";
  gui::Transition* energy = this->ui()->EnergyGroup->NengLiangDongHua;
  ASSERT_NE(energy, nullptr);
  EXPECT_FALSE(energy->playing());
  // The same call that did nothing before now reaches the view, and the family's row says whether
  // the energy transition starts.
  initOf(this->cmd());
  EXPECT_EQ(energy->playing(), plays);
  // Forty frames are about 1.3 s. A looping transition would still be playing then.
  this->frames(40);
  EXPECT_FALSE(energy->playing()) << "once";
}

namespace {

// A course map of `grade`: a word card and a phrase card, their texts prefixed with `tag`.
std::string mapPackage(int grade, const std::string& tag) {
  // The order of the nodes matters: the test takes the first as the word card and the second as
  // the phrase card. The grade serves as the tag, so a topic such as "10 cat" tells which map it
  // came from.
  MapProfile profile;
  profile.id = grade;
  auto word = std::make_unique<MapNodeContentWord>();
  word->data.en = tag + " cat";
  profile.nodes.emplace_back().content = std::move(word);
  auto phrase = std::make_unique<MapNodeContentPhrase>();
  phrase->data.en = tag + " a cat";
  profile.nodes.emplace_back().content = std::move(phrase);
  return PackageBuilder()
      .add("map", "data", "map.json", ContentRecordJson::MapProfileToText(profile), "MapProfile")
      .build();
}

}  // namespace

TYPED_TEST(SpeechOverlaysTest, RecordsOfAReplacedMapReadAsAbsent) {
  for (int grade : {10, 11})
    this->serve("android2018/map104001/map" + std::to_string(grade) + ".ab",
                mapPackage(grade, std::to_string(grade)));
  auto load = [this](int grade) {
    bool done = false;
    KnowledgeLibrary::InitCard(grade, [&](bool ok) {
      EXPECT_TRUE(ok);
      done = true;
    });
    // The callback writes to done by reference, so the wait must finish before this function
    // returns and the variable goes away.
    this->until(done);
  };
  auto* model = this->cmd().model();

  struct Case {
    const char* name;
    std::function<void(MapNode& wordCard, MapNode& phraseCard)> set;
    std::string topic;
  };
  const Case cases[] = {
      {"a word",
       [this](MapNode& wordCard, MapNode&) {
         // The record is taken by reference from inside the loaded map, not copied, so the handle
         // made from it depends on that map. The cast throws if the node holds another kind of
         // content.
         auto& word = dynamic_cast<MapNodeContentWord&>(*wordCard.content).data;
         this->cmd().SetWord(KnowledgeLibrary::WordRef(word), KnowledgeLibrary::CardRef(wordCard));
       },
       "10 cat"},
      {"a sentence",
       [this](MapNode&, MapNode& phraseCard) {
         auto& phrase = dynamic_cast<MapNodeContentPhrase&>(*phraseCard.content).data;
         this->cmd().SetSentence(KnowledgeLibrary::PhraseRef(phrase), KnowledgeLibrary::CardRef(phraseCard));
       },
       "10 a cat"},
  };
  this->open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded again for each case, because the previous one ended with map 11 in place.
    load(10);
    auto nodes = KnowledgeLibrary::MapNodeArr();
    ASSERT_EQ(nodes.size(), 2u);
    c.set(*nodes[0], *nodes[1]);
    EXPECT_TRUE(IsPresent(model->CurrentCard));
    EXPECT_EQ(model->GetTopic(), c.topic);
    this->frames(1);

    // No setter is called after this. Replacing the map is enough to make the card and the record
    // read as absent, with the type back at word and the topic empty.
    load(11);
    EXPECT_FALSE(IsPresent(model->CurrentCard));
    EXPECT_FALSE(IsPresent(model->CurrentWord));
    EXPECT_FALSE(IsPresent(model->CurrentSentence));
    EXPECT_EQ(model->GetISEType(), ISEType::word);
    EXPECT_EQ(model->GetTopic(), "");
    this->cmd().execute();
    this->frames(1);   // the view finds nothing to read
    // The label keeps the text of the first case in both rounds: the view does not blank it when
    // the word is gone, and the sentence case never writes it.
    EXPECT_EQ(this->ui()->EnergyGroup->Word->text(), "10 cat");
  }
}
