#pragma once
// A task of the serial queue that saves the whole screen, as drawn at the
// end of the frame, to "{persistent data}/{m_Uri}/{m_Name}.png" (RGB, the
// folder made when missing). It ends once the capture has been tried,
// whether or not a file could be written.

#include <string>

#include "framework/tasks/TaskBase.h"

class CaptureScreen : public TaskBase {
 public:
  CaptureScreen(std::string uri, std::string name) : m_Uri(std::move(uri)), m_Name(std::move(name)) {}
  void run() override;   // starts the capture on RoutineProvide; ends with it

  std::string m_Uri;    // folder below the persistent data folder
  std::string m_Name;   // file name without ".png"
};
