// The main-thread dispatcher as the frame loop drains it, worker threads,
// and Engine::runUntil waiting in real time for work in flight.

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Dispatcher.h"
#include "platform/core/WorkerThreads.h"
#include "support/EngineTest.h"

namespace {

using namespace std::chrono_literals;
using core::Dispatcher;
using engine::Time;

// Jobs are posted to the main dispatcher from the test thread and from workers, then frames are
// stepped or runUntil is called to see when they run. A posted job waits until a frame drains the
// queue on the main thread. Tokens from beginWork count work in flight: while one is held,
// runUntil waits in real time instead of stepping frames. The dispatcher is reached through a
// static accessor, so each token has to be released before its test ends.
class DispatcherTest : public EngineTest {
 protected:
  Dispatcher& dispatcher() { return Dispatcher::main(); }
};

TEST_F(DispatcherTest, PostsFromThreadsRunOnMainThreadNextFrameInOrderPerThread) {
  constexpr int kThreads = 4;
  constexpr int kJobs = 250;
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::pair<int, int>> ran;   // (thread, sequence), touched on the main thread only
  // Atomic because a job run on the wrong thread would raise it from there.
  std::atomic<int> offMainThread{0};
  std::atomic<int> ready{0};

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      ++ready;
      while (ready < kThreads) std::this_thread::yield();   // start together so that posts interleave
      for (int j = 0; j < kJobs; ++j)
        dispatcher().post([&ran, &offMainThread, mainThread, t, j] {
          if (std::this_thread::get_id() != mainThread) ++offMainThread;
          ran.emplace_back(t, j);
        });
    });
  // Joining first means all 1000 jobs are queued before the frame, so one drain must run them all.
  for (auto& th : threads) th.join();
  EXPECT_TRUE(ran.empty()) << "posted jobs wait for the frame";

  frames(1);
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kJobs));
  EXPECT_EQ(offMainThread, 0);
  // Holds the next sequence number expected from each thread. The run (0,0), (2,0), (0,1) passes,
  // since threads may interleave; (0,1) before (0,0) fails.
  std::vector<int> next(kThreads, 0);
  for (auto [t, j] : ran) {
    EXPECT_EQ(j, next[t]) << "thread " << t << " out of order";
    next[t] = j + 1;
  }
}

TEST_F(DispatcherTest, JobPostedDuringDrainRunsNextFrame) {
  std::vector<std::string> order;
  dispatcher().post([&] {
    order.push_back("first");
    dispatcher().post([&] { order.push_back("posted while draining"); });
  });
  dispatcher().post([&] { order.push_back("second"); });

  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "posted while draining"}));
}

TEST_F(DispatcherTest, ErrorInJobIsLoggedAndNextJobRuns) {
  int ran = 0;
  dispatcher().post([] { throw std::runtime_error("job broke"); });
  dispatcher().post([&] { ++ran; });
  // An int is not a std::exception, so a handler for that type alone would let it escape the
  // drain.
  dispatcher().post([] { throw 42; });
  dispatcher().post([&] { ++ran; });

  EXPECT_NO_THROW(frames(1));
  EXPECT_EQ(ran, 2);
  const auto errors = log.texts(core::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("[Engine] dispatcher job", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("job broke"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1].rfind("[Engine] dispatcher job", 0), 0u) << errors[1];
}

TEST_F(DispatcherTest, RunUntilWaitsInRealTimeForWorkerWithoutSteppingAhead) {
  bool replied = false;
  int repliedInFrame = -1;
  // The token is taken while the lambda is built, before the thread starts, so work already counts
  // as outstanding when runUntil begins.
  std::thread worker([token = dispatcher().beginWork(), &replied, &repliedInFrame]() mutable {
    std::this_thread::sleep_for(50ms);   // slow work off the main thread
    Dispatcher::main().post([&] {
      replied = true;
      repliedInFrame = Time::frameCount();
    });
    // Released only after the post. The other way round, there would be a moment with no work in
    // flight and no reply queued, and runUntil could step ahead.
    token.release();
  });

  const bool held = eng().runUntil([&] { return replied; });
  // Joined before the ASSERT, because leaving the test with a joinable std::thread would end the
  // process.
  worker.join();
  ASSERT_TRUE(held);
  EXPECT_LE(Time::frameCount(), 2) << "frames were stepped while the worker was busy";
  EXPECT_LE(repliedInFrame, 2);
  EXPECT_LT(Time::time(), 0.1);
  EXPECT_EQ(dispatcher().outstandingWork(), 0u);
}

TEST_F(DispatcherTest, RunUntilStepsGameTimeWhenNothingIsInFlight) {
  EXPECT_TRUE(eng().runUntil([] { return Time::time() >= 1.0; }));
  // One second of game time is about 30 frames; the tolerance of one allows for rounding in the
  // summed time.
  EXPECT_NEAR(Time::frameCount(), 30, 1);

  const int at = Time::frameCount();
  EXPECT_FALSE(eng().runUntil([] { return false; }, 10));
  EXPECT_EQ(Time::frameCount(), at + 10) << "maxFrames bounds the steps";
}

TEST_F(DispatcherTest, RunUntilGivesUpAfterRealTimeoutWhileWorkStaysInFlight) {
  auto token = dispatcher().beginWork();
  // The frame limit is far out of reach, so the 30 ms timeout ends the wait, and the count of 0
  // below shows that no frame was stepped.
  EXPECT_FALSE(eng().runUntil([] { return false; }, 100000, 30ms));
  EXPECT_EQ(Time::frameCount(), 0);
  token.release();
  EXPECT_EQ(dispatcher().outstandingWork(), 0u);

  // Once the work is over, it steps again.
  EXPECT_TRUE(eng().runUntil([] { return Time::frameCount() >= 3; }));
}

TEST_F(DispatcherTest, WorkerThreadErrorIsLoggedAndThreadsAreJoined) {
  std::atomic<int> done{0};
  auto& workers = core::WorkerThreads::instance();
  // An exception that leaves a thread's function ends the process, so it has to be caught on the
  // worker and logged there.
  workers.start([] { throw std::runtime_error("worker broke"); });
  workers.start([&] {
    std::this_thread::sleep_for(10ms);
    ++done;
  });
  // Returns only when both threads have finished, so `done` is 1 despite the sleep.
  workers.joinAll();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(workers.running(), 0u);
  EXPECT_TRUE(log.containsPart("worker broke"));
}

}  // namespace
