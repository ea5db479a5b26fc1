/*
 * Keeps one process-wide set of identifiers, filled on first access and guarded by a mutex, so
 * that Current and Configure may be called from different threads.
 */
#include "server/native/NativeConfig.h"

#include <mutex>

#include "platform/core/Config.h"
#include "platform/core/Statics.h"

namespace {

std::mutex g_mutex;
std::optional<NativeConfig::Values> g_values;

NativeConfig::Values load() {
  NativeConfig::Values values;
  values.umAppKey = core::Config::text("GAME_UM_APP_KEY", "um_app_key");
  values.umPushSecret = core::Config::text("GAME_UM_PUSH_SECRET", "um_push_secret");
  values.qqAppId = core::Config::text("GAME_QQ_APP_ID", "qq_app_id");
  values.wxAppId = core::Config::text("GAME_WX_APP_ID", "wx_app_id");
  values.iseAppId = core::Config::text("GAME_ISE_SDK_APP_ID", "ise_sdk_app_id");
  values.nativeLog = core::Config::flag("GAME_NATIVE_LOG", "native_log", values.nativeLog);
  return values;
}

// Callers hold g_mutex.
NativeConfig::Values& current() {
  if (!g_values) {
    g_values = load();
    // Registered with each load; the next access after a reset reads the settings again.
    core::Statics::onReset([] {
      std::lock_guard inner(g_mutex);
      g_values.reset();
    });
  }
  return *g_values;
}

}  // namespace

// Returns a copy, so the caller holds no reference into the guarded state once the lock is
// released.
NativeConfig::Values NativeConfig::Current() {
  std::lock_guard lock(g_mutex);
  return current();
}

void NativeConfig::Configure(Values values) {
  std::lock_guard lock(g_mutex);
  // current() loads first even though its values are replaced at once; that way the reset hook is
  // registered here too.
  current() = std::move(values);
}
