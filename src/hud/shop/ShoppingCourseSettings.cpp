/*
 * Reads the shop's tuning values afresh on each call through one helper, which returns the
 * fallback for empty text and also, after logging it, for text it cannot accept.
 */
#include "hud/shop/ShoppingCourseSettings.h"

#include <charconv>
#include <string>

#include "platform/core/Config.h"
#include "platform/core/Log.h"

namespace ShoppingCourseSettings {
namespace {

int setting(const char* env, const char* key, int fallback, bool positive) {
  const std::string text = core::Config::text(env, key);
  if (text.empty()) return fallback;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number: "3.5" stops at the point and "12s" at the s, so both give
  // the fallback, as does a value too large for int. Zero fails only when positive is set, so a
  // paid status of 0 is accepted.
  if (error != std::errc() || end != text.data() + text.size() || (positive && value <= 0)) {
    core::Log::error(std::string("[ShoppingCourse] ") + env + " is not a usable whole number: " + text);
    return fallback;
  }
  return value;
}

}  // namespace

int PaidStatus() { return setting("GAME_SHOP_PAID_STATUS", "shop_paid_status", 1, false); }
int ConfirmReads() { return setting("GAME_SHOP_CONFIRM_READS", "shop_confirm_reads", 20, true); }
float ConfirmInterval() {
  return static_cast<float>(setting("GAME_SHOP_CONFIRM_INTERVAL_S", "shop_confirm_interval_s", 3, true));
}
float UserRecordBound() {
  return static_cast<float>(setting("GAME_SHOP_USER_RECORD_BOUND_S", "shop_user_record_bound_s", 30, true));
}

}  // namespace ShoppingCourseSettings
