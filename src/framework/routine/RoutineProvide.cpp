/*
 * Captures pictures in coroutines that wait for the end of the frame, read pixels through the
 * frame reader and pass them on. A UI capture goes from captureUIPic into captureUISteps on the
 * shared component and ends in the caller's action. A screen capture goes through encodePNG and
 * saveFilePNG before its callback. Failures along the way are logged and become a null texture, an
 * empty byte list or false, so control still reaches the caller's function.
 */
#include "framework/routine/RoutineProvide.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Screen.h"
#include "platform/gui/FrameReader.h"
#include "platform/gui/UIObject.h"

namespace {

// Rounds to the nearest integer, halves away from zero: 10.6 gives 11, where the cast alone would
// give 10.
int pixels(float value) { return static_cast<int>(std::lround(value)); }

/// Takes the object out of painting mode however the capture ends (also when its routine is stopped).
struct PaintingScope {
  // Held weakly because the object may be destroyed while the routine waits; the destructor then
  // has nothing to restore.
  core::WeakRef<gui::UIObject> target;
  ~PaintingScope() {
    if (gui::UIObject* object = target.get()) object->leavePaintingMode(RoutineProvide::PaintingFlag);
  }
};

}  // namespace

// Falls back in steps: the live component, then the remembered object, then a new object. A weak
// reference can still resolve while its target is being destroyed, hence the isDestroying() checks
// beside the null checks.
RoutineProvide& RoutineProvide::Instance() {
  core::registerResetOnce(s_resetRegistered, [] {
    m_instance.reset();
    obj.reset();
  });
  if (RoutineProvide* live = m_instance.get(); live && !live->isDestroying()) return *live;
  engine::SceneObject* object = obj.get();
  if (!object || object->isDestroying()) {
    object = &engine::createObject("RoutineProvide");
    object->setSurvivesSceneLoads(true);
    obj = object;
  }
  // The object can outlast its component, so a component is looked for first and added only when
  // there is none.
  RoutineProvide* component = object->getComponent<RoutineProvide>();
  if (!component) component = &object->addComponent<RoutineProvide>();
  m_instance = component;
  return *component;
}

void RoutineProvide::captureUIPic(gui::UIObject* displayObject, gui::Rect rect, TextureAction action) {
  m_action = action;
  // The serial tells overlapping captures apart. If capture 2 starts before capture 1 ends,
  // m_captures is 2, so capture 1 (serial 1) leaves m_action alone and capture 2 clears it.
  const std::uint64_t serial = ++m_captures;
  startRoutine(captureUISteps(core::WeakRef<RoutineProvide>(this), core::WeakRef<gui::UIObject>(displayObject), rect,
                              std::move(action), serial));
}

// Static, with its parameters taken by value: they are kept in the coroutine's own frame across
// the wait, and the weak references let the host or the target disappear meanwhile.
engine::Routine RoutineProvide::captureUISteps(core::WeakRef<RoutineProvide> self, core::WeakRef<gui::UIObject> target,
                                               gui::Rect rect, TextureAction action, std::uint64_t serial) {
  std::shared_ptr<engine::Texture> picture;
  {
    // The inner block ends painting mode before the action runs, so the caller gets the picture
    // with the object already released from this capture.
    PaintingScope painting{target};
    // Must come before the wait: the object has to be in painting mode while this frame is drawn
    // for its picture to be there at the end.
    if (gui::UIObject* object = target.get()) object->enterPaintingMode(PaintingFlag, 0);
    co_await engine::waitEndOfFrame();
    gui::FrameReader* reader = gui::FrameReader::current();
    // Resolved again, since a pointer taken before the wait could be stale by now.
    gui::UIObject* object = target.get();
    if (!object || object->isDisposed()) {
      core::Log::error("[RoutineProvide] captureUIPic: the object to capture is gone");
    } else if (!reader) {
      core::Log::error("[RoutineProvide] captureUIPic: no frame reader is installed");
    } else {
      picture = reader->readPainted(*object, pixels(rect.x), pixels(rect.y), pixels(rect.width), pixels(rect.height),
                                    engine::TextureFormat::RGBA32);
      if (!picture) core::Log::error(core::format("[RoutineProvide] captureUIPic: nothing could be read of {0}",
                                                  object->name()));
    }
  }
  // A newer capture owns m_action now; this one still answers its own caller.
  if (RoutineProvide* host = self.get(); host && host->m_captures == serial) host->m_action = nullptr;
  // Reached on the failure branches too, with a null picture.
  if (action) action(picture);
}

engine::Routine RoutineProvide::CaptureScreen(std::string Uri, std::string Name, std::function<void()> callback) {
  co_await engine::waitEndOfFrame();
  // The folder ends in a slash because saveFilePNG joins folder and name as they are: Uri "shots"
  // and Name "a" end as ".../shots/a.png".
  const std::string folder = engine::AppEnvironment::persistentDataPath() + core::format("/{0}/", Uri);
  const engine::Screen& screen = engine::Screen::current();
  gui::FrameReader* reader = gui::FrameReader::current();
  if (!reader) {
    core::Log::error(core::format("[RoutineProvide] CaptureScreen {0}{1}: no frame reader is installed", folder, Name));
  } else if (auto picture = reader->readScreen(0, 0, screen.width(), screen.height(), engine::TextureFormat::RGB24)) {
    const std::vector<std::uint8_t> bytes = encodePNG(picture);
    // Skipping empty bytes keeps a failed encoding from truncating a picture already stored under
    // this name.
    if (!bytes.empty()) saveFilePNG(folder, bytes, Name);
  } else {
    core::Log::error(core::format("[RoutineProvide] CaptureScreen {0}{1}: the screen could not be read", folder, Name));
  }
  core::Log::info(folder + Name);
  if (callback) callback();
}

bool RoutineProvide::saveFilePNG(const std::string& url, const std::vector<std::uint8_t>& bytes,
                                 const std::string& fileName) {
  const std::string path = url + fileName + ".png";
  std::error_code error;
  // With an error code, file system failures are reported here instead of thrown; a folder that
  // already exists is no error.
  std::filesystem::create_directories(url, error);
  if (error) {
    core::Log::error(core::format("[RoutineProvide] cannot make {0}: {1}", url, error.message()));
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a late write failure shows only after it. A failed open
  // also leaves the stream in a failed state, so the one test below covers open, write and close.
  file.close();
  if (!file) {
    core::Log::error(core::format("[RoutineProvide] cannot write {0}", path));
    return false;
  }
  return true;
}

std::vector<std::uint8_t> RoutineProvide::encodePNG(const std::shared_ptr<engine::Texture>& texture) {
  if (!texture) return {};
  // An exception from the codec becomes an empty result, so CaptureScreen goes on to its callback.
  try {
    std::vector<std::uint8_t> bytes = engine::ImageCodec::encodePNG(*texture);
    if (bytes.empty()) core::Log::error("[RoutineProvide] the picture could not be encoded");
    return bytes;
  } catch (const std::exception& e) {
    core::Log::error(core::format("[RoutineProvide] the picture could not be encoded: {0}", e.what()));
    return {};
  }
}
