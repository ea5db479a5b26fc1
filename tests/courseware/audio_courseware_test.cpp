// A courseware with audio played from its document, the way the courseware
// missions play it: the clips arrive from the content store, every audio
// element is Loaded by the time the completion event is raised, the line
// shows and hides its subtitle, the envelope gives way to the line, and
// unloading leaves no source object behind.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentStoreTest.h"
#include "courseware/CoursewareDriver.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/elements/AudioElement.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "speech/WavUtility.h"

namespace {

using json = nlohmann::json;

std::string wavOf(double seconds) {
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * 16000), 1, 16000);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

// The lengths are chosen to fit the frames. The music lasts 5 s, or 50 frames, so it cannot run
// out within the 30 frames of the document. The line covers frames 10 to 20, inside the envelope's
// 0 to 30, so both audio behaviours are in range at once there.
json document() {
  return json{
      {"totalFrame", 30},
      {"elements", json::array({{{"type", 24}, {"id", "music"}, {"url", "sound/music.wav"}, {"name", "Music"}},
                                {{"type", 24}, {"id", "hello"}, {"url", "sound/hello.wav"}, {"name", "Hello"}}})},
      {"behaviors",
       json::array({{{"type", 12}, {"id", "e1"}, {"frame", 0}, {"endFrame", 30}, {"elementId", "music"},
                     {"volumes", json::array({{{"startFrame", 0}, {"endFrame", 30}, {"volume", 50}}})}},
                    {{"type", 11}, {"id", "l1"}, {"frame", 10}, {"endFrame", 20}, {"elementId", "hello"},
                     {"text", "Hello!"}, {"translation", "你好！"}, {"talkerId", ""}}})}};
}

class AudioCoursewareTest : public ContentStoreTest {};

TEST_F(AudioCoursewareTest, ACoursewareWithAudioLoadsPlaysItsLineAndUnloadsCleanly) {
  serve("sound/music.wav", wavOf(5.0));
  serve("sound/hello.wav", wavOf(1.0));
  CoursewareDriver driver(eng());
  ASSERT_TRUE(driver.Build(document().dump())) << driver.error;

  // What a listener of the completion event finds: the last element too is Loaded.
  std::vector<ElementState> statesAtCompletion;
  CoursewareTimeline* timeline = &driver.timeline();
  // The states are recorded inside the listener, because a check after Load() returns would miss
  // an element that was still loading when the event went out.
  EventMgr::Listener onLoaded([&statesAtCompletion, timeline](const ObjectArray&) {
    for (auto* audio : timeline->GetElements<AudioElement>()) statesAtCompletion.push_back(audio->GetState());
  });
  // Registered before driver.Load(), during which the event is raised; added later, the listener
  // would record nothing.
  EventMgr::Instance().AddEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, onLoaded,
                                        EventSource::Courseware);
  std::vector<std::string> subtitles;
  // The event carries either no argument, to hide the subtitle, or the line itself. any_cast needs
  // exactly DialogueLineBehavior*; another pointer type would throw.
  EventMgr::Listener onSubtitle([&subtitles](const ObjectArray& args) {
    subtitles.push_back(args.empty() ? "hide" : std::any_cast<DialogueLineBehavior*>(args.at(0))->GetText());
  });
  EventMgr::Instance().AddEventListener(EventDefine::REFRESH_SUBTITLE, onSubtitle, EventSource::Courseware);

  ASSERT_TRUE(driver.Load());
  // Two entries for two elements also show that the event came once; a second one would add two
  // more.
  EXPECT_EQ(statesAtCompletion, (std::vector<ElementState>{ElementState::Loaded, ElementState::Loaded}));

  auto* music = dynamic_cast<AudioElement*>(timeline->FindElementById("music"));
  auto* hello = dynamic_cast<AudioElement*>(timeline->FindElementById("hello"));
  ASSERT_NE(music, nullptr);
  ASSERT_NE(hello, nullptr);
  // A frame is a tenth of a second, so 5.0 s make 50 frames.
  EXPECT_EQ(music->GetFrameCount(), 50);
  auto* line = timeline->FindFirstBehavior<DialogueLineBehavior>(true);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetTalker(), nullptr) << "an empty talker place binds nobody";
  EXPECT_EQ(line->GetElement(), hello);

  // Stepping frames by hand, as the driver's ticks do, to look in between.
  timeline->Rewind();
  timeline->RefreshDrag();
  // The frames must ascend, since the loop below only steps forward. 10 is the line's first frame
  // and 21 the first one past its end, where the music has to sound again.
  const struct {
    int frame;
    bool musicPlays;
    bool linePlays;
  } steps[] = {{5, true, false}, {10, false, true}, {15, false, true}, {21, true, false}};
  for (const auto& step : steps) {
    while (timeline->GetCurrentFrame() < step.frame) {
      timeline->StepFrame(false);
      timeline->RefreshPlay(RefreshState::Play);
      // Three engine frames last 0.1 s, the length of one courseware frame, so the sources advance
      // in step with the timeline.
      frames(3);
    }
    EXPECT_EQ(music->GetSource()->isPlaying(), step.musicPlays) << "frame " << step.frame;
    EXPECT_EQ(hello->GetSource()->isPlaying(), step.linePlays) << "frame " << step.frame;
  }
  // The envelope's volume is a percentage: 50 becomes 0.5 on the source.
  EXPECT_FLOAT_EQ(music->GetSource()->volume(), 0.5f);
  // One entry each, although the line is refreshed on several frames between 10 and 20.
  EXPECT_EQ(subtitles, (std::vector<std::string>{"Hello!", "hide"}));

  core::WeakRef<engine::SceneObject> musicObject(music->GetSourceObject());
  core::WeakRef<engine::SceneObject> helloObject(hello->GetSourceObject());
  // Both objects must exist before the unload, or the checks for their absence below would pass
  // without proving anything.
  ASSERT_TRUE(musicObject);
  ASSERT_TRUE(helloObject);
  ASSERT_TRUE(driver.Unload());
  frames(1);
  EXPECT_FALSE(musicObject);
  EXPECT_FALSE(helloObject);

  // The listeners hold references to locals of this test while EventMgr is shared, so they are
  // taken out before those locals go.
  EventMgr::Instance().RemoveEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, onLoaded);
  EventMgr::Instance().RemoveEventListener(EventDefine::REFRESH_SUBTITLE, onSubtitle);
}

}  // namespace
