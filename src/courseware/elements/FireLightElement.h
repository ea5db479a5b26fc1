#pragma once
// A fire light of a courseware scene (ElementType 12): an effect object
// loaded from the package of `url`, drawn on the default layer.

#include <string>

#include <nlohmann/json.hpp>

#include "courseware/elements/ObjectElement.h"

class FireLightElement : public ObjectElement {
 public:
  explicit FireLightElement(std::string id);
  explicit FireLightElement(const nlohmann::json& item);   // "position", "rotation", "canEdit"

  int GetElementType() const override { return static_cast<int>(ElementType::FireLight); }
  /// The package procedure with the effects flag, without box or layers.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  std::string LayerName() const override { return "Default"; }
  /// CanEdit off; then the object leaves its parent for the top level of
  /// the scene and the former parent is destroyed.
  void DisableEdit() override;
};
