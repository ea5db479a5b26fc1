#pragma once
// The course shop's group: the command, the open shop's view and the model
// of the products the server sells. The model lives for the run and is
// refilled by each product reply; what a buyer chose is forgotten at each
// opening (see ShoppingCourseView).

#include <optional>
#include <vector>

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "server/api/catalogue/GetCourseSKURequest.h"

class ShoppingCourseModel : public IModel {
 public:
  std::vector<Vesk::API::SKUVo> GradeSKUVos;          // the product list: whole terms (and enabled unit-1 products), sorted
  std::vector<Vesk::API::SKUVo> UnitySKUVos;          // the enabled unit products of all grades, in server order
  std::optional<Vesk::API::SKUVo> CurrentSKU;          // the product tapped; none until one is
  int Cash = 0;                                        // fen to pay for what is chosen
  int unit = 0;                                        // 1-based position of the unit offered alone; 0 for the whole term
};

class ShoppingCourseProxy : public Proxy {
 public:
  ShoppingCourseModel* model() { return getModel<ShoppingCourseModel>(); }

 protected:
  explicit ShoppingCourseProxy(bool isView) : Proxy("ShoppingCourseProxy", isView) {}
};
