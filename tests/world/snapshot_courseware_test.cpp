// SnapshotCourseware on simulated time: a fixture document on a loopback
// store played a frame every 0.1 s, the screen read from a stand-in frame
// reader, and the output folder kept inside the snapshot root.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/ContentStoreTest.h"
#include "courseware/CoursewareTimeline.h"
#include "platform/core/Format.h"
#include "platform/engine/ImageCodec.h"
#include "platform/gui/FrameReader.h"
#include "support/Gzip.h"
#include "world/snapshot/SnapshotCourseware.h"

namespace {

namespace fs = std::filesystem;

// Runs the courseware snapshot tool against documents held by the test's content store and judges
// it by the log, the fields it leaves and the files on disk. A fixture installs a fake screen
// reader for the length of each test, places tools on scene objects and gathers the path of each
// written picture. A test serves its documents and lays down old files first, then places a tool
// and steps the engine until the tool reports it is done. One test covers a full capture; the
// other two cover documents that fail to load and names or page counts that are refused.
constexpr const char* kSevenFrames = R"({"totalFrame": 7, "elements": [], "behaviors": []})";
// A prop whose package the store does not have: its element fails to load.
constexpr const char* kBrokenProp =
    R"({"totalFrame": 7, "elements": [{"type": 3, "id": "box", "url": "props/missing.ab", "name": "Box",
        "position": "0,0,0"}], "behaviors": []})";

/// A screen of 4 by 3 green pixels.
class GreenScreen : public gui::FrameReader {
 public:
  // The requested rectangle is ignored and only the format is honoured, so a decoded picture of 4
  // by 3 shows that it came from this reader.
  std::shared_ptr<engine::Texture> readScreen(int, int, int, int, engine::TextureFormat format) override {
    auto picture = engine::Texture::create(4, 3, format);
    // Twelve is 4 times 3, one colour for each pixel; change it together with the size above and
    // the one in isGreenPNG.
    std::vector<engine::Color32> green(12, engine::Color32{0, 255, 0, 255});
    picture->setPixels32(green);
    return picture;
  }
  // Null here means that only the screen path can supply a picture in these tests.
  std::shared_ptr<engine::Texture> readPainted(const gui::UIObject&, int, int, int, int,
                                               engine::TextureFormat) override {
    return nullptr;
  }
};

class SnapshotCoursewareTest : public ContentStoreTest {
 protected:
  // The reader is installed for the whole process, not for one tool, so it has to be in place
  // before a test places its first tool.
  void SetUp() override {
    ContentStoreTest::SetUp();
    gui::FrameReader::install(std::make_shared<GreenScreen>());
  }
  // Undoes SetUp in reverse, so the green reader is not left installed for later tests.
  void TearDown() override {
    gui::FrameReader::install(nullptr);
    ContentStoreTest::TearDown();
  }

  // The settings are filled in after the component exists but before the test steps a frame. The
  // returned reference belongs to the scene object and must not be used once that object is
  // destroyed.
  SnapshotCourseware& place(const std::string& name, int page, int enablePage) {
    auto& tool = eng().createObject("SnapshotCourseware").addComponent<SnapshotCourseware>();
    tool.singleCoursewareName = name;
    tool.page = page;
    tool.enablePage = enablePage;
    // Paths from each tool placed in a test land in the same list, in the order they were written.
    tool.onPictureWritten = [this](const std::string& path) { written.push_back(path); };
    return tool;
  }

  std::string root() const { return data / "snapshot"; }

  /// Every file below the root, relative to it.
  std::set<std::string> filesInRoot() const {
    std::set<std::string> files;
    // A recursive iterator throws on a missing folder, and a refused or failed run may never
    // create the root.
    if (!fs::exists(root())) return files;
    // Folders are skipped, so an empty one such as lesson1/3 never appears in the set and needs
    // its own check.
    for (const auto& entry : fs::recursive_directory_iterator(root()))
      if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root()).generic_string());
    return files;
  }

  static bool isGreenPNG(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Texture decoded;
    return engine::ImageCodec::decode(bytes, decoded) && decoded.width == 4 && decoded.height == 3 &&
           decoded.getPixel(1, 1) == (engine::Color32{0, 255, 0, 255});
  }

  std::vector<std::string> written;
};

