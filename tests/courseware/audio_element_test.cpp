// The audio element: loading its clip from the content store (and the
// order in which it reports), the source it sounds through (its own or a
// character's, always holding this element's clip), its length in frames,
// seeking, scrubbing with scheduled slices, play, stop, pause and unload.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentStoreTest.h"
#include "courseware/elements/AudioElement.h"
#include "courseware/elements/CharacterElements.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "speech/WavUtility.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;

constexpr double kFrame = 1.0 / 30.0;

// Adding 0.5 before the cast rounds to the nearest sample, so a product that falls just short of a
// whole number does not lose one: 0.5 s at 3000 Hz is 1500.5, cut to 1500.
std::shared_ptr<AudioClip> clipOf(double seconds, int frequency = 3000, const std::string& name = "clip") {
  return AudioClip::create(name, static_cast<int>(seconds * frequency + 0.5), 1, frequency);
}

std::string wavOf(double seconds) {
  auto bytes = WavUtility::FromAudioClip(*clipOf(seconds, 16000));
  return {bytes.begin(), bytes.end()};
}

class AudioElementTest : public ContentStoreTest {
 protected:
  /// An element holding a clip of `seconds`, as after loading.
  std::unique_ptr<AudioElement> loaded(const std::string& id, double seconds, const std::string& clipName = "clip") {
    auto element = std::make_unique<AudioElement>(id);
    element->SetName(id);
    element->SetClip(clipOf(seconds, 3000, clipName));
    // No Load() runs here, so the state is set by hand. The element has no source yet: it makes
    // its own on first use unless a test gives it a character's with SetSource().
    element->SetState(ElementState::Loaded);
    return element;
  }

  /// A humanoid standing on an object made here.
  std::unique_ptr<HumanoidElement> talker(const std::string& id) {
    auto human = std::make_unique<HumanoidElement>(id);
    // The character's audio source is a component of this scene object, so destroying the object
    // takes the voice with it.
    human->SetSceneObject(&engine::createObject(id));
    return human;
  }
};

// ---- loading ----

TEST_F(AudioElementTest, ALoadedClipIsKeptAndTheElementIsLoadedBeforeItsCompletionRuns) {
  serve("sound/line1.wav", wavOf(0.5));
  AudioElement element(nlohmann::json{{"type", 24}, {"id", "a1"}, {"url", "sound/line1.wav"}, {"name", "Line"}});
  std::vector<ElementState> seen;
  std::vector<bool> clipAtCompletion;
  int progressReports = 0;
  element.Load(0, [&](CoursewareElement& e) {
    EXPECT_EQ(&e, &element);
    seen.push_back(e.GetState());
    clipAtCompletion.push_back(element.GetClip() != nullptr);
  }, [&](float, float) { ++progressReports; });
  // Load() returns before the clip is there: the state is Loading and the completion has not run
  // yet.
  EXPECT_EQ(element.GetState(), ElementState::Loading);
  ASSERT_TRUE(eng().runUntil([&] { return !seen.empty(); }));
  // More frames after the first completion, so that a second one would show up in the vectors
  // compared below.
  frames(3);

  EXPECT_EQ(seen, (std::vector<ElementState>{ElementState::Loaded}));
  EXPECT_EQ(clipAtCompletion, (std::vector<bool>{true}));
  EXPECT_GT(progressReports, 0);
  ASSERT_NE(element.GetClip(), nullptr);
  // 8000 samples at 16000 Hz come back as 0.5 s, which makes 5 frames.
  EXPECT_NEAR(element.GetClip()->length(), 0.5, 1e-6);
  EXPECT_EQ(element.GetFrameCount(), 5);
  EXPECT_TRUE(fs::exists(cached("sound/line1.wav"))) << "the clip is kept in the local cache";
  EXPECT_EQ(element.GetSourceObject(), nullptr) << "no source before one is needed";
}

TEST_F(AudioElementTest, AClipThatDoesNotArriveFailsTheLoadAndStillCompletes) {
  serve("sound/missing.wav", "not found", 404);
  AudioElement element(nlohmann::json{{"id", "a1"}, {"url", "sound/missing.wav"}});
  std::vector<ElementState> seen;
  // The progress callback may be null. The completion may not be left out on failure, or whoever
  // counts finished elements would wait for this one for good.
  element.Load(0, [&](CoursewareElement& e) { seen.push_back(e.GetState()); }, nullptr);
  ASSERT_TRUE(eng().runUntil([&] { return !seen.empty(); }));
  frames(3);
  EXPECT_EQ(seen, (std::vector<ElementState>{ElementState::LoadFailed}));
  EXPECT_EQ(element.GetClip(), nullptr);
}

