/*
 * Derives the user page's texts from the user record and the settings. PortraitUrl builds on
 * FigureName, which relies on IsFigureName to reject unknown names.
 */
#include "hud/mine/MineTexts.h"

#include "platform/core/Config.h"
#include "platform/core/Format.h"
#include "server/api/AppConfig.h"

namespace MineTexts {

std::string MaskPhone(const std::string& phone) {
  if (phone.empty()) return "";
  // The size test keeps the prefix within the text: "12" gives "12****" and "1234567" gives
  // "123****".
  if (phone.size() < 11) return phone.substr(0, phone.size() < 3 ? phone.size() : 3) + "****";
  // "12345678901" becomes "123****8901"; characters after the eleventh are dropped.
  return phone.substr(0, 3) + "****" + phone.substr(7, 4);
}

bool IsFigureName(const std::string& name) {
  if (name.size() < 2 || name.size() > 3 || (name[0] != 'b' && name[0] != 'g')) return false;
  const std::string number = name.substr(1);
  // "b10" and "g7" pass, while "b0", "b11" and "g05" do not.
  return number == "10" || (number.size() == 1 && number[0] >= '1' && number[0] <= '9');
}

std::string FigureName(const Vesk::API::UserDataVo& user) {
  if (IsFigureName(user.head_md5)) return user.head_md5;
  return user.sex == 0 || user.sex == 1 ? "b1" : "g1";
}

std::string PortraitUrl(const Vesk::API::UserDataVo& user) {
  return core::format("{0}icon/avatar/{1}_min.png", AppConfig::ASSET_ROOT_PATH(), FigureName(user));
}

std::string CustomerServicePhone() {
  return core::Config::text("GAME_CUSTOMER_SERVICE_PHONE", "customer_service_phone");
}

}  // namespace MineTexts
