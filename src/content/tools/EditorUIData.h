#pragma once
// The map-layout tool of the content team: turns the course-map template
// "unit_城市1" of package "Maps" into one layout record per map scene (the
// template's size, the id and position of every numbered stop, the names
// of the numbered backgrounds) and writes each as "{scene}.txt" JSON into
// the persistent data folder. Every scene name receives the layout of the
// same template. Lives on a scene object of a developer scene; its one
// screen is the immediate-mode button "保存" at the top left.

#include <string>
#include <vector>

#include "content/MapData.h"
#include "framework/profiler/DevGui.h"
#include "platform/engine/Component.h"

namespace gui {
class UIComponent;
}

class EditorUIData : public engine::Component {
 public:
  static constexpr const char* TemplatePackage = "Maps";
  static constexpr const char* TemplateItem = "unit_城市1";

  std::vector<std::string> scene{"pinery", "desert", "city", "farm", "crystal", "snow", "rainforest", "marsh", "bamboo"};

  /// The layout of a template: its size, its "sing{i}" stops and "bg{i}" backgrounds for i below its child count.
  static MapData GetMapData(const gui::UIComponent& com, const std::string& mapName);
  /// What the button does: writes the layout file of every scene name, in order.
  void Save();
  /// The GUI pass: the button "保存" at (0, 0), 200 x 200.
  void onGUI(DevGui& gui);

 protected:
  void onStart() override;
};
