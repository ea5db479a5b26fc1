// The audio behaviours on the timeline: the volume envelope (volume at
// every refresh, one play per activation), the clip played from the point
// of the frame it starts at, and the dialogue line (one active line, the
// subtitle events, muting, the talker's source), with pausing and the
// items they are read from.

#include <any>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseware/BehaviorPlayer.h"
#include "courseware/CoursewareItems.h"
#include "courseware/CoursewareTestDoubles.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/elements/AudioElement.h"
#include "courseware/elements/CharacterElements.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"

namespace {

using json = nlohmann::json;
using engine::AudioClip;
using engine::AudioSource;
using courseware_test::Player;

/// An audio element holding a clip (as after loading) that counts the calls behaviours make.
class CountingAudio : public AudioElement {
 public:
  CountingAudio(const std::string& elementId, double seconds) : AudioElement(elementId) {
    SetName(elementId);
    // The clip is mono at 3000 samples a second, and adding 0.5 rounds to the nearest sample: 2.0
    // s gives 6000 samples. Tests can then compare the source's time with exact seconds.
    SetClip(AudioClip::create(elementId, static_cast<int>(seconds * 3000 + 0.5), 1, 3000));
    SetState(ElementState::Loaded);
  }
  // Each override records the call and then forwards it, so a test can check both the number of
  // calls and what the real source does.
  void SeekToRatio(float ratio) override {
    seeks.push_back(ratio);
    AudioElement::SeekToRatio(ratio);
  }
  void Play() override {
    ++plays;
    AudioElement::Play();
  }
  void Stop() override {
    ++stops;
    AudioElement::Stop();
  }
  // Ratios from 0 to 1 of the clip's length, in call order. They are not seconds.
  std::vector<float> seeks;
  int plays = 0;
  int stops = 0;
};

/// The "refreshSubtitle" events while it lives: the line shown, or null for a hide.
class Subtitles {
 public:
  Subtitles() {
    // The handler captures this, so the object must stay where it is, which is why copying is
    // deleted below. A hide arrives with no arguments and is stored as null. The cast needs
    // exactly a DialogueLineBehavior pointer, since any_cast throws for any other type.
    m_listener = EventMgr::Listener([this](const ObjectArray& args) {
      events.push_back(args.empty() ? nullptr : std::any_cast<DialogueLineBehavior*>(args.at(0)));
    });
    EventMgr::Instance().AddEventListener(EventDefine::REFRESH_SUBTITLE, m_listener, EventSource::Courseware);
  }
  // The same listener that was added must be removed here. Otherwise a later subtitle event would
  // write into a destroyed vector.
  ~Subtitles() { EventMgr::Instance().RemoveEventListener(EventDefine::REFRESH_SUBTITLE, m_listener); }
  Subtitles(const Subtitles&) = delete;
  Subtitles& operator=(const Subtitles&) = delete;

  std::vector<DialogueLineBehavior*> events;

