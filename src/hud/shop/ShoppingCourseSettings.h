#pragma once
// What the shop's after-payment checks are tuned with: settings through
// core::Config, because the meaning of an order's `pay_status` is the
// server's and the patience of a confirmation is the operator's call.
//   GAME_SHOP_PAID_STATUS / shop_paid_status              the `pay_status` of a paid order (1)
//   GAME_SHOP_CONFIRM_READS / shop_confirm_reads          order reads before giving up (20)
//   GAME_SHOP_CONFIRM_INTERVAL_S / shop_confirm_interval_s seconds between two reads (3)
//   GAME_SHOP_USER_RECORD_BOUND_S / shop_user_record_bound_s seconds the user record may take (30)
// A value that is not a whole number (or not positive, for the counts and
// times) is logged and the default used.

namespace ShoppingCourseSettings {

int PaidStatus();
int ConfirmReads();
float ConfirmInterval();                               // seconds, real time
float UserRecordBound();                               // seconds, real time

}  // namespace ShoppingCourseSettings
