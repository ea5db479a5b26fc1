#pragma once
// A sweep over the course for the content team: loads courseware documents
// one after another with every asset of their elements and logs which ones
// load completely ("{0} LoadSuccessed") and which do not ("{0} LoadFailed").
// A document that cannot be downloaded, is empty or cannot be read is
// logged as failed and the sweep goes on with the next one, since such a
// document never raises the element events the sweep otherwise waits for.
// Lives on a scene object of a developer scene; the start values are set
// before the scene starts.

#include <memory>
#include <string>
#include <vector>

#include "framework/events/ObjectArray.h"
#include "platform/engine/Component.h"

class CoursewareTimeline;

class CheckCourseware : public engine::Component {
 public:
  CheckCourseware();
  ~CheckCourseware() override;

  std::vector<std::string> coursewareNames;          // the documents still to check, the current one first
  std::unique_ptr<CoursewareTimeline> courseware;    // the courseware being checked, or none
  int startGrade = 1;
  int startSemester = 1;
  int startUnit = 1;
  std::string singleCoursewareName;                  // when set, only this document is checked

  /// The names "g{grade}_v{term}_u{unit}_1" of the sweep from the start values, in order.
  static std::vector<std::string> MakeNames(int startGrade, int startSemester, int startUnit);

 protected:
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  void LoadCourseware();                             // the first name
  void OnDocumentText(const std::string& name, const std::string& text);
  void OnLoadAllCompleted(const ObjectArray& args);
  void OnUnloadAllCompleted(const ObjectArray& args);
  void NextCourseware();                             // drops the first name, loads the next or ends
  void Retire();                                     // courseware is freed next frame, outside its own events

  std::vector<std::unique_ptr<CoursewareTimeline>> m_retired;
  bool m_listening = false;
};
