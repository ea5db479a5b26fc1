#pragma once
// Scene objects made from an object template of a content package: a JSON
// tree of {"name": ..., "children": [...]} nodes becomes one scene object
// per node, children parented in order. Templates are untrusted content: a
// node without a text name, or nesting deeper than kMaxDepth, fails the
// whole creation (nothing is left behind).

#include <string_view>

#include "platform/engine/ContentPackage.h"
#include "platform/engine/SceneObject.h"

namespace TemplateInstance {

inline constexpr int kMaxDepth = 32;

/// The root object of the template asset `name`; null when it is no readable
/// template.
engine::SceneObject* Instantiate(const engine::ContentPackage& package, std::string_view name);

}  // namespace TemplateInstance
