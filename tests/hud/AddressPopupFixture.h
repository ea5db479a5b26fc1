#pragma once
// Shared set-up of the address list and new-address form tests: the home
// hub fixture's loopback server scripted with a small region tree and the
// address routes, the two twins as a type table, and helpers that read and
// tap the popups on the top layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/HomeHubFixture.h"
#include "hud/address/AddAddressPopup.h"
#include "hud/address/AddressPopup.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIList.h"
#include "server/address/AddressMgr.h"
#include "ui/ViewCom/UI_AddAddress.h"
#include "ui/ViewCom/UI_AddAddressH.h"
#include "ui/ViewCom/UI_AddressPopup.h"
#include "ui/ViewCom/UI_AddressPopupH.h"

namespace address_test {

using home_hub_test::reply;
using LoopbackReply = LoopbackServer::Reply;

inline constexpr const char* kCityPath = "/api/v1/region/city";
inline constexpr const char* kAddressPath = "/api/v1/address";
inline constexpr const char* kNetworkText = "无法访问网络,请检查网络连接";

inline std::string region(int id, const std::string& name, int level, int parent) {
  return R"({"id":)" + std::to_string(id) + R"(,"region":")" + name + R"(","city_code":"c","level":)" +
         std::to_string(level) + R"(,"parent_id":)" + std::to_string(parent) + "}";
}

/// 浙江 (杭州: 西湖区, 余杭区; 宁波: 海曙区) and 江苏 (南京: 玄武区), in that order.
inline std::string regionList() {
  std::vector<std::string> records = {
      region(1, "浙江", 1, 0),    region(11, "杭州", 2, 1),  region(111, "西湖区", 3, 11), region(112, "余杭区", 3, 11),
      region(12, "宁波", 2, 1),   region(121, "海曙区", 3, 12), region(2, "江苏", 1, 0),    region(21, "南京", 2, 2),
      region(211, "玄武区", 3, 21)};
  std::string list;
  for (const auto& r : records) list += (list.empty() ? "" : ",") + r;
  return R"({"data_list":[)" + list + "]}";
}

inline std::string address(int id, const std::string& name, bool isDefault) {
  return R"({"id":)" + std::to_string(id) + R"(,"detail_address":")" + name + R"(路1号","phone_number":"1380000000)" +
         std::to_string(id % 10) + R"(","contact_name":")" + name + R"(","region_id":111,"region_address":"浙江杭州西湖区",)" +
         R"("is_default":)" + (isDefault ? "true" : "false") + "}";
}

inline std::string addressList(const std::vector<std::string>& records) {
  std::string list;
  for (const auto& r : records) list += (list.empty() ? "" : ",") + r;
  return reply(200, R"({"data_list":[)" + list + "]}");
}

/// One twin: the list, its UI item and the UI item of the form it opens.
template <class ListT, class ListUIT, class FormT, class FormUIT>
struct Twin {
  using List = ListT;
  using ListUI = ListUIT;
  using Form = FormT;
  using FormUI = FormUIT;
};
using Plain = Twin<AddressPopup, ViewCom::UI_AddressPopup, AddAddressPopup, ViewCom::UI_AddAddress>;
using ForGifts = Twin<AddressPopupH, ViewCom::UI_AddressPopupH, AddAddressPopupH, ViewCom::UI_AddAddressH>;
using Twins = ::testing::Types<Plain, ForGifts>;

class AddressPopupFixture : public home_hub_test::HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    script();
  }
  /// A new run (see restartEngine) with the region tree scripted again.
  void restart() {
    restartEngine();
    script();
  }
  virtual void script() { server->reply("GET", kCityPath, 200, reply(200, regionList())); }

  /// Requests of that method to a path (exact).
  std::size_t sent(const std::string& method, const std::string& path) {
    std::size_t n = 0;
    for (const auto& r : server->requests())
      if (r.method == method && r.path == path) ++n;
    return n;
  }
  /// Requests of that method to any path that begins with `prefix`.
  std::size_t sentWithPrefix(const std::string& method, const std::string& prefix) {
    std::size_t n = 0;
    for (const auto& r : server->requests())
      if (r.method == method && r.path.rfind(prefix, 0) == 0) ++n;
    return n;
  }

  template <class T>
  T* one() {
    auto found = onTop<T>();
    return found.size() == 1 ? found.front() : nullptr;
  }
  /// The row object of item `index` in a list, or null.
  static gui::UIObject* row(gui::UIList* list, int index) {
    const int child = list ? list->itemIndexToChildIndex(index) : -1;
    return child < 0 ? nullptr : list->getChildAt(child);
  }
};

}  // namespace address_test
