#pragma once
// Object identity shared by scene objects, components and UI objects.
//
// Every Object takes a slot in the registry for its lifetime; its id is the
// slot plus a generation that changes when the slot is reused. A WeakRef
// stores only the id, so it reads empty once the object is gone and never
// dangles. Main thread only.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace core {

struct ObjectId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

  bool isNull() const { return generation == 0; }
  bool operator==(const ObjectId&) const = default;
};

class Object;

class ObjectRegistry {
 public:
  static ObjectRegistry& instance();

  ObjectId add(Object* object);          // takes a free slot
  void remove(ObjectId id);              // frees the slot; the id never resolves again
  Object* find(ObjectId id) const;       // the live object, or nullptr
  std::size_t liveCount() const;         // objects currently registered

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> m_slots{Slot{}};     // slot 0 is never used, so {0,0} is null
  std::vector<std::uint32_t> m_free;
  std::size_t m_live = 0;
};

class Object {
 public:
  Object() : m_id(ObjectRegistry::instance().add(this)) {}
  virtual ~Object() { ObjectRegistry::instance().remove(m_id); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return m_id; }

 private:
  ObjectId m_id;
};

/// A non-owning reference by id: get() is nullptr once the object is gone.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(const T* object) : m_id(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}

  template <class U>
    requires std::is_convertible_v<U*, T*>
  WeakRef(const WeakRef<U>& other) : m_id(other.id()) {}

  T* get() const {
    Object* o = ObjectRegistry::instance().find(m_id);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool expired() const { return get() == nullptr; }
  bool isSet() const { return !m_id.isNull(); }     // was given an object, alive or not
  void reset() { m_id = {}; }
  ObjectId id() const { return m_id; }

  bool operator==(const WeakRef& other) const { return m_id == other.m_id; }

 private:
  ObjectId m_id;
};

}  // namespace core
