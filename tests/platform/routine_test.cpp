// Step routines under the simulated clock: when each kind of wait resumes,
// nesting, stopping, the end of the host, and errors.

#include <list>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Probe.h"
#include "platform/core/Pending.h"
#include "support/EngineTest.h"

namespace {

using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using Entries = std::vector<std::string>;

// Starts coroutines on a host component and runs frames to see at which frame each one takes its
// next step. The first step runs inside startRoutine() and later ones inside frames(), so a
// routine that waits one frame at a time has taken n + 1 steps after n frames. Most routines here
// report through references to variables of the test or the fixture, which must outlive the
// routine's last step. Tests read these variables and the returned handle to tell whether a
// routine waits, has ended, or was destroyed with its host.
struct Host : engine::Component {};

// Steps of one endless routine, and whether its frame has been destroyed.
struct Counter {
  // Includes the step taken inside startRoutine(), so it is 1 before any frame has run.
  int steps = 0;
  bool released = false;
};

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    // Has to come first, since the next line already creates an object in the engine.
    EngineTest::SetUp();
    host = &eng().createObject("host").addComponent<Host>();
  }
  // Owned by the fixture: routines still running are destroyed with the
  // engine, after the test body.
  Counter& counter() { return m_counters.emplace_back(); }

  Host* host = nullptr;
  probe::Journal journal;

 private:
  std::list<Counter> m_counters;
};

// Sets a flag when its frame is destroyed, so a test sees the routine's end.
struct Released {
  bool& flag;
  // Works for a routine that never returns: destroying a suspended coroutine's frame runs the
  // destructors of its locals.
  ~Released() { flag = true; }
};

// Records waits + 1 frame numbers: one before each wait and one after the last.
Routine recordFrames(std::vector<int>& frames, int waits) {
  for (int i = 0; i < waits; ++i) {
    frames.push_back(Time::frameCount());
    co_await engine::nextFrame();
  }
  frames.push_back(Time::frameCount());
}

// Has no end of its own, so it goes only by stop(), by its host or with the engine. The counter
// must live until then, because the guard writes to it on the way out.
Routine countForever(Counter& counter) {
  Released guard{counter.released};
  for (;;) {
    ++counter.steps;
    co_await engine::nextFrame();
  }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNextFrameResumesOneFrameLater) {
  std::vector<int> seen;
  RoutineHandle handle = host->startRoutine(recordFrames(seen, 2));
  EXPECT_EQ(seen, (std::vector<int>{0}));
  EXPECT_FALSE(handle.isDone());

  frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(handle.isDone());
  // The scheduler must drop a finished routine as well, not just mark its handle as done.
  EXPECT_EQ(eng().routines().running(), 0u);
}

