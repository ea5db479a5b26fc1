// The gift and prize-wheel sections of the API test screen. Received-gift
// lines leave out who and where ("***" for the contact name and address).

#include "server/apitest/APITest.h"
#include "server/apitest/APITestLog.h"
#include "server/apitest/APITestSend.h"
#include "server/apitest/APITestValues.h"

using namespace Vesk::API;
using APITestLog::Format;
using APITestLog::Text;
using APITestSend::Connect;

namespace {
constexpr int kGiftGrade = 10;
constexpr int kGiftUnit = 1;
constexpr const char* kGiftCourse = "一年级上单元1";
constexpr float kButtonWidth = 400;
constexpr float kLabelWidth = 200;
constexpr float kWheelInputWidth = 200;
constexpr int kWheelInputLength = 6;
constexpr float kGap = 10;

int Count(const auto& list) { return static_cast<int>(list.size()); }
}  // namespace

// ---- drawers

void APITest::DrawGetGiftsGUI(DevGui& gui) {
  if (DrawRow(gui, "获取礼品列表", {{"年级", &gift_grade}, {"单元", &gift_unit}})) GetGifts();
}
void APITest::DrawGetRandomGiftGUI(DevGui& gui) {
  if (DrawButton(gui, "获取随机礼品")) GetRandomGift();
}
void APITest::DrawConfirmGiftGUI(DevGui& gui) {
  if (DrawButton(gui, "确认礼品")) ConfirmGift();
}
void APITest::RecieveMyGiftsGUI(DevGui& gui) {
  if (DrawButton(gui, "领取我的礼品")) RecieveMyGifts();
}
void APITest::GetGiftRecievedListGUI(DevGui& gui) {
  if (DrawButton(gui, "礼品领取列表")) GetGiftRecievedList();
}
void APITest::DrawGetTurntableGUI(DevGui& gui) {
  gui.beginHorizontal();
  const bool clicked = gui.layoutButton("获取轮盘", kButtonWidth);
  gui.layoutLabel("轮盘ID", kLabelWidth);
  turntableID = gui.layoutTextField(turntableID, kWheelInputLength, kWheelInputWidth);
  gui.endHorizontal();
  gui.space(kGap);
  if (clicked) GetTurntable();
}

// ---- gifts

void APITest::GetGifts() {
  // The grade and unit inputs are drawn but not read: the list is always that of the first unit.
  Connect(*this, std::make_shared<GetGiftsRequest>(kGiftGrade, kGiftUnit), &APITest::OnConnectGetGiftsSuccessed,
          "GetGifts");
}
void APITest::OnConnectGetGiftsSuccessed(const GetGiftsResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetGifts", reply.code);
    return;
  }
  const auto& list = reply.data.data_list;
  APITestLog::Info(Format("[ConnectSuccessed] GetGifts Count: {0}", {Text(Count(list))}));
  for (std::size_t i = 0; i < list.size(); ++i)
    APITestLog::Info(Format("Gift {0}: id：{1}, name：{2}, md5：{3}",
                            {Text(static_cast<int>(i)), Text(list[i].id), list[i].name, list[i].md5}));
}

void APITest::GetRandomGift() {
  Connect(*this, std::make_shared<GetRandomGiftRequest>(kGiftGrade, kGiftUnit, std::string(kGiftCourse)),
          &APITest::OnConnectGetRandomGiftSuccessed, "GetRandomGift");
}
void APITest::OnConnectGetRandomGiftSuccessed(const GetRandomGiftResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetRandomGift", reply.code);
    return;
  }
  gift_id = reply.data.id;
  gift_name = reply.data.name;
  gift_md5 = reply.data.md5;
  APITestLog::Info(Format("Gift id：{0}, name：{1}, md5：{2}", {Text(gift_id), Text(gift_name), Text(gift_md5)}));
}

