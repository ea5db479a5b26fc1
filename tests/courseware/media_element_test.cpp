// The flat elements: pictures fetched and kept, video files cached and only
// tested for existence, texts that load at once and announce themselves,
// and the url of a downloaded document checked before anything is fetched
// or looked at.

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "content/ContentStoreTest.h"
#include "courseware/CoursewareElement.h"
#include "courseware/elements/MediaElements.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Texture.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// The bytes are a real PNG made by the engine's own encoder, so a served picture can be decoded
// again and its size compared with the one asked for here.
std::string pngBytes(int width, int height) {
  auto texture = engine::Texture::create(width, height);
  auto bytes = engine::ImageCodec::encodePNG(*texture);
  return {bytes.begin(), bytes.end()};
}

/// What one Load reported: completions (with the state each saw) and progress reports.
struct LoadRecord {
  // One entry per completion call, in order. Comparing the whole vector with a one-entry vector
  // therefore checks the state and also that the completion did not come twice.
  std::vector<ElementState> completions;
  int progress = 0;
};

// Use start() to check what happens inside the Load call itself, since it steps no frame. Use
// load() when the result may arrive on a later frame.
class MediaElementTest : public ContentStoreTest {
 protected:
  /// Starts a load; the record fills as the element reports.
  std::shared_ptr<LoadRecord> start(CoursewareElement& element) {
    // Both callbacks capture the shared pointer by value, so a callback that outlives the test's
    // own handle still writes to a live record.
    auto record = std::make_shared<LoadRecord>();
    // The state is read inside the callback, so the record shows whether the element had already
    // changed its state when it reported.
    element.Load(0, [record](CoursewareElement& e) { record->completions.push_back(e.GetState()); },
                 [record](float, float) { ++record->progress; });
    return record;
  }
  /// Starts a load and steps frames until it completed.
  std::shared_ptr<LoadRecord> load(CoursewareElement& element) {
    auto record = start(element);
    const LoadRecord* seen = record.get();
    // EXPECT and not ASSERT, because the fatal macros return void and cannot be used in a function
    // that returns a value. The raw pointer in the predicate stays valid because the local record
    // owns the object throughout.
    EXPECT_TRUE(eng().runUntil([seen] { return !seen->completions.empty(); }));
    frames(2);   // nothing more arrives
    return record;
  }
};

/// Records every "refreshTextArea" while it lives.
class TextAreaEvents {
 public:
  TextAreaEvents() {
    // The lambda holds this object's address, so the object must stay in place for as long as the
    // listener is registered.
    m_listener = EventMgr::Listener([this](const ObjectArray& args) { raised.push_back(args); });
    // The listener is kept as a member because removal has to be given the same one that was
    // added.
    EventMgr::Instance().AddEventListener(EventDefine::REFRESH_TEXT_AREA, m_listener, EventSource::Courseware);
  }
  // The event manager outlives this object, so without the removal a later event would call into a
  // destroyed vector.
  ~TextAreaEvents() { EventMgr::Instance().RemoveEventListener(EventDefine::REFRESH_TEXT_AREA, m_listener); }
  // A copy would carry a listener that still writes to the original, and both destructors would
  // remove it.
  TextAreaEvents(const TextAreaEvents&) = delete;
  TextAreaEvents& operator=(const TextAreaEvents&) = delete;

  std::vector<ObjectArray> raised;

 private:
  EventMgr::Listener m_listener;
};

TEST_F(MediaElementTest, TheFactoryMakesTheThreeFlatElementsFromTheirCodes) {
  // The item carries no type of its own, so the class made depends only on the code passed to
  // Create.
  const json item = {{"id", "m1"}, {"url", "media/a.png"}, {"name", "A"}};
  auto text = CoursewareElement::Create(19, item);
  auto image = CoursewareElement::Create(20, item);
  auto video = CoursewareElement::Create(21, item);
  ASSERT_NE(dynamic_cast<TextElement*>(text.get()), nullptr);
  ASSERT_NE(dynamic_cast<ImageElement*>(image.get()), nullptr);
  ASSERT_NE(dynamic_cast<VideoElement*>(video.get()), nullptr);
  EXPECT_EQ(text->GetElementType(), 19);
  EXPECT_EQ(image->GetElementType(), 20);
  EXPECT_EQ(video->GetElementType(), 21);
  EXPECT_EQ(image->GetUrl(), "media/a.png");
  EXPECT_EQ(video->GetName(), "A");
}

