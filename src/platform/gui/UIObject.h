#pragma once
// Base of every UI object: geometry, appearance flags, user data, a parent
// link and the UI events. Objects are owned by the UI runtime (see
// UIRuntime.h); code holds plain pointers as borrows within a frame and
// core::WeakRef<T> beyond it. dispose() takes an object (and, for a
// component, its children) out of the tree at once and frees it at the end
// of the frame; every operation on a disposed object is a safe no-op.

#include <any>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/Rect.h"

namespace gui {

class UIComponent;
class UIPackage;

enum class ObjectKind {
  Component, Button, Text, RichText, TextInput, Image, Loader, List, Group, Graph, MovieClip, ProgressBar, ScrollBar
};

const char* kindName(ObjectKind kind);   // "component", "button", ... as in package descriptions

/// What a child keeps, on one axis, when its parent's size changes, so that
/// one layout serves a tall and a wide parent alike.
enum class Follow : std::uint8_t {
  Start,    // its distance from the left (top) edge: it stays where it is
  Center,   // its offset from the parent's middle: it moves by half the change
  End,      // its distance from the right (bottom) edge: it moves by the whole change
  Size,     // both distances: its width (height) changes by the same difference
};

/// A child's relation to its parent, per axis (package key "relation").
struct Relation {
  Follow x = Follow::Start, y = Follow::Start;
  bool operator==(const Relation&) const = default;
};

/// One or two words, at most one per axis: "left", "center", "right" or
/// "width" across, "top", "middle", "bottom" or "height" down, or "size"
/// for both sizes ("center middle", "right", "width bottom"). Axes not named
/// keep `relation`'s; false (and nothing changed) for any other text.
bool parseRelation(const std::string& text, Relation& relation);

class UIObject : public core::Object {
 public:
  explicit UIObject(ObjectKind kind) : m_kind(kind) {}
  ~UIObject() override = default;

  ObjectKind kind() const { return m_kind; }
  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  const std::string& resourceURL() const { return m_resourceURL; }   // "ui://" + package id + item id, or empty
  const UIPackage* package() const { return m_package; }

  float x() const { return m_x; }
  float y() const { return m_y; }
  void setXY(float x, float y);
  float width() const { return m_width; }
  float height() const { return m_height; }
  virtual void setSize(float width, float height);
  void makeFullScreen();                               // the root's size
  /// How it follows its parent's size changes (applied by the parent's
  /// setSize, also through makeFullScreen or a turning root): positions move
  /// by the change or half of it, sizes change by it, never below 0 (what a
  /// shrink could not take is taken back from the next growth), and the box's
  /// top-left corner stays put on an axis whose size follows. Only changes
  /// are applied, so a place code gives the child moves along with it.
  const Relation& relation() const { return m_relation; }
  void setRelation(Relation relation);
  /// Width and height follow the parent's (an outline that keeps framing it):
  /// the relation Size on both axes, or none.
  bool stretchesWithParent() const { return m_relation == Relation{Follow::Size, Follow::Size}; }
  void setStretchWithParent(bool on) { setRelation(on ? Relation{Follow::Size, Follow::Size} : Relation{}); }
  float scaleX() const { return m_scaleX; }
  float scaleY() const { return m_scaleY; }
  void setScale(float sx, float sy);
  float rotation() const { return m_rotation; }
  void setRotation(float degrees);
  glm::vec2 pivot() const { return m_pivot; }
  bool pivotAsAnchor() const { return m_pivotAsAnchor; }
  void setPivot(float px, float py, bool asAnchor = false);
  float alpha() const { return m_alpha; }
  void setAlpha(float alpha);
  bool visible() const { return m_visible; }
  void setVisible(bool visible);
  bool touchable() const { return m_touchable; }
  void setTouchable(bool touchable);
  bool grayed() const { return m_grayed; }
  virtual void setGrayed(bool grayed);
  const std::any& data() const { return m_data; }
  void setData(std::any data);
  /// Order among siblings for drawing and hit tests: higher draws above and
  /// is hit first; equal orders keep child order. The child list is unchanged.
  int sortingOrder() const { return m_sortingOrder; }
  void setSortingOrder(int order);
  /// Dragging: a draggable object takes the touches that begin on it (its
  /// list does not scroll) and follows the finger; its position stays inside
  /// the drag bounds, given in its parent's local space: x within
  /// [bounds.x, bounds.x + bounds.width - width], y likewise (a box narrower
  /// than the object pins it at bounds.x). No bounds: it follows anywhere.
  bool draggable() const { return m_draggable; }
  void setDraggable(bool draggable) { m_draggable = draggable; }
  const std::optional<Rect>& dragBounds() const { return m_dragBounds; }
  void setDragBounds(std::optional<Rect> bounds) { m_dragBounds = bounds; }
  /// Where a drag would put the object asked to stand at (x, y): the point kept in the drag bounds.
  glm::vec2 keptInDragBounds(glm::vec2 at) const;

