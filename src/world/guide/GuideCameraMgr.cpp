/*
 * Plays a guide video in a full-screen panel and completes a pending result when it is over.
 * Show() plays the local file or fetches it first, and both ways meet in PlayVideo(), which hooks
 * the picture and end handlers to VideoMgr. The video's end and the close button both go through
 * End(). `m_showing`, `m_playing` and `m_guide` tell a running guide from one that has ended or
 * been replaced.
 */
#include "world/guide/GuideCameraMgr.h"

#include <filesystem>
#include <utility>

#include "content/loader/ResourcesLoadManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Settings.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UILoader.h"
#include "ui/ViewCom/UI_GuideCamera.h"
#include "world/video/VideoMgr.h"

GuideCameraMgr::GuideCameraMgr() {
  ViewCom::UI_GuideCamera* ui = ViewCom::UI_GuideCamera::CreateInstance();
  if (!ui) return;
  UI_GuideCamera = ui;
  ui->makeFullScreen();
  if (ui->CloseBtn) ui->CloseBtn->onClick().add(gui::EventHandler::bind(this, &GuideCameraMgr::OnCloseClick));
}

GuideCameraMgr::~GuideCameraMgr() {
  if (ViewCom::UI_GuideCamera* ui = UI_GuideCamera.get()) ui->dispose();
}

bool GuideCameraMgr::IsGuide(const std::string& index) { return engine::Settings::getString(index).empty(); }

std::shared_ptr<core::Pending<bool>> GuideCameraMgr::Show(const std::string& index, const std::string& url) {
  SoundMgr::Instance().BackGroundVolumeLow();
  tcs = core::Pending<bool>::create();
  auto result = tcs;
  if (!IsGuide(index)) {
    result->complete(true);
    return result;
  }
  const int guide = ++m_guide;
  DropHandlers();   // a guide still showing is replaced: its handlers go
  m_showing = true;
  ViewCom::UI_GuideCamera* ui = UI_GuideCamera.get();
  if (ui && ui->Title) ui->Title->setSelectedPage(index);
  engine::Settings::setString(index, ShownValue);
  // Without the panel the guide still runs: the frames are dropped and the video's end completes
  // the result.
  if (ui) {
    ui->makeFullScreen();   // made with the manager, perhaps before the screen turned
    UIManager::Instance().add(ui, EUIDepth::top);
  }
  const std::string local = engine::AppEnvironment::persistentDataPath() + "/" + url;
  core::Log::info("[GuideCameraMgr] " + local);

  std::error_code error;
  // The error_code overload reports a failed look-up as false instead of throwing, which leads on
  // to the fetch.
  if (std::filesystem::is_regular_file(local, error)) {
    PlayVideo(local);
    return result;
  }
  core::WeakRef<GuideCameraMgr> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadBytes(
      url, true, false, [self, guide, local](Vesk::Loader::Bytes bytes) {
        GuideCameraMgr* mgr = self.get();
        // `m_showing` alone is not enough: when guide 1's fetch arrives while guide 2 shows, it is
        // true, but 1 != 2 stops it.
        if (!mgr || mgr->m_guide != guide || !mgr->m_showing) return;
        std::error_code saved;
        // An empty delivery is a failed fetch: the panel waits for CloseBtn.
        if (bytes.empty() || !std::filesystem::is_regular_file(local, saved)) {
          core::Log::error("[GuideCameraMgr] no video " + local);
          return;
        }
        mgr->PlayVideo(local);
      });
  return result;
}

void GuideCameraMgr::PlayVideo(const std::string& localPath) {
  // Set before Play(), so that an end reported from inside it still gets the handlers dropped.
  m_playing = true;
  VideoMgr& video = VideoMgr::Instance();
  video.onRendererPerpare.add(core::Handler<const std::shared_ptr<engine::Texture>&>::bind(this, &GuideCameraMgr::OnFrame));
  video.onPlayComplete.add(core::Handler<>::bind(this, &GuideCameraMgr::OnVideoEnd));
  video.Play(localPath, 0, false, false, engine::FileLocation::RelativeToPersistentDataFolder);
}

void GuideCameraMgr::OnFrame(const std::shared_ptr<engine::Texture>& texture) {
  ViewCom::UI_GuideCamera* ui = UI_GuideCamera.get();
  if (ui && ui->Camera) ui->Camera->setTexture(gui::Texture::of(texture));
}

void GuideCameraMgr::OnVideoEnd() { End(); }

void GuideCameraMgr::OnCloseClick(gui::EventContext&) { End(); }

void GuideCameraMgr::End() {
  if (!m_showing) return;
  // Cleared first, so that a nested End(), should Stop() report completion, returns at once.
  m_showing = false;
  if (ViewCom::UI_GuideCamera* ui = UI_GuideCamera.get()) UIManager::Instance().remove(ui);
  // Stop() must come before DropHandlers(), which clears the `m_playing` tested here.
  if (m_playing) VideoMgr::Instance().Stop();
  DropHandlers();
  // Last, since whoever waits on the result may call Show() again from here.
  if (tcs) tcs->complete(true);
}

void GuideCameraMgr::DropHandlers() {
  if (!m_playing) return;
  m_playing = false;
  VideoMgr& video = VideoMgr::Instance();
  // This relies on two bindings of the same object and method comparing equal.
  video.onRendererPerpare.removeAll(
      core::Handler<const std::shared_ptr<engine::Texture>&>::bind(this, &GuideCameraMgr::OnFrame));
  video.onPlayComplete.removeAll(core::Handler<>::bind(this, &GuideCameraMgr::OnVideoEnd));
}
