#pragma once
// The one record of the logged-in child for the whole run: none until the
// first successful user-info reply, then overwritten by each later one
// (TokenMgr::GetUserInfo). Screens read it live and keep no copies. It is
// dropped with the other statics, so each engine starts without one.

#include <optional>

#include "server/api/UserDataVo.h"

class UserInfo {
 public:
  static std::optional<Vesk::API::UserDataVo>& myUserData();
};
