#pragma once
// The user page's group: the command, the page's view, the bought-courses
// panel's view and the model. The model lives for the whole run; the
// orders are fetched again each time the page is built.

#include <vector>

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "server/api/catalogue/GetCourseOrderRequest.h"

class MineModel : public IModel {
 public:
  std::vector<Vesk::API::CourseOrderVo> courseOrderVos;   // the account's orders, in the server's order
};

class MineProxy : public Proxy {
 public:
  MineModel* model() { return getModel<MineModel>(); }

 protected:
  explicit MineProxy(bool isView) : Proxy("MineProxy", isView) {}
};
