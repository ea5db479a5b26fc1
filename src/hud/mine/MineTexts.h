#pragma once
// The user page's derived texts, kept apart from the view so that the rules
// can be checked without a window: the masked phone number, the portrait's
// address and the customer-service link.

#include <string>

#include "server/api/UserDataVo.h"

namespace MineTexts {

/// 11 characters or more: the first 3, "****", the 4 from the eighth; shorter: the first (at most 3) and "****";
/// empty: empty. Counted in bytes: the server sends digits.
std::string MaskPhone(const std::string& phone);

/// `head_md5` when it names one of the twenty figures ("b1".."b10", "g1".."g10").
bool IsFigureName(const std::string& name);

/// The figure to show: `head_md5` when it is a figure's name, else the first figure of the child's sex
/// ("b1" for sex 0 and 1, "g1" otherwise), so no outside text ever becomes part of an address.
std::string FigureName(const Vesk::API::UserDataVo& user);

/// "{asset root}icon/avatar/{figure}_min.png".
std::string PortraitUrl(const Vesk::API::UserDataVo& user);

/// The customer-service number from the settings (GAME_CUSTOMER_SERVICE_PHONE, "customer_service_phone"); "" by default.
std::string CustomerServicePhone();

}  // namespace MineTexts
