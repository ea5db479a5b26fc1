#pragma once
// The base of every object of a courseware scene: an element made from one
// element item of the document. Elements are owned by the timeline that
// made them; behaviours keep plain pointers to them, valid while the
// timeline lives. Asynchronous loads hold a core::WeakRef to the element.
//
// The item constructor reads the four common keys ("id", "url", "name",
// "icon"); each class's item constructor then reads its own keys.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Object.h"

enum class ElementState : std::int32_t { NotLoaded = 0, Sleep = 1, Loaded = 2, LoadFailed = 3, Loading = 4, Unloading = 5 };

enum class ElementType : std::int32_t {
  MainCamera = 1,
  Scene = 2,
  Props = 3,
  Npc = 7,
  Humanoid = 8,
  Animal = 9,
  Skybox = 10,
  Weather = 11,
  FireLight = 12,
  Fireworks = 13,
  Text = 19,
  Image = 20,
  Video = 21,
  Audio = 24,
  SimpleCamera = 51,
  FollowCamera = 52,
  TrackCamera = 53,
};

/// The member name of an ElementType code ("Npc"), or the number as text when the code has none.
std::string ElementTypeText(int code);

class CoursewareElement : public core::Object {
 public:
  using CompleteCallback = std::function<void(CoursewareElement&)>;
  using ProgressCallback = std::function<void(float progress, float speed)>;

  explicit CoursewareElement(std::string id);
  explicit CoursewareElement(const nlohmann::json& item);
  ~CoursewareElement() override = default;

  virtual int GetElementType() const = 0;
  /// Loading, then Loaded or LoadFailed; onComplete exactly once in both cases.
  virtual void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) = 0;
  /// Releases what was built; NotLoaded; onComplete only when async.
  virtual void Unload(bool async, CompleteCallback onComplete) = 0;
  virtual void SetActive(bool active) = 0;

  const std::string& GetUrl() const { return url; }
  void SetUrl(std::string value) { url = std::move(value); }
  ElementState GetState() const { return state; }
  void SetState(ElementState value) { state = value; }
  const std::string& GetName() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& GetIcon() const { return icon; }
  void SetIcon(std::string value) { icon = std::move(value); }
  bool IsLoadFailed() const { return state == ElementState::LoadFailed; }

  /// A new element of the class of `type` read from `item`, or null for a code without a class.
  static std::unique_ptr<CoursewareElement> Create(int type, const nlohmann::json& item);

  std::string id;
  std::string url;
  ElementState state = ElementState::NotLoaded;
  std::string name;
  std::string icon;
  CompleteCallback onComplete;   // the running Load's, for the asset's asynchronous arrival
};

/// Elements as keys of hashed sets and maps: equal by id text.
struct ElementIdComparer {
  bool Equals(const CoursewareElement* a, const CoursewareElement* b) const;
  std::size_t GetHashCode(const CoursewareElement* element) const;
  bool operator()(const CoursewareElement* a, const CoursewareElement* b) const { return Equals(a, b); }
  std::size_t operator()(const CoursewareElement* element) const { return GetHashCode(element); }
};