TEST_F(AudioElementTest, AClipArrivingAfterUnloadIsDropped) {
  serve("sound/late.wav", wavOf(0.5));
  AudioElement element(nlohmann::json{{"id", "a1"}, {"url", "sound/late.wav"}});
  int completions = 0;
  element.Load(0, [&](CoursewareElement&) { ++completions; }, nullptr);
  // Unloaded before a single frame has run, so the request is still open. drain() and the frames
  // after it give the answer its chance to arrive, and it must change neither the state nor the
  // clip.
  element.Unload(false, nullptr);
  drain();
  frames(3);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(element.GetState(), ElementState::NotLoaded);
  EXPECT_EQ(element.GetClip(), nullptr);
}

// ---- frames ----

TEST_F(AudioElementTest, TheFrameCountIsTheLengthInTenthsOfASecondRoundedUp) {
  // Cases are given in samples and frequency, not seconds, so the length is worked out by the clip
  // itself.
  struct Case {
    int samples;
    int frequency;
    int frames;
  };
  // Plain rounding up would turn a length a hair above 11 tenths into 12, so the count needs a
  // tolerance. The single sample limits it: 10/44100 is about 0.0002 of a frame and must still
  // count as 1.
  const Case cases[] = {
      {6150, 3000, 21},     // 2.05 s
      {6000, 3000, 20},     // 2.0 s: exact tenths stay as they are
      {48510, 44100, 11},   // 1.1 s, a hair above 11 in floating point
      {13230, 44100, 3},    // 0.3 s
      {1, 44100, 1},        // any sound takes a frame
      {0, 44100, 0},
  };
  for (const Case& c : cases) {
    AudioElement element(std::string("a"));
    element.SetClip(AudioClip::create("clip", c.samples, 1, c.frequency));
    EXPECT_EQ(element.GetFrameCount(), c.frames) << c.samples << " samples at " << c.frequency << " Hz";
  }
  AudioElement empty(std::string("none"));
  EXPECT_EQ(empty.GetFrameCount(), 0) << "no clip";
}

// ---- the source ----

TEST_F(AudioElementTest, TheOwnSourceIsMadeOnceOnFirstUseAndHoldsTheClip) {
  auto element = loaded("a1", 1.0);
  // Asking for the source is what creates it, together with the object it sits on.
  AudioSource* source = element->GetSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip(), element->GetClip());
  ASSERT_NE(element->GetSourceObject(), nullptr);
  EXPECT_EQ(&source->sceneObject(), element->GetSourceObject());
  EXPECT_EQ(element->GetSource(), source) << "made once";

  // The element's active flag is passed on to the object of its own source.
  element->SetActive(false);
  EXPECT_FALSE(element->GetSourceObject()->activeSelf());
  element->SetActive(true);
  EXPECT_TRUE(element->GetSourceObject()->activeSelf());
}

TEST_F(AudioElementTest, ASharedCharacterSourceGetsBackTheClipOfWhicheverElementUsesIt) {
  auto girl = talker("girl");
  auto first = loaded("a1", 1.0, "first");
  auto second = loaded("a2", 2.0, "second");
  // Both elements share this one source, which can hold only one clip at a time. Each use
  // therefore has to put the element's own clip back before acting on the source.
  AudioSource* voice = girl->GetAudioSource();
  first->SetSource(voice);
  second->SetSource(voice);

  first->Play();
  EXPECT_EQ(voice->clip(), first->GetClip());
  second->SeekToRatio(0.5f);
  EXPECT_EQ(voice->clip(), second->GetClip());
  // Half of the second clip's 2.0 s. Had the first clip stayed in the source, the ratio would have
  // given 0.5.
  EXPECT_NEAR(voice->time(), 1.0, 1e-9);
  first->SetVolume(0.25f);
  EXPECT_EQ(voice->clip(), first->GetClip()) << "a volume change also puts the clip back";
  EXPECT_FLOAT_EQ(voice->volume(), 0.25f);
  EXPECT_EQ(first->GetSourceObject(), nullptr) << "no own source while the character speaks";
}

TEST_F(AudioElementTest, UnloadDestroysTheOwnSourceButLeavesACharactersInPlace) {
  auto own = loaded("a1", 1.0);
  // Playing makes the own source, so there is an object to watch through the weak reference.
  own->Play();
  core::WeakRef<engine::SceneObject> ownObject(own->GetSourceObject());
  auto girl = talker("girl");
  auto spoken = loaded("a2", 1.0);
  spoken->SetSource(girl->GetAudioSource());
  spoken->Play();

  std::vector<std::string> unloaded;
  // The first argument asks for asynchronous unloading. With true the completion is called, with
  // false it is not, so the list ends up with "a1" alone.
  own->Unload(true, [&](CoursewareElement& e) { unloaded.push_back(e.id); });
  spoken->Unload(false, [&](CoursewareElement& e) { unloaded.push_back(e.id); });
  // The destroyed object is looked for only after a frame has run.
  frames(1);
  EXPECT_EQ(unloaded, (std::vector<std::string>{"a1"})) << "the completion only when asynchronous";
  EXPECT_FALSE(ownObject) << "the own source's object is gone";
  EXPECT_NE(girl->GetSceneObject()->getComponent<AudioSource>(), nullptr);
  EXPECT_NE(own->GetClip(), nullptr) << "the clip is kept";
  EXPECT_EQ(own->GetState(), ElementState::NotLoaded);
}

