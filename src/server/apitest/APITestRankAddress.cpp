// The ranking and delivery-address sections of the API test screen.
// Address lines leave out who and where: the detail address and the
// contact name print as "***", the phone masked.

#include "server/apitest/APITest.h"
#include "server/apitest/APITestLog.h"
#include "server/apitest/APITestSend.h"
#include "server/apitest/APITestValues.h"

using namespace Vesk::API;
using APITestLog::Format;
using APITestLog::Text;
using APITestSend::Connect;

namespace {

/// "Address id:{0}, detail_address:{1}, contact_name:{2}, phone_number:{3}, is_default:{4}".
void LogAddress(const AddressVo& a) {
  APITestLog::Info(Format("Address id:{0}, detail_address:{1}, contact_name:{2}, phone_number:{3}, is_default:{4}",
                          {Text(a.id), APITestLog::kHidden, APITestLog::kHidden, APITestLog::Phone(a.phone_number),
                           Text(a.is_default)}));
}

}  // namespace

// ---- drawers

void APITest::DrawGetRankSettingGUI(DevGui& gui) {
  if (DrawButton(gui, "获取排行榜规则")) GetRankSetting();
}
void APITest::DrawGetRankGUI(DevGui& gui) {
  // The row gets pointers to the two text members, so GetRank reads what was typed from rank_grade
  // and rank_region_id. They remain text until the button is pressed and ParseWhole checks them.
  if (DrawRow(gui, "获取排行榜", {{"年级", &rank_grade}, {"城市ID", &rank_region_id}})) GetRank();
}
void APITest::DrawCreateNewAddressGUI(DevGui& gui) {
  if (DrawButton(gui, "新建地址")) CreateNewAddress();
}
void APITest::DrawGetAllAddressesGUI(DevGui& gui) {
  if (DrawButton(gui, "获取所有地址")) GetAllAddresses();
}
void APITest::DrawGetAddressGUI(DevGui& gui) {
  if (DrawButton(gui, "获取指定地址")) GetAddress();
}
void APITest::DrawEditAddressGUI(DevGui& gui) {
  if (DrawButton(gui, "编辑指定地址")) EditAddress();
}
void APITest::DrawDeleteAddressGUI(DevGui& gui) {
  if (DrawButton(gui, "删除指定地址")) DeleteAddress();
}
void APITest::DrawSetDefaultAddressGUI(DevGui& gui) {
  if (DrawButton(gui, "设置默认地址")) SetDefaultAddress();
}

// ---- ranking

void APITest::GetRankSetting() {
  // Passing a member function as the last argument picks the Connect overload that binds a failure
  // handler of this class; passing a name instead picks the one that logs failures by itself.
  Connect(*this, std::make_shared<GetRankSettingRequest>(), &APITest::OnConnectGetRankSettingSuccessed,
          &APITest::OnConnectGetRankSettingFailed);
}
// Runs when a reply arrives, which does not yet mean success: the reply's own code is checked
// before its data is read.
void APITest::OnConnectGetRankSettingSuccessed(const GetRankSettingResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetRankSetting", reply.code);
    return;
  }
  // One line per entry, so a successful reply with an empty list logs nothing.
  for (const auto& entry : reply.data)
    APITestLog::Info(Format("rankName:{0},star:{1}", {entry.rank_name, Text(entry.star)}));
}
// The numeric argument is ignored; the line carries just the section name and the text.
void APITest::OnConnectGetRankSettingFailed(int, const std::string& text) { APITestLog::Failed("GetRankSetting", text); }

// Both inputs must parse before a request is built. The region is checked first, so when both are
// bad only the region's error line appears, and nothing is sent.
void APITest::GetRank() {
  const auto region = APITestLog::ParseWhole("GetRank region_id", rank_region_id);
  if (!region) return;
  const auto g = APITestLog::ParseWhole("GetRank grade", rank_grade);
  if (!g) return;
  // Region goes first and grade second, the reverse of the input row. Both are plain int, so
  // swapping them would still compile.
  Connect(*this, std::make_shared<GetRankRequest>(*region, *g), &APITest::OnConnectGetRankSuccessed,
          &APITest::OnConnectGetRankFailed);
}
void APITest::OnConnectGetRankSuccessed(const GetRankResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetRank", reply.code);
    return;
  }
  std::string joined;
  // The comma goes before each element but the first, so 3, 5 and 8 give "3,5,8" and an empty list
  // gives "RankCount：[]".
  for (std::size_t i = 0; i < reply.data.size(); ++i) joined += (i ? "," : "") + Text(reply.data[i]);
  APITestLog::Info(Format("RankCount：[{0}]", {joined}));
}
void APITest::OnConnectGetRankFailed(int, const std::string& text) { APITestLog::Failed("GetRank", text); }

