// The unlock-unit run of the API test screen: the course map of the grade,
// the server's progress of that grade, then every card of the unit without
// progress, sent one after the other.

#include <memory>
#include <utility>

#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"
#include "platform/core/Handler.h"
#include "server/apitest/APITest.h"
#include "server/apitest/APITestCourseProgressReply.h"
#include "server/apitest/APITestLog.h"

using namespace Vesk::API;
using APITestLog::Format;
using APITestLog::Text;

namespace {
constexpr double kPollSeconds = 0.5;
}  // namespace

/// The state of one run, shared by its routine and its reply handlers.
struct APITest::UnlockRun {
  int grade = 0;
  int unit = 0;
  bool mapNodeLoaded = false;
  bool courseProgressReplied = false;   // a success reply came, with or without a list
  bool ended = false;                   // the progress request failed
  std::optional<std::vector<std::optional<CourseProgressVo>>> courseProgressVos;
  std::shared_ptr<APITestDetail::CourseProgressRequest> request;
  std::vector<int> cardIDs;
};

void APITest::UnlockUnitCourse() {
  auto run = std::make_shared<UnlockRun>();
  const std::optional<int> grade = APITestLog::ParseWhole("UnlockUnitCourse grade", unlock_grade);
  if (!grade) return;
  const std::optional<int> unit = APITestLog::ParseWhole("UnlockUnitCourse unit", unlock_unit);
  if (!unit) return;
  run->grade = *grade;
  run->unit = *unit;
  startRoutine(UnlockSteps(core::WeakRef<APITest>(this), std::move(run)));
}

engine::Routine APITest::UnlockSteps(core::WeakRef<APITest> self, std::shared_ptr<UnlockRun> run) {
  APITestLog::Info("获取课程数据...");
  run->mapNodeLoaded = false;
  std::weak_ptr<UnlockRun> weakRun = run;
  // Loaded or not, the run goes on with whatever map is current.
  KnowledgeLibrary::InitCard(run->grade, [weakRun](bool) {
    if (auto r = weakRun.lock()) r->mapNodeLoaded = true;
  });
  while (!run->mapNodeLoaded) co_await engine::waitSeconds(kPollSeconds);

  APITestLog::Info("获取课程进度...");
  run->courseProgressVos.reset();
  run->courseProgressReplied = false;
  run->request = std::make_shared<APITestDetail::CourseProgressRequest>(run->grade);
  run->request->OnConnectSuccessed.add(
      core::Handler<const APITestDetail::CourseProgressReply&>([weakRun](const APITestDetail::CourseProgressReply& reply) {
        if (auto r = weakRun.lock()) {
          r->courseProgressVos = reply.data;   // whatever the code
          r->courseProgressReplied = true;
        }
      }));
  run->request->OnConnectFailed.add(core::Handler<int, const std::string&>([weakRun](int, const std::string& text) {
    APITestLog::Failed("GetCourseProgress", text);
    if (auto r = weakRun.lock()) r->ended = true;
  }));
  run->request->Connect();
  while (!run->courseProgressReplied && !run->ended) co_await engine::waitSeconds(kPollSeconds);
  if (run->ended || !run->courseProgressVos) co_return;

  // Entry p of the progress list stands for map node p; the entries' own card numbers are not compared.
  const auto& progress = *run->courseProgressVos;
  const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
  for (std::size_t p = 0; p < nodes.size(); ++p) {
    if (!nodes[p] || nodes[p]->unit != run->unit) continue;
    if (p < progress.size() && progress[p]) continue;
    run->cardIDs.push_back(static_cast<int>(p));
  }
  if (run->cardIDs.empty())
    APITestLog::Error("该单元已经全部解锁");
  else
    APITestLog::Info(Format("待解锁课程{0}个，开始解锁", {Text(static_cast<int>(run->cardIDs.size()))}));
  if (APITest* screen = self.get()) screen->UnlockUnitCourse(run->grade, std::move(run->cardIDs));
}

void APITest::UnlockUnitCourse(int grade, std::vector<int> cardIDs) {
  if (cardIDs.empty()) {
    APITestLog::Info("目标单元解锁完成");
    return;
  }
  const int card = cardIDs.front();
  auto request = std::make_shared<UpdateCourseProgressRequest>(grade, card);
  core::WeakRef<APITest> self(this);
  auto rest = std::make_shared<std::vector<int>>(cardIDs.begin() + 1, cardIDs.end());
  request->OnConnectSuccessed.add(
      core::Handler<const UpdateCourseScoreResponse&>([self, grade, card, rest](const UpdateCourseScoreResponse& reply) {
        if (!reply.isSuccessed()) {
          APITestLog::UnknownError("UpdateCourseProgress", reply.code);
          return;
        }
        APITestLog::Info(Format("解锁卡片序号：{0}", {Text(card)}));
        if (APITest* screen = self.get()) screen->UnlockUnitCourse(grade, std::move(*rest));
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>(
      [](int, const std::string& text) { APITestLog::Failed("UpdateCourseProgress", text); }));
  request->Connect();
}
