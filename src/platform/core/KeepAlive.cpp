/*
 * Keeps shared objects in a map under rising ids; the map is created by the first hold and deleted
 * at a static reset, after which release() and count() treat it as empty.
 */
#include "platform/core/KeepAlive.h"

#include <map>

#include "platform/core/Statics.h"

namespace core {
namespace {

struct Held {
  std::map<KeepAlive::Id, std::shared_ptr<void>> objects;
  KeepAlive::Id next = 1;
};

Held* g_held = nullptr;

Held& held() {
  if (!g_held) {
    g_held = new Held();
    Statics::onReset([] {
      // Freed outside the map: an object's destructor may hold or release.
      Held* dropped = g_held;
      g_held = nullptr;
      delete dropped;
    });
  }
  return *g_held;
}

}  // namespace

KeepAlive::Id KeepAlive::hold(std::shared_ptr<void> object) {
  Held& h = held();
  Id id = h.next++;
  h.objects.emplace(id, std::move(object));
  return id;
}

void KeepAlive::release(Id id) {
  if (!g_held) return;
  auto it = g_held->objects.find(id);
  if (it == g_held->objects.end()) return;
  // Keeps the reference until the function returns, so an object destroyed here may call hold() or
  // release() when its entry is already gone.
  std::shared_ptr<void> last = std::move(it->second);
  g_held->objects.erase(it);
}

std::size_t KeepAlive::count() { return g_held ? g_held->objects.size() : 0; }

}  // namespace core
