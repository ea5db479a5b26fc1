#pragma once
// The component of the first scene. When it is created it does the global
// set-up (StartupUI) and then asks the server for the newest published
// version (StartupVersionCheck). A current build, or nothing published,
// completes start-up: the host bridge is initialised and the login scene
// loads without a loading panel. An outdated build shows the update popup
// instead; closing an optional update completes start-up (once). A reply
// that cannot be used or a failed request is logged and start-up stops on
// this scene.

#include <memory>

#include "platform/engine/Component.h"
#include "server/version/StartupVersionCheck.h"

class StartupMgr : public engine::Component {
 public:
  void GetVersionFromServer();        // sends the version request; its outcome comes in a later frame
  void StartupComplete();             // the host receiver and bridge, then the scene Login with no loading panel

  /// The installed build's version code, as the host reports it (the desktop host from the build's settings).
  static int GetVersionCode();
  /// The build's version name "a.b.c" as a number: "1.2.3" -> 102003; 0 when it has another shape.
  static int GetBundleVersionCode();

  const std::shared_ptr<StartupVersionCheck>& versionCheck() const { return m_versionCheck; }

 protected:
  void onAwake() override;            // StartupUI, then GetVersionFromServer

 private:
  std::shared_ptr<StartupVersionCheck> m_versionCheck;   // kept while its reply is awaited
};
