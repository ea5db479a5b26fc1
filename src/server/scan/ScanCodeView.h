#pragma once
// The scan window's logic: starts the scanner and shows its camera picture
// (turned for a portrait screen), hears every decoded text and looks for a
// magic-card code in it. Not a code: the toast "二维码无效" and scanning goes
// on. A code: the scanner stops, the window closes with destruction, and
// the flow of where the scan was opened from goes on (from the home hub:
// the magic-card scene and the quick game; from the quick game: the quick
// game anew), hosted by RoutineProvide, which outlives the window.

#include <string>

#include "platform/core/Object.h"
#include "platform/engine/DeviceCamera.h"
#include "platform/gui/EventListener.h"
#include "server/scan/ScanCodeProxy.h"

class ScanCodeUI;
class QRCodeMgr;

class ScanCodeView : public ProxyView<ScanCodeProxy> {
 public:
  static constexpr const char* CodePrefix = "?code=vesk";
  static constexpr std::size_t MaxCodeLength = 64;       // a longer run is not a printed card's code
  static constexpr const char* InvalidToast = "二维码无效";

  /// The first run of non-blank characters right after "?code=vesk" in `text`; empty when none or too long.
  static std::string FindCode(const std::string& text);

  explicit ScanCodeView(ScanCodeUI* view);               // binds close and the back key, starts the scan

  ScanCodeUI* m_view;                                    // the window, which owns this view
  std::string m_result;                                  // the code found last; empty when none

  void update() override {}
  void destroy() override;                               // stops the scan, leaves Complete and the back key

  void OnComplete(const std::string& result);            // each decoded text

 private:
  void ShowPicture(const engine::DeviceCamera& camera);  // the picture laid out for the screen's orientation
  void onCloseClick();                                   // closes and destroys the window
  void OnBackKeyBorad() { onCloseClick(); }
  void OnCloseBtn(gui::EventContext&) { onCloseClick(); }

  core::WeakRef<QRCodeMgr> m_scanner;                    // the scanner this window started
};
