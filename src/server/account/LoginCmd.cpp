/*
 * Holds the single login command and passes a token check on to the current LoginView; a null
 * source makes the call a no-op.
 */
#include "server/account/LoginCmd.h"

#include <memory>

#include "platform/core/Statics.h"
#include "server/account/LoginView.h"

LoginCmd& LoginCmd::inst() {
  static std::unique_ptr<LoginCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<LoginCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void LoginCmd::CheckToken() {
  if (LoginView* view = getSource<LoginView>()) view->CheckToken();
}
