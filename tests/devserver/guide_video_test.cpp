// A guide video end to end: the development backend serves the sample
// course (as `make run` does); the first Show of a guide fetches its video
// from there, saves it under the device's persistent data folder and plays
// it to its end; the next Show of that guide is skipped without a request.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "DevServerFixture.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIPackage.h"
#include "ui/ViewCom/UI_GuideCamera.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/video/VideoMgr.h"

namespace {

using namespace devtest;

namespace fs = std::filesystem;

constexpr const char* kKey = "CoursewareFollowRead";
constexpr const char* kVideo = "guide/courseware_follow_read.mov";

/// The sample course's store that the build writes.
fs::path sampleStore() { return fs::path(SAMPLE_COURSE_STORE); }

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GuideVideoEndToEnd : public DevServerTest {
 protected:
  std::size_t fetches() {
    std::size_t n = 0;
    for (const std::string& line : serverLines())
      if (line.find(std::string("GET /store/") + kVideo) != std::string::npos) ++n;
    return n;
  }

  TempFolder device;   // the game's persistent data folder
};

TEST_F(GuideVideoEndToEnd, FetchedSavedPlayedOnceThenSkipped) {
  const fs::path served = sampleStore() / kVideo;
  ASSERT_TRUE(fs::is_regular_file(served)) << served << ": build the sample_course target first";
  startServer([](devserver::Options& o) { o.storeFolder = sampleStore().string(); });
  engine::AppEnvironment::setPersistentDataPath(device.path());
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  ViewCom::ViewComBinder::BindAll();

  int frames = 0;
  std::string played;
  VideoMgr::Instance().onRendererPerpare.add(
      core::Handler<const std::shared_ptr<engine::Texture>&>([&](const std::shared_ptr<engine::Texture>&) {
        ++frames;
        played = VideoMgr::Instance().url;
      }));
  auto first = GuideCameraMgr::Instance().Show(kKey, kVideo);
  ASSERT_TRUE(eng().runUntil([&] { return first->isDone(); }, 30 * 30));
  EXPECT_TRUE(first->value());
  EXPECT_EQ(fetches(), 1u);
  EXPECT_EQ(read(device / kVideo), read(served)) << "saved as served";
  EXPECT_EQ(played, device / kVideo) << "played from the saved file";
  EXPECT_GT(frames, 30) << "played to its end, not cut short";
  EXPECT_EQ(engine::Settings::getString(kKey), "camera");
  EXPECT_EQ(GuideCameraMgr::Instance().UI_GuideCamera->parent(), nullptr);

  const int framesBefore = frames;
  auto second = GuideCameraMgr::Instance().Show(kKey, kVideo);
  EXPECT_TRUE(second->isDone());
  eng().runFrames(30);
  EXPECT_EQ(frames, framesBefore) << "nothing played";
  EXPECT_EQ(fetches(), 1u);
  EXPECT_EQ(GuideCameraMgr::Instance().UI_GuideCamera->parent(), nullptr);
}

}  // namespace