// ---- addresses

void APITest::CreateNewAddress() {
  // The values come from the made-up set in APITestValues, so the button needs no input. The texts
  // are stored there as C strings and are turned into std::string for the request.
  const APITestValues::Address& a = APITestValues::kFirstAddress;
  Connect(*this,
          std::make_shared<CreateNewAddressRequest>(a.region_id, std::string(a.region_address),
                                                    std::string(a.detail_address), std::string(a.contact_name),
                                                    std::string(a.phone_number)),
          &APITest::OnConnectCreateNewAddressSuccessed, "CreateNewAddress");
}
// Only the head of the reply matters here, so Message does both the code check and the logging.
void APITest::OnConnectCreateNewAddressSuccessed(const CreateNewAddressResponse& reply) {
  APITestLog::Message("CreateNewAddress", reply);
}

void APITest::GetAllAddresses() {
  Connect(*this, std::make_shared<GetAllAddressesRequest>(), &APITest::OnConnectGetAllAddressesSuccessed,
          "GetAllAddresses");
}
void APITest::OnConnectGetAllAddressesSuccessed(const GetAllAddressesResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetAllAddresses", reply.code);
    return;
  }
  const auto& list = reply.data.data_list;
  // The cast is needed: Text has overloads for int, std::int64_t, bool and double, and a
  // std::size_t converts equally well to each, so the call would be ambiguous.
  APITestLog::Info(Format("[ConnectSuccessed] Address Count: {0}", {Text(static_cast<int>(list.size()))}));
  // The count is logged first, so an empty list still leaves a line with 0. Each address goes
  // through LogAddress, which keeps the personal fields out.
  for (const AddressVo& a : list) LogAddress(a);
}

void APITest::GetAddress() {
  // Sends the fixed argument 1, the same one EditAddress and DeleteAddress use, while
  // SetDefaultAddress uses 2.
  Connect(*this, std::make_shared<GetAddressRequest>(1), &APITest::OnConnectGetAddressSuccessed, "GetAddress");
}
void APITest::OnConnectGetAddressSuccessed(const GetAddressResponse& reply) {
  if (!reply.isSuccessed()) {
    APITestLog::UnknownError("GetAddress", reply.code);
    return;
  }
  // The data is a single address here, not a list, but it takes the same path through LogAddress
  // so that the masking stays in one place.
  LogAddress(reply.data);
}

void APITest::EditAddress() {
  // Uses the second set of values, which differs from the one CreateNewAddress sends, so an edit
  // of an address created there changes its fields.
  const APITestValues::Address& a = APITestValues::kSecondAddress;
  Connect(*this,
          std::make_shared<EditAddressRequest>(1, a.region_id, std::string(a.region_address), std::string(a.detail_address),
                                               std::string(a.contact_name), std::string(a.phone_number)),
          &APITest::OnConnectEditAddressSuccessed, "EditAddress");
}
void APITest::OnConnectEditAddressSuccessed(const EditAddressResponse& reply) { APITestLog::Message("EditAddress", reply); }

void APITest::DeleteAddress() {
  Connect(*this, std::make_shared<DeleteAddressRequest>(1), &APITest::OnConnectDeleteAddressSuccessed, "DeleteAddress");
}
void APITest::OnConnectDeleteAddressSuccessed(const DeleteAddressResponse& reply) { APITestLog::Message("DeleteAddress", reply); }

void APITest::SetDefaultAddress() {
  Connect(*this, std::make_shared<SetDefaultAddressRequest>(2), &APITest::OnConnectSetDefaultAddressSuccessed,
          "SetDefaultAddress");
}
void APITest::OnConnectSetDefaultAddressSuccessed(const SetDefaultAddressResponse& reply) {
  APITestLog::Message("SetDefaultAddress", reply);
}
