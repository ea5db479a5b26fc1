/*
 * Looks up the screen's two starting values in core::Config, each with a fallback for when it is
 * not set.
 */
#include "server/apitest/APITestValues.h"

#include "platform/core/Config.h"

namespace APITestValues {

std::string Phone() { return core::Config::text("GAME_APITEST_PHONE", "apitest_phone", "13600003333"); }

std::string SmsCode() { return core::Config::text("GAME_APITEST_SMS_CODE", "apitest_sms_code", "1234567"); }

}  // namespace APITestValues
