/*
 * Keeps one list of named devices, each with a frame source and a weak link to the camera last
 * started on it. The list fills itself from the configuration on first use. start() joins a
 * device's source to a new camera, and that camera's update() pulls frames into its own frame and
 * texture. Because successive cameras of a device share the source, the previous one is stopped
 * before the next begins.
 */
#include "platform/engine/DeviceCamera.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/core/Config.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

struct Device {
  std::string name;
  std::shared_ptr<FrameSource> source;
  // Weak, so the list does not keep a camera alive; lock() gives null once its users have let go
  // of it.
  std::weak_ptr<DeviceCamera> running;
};

struct State {
  bool ready = false;
  std::vector<Device> devices;
};

State g_state;
// Stands outside State, so the reset that replaces g_state leaves it alone.
bool g_resetRegistered = false;

std::vector<Device>& deviceList() {
  core::registerResetOnce(g_resetRegistered, [] { g_state = State{}; });
  if (g_state.ready) return g_state.devices;
  // Set before the picture is tried, so a missing or unreadable file is not read and warned about
  // again at every lookup.
  g_state.ready = true;
  const std::string path = core::Config::text("GAME_CAMERA_PICTURE", "camera_picture");
  if (path.empty()) return g_state.devices;
  std::string error;
  if (auto picture = PictureFrames::open(path, error))
    g_state.devices.push_back(Device{DeviceCamera::kDefaultDevice, std::move(picture), {}});
  else
    core::Log::warning(core::format("[DeviceCamera] cannot use GAME_CAMERA_PICTURE ({0}); no camera", error));
  return g_state.devices;
}

// The result points into the device vector, so adding or clearing devices can leave it dangling;
// use it at once and do not store it.
Device* findDevice(const std::string& name) {
  auto& list = deviceList();
  if (name.empty()) return list.empty() ? nullptr : &list.front();
  for (Device& d : list)
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace

std::unique_ptr<PictureFrames> PictureFrames::open(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Texture picture;
  if (!ImageCodec::decode(bytes, picture, &error)) return nullptr;
  CameraFrame frame{picture.width, picture.height, picture.getPixels32()};
  return std::make_unique<PictureFrames>(std::move(frame));
}

bool PictureFrames::next(CameraFrame& out) {
  if (m_given) return false;
  m_given = true;
  // Copied, not moved, because the same frame must be there again after the next begin().
  out = m_frame;
  return true;
}

bool QueuedFrames::next(CameraFrame& out) {
  if (m_queue.empty()) return false;
  out = std::move(m_queue.front());
  m_queue.pop_front();
  return true;
}

std::vector<std::string> DeviceCamera::devices() {
  std::vector<std::string> names;
  for (const Device& d : deviceList()) names.push_back(d.name);
  return names;
}

std::shared_ptr<DeviceCamera> DeviceCamera::start(const std::string& device, int requestedWidth, int requestedHeight) {
  Device* d = findDevice(device);
  if (!d) return nullptr;
  // Two playing cameras on one source would each take frames the other then misses.
  if (auto old = d->running.lock()) old->stop();
  auto camera = std::make_shared<DeviceCamera>(d->name, d->source, requestedWidth, requestedHeight);
  d->running = camera;
  return camera;
}

void DeviceCamera::addDevice(std::string name, std::shared_ptr<FrameSource> source) {
  auto& list = deviceList();
  for (Device& d : list)
    if (d.name == name) {
      if (auto old = d.running.lock()) old->stop();
      // Replacing in place keeps the device's position, so the first device, which an empty name
      // selects, stays the same.
      d.source = std::move(source);
      d.running.reset();
      return;
    }
  list.push_back(Device{std::move(name), std::move(source), {}});
}

void DeviceCamera::removeAllDevices() {
  // Cameras are stopped before the clear because the list holds the only links to them from here.
  // The ready flag stays true, so the configured picture does not come back by itself.
  for (Device& d : deviceList())
    if (auto old = d.running.lock()) old->stop();
  g_state.devices.clear();
}

void DeviceCamera::useDefaultDevices() {
  removeAllDevices();
  g_state.ready = false;
  deviceList();
}

DeviceCamera::DeviceCamera(std::string device, std::shared_ptr<FrameSource> source, int requestedWidth,
                           int requestedHeight)
    : m_device(std::move(device)),
      m_source(std::move(source)),
      m_requestedWidth(requestedWidth),
      m_requestedHeight(requestedHeight),
      m_texture(std::make_shared<Texture>()) {
  m_texture->name = m_device;
  // begin() must come before the first next(): it is what lets a still picture be given again to a
  // new camera.
  if (m_source) m_source->begin(requestedWidth, requestedHeight);
  // The first frame at once, so the size is known to whoever lays the picture out.
  update();
}

void DeviceCamera::update() {
  if (!m_playing || !m_source) return;
  const int frame = Time::frameCount();
  if (frame == m_updatedFrame) return;
  // Noted before the source is asked, so a second call in the same frame does nothing even if no
  // picture came. The constructor's call counts too.
  m_updatedFrame = frame;
  CameraFrame next;
  if (!m_source->next(next)) return;
  // A frame whose pixels do not match its size would be read past its end by the decoder: dropped.
  if (next.width <= 0 || next.height <= 0 ||
      next.pixels.size() != static_cast<std::size_t>(next.width) * static_cast<std::size_t>(next.height)) {
    core::Log::warning("[DeviceCamera] a frame whose size does not match its pixels was dropped");
    return;
  }
  // Reached only by a frame that passed the checks; otherwise the last good picture and its size
  // stay.
  m_frame = std::move(next);
  // Storage is remade only when the size changes, and in the same Texture object, so whoever holds
  // the pointer keeps seeing the current picture.
  if (m_texture->width != m_frame.width || m_texture->height != m_frame.height) {
    m_texture->width = m_frame.width;
    m_texture->height = m_frame.height;
    m_texture->format = TextureFormat::RGBA32;
    m_texture->pixels.assign(m_frame.pixels.size() * sizeof(Color32), 0);
  }
  m_texture->setPixels32(m_frame.pixels);
  m_texture->apply();
}

// Nothing sets the flag back, so going on needs a new start().
void DeviceCamera::stop() { m_playing = false; }

}  // namespace engine