  // Geometry. Local space has the box's top-left at (0, 0), y down. The
  // pivot point (pivot x size) is where scale and rotation (degrees,
  // clockwise on screen) turn about; it lies at xy when the pivot is the
  // anchor, else at xy + pivot x size. A parent's scroll position moves its
  // children by -scroll. An object scaled to zero on an axis maps stage
  // points to NaN local points, which no box contains.
  glm::vec2 localToGlobal(glm::vec2 local) const;      // stage point of a point in this object
  glm::vec2 globalToLocal(glm::vec2 global) const;     // the exact inverse of localToGlobal
  glm::vec2 localToParent(glm::vec2 local) const;      // into the parent's local space (scroll included)
  glm::vec2 parentToLocal(glm::vec2 inParent) const;   // the exact inverse of localToParent
  /// localToParent as a 2D affine matrix on column vectors (x, y, 1): what a renderer draws the box with.
  glm::mat3 localToParentTransform() const;
  glm::mat3 localToGlobalTransform() const;            // the product of localToParentTransform up to the root
  bool containsLocal(glm::vec2 local) const;           // inside its width x height
  /// The axis-aligned bounds, in `target`'s local space (null: the stage),
  /// of `rect` given in this object's local space.
  Rect transformRect(const Rect& rect, const UIObject* target) const;
  /// Moves the object so that its box sits in the middle of its parent (of
  /// the root when it has none). With `restraint` it also takes the relation
  /// Center on both axes, so it stays in the middle when the parent resizes.
  void center(bool restraint = false);

  /// Painting mode: while any requestor holds it, the renderer also keeps
  /// the object drawn alone in a texture of its own (gui::FrameReader::readPainted).
  /// Each requestor is one bit flag; entering twice with one flag counts once.
  void enterPaintingMode(int requestorFlag, float margin = 0);
  void leavePaintingMode(int requestorFlag);
  bool paintingMode() const { return m_paintingFlags != 0; }
  float paintingMargin() const { return m_paintingMargin; }   // extra pixels around the box asked for

  UIComponent* parent() const { return m_parent; }
  void removeFromParent();
  bool onStage() const;                                // connected to the root
  bool isDisposed() const { return m_disposed; }
  virtual void dispose();

  EventListener& onClick() { return m_onClick; }
  EventListener& onTouchBegin() { return m_onTouchBegin; }
  EventListener& onTouchMove() { return m_onTouchMove; }
  EventListener& onTouchEnd() { return m_onTouchEnd; }
  EventListener& onAddedToStage() { return m_onAddedToStage; }
  EventListener& onRemovedFromStage() { return m_onRemovedFromStage; }

  /// Keeps `thing` alive as long as this object: it is freed with it, at
  /// the end of the frame in which the object is disposed.
  template <class T>
  T& own(std::unique_ptr<T> thing) {
    T& ref = *thing;
    m_owned.push_back(std::shared_ptr<void>(std::move(thing)));
    return ref;
  }

  /// Raises a click as a tap would (buttons first change their state).
  virtual void dispatchClick();
  void dispatch(EventListener& listener);              // raises listener with this object as sender

 protected:
  virtual void onDisposed() {}                         // the subclass part of dispose

 private:
  friend class UIComponent;
  friend class UIPackage;
  friend class UIRuntime;

  void raiseStageEvent(bool added);                    // this object and, for components, its subtree
  glm::vec2 pivotInParent() const;                     // where the pivot point lies in the parent's local space
  void followParent(glm::vec2 change);                 // applies the relation to a change of the parent's size

  ObjectKind m_kind;
  std::string m_name;
  std::string m_resourceURL;
  const UIPackage* m_package = nullptr;
  float m_x = 0, m_y = 0, m_width = 0, m_height = 0;
  float m_scaleX = 1, m_scaleY = 1, m_rotation = 0, m_alpha = 1;
  glm::vec2 m_pivot{0.0f};
  bool m_pivotAsAnchor = false;
  bool m_visible = true, m_touchable = true, m_grayed = false;
  bool m_disposed = false;
  bool m_draggable = false;
  std::optional<Rect> m_dragBounds;
  Relation m_relation;
  int m_sortingOrder = 0;
  glm::vec2 m_stretchOwed{0.0f};                       // a parent's shrink not taken because sizes stay >= 0
  int m_paintingFlags = 0;
  float m_paintingMargin = 0;
  std::any m_data;
  UIComponent* m_parent = nullptr;
  std::vector<std::shared_ptr<void>> m_owned;
  EventListener m_onClick, m_onTouchBegin, m_onTouchMove, m_onTouchEnd, m_onAddedToStage, m_onRemovedFromStage;
};

}  // namespace gui