 private:
  EventMgr::Listener m_listener;
};

// Builds the elements and behaviours the tests share. Behaviours hold plain pointers to their
// elements, so tests declare the elements before the Player: locals are destroyed in reverse
// order, and the elements then outlive it.
class AudioBehaviorTest : public EngineTest {
 protected:
  // The humanoid gets a scene object directly, without a load, so that it has something for its
  // voice to sit on.
  std::unique_ptr<HumanoidElement> talker(const std::string& id) {
    auto human = std::make_unique<HumanoidElement>(id);
    human->SetName(id);
    human->SetSceneObject(&engine::createObject(id));
    return human;
  }
  template <class T>
  std::unique_ptr<T> on(CoursewareElement& element, int start, int end) {
    return std::make_unique<T>(start, end, &element);
  }
  // The line starts without a talker. Tests that need one bind it afterwards with SetElements.
  std::unique_ptr<DialogueLineBehavior> line(AudioElement& element, int start, int end, std::string text = "Hello.") {
    return std::make_unique<DialogueLineBehavior>(start, end, &element, std::move(text), "你好。", nullptr);
  }
};

// ---- volume envelope ----

TEST_F(AudioBehaviorTest, TheEnvelopeVolumeIsTheFirstKeyHoldingTheFrameAndZeroWhereNoneDoes) {
  VolumeEnvelopeBehavior envelope(0, 30, std::string("a"));
  // The first two keys overlap on frames 5 to 10, where the earlier entry wins: frame 10 gives 50
  // and frame 11 gives 80. Both ends of a key count, so {20, 20, 30} covers just frame 20, and the
  // gap from 16 to 19 gives 0.
  envelope.volumes = {{0, 10, 50}, {5, 15, 80}, {20, 20, 30}};
  const struct {
    int frame;
    int volume;
  } cases[] = {{0, 50}, {10, 50}, {5, 50}, {11, 80}, {15, 80}, {16, 0}, {20, 30}, {21, 0}, {-1, 0}, {INT_MAX, 0}};
  for (const auto& c : cases) EXPECT_EQ(envelope.GetVolumeAt(c.frame), c.volume) << "frame " << c.frame;
  envelope.volumes.clear();
  EXPECT_EQ(envelope.GetVolumeAt(0), 0);
}

TEST_F(AudioBehaviorTest, TheEnvelopeSetsTheVolumeAtEveryRefreshButPlaysOncePerActivation) {
  CountingAudio music("music", 10.0);
  Player player;
  auto& envelope = player.Add(on<VolumeEnvelopeBehavior>(music, 0, 20));
  // Key volumes are percentages, while the source takes a fraction: 40 becomes 0.4.
  envelope.volumes = {{0, 4, 100}, {5, 9, 40}, {10, 20, 70}};

  player.Refresh(RefreshState::Init, 0);
  EXPECT_EQ(envelope.GetState(), BehaviorState::Drag) << "also started by the Init refresh";
  EXPECT_EQ(music.plays, 1);
  EXPECT_TRUE(music.GetSource()->isPlaying());
  // Frames 5 and 10 are the first frames of the second and third keys, and 9 and 20 are last
  // frames. This shows that the volume changes exactly at a key's border and that frame 20 still
  // belongs to the envelope.
  const struct {
    int frame;
    float volume;
  } steps[] = {{1, 1.0f}, {5, 0.4f}, {9, 0.4f}, {10, 0.7f}, {20, 0.7f}};
  for (const auto& step : steps) {
    player.Refresh(RefreshState::Play, step.frame);
    EXPECT_FLOAT_EQ(music.GetSource()->volume(), step.volume) << "frame " << step.frame;
  }
  EXPECT_EQ(music.plays, 1) << "a playing envelope is not started again";
  EXPECT_EQ(envelope.GetState(), BehaviorState::Drag) << "started by Init, it stays in Drag";

  player.Refresh(RefreshState::Play, 21);   // out of range
  EXPECT_EQ(music.stops, 1);
  EXPECT_EQ(envelope.GetState(), BehaviorState::Sleep);
  // The stop at frame 21 put the envelope to sleep, so going back into its range starts it afresh.
  // A Play refresh starts it this time, which gives the state Play and not Drag.
  player.Refresh(RefreshState::Play, 3);
  EXPECT_EQ(music.plays, 2) << "a new activation plays again";
  EXPECT_EQ(envelope.GetState(), BehaviorState::Play);
}

TEST_F(AudioBehaviorTest, EnvelopesAreStoppedWhileADialogueLinePlaysAndPlayAgainAfterIt) {
  CountingAudio music("music", 30.0);
  CountingAudio speech("speech", 1.0);
  Player player;
  auto& envelope = player.Add(on<VolumeEnvelopeBehavior>(music, 0, 100));
  // One key with a volume above 0 covers the whole range, so silence at frame 10 can come only
  // from the envelope being stopped, not from its volume or its range.
  envelope.volumes = {{0, 100, 60}};
  player.Add(line(speech, 10, 20));

  player.Refresh(RefreshState::Play, 5);
  EXPECT_TRUE(music.GetSource()->isPlaying());
  player.Refresh(RefreshState::Play, 10);
  EXPECT_FALSE(music.GetSource()->isPlaying());
  EXPECT_EQ(envelope.GetState(), BehaviorState::Sleep);
  // Frame 21 is the first after the line's end. The envelope is still in range and asleep, so it
  // plays a second time, the first having been at frame 5.
  player.Refresh(RefreshState::Play, 21);
  EXPECT_TRUE(music.GetSource()->isPlaying());
  EXPECT_EQ(music.plays, 2);
}

// ---- play audio ----

TEST_F(AudioBehaviorTest, PlayAudioStartsTheClipAtThePointOfTheFrameItStartsAt) {
  // The start point is the share of the range already passed: frame 30 of 20 to 40 is 10/20, so
  // half of the 2 s clip, or 1.0 s. At the end frame the share would be the whole clip, and the
  // expected time is 0 instead. A range of no length has no share to compute and also starts at 0.
  const struct {
    const char* name;
    int start, end, frame;
    double seconds;   // into the 2 s clip
  } cases[] = {
      {"at the start", 20, 40, 20, 0.0},
      {"half-way through the range", 20, 40, 30, 1.0},
      {"at the end: nothing is left to play", 20, 40, 40, 0.0},
      {"open end", 20, INT_MAX, 30, 0.0},
      {"range of no length", 20, 20, 20, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own clip and player, because an already playing behaviour would not
    // start again and the play count would carry over.
    CountingAudio clip("clip", 2.0);
    Player player;
    auto& play = player.Add(on<PlayAudioBehavior>(clip, c.start, c.end));
    player.Refresh(RefreshState::Play, c.frame);
    EXPECT_EQ(play.GetState(), BehaviorState::Play);
    EXPECT_EQ(clip.plays, 1);
    EXPECT_NEAR(clip.GetSource()->time(), c.seconds, 1e-6);
  }
}

TEST_F(AudioBehaviorTest, PlayAudioStaysSilentForInitAndDragAndPlaysOnlyOnce) {
  CountingAudio clip("clip", 5.0);
  Player player;
  auto& play = player.Add(on<PlayAudioBehavior>(clip, 0, 40));
  player.Refresh(RefreshState::Init, 0);
  player.Refresh(RefreshState::Drag, 10);
  EXPECT_EQ(clip.plays, 0);
  EXPECT_NE(play.GetState(), BehaviorState::Play);
  // The element has no source object of its own yet, since neither the Init nor the Drag refresh
  // made it sound.
  EXPECT_EQ(clip.GetSourceObject(), nullptr);

  // Frame 10 was already reached by dragging, and playing from it still starts the clip, at 10/40
  // = 0.25. Frames 11 and 12 find it playing and neither seek nor play again.
  player.Refresh(RefreshState::Play, 10);
  player.Refresh(RefreshState::Play, 11);
  player.Refresh(RefreshState::Play, 12);
  EXPECT_EQ(clip.plays, 1);
  EXPECT_EQ(clip.seeks, (std::vector<float>{0.25f}));
  EXPECT_EQ(play.GetName(), "clip") << "named after its element";
}

// ---- dialogue lines ----

TEST_F(AudioBehaviorTest, OnlyOneLineIsActiveTheLaterInTheDocumentWhileTwoOverlap) {
  CountingAudio long_("long", 3.0);
  CountingAudio short_("short", 1.0);
  Subtitles subtitles;
  Player player;
  // The order of the Add calls stands for the order in the document. Both lines are in range from
  // 10 to 20, and the one added later wins there.
  auto& outer = player.Add(line(long_, 0, 30, "outer"));
  auto& inner = player.Add(line(short_, 10, 20, "inner"));

  // Frame 0 lies inside the outer line's range, so the empty list comes from the Init refresh and
  // not from the frame.
  player.Refresh(RefreshState::Init, 0);
  EXPECT_TRUE(player.Active().empty()) << "a line is never active at Init";
  EXPECT_TRUE(subtitles.events.empty());

  // Frame 20 still belongs to the inner line. At 21 the outer line, still in range, becomes active
  // again, and at 31 both ranges are over.
  const struct {
    int frame;
    DialogueLineBehavior* active;
  } steps[] = {{1, &outer}, {10, &inner}, {20, &inner}, {21, &outer}, {31, nullptr}};
  for (const auto& step : steps) {
    player.Refresh(RefreshState::Play, step.frame);
    CoursewareBehavior::List expected;
    if (step.active) expected.push_back(step.active);
    EXPECT_EQ(player.Active(), expected) << "frame " << step.frame;
  }
  // Shown, hidden when the inner one takes over, and so on: every stop hides.
  EXPECT_EQ(subtitles.events, (std::vector<DialogueLineBehavior*>{&outer, nullptr, &inner, nullptr, &outer, nullptr}));
  // The outer line is started twice, at 1/30 and at 21/30 = 0.7, so its recording skips the part
  // the inner line covered.
  EXPECT_EQ(long_.seeks, (std::vector<float>{1.0f / 30.0f, 0.7f})) << "the outer line goes on where frame 21 is";
}

TEST_F(AudioBehaviorTest, DraggingOverALineKeepsItSilentAndWithoutSubtitle) {
  CountingAudio speech("speech", 2.0);
  Subtitles subtitles;
  Player player;
  auto& spoken = player.Add(line(speech, 0, 20));
  player.Refresh(RefreshState::Drag, 5);
  EXPECT_EQ(player.Active(), CoursewareBehavior::List{&spoken}) << "in range, so collected";
  EXPECT_EQ(speech.plays, 0);
  EXPECT_TRUE(subtitles.events.empty());
  EXPECT_NE(spoken.GetState(), BehaviorState::Play);

  // The line is already in the active list from the drag but not in the state Play, so this
  // refresh starts it. Frame 10 of 20 is half of the 2 s clip, hence 1.0 s.
  player.Refresh(RefreshState::Play, 10);   // the game mode plays on from there
  EXPECT_EQ(speech.plays, 1);
  EXPECT_EQ(subtitles.events, (std::vector<DialogueLineBehavior*>{&spoken}));
  EXPECT_NEAR(speech.GetSource()->time(), 1.0, 1e-6);
}

TEST_F(AudioBehaviorTest, EveryStopRaisesTheHideEventAlsoForALineThatNeverPlayed) {
  CountingAudio speech("speech", 1.0);
  Subtitles subtitles;
  auto never = line(speech, 0, 10);
  // A new line does not begin in the state Sleep, so the first Stop also stops the recording. The
  // second finds the line asleep and only raises the event, which gives two hides but one stop.
  never->Stop(0);
  never->Stop(0);
  EXPECT_EQ(subtitles.events, (std::vector<DialogueLineBehavior*>{nullptr, nullptr}));
  EXPECT_EQ(never->GetState(), BehaviorState::Sleep);
  EXPECT_EQ(speech.stops, 1) << "the recording is stopped only when the line was not asleep";

  // This line knows its element just by id and has no pointer to it. Its show and its hide bring
  // the two events so far to four.
  DialogueLineBehavior orphan(0, 10, std::string("nothing"));
  orphan.Refresh(RefreshState::Play, 2);
  orphan.Stop(3);
  EXPECT_EQ(subtitles.events.size(), 4u) << "a line without an audio element still shows and hides";
}

TEST_F(AudioBehaviorTest, AMutedLineShowsItsSubtitleAndPlaysNothing) {
  CountingAudio speech("speech", 2.0);
  Subtitles subtitles;
  Player player;
  auto& spoken = player.Add(line(speech, 0, 20));
  // Muting must leave the state alone: the line still becomes Play and shows its text, and only
  // the seek and the play are left out.
  spoken.SetAudioMuted(true);
  player.Refresh(RefreshState::Play, 5);
  EXPECT_EQ(subtitles.events, (std::vector<DialogueLineBehavior*>{&spoken}));
  EXPECT_EQ(speech.plays, 0);
  EXPECT_TRUE(speech.seeks.empty());
  EXPECT_EQ(spoken.GetState(), BehaviorState::Play);

  // Leaving the range puts the line to sleep. Without this step the line would still be playing at
  // frame 10 and would not be started again, so unmuting would not be heard.
  player.Refresh(RefreshState::Play, 21);
  spoken.SetAudioMuted(false);   // follow reading: heard first
  player.Refresh(RefreshState::Play, 10);
  EXPECT_EQ(speech.plays, 1);
  EXPECT_NEAR(speech.GetSource()->time(), 1.0, 1e-6);
}

TEST_F(AudioBehaviorTest, ALineSoundsFromItsTalkerAndWithoutOneFromItsOwnSource) {
  auto girl = talker("Lily");
  CountingAudio speech("speech", 1.0);
  cwtest::ScriptedElement prop("p1", nullptr);
  const struct {
    const char* name;
    // What SetElements receives: the elements found for the ids of GetElementIds, in the same
    // order. The talker has the first place, which may hold null or be missing.
    std::vector<CoursewareElement*> bound;
    bool hasTalker;
  } cases[] = {
      {"a humanoid", {girl.get()}, true},
      {"another kind of element", {&prop}, false},
      {"nothing under the id", {nullptr}, false},
      {"no entry at all", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh element for each case, because a source object made in one case would spoil the
    // check for it in the next.
    AudioElement element(std::string("a"));
    DialogueLineBehavior spoken(0, 10, &element, "Hi.", "嗨。", nullptr);
    spoken.SetElements(c.bound);
    EXPECT_EQ(spoken.GetTalker(), c.hasTalker ? girl.get() : nullptr);
    EXPECT_EQ(spoken.GetTalkerName(), c.hasTalker ? "Lily" : "");
    AudioSource* source = element.GetSource();
    // With a talker, the source sits on the character's scene object and the element has none of
    // its own. Without one it is the other way round.
    EXPECT_EQ(&source->sceneObject() == girl->GetSceneObject(), c.hasTalker);
    EXPECT_EQ(element.GetSourceObject() != nullptr, !c.hasTalker);
  }

  DialogueLineBehavior byTalker(0, 10, &speech, "Hi.", "嗨。", girl.get());
  EXPECT_EQ(byTalker.GetTalkerId(), "Lily");
  EXPECT_EQ(byTalker.GetElementIds(), (std::vector<std::string>{"Lily"}));
  // A line without a talker still reports one id, an empty one, so the list keeps its length.
  DialogueLineBehavior alone(0, 10, &speech, "Hi.", "嗨。", nullptr);
  EXPECT_EQ(alone.GetElementIds(), (std::vector<std::string>{""})) << "an empty place, bound to nothing";
}

TEST_F(AudioBehaviorTest, PausingTheShowKeepsTheLineATalkerSpeaksNowEvenWhenAnEarlierLineSharesTheVoice) {
  auto girl = talker("Lily");
  CountingAudio first("first", 1.0);
  CountingAudio second("second", 2.0);
  Player player;
  auto& one = player.Add(line(first, 0, 10));
  auto& two = player.Add(line(second, 11, 30));
  one.SetElements({girl.get()});
  two.SetElements({girl.get()});
  // Both lines speak through this one source. Pausing or resuming the first, inactive line must
  // therefore not disturb what the second has playing on it.
  AudioSource* voice = girl->GetAudioSource();

  player.Refresh(RefreshState::Play, 11);
  // Frame 11 is the second line's start, so its clip begins at 0, and three engine frames bring it
  // to the 0.1 s expected below.
  frames(3);
  player.Pause();   // as a game mode does at the start of a line
  EXPECT_TRUE(voice->isPaused());
  // Thirty more frames pass while paused. The time is still 0.1 s after Resume, so the voice went
  // on from where it stood.
  frames(30);
  player.Resume();
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_EQ(voice->clip(), second.GetClip());
  EXPECT_NEAR(voice->time(), 0.1, 1e-6);
}

TEST_F(AudioBehaviorTest, ATalkersNextLineTakesOverTheVoiceTheLineBeforeItStopped) {
  auto girl = talker("Lily");
  CountingAudio first("first", 1.0);
  CountingAudio second("second", 2.0);
  Player player;
  auto& one = player.Add(line(first, 0, 10));
  auto& two = player.Add(line(second, 11, 30));
  one.SetElements({girl.get()});
  two.SetElements({girl.get()});
  AudioSource* voice = girl->GetAudioSource();

  player.Refresh(RefreshState::Play, 5);
  EXPECT_EQ(voice->clip(), first.GetClip());
  EXPECT_TRUE(voice->isPlaying());
  // The order matters because the voice is shared: a stop coming after the second line's start
  // would silence the new clip.
  player.Refresh(RefreshState::Play, 11);   // the first line stops, then the second starts
  EXPECT_EQ(first.stops, 1);
  EXPECT_EQ(voice->clip(), second.GetClip());
  EXPECT_TRUE(voice->enabled());
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_EQ(first.GetSourceObject(), nullptr);
  EXPECT_EQ(second.GetSourceObject(), nullptr) << "both lines sound from the character";
}

TEST_F(AudioBehaviorTest, AudioBehavioursWithoutAnAudioElementMoveThroughTheirStatesSilently) {
  cwtest::ScriptedElement prop("p1", nullptr);
  std::vector<std::unique_ptr<AudioBehavior>> behaviours;
  // The casts give both entries the same type, which the braced list needs. One target is missing
  // altogether, the other is an element that is not audio.
  for (CoursewareElement* target : {static_cast<CoursewareElement*>(nullptr), static_cast<CoursewareElement*>(&prop)}) {
    behaviours.push_back(std::make_unique<PlayAudioBehavior>(0, 10, target));
    behaviours.push_back(std::make_unique<VolumeEnvelopeBehavior>(0, 10, target));
    behaviours.push_back(std::make_unique<DialogueLineBehavior>(0, 10, std::string("p1")));
  }
  // The behaviours are called directly, without a Player, to walk each one through refresh, pause,
  // resume and stop with nothing to sound.
  for (auto& b : behaviours) {
    b->Refresh(RefreshState::Play, 5);
    EXPECT_EQ(b->GetState(), BehaviorState::Play) << b->GetBehaviorType();
    b->Pause();
    b->Resume();
    b->Stop(6);
    EXPECT_EQ(b->GetState(), BehaviorState::Sleep);
  }
}

// ---- items ----

TEST_F(AudioBehaviorTest, ItemsAreReadWithTheirOwnKeys) {
  // The first argument picks the class: 11 a dialogue line, 12 a volume envelope, 13 a played
  // clip. Each dynamic_cast checks that choice before the values are read.
  auto lineItem = CoursewareBehavior::Create(11, json{{"type", 11}, {"id", "l1"}, {"frame", 4}, {"endFrame", 9},
                                                     {"elementId", "a1"}, {"text", "Good morning!"},
                                                     {"translation", "早上好！"}, {"talkerId", "h1"}});
  auto* spoken = dynamic_cast<DialogueLineBehavior*>(lineItem.get());
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->GetStartFrame(), 4);
  EXPECT_EQ(spoken->GetEndFrame(), 9);
  EXPECT_EQ(spoken->GetElementId(), "a1");
  EXPECT_EQ(spoken->GetText(), "Good morning!");
  EXPECT_EQ(spoken->GetTranslation(), "早上好！");
  EXPECT_EQ(spoken->GetElementIds(), (std::vector<std::string>{"h1"}));
  EXPECT_FALSE(spoken->IsAudioMuted());

  auto bare = CoursewareBehavior::Create(11, json{{"type", 11}, {"elementId", "a1"}});
  auto* plain = dynamic_cast<DialogueLineBehavior*>(bare.get());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetText(), "");
  EXPECT_EQ(plain->GetTalkerId(), "");

  // The second key gives its volume as the text "70", which is read as the number 70.
  auto envelopeItem = CoursewareBehavior::Create(
      12, json{{"type", 12}, {"elementId", "a2"},
               {"volumes", json::array({{{"startFrame", 0}, {"endFrame", 5}, {"volume", 30}}, {{"volume", "70"}}})}});
  auto* envelope = dynamic_cast<VolumeEnvelopeBehavior*>(envelopeItem.get());
  ASSERT_NE(envelope, nullptr);
  ASSERT_EQ(envelope->GetVolumes().size(), 2u);
  EXPECT_TRUE(envelope->GetVolumes()[0].Equals(VolumeKey(0, 5, 30)));
  EXPECT_TRUE(envelope->GetVolumes()[1].Equals(VolumeKey(0, 0, 70))) << "absent keys read 0";

  // An empty array is a valid envelope with no keys, unlike a missing or wrongly typed one, which
  // is skipped.
  auto empty = CoursewareBehavior::Create(12, json{{"type", 12}, {"volumes", json::array()}});
  ASSERT_NE(dynamic_cast<VolumeEnvelopeBehavior*>(empty.get()), nullptr);
  EXPECT_TRUE(dynamic_cast<VolumeEnvelopeBehavior*>(empty.get())->GetVolumes().empty());

  auto once = CoursewareBehavior::Create(13, json{{"type", 13}, {"frame", 1}, {"endFrame", 2}});
  EXPECT_NE(dynamic_cast<PlayAudioBehavior*>(once.get()), nullptr);
}

TEST_F(AudioBehaviorTest, AnEnvelopeWithoutItsVolumesIsSkippedAndABadValueFailsTheDocument) {
  for (const json& volumes : {json(), json("50"), json::object()}) {
    json item{{"type", 12}, {"id", "e1"}};
    // The null entry stands for an absent key, so nothing is written for it. The other two put a
    // text and an object where an array is needed.
    if (!volumes.is_null()) item["volumes"] = volumes;
    bool skipped = false;
    EXPECT_EQ(CreateBehaviorItem(12, item, skipped), nullptr) << item.dump();
    EXPECT_TRUE(skipped) << item.dump();
  }
  EXPECT_TRUE(log.containsPart("VolumeEnvelopeBehavior needs \"volumes\" as an array: e1"));
  // The array itself is right here, but "loud" cannot be read as a number. That throws, where a
  // wrong container only skips the item.
  json bad{{"type", 12}, {"volumes", json::array({{{"volume", "loud"}}})}};
  bool skipped = false;
  EXPECT_THROW(CreateBehaviorItem(12, bad, skipped), ValueFormatError);
}

TEST_F(AudioBehaviorTest, VolumeKeysCompareByStartFrameAndWriteTheirThreeKeys) {
  const VolumeKey key(5, 9, 80);
  EXPECT_EQ(key.CompareTo(VolumeKey(6, 0, 0)), -1);
  // Only the start frames are compared, so two keys can compare as 0 and still not be equal.
  EXPECT_EQ(key.CompareTo(VolumeKey(5, 1, 1)), 0);
  EXPECT_EQ(key.CompareTo(VolumeKey(4, 20, 80)), 1);
  EXPECT_FALSE(key.Equals(VolumeKey(5, 9, 81)));
  // Plain nlohmann::json sorts its keys by name and would write endFrame first, so this text also
  // fixes the order in which the keys are written.
  EXPECT_EQ(key.ToJson().dump(), R"({"startFrame":5,"endFrame":9,"volume":80})");
  EXPECT_TRUE(VolumeKey(key.ToJson()).Equals(key));
  EXPECT_TRUE(key.Contains(5));
  EXPECT_TRUE(key.Contains(9));
  EXPECT_FALSE(key.Contains(10));
}

}  // namespace
