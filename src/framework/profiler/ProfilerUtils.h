#pragma once
// ProfilerUtils: records five seconds of the engine profiler's samples to a
// log file in the persistent data folder, for a developer to pull off the
// device. BeginRecord() starts one recording on the "#Profiler#" object,
// which survives scene loads; the recording shows its countdown as a large
// label and removes itself ten seconds after the file is closed.

#include <string>

#include "framework/profiler/DevGui.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

class ProfilerUtils {
 public:
  /// The recording component: starts at once, counts down, writes, goes away.
  class InternalBehaviour : public engine::Component, public DevGuiScreen {
   public:
    std::string m_DebugInfo;   // the text the GUI pass shows

    /// The log file of this recording (set when it starts).
    const std::string& logPath() const { return m_logPath; }
    /// Draws "<size=50>{0}</size>" with m_DebugInfo at the top-left corner.
    void onGUI(DevGui& gui) override;

   protected:
    void onStart() override;
    void onDestroy() override;   // a recording cut short still closes its file

   private:
    engine::Routine record();
    std::string m_logPath;
    bool m_writing = false;
  };

  /// Starts a recording unless one is running.
  static void BeginRecord();
  /// The "#Profiler#" object (made on first use).
  static engine::SceneObject& holder();
  /// The log file name of a recording started at `stamp` (12-hour hours, no AM/PM).
  static std::string logFileFor(const std::string& persistentDataPath, const std::string& stamp);

  static constexpr const char* kObjectName = "#Profiler#";
};
