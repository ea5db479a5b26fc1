#pragma once
// The settings page's logic: the version (and the new-version popup when a
// newer one exists), the size of the app's data folder with a button that
// empties it, the delivery addresses, and the log-out and cancellation
// confirmations. The package's links switch the panels of `c1`; the close
// buttons and the back key return to the main list, and each page change
// is logged. The folder is measured on a worker thread, which only
// measures: the size is stored and the group redrawn on the main thread,
// and a measurement begun before a clear is dropped (it would show what
// was deleted). Clearing is refused for a folder that must not be emptied
// (CacheFolder), waits while a download writes into the folder, and ends
// with a new measurement. Log-out and cancellation send no request: they
// forget the tokens and the user record, close every module and open the
// login screen (cancellation itself is done by customer service).

#include <cstdint>
#include <functional>
#include <string>

#include "framework/timers/Timer.h"
#include "hud/setting/SettingProxy.h"
#include "platform/gui/EventListener.h"

class SettingUI;

class SettingView : public ProxyView<SettingProxy> {
 public:
  explicit SettingView(SettingUI* view);               // binds the members, starts the measurement

  /// How the worker measures a folder in bytes; tests put a slower one in.
  using Measurer = std::function<std::int64_t(const std::string&)>;
  static Measurer& DiskMeasurer();

  SettingUI* m_view;                                   // the window, which owns this view
  std::string url;                                     // the app's data folder, read once

  void update() override;                              // the version state and the two size texts
  void destroy() override;                             // lets go of the back key and the waiting clear

  void CaculateDiskSizeOfThread();                     // measures on a worker, stores on the main thread
  void ClearDisk();                                    // empties the folder unless refused, then measures

 private:
  void Close();                                        // a close-module task for SettingUI on the main queue
  void OnBackKeyBorad();                               // a panel back to the list, else closes when focused
  void ToMainList();
  void OnVersion();
  void LogOut();
  void EmptyAndMeasure();
  void StoreSize(std::int64_t bytes);
  void OnPageChanged(gui::EventContext&);

  void OnBackClick(gui::EventContext&) { Close(); }
  void OnCloseClick(gui::EventContext&) { ToMainList(); }
  void OnLogOutClick(gui::EventContext&) { LogOut(); }
  void OnVersionClick(gui::EventContext&) { OnVersion(); }
  void OnClearClick(gui::EventContext&) { ClearDisk(); }
  void OnAddressClick(gui::EventContext&);

  int m_measureRun = 0;                                // bumped by a clear: older measurements are dropped
  Timer::Ptr m_waitForDownloads;                       // a clear waiting for transfers to end
};
