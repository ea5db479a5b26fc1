#include "ScreenshotRecorder.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/gui/UIRoot.h"
#include "platform/render/OffscreenCanvas.h"
#include "platform/render/UIRenderer.h"
#include "platform/window/ScreenScene.h"

namespace {

/// The top window of the ui layer: its last visible child (a closed window
/// stays in its layer, hidden). Null before start-up has made the layers:
/// asking UIManager earlier would make them, out of the game's order.
gui::UIObject* topWindow() {
  if (!gui::UIRoot::inst().getChild("ui")) return nullptr;
  gui::UIComponent* layer = UIManager::Instance().layer(EUIDepth::ui);
  if (!layer) return nullptr;
  const auto& children = layer->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (!(*it)->isDisposed() && (*it)->visible()) return *it;
  return nullptr;
}

/// Whether something shows above the ui layer: a loading panel, a toast or
/// a window of the top layer. A panel that is being hidden stays up for its
/// transition, which is not drawn, so a picture taken then shows it whole.
bool coveredAboveUi() {
  const auto& layers = gui::UIRoot::inst().children();
  bool above = false;
  for (const gui::UIObject* child : layers) {
    if (!above) {
      above = child->name() == "ui";
      continue;
    }
    if (child->isDisposed() || !child->visible()) continue;
    const auto* layer = dynamic_cast<const gui::UIComponent*>(child);
    if (!layer || child->name() != "top") return true;
    for (const gui::UIObject* window : layer->children())
      if (!window->isDisposed() && window->visible()) return true;
  }
  return false;
}

/// A window's name as a file name part ("Vesk::LoginUI" -> "Vesk_LoginUI").
std::string fileNamePart(const std::string& name) {
  std::string out;
  for (char c : name) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (keep) {
      out += c;
    } else if (out.empty() || out.back() != '_') {
      out += '_';
    }
  }
  return out.empty() ? "none" : out;
}

}  // namespace

std::unique_ptr<ScreenshotRecorder> ScreenshotRecorder::create(const std::string& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder + ": " + ec.message();
    return nullptr;
  }
  std::unique_ptr<ScreenshotRecorder> recorder(new ScreenshotRecorder());
  recorder->m_folder = folder;
  const gui::UIRoot& root = gui::UIRoot::inst();
  recorder->m_canvas = render::OffscreenCanvas::create(static_cast<int>(root.width()), static_cast<int>(root.height()),
                                                       error);
  if (!recorder->m_canvas) return nullptr;
  recorder->m_ui = std::make_unique<render::UIRenderer>(recorder->m_canvas->renderer());
  if (!recorder->m_ui->fontError().empty()) {
    error = "no font to draw texts with: " + recorder->m_ui->fontError();
    return nullptr;
  }
  std::string sceneError;
  recorder->m_scene = window::ScreenScene::open(window::ScreenScene::ContextKind::Offscreen, sceneError);
  if (recorder->m_scene)
    core::Log::info("[Screenshot] 3D scenes drawn with OpenGL " + recorder->m_scene->description());
  else
    core::Log::warning("[Screenshot] 3D scenes are not drawn: " + sceneError);
  std::weak_ptr<Steps> steps = recorder->m_steps;
  recorder->m_sink = core::Log::addSink([steps](core::LogLevel, std::string_view text) {
    constexpr std::string_view kStep = "[DevLogin] ";
    constexpr std::size_t kNameLength = 40;   // enough to tell the steps apart in a file name
    std::shared_ptr<Steps> seen = steps.lock();
    if (!seen || !text.starts_with(kStep)) return;
    std::lock_guard lock(seen->mutex);
    seen->pending = std::string(text.substr(kStep.size(), kNameLength));
  });
  return recorder;
}

ScreenshotRecorder::~ScreenshotRecorder() {
  if (m_sink) core::Log::removeSink(m_sink);
  m_scene.reset();
  m_ui.reset();   // its textures belong to the canvas's renderer
  m_canvas.reset();
}

void ScreenshotRecorder::afterFrame(int frame) {
  std::string step;
  {
    std::lock_guard lock(m_steps->mutex);
    step.swap(m_steps->pending);
  }
  if (!step.empty()) write(frame, "step-" + step);
  gui::UIObject* top = topWindow();
  const core::ObjectId id = top ? top->id() : core::ObjectId{};
  if (id != m_top) {
    m_top = id;
    m_topName = top ? top->name() : "";
    m_due = top != nullptr;
    m_dueSince = frame;
    return;
  }
  if (!m_due) return;
  // The window as the child sees it: once what covered it has gone, or
  // after kMaxWaitFrames whatever covers it.
  if (coveredAboveUi() && frame - m_dueSince < kMaxWaitFrames) return;
  m_due = false;
  write(frame, m_topName);
}

void ScreenshotRecorder::lastFrame(int frame) {
  if (frame == m_lastWritten) return;   // this frame's picture is there already
  gui::UIObject* top = topWindow();
  write(frame, top ? top->name() : "none");
}

void ScreenshotRecorder::write(int frame, const std::string& window) {
  char number[16];
  std::snprintf(number, sizeof number, "%04d", frame);
  const std::string path = m_folder + "/" + number + "-" + fileNamePart(window) + ".png";
  if (m_scene) m_ui->setSceneLayer(m_scene->draw());
  m_ui->draw(gui::UIRoot::inst());
  std::string error;
  if (!m_canvas->writePNG(path, error)) {
    core::Log::error("[Screenshot] " + path + " not written: " + error);
    return;
  }
  ++m_written;
  m_lastWritten = frame;
  core::Log::info("[Screenshot] " + path);
}