TEST_F(MediaElementTest, APictureIsFetchedOnceAndKeptUntilUnloaded) {
  // Width and height differ, so a swapped pair would fail the width check below.
  serve("media/board.png", pngBytes(4, 2));
  ImageElement image(json{{"id", "i1"}, {"url", "media/board.png"}});

  auto first = start(image);
  EXPECT_EQ(image.GetState(), ElementState::Loading);
  EXPECT_TRUE(first->completions.empty()) << "a fetched picture arrives on a later frame";
  ASSERT_TRUE(eng().runUntil([&] { return !first->completions.empty(); }));
  frames(2);
  EXPECT_EQ(first->completions, std::vector<ElementState>{ElementState::Loaded});
  EXPECT_GT(first->progress, 0);
  ASSERT_NE(image.texture, nullptr);
  EXPECT_EQ(image.texture->width, 4);
  EXPECT_TRUE(fs::is_regular_file(cached("media/board.png"))) << "the picture is kept in the cache";

  // Held: loaded again in the same call, without a request.
  auto again = start(image);
  // No frame is stepped after the second start, so this entry can only come from within the Load
  // call.
  EXPECT_EQ(again->completions, std::vector<ElementState>{ElementState::Loaded});
  EXPECT_EQ(again->progress, 0);
  EXPECT_EQ(fetches("media/board.png"), 1u);

  // Unloading without async changes the state and calls nothing.
  int unloadCalls = 0;
  image.Unload(false, [&](CoursewareElement&) { ++unloadCalls; });
  EXPECT_EQ(image.GetState(), ElementState::NotLoaded);
  EXPECT_EQ(image.texture, nullptr);
  EXPECT_EQ(unloadCalls, 0);
  // The picture is already unloaded here, yet an async unload still calls back, and does so before
  // returning.
  image.Unload(true, [&](CoursewareElement&) { ++unloadCalls; });
  EXPECT_EQ(unloadCalls, 1);
}

TEST_F(MediaElementTest, APictureOrVideoThatCannotBeFetchedFailsItsLoadOnce) {
  serve("media/missing.png", "", 404);
  serve("media/missing.mp4", "", 404);
  ImageElement image(json{{"id", "i1"}, {"url", "media/missing.png"}});
  VideoElement video("v1", "media/missing.mp4");
  for (CoursewareElement* element : std::vector<CoursewareElement*>{&image, &video}) {
    SCOPED_TRACE(element->url);
    auto record = load(*element);
    EXPECT_EQ(record->completions, std::vector<ElementState>{ElementState::LoadFailed});
    EXPECT_EQ(element->GetState(), ElementState::LoadFailed);
  }
  EXPECT_EQ(image.texture, nullptr);
  EXPECT_FALSE(fs::exists(cached("media/missing.mp4"))) << "an error body is never cached";
}

TEST_F(MediaElementTest, APictureArrivingAfterItsElementWasUnloadedIsDropped) {
  serve("media/late.png", pngBytes(2, 2));
  ImageElement image(json{{"id", "i1"}, {"url", "media/late.png"}});
  auto record = start(image);
  // No frame has run since the start, so the unload comes while the load is still pending.
  image.Unload(false, nullptr);
  // The pending work gets its chance to finish before the checks. Checking right after the unload
  // would prove nothing, as a fetched picture only arrives on a later frame.
  drain();
  frames(2);
  EXPECT_TRUE(record->completions.empty());
  EXPECT_EQ(image.GetState(), ElementState::NotLoaded);
  EXPECT_EQ(image.texture, nullptr);
}

TEST_F(MediaElementTest, ACachedVideoCompletesInTheSameCallWithoutRequestOrProgress) {
  // The content is no video on purpose: the load succeeds because the file exists, not because it
  // can be played.
  data.write("media/intro.mp4", "not really a video");
  VideoElement video("v1", "media/intro.mp4");
  auto record = start(video);
  EXPECT_EQ(record->completions, std::vector<ElementState>{ElementState::Loaded});
  EXPECT_EQ(record->progress, 0);
  // Frames are stepped before the counts are read, so that a request made late would show up too.
  frames(2);
  EXPECT_EQ(fetches("media/intro.mp4"), 0u);
  EXPECT_EQ(manager().queued(), 0u);
  EXPECT_FALSE(manager().busy());
}

TEST_F(MediaElementTest, AVideoNotInTheCacheIsDownloadedIntoIt) {
  serve("media/song.mp4", "video bytes");
  VideoElement video(json{{"id", "v1"}, {"url", "media/song.mp4"}});
  auto record = load(video);
  EXPECT_EQ(record->completions, std::vector<ElementState>{ElementState::Loaded});
  EXPECT_GT(record->progress, 0);
  EXPECT_TRUE(fs::is_regular_file(cached("media/song.mp4")));

  // Every later load (also in a later run) finds the file.
  video.Unload(false, nullptr);
  auto again = start(video);
  // The unload reset the element but left the file in place, so this load completes within the
  // call.
  EXPECT_EQ(again->completions, std::vector<ElementState>{ElementState::Loaded});
  frames(2);
  EXPECT_EQ(fetches("media/song.mp4"), 1u);
}

