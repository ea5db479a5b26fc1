#include "server/api/UserInfo.h"

#include "platform/core/Statics.h"

namespace {
std::optional<Vesk::API::UserDataVo> g_myUserData;
bool g_resetRegistered = false;
}  // namespace

std::optional<Vesk::API::UserDataVo>& UserInfo::myUserData() {
  core::registerResetOnce(g_resetRegistered, [] { g_myUserData.reset(); });
  return g_myUserData;
}
