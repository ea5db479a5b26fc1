#include "server/scan/ScanCodeView.h"

#include <memory>
#include <utility>

#include "content/MapNodeType.h"
#include "exercises/QuickGameCmd.h"
#include "exercises/QuickGameUI.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/device/ScreenService.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/routine/RoutineProvide.h"
#include "framework/ui/TovikString.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Screen.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIRoot.h"
#include "server/scan/QRCodeMgr.h"
#include "server/scan/ScanCodeUI.h"
#include "world/SceneMgr.h"
#include "world/SceneName.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "world/map/MapUI.h"

namespace {

using TextHandler = core::Handler<const std::string&>;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

/// A decoded text is outside input: kept to one line and a readable length before it goes to the log.
std::string forLog(const std::string& text) {
  constexpr std::size_t kMax = 200;
  std::string out;
  for (char c : text.substr(0, kMax)) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  if (text.size() > kMax) out += "...";
  return out;
}

/// From the home hub: landscape, the magic-card scene, the code on the bus, then the quick-game window.
/// Runs on RoutineProvide: the scan window and its view are gone by the second step.
engine::Routine homeFlow(std::string code) {
  auto turned = std::make_shared<bool>(false);
  const bool* isTurned = turned.get();
  ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::LandscapeLeft,
                                                 [turned] { *turned = true; });
  co_await engine::waitUntil([isTurned] { return *isTurned; });
  std::shared_ptr<core::Pending<bool>> loaded = SceneMgr::Instance().SwitchSceneAsync(SceneName::MagicCard);
  const bool ok = co_await loaded;
  if (!ok) {
    // Another switch took over: the scene the code was meant for is not there to hear it.
    core::Log::error("[ScanCodeView] the MagicCard scene did not load; the scanned card is dropped");
    co_return;
  }
  EventMgr::Instance().TriggerEvent(EventDefine::QR_CODE_SCANNING, {code});
  ModulesManager::instence().open<QuickGameUI>();
}

}  // namespace

std::string ScanCodeView::FindCode(const std::string& text) {
  const std::string prefix = CodePrefix;
  // As a search for "(?<=\?code=vesk)\S+": the first prefix that a non-blank character follows.
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    const std::size_t begin = at + prefix.size();
    std::size_t end = begin;
    while (end < text.size() && !isBlank(text[end])) ++end;
    if (end == begin) continue;
    if (end - begin > MaxCodeLength) return {};
    return text.substr(begin, end - begin);
  }
  return {};
}

ScanCodeView::ScanCodeView(ScanCodeUI* view) : m_view(view) {
  if (ViewCom::UI_ScanCode* ui = view->UI_ScanCode)
    if (ui->Close) ui->Close->onClick().add(gui::EventHandler::bind(this, &ScanCodeView::OnCloseBtn));
  QRCodeMgr& scanner = QRCodeMgr::Instance();
  m_scanner = &scanner;
  scanner.Complete.add(TextHandler::bind(this, &ScanCodeView::OnComplete));
  if (std::shared_ptr<engine::DeviceCamera> camera = scanner.StartScan()) ShowPicture(*camera);
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &ScanCodeView::OnBackKeyBorad));
}

void ScanCodeView::ShowPicture(const engine::DeviceCamera& camera) {
  ViewCom::UI_ScanCode* ui = m_view->UI_ScanCode;
  gui::UILoader* loader = ui ? ui->Camera : nullptr;
  if (!loader) return;
  const gui::UIRoot& root = gui::UIRoot::inst();
  const engine::ScreenOrientation orientation = engine::Engine::current().screen().orientation();
  // Turned about its middle, which sits at the root's middle: the turned picture covers the screen exactly.
  loader->setPivot(0.5f, 0.5f, true);
  loader->setXY(root.width() / 2, root.height() / 2);
  if (orientation == engine::ScreenOrientation::Portrait) {
    // The camera's picture lies on its side in a portrait screen: turned a quarter, its sides swapped.
    loader->setScale(loader->scaleX(), 1);
    loader->setRotation(90);
    loader->setTexture(gui::Texture::of(camera.texture()));
    loader->setSize(root.height(), root.width());
  } else if (orientation == engine::ScreenOrientation::LandscapeLeft) {
    loader->setRotation(0);
    loader->setScale(1, loader->scaleY());
    loader->setTexture(gui::Texture::of(camera.texture()));
    loader->setSize(root.width(), root.height());
  }
}

void ScanCodeView::OnComplete(const std::string& result) {
  m_result = FindCode(result);
  core::Log::info(core::format("OnComplete result: {0} {1}", forLog(result), m_result));
  if (m_result.empty()) {
    TovikString::showAsToast(InvalidToast);
    return;
  }
  // The window goes now and this view with it at the end of the frame: what the flow needs is copied first.
  const std::string code = m_result;
  const bool fromHome = model()->IsType;
  if (QRCodeMgr* scanner = m_scanner.get()) scanner->Stop();
  onCloseClick();
  QuickGameCmd::inst().SetNodeType(MapNodeType::Word);
  if (fromHome) {
    ModulesManager::instence().close<MapUI>(true);
    RoutineProvide::Instance().startRoutine(homeFlow(code));
  } else {
    DialogueInsMgr::Instance().Hide();
    ModulesManager::instence().close<QuickGameUI>(true);
    ModulesManager::instence().open<QuickGameUI>();
    EventMgr::Instance().TriggerEvent(EventDefine::QR_CODE_SCANNING, {code});
  }
}

void ScanCodeView::onCloseClick() { ModulesManager::instence().close<ScanCodeUI>(true); }

void ScanCodeView::destroy() {
  if (QRCodeMgr* scanner = m_scanner.get()) {
    scanner->Stop();
    scanner->Complete.removeAll(TextHandler::bind(this, &ScanCodeView::OnComplete));
  }
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &ScanCodeView::OnBackKeyBorad));
}
