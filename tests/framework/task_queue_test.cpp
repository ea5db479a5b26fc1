// The serial task queues: order of immediate and waiting tasks, the exit
// protocol and its logs, named queues, type clearing, worker tasks and
// routines on their own host.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/tasks/ActionTask.h"
#include "framework/tasks/ActionTaskService.h"
#include "framework/tasks/DelayTask.h"
#include "framework/tasks/SimpleTask.h"
#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "framework/tasks/ThreadTask.h"
#include "platform/core/TypeName.h"
#include "support/EngineTest.h"

namespace {

// getTaskLength counts only waiting tasks, while the running one sits in the queue's task member.
// With a delay running and one callback behind it, the length is 1, not 2.
class TaskQueueTest : public EngineTest {
 protected:
  std::vector<std::string> order;
  // The tag is captured by value because the callback may run long after this function has
  // returned. The captured this means the fixture must outlive every callback made here.
  std::shared_ptr<TaskCallBack> callback(std::string tag) {
    return std::make_shared<TaskCallBack>([this, tag] { order.push_back(tag); });
  }
  TaskService& mainQueue() { return TaskService::Instance(); }
};

/// A task that exits only when told to.
struct ManualTask : TaskBase {
  // Goes up once per run, so a task queued a second time can be told from one that merely stayed
  // running. run() never calls exit(), which is what keeps the queue busy.
  int runs = 0;
  void run() override { ++runs; }
};
// Adds nothing to its base: it exists only as a distinct type, to show whether type clearing also
// takes derived tasks.
struct DerivedDelay : DelayTask {
  using DelayTask::DelayTask;
};
/// A named-queue task that stays running until told to exit.
struct NamedManual : ActionTask {
  using ActionTask::ActionTask;
  int runs = 0;
  void run() override { ++runs; }
};

// A callback finishes within its own start(), so the queue is idle again before the next line and
// no frames are needed.
TEST_F(TaskQueueTest, ImmediateTasksRunInsideStartInOrder) {
  callback("a")->start();
  EXPECT_EQ(order, std::vector<std::string>{"a"});
  callback("b")->start();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(mainQueue().task, nullptr);
  EXPECT_EQ(mainQueue().getTaskLength(), 0);
}

TEST_F(TaskQueueTest, ADelayHoldsTheQueueForItsGameTime) {
  callback("a")->start();
  // The delay is in milliseconds. At 30 frames a second nine frames make exactly 0.30 s, where
  // rounding could decide, so the checks below sit at eight and ten frames.
  std::make_shared<DelayTask>(300)->start();
  callback("b")->start();
  EXPECT_EQ(order, std::vector<std::string>{"a"});
  EXPECT_EQ(mainQueue().getTaskLength(), 1);

  frames(8);   // 0.27 s
  EXPECT_EQ(order, std::vector<std::string>{"a"});
  frames(2);   // 0.33 s
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));

  // Game time stands still at time scale 0, and so does the delay.
  std::make_shared<DelayTask>(100)->start();
  callback("c")->start();
  engine::Time::setTimeScale(0);
  // Thirty frames would be a full second at normal scale, ten times the delay, yet "c" must still
  // wait. The four frames after the scale is restored give 0.13 s, enough for the 100 ms.
  frames(30);
  EXPECT_EQ(order.size(), 2u);
  engine::Time::setTimeScale(1);
  frames(4);
  EXPECT_EQ(order.back(), "c");
}

// Start order holds only on an idle queue. When one exit releases several waiting callbacks in a
// row, their actions complete last to first, so code that queues callbacks behind a busy task must
// not rely on start order.
TEST_F(TaskQueueTest, CallbacksQueuedBehindABusyTaskRunInReverseOrder) {
  auto busy = std::make_shared<ManualTask>();
  busy->start();
  callback("a")->start();
  callback("b")->start();
  callback("c")->start();
  EXPECT_TRUE(order.empty());
  busy->exit();
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(mainQueue().task, nullptr);
}

