#pragma once
// Renderers: what would draw an object. A renderer keeps a box in the
// object's local space and its materials; bounds() is that box carried
// into world space by the object's world matrix (the axis-aligned box
// that encloses the eight transformed corners). A line renderer also
// keeps the points of its line; its point count may change at run time.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  /// The local box carried into world space.
  Bounds bounds() const;
  /// The box in the object's own space (centre and size); a mesh renderer
  /// whose object has a mesh filter holding a mesh uses that mesh's box.
  virtual Bounds localBounds() const { return m_localBounds; }
  void setLocalBounds(const Bounds& local) { m_localBounds = local; }

  /// The materials, in slot order; a slot may hold null (a missing material).
  std::vector<std::shared_ptr<Material>>& materials() { return m_materials; }
  const std::vector<std::shared_ptr<Material>>& materials() const { return m_materials; }
  /// This renderer's own material in slot 0: the first call puts a copy of
  /// the material there (a default one when the slot is empty or null), later
  /// calls return that copy while the slot still holds it. Whoever else holds
  /// the original keeps it unchanged.
  std::shared_ptr<Material> material();

  /// Where the renderer sorts among others drawn in the same pass: its
  /// sorting layer (by name, or by identifier as scenes store it) and its
  /// order inside that layer (higher draws later, over the lower).
  const std::string& sortingLayerName() const { return m_sortingLayerName; }
  void setSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
  int sortingLayerID() const { return m_sortingLayerID; }
  void setSortingLayerID(int id) { m_sortingLayerID = id; }
  int sortingOrder() const { return m_sortingOrder; }
  void setSortingOrder(int order) { m_sortingOrder = order; }

  /// Enabled, its object active in the hierarchy, and its box inside the
  /// view of an active, enabled camera whose culling mask holds its layer.
  bool isVisible() const;

  /// A copy with the same box and the same material objects.
  std::unique_ptr<Component> clone() const override;

 protected:
  void copyRendererTo(Renderer& to) const;

 private:
  Bounds m_localBounds;
  std::vector<std::shared_ptr<Material>> m_materials;
  std::weak_ptr<Material> m_ownMaterial;   // the copy material() made; a clone makes its own
  std::string m_sortingLayerName = "Default";
  int m_sortingLayerID = 0;
  int m_sortingOrder = 0;
};

/// The renderer of a mesh: the kind ReaderIsVisible looks at. It shows the
/// mesh of the MeshFilter on its object, when there is one. Without one it
/// shows its box, unless it names a mesh asset: the parts of that asset are
/// child objects with renderers of their own, and this one only gives the
/// whole its box.
class MeshRenderer : public Renderer {
 public:
  /// The mesh asset this renderer was made from ("" when none).
  const std::string& meshName() const { return m_meshName; }
  void setMeshName(std::string name) { m_meshName = std::move(name); }

  /// The filter's mesh box; the set box when the object has no filter or the filter no mesh.
  Bounds localBounds() const override;

  std::unique_ptr<Component> clone() const override;

 private:
  std::string m_meshName;
};

/// The renderer of a line through points given in world space (a beam
/// between two ends): it keeps the points, two at the origin at first.
class LineRenderer : public Renderer {
 public:
  /// The number of points.
  int positionCount() const { return static_cast<int>(m_positions.size()); }
  /// Grows (points kept, new ones at the origin) or shortens the line (the first `count` kept); a negative count is taken as 0.
  void setPositionCount(int count);
  /// Moves point `index`; an index outside the line changes nothing (logged).
  void setPosition(int index, glm::vec3 position);
  /// Point `index`; the origin (logged) for an index outside the line.
  glm::vec3 getPosition(int index) const;

  /// A copy with the same box, materials and points.
  std::unique_ptr<Component> clone() const override;

 private:
  std::vector<glm::vec3> m_positions{glm::vec3(0.0f), glm::vec3(0.0f)};
};

/// Carries a local box into world space through a world matrix.
Bounds transformBounds(const Bounds& local, const glm::mat4& localToWorld);

}  // namespace engine
