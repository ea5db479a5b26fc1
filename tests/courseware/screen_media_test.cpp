// The behaviours that put pictures, videos and texts on screen: which of
// them the timeline keeps at a frame, what each one does to the full-screen
// plug-in screen, the plain video player, a screen part of a prop and the
// bus, and that a playing video is opened once, not at every tick.

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "BehaviorPlayer.h"
#include "content/ContentStoreTest.h"
#include "content/loader/ResourcesLoadManager.h"
#include "courseware/CoursewareBehavior.h"
#include "courseware/CoursewareItems.h"
#include "courseware/behaviours/ScreenMediaBehaviors.h"
#include "courseware/behaviours/VideoBehaviors.h"
#include "courseware/elements/MediaElements.h"
#include "courseware/elements/PropsElement.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPackage.h"
#include "ui/ViewCom/UI_PluginCom.h"
#include "ui/ViewCom/UI_PluginImage.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/Video.h"
#include "world/video/VideoMgr.h"
#include "world/video/VideoPluginMgr.h"

namespace {

using json = nlohmann::json;
using courseware_test::Player;
using Marks = std::optional<std::vector<ImageMark>>;

/// Counts how often a media player finished opening a file.
class OpenCount {
 public:
  // The counter lives in a shared_ptr that the handler copies, because the handler is not removed
  // and may outlive this object on a player that later tests may still use. With a plain int
  // member, an event raised after the test would write into a dead object. A null player fails the
  // test but still leaves a valid counter at 0, so operator() can be called.
  explicit OpenCount(engine::VideoPlayer* player) : m_count(std::make_shared<int>(0)) {
    EXPECT_NE(player, nullptr);
    if (!player) return;
    std::shared_ptr<int> count = m_count;
    player->events.add(core::Handler<engine::VideoPlayer&, engine::VideoEvent>(
        [count](engine::VideoPlayer&, engine::VideoEvent e) {
          // Prepared is the one event that marks a finished opening, so seeks, pauses and loops
          // leave the count alone. It rises some engine frames after Play, which is why the tests
          // run frames before they compare it.
          if (e == engine::VideoEvent::Prepared) ++*count;
        }));
  }
  int operator()() const { return *m_count; }

 private:
  std::shared_ptr<int> m_count;
};

/// Records the arguments of every raising of one event while it lives.
class Raised {
 public:
  // The listener captures this, so the object must stay where it is; the deleted copy operations
  // below guarantee that. The name is kept as a bare pointer and used again in the destructor, so
  // it must outlive the recorder, as the EventDefine constants passed here do.
  explicit Raised(const char* name) : m_name(name) {
    m_listener = EventMgr::Listener([this](const ObjectArray& args) { calls.push_back(args); });
    EventMgr::Instance().AddEventListener(m_name, m_listener, EventSource::Courseware);
  }
  // Removal needs the same name and the same listener object that were added. Without it the event
  // manager, a singleton that outlives the test, would go on calling into a destroyed recorder.
  ~Raised() { EventMgr::Instance().RemoveEventListener(m_name, m_listener); }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

  // One entry for each raising, in order, with its arguments copied as they were at that moment. A
  // raising without arguments adds an empty entry, so size() counts events and not arguments.
  // Tests clear it to start a new phase.
  std::vector<ObjectArray> calls;

 private:
  const char* m_name;
  EventMgr::Listener m_listener;
};

// Counts lines, not occurrences: a line holding the text twice counts once. The lines are first
// taken into one local, so that begin and end belong to the same container.
std::size_t linesWith(const core::LogCapture& log, const std::string& part) {
  const auto lines = log.lines();
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const core::LogCapture::Line& line) {
    return line.text.find(part) != std::string::npos;
  }));
}

