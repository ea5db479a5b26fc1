// A model's nodes as scene objects: one object per node, so that animators
// and the interaction system can move every part on its own.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Model.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"

namespace engine {

namespace {

void addPart(SceneObject& object, const Model& model, const ModelPart& part) {
  object.addComponent<MeshFilter>().setMesh(part.mesh);
  auto& renderer = object.addComponent<MeshRenderer>();
  if (part.material >= 0 && static_cast<std::size_t>(part.material) < model.materials.size()) {
    renderer.materials().push_back(model.materials[static_cast<std::size_t>(part.material)]);
  } else {
    // Each renderer gets its own plain material, so that tinting one part leaves the others alone.
    auto plain = std::make_shared<Material>("Standard");
    plain->shader = Shader::find(plain->shaderName);
    renderer.materials().push_back(std::move(plain));
  }
}

// Parts take the layer of the object they are made under, so that a camera
// drawing that object's layer draws its parts too.
SceneObject& createNode(const Model& model, int index, Transform& parent) {
  const ModelNode& node = model.nodes[static_cast<std::size_t>(index)];
  const int layer = parent.sceneObject().layer();
  SceneObject& object = Engine::current().createObject(node.name);
  object.setLayer(layer);
  Transform& transform = object.transform();
  transform.setParent(&parent, false);
  transform.setLocalPosition(node.position);
  transform.setLocalRotation(node.rotation);
  transform.setLocalScale(node.scale);
  for (std::size_t i = 0; i < node.parts.size(); ++i) {
    const ModelPart& part = model.parts[static_cast<std::size_t>(node.parts[i])];
    if (i == 0) {
      addPart(object, model, part);
      continue;
    }
    // One filter per object: further parts sit on children that follow the node.
    SceneObject& extra = Engine::current().createObject(node.name + "#" + std::to_string(i));
    extra.setLayer(layer);
    extra.transform().setParent(&transform, false);
    addPart(extra, model, part);
  }
  for (int child : node.children) createNode(model, child, transform);
  return object;
}

}  // namespace

std::vector<SceneObject*> instantiateModel(const Model& model, SceneObject& parent) {
  std::vector<SceneObject*> roots;
  for (int root : model.roots) roots.push_back(&createNode(model, root, parent.transform()));
  return roots;
}

}  // namespace engine
