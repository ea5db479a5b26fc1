/*
 * Does the set-up inside the constructor and writes only to global services, so the StartupUI
 * object can be dropped at once. The callback is static for the same reason: it may run in a later
 * frame, when that object is gone.
 */
#include "framework/startup/StartupUI.h"

#include <memory>
#include <string>

#include "content/icons/MyGLoader.h"
#include "framework/device/ScreenService.h"
#include "framework/module/ModulesManager.h"
#include "hud/rest/RestTimeMgr.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/gui/FontManager.h"
#include "platform/gui/Stage.h"
#include "platform/gui/UIConfig.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "speech/BaiDuVoiceMgr.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/map/MapUI.h"

StartupUI::StartupUI() {
  // The speech hub comes first: every later scene singleton and module may use it.
  BaiDuVoiceMgr::Instance().Init();
  engine::Time::setTargetFrameRate(FrameRate);
  engine::Screen::current().setNeverSleep(true);

  // Packages before bindings, bindings before the first module is built.
  for (const char* package : {"UI/Animations", "UI/Fonts", "UI/ViewCom"}) gui::UIPackage::addPackage(package);
  gui::UIConfig::setButtonSound(engine::Resources::loadAudio(core::format("Sounds/{0}", ButtonSound)));
  gui::UIRoot::inst().setContentScaleFactor(DesignWidth, DesignHeight);
  gui::UIObjectFactory::setLoaderExtension([] { return std::make_unique<MyGLoader>(); });
  ViewCom::ViewComBinder::BindAll();

  engine::Camera& camera = gui::StageCamera::main();
  camera.sceneObject().setSurvivesSceneLoads(true);
  camera.setDepth(StageCameraDepth);

  // The default font set after the loop is one of these aliases: "Yuanti SC" stands for the
  // resource "HuaWenYuanTi-Bold-2".
  for (const auto& [font, alias] : Fonts) gui::FontManager::registerFont(gui::Font{std::string(font)}, std::string(alias));
  gui::UIConfig::setDefaultFont(DefaultFont);

  // The callback may run inside this call and open MapUI, so the packages, loader, bindings and
  // fonts above must be in place by now. Set-up that a window needs belongs before this line.
  ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::Portrait, &StartupUI::callback);
  RestTimeMgr::Instance().StartLearn();
}

void StartupUI::callback() {
  core::Log::info("screen is Portrait");
  ModulesManager::instence().open<MapUI>();
}