void APITest::ConfirmGift() {
  Connect(*this,
          std::make_shared<ConfirmGiftRequest>(kGiftGrade, kGiftUnit, std::string(kGiftCourse), gift_id, gift_name,
                                               gift_md5),
          &APITest::OnConnectConfirmGiftSuccessed, "ConfirmGift");
}
void APITest::OnConnectConfirmGiftSuccessed(const ConfirmGiftResponse& reply) { APITestLog::Message("ConfirmGift", reply); }

void APITest::GetMyGifts() {
  Connect(*this, std::make_shared<GetMyGiftsRequest>(), &APITest::OnConnectGetMyGiftsSuccessed, "GetMyGifts");
}
void APITest::OnConnectGetMyGiftsSuccessed(const GetMyGiftsResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetMyGifts", reply.code);
    return;
  }
  const auto& list = reply.data.data_list;
  APITestLog::Info(Format("[ConnectSuccessed] GetMyGifts Count: {0}", {Text(Count(list))}));
  for (std::size_t i = 0; i < list.size(); ++i)
    APITestLog::Info(Format("Gift {0}: id：{1}, name：{2}, md5：{3}, count：{4}",
                            {Text(static_cast<int>(i)), Text(list[i].gift_id), list[i].gift_name, list[i].gift_md5,
                             Text(list[i].gift_count)}));
}

void APITest::RecieveMyGifts() {
  const APITestValues::Address& a = APITestValues::kFirstAddress;
  Connect(*this,
          std::make_shared<RecieveMyGiftsRequest>(a.region_id, std::string(a.detail_address), std::string(a.contact_name),
                                                  std::string(a.phone_number)),
          &APITest::OnConnectRecieveMyGiftsSuccessed, "RecieveMyGifts");
}
void APITest::OnConnectRecieveMyGiftsSuccessed(const RecieveMyGiftsResponse& reply) {
  APITestLog::Message("RecieveMyGifts", reply);
}

void APITest::GetGiftRecievedList() {
  Connect(*this, std::make_shared<GetGiftRecievedListRequest>(), &APITest::OnConnectGetGiftRecievedListSuccessed,
          "GetGiftRecievedList");
}
void APITest::OnConnectGetGiftRecievedListSuccessed(const GetGiftRecievedListResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetGiftRecievedList", reply.code);
    return;
  }
  const auto& list = reply.data.data_list;
  APITestLog::Info(Format("[ConnectSuccessed] GetGiftRecievedList Count: {0}", {Text(Count(list))}));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const GiftRecievedVo& r = list[i];
    // The count is that of the gifts listed, whatever the record's own gift_count says.
    APITestLog::Info(Format("RecievedData {0}: name：{1}, detail_address：{2}, gift_count：{3}",
                            {Text(static_cast<int>(i)), APITestLog::kHidden, APITestLog::kHidden,
                             Text(Count(r.collection_gift))}));
    for (const MyGiftVo& g : r.collection_gift)
      APITestLog::Info(Format("------Gift id：{0}, name：{1}, md5：{2}, count：{3}",
                              {Text(g.gift_id), g.gift_name, g.gift_md5, Text(g.gift_count)}));
  }
}

// ---- prize wheel

void APITest::GetTurntable() {
  const auto number = APITestLog::ParseWhole("GetTurntable", turntableID);
  if (!number) return;
  Connect(*this, std::make_shared<GetTurntableRequest>(*number), &APITest::OnConnectGetTurntableSuccessed,
          "GetTurntable");
}
void APITest::OnConnectGetTurntableSuccessed(const GetTurntableResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::Error(Format("[ConnectSuccessed] GetTurntable Error, {0} {1}", {Text(reply.code), reply.msg}));
    return;
  }
  const auto& list = reply.data.data_list;
  APITestLog::Info(Format("[ConnectSuccessed] GetTurntable Count: {0}", {Text(Count(list))}));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TurntableAwardVo& a = list[i];
    APITestLog::Info(Format("Award{0}: type：{1},  id：{2},  name：{3},  icon：{4}  count：{5} ",
                            {Text(static_cast<int>(i)), Text(a.gift_type), Text(a.gift_id), a.gift_name, a.gift_md5,
                             Text(a.count)}));
  }
}
