// Scene loads: replacing the scene at the end of the frame, survivors, and
// loads that fail.

#include <stdexcept>
#include <string>

#include "Probe.h"
#include "support/EngineTest.h"

namespace {

using probe::Probe;
using ObjectRef = core::WeakRef<engine::SceneObject>;

// Checks single scene loads from the request to the end of the frame: what is destroyed, what
// survives, and how replaced, unknown and throwing loads end. Probe components write their
// callbacks to a shared journal under a label, so a test can tell whether an object was disabled
// or destroyed. Host adds no behaviour and only gives a routine a component to run on.
struct Host : engine::Component {};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Each scene gets one root carrying a probe: "menu" builds "menuRoot", labelled "menu".
    // Capturing the pointer by value is enough, as it points to a string literal.
    for (const char* name : {"menu", "game"})
      eng().scenes().registerScene(name, [this, name] {
        add(eng().createObject(std::string(name) + "Root"), name);
      });
    eng().scenes().registerScene("broken", [] { throw std::runtime_error("builder broke"); });
  }
  // The label prefixes the journal entries, as in "t.onDestroy" for the probe labelled "t".
  Probe& add(engine::SceneObject& object, std::string label) {
    return object.addComponent<Probe>(journal, std::move(label));
  }
  engine::SceneObject& childOf(engine::SceneObject& parent, std::string name) {
    auto& child = eng().createObject(std::move(name));
    child.transform().setParent(&parent.transform());
    return child;
  }

  probe::Journal journal;
};

// The handle is taken by value, so the suspended coroutine shares ownership of it. resumedAt is a
// reference and must outlive the routine.
engine::Routine awaitLoad(std::shared_ptr<engine::SceneLoad> load, int& resumedAt) {
  co_await load;
  resumedAt = engine::Time::frameCount();
}

TEST_F(SceneTest, LoadReplacesSceneAtEndOfFrameAndKeepsSurvivors) {
  auto& keep = eng().createObject("keep");
  auto& keepChild = childOf(keep, "keepChild");
  add(keepChild, "kc");
  keepChild.setSurvivesSceneLoads(true);
  EXPECT_TRUE(keep.survivesSceneLoads()) << "marking a child marks its root";
  auto& temp = eng().createObject("temp");
  add(temp, "t");
  const ObjectRef tempRef(&temp), tempChildRef(&childOf(temp, "tempChild"));
  const ObjectRef keepRef(&keep), keepChildRef(&keepChild);

  auto load = eng().scenes().loadScene("menu");
  EXPECT_FALSE(load->isDone());
  int resumedAt = -1;
  // The routine runs on "keep", which survives the load, so its host still exists when the wait
  // ends.
  keep.addComponent<Host>().startRoutine(awaitLoad(load, resumedAt));

  frames(1);
  ASSERT_TRUE(load->isDone());
  EXPECT_FALSE(load->failed());
  EXPECT_EQ(eng().scenes().activeSceneName(), "menu");
  EXPECT_FALSE(tempRef);
  EXPECT_FALSE(tempChildRef);
  EXPECT_TRUE(keepRef);
  EXPECT_TRUE(keepChildRef);
  EXPECT_NE(eng().find("menuRoot"), nullptr) << "the builder's objects are not cleared by their own load";
  EXPECT_NE(journal.indexOf("t.onDestroy"), -1);
  // An index of -1 means no such entry: the survivor was not even disabled during the load.
  EXPECT_EQ(journal.indexOf("kc.onDisable"), -1);
  frames(1);
  // The load finishes at the end of frame 1, so the routine continues in frame 2. The initial -1
  // would mean it never resumed.
  EXPECT_EQ(resumedAt, 2) << "a routine awaiting the load resumes once it is done";

  // Asked for from inside an update: carried out at the end of that frame.
  bool asked = false;
  keepChild.getComponent<Probe>()->on("update", [&](Probe&) {
    // The flag limits the request to one, since the update callback can run again in later frames.
    if (!asked) eng().scenes().loadScene("game");
    asked = true;
  });
  frames(1);
  EXPECT_EQ(eng().find("menuRoot"), nullptr);
  EXPECT_NE(eng().find("gameRoot"), nullptr);
  EXPECT_EQ(eng().scenes().activeSceneName(), "game");
  EXPECT_TRUE(keepChildRef);
}

TEST_F(SceneTest, LaterLoadInTheSameFrameWins) {
  auto first = eng().scenes().loadScene("menu");
  auto second = eng().scenes().loadScene("game");
  frames(1);
  EXPECT_TRUE(first->isDone());
  // The replaced load is reported as done and failed, so code waiting on it is not left hanging.
  EXPECT_TRUE(first->failed());
  EXPECT_FALSE(second->failed());
  EXPECT_EQ(eng().find("menuRoot"), nullptr);
  EXPECT_NE(eng().find("gameRoot"), nullptr);
}

TEST_F(SceneTest, UnknownSceneFailsAtOnceAndLeavesSceneAlone) {
  const ObjectRef temp(&eng().createObject("temp"));
  auto load = eng().scenes().loadScene("nowhere");
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(load->failed());
  EXPECT_TRUE(log.contains("[Engine] no scene named 'nowhere'"));
  // A refused request leaves nothing queued, so the next frame keeps the current scene and its
  // objects.
  EXPECT_FALSE(eng().scenes().hasPendingLoad());

  frames(1);
  EXPECT_TRUE(temp);
  EXPECT_EQ(eng().scenes().activeSceneName(), "");
}

TEST_F(SceneTest, BuilderErrorFailsTheLoadAndIsLogged) {
  auto load = eng().scenes().loadScene("broken");
  EXPECT_NO_THROW(frames(1));
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(load->failed());
  EXPECT_TRUE(log.containsPart("builder broke"));
}

}  // namespace