TEST_F(AudioElementTest, ACharactersSourceThatIsGoneIsReplacedByAnOwnOne) {
  auto girl = talker("girl");
  auto element = loaded("a1", 1.0);
  element->SetSource(girl->GetAudioSource());
  // The element still refers to the voice when its object goes. GetSource() has to notice this and
  // make a source of its own instead of handing out the dead one.
  engine::destroy(*girl->GetSceneObject());
  frames(1);
  AudioSource* source = element->GetSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(&source->sceneObject(), element->GetSourceObject());
  element->Play();
  EXPECT_TRUE(source->isPlaying());
}

// ---- playing ----

TEST_F(AudioElementTest, PlayEnablesTheSourceAndGoesOnFromItsPlaybackTime) {
  auto element = loaded("a1", 2.0);
  element->Stop();
  EXPECT_FALSE(element->GetSource()->enabled()) << "stop disables the source";
  // Seeking works on the disabled source: 0.25 of 2.0 s is 0.5 s, and Play() then enables the
  // source without going back to the start.
  element->SeekToRatio(0.25f);
  element->Play();
  AudioSource* source = element->GetSource();
  EXPECT_TRUE(source->enabled());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5, 1e-9);

  frames(3);
  // Three frames have moved the playback on by 0.1 s; the seek replaces that position with 0.75 of
  // 2.0 s, which is 1.5 s.
  element->SeekToRatio(0.75f);
  element->Play();   // while sounding: from where it was sought, not from the start
  EXPECT_NEAR(source->time(), 1.5, 1e-9);

  element->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->enabled());
}

TEST_F(AudioElementTest, ScrubAtPlaysAOneFrameSliceAtTheRatioOnlyWhileTheSourceIsEnabled) {
  frames(1);
  auto element = loaded("a1", 2.0);
  // A source just made is enabled, so the first scrub sounds without a Play() before it. The ratio
  // 0.5 of 2.0 s puts it at 1.0 s.
  element->ScrubAt(0.5f);
  AudioSource* source = element->GetSource();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 1.0, 1e-9);
  frames(1);
  EXPECT_FALSE(source->isPlaying()) << "the slice lasts one frame";

  element->ScrubAt(0.25f);
  EXPECT_NEAR(source->time(), 0.5, 1e-9);
  // With the time scale at 0, a slice timed by scaled game time would not come to its end.
  engine::Time::setTimeScale(0);
  frames(1);
  element->ScrubAt(0.75f);
  EXPECT_TRUE(source->isPlaying()) << "the slice is measured on the unscaled audio clock";
  frames(1);
  EXPECT_FALSE(source->isPlaying());

  element->Stop();
  // Unlike Play(), scrubbing does not enable the source, so a stopped element stays silent.
  element->ScrubAt(0.5f);
  EXPECT_FALSE(source->isPlaying()) << "a stopped element is not scrubbed";
  EXPECT_FALSE(source->enabled());
}

TEST_F(AudioElementTest, PauseHoldsWhatTheSharedSourcePlaysWithoutChangingItsClip) {
  auto girl = talker("girl");
  auto earlier = loaded("a1", 1.0, "earlier");
  auto current = loaded("a2", 2.0, "current");
  AudioSource* voice = girl->GetAudioSource();
  earlier->SetSource(voice);
  current->SetSource(voice);
  current->Play();
  // Six frames of a thirtieth of a second bring the current clip to 0.2 s.
  frames(6);

  // The earlier element is paused first on purpose: if Pause() put its clip back, as Play() does,
  // the current line would lose its clip and position.
  earlier->Pause();   // the player pauses every audio behaviour, the earlier line's too
  current->Pause();
  EXPECT_EQ(voice->clip(), current->GetClip());
  EXPECT_TRUE(voice->isPaused());
  // A whole second passes while paused; the time checked below is still 0.2, not 1.2.
  frames(30);
  // Both elements resume the same source, so the second call meets one that already plays and must
  // leave it as it is.
  earlier->Resume();
  current->Resume();
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_EQ(voice->clip(), current->GetClip());
  EXPECT_NEAR(voice->time(), 0.2, 1e-9);

  // This element has neither clip nor source, and both calls have to accept that.
  AudioElement unused(std::string("a3"));
  unused.Pause();
  unused.Resume();
  EXPECT_EQ(unused.GetSourceObject(), nullptr) << "pausing makes no source";
}

}  // namespace
