#pragma once
// CheckConfig: the content check screen of a developer scene. It lists the
// course-map nodes of one grade (picked with the screen's controller c1)
// and plays their sounds one at a time, or all in turn while the toggle
// AutoPlay is on. It reads the grade's map from "map/map{0}.ab", the test
// content's own place, not the app's course-map path. The screen itself
// (the item "ContextTest" of the package "TestUI") is built by the UI
// panel of the same scene object (or, failing that, the scene's first).

#include <memory>
#include <string>

#include "content/MapProfile.h"
#include "framework/sound/SoundTask.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/gui/EventListener.h"
#include "ui/TestUI/UI_ContextTest.h"

namespace engine {
class ContentPackage;
}

class CheckConfig : public engine::Component {
 public:
  /// The grade code of the grade controller's page 0 to 11, or "" for another page.
  static std::string GradeOfPage(int page);

  TestUI::UI_ContextTest* ui() const { return m_ui.get(); }
  const MapProfile* map() const { return m_map.get(); }   // the grade shown, or null
  const std::shared_ptr<SoundTask>& soundTask() const { return m_soundTask; }

 protected:
  void onAwake() override;     // design size, loader extension, the TestUI bindings, the speech hub
  void onStart() override;     // takes the screen and shows the selected grade
  void onDestroy() override;

 private:
  void OnGradeChange();
  void OnMapLoaded(const std::string& path, std::shared_ptr<engine::ContentPackage> package);
  void RenderItem(int index, gui::UIObject& item);
  void OnPlayClick(gui::EventContext& context);
  void OnIseClick(gui::EventContext& context);
  void OnAutoPlayClick(gui::EventContext& context);
  void OnGradeChanged(gui::EventContext&) { OnGradeChange(); }
  /// Plays the node's sound; false when the node has none (the completion step is then the caller's).
  bool Play(int index);
  /// After a node: the next one while AutoPlay is on.
  void PlayComplete();
  const MapNode* node(int index) const;
  bool autoPlay() const;
  void setAutoPlay(bool on);

  core::WeakRef<TestUI::UI_ContextTest> m_ui;
  std::unique_ptr<MapProfile> m_map;
  std::shared_ptr<SoundTask> m_soundTask;
};
