/*
 * Keeps a table of slots whose generation is checked on lookup, so the id of a removed object
 * stops resolving even after its slot is reused. Freed slots are taken from m_free before the
 * table grows.
 */
#include "platform/core/Object.h"

namespace core {

ObjectRegistry& ObjectRegistry::instance() {
  static ObjectRegistry registry;
  return registry;
}

ObjectId ObjectRegistry::add(Object* object) {
  std::uint32_t slot;
  if (!m_free.empty()) {
    slot = m_free.back();
    m_free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(m_slots.size());
    m_slots.push_back(Slot{});
  }
  m_slots[slot].object = object;
  ++m_live;
  return ObjectId{slot, m_slots[slot].generation};
}

void ObjectRegistry::remove(ObjectId id) {
  if (id.slot >= m_slots.size()) return;
  Slot& s = m_slots[id.slot];
  // The generation test makes a second remove with the same id do nothing, so a slot cannot enter
  // m_free twice.
  if (s.generation != id.generation || !s.object) return;
  s.object = nullptr;
  // Generation 0 is reserved for the null id.
  if (++s.generation == 0) s.generation = 1;
  m_free.push_back(id.slot);
  --m_live;
}

Object* ObjectRegistry::find(ObjectId id) const {
  if (id.isNull() || id.slot >= m_slots.size()) return nullptr;
  const Slot& s = m_slots[id.slot];
  return s.generation == id.generation ? s.object : nullptr;
}

std::size_t ObjectRegistry::liveCount() const { return m_live; }

}  // namespace core