// Takes its argument by value so that it can sort a temporary and return it. It lets a test
// compare which behaviours are active without fixing the order in which they were collected.
std::vector<int> sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Fixture for the media behaviours. It fills the content store with small simulated videos, builds
// props by hand in place of loading them, and reads back what the two video managers and the scene
// show. The managers are singletons, so the helpers fetch them anew at each call.
class ScreenMediaTest : public ContentStoreTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the writes below use the data member it provides. The
    // durations are in milliseconds and the tests calculate with them: the middle of a range on
    // clip.mp4 is 5000, and short.mp4 is over after half a second.
    ContentStoreTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    data.write("media/clip.mp4", "SIMVIDEO duration=10000\n");
    data.write("media/other.mp4", "SIMVIDEO duration=4000\n");
    data.write("media/short.mp4", "SIMVIDEO duration=500\n");
  }

  /// A prop "TV" whose part "Screen" (under "Frame") has a renderer and a Video, and a bare part "Panel".
  std::unique_ptr<PropsElement> makeTv() {
    // The tree is TV > Frame > Screen and TV > Panel. Frame has no Video itself, which lets a test
    // name "Frame" and expect the Video found below it. Each of the two renderers gets one
    // material, since MaterialOf reads the first entry of the list.
    auto tv = std::make_unique<PropsElement>(std::string("tv"));
    engine::SceneObject& root = engine::createObject("TV");
    engine::SceneObject& frame = engine::createObject("Frame");
    frame.transform().setParent(&root.transform());
    engine::SceneObject& screen = engine::createObject("Screen");
    screen.transform().setParent(&frame.transform());
    screen.setTag("Screen");
    screen.addComponent<engine::MeshRenderer>().materials().push_back(std::make_shared<engine::Material>());
    screen.addComponent<Video>();
    engine::SceneObject& panel = engine::createObject("Panel");
    panel.transform().setParent(&root.transform());
    panel.addComponent<engine::MeshRenderer>().materials().push_back(std::make_shared<engine::Material>());
    tv->SetSceneObject(&root);
    return tv;
  }

  /// A prop standing in the scene on its own layer, as a talker in front of the full screen.
  std::unique_ptr<PropsElement> makeTalker(const std::string& id) {
    // The layer is restored here so that the prop starts on the layer OnOwnLayer compares with. A
    // later change to RenderFront and back can then be put down to the behaviour under test.
    auto talker = std::make_unique<PropsElement>(id);
    engine::SceneObject& object = engine::createObject(id);
    engine::SceneObject& part = engine::createObject(id + "_part");
    part.transform().setParent(&object.transform());
    talker->SetSceneObject(&object);
    talker->RestoreLayer();
    return talker;
  }

  // Needs a prop from makeTv: the result of FindChild is used without a check, so a part that is
  // missing would crash the test and not fail it. The same holds for MaterialOf with its part
  // name.
  static Video* VideoOf(PropsElement& tv) { return tv.FindChild("Screen")->sceneObject().getComponent<Video>(); }
  static std::shared_ptr<engine::Material> MaterialOf(PropsElement& tv, const std::string& part) {
    return tv.FindChild(part)->sceneObject().getComponent<engine::Renderer>()->materials().front();
  }
  static bool OnFront(const PropsElement& e) {
    return e.GetSceneObject()->layer() == engine::Layers::nameToLayer("RenderFront");
  }
  static bool OnOwnLayer(const PropsElement& e) {
    return e.GetSceneObject()->layer() == engine::Layers::nameToLayer("Default");   // an untagged prop's layer
  }
  // A screen group that does not exist counts as off, so this can be asked before anything has
  // been shown.
  static bool ScreenOn() {
    engine::SceneObject* group = VideoPluginMgr::Instance().pluginScreenGroup.get();
    return group && group->activeSelf();
  }
  // Returns "?" when a link of the chain is missing. The expectation has then failed already, and
  // the comparison in the caller fails too instead of following a null pointer.
  static std::string LoaderUrl() {
    ViewCom::UI_PluginImage* image = VideoPluginMgr::Instance().m_PluginImage.get();
    EXPECT_TRUE(image && image->Plugin && image->Plugin->Loader) << "the plug-in screen has its picture loader";
    return image && image->Plugin && image->Plugin->Loader ? image->Plugin->Loader->url() : std::string("?");
  }
  // Gives the full path of the cached file. The two video managers are expected to hold this form,
  // while a Video on a screen part holds the element's url unchanged.
  std::string File(const std::string& url) const { return cached(url); }
};

// ---- which behaviours the timeline keeps ----

