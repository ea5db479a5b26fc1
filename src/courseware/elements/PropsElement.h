#pragma once
// A prop of a courseware scene (ElementType 3): an object loaded from the
// package of `url`, its box taken once after loading, and each part of it
// on the layer named like its tag. Parts tagged "Screen" carry the video
// screen component, so that the screen media behaviours can play on them.

#include <string>

#include <nlohmann/json.hpp>

#include "courseware/elements/ObjectElement.h"

class PropsElement : public ObjectElement {
 public:
  explicit PropsElement(std::string id);
  explicit PropsElement(const nlohmann::json& item);   // "position", "rotation", "canEdit"

  int GetElementType() const override { return static_cast<int>(ElementType::Props); }
  /// The package procedure with the props flag, with the box and the layers.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  std::string LayerName() const override { return "Props"; }
  /// By tag, the object and every descendant depth first: "Untagged" on
  /// "Default", any other tag on the layer of that name; "Screen" parts
  /// also get a Video component when they have none.
  void RestoreLayer() override;
};