// The duplicate check looks at the waiting list alone. Starting w twice leaves one entry, but busy
// has already left the list, so it is accepted and the list becomes w, busy.
TEST_F(TaskQueueTest, AWaitingTaskIsQueuedOnceButTheRunningOneCanBeQueuedAgain) {
  auto busy = std::make_shared<ManualTask>();
  busy->start();
  auto waiting = callback("w");
  waiting->start();
  waiting->start();
  EXPECT_EQ(mainQueue().getTaskLength(), 1);

  busy->start();   // the running task is not in the waiting list
  EXPECT_EQ(mainQueue().getTaskLength(), 2);
  busy->exit();    // starts w, then busy a second time
  EXPECT_EQ(order, std::vector<std::string>{"w"});
  EXPECT_EQ(busy->runs, 2);
  // w ran and released the queue by itself, while busy is now in its second run and holds the
  // queue until it exits again.
  EXPECT_EQ(mainQueue().task, busy);
}

// The second exit() must not advance the queue again. It is only logged, because busy was not
// queued a second time in between.
TEST_F(TaskQueueTest, ExitingTwiceIsLoggedAndStartsTheNextTaskOnce) {
  auto busy = std::make_shared<ManualTask>();
  busy->start();
  callback("next")->start();
  busy->exit();
  busy->exit();
  EXPECT_EQ(order, std::vector<std::string>{"next"});
  EXPECT_EQ(log.count(core::typeName<ManualTask>() + "::执行了两次结束任务."), 1u);
}

// Calling execute() directly bypasses the queue. Two runs with a single exit are reported when the
// task exits, and the task still ends up marked as exited.
TEST_F(TaskQueueTest, ATaskRunTwiceWithoutAQueueLogsTheBrokenOrder) {
  auto task = std::make_shared<ManualTask>();
  task->execute();
  task->execute();
  task->exit();
  EXPECT_EQ(log.count(core::typeName<ManualTask>() + "::导致队列顺序损坏."), 1u);
  EXPECT_TRUE(task->IsExit);

  // Run directly once: no log.
  log.clear();
  auto once = std::make_shared<ManualTask>();
  once->execute();
  once->exit();
  EXPECT_TRUE(log.lines().empty());
}

// The two ways of dropping waiting work: stop() takes out one task, destory() empties the waiting
// list. The exit of busy then finds nothing to start and leaves the queue idle.
TEST_F(TaskQueueTest, StoppedAndDestroyedWaitingTasksNeverRun) {
  auto busy = std::make_shared<ManualTask>();
  busy->start();
  auto stopped = callback("stopped");
  stopped->start();
  stopped->stop();
  callback("dropped")->start();
  mainQueue().destory();
  busy->exit();
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(mainQueue().task, nullptr);
}

// The match is on the exact type, not on inheritance: plain goes, derived stays although it is a
// DelayTask too, and the survivors keep their order. Busy holds the queue, so neither delay starts
// counting.
TEST_F(TaskQueueTest, ClearTypeTaskRemovesExactlyThatType) {
  auto busy = std::make_shared<ManualTask>();
  busy->start();
  auto plain = std::make_shared<DelayTask>(10);
  auto derived = std::make_shared<DerivedDelay>(10);
  auto a = callback("a");
  plain->start();
  a->start();
  derived->start();
  mainQueue().ClearTypeTask<DelayTask>();
  ASSERT_EQ(mainQueue().getTaskLength(), 2);
  EXPECT_EQ(mainQueue().tasks.front(), a);
  EXPECT_EQ(mainQueue().tasks.back(), derived);
}

// Whoever calls start() or exit() may receive an exception thrown by a different task, the one
// that call set running. The queue must already have moved on by then, or one failing task would
// block it for good.
TEST_F(TaskQueueTest, AnErrorInARunReachesTheCallerOfAddTaskAndTheQueueGoesOn) {
  auto failing = [] { return std::make_shared<TaskCallBack>([] { throw std::runtime_error("task failed"); }); };

  // On an idle queue the error leaves start() and the queue is free again.
  EXPECT_THROW(failing()->start(), std::runtime_error);
  EXPECT_EQ(mainQueue().task, nullptr);
  callback("after idle")->start();
  EXPECT_EQ(order, std::vector<std::string>{"after idle"});

  // Behind a busy task the error leaves the exit that started it, and the tasks behind it still run.
  auto busy = std::make_shared<ManualTask>();
  busy->start();
  failing()->start();
  callback("after busy")->start();
  EXPECT_THROW(busy->exit(), std::runtime_error);
  // The error came from the next task, so busy itself still counts as properly exited.
  EXPECT_TRUE(busy->IsExit);
  EXPECT_EQ(order, (std::vector<std::string>{"after idle", "after busy"}));
  EXPECT_EQ(mainQueue().task, nullptr);
  EXPECT_EQ(mainQueue().getTaskLength(), 0);
}