TEST_F(RoutineTest, RoutineStartedInUpdateResumesInTheNextFrame) {
  std::vector<int> seen;
  auto& starter = eng().createObject("starter").addComponent<probe::Probe>(journal, "s");
  starter.on("update", [&](probe::Probe& self) {
    // Started in the middle of frame 3, it must not be resumed within that same frame: 4 is the
    // next entry, not a second 3.
    if (Time::frameCount() == 3) self.startRoutine(recordFrames(seen, 1));
  });
  frames(5);
  EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

struct WaitCase {
  const char* name;
  bool real;                 // waitRealSeconds instead of waitSeconds
  double timeScale;
  // One second of game time takes 30 / timeScale frames, so 60 at half speed and 15 at double
  // speed. Real time ignores the scale and stays at 30.
  int framesForOneSecond;    // at 30 frames per second; 0: never
};
// googletest finds this by the argument's type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }


class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

Routine waitOneSecond(bool real, bool& done) {
  if (real)
    co_await engine::waitRealSeconds(1.0);
  else
    co_await engine::waitSeconds(1.0);
  done = true;
}

TEST_P(RoutineWaitTest, ResumesAfterTheRightNumberOfFrames) {
  const WaitCase& c = GetParam();
  frames(3);   // the wait counts from when it begins, not from start-up
  Time::setTimeScale(c.timeScale);
  bool done = false;
  host->startRoutine(waitOneSecond(c.real, done));

  int n = 0;
  // The cap turns a wait that never ends into a failed check instead of a hang. It lies well above
  // the 60 frames of the slowest case.
  while (!done && n < 200) {
    frames(1);
    ++n;
  }
  if (c.framesForOneSecond == 0) {
    EXPECT_FALSE(done) << "game time stands still at time scale 0";
    Time::setTimeScale(1);
    n = 0;
    while (!done && n < 200) {
      frames(1);
      ++n;
    }
    // The full second is still due: the 200 frames at scale 0 must not have used up any of it.
    EXPECT_NEAR(n, 30, 1) << "the wait goes on once time runs again";
  } else {
    ASSERT_TRUE(done);
    // One frame of tolerance, since thirty added frame lengths may come out just below or just
    // above a second.
    EXPECT_NEAR(n, c.framesForOneSecond, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{"GameTime", false, 1.0, 30},
                                           WaitCase{"GameTimeHalfSpeed", false, 0.5, 60},
                                           WaitCase{"GameTimeDoubleSpeed", false, 2.0, 15},
                                           WaitCase{"GameTimeStopped", false, 0.0, 0},
                                           WaitCase{"RealTimeStoppedGame", true, 0.0, 30},
                                           WaitCase{"RealTimeDoubleSpeed", true, 2.0, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

Routine waitForFlag(const bool& flag, int& resumedAt) {
  // The lambda refers to the caller's variable and is polled again in later frames, so that
  // variable must live until the wait ends.
  co_await engine::waitUntil([&flag] { return flag; });
  resumedAt = Time::frameCount();
}

TEST_F(RoutineTest, WaitUntilResumesInThePassAfterTheConditionHolds) {
  bool flag = false;
  int resumedAt = -1;
  host->startRoutine(waitForFlag(flag, resumedAt));
  frames(3);
  EXPECT_EQ(resumedAt, -1);
  flag = true;
  frames(1);
  // Three frames went by with the flag down; it is raised between frames and noticed in the
  // fourth.
  EXPECT_EQ(resumedAt, 4);

  bool already = true;
  int at = -1;
  host->startRoutine(waitForFlag(already, at));
  // Still 4 because no frame ran in between: the condition is tested on reaching the wait, inside
  // startRoutine().
  EXPECT_EQ(at, 4) << "no wait when the condition already holds";
}

// The shared_ptr is taken by value so that the coroutine's frame keeps the result alive while it
// waits. `out` and `resumed` are references to the caller's variables.
template <class T>
Routine awaitPending(std::shared_ptr<core::Pending<T>> pending, T& out, bool& resumed) {
  out = co_await pending;
  resumed = true;
}

TEST_F(RoutineTest, AwaitingPendingYieldsItsValue) {
  auto pending = core::Pending<std::string>::create();
  std::string got;
  bool resumed = false;
  host->startRoutine(awaitPending(pending, got, resumed));
  frames(2);
  EXPECT_FALSE(resumed);

  // Completes the result on another thread and joins it at once, so the value is there before the
  // next frame. The routine itself goes on only when that frame runs.
  std::thread([pending] { pending->complete("apple"); }).join();
  // The second value is refused and must not replace "apple".
  EXPECT_FALSE(pending->complete("pear")) << "a pending result completes once";
  frames(1);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(got, "apple");

  auto ready = core::Pending<int>::create();
  ready->complete(7);
  int value = 0;
  bool readyResumed = false;
  host->startRoutine(awaitPending(ready, value, readyResumed));
  EXPECT_TRUE(readyResumed) << "no wait on a completed result";
  EXPECT_EQ(value, 7);
}

// With zero waits the child runs to its end in its first step, without ever giving up control.
Routine child(Entries& trace, int waits) {
  trace.push_back("child begins");
  for (int i = 0; i < waits; ++i) co_await engine::nextFrame();
  trace.push_back("child ends");
}

Routine parent(Entries& trace, int waits) {
  trace.push_back("parent begins");
  co_await child(trace, waits);
  trace.push_back("parent resumes");
}

TEST_F(RoutineTest, AwaitingNestedRoutineWaitsForItsEnd) {
  Entries immediate;
  host->startRoutine(parent(immediate, 0));
  EXPECT_EQ(immediate, (Entries{"parent begins", "child begins", "child ends", "parent resumes"}))
      << "a nested routine that ends in its first step does not make the parent wait";

  Entries trace;
  RoutineHandle handle = host->startRoutine(parent(trace, 3));
  EXPECT_EQ(trace, (Entries{"parent begins", "child begins"}));
  frames(2);
  EXPECT_EQ(trace.size(), 2u);
  frames(1);
  // Allows for the parent having resumed already: whether it goes on in the frame in which the
  // child ends or in the next is left open, and only frame 4 has to show it.
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[2], "child ends");
  frames(1);
  EXPECT_EQ(trace, (Entries{"parent begins", "child begins", "child ends", "parent resumes"}));
  EXPECT_TRUE(handle.isDone());
}

Routine awaitHandle(RoutineHandle other, bool& resumed) {
  co_await other;
  resumed = true;
}

TEST_F(RoutineTest, AwaitingHandleWaitsUntilThatRoutineEnds) {
  // The counter comes from the fixture because this worker would otherwise run on after the test
  // body.
  RoutineHandle worker = host->startRoutine(countForever(counter()));
  bool resumed = false;
  host->startRoutine(awaitHandle(worker, resumed));
  frames(3);
  EXPECT_FALSE(resumed);

  // Being stopped counts as an end for those who wait, just as a normal return does.
  worker.stop();
  frames(1);
  EXPECT_TRUE(resumed);

  bool onDone = false;
  host->startRoutine(awaitHandle(worker, onDone));
  EXPECT_TRUE(onDone) << "a finished routine is not waited for";
  bool onEmpty = false;
  // A default-made handle refers to no routine and is treated like a finished one.
  host->startRoutine(awaitHandle(RoutineHandle{}, onEmpty));
  EXPECT_TRUE(onEmpty);
}

TEST_F(RoutineTest, StopEndsRoutineAndFreesItsFrame) {
  Counter& stopped = counter();
  RoutineHandle handle = host->startRoutine(countForever(stopped));
  frames(2);
  // One step in startRoutine() plus one in each of the two frames.
  ASSERT_EQ(stopped.steps, 3);

  handle.stop();
  EXPECT_TRUE(handle.isDone());
  frames(2);
  EXPECT_EQ(stopped.steps, 3);
  EXPECT_TRUE(stopped.released) << "the stopped routine's locals are destroyed";
  handle.stop();   // no-op once done

  Counter &a = counter(), &b = counter(), &other = counter();
  host->startRoutine(countForever(a));
  host->startRoutine(countForever(b));
  auto& otherHost = eng().createObject("other").addComponent<Host>();
  otherHost.startRoutine(countForever(other));
  host->stopAllRoutines();
  frames(2);
  // Still the single step from startRoutine(): both were stopped before a frame ran.
  EXPECT_EQ(a.steps, 1);
  EXPECT_EQ(b.steps, 1);
  EXPECT_TRUE(a.released && b.released);
  EXPECT_EQ(other.steps, 3) << "stopAllRoutines touches only its own host";
  EXPECT_FALSE(other.released);
}

// Ending the host, in any of the ways it can go, ends its routines: they
// take no further step once the host is destroyed.
struct HostEndCase {
  const char* name;
  enum class What { Component, Object, Parent } what;
  // Between frames there is nothing in progress; from an update the host goes while a frame is
  // under way.
  bool duringUpdate;   // destroyed from another component's update; else between frames
};
void PrintTo(const HostEndCase& c, std::ostream* os) { *os << c.name; }


class RoutineHostEndTest : public RoutineTest, public ::testing::WithParamInterface<HostEndCase> {};

TEST_P(RoutineHostEndTest, RoutineTakesNoStepAfterHostIsDestroyed) {
  const HostEndCase& c = GetParam();
  auto& base = eng().createObject("base");
  auto& object = eng().createObject("hosted");
  // Makes the host's object a child, so that destroying "base" reaches the routine through the
  // hierarchy.
  object.transform().setParent(&base.transform());
  auto& hosted = object.addComponent<Host>();
  Counter& count = counter();
  RoutineHandle handle = hosted.startRoutine(countForever(count));

  auto destroyIt = [&] {
    switch (c.what) {
      case HostEndCase::What::Component: engine::destroy(hosted); break;
      case HostEndCase::What::Object: engine::destroy(object); break;
      case HostEndCase::What::Parent: engine::destroy(base); break;
    }
  };
  bool fired = false;
  // Sits on an object of its own, outside the hierarchy under "base", so none of the three ways to
  // end the host removes it too.
  auto& killer = eng().createObject("killer").addComponent<probe::Probe>(journal, "k");
  killer.on("update", [&](probe::Probe&) {
    if (c.duringUpdate && !fired && Time::frameCount() == 3) {
      fired = true;
      destroyIt();
    }
  });

  frames(2);
  if (!c.duringUpdate) destroyIt();
  // 3 in every case. For the cases with duringUpdate the host is still alive here and goes in the
  // update of frame 3, and not even that frame may add a step.
  const int before = count.steps;
  frames(2);
  EXPECT_EQ(count.steps, before);
  EXPECT_TRUE(handle.isDone());
  EXPECT_TRUE(count.released);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, RoutineHostEndTest,
    ::testing::Values(HostEndCase{"ComponentBetweenFrames", HostEndCase::What::Component, false},
                      HostEndCase{"ObjectBetweenFrames", HostEndCase::What::Object, false},
                      HostEndCase{"ParentBetweenFrames", HostEndCase::What::Parent, false},
                      HostEndCase{"ComponentDuringUpdate", HostEndCase::What::Component, true},
                      HostEndCase{"ObjectDuringUpdate", HostEndCase::What::Object, true},
                      HostEndCase{"ParentDuringUpdate", HostEndCase::What::Parent, true}),
    [](const auto& info) { return std::string(info.param.name); });

Routine failAfter(int goodSteps, int& steps) {
  for (int i = 0;; ++i) {
    // With goodSteps 0 this throws before the first wait, and so while startRoutine() is still on
    // the stack.
    if (i == goodSteps) throw std::runtime_error("routine broke");
    ++steps;
    co_await engine::nextFrame();
  }
}

Routine failInCondition(int goodPolls) {
  int polls = 0;
  // `polls` lives in the coroutine's frame, which stays in place while the routine waits, so the
  // reference remains valid between polls. With goodPolls 2, two polls return false and the third
  // throws.
  co_await engine::waitUntil([&polls, goodPolls] {
    if (polls++ == goodPolls) throw std::runtime_error("condition broke");
    return false;
  });
}

struct RoutineErrorCase {
  const char* name;
  int when;          // steps (or condition polls) that succeed first
  bool inCondition;  // the wait condition throws rather than the step
};
void PrintTo(const RoutineErrorCase& c, std::ostream* os) { *os << c.name; }


class RoutineErrorTest : public RoutineTest, public ::testing::WithParamInterface<RoutineErrorCase> {};

TEST_P(RoutineErrorTest, ErrorIsLoggedAndOnlyThatRoutineEnds) {
  const RoutineErrorCase& c = GetParam();
  // One healthy routine starts before the failing one and one after it, so an error that cut short
  // the pass over the routines would show up as missing steps.
  Counter &before = counter(), &after = counter();
  int failingSteps = 0;
  host->startRoutine(countForever(before));
  RoutineHandle failing;
  // In the cases with `when` 0 the error is raised inside this very call. It has to end up in the
  // log and not reach the caller, who still gets a handle.
  EXPECT_NO_THROW(failing = c.inCondition ? host->startRoutine(failInCondition(c.when))
                                          : host->startRoutine(failAfter(c.when, failingSteps)));
  host->startRoutine(countForever(after));

  frames(5);
  EXPECT_TRUE(failing.isDone());
  // One step at the start plus five frames, the same as if nothing had failed.
  EXPECT_EQ(before.steps, 6);
  EXPECT_EQ(after.steps, 6);
  if (!c.inCondition) {
    EXPECT_EQ(failingSteps, c.when);
  }

  const auto errors = log.texts(core::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(errors[0].rfind("[Engine] routine", 0), 0u) << errors[0];
  // "broke" is the word both exception texts share, so the logged line must carry the exception's
  // own message.
  EXPECT_NE(errors[0].find("broke"), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Errors, RoutineErrorTest,
                         ::testing::Values(RoutineErrorCase{"InFirstStep", 0, false},
                                           RoutineErrorCase{"InLaterStep", 2, false},
                                           RoutineErrorCase{"InFirstConditionCheck", 0, true},
                                           RoutineErrorCase{"InLaterConditionPoll", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
