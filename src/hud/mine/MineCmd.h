#pragma once
// The user page's command: the group's member that outlives the window; it
// fetches the course orders the bought-courses panel lists.

#include <string>

#include "hud/mine/MineProxy.h"

class MineCmd : public MineProxy {
 public:
  MineCmd() : MineProxy(false) {}
  static MineCmd& inst();                              // made on first use

  /// Fetches the orders into the model and refreshes the group; a refusal keeps the list.
  void GetCourseData2Service();
  void execute() { refresh(); }                        // the group redraws in the next frame

 private:
  void OnCourseOrders(const Vesk::API::GetCourseOrderResponse& reply);
  void OnCourseOrdersFailed(int code, const std::string& msg);
};
