#pragma once
// A developer tool that plays one courseware document frame by frame (a
// frame every 0.1 s, as the game modes play it) and saves screenshots of
// chosen frames: with `page` sub-folders, a frame goes to sub-folder
// (frame mod page) + 1 when that number is at most `enablePage`. Lives on
// an object of a tool scene and runs from its first frame; the pictures go
// to "{root}/{singleCoursewareName}", which is emptied first, so the name
// must be one plain file name.

#include <functional>
#include <memory>
#include <string>

#include "framework/events/ObjectArray.h"
#include "framework/timers/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class CoursewareTimeline;

class SnapshotCourseware : public engine::Component {
 public:
  SnapshotCourseware();
  ~SnapshotCourseware() override;

  std::unique_ptr<CoursewareTimeline> courseware;
  std::string singleCoursewareName;   // the document, set in the scene
  std::string dir;                    // output folder, set once the document has loaded
  int page = 3;                       // sub-folders, one per remainder of the frame number
  int enablePage = 1;                 // how many of them receive pictures
  Timer::Ptr timer;
  /// Told the path of every picture written (a progress display, a test).
  std::function<void(const std::string& path)> onPictureWritten;

  /// Whether the run has ended: the last frame played, or the document failed or was refused.
  bool done() const { return m_done; }

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void Load();
  void OnDocumentText(const std::string& text);
  void OnLoadAllElementsComplete(const ObjectArray& args);
  bool MakeFolders();   // false (logged) when the name or the page count is refused
  void TimerStart();
  void UpdateTimer();
  void TimerStop();
  static engine::Routine CaptureAtEndOfFrame(std::string folder, std::string fileName,
                                             std::function<void(const std::string&)> written);

  bool m_listening = false;
  bool m_done = false;
};
