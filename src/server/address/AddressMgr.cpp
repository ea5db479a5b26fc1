/*
 * Fetches the region list and the user's addresses, and passes each on when its reply is accepted.
 * GetAddressInfo() answers from the tree if it is filled; otherwise OnCity() builds it with
 * BuildTree() and then runs the stored callback. Address replies are not kept: OnAddresses() hands
 * them straight to the listeners. A refused or failed request shows a message and notifies nobody.
 */
#include "server/address/AddressMgr.h"

#include <memory>
#include <string>

#include "framework/ui/TovikString.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/api/NetDefine.h"

using Vesk::API::GetAllAddressesRequest;
using Vesk::API::GetAllAddressesResponse;
using Vesk::API::GetCityRequest;
using Vesk::API::GetCityResponse;

void AddressMgr::GetAddressInfo(std::function<void()> callback) {
  m_callback = std::move(callback);
  // Provinces alone decides whether the tree counts as loaded. If the fetch fails, the callback is
  // not run.
  if (!Provinces.empty()) {
    if (m_callback) m_callback();
    return;
  }
  auto request = std::make_shared<GetCityRequest>();
  request->OnConnectSuccessed.add(core::Handler<const GetCityResponse&>(
      [](const GetCityResponse& reply) { AddressMgr::Instance().OnCity(reply); }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
    TovikString::showAsToast(NetDefine::FailureText(code, "获取地址信息失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] GetCity code {0}, msg {1}", code, msg));
  }));
  request->Connect();
}

void AddressMgr::OnCity(const GetCityResponse& reply) {
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("获取地址信息失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetCity Unknown Error, Code {0}", reply.code));
    return;
  }
  core::Log::info(core::format("city data count：{0}", reply.data.data_list.size()));
  BuildTree(reply.data.data_list);
  // A copy: the callback may ask again, which replaces the slot.
  if (auto run = m_callback) run();
}

// Only provinces are found by level; cities and districts are found by parent_id. With records 1
// (level 1), 10 (parent 1) and 100 (parent 10), Provinces holds 1, Citys[1] holds 10 and
// Blocks[10] holds 100. A city without districts still gets an entry, an empty list.
void AddressMgr::BuildTree(const std::vector<CityVo>& records) {
  auto childrenOf = [&](int id) {
    std::vector<CityVo> children;
    for (const CityVo& record : records)
      if (record.parent_id == id) children.push_back(record);
    return children;
  };
  Provinces.clear();
  for (const CityVo& record : records)
    if (record.level == 1) Provinces.push_back(record);
  for (const CityVo& province : Provinces) {
    std::vector<CityVo> cities = childrenOf(province.id);
    // Has to run before the next line, which moves the city list away.
    for (const CityVo& city : cities) Blocks[city.id] = childrenOf(city.id);
    Citys[province.id] = std::move(cities);
  }
}

void AddressMgr::GetUserAddress() {
  auto request = std::make_shared<GetAllAddressesRequest>();
  request->OnConnectSuccessed.add(core::Handler<const GetAllAddressesResponse&>(
      [](const GetAllAddressesResponse& reply) { AddressMgr::Instance().OnAddresses(reply); }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
    TovikString::showAsToast(NetDefine::FailureText(code, "获取用户地址失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] GetAllAddresses code {0}, msg {1}", code, msg));
  }));
  request->Connect();
}

void AddressMgr::OnAddresses(const GetAllAddressesResponse& reply) {
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("获取用户地址失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetAllAddresses Unknown Error, Code {0}", reply.code));
    return;
  }
  core::Log::info(core::format("[ConnectSuccessed] Address Count: {0}", reply.data.data_list.size()));
  std::vector<AddressVo> addresses = reply.data.data_list;
  // With no listener the reply is dropped, so listeners must be added before the reply arrives.
  if (!UserAddressComplete.empty()) UserAddressComplete.invoke(addresses);
}
