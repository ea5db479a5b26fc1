#pragma once
// The scene element: an additively loaded scene of a content package. The
// environment family fills it in; the timeline falls back to it when no
// object element holds a scene object that was hit.

#include "courseware/CoursewareElement.h"
#include "courseware/elements/ObjectElement.h"

class SceneElement : public CoursewareElement, public IChildLookupElement {
 public:
  using CoursewareElement::CoursewareElement;

  int GetElementType() const override { return static_cast<int>(ElementType::Scene); }
};