TEST_F(MediaElementTest, AUrlThatCouldLeaveTheCacheIsAFailedLoadWithoutAnyRequest) {
  // A real file outside the cache, which the video's existence test must not find.
  TempFolder outside;
  outside.write("clip.mp4", "secret");
  // The path climbs one level and enters the outside folder by its own name: a folder called
  // "tmp1" gives "../tmp1/clip.mp4".
  std::string escaping = "../";
  escaping += fs::path(outside.path()).filename().string();
  escaping += "/clip.mp4";

  // Covers an empty url, an absolute path, parent steps at the front and in the middle, a
  // backslash and an embedded null. "media/../../clip.mp4" goes down one level and up two, ending
  // one above the root. The last string needs its explicit length of 13, since without it
  // construction would stop at the null and leave "media/a".
  const std::vector<std::string> urls = {"", "/etc/passwd", "../clip.mp4", escaping, "media/../../clip.mp4",
                                         "media\\clip.mp4", std::string("media/a\0b.mp4", 13)};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    ImageElement image(json{{"id", "i1"}, {"url", url}});
    VideoElement video("v1", url);
    for (CoursewareElement* element : std::vector<CoursewareElement*>{&image, &video}) {
      auto record = start(*element);
      // Checked with no frame stepped, so the refusal has to happen inside Load.
      EXPECT_EQ(record->completions, std::vector<ElementState>{ElementState::LoadFailed})
          << "refused in the call, before any fetch";
      EXPECT_EQ(record->progress, 0);
      EXPECT_EQ(element->GetUrl(), url) << "the url is left as it came";
    }
    EXPECT_EQ(manager().queued(), 0u);
    EXPECT_FALSE(manager().busy());
  }
  EXPECT_TRUE(log.containsPart("refused"));
}

TEST_F(MediaElementTest, ATextLoadsAtOnceAndAnnouncesItselfOnTheBus) {
  struct Case {
    const char* name;
    json item;
    std::string content;
    int size;
    glm::vec2 pos;
  };
  const std::vector<Case> cases = {
      {"the document's common keys only", {{"id", "t1"}, {"type", 19}}, "", 0, {0, 0}},
      {"its own keys", {{"id", "t2"}, {"content", "Hello!"}, {"size", 28}, {"pos", "(12.5, -4)"}}, "Hello!", 28, {12.5f, -4}},
      {"a size written as text", {{"id", "t3"}, {"size", "30"}}, "", 30, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextElement text(c.item);
    // Created anew for each case and before the load, so the list starts empty and the count of
    // two below also proves that loading raises no event.
    TextAreaEvents events;
    auto record = start(text);
    EXPECT_EQ(record->completions, std::vector<ElementState>{ElementState::Loaded});
    EXPECT_EQ(record->progress, 0);

    text.Show();
    text.Hide();
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(events.raised.size(), 2u);
    const ObjectArray& shown = events.raised[0];
    ASSERT_EQ(shown.size(), 3u);
    // any_cast needs the exact stored type: a text passed as const char* or a size passed as float
    // would throw here and not convert.
    EXPECT_EQ(std::any_cast<std::string>(shown[0]), c.content);
    EXPECT_EQ(std::any_cast<int>(shown[1]), c.size);
    // Exact comparison works because 12.5 and -4 have exact float representations.
    EXPECT_EQ(std::any_cast<glm::vec2>(shown[2]), c.pos);
    EXPECT_TRUE(events.raised[1].empty()) << "hiding carries no arguments";

    int unloadCalls = 0;
    text.Unload(false, [&](CoursewareElement&) { ++unloadCalls; });
    EXPECT_EQ(text.GetState(), ElementState::NotLoaded);
    EXPECT_EQ(unloadCalls, 0);
  }
}

TEST_F(MediaElementTest, ATextPositionThatIsNoVectorMakesTheItemUnreadable) {
  // The constructor itself throws, so no half-read element is left. A size may be text, as "30"
  // above shows, but it must read as a number.
  EXPECT_THROW(TextElement(json{{"id", "t"}, {"pos", "left"}}), ValueFormatError);
  EXPECT_THROW(TextElement(json{{"id", "t"}, {"size", "big"}}), ValueFormatError);
}

}  // namespace
