#pragma once
// The magic-card scanner: runs the device camera and reads QR codes from
// its picture. Every 15th frame, while decoding is on, the camera's pixels
// are copied and decoded on a worker thread; a text found there waits in a
// slot the worker shares with the manager (the worker may outlive it) and
// reaches the Complete listeners on the main thread in the next frame.
// Decodes may overlap (each makes its own zbar scanner); when two finish
// within one frame the listeners get the text that is in the slot.
// A scene component on the object "QRCodeMgr", kept across scene loads.

#include <memory>
#include <mutex>
#include <string>

#include "framework/singleton/MonoSingletion.h"
#include "platform/core/Multicast.h"
#include "platform/engine/DeviceCamera.h"

class QRCodeMgr : public MonoSingletion<QRCodeMgr> {
 public:
  static constexpr int DecodeEvery = 15;                 // frames between two decode starts
  static constexpr int RequestedWidth = 1080;
  static constexpr int RequestedHeight = 1920;

  /// The text a worker found, handed to the main thread; empty when none waits.
  class ResultSlot {
   public:
    void put(std::string text);                          // any thread; replaces a text not yet taken
    std::string take();                                  // the waiting text, leaving the slot empty

   private:
    std::mutex m_mutex;
    std::string m_text;
  };

  core::Multicast<const std::string&> Complete;          // each decoded text, on the main thread
  std::shared_ptr<engine::DeviceCamera> mWebCamTexture;  // the running camera, or none
  bool Decoding = false;
  std::shared_ptr<ResultSlot> Result = std::make_shared<ResultSlot>();
  int Count = 0;                                         // frames since the last stop

  /// Starts the first camera and turns decoding on; none (decoding stays off) without a camera.
  std::shared_ptr<engine::DeviceCamera> StartScan();
  void Stop();                                           // camera stopped and forgotten, decoding off, Count 0

 protected:
  void onAwake() override;
  void onUpdate() override;

 private:
  void StartDecode();                                    // copies the pixels and decodes them on a worker
};