// Each run needs its own exit. The waiting list is busy, after: the first exit starts busy again
// and clears its exited mark, and only the second lets "after" run.
TEST_F(TaskQueueTest, ARunningTaskAddedAgainRunsAgainAndItsSecondExitReleasesTheQueue) {
  auto busy = std::make_shared<ManualTask>();
  busy->start();
  busy->start();
  callback("after")->start();
  busy->exit();
  EXPECT_EQ(busy->runs, 2);
  EXPECT_FALSE(busy->IsExit) << "the second run has not exited yet";
  EXPECT_TRUE(order.empty());
  busy->exit();
  EXPECT_EQ(order, std::vector<std::string>{"after"});
  EXPECT_EQ(mainQueue().task, nullptr);

  // A delay added again while it waits waits twice, then lets the queue go on.
  auto delay = std::make_shared<DelayTask>(100);
  delay->start();
  delay->start();
  callback("after delays")->start();
  // Four frames are 0.13 s, past the first 100 ms but short of both delays together. Six more
  // bring the total to 0.33 s, beyond the 0.2 s needed.
  frames(4);
  EXPECT_EQ(order.size(), 1u) << "still in the second delay";
  frames(6);
  EXPECT_EQ(order, (std::vector<std::string>{"after", "after delays"}));
  EXPECT_EQ(mainQueue().task, nullptr);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

// Named tasks number themselves from 0 separately, yet also add to the shared count: two callbacks
// and two named tasks give 4. That total holds only if the count starts from zero in this test.
TEST_F(TaskQueueTest, SerialNumbersCountEveryTaskAndNamedTasksHaveTheirOwn) {
  auto first = callback("x");
  auto second = callback("y");
  EXPECT_EQ(second->index, first->index + 1);
  auto named0 = std::make_shared<ActionTask>("action");
  auto named1 = std::make_shared<ActionTask>("action");
  EXPECT_EQ(named0->index, 0);
  EXPECT_EQ(named1->index, 1);
  EXPECT_EQ(TaskBase::count, 4);
}

// The two Toast tasks share one queue, so the second waits for the first, while the loader's id
// gives it a queue of its own. Asking the length of an unknown id yields 0.
TEST_F(TaskQueueTest, NamedQueuesRunIndependently) {
  auto toast = std::make_shared<NamedManual>("Toast");
  auto loader = std::make_shared<NamedManual>("LoadTexture2LoaderTask");
  auto toast2 = std::make_shared<NamedManual>("Toast");
  toast->start();
  toast2->start();
  loader->start();
  EXPECT_EQ(toast->runs, 1);
  EXPECT_EQ(loader->runs, 1) << "a busy queue does not hold another";
  EXPECT_EQ(toast2->runs, 0);
  EXPECT_EQ(toast->getTaskLength(), 1);
  EXPECT_EQ(ActionTaskService::Instance().getTaskLength("missing"), 0);
  EXPECT_EQ(toast->isAnsy, 1) << "starting a named task does not count";
  toast->exit();
  EXPECT_EQ(toast2->runs, 1);
}

// The id "default" is ignored by start(): the task does not run and no queue entry is created for
// it.
TEST_F(TaskQueueTest, ANamedTaskWithTheDefaultIdNeverRuns) {
  auto task = std::make_shared<NamedManual>("default");
  task->start();
  EXPECT_EQ(task->runs, 0);
  EXPECT_TRUE(ActionTaskService::Instance().actionTask.empty());
}

// Forgetting a queue discards its waiting tasks but does not end the running one. That task's
// later exit must cope with its queue being gone and must not revive the discarded task.
TEST_F(TaskQueueTest, AForgottenQueueLetsALaterTaskOfItsIdStartAfresh) {
  auto& service = ActionTaskService::Instance();
  auto running = std::make_shared<NamedManual>("action");
  auto waiting = std::make_shared<NamedManual>("action");
  running->start();
  waiting->start();
  service.destory("action");
  EXPECT_EQ(service.getTaskLength("action"), 0);

  auto later = std::make_shared<NamedManual>("action");
  later->start();
  EXPECT_EQ(later->runs, 1) << "a new queue, independent of the task still running";
  running->exit();
  EXPECT_EQ(waiting->runs, 0);
  EXPECT_TRUE(running->IsExit);
}

TEST_F(TaskQueueTest, NamedClearTypeTaskAndRemoveTask) {
  auto& service = ActionTaskService::Instance();
  auto busy = std::make_shared<NamedManual>("action");
  busy->start();
  auto plain = std::make_shared<ActionTask>("action");
  auto other = std::make_shared<NamedManual>("action");
  plain->start();
  other->start();
  // Exact type matching applies here as well: plain is removed, while other, of a type derived
  // from ActionTask, remains until its own stop().
  service.ClearTypeTask<ActionTask>("action");
  EXPECT_EQ(service.getTaskLength("action"), 1);
  other->stop();
  EXPECT_EQ(service.getTaskLength("action"), 0);
  service.ClearTypeTask<ActionTask>("missing");   // no queue: nothing happens
}

TEST_F(TaskQueueTest, AThreadTaskExitsOnTheMainThreadAlsoWhenItsActionFails) {
  const auto mainThread = std::this_thread::get_id();
  std::thread::id workerThread;
  auto failing = std::make_shared<ThreadTask>([&] {
    workerThread = std::this_thread::get_id();
    throw std::runtime_error("decode failed");
  });
  std::thread::id exitThread;
  // This callback is started by the exit of the failing task, so the thread it records is the
  // thread on which that exit happened.
  auto after = std::make_shared<TaskCallBack>([&] { exitThread = std::this_thread::get_id(); });
  failing->start();
  after->start();
  EXPECT_FALSE(failing->IsExit);

  // The exit arrives through the engine's frames, so the test has to pump them. An exception on
  // the worker is logged and still leads to an exit, otherwise the queue would stay blocked.
  ASSERT_TRUE(eng().runUntil([&] { return failing->IsExit; }));
  EXPECT_NE(workerThread, mainThread);
  EXPECT_EQ(exitThread, mainThread);
  EXPECT_TRUE(log.contains("[ThreadTask taskRun] decode failed"));
  EXPECT_LE(eng().clock().frameCount, 2) << "waiting for the worker does not run game time ahead";
}

TEST_F(TaskQueueTest, ASimpleTaskRunsOnItsOwnHostAcrossSceneLoads) {
  eng().scenes().registerScene("Course", [] { engine::createObject("scenery"); });
  int steps = 0;
  // The counter is passed as a parameter, not captured, because a coroutine keeps its parameters
  // in its own frame but not the lambda's captures. It remains a reference, so steps must outlive
  // the routine.
  auto counting = [](int& n) -> engine::Routine {
    for (;;) {
      ++n;
      co_await engine::nextFrame();
    }
  };
  Tools::SimpleTask task(counting(steps));
  EXPECT_EQ(steps, 1) << "the first step runs at once";
  engine::SceneObject* host = eng().find("SimpleTaskServices");
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->survivesSceneLoads());

  eng().scenes().loadScene("Course");
  frames(3);
  // One step at construction plus one in each of the three frames makes 4, so the scene load
  // neither stopped the routine nor cost it a step.
  EXPECT_EQ(steps, 4);
  task.StopRoutine();
  frames(2);
  EXPECT_EQ(steps, 4);
  // The loop has no end of its own, so the handle is done only because the routine was stopped.
  EXPECT_TRUE(task.handle().isDone());

  // Passing false postpones the first step until StartRoutine(), which then takes it at once,
  // without waiting for a frame.
  Tools::SimpleTask later(counting(steps), false);
  EXPECT_EQ(steps, 4);
  later.StartRoutine();
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(eng().find("SimpleTaskServices"), host) << "one services object";
}

}  // namespace
