// Injected key changes: they apply at the next frame, and the down and up
// edges last one frame.

#include <string>
#include <thread>
#include <vector>

#include "Probe.h"
#include "support/EngineTest.h"

namespace {

using engine::Key;

class InputTest : public EngineTest {
 protected:
  engine::Input& input() { return eng().input(); }
  std::string state(Key key) {
    return std::string(input().getKey(key) ? "held" : "-") + (input().getKeyDown(key) ? " down" : "") +
           (input().getKeyUp(key) ? " up" : "");
  }
  probe::Journal journal;
};

TEST_F(InputTest, PressAndReleaseApplyAtNextFrameWithOneFrameEdges) {
  input().press(Key::Space);
  EXPECT_EQ(state(Key::Space), "-") << "nothing changes before the next frame";

  std::vector<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    frames(1);
    seen.push_back(state(Key::Space));
  }
  input().release(Key::Space);
  EXPECT_EQ(state(Key::Space), "held");
  for (int i = 0; i < 2; ++i) {
    frames(1);
    seen.push_back(state(Key::Space));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"held down", "held", "- up", "-"}));
  EXPECT_EQ(state(Key::A), "-");
}

TEST_F(InputTest, PressAndReleaseBeforeOneFrameReadAsDownAndUp) {
  input().press(Key::Return);
  input().release(Key::Return);
  frames(1);
  EXPECT_EQ(state(Key::Return), "- down up");

  input().press(Key::Return);
  input().press(Key::Return);   // already going down: one edge
  frames(1);
  EXPECT_EQ(state(Key::Return), "held down");
  input().press(Key::Return);   // already held: no new edge
  frames(1);
  EXPECT_EQ(state(Key::Return), "held");
}

TEST_F(InputTest, PressDuringFrameIsSeenByUpdatesOfTheNextFrame) {
  std::vector<std::string> seenByReader;
  auto& object = eng().createObject("object");
  object.addComponent<probe::Probe>(journal, "presser").on("update", [this](probe::Probe&) {
    if (engine::Time::frameCount() == 2) input().press(Key::Escape);
  });
  object.addComponent<probe::Probe>(journal, "reader").on("update", [&](probe::Probe&) {
    seenByReader.push_back(state(Key::Escape));
  });
  frames(4);
  EXPECT_EQ(seenByReader, (std::vector<std::string>{"-", "-", "held down", "held"}));
}

TEST_F(InputTest, PressFromAnotherThreadAppliesAtNextFrame) {
  std::thread([this] { input().press(Key::F1); }).join();
  frames(1);
  EXPECT_EQ(state(Key::F1), "held down");
}

}  // namespace
