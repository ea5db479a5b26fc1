#pragma once
// The country's regions as a three-level tree (province, city, district),
// fetched once per run from the server's region list, and the user's
// delivery addresses, fetched anew for whoever listens. The city choice of
// the profile form and the address forms read the tree; the address lists
// listen to UserAddressComplete. Made on first use and kept for the run.
//
// A failed region fetch leaves the tree empty, so the next GetAddressInfo
// asks again. Addresses hold personal data: only their count is logged.

#include <functional>
#include <map>
#include <vector>

#include "framework/singleton/Singletion.h"
#include "platform/core/Multicast.h"
#include "server/api/catalogue/GetAllAddressesRequest.h"
#include "server/api/catalogue/GetCityRequest.h"

class AddressMgr : public Singletion<AddressMgr> {
 public:
  using CityVo = Vesk::API::CityVo;
  using AddressVo = Vesk::API::AddressVo;

  std::vector<CityVo> Provinces;                                       // level-1 records in the server's order
  std::map<int, std::vector<CityVo>> Citys;                            // province id -> its cities, in order
  std::map<int, std::vector<CityVo>> Blocks;                           // city id -> its districts, in order
  std::function<void()> m_callback;                                    // run when the tree is ready (one slot)
  core::Multicast<const std::vector<AddressVo>&> UserAddressComplete;  // each successful address reply

  /// Remembers `callback`; fetches the tree when it is empty, else runs the
  /// callback at once.
  void GetAddressInfo(std::function<void()> callback);
  /// Fetches the user's addresses; a success raises UserAddressComplete.
  void GetUserAddress();

  /// Builds the tree from a region list in reply order (replacing entries
  /// already there).
  void BuildTree(const std::vector<CityVo>& records);

 private:
  void OnCity(const Vesk::API::GetCityResponse& reply);
  void OnAddresses(const Vesk::API::GetAllAddressesResponse& reply);
};