TEST_F(ScreenMediaTest, CollectKeepsOnePictureOrVideoOneTextAndTheNewestBehaviourOfEachScreenPart) {
  using Make = std::function<std::unique_ptr<CoursewareBehavior>()>;
  // Each helper returns a recipe and not a behaviour. The table below is const and built from
  // initializer lists, which can only copy, and a unique_ptr cannot be copied. The behaviours
  // carry ids and no bound elements, which is enough here because they are collected and not
  // refreshed.
  auto picture = [](int from, int to) -> Make {
    return [=] { return std::make_unique<FullScreenImageBehavior>(from, to, std::string("pic"), std::nullopt); };
  };
  auto marked = [](int from, int to) -> Make {
    return [=] { return std::make_unique<MarkedImageBehavior>(from, to, std::string("pic"), std::nullopt); };
  };
  auto video = [](int from, int to) -> Make {
    return [=] { return std::make_unique<FullScreenVideoBehavior>(from, to, std::string("clip"), std::nullopt); };
  };
  auto fileVideo = [](int from, int to) -> Make {
    return [=] { return std::make_unique<PlayVideoFileBehavior>(from, to, std::string("clip")); };
  };
  auto screenImage = [](int from, int to, const char* screen, const char* part) -> Make {
    return [=] { return std::make_unique<ScreenImageBehavior>(from, to, std::string("pic"), screen, part); };
  };
  auto screenVideo = [](int from, int to, const char* screen, const char* part) -> Make {
    return [=] { return std::make_unique<ScreenVideoBehavior>(from, to, std::string("clip"), screen, part); };
  };
  auto text = [](int from, int to) -> Make {
    return [=] { return std::make_unique<TextAreaBehavior>(from, to, std::string("words")); };
  };
  // One document in its order and the indexes expected to be active at one frame. A behaviour's
  // place in the document matters as much as its range: most cases turn on which of two entries
  // comes later.
  struct Case {
    const char* name;
    std::vector<Make> document;
    int frame;
    std::vector<int> active;   // document indexes
  };
  // The first two rows hold the same pair in opposite orders. Picture then video at frame 5 leaves
  // index 1 alone, while video then picture leaves 0 and 1, so a video keeps out the pictures
  // before it but not those after it. In the row with a screen, a picture and a file video, index
  // 1 is missing because of the later video and not because of the screen.
  const std::vector<Case> cases = {
      {"a later video keeps an earlier picture out", {picture(0, 10), video(0, 10)}, 5, {1}},
      {"a later picture plays over an earlier video", {video(0, 10), picture(0, 10)}, 5, {0, 1}},
      {"a file video also keeps a picture out", {marked(0, 10), fileVideo(0, 10)}, 5, {1}},
      {"one picture at a time, the later one", {picture(0, 10), marked(0, 10)}, 5, {1}},
      {"one video at a time, the later one", {fileVideo(0, 10), video(0, 10)}, 5, {1}},
      {"a picture only in its range", {picture(0, 4), marked(6, 10)}, 5, {}},
      {"a screen behaviour stays after its end", {screenImage(0, 5, "tv", "Screen")}, 50, {0}},
      {"but not before its start", {screenImage(3, 5, "tv", "Screen")}, 2, {}},
      {"the started one of a part, until a later one starts",
       {screenImage(0, 5, "tv", "Screen"), screenVideo(10, 12, "tv", "Screen")}, 8, {0}},
      {"then the later one", {screenImage(0, 5, "tv", "Screen"), screenVideo(10, 12, "tv", "Screen")}, 11, {1}},
      {"two parts of one screen element", {screenImage(0, 5, "tv", "Screen"), screenImage(0, 5, "tv", "Panel")}, 3,
       {0, 1}},
      {"the same part name on two elements", {screenImage(0, 5, "tv", "Screen"), screenVideo(0, 5, "wall", "Screen")},
       3, {0, 1}},
      {"screens do not block pictures or videos",
       {screenImage(0, 5, "tv", "Screen"), picture(0, 5), fileVideo(0, 5)}, 3, {0, 2}},
      {"one text at a time, the later one", {text(0, 10), text(5, 10)}, 7, {1}},
      {"the earlier text where the later has not begun", {text(0, 10), text(5, 10)}, 3, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player for each row, so that no behaviour of an earlier document can block one of this
    // row.
    Player player;
    for (const Make& make : c.document) player.Add(make());
    EXPECT_EQ(sorted(player.Indexes(player.CollectActive(RefreshState::Play, c.frame))), c.active);
  }
}

// ---- pictures and texts announced on the bus ----

TEST_F(ScreenMediaTest, AMarkedPictureAnnouncesItsUrlWithTheMarksOfTheFrame) {
  ImageElement picture(json{{"id", "pic"}, {"url", "media/map.png"}});
  // The mark ranges 2 to 4 and 4 to 6 touch on purpose: frame 4 lies in both, which shows that the
  // start and the end are both part of a range. Frame 8 lies in neither, although it is inside the
  // picture's own range of 0 to 10.
  const json item = {{"type", 40},
                     {"elementId", "pic"},
                     {"frame", 0},
                     {"endFrame", 10},
                     {"marks",
                      {{{"id", "m1"}, {"pos", "(0.25, 0.5)"}, {"startFrame", 2}, {"endFrame", 4}},
                       {{"id", "m2"}, {"pos", "(3, 4)"}, {"startFrame", 4}, {"endFrame", 6}}}}};
  auto made = CoursewareBehavior::Create(40, item);
  auto& withMarks = dynamic_cast<MarkedImageBehavior&>(*made);
  // The factory knows the element's id only, so the test binds the pointer that the url is read
  // from. The element is declared first and so outlives both behaviours.
  withMarks.element = &picture;
  MarkedImageBehavior withoutMarks(0, 10, &picture, std::nullopt);

  Raised raised(EventDefine::REFRESH_IMAGE);
  // any_cast asks for the exact type, here the optional around the vector and not the vector
  // alone. The at() calls throw on a missing call or argument, so a wrong event fails the test
  // cleanly.
  auto marksOf = [&](std::size_t call) { return std::any_cast<Marks>(raised.calls.at(call).at(1)); };
  withMarks.Refresh(RefreshState::Play, 4);
  withMarks.Refresh(RefreshState::Drag, 8);
  withoutMarks.Refresh(RefreshState::Play, 4);
  ASSERT_EQ(raised.calls.size(), 3u);
  for (const ObjectArray& call : raised.calls) {
    ASSERT_EQ(call.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(call[0]), "media/map.png");
  }
  ASSERT_TRUE(marksOf(0).has_value());
  ASSERT_EQ(marksOf(0)->size(), 2u) << "frame 4 is the last of m1 and the first of m2";
  EXPECT_EQ((*marksOf(0))[0], ImageMark("m1", {0.25f, 0.5f}, 2, 4));
  EXPECT_EQ((*marksOf(0))[1].id, "m2");
  // An empty list and no list are different answers. A picture that has marks sends an empty list
  // when none fits the frame, and a picture built without marks sends nullopt.
  EXPECT_EQ(marksOf(1), Marks(std::vector<ImageMark>{})) << "no mark contains frame 8";
  EXPECT_EQ(marksOf(2), std::nullopt) << "a picture without marks sends none";
  EXPECT_EQ(withMarks.GetState(), BehaviorState::Drag);
  EXPECT_EQ(withoutMarks.GetState(), BehaviorState::Play);

  raised.calls.clear();
  // The first stop raises the event with an empty url and no second argument, and puts the
  // behaviour to sleep. The second finds it asleep and raises nothing, which leaves one call in
  // all.
  withMarks.Stop(11);
  withMarks.Stop(12);
  ASSERT_EQ(raised.calls.size(), 1u) << "a sleeping picture says nothing more";
  ASSERT_EQ(raised.calls[0].size(), 1u);
  EXPECT_EQ(std::any_cast<std::string>(raised.calls[0][0]), "");
  EXPECT_EQ(withMarks.GetState(), BehaviorState::Sleep);
}

// The written form keeps five decimals, so a position does not survive a round trip exactly: a
// third comes back as 0.33333f, and the comparison is made with that value. The raw strings use
// the delimiter x because the text holds a closing bracket followed by a quote, which would end a
// plain raw string early.
TEST_F(ScreenMediaTest, ImageMarksAreWrittenWithFiveDecimalsAndNeedAPosition) {
  const ImageMark mark("m1", {0.25f, 1.0f / 3}, 2, 4);
  EXPECT_EQ(mark.ToJson().dump(), R"x({"startFrame":2,"endFrame":4,"pos":"(0.25000, 0.33333)"})x");
  EXPECT_EQ(mark.ToJson(true).dump(), R"x({"id":"m1","startFrame":2,"endFrame":4,"pos":"(0.25000, 0.33333)"})x");
  EXPECT_EQ(ImageMark(json::parse(mark.ToJson(true).dump())), ImageMark("m1", {0.25f, 0.33333f}, 2, 4));
  // The copy takes over position and start frame, and only its id and end frame differ afterwards.
  // With the range now 2 to 7, both ends are contained while 1 and 8 are not.
  ImageMark copy = mark.CopyWithId("m9");
  copy.SetEndFrame(7);
  EXPECT_EQ(copy, ImageMark("m9", mark.pos, 2, 7));
  EXPECT_TRUE(copy.Contains(2) && copy.Contains(7));
  EXPECT_FALSE(copy.Contains(1) || copy.Contains(8));

  const json base = {{"elementId", "pic"}, {"frame", 0}, {"endFrame", 10}};
  json noPos = base;
  // json::array makes this a list with one mark, a reading that nested braces alone do not
  // guarantee. The list is well formed but its mark has no position, which is a malformed item; a
  // text in place of the list is reported as a format error instead.
  noPos["marks"] = json::array({{{"id", "m1"}, {"startFrame", 1}}});
  EXPECT_THROW(CoursewareBehavior::Create(40, noPos), MalformedItemError);
  json notAList = base;
  notAList["marks"] = "m1";
  EXPECT_THROW(CoursewareBehavior::Create(40, notAList), ValueFormatError);
}

// Expects five events: one from the stop before anything was shown, three from the refreshes at 2,
// 3 and 4, and one when frame 5 leaves the range. Unlike a marked picture, a text area announces
// its stop even while it sleeps.
TEST_F(ScreenMediaTest, ATextAreaShowsItsTextAtEveryRefreshAndHidesItAtEveryStop) {
  TextElement words(json{{"id", "words"}, {"content", "Hello!"}, {"size", 30}, {"pos", "(100, 200)"}});
  Player player;
  auto& area = player.Add(std::make_unique<TextAreaBehavior>(2, 4, &words));
  Raised raised(EventDefine::REFRESH_TEXT_AREA);

  area.Stop(0);   // never shown: hidden all the same
  player.Refresh(RefreshState::Drag, 2);
  EXPECT_EQ(area.GetState(), BehaviorState::Drag);
  player.Refresh(RefreshState::Play, 3);
  player.Refresh(RefreshState::Play, 4);
  EXPECT_EQ(area.GetState(), BehaviorState::Play);
  player.Refresh(RefreshState::Play, 5);
  EXPECT_EQ(area.GetState(), BehaviorState::Sleep);

  ASSERT_EQ(raised.calls.size(), 5u);
  EXPECT_TRUE(raised.calls.front().empty());
  EXPECT_TRUE(raised.calls.back().empty());
  // Calls 0 and 4 are the two hides, checked above as empty. The three between them must carry
  // text, size and position each time, since every refresh repeats the whole content.
  for (std::size_t i = 1; i < 4; ++i) {
    const ObjectArray& shown = raised.calls[i];
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(std::any_cast<std::string>(shown[0]), "Hello!");
    EXPECT_EQ(std::any_cast<int>(shown[1]), 30);
    EXPECT_EQ(std::any_cast<glm::vec2>(shown[2]), glm::vec2(100, 200));
  }
}

// ---- the full-screen plug-in screen ----

TEST_F(ScreenMediaTest, AFullScreenPictureShowsOnThePluginScreenWithItsTalkersInFront) {
  auto ann = makeTalker("ann");
  ImageElement picture(json{{"id", "pic"}, {"url", "media/map.png"}});
  // The three ids stand for a prop, an element that is no object element, and an id that nothing
  // answers to. The ids are kept as read, while the bound list holds null for the last two, so
  // both lists stay the same length and their positions still match.
  const json item = {{"elementId", "pic"}, {"frame", 0}, {"endFrame", 5}, {"talkerIds", {"ann", "pic", "nobody"}}};
  auto made = CoursewareBehavior::Create(39, item);
  auto& behavior = dynamic_cast<FullScreenImageBehavior&>(*made);
  EXPECT_EQ(behavior.GetElementIds(), (std::vector<std::string>{"ann", "pic", "nobody"}));
  // The picture and the talkers are bound through separate paths: the element member here,
  // SetElements for the ids returned by GetElementIds.
  behavior.element = &picture;
  behavior.SetElements({ann.get(), &picture, nullptr});
  EXPECT_EQ(behavior.talkers, (std::vector<ObjectElement*>{ann.get(), nullptr, nullptr}))
      << "only object elements can stand in front";

  ASSERT_FALSE(ScreenOn()) << "the screen starts off";
  behavior.Refresh(RefreshState::Drag, 1);
  EXPECT_TRUE(ScreenOn());
  EXPECT_TRUE(OnFront(*ann));
  EXPECT_EQ(LoaderUrl(), Vesk::Loader::ResourcesLoadManager::AssetRootUrl() + "media/map.png");
  EXPECT_EQ(behavior.GetState(), BehaviorState::Drag);

  // A stop has to undo all three effects of the refresh: the screen goes off, the talker returns
  // to its layer, and the loader loses the picture. An empty url is still joined to the asset
  // root, hence the bare root in the check.
  behavior.Stop(6);
  EXPECT_FALSE(ScreenOn());
  EXPECT_TRUE(OnOwnLayer(*ann));
  EXPECT_EQ(LoaderUrl(), Vesk::Loader::ResourcesLoadManager::AssetRootUrl()) << "the bare root shows no picture";
  EXPECT_EQ(behavior.GetState(), BehaviorState::Sleep);

  FullScreenImageBehavior lonely(json{{"elementId", "pic"}, {"frame", 0}, {"endFrame", 5}});
  EXPECT_TRUE(lonely.GetElementIds().empty());
  EXPECT_EQ(lonely.talkerIds, std::nullopt);
}

// Follows one video through its whole life on the shared plug-in screen. The open count must stay
// at 1 through play, drag, pause and resume, because reopening would restart the picture at every
// tick.
TEST_F(ScreenMediaTest, AFullScreenVideoPlaysDragsPausesAndStopsOnThePluginScreen) {
  auto ann = makeTalker("ann");
  VideoElement clip("clip", "media/clip.mp4");
  Player player;
  auto& behavior = player.Add(std::make_unique<FullScreenVideoBehavior>(10, 30, &clip,
                                                                        std::vector<ObjectElement*>{ann.get(), nullptr}));
  // Built from pointers, the behaviour derives the ids itself. The null entry becomes an empty id
  // instead of being dropped, so the positions still match.
  EXPECT_EQ(behavior.talkerIds, (std::vector<std::string>{"ann", ""}));
  VideoPluginMgr& screen = VideoPluginMgr::Instance();
  // Attached before the first refresh, so that the first opening is counted as well.
  OpenCount opens(screen.mediaPlayer.get());

  player.Refresh(RefreshState::Play, 10);
  EXPECT_EQ(screen.url, File("media/clip.mp4")) << "the cached file, by its full path";
  EXPECT_TRUE(ScreenOn());
  EXPECT_TRUE(OnFront(*ann));
  EXPECT_EQ(behavior.GetState(), BehaviorState::Play);
  for (int frame = 11; frame <= 15; ++frame) {
    // Opening takes some engine frames. Running three between refreshes lets the video become
    // ready, so a second opening caused by a later refresh would show in the count.
    frames(3);
    player.Refresh(RefreshState::Play, frame);
  }
  EXPECT_TRUE(screen.isPlaying());
  EXPECT_EQ(opens(), 1) << "refreshing a playing video does not reopen it";
  screen.Play(screen.url, 0, false);
  frames(3);
  EXPECT_EQ(opens(), 1) << "the plug-in screen ignores the url it already shows";

  // The position is worked out from the range and the duration: (20 - 10) / (30 - 10) is one half,
  // and half of 10000 ms is 5000.
  player.Refresh(RefreshState::Drag, 20);   // half way through the range
  frames(2);
  EXPECT_TRUE(screen.isPaused());
  EXPECT_NEAR(screen.CurrentTimeMs(), 5000, 1);
  EXPECT_EQ(behavior.GetState(), BehaviorState::Drag);
  player.Refresh(RefreshState::Play, 21);
  frames(1);
  EXPECT_TRUE(screen.isPlaying());
  EXPECT_EQ(opens(), 1);

  player.Pause();
  EXPECT_TRUE(screen.isPaused());
  EXPECT_EQ(behavior.GetState(), BehaviorState::Sleep);
  player.Resume();
  EXPECT_TRUE(screen.isPlaying());
  EXPECT_EQ(behavior.GetState(), BehaviorState::Play);

  // Paused again, and the courseware moved on out of its range meanwhile.
  player.Pause();
  // The pause has already put the behaviour to sleep, so its state alone does not tell that its
  // video is still loaded. Leaving the range must clear it all the same, or the paused picture
  // would stay on the screen with the talker in front.
  player.Refresh(RefreshState::Drag, 31);
  EXPECT_EQ(behavior.GetState(), BehaviorState::Sleep);
  EXPECT_EQ(screen.url, "");
  EXPECT_FALSE(screen.isLoaded());
  EXPECT_FALSE(ScreenOn());
  EXPECT_TRUE(OnOwnLayer(*ann));
}

// Both behaviours share one plug-in screen, and a pause reaches each of them. A resume must
// therefore depend on which one was showing, or a video that has ended or not begun would take the
// screen.
TEST_F(ScreenMediaTest, PausingAndResumingTheCoursewareBringsUpOnlyTheVideoThatWasShowing) {
  VideoElement clip("clip", "media/clip.mp4");
  VideoElement other("other", "media/other.mp4");
  Player player;
  auto& earlier = player.Add(std::make_unique<FullScreenVideoBehavior>(0, 5, &clip, std::vector<ObjectElement*>{}));
  auto& later = player.Add(std::make_unique<FullScreenVideoBehavior>(20, 30, &other, std::vector<ObjectElement*>{}));

  // Not begun yet: a pause and a resume leave the screen off.
  player.Refresh(RefreshState::Init, 10);
  player.Pause();
  player.Resume();
  EXPECT_FALSE(ScreenOn());
  EXPECT_NE(earlier.GetState(), BehaviorState::Play);
  EXPECT_NE(later.GetState(), BehaviorState::Play);

  // The earlier one played and ended: only the showing one comes back.
  player.Refresh(RefreshState::Play, 2);
  // Going from frame 2 to 22 ends the earlier range (0 to 5) and enters the later one (20 to 30),
  // so one video has been shown and stopped while the other is playing when the pause comes.
  player.Refresh(RefreshState::Play, 22);
  frames(5);
  player.Pause();
  player.Resume();
  EXPECT_EQ(later.GetState(), BehaviorState::Play);
  EXPECT_NE(earlier.GetState(), BehaviorState::Play);
  EXPECT_EQ(VideoPluginMgr::Instance().url, File("media/other.mp4"));
  EXPECT_TRUE(VideoPluginMgr::Instance().isPlaying());
}

// ---- the plain video player and the url test ----

TEST_F(ScreenMediaTest, AFileVideoOpensOnceThoughThePlayerItselfReopensAnyUrl) {
  VideoElement clip("clip", "media/clip.mp4");
  Player player;
  auto& behavior = player.Add(std::make_unique<PlayVideoFileBehavior>(0, 100, &clip));
  VideoMgr& videos = VideoMgr::Instance();
  OpenCount opens(videos.mediaPlayer.get());

  // Eleven refreshes with frames between them. The manager would open the file anew at each Play,
  // so a count of 1 shows that the behaviour compared urls before calling it.
  for (int frame = 0; frame <= 10; ++frame) {
    player.Refresh(RefreshState::Play, frame);
    frames(3);
  }
  EXPECT_EQ(videos.url, File("media/clip.mp4"));
  EXPECT_TRUE(videos.isPlaying());
  EXPECT_EQ(opens(), 1);

  // The manager reopens even its own url; the behaviour's text test is what spares it.
  videos.Play(videos.url, 0, false, false);
  frames(3);
  EXPECT_EQ(opens(), 2);
  // Another video on the player: the next refresh opens the element's again.
  videos.Play(File("media/other.mp4"), 0, false, false);
  // Lets the other video finish opening so that it is counted. Added up: 1 from the first refresh,
  // 2 from the direct Play of the same url, 3 from this one, and 4 when the next refresh puts the
  // element's own video back.
  frames(3);
  player.Refresh(RefreshState::Play, 11);
  frames(3);
  EXPECT_EQ(videos.url, File("media/clip.mp4"));
  EXPECT_EQ(opens(), 4);

  // Frame 25 of 0 to 100 is a quarter of the range, so a quarter of 10000 ms.
  player.Refresh(RefreshState::Drag, 25);
  frames(2);
  EXPECT_TRUE(videos.isPaused());
  EXPECT_NEAR(videos.CurrentTimeMs(), 2500, 1);
  EXPECT_EQ(behavior.GetState(), BehaviorState::Drag);
  player.Refresh(RefreshState::Play, 26);
  EXPECT_TRUE(videos.isPlaying());
  EXPECT_EQ(behavior.GetState(), BehaviorState::Play);

  player.Pause();
  EXPECT_TRUE(videos.isPaused());
  EXPECT_EQ(behavior.GetState(), BehaviorState::Sleep);
  player.Resume();
  EXPECT_TRUE(videos.isPlaying());
  EXPECT_EQ(behavior.GetState(), BehaviorState::Sleep) << "resuming leaves the state as it is";
  EXPECT_EQ(opens(), 4);

  // The behaviour is asleep although its video plays, because the resume left the state unchanged.
  // The stop must still empty the player and may not give up on seeing Sleep.
  behavior.Stop(101);
  EXPECT_EQ(videos.url, "");
  EXPECT_FALSE(videos.isLoaded());
  EXPECT_EQ(behavior.GetState(), BehaviorState::Sleep);
}

// Runs both behaviours through their common base. At 30 frames a second, 5 frames are about 167
// ms, which is inside the 500 ms clip; 30 more bring the total well past its end.
TEST_F(ScreenMediaTest, AVideoReportsTheEndOfItsPlayer) {
  VideoElement clip("clip", "media/short.mp4");
  PlayVideoFileBehavior file(0, 10, &clip);
  FullScreenVideoBehavior full(0, 10, &clip, std::vector<ObjectElement*>{});
  for (VideoBehavior* behavior : std::vector<VideoBehavior*>{&file, &full}) {
    SCOPED_TRACE(behavior->GetBehaviorType());
    behavior->Refresh(RefreshState::Play, 0);
    frames(5);
    EXPECT_FALSE(behavior->IsFinished());
    frames(30);   // one second: past the half-second video
    EXPECT_TRUE(behavior->IsFinished());
    behavior->Stop(11);
  }
}

// The element's type decides, not the presence of a url: the prop has one, yet nothing may reach
// any of the three players. The file and full-screen behaviours are bound by hand after
// construction, and the screen behaviour gets the prop in its constructor.
TEST_F(ScreenMediaTest, AVideoBehaviourBoundToAnElementThatIsNoVideoOpensNothing) {
  // A prop's url is a package path, never checked as a file of the cache.
  PropsElement notAVideo(json{{"id", "p"}, {"url", "../../outside.mp4"}});
  auto tv = makeTv();
  PlayVideoFileBehavior file(0, 10, std::string("p"));
  FullScreenVideoBehavior full(0, 10, std::string("p"), std::nullopt);
  ScreenVideoBehavior onScreen(0, 10, &notAVideo, "tv", "Screen");
  file.element = &notAVideo;
  full.element = &notAVideo;
  onScreen.SetElements({tv.get()});
  for (CoursewareBehavior* behavior : std::vector<CoursewareBehavior*>{&file, &full, &onScreen}) {
    behavior->Refresh(RefreshState::Play, 1);
    frames(3);
  }
  EXPECT_EQ(file.GetUrl(), "");
  EXPECT_EQ(VideoMgr::Instance().url, "");
  EXPECT_EQ(VideoPluginMgr::Instance().url, "");
  EXPECT_EQ(VideoOf(*tv)->url, "");
}

// ---- screens of a prop ----

TEST_F(ScreenMediaTest, AScreenVideoLoopsOnTheScreenPartAndIsOpenedOnce) {
  auto tv = makeTv();
  VideoElement clip("clip", "media/clip.mp4");
  Player player;
  auto& behavior = player.Add(std::make_unique<ScreenVideoBehavior>(5, 10, &clip, "tv", "Frame"));
  // Binds the prop that carries the screen. The clip was given to the constructor and is a
  // different element, which is why GetElementIds lists "tv" alone.
  behavior.SetElements({tv.get()});
  EXPECT_EQ(behavior.GetElementIds(), std::vector<std::string>{"tv"});
  Video* video = VideoOf(*tv);
  OpenCount opens(video->mediaPlayer.get());

  player.Refresh(RefreshState::Drag, 5);   // a drag plays too
  EXPECT_EQ(behavior.GetVideo(), video) << "the Video at the named part or below it";
  EXPECT_EQ(video->url, "media/clip.mp4") << "the element's url, as it was checked at load";
  EXPECT_TRUE(video->isLoop());
  EXPECT_EQ(behavior.GetState(), BehaviorState::Play);
  // Frames 11 to 20 lie past the end frame 10, yet the video keeps playing, because a screen
  // behaviour stays until a later one for its part starts or the timeline goes back before its
  // start.
  for (int frame = 6; frame <= 20; ++frame) {
    frames(2);
    player.Refresh(RefreshState::Play, frame);
  }
  EXPECT_TRUE(video->isPlaying());
  EXPECT_EQ(opens(), 1);
  EXPECT_NE(MaterialOf(*tv, "Screen")->mainTexture, nullptr) << "the frames reach the screen's material";
  video->Play("media/clip.mp4", 0, true);
  frames(3);
  EXPECT_EQ(opens(), 1) << "the screen's Video ignores the url it already shows";

  player.Pause();
  EXPECT_TRUE(video->isPaused());
  EXPECT_EQ(behavior.GetState(), BehaviorState::Sleep);
  player.Refresh(RefreshState::Play, 21);
  EXPECT_TRUE(video->isPlaying()) << "the refresh after a pause plays again";
  EXPECT_EQ(behavior.GetState(), BehaviorState::Play);

  // Something else on the screen: the element's video is opened again.
  video->Play("media/other.mp4", 0, false);
  // Gives the other video time to be counted as the second opening. The refresh at 22 then finds a
  // foreign url and opens the element's video as the third.
  frames(3);
  player.Refresh(RefreshState::Play, 22);
  frames(3);
  EXPECT_EQ(video->url, "media/clip.mp4");
  EXPECT_EQ(opens(), 3);

  player.Pause();
  player.Refresh(RefreshState::Drag, 4);   // back before its start while paused
  EXPECT_EQ(behavior.GetState(), BehaviorState::Sleep);
  EXPECT_EQ(video->url, "");
  EXPECT_FALSE(video->isLoaded());
}

// The textures are created directly, so nothing has to be loaded, and the checks compare the
// texture objects themselves. Frame 8 lies in the gap between 2 to 5 and 10 to 12 and shows that
// the first picture holds until the second starts.
TEST_F(ScreenMediaTest, AScreenPictureStaysOnItsScreenUntilALaterOneForThatPartStarts) {
  auto tv = makeTv();
  ImageElement first(json{{"id", "a"}, {"url", "media/a.png"}});
  ImageElement second(json{{"id", "b"}, {"url", "media/b.png"}});
  first.texture = engine::Texture::create(2, 2);
  second.texture = engine::Texture::create(4, 4);
  Player player;
  auto& earlier = player.Add(std::make_unique<ScreenImageBehavior>(2, 5, &first, "tv", "Panel"));
  auto& later = player.Add(std::make_unique<ScreenImageBehavior>(10, 12, &second, "tv", "Panel"));
  earlier.SetElements({tv.get()});
  later.SetElements({tv.get()});
  const std::shared_ptr<engine::Material> panel = MaterialOf(*tv, "Panel");

  player.Refresh(RefreshState::Play, 3);
  EXPECT_EQ(panel->mainTexture, first.texture);
  EXPECT_EQ(earlier.GetMaterial(), panel);
  player.Refresh(RefreshState::Play, 8);   // past its end, still the newest for that part
  EXPECT_EQ(earlier.GetState(), BehaviorState::Play);
  player.Refresh(RefreshState::Drag, 11);
  EXPECT_EQ(panel->mainTexture, second.texture);
  EXPECT_EQ(earlier.GetState(), BehaviorState::Sleep);
  EXPECT_EQ(later.GetState(), BehaviorState::Drag);

  player.Refresh(RefreshState::Drag, 1);   // before both
  EXPECT_EQ(later.GetState(), BehaviorState::Sleep);
  EXPECT_EQ(panel->mainTexture, second.texture) << "a stopped screen picture stays on the screen";
}

// Covers three ways in which the screen part can be missing. The prop in the third case does have
// a working screen called "Screen", whose Video must remain untouched at the end.
TEST_F(ScreenMediaTest, AScreenBehaviourWithoutItsScreenPartShowsNothingAndSaysSoOnce) {
  auto tv = makeTv();
  ImageElement picture(json{{"id", "pic"}, {"url", "media/a.png"}});
  picture.texture = engine::Texture::create(2, 2);
  VideoElement clip("clip", "media/clip.mp4");
  struct Case {
    const char* name;
    CoursewareElement* screen;
    const char* part;
  };
  const std::vector<Case> cases = {
      {"no screen element bound", nullptr, "Screen"},
      {"an element without named parts", &picture, "Screen"},
      {"no part of that name", tv.get(), "Mirror"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case so that the count of 2 below belongs to this pair alone. Five
    // refreshes that find no screen part in total must still leave one message per behaviour.
    log.clear();
    ScreenImageBehavior image(0, 5, &picture, "tv", c.part);
    ScreenVideoBehavior video(0, 5, &clip, "tv", c.part);
    image.SetElements({c.screen});
    video.SetElements({c.screen});
    for (int frame = 0; frame < 3; ++frame) {
      image.Refresh(RefreshState::Play, frame);
      video.Refresh(RefreshState::Play, frame);
    }
    video.Pause();
    video.Resume();
    // The two differ here: the picture takes over the Play state although it has nothing to show
    // on, while the video remains asleep because no player was found. Pause and resume must not
    // change that.
    EXPECT_EQ(image.GetState(), BehaviorState::Play);
    EXPECT_EQ(video.GetState(), BehaviorState::Sleep);
    image.Stop(6);
    video.Refresh(RefreshState::Play, 4);
    video.Stop(6);
    EXPECT_EQ(image.GetState(), BehaviorState::Sleep);
    EXPECT_EQ(video.GetState(), BehaviorState::Sleep);
    EXPECT_EQ(image.GetMaterial(), nullptr);
    EXPECT_EQ(video.GetVideo(), nullptr);
    EXPECT_EQ(linesWith(log, "has no screen part"), 2u) << "once for each behaviour";
  }
  EXPECT_EQ(VideoOf(*tv)->url, "") << "no other screen was touched";
}

TEST_F(ScreenMediaTest, TheFactoryReadsEveryMediaBehaviourWithItsOwnKeys) {
  const json common = {{"elementId", "m"}, {"frame", 1}, {"endFrame", 9}, {"id", "b"}};
  json screen = common;
  screen["screenId"] = "tv";
  screen["screenName"] = "Screen";
  json talkers = common;
  talkers["talkerIds"] = {"ann"};
  struct Case {
    int type;
    json item;
    std::vector<std::string> elementIds;
  };
  // Each type gets the keys it reads: talkerIds for 39 and 34, screenId and screenName for 42 and
  // 33, and just the common keys for 40, 32 and 70. The last column is what the behaviour asks to
  // have bound besides its own element "m".
  const std::vector<Case> cases = {{39, talkers, {"ann"}}, {40, common, {}},        {34, talkers, {"ann"}},
                                   {32, common, {}},        {42, screen, {"tv"}},    {33, screen, {"tv"}},
                                   {70, common, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto behavior = CoursewareBehavior::Create(c.type, c.item);
    ASSERT_NE(behavior, nullptr);
    EXPECT_EQ(behavior->GetBehaviorType(), c.type);
    EXPECT_EQ(behavior->GetElementId(), "m");
    EXPECT_TRUE(behavior->IsInRange(1) && behavior->IsInRange(9) && !behavior->IsInRange(10));
    auto* multi = dynamic_cast<IMultiElementBehavior*>(behavior.get());
    // A type that binds no further elements does not have this interface, so the cast gives null
    // and an empty list is expected in its place.
    EXPECT_EQ(multi ? multi->GetElementIds() : std::vector<std::string>{}, c.elementIds);
    if (auto* onScreen = dynamic_cast<ScreenMediaBehavior*>(behavior.get())) {
      EXPECT_EQ(onScreen->screenName, "Screen");
    }
    const bool pausable = c.type == 32 || c.type == 33 || c.type == 34;
    EXPECT_EQ(dynamic_cast<IPausableBehavior*>(behavior.get()) != nullptr, pausable);
  }
}

}  // namespace
