#pragma once
// The ranking's group: the command, the window's view and the model. The
// model lives for the whole run, so a second opening shows the last
// levels, counts and total until the server's new replies arrive.

#include <vector>

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "server/api/catalogue/GetRankSettingRequest.h"

class RankModel : public IModel {
 public:
  std::vector<Vesk::API::GetRankSettingResponseData> RankPolicy;   // the levels, in the server's order
  std::vector<int> RankTotalST;                                    // children per level, index by index
  int TotalScore = 0;                                              // the child's stars in the current grade
};

class RankProxy : public Proxy {
 public:
  RankModel* model() { return getModel<RankModel>(); }

 protected:
  explicit RankProxy(bool isView) : Proxy("RankProxy", isView) {}
};
