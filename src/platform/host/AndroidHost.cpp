/*
 * Turns typed requests into HostCall values, runs them through the virtual invoke() and converts
 * the answers back with answerAs(). Some results feed the next request: currentActivity() gives
 * the object that applicationContext() takes, and packageName() takes that context in turn. The
 * host itself is one shared object in g_host, made on demand by current() or replaced by
 * install().
 */
#include "platform/host/AndroidHost.h"

#include "platform/core/Statics.h"
#include "platform/host/DesktopHost.h"

namespace host {
namespace {

std::unique_ptr<AndroidHost> g_host;
bool g_resetRegistered = false;

/// The answer as a T: none gives T's default, another kind is a broken host.
template <class T>
T answerAs(const HostValue& value, const HostCall& call) {
  // A host without an answer thus gives a versionCode() of 0 and an empty installedPackages()
  // list.
  if (std::holds_alternative<std::monostate>(value)) return T{};
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw HostError("the host answered " + call.name() + " with " + describe(value));
}

}  // namespace

void AndroidHost::findClass(const std::string& className) { invoke(HostCall{className, "findClass", {}}); }

void AndroidHost::callStatic(const std::string& className, const std::string& method, std::vector<HostValue> args) {
  invoke(HostCall{className, method, std::move(args)});
}

HostObject AndroidHost::currentActivity() {
  // Kept in a variable because answerAs() needs the call's name for its error text after invoke()
  // has run.
  HostCall call{"player", "currentActivity", {}};
  return answerAs<HostObject>(invoke(call), call);
}

HostObject AndroidHost::applicationContext(const HostObject& activity) {
  HostCall call{activity.kind, "getApplicationContext", {}};
  return answerAs<HostObject>(invoke(call), call);
}

std::string AndroidHost::packageName(const HostObject& context) {
  HostCall call{context.kind, "getPackageName", {}};
  return answerAs<std::string>(invoke(call), call);
}

int AndroidHost::versionCode(const std::string& packageName) {
  HostCall call{"packageManager", "getPackageInfo", {packageName, 0}};
  return answerAs<int>(invoke(call), call);
}

std::vector<std::string> AndroidHost::installedPackages() {
  HostCall call{"packageManager", "getInstalledPackages", {0}};
  return answerAs<HostTexts>(invoke(call), call);
}

void AndroidHost::startActivity(const HostObject& activity, const HostIntent& intent) {
  invoke(HostCall{activity.kind, "startActivity", {intent.action, intent.data, intent.package}});
}

int AndroidHost::softKeyboardHeight() {
  HostCall call{"activity", "softKeyboardHeight", {}};
  return answerAs<int>(invoke(call), call);
}

void AndroidHost::openURL(const std::string& url) { invoke(HostCall{"application", "openURL", {url}}); }

AndroidHost& AndroidHost::current() {
  if (!g_host) g_host = std::make_unique<DesktopHost>();
  // The reset destroys the host and the next current() makes a new DesktopHost, so a reference
  // must not be kept across a reset.
  core::registerResetOnce(g_resetRegistered, [] { g_host.reset(); });
  return *g_host;
}

AndroidHost& AndroidHost::install(std::unique_ptr<AndroidHost> host) {
  core::registerResetOnce(g_resetRegistered, [] { g_host.reset(); });
  // Assigning destroys the previous host, so references to it from earlier calls end here. Null
  // puts a DesktopHost in place.
  g_host = host ? std::move(host) : std::make_unique<DesktopHost>();
  return *g_host;
}

}  // namespace host
