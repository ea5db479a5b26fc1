/*
 * Feeds camera frames to worker threads and brings the texts back to the main thread. StartScan
 * sets the camera and Decoding; onUpdate then delivers a waiting text, refreshes the camera and
 * starts a decode when Count reaches a multiple of 15. The mutex in ResultSlot guards the text
 * that workers and the main thread share.
 */
#include "server/scan/QRCodeMgr.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "framework/timers/Loom.h"
#include "framework/utils/UtilsFile.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

void QRCodeMgr::ResultSlot::put(std::string text) {
  std::lock_guard lock(m_mutex);
  m_text = std::move(text);
}

std::string QRCodeMgr::ResultSlot::take() {
  std::lock_guard lock(m_mutex);
  return std::exchange(m_text, std::string());
}

void QRCodeMgr::onAwake() {
  MonoSingletionName = "QRCodeMgr";
  sceneObject().setName("QRCodeMgr");
  sceneObject().setSurvivesSceneLoads(true);
}

std::shared_ptr<engine::DeviceCamera> QRCodeMgr::StartScan() {
  if (mWebCamTexture) mWebCamTexture->stop();
  mWebCamTexture = engine::DeviceCamera::start("", RequestedWidth, RequestedHeight);
  Decoding = mWebCamTexture != nullptr;
  return mWebCamTexture;
}

void QRCodeMgr::Stop() {
  if (mWebCamTexture) mWebCamTexture->stop();
  mWebCamTexture.reset();
  Decoding = false;
  Count = 0;
}

void QRCodeMgr::onUpdate() {
  // Listeners run first and may call Stop, as ScanCodeView does, so the camera is tested again in
  // the lines below.
  if (std::string text = Result->take(); !text.empty()) Complete.invoke(text);
  if (mWebCamTexture) mWebCamTexture->update();
  ++Count;
  if (Count % DecodeEvery == 0 && Decoding && mWebCamTexture) StartDecode();
}

void QRCodeMgr::StartDecode() {
  const engine::DeviceCamera& camera = *mWebCamTexture;
  if (camera.width() <= 0 || camera.height() <= 0) return;   // no frame yet
  std::vector<engine::Color32> pixels = camera.getPixels32();
  const int width = camera.width();
  const int height = camera.height();
  // The worker holds the slot, not the manager: a scene reset may free the manager while it decodes.
  Loom::RunAsync([slot = Result, pixels = std::move(pixels), width, height] {
    try {
      std::optional<std::string> text = Utils::QRDecode(pixels, width, height);
      // An empty slot means that no text waits, so an empty result is not put: it would also wipe
      // a text not yet taken.
      if (text && !text->empty()) slot->put(std::move(*text));
    } catch (const std::exception& e) {
      // Caught on the worker: a failed decode costs one log line, and later frames are still
      // tried.
      core::Log::error(core::format("[QRCodeMgr] decode failed: {0}", e.what()));
    }
  });
}
