#pragma once
// The host of step routines for code that has no scene object of its own
// (it starts them with Instance().startRoutine(...)), and of captures of
// the screen or of one UI object into PNG files. It lives on the scene
// object "RoutineProvide", kept across scene loads, made on first use.
//
// Captures read what the renderer drew through gui::FrameReader: the
// screen as RGB24, a UI object alone (drawn through its painting texture)
// as RGBA32. When there is no reader or nothing can be read, one error
// line is logged, no file is written and the callback still runs (the UI
// capture's with a null texture), so a task waiting for it always ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Texture.h"
#include "platform/gui/Rect.h"

namespace engine {
class SceneObject;
}
namespace gui {
class UIObject;
}

class RoutineProvide : public engine::Component {
 public:
  using TextureAction = std::function<void(const std::shared_ptr<engine::Texture>&)>;

  /// The painting-mode requestor flag of UI captures.
  static constexpr int PaintingFlag = 4096;

  static inline core::WeakRef<RoutineProvide> m_instance;   // the component
  static inline core::WeakRef<engine::SceneObject> obj;     // its scene object, "RoutineProvide"

  TextureAction m_action;   // receives the texture of the UI capture in progress

  static RoutineProvide& Instance();   // made on first use (again after its object was destroyed)

  /// Draws `displayObject` alone at the end of this frame and hands `rect` of it (clipped to its size) to `action`.
  void captureUIPic(gui::UIObject* displayObject, gui::Rect rect, TextureAction action);
  /// At the end of the frame: the whole screen into "{persistent data}/{Uri}/{Name}.png", then `callback`. For the caller to start.
  static engine::Routine CaptureScreen(std::string Uri, std::string Name, std::function<void()> callback);
  /// Makes the folder `url` (nested too) and writes `url` + `fileName` + ".png", replacing it; false (logged) on failure.
  static bool saveFilePNG(const std::string& url, const std::vector<std::uint8_t>& bytes, const std::string& fileName);
  /// The PNG bytes of a texture; empty (logged) when there is none or it cannot be encoded.
  static std::vector<std::uint8_t> encodePNG(const std::shared_ptr<engine::Texture>& texture);

 private:
  static engine::Routine captureUISteps(core::WeakRef<RoutineProvide> self, core::WeakRef<gui::UIObject> target,
                                        gui::Rect rect, TextureAction action, std::uint64_t serial);

  std::uint64_t m_captures = 0;   // UI captures started; tells whose m_action is still set
  static inline bool s_resetRegistered = false;
};
