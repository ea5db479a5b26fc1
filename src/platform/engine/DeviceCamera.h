#pragma once
// The cameras of the machine and the picture of a running one. A started
// camera holds its current frame (size and pixels as Color32, rows bottom
// first, like a texture) and a texture of it for the UI to show; update()
// takes the next frame its source has, once per frame at most, so whoever
// ticks the camera (its user, every frame) sees the picture move on.
//
// Devices: a desktop has no camera of its own. Unless the app or a test
// sets its own, there is one device, kDefaultDevice, only when a picture
// file is configured (GAME_CAMERA_PICTURE, env var or config key
// "camera_picture"; PNG or JPEG), which it shows as a still frame; a file
// that cannot be read is a warning and no camera. Tests feed frames
// through QueuedFrames. The device list is dropped with the other statics.
// Main thread only.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Color32.h"
#include "platform/engine/Texture.h"

namespace engine {

/// One picture of a camera: rows bottom first.
struct CameraFrame {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;   // width x height
};

/// Where a camera's pictures come from.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual void begin(int requestedWidth, int requestedHeight) { (void)requestedWidth, (void)requestedHeight; }
  /// The next frame into `out`; false when there is none newer than the last one taken.
  virtual bool next(CameraFrame& out) = 0;
};

/// A still picture read from a file: the same frame at every start.
class PictureFrames : public FrameSource {
 public:
  /// Reads and decodes the file; nullptr and `error` set when it cannot be used.
  static std::unique_ptr<PictureFrames> open(const std::string& path, std::string& error);
  explicit PictureFrames(CameraFrame frame) : m_frame(std::move(frame)) {}

  void begin(int, int) override { m_given = false; }
  bool next(CameraFrame& out) override;

 private:
  CameraFrame m_frame;
  bool m_given = false;
};

/// Frames a test pushes: each update of the camera takes the next one; the last stays when they run out.
class QueuedFrames : public FrameSource {
 public:
  void push(CameraFrame frame) { m_queue.push_back(std::move(frame)); }
  std::size_t queued() const { return m_queue.size(); }
  bool next(CameraFrame& out) override;

 private:
  std::deque<CameraFrame> m_queue;
};

class DeviceCamera {
 public:
  static constexpr const char* kDefaultDevice = "Default Camera";

  static std::vector<std::string> devices();                 // names, in order
  /// Starts `device` ("" the first one) asking for a picture of that size; the source decides the real size.
  /// nullptr when there is no such device. A camera already running there is stopped first.
  static std::shared_ptr<DeviceCamera> start(const std::string& device, int requestedWidth, int requestedHeight);

  // Devices (the app's set-up and tests)
  static void addDevice(std::string name, std::shared_ptr<FrameSource> source);   // replaces one of that name
  static void removeAllDevices();                                                  // no camera at all
  static void useDefaultDevices();                                                 // back to the configured one

  const std::string& deviceName() const { return m_device; }
  int requestedWidth() const { return m_requestedWidth; }
  int requestedHeight() const { return m_requestedHeight; }
  int width() const { return m_frame.width; }               // of the current frame; 0 before the first
  int height() const { return m_frame.height; }
  const std::vector<Color32>& getPixels32() const { return m_frame.pixels; }   // the current frame
  const std::shared_ptr<Texture>& texture() const { return m_texture; }        // the current frame to show
  bool isPlaying() const { return m_playing; }

  void update();                                             // takes the source's next frame (once a frame)
  void stop();                                               // the picture stays; no more frames

  DeviceCamera(std::string device, std::shared_ptr<FrameSource> source, int requestedWidth, int requestedHeight);

 private:
  std::string m_device;
  std::shared_ptr<FrameSource> m_source;
  int m_requestedWidth;
  int m_requestedHeight;
  CameraFrame m_frame;
  std::shared_ptr<Texture> m_texture;
  bool m_playing = true;
  int m_updatedFrame = -1;                                   // Time::frameCount() of the last update
};

}  // namespace engine
