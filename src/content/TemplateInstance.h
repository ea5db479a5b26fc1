#pragma once
// Scene objects made from an object template of a content package: a JSON
// tree of nodes becomes one scene object per node, children parented in
// order. A node:
//
//   {"name": "Tree",                        text, required
//    "children": [node, ...],               optional
//    "position": [x, y, z],                 local position, default (0, 0, 0)
//    "rotation": [x, y, z, w],              local rotation, normalised; default identity
//    "scale": [x, y, z],                    local scale, default (1, 1, 1)
//    "tag": "Props",                        default "Untagged"
//    "layer": "Props",                      a layer name (engine/Layers.h), default "Default"
//    "active": true,                        default true
//    "renderer": {"bounds": {"center": [x, y, z], "size": [x, y, z]},
//                 "materials": ["shader name" or null, ...],
//                 "mesh": "mesh asset name"},   a mesh renderer; a named mesh of the same
//                                               package gives the box and becomes child objects;
//                                               a creation without a package names a built-in
//                                               mesh, assets/Meshes/<name>.glb, by a plain name
//                                               (letters, digits, '_', '-')
//    "lineRenderer": {"positions": [[x, y, z], ...],   a line renderer: its points
//                     "materials": [...]},  in world space, default two at the origin
//    "terrain": {"bounds": {"center": [...], "size": [...]}},
//    "animator": {"controller": "name",    a controller asset of the same package
//                 "speed": 1},             playback speed, default 1
//    "collider": {"box": {"center": [x, y, z], "size": [x, y, z]}},   a box collider,
//                                          default centre (0, 0, 0), size (1, 1, 1)
//    "dollyPath": {"waypoints": [[x, y, z], ...],   a dolly path for cameras: at least one
//                                          point, in the node's space
//                  "maxPosition": 2,       optional, not negative; default the
//                                          number of waypoints - 1
//                  "duration": 10,         seconds to ride it, more than 0
//                  "orientation": [x, y, z]},   Euler degrees, default (0, 0, 0)
//    "particles": {"playOnAwake": false},  a particle system
//    "armature": {"frameRate": 24,         a 2D bone animation (engine/Armature.h):
//                 "animations": [{"name": "fly", "duration": 1.0, "playTimes": 0}],
//                 "bones": [...], "slots": [...]}   nothing plays until asked
//    "audio": {"clip": "name",             an audio source; the clip, optional, is an
//              "loop": false,              audio asset of the same package
//              "playOnAwake": false},
//    "panel": {"package": "ViewCom",       a world-space panel (gui::UIPanel) showing
//              "item": "UI_Card"},         the item of a UI package, added before the
//                                          game components; both names required
//                                          ("uiPanel", which the video screen's template
//                                          carries, is read by its manager, not here)
//    "components": [{"type": "Name", ...}]}   game components by registered name
//                                          (RegisterComponent), in order; the other
//                                          keys of each entry are its settings
//
// A scene description (a "scene" asset) is an object whose "roots" list
// holds the scene's root objects as nodes of the same form, in order:
//
//   {"roots": [node, ...]}
//
// The asset's name is the scene's name.
//
// Templates are untrusted content: a node that is not an object, a field of
// the wrong type, a number that is not finite, a rotation of length 0, a
// negative size, an unknown layer name, an animator whose controller cannot
// be found, an audio clip that cannot be found or decoded, a mesh that
// cannot be found or read (or, built in, whose name is no plain name), a
// panel whose package or item cannot be found (logged, with the node's
// name), a component name nobody registered or settings its kind refuses,
// an armature its reader refuses, or nesting deeper than kMaxDepth fails
// the whole creation (nothing is made). Unknown keys of a node are ignored;
// inside "armature" they are refused (engine/Armature.h says why).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/ContentPackage.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class AnimatorController;
}

namespace TemplateInstance {

inline constexpr int kMaxDepth = 32;

/// Finds an animator controller by asset name; null when there is none.
using ControllerLookup = std::function<std::shared_ptr<const engine::AnimatorController>(std::string_view)>;

/// A game component kind that template nodes can name: `check` (optional)
/// says whether an entry's settings are acceptable, `add` puts the
/// component on the object being built (before its children exist).
struct ComponentKind {
  std::function<bool(const nlohmann::json& settings)> check;
  std::function<void(engine::SceneObject& object, const nlohmann::json& settings)> add;
};

/// Makes `name` known to template nodes (replacing an earlier kind of that
/// name) for the rest of this engine run.
void RegisterComponent(const std::string& name, ComponentKind kind);
bool IsComponentRegistered(const std::string& name);

/// The root object of the template asset `name`; null when it is no readable
/// template.
engine::SceneObject* Instantiate(const engine::ContentPackage& package, std::string_view name);

/// The root object built from a template tree already read; null when the
/// tree is malformed (nothing is made then). Without a lookup, a tree with
/// an animator is malformed.
engine::SceneObject* Instantiate(const nlohmann::json& tree);
/// The same, with animator controllers found through `controllers`.
engine::SceneObject* Instantiate(const nlohmann::json& tree, const ControllerLookup& controllers);

/// Builds the root objects of the scene asset `name` of `package`, in order,
/// in the scene that is being built; false (nothing is made) when it is no
/// readable scene description or one of its nodes is malformed.
bool InstantiateScene(const engine::ContentPackage& package, std::string_view name);

}  // namespace TemplateInstance
