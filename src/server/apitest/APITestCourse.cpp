// The course sections of the API test screen: card scores, card progress,
// orders and course goods.

#include "server/apitest/APITest.h"
#include "server/apitest/APITestLog.h"
#include "server/apitest/APITestSend.h"

using namespace Vesk::API;
using APITestLog::Format;
using APITestLog::Text;
using APITestSend::Connect;

namespace {
int Count(const auto& list) { return static_cast<int>(list.size()); }
}  // namespace

// ---- drawers

void APITest::DrawUpdateCourseScoreGUI(DevGui& gui) {
  if (DrawRow(gui, "上传卡片分数", {{"年级", &grade}, {"卡片序号", &card}, {"得分", &star}})) UpdateCourseScore();
}

void APITest::DrawGetCourseScoreGUI(DevGui& gui) {
  if (DrawButton(gui, "获取卡片分数")) GetCourseScore();
}

void APITest::DrawUpdateCourseProgressGUI(DevGui& gui) {
  if (DrawButton(gui, "解锁卡片")) UpdateCourseProgress();
}

void APITest::DrawGetCourseProgressGUI(DevGui& gui) {
  if (DrawButton(gui, "获取解锁卡片")) GetCourseProgress();
}

void APITest::DrawGetCourseOrderGUI(DevGui& gui) {
  if (DrawButton(gui, "获取订单")) GetCourseOrder();
}

void APITest::DrawGetCourseSKUGUI(DevGui& gui) {
  if (DrawButton(gui, "获取课程商品")) GetCourseSKU();
}

// ---- scores and progress

void APITest::UpdateCourseScore() {
  const auto g = APITestLog::ParseWhole("UpdateCourseScore grade", grade);
  if (!g) return;
  const auto c = APITestLog::ParseWhole("UpdateCourseScore card", card);
  if (!c) return;
  const auto s = APITestLog::ParseWhole("UpdateCourseScore star", star);
  if (!s) return;
  Connect(*this, std::make_shared<UpdateCourseScoreRequest>(*g, *c, *s), &APITest::OnConnectUpdateCourseScoreSuccessed,
          &APITest::OnConnectUpdateCourseScoreFailed);
}
void APITest::OnConnectUpdateCourseScoreSuccessed(const UpdateCourseScoreResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("UpdateCourseScore", reply.code);
    return;
  }
  const auto& d = reply.data;
  APITestLog::Info(Format("app_user_id: {0},total_star: {1},grade: {2},card: {3},id: {4}",
                          {Text(d.app_user_id), Text(d.total_star), Text(d.grade), Text(d.card), Text(d.id)}));
}
void APITest::OnConnectUpdateCourseScoreFailed(int, const std::string& text) {
  APITestLog::Failed("UpdateCourseScore", text);
}

void APITest::GetCourseScore() {
  const auto g = APITestLog::ParseWhole("GetCourseScore grade", grade);
  if (!g) return;
  const auto c = APITestLog::ParseWhole("GetCourseScore card", card);
  if (!c) return;
  Connect(*this, std::make_shared<GetCourseScoreRequest>(*g, *c), &APITest::OnConnectGetCourseScoreSuccessed,
          &APITest::OnConnectGetCourseScoreFailed);
}
void APITest::OnConnectGetCourseScoreSuccessed(const GetCourseScoreResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetCourseScore", reply.code);
    return;
  }
  APITestLog::Info(Format("star: {0}", {Text(reply.data.star)}));
}
void APITest::OnConnectGetCourseScoreFailed(int, const std::string& text) { APITestLog::Failed("GetCourseScore", text); }

void APITest::UpdateCourseProgress() {
  const auto g = APITestLog::ParseWhole("UpdateCourseProgress grade", grade);
  if (!g) return;
  const auto c = APITestLog::ParseWhole("UpdateCourseProgress card", card);
  if (!c) return;
  Connect(*this, std::make_shared<UpdateCourseProgressRequest>(*g, *c), &APITest::OnConnectUpdateCourseProgressSuccessed,
          "UpdateCourseProgress");
}
void APITest::OnConnectUpdateCourseProgressSuccessed(const UpdateCourseScoreResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("UpdateCourseProgress", reply.code);
    return;
  }
  APITestLog::Info(Format("Unlock grade: {0},card: {1}", {grade, card}));
}

void APITest::GetCourseProgress() {
  const auto g = APITestLog::ParseWhole("GetCourseProgress grade", grade);
  if (!g) return;
  Connect(*this, std::make_shared<GetCourseProgressRequest>(*g), &APITest::OnConnectGetCourseProgressSuccessed,
          &APITest::OnConnectGetCourseProgressFailed);
}
void APITest::OnConnectGetCourseProgressSuccessed(const GetCourseProgressResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetCourseProgress", reply.code);
    return;
  }
  APITestLog::Info(Format("data count: {0}", {Text(Count(reply.data))}));
  for (std::size_t i = 0; i < reply.data.size(); ++i) {
    const CourseProgressVo& e = reply.data[i];
    APITestLog::Info(Format("Data[{0}] app_user_id: {1},grade: {2},card: {3},total_star: {4}",
                            {Text(static_cast<int>(i)), Text(e.app_user_id), Text(e.grade), Text(e.card),
                             Text(e.total_star)}));
  }
}
void APITest::OnConnectGetCourseProgressFailed(int, const std::string& text) {
  APITestLog::Failed("GetCourseProgress", text);
}

// ---- orders and goods

void APITest::GetCourseOrder() {
  Connect(*this, std::make_shared<GetCourseOrderRequest>(), &APITest::OnConnectGetCourseOrderSuccessed,
          &APITest::OnConnectGetCourseOrderFailed);
}
void APITest::OnConnectGetCourseOrderSuccessed(const GetCourseOrderResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetCourseOrder", reply.code);
    return;
  }
  APITestLog::Info(Format("data count: {0}", {Text(Count(reply.data))}));
  for (std::size_t i = 0; i < reply.data.size(); ++i) {
    const CourseOrderVo& o = reply.data[i];
    APITestLog::Info(
        Format("Data[{0}]  app_user_id: {1},order_number: {2},deal_price: {3},pay_des: {4},created_at: {5},remark: {6}",
               {Text(static_cast<int>(i)), Text(o.app_user_id), o.order_number, Text(o.deal_price), o.pay_des,
                o.created_at, o.remark}));
  }
}
void APITest::OnConnectGetCourseOrderFailed(int, const std::string& text) { APITestLog::Failed("GetCourseOrder", text); }

void APITest::GetCourseSKU() {
  Connect(*this, std::make_shared<GetCourseSKURequest>(), &APITest::OnConnectGetCourseSKUSuccessed,
          &APITest::OnConnectGetCourseSKUFailed);
}
void APITest::OnConnectGetCourseSKUSuccessed(const GetCourseSKUResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetCourseSKU", reply.code);
    return;
  }
  APITestLog::Info(Format("data count: {0}", {Text(Count(reply.data))}));
  for (std::size_t i = 0; i < reply.data.size(); ++i) {
    const SKUVo& s = reply.data[i];
    APITestLog::Info(Format("Data[{0}] course: {1},grade: {2},unit: {3},source_price: {4},activity_price: {5},remark: {6}",
                            {Text(static_cast<int>(i)), s.course, Text(s.grade), Text(s.unit), Text(s.source_price),
                             Text(s.activity_price), s.remark}));
  }
}
void APITest::OnConnectGetCourseSKUFailed(int, const std::string& text) { APITestLog::Failed("GetCourseSKU", text); }
