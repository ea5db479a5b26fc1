#pragma once
// The profile form's group: the command, the form's view and the model
// holding what the child chose (the avatar and the region).

#include <optional>
#include <string>

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "server/api/catalogue/GetCityRequest.h"

class InputUerInfoModel : public IModel {
 public:
  std::string Head;                           // the chosen avatar's name ("b1" .. "g10")
  std::optional<Vesk::API::CityVo> Province;  // the last province chosen, or none
  std::optional<Vesk::API::CityVo> City;      // none until a city is chosen; its id is sent
};

class InputUerInfoProxy : public Proxy {
 public:
  InputUerInfoModel* model() { return getModel<InputUerInfoModel>(); }

 protected:
  explicit InputUerInfoProxy(bool isView) : Proxy("InputUerInfoProxy", isView) {}
};
