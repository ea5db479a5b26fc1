// Routines awaiting the end of the frame: where in the frame they resume
// (after lateUpdate and the services' tick, before deferred destruction),
// once per frame when awaited again, never for a host destroyed during the frame.

#include <string>
#include <vector>

#include "Probe.h"
#include "platform/engine/FrameService.h"
#include "platform/engine/Time.h"

namespace {

using engine::Routine;
using engine::Time;

/// Writes its tick and end of frame into the journal.
struct TickProbe : engine::FrameService {
  explicit TickProbe(probe::Journal& j) : journal(j) {}
  void tick() override { journal.add("service.tick"); }
  void endOfFrame() override { journal.add("service.endOfFrame"); }
  probe::Journal& journal;
};

class EndOfFrameTest : public probe::ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    object = &eng().createObject("host");
    host = &add(*object, "host");
    service = std::make_unique<TickProbe>(journal);
    eng().addFrameService(*service);
  }
  void TearDown() override {
    // The fixture owns the service through its unique_ptr, so it is unregistered before the base
    // teardown and before the pointer frees it; otherwise the engine could tick a dead object.
    eng().removeFrameService(*service);
    ProbeTest::TearDown();
  }

  engine::SceneObject* object = nullptr;
  probe::Probe* host = nullptr;
  std::unique_ptr<TickProbe> service;
};

// The coroutine frame stores both parameters as references, so the journal and the vector must
// outlive the last resume. The frame number is read after each await, so it names the frame in
// which the routine resumed.
Routine atEnds(probe::Journal& journal, std::vector<int>& frames, int count) {
  for (int i = 0; i < count; ++i) {
    co_await engine::waitEndOfFrame();
    journal.add("routine.end");
    frames.push_back(Time::frameCount());
  }
}

TEST_F(EndOfFrameTest, ResumesInTheSameFrameAfterLateUpdateAndTickBeforeDestruction) {
  std::vector<int> seen;
  // Started in update: the wait belongs to this frame's end.
  host->on("update", [&](probe::Probe& p) {
    if (Time::frameCount() != 2) return;
    p.startRoutine(atEnds(journal, seen, 1));
    auto& doomed = eng().createObject("doomed");
    add(doomed, "doomed");
    eng().destroy(doomed);
  });
  frames(1);
  // Frame 1's entries are dropped here; left in, its lateUpdate and tick would come before
  // routine.end whatever frame 2 did.
  journal.take();
  frames(1);
  ASSERT_EQ(seen, std::vector<int>{2});
  const int end = journal.indexOf("routine.end");
  ASSERT_GE(end, 0);
  EXPECT_LT(journal.indexOf("host.lateUpdate"), end);
  EXPECT_LT(journal.indexOf("service.tick"), end);
  EXPECT_GT(journal.indexOf("doomed.onDestroy"), end) << "deferred destruction comes after";
  EXPECT_GT(journal.indexOf("service.endOfFrame"), end);
}

TEST_F(EndOfFrameTest, AwaitedAgainResumesOncePerFrame) {
  std::vector<int> seen;
  host->startRoutine(atEnds(journal, seen, 3));   // between frames: the next frame's end
  EXPECT_TRUE(seen.empty());
  frames(1);
  EXPECT_EQ(seen, std::vector<int>{1});
  // A routine that awaits again while being resumed waits for the next frame's end, so three
  // frames give 1, 2, 3 with no number repeated.
  frames(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(EndOfFrameTest, OtherWaitsInTheSameRoutineKeepTheirTurn) {
  std::vector<std::string> seen;
  // The vector is a parameter rather than a capture, because a lambda coroutine's captures live in
  // the closure object and not in the coroutine frame.
  auto mixed = [](std::vector<std::string>& out) -> Routine {
    co_await engine::nextFrame();
    out.push_back("next@" + std::to_string(Time::frameCount()));
    co_await engine::waitEndOfFrame();
    out.push_back("end@" + std::to_string(Time::frameCount()));
    co_await engine::nextFrame();
    out.push_back("next@" + std::to_string(Time::frameCount()));
  };
  host->startRoutine(mixed(seen));
  frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"next@1", "end@1", "next@2"}));
}

TEST_F(EndOfFrameTest, HostDestroyedDuringTheFrameIsNotResumed) {
  std::vector<int> seen;
  host->startRoutine(atEnds(journal, seen, 5));
  frames(1);
  ASSERT_EQ(seen.size(), 1u);
  // Registered after frame 1, so destroy is called in frame 2's lateUpdate, before that frame's
  // end. The host is still waiting for its deferred destruction then, yet its routine must already
  // be skipped.
  host->on("lateUpdate", [&](probe::Probe&) { eng().destroy(*object); });
  frames(2);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(EndOfFrameTest, StoppedBeforeTheEndIsNotResumed) {
  std::vector<int> seen;
  auto handle = host->startRoutine(atEnds(journal, seen, 5));
  // Update comes before the end of the frame, so the first stop precedes any resume; frame 2 calls
  // stop again on a routine already stopped.
  host->on("update", [&](probe::Probe&) { handle.stop(); });
  frames(2);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(handle.isDone());
}

}  // namespace