TEST_F(SnapshotCoursewareTest, CapturesTheEnabledRemaindersIntoTheirSubFoldersAfterEmptyingTheFolder) {
  serve("courseware/lesson1", test_support::gzip(kSevenFrames));
  // What an earlier run left: the folder is made anew. A neighbour stays.
  for (const char* stale : {"lesson1/1/lesson1_99.png", "lesson2/keep.png"}) {
    // An output stream does not create folders, so without this the old files would silently not
    // exist and the emptying would go untested.
    fs::create_directories(fs::path(root() + "/" + stale).parent_path());
    std::ofstream(root() + "/" + stale) << "old";
  }
  // With page 3 and enablePage 2, frame 4 leaves remainder 1 and goes to folder 2, while frame 5
  // leaves remainder 2, whose folder 3 lies past the enabled two.
  auto& tool = place("lesson1", 3, 2);
  ASSERT_TRUE(eng().runUntil([&] { return tool.done(); }));
  frames(2);

  EXPECT_TRUE(log.contains("lesson1 Start Snapshot"));
  EXPECT_TRUE(log.contains("lesson1 Snapshot Over!!!"));
  EXPECT_EQ(tool.dir, root() + "/lesson1");
  EXPECT_EQ(tool.timer, nullptr);
  ASSERT_NE(tool.courseware, nullptr);
  EXPECT_TRUE(tool.courseware->IsAtEnd());
  // Frames 1 to 7 are played; those with remainder 0 go to 1, remainder 1 to 2, remainder 2 nowhere.
  EXPECT_EQ(filesInRoot(), (std::set<std::string>{"lesson1/1/lesson1_3.png", "lesson1/1/lesson1_6.png",
                                                   "lesson1/2/lesson1_1.png", "lesson1/2/lesson1_4.png",
                                                   "lesson1/2/lesson1_7.png", "lesson2/keep.png"}));
  // A folder is made for each of the three remainders, enabled or not, and no fourth one.
  EXPECT_TRUE(fs::is_directory(root() + "/lesson1/3"));
  EXPECT_FALSE(fs::exists(root() + "/lesson1/4"));
  ASSERT_EQ(written.size(), 5u);
  for (const std::string& path : written) EXPECT_TRUE(isGreenPNG(path)) << path;
  // Frame 1 comes first and has remainder 1, so the first picture lies in folder 2, not folder 1.
  EXPECT_EQ(written.front(), root() + "/lesson1/2/lesson1_1.png");
}

TEST_F(SnapshotCoursewareTest, ADocumentThatDoesNotLoadEndsTheToolWithoutFolders) {
  serve("courseware/broken", test_support::gzip(kBrokenProp));
  serve("courseware/garbled", test_support::gzip("not a document"));
  // Three ways to fail: a document whose prop cannot be loaded, one that does not parse, and one
  // the store does not hold.
  for (const char* name : {"broken", "garbled", "absent"}) {
    SCOPED_TRACE(name);
    auto& tool = place(name, 3, 1);
    ASSERT_TRUE(eng().runUntil([&] { return tool.done(); }));
    // A few more frames would expose a capture that starts late, after the tool has called itself
    // done.
    frames(5);
    EXPECT_TRUE(log.contains(core::format("{0} LoadFailed", name)));
    EXPECT_FALSE(log.contains(core::format("{0} Start Snapshot", name)));
    EXPECT_EQ(tool.timer, nullptr);
    eng().destroy(tool.sceneObject());
    frames(1);
  }
  EXPECT_TRUE(filesInRoot().empty());
  // Checked apart from the file set, which would not reveal an empty folder.
  EXPECT_FALSE(fs::exists(root() + "/broken"));
  EXPECT_TRUE(written.empty());
}

TEST_F(SnapshotCoursewareTest, ANameThatIsNoPlainFileNameEmptiesNothingAndCapturesNothing) {
  // Each of these names is served a document, so the refusal is what stops them.
  serve("courseware/", test_support::gzip(kSevenFrames));
  serve("courseware/sub/lesson", test_support::gzip(kSevenFrames));
  serve("", test_support::gzip(kSevenFrames));
  serve("courseware/lesson1", test_support::gzip(kSevenFrames));
  // The comma operator creates the folder before the stream opens its file inside it.
  std::ofstream((fs::create_directories(root() + "/sub"), root() + "/sub/keep.png")) << "old";
  std::ofstream(root() + "/keep.png") << "old";

  struct Case {
    const char* name;
    int page;
  };
  // The first four are bad names; the last is a good name whose page count of 0 gives no remainder
  // to sort by.
  const Case cases[] = {{"", 3}, {".", 3}, {"..", 3}, {"sub/lesson", 3}, {"lesson1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(core::format("\"{0}\" page {1}", c.name, c.page));
    auto& tool = place(c.name, c.page, 1);
    ASSERT_TRUE(eng().runUntil([&] { return tool.done(); }));
    frames(5);
    const bool refused = log.containsPart(core::format("\"{0}\" is no plain courseware name", c.name)) ||
                         log.containsPart(core::format("{0}: page {1} leaves no sub-folder", c.name, c.page));
    // A name the store path swallows may fail to load first: either way nothing is captured.
    EXPECT_TRUE(refused || log.contains(core::format("{0} LoadFailed", c.name)));
    EXPECT_FALSE(log.contains(core::format("{0} Start Snapshot", c.name)));
    EXPECT_EQ(tool.timer, nullptr);
    eng().destroy(tool.sceneObject());
    frames(1);
  }
  // The loop accepts a load failure too, so these lines pin the three cases that must end in a
  // refusal.
  EXPECT_TRUE(log.containsPart("\"\" is no plain courseware name"));
  EXPECT_TRUE(log.containsPart("\"sub/lesson\" is no plain courseware name"));
  EXPECT_TRUE(log.containsPart("lesson1: page 0 leaves no sub-folder"));
  // The tool's folder is the root plus the name, so an empty name or "." would mean the root
  // itself, and emptying it would take both of these files.
  EXPECT_EQ(filesInRoot(), (std::set<std::string>{"keep.png", "sub/keep.png"}));
  EXPECT_TRUE(written.empty());
}

}  // namespace
