#include "framework/routine/CaptureScreenUi.h"

#include "framework/routine/RoutineProvide.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Screen.h"
#include "platform/gui/UIObject.h"

CaptureScreenUi::CaptureScreenUi(std::string uri, std::string name, gui::UIObject* displayObject)
    : CaptureScreen(std::move(uri), std::move(name)), DisplayObject(displayObject) {}

void CaptureScreenUi::run() {
  const std::string persistent = engine::AppEnvironment::persistentDataPath();
  core::Log::info(core::format("{0}/{1}/{2}", persistent, m_Uri, m_Name));
  const engine::Screen& screen = engine::Screen::current();
  const gui::Rect rect{0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  std::weak_ptr<TaskBase> weak = weak_from_this();
  const std::string folder = core::format("{0}/{1}/", persistent, m_Uri);
  const std::string name = m_Name;
  // A failed capture was logged where it failed: no file, and the queue goes on.
  RoutineProvide::Instance().captureUIPic(DisplayObject.get(), rect,
                                          [weak, folder, name](const std::shared_ptr<engine::Texture>& picture) {
                                            if (picture) {
                                              const auto bytes = RoutineProvide::encodePNG(picture);
                                              if (!bytes.empty()) RoutineProvide::saveFilePNG(folder, bytes, name);
                                            }
                                            if (auto task = weak.lock()) task->exit();
                                          });
}
