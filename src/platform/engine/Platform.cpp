/*
 * Keeps one process-wide device kind; the setter goes through the reset registration first, so a
 * statics reset restores the desktop.
 */
#include "platform/engine/Platform.h"

#include "platform/core/Statics.h"

namespace engine {
namespace {

PlatformKind g_kind = PlatformKind::Desktop;
bool g_resetRegistered = false;

}  // namespace

PlatformKind Platform::kind() { return g_kind; }

void Platform::setKind(PlatformKind kind) {
  core::registerResetOnce(g_resetRegistered, [] { g_kind = PlatformKind::Desktop; });
  g_kind = kind;
}

}  // namespace engine
