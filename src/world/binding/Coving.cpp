/*
 * Keeps a map of views in step with a keyed store. The constructor subscribes three handlers,
 * through which the store drives onAdd, onRefresh and onRemove; onRefresh itself goes through
 * onAdd for missing views and onRemove for stale ones. Teardown unsubscribes first, then sends
 * every remaining Id through onRemove.
 */
#include "world/binding/Coving.h"

#include <stdexcept>

#include "platform/core/Log.h"

Coving::Coving(Factory _type, std::shared_ptr<DicProvide> _dataProvide)
    : dataProvide(std::move(_dataProvide)), type(std::move(_type)), m_self(std::make_shared<Coving*>(this)) {
  std::weak_ptr<Coving*> self = m_self;
  m_refreshHandler = core::Handler<>([self] {
    if (auto binding = self.lock()) (*binding)->onRefresh();
  });
  m_addHandler = core::Handler<const std::shared_ptr<IData>&>([self](const std::shared_ptr<IData>& vo) {
    if (auto binding = self.lock()) (*binding)->onAdd(vo);
  });
  m_removeHandler = core::Handler<const std::vector<std::string>&>([self](const std::vector<std::string>& keys) {
    if (auto binding = self.lock()) (*binding)->onRemove(keys);
  });
  if (!dataProvide) return;
  dataProvide->onRefresh.add(m_refreshHandler);
  dataProvide->onAdd.add(m_addHandler);
  dataProvide->onRemove.add(m_removeHandler);
}

Coving::~Coving() {
  if (m_destroyed) return;
  try {
    destroy();
  } catch (const std::exception& e) {
    core::Log::error(std::string("[Coving] ") + e.what());
  }
}

void Coving::onAdd(const std::shared_ptr<IData>& _vo) {
  if (!_vo) return;
  const std::string id = _vo->Id;
  // Keeps the first record: a later one for the same Id does not replace it until onRemove erases
  // the entry.
  tempData.try_emplace(id, _vo);
  auto it = views.find(id);
  if (it != views.end()) {
    if (it->second.alive()) return;
    views.erase(it);   // freed by someone else: made anew below
  }
  IComponet* made = type ? type() : nullptr;
  if (!made) {
    core::Log::error("[Coving] no view was made for \"" + id + "\"");
    return;
  }
  View entry{made, false, {}};
  // Only a core::Object can be watched for being freed elsewhere; any other view counts as alive
  // until onRemove takes it out.
  if (auto* object = dynamic_cast<core::Object*>(made)) {
    entry.guarded = true;
    entry.guard = object;
  }
  // Entered before setData, so a setData that reaches the binding again finds this view instead of
  // making a second.
  views[id] = entry;
  made->setData(_vo);
}

// With views for A and B and a store now holding B and C, B gets its record again, C gets a new
// view and A's is destroyed.
void Coving::onRefresh() {
  if (!dataProvide) return;
  for (const std::string& id : dataProvide->getKeys()) {
    std::shared_ptr<IData> record = dataProvide->getData(id);
    if (!record) continue;   // taken out by an earlier view's setData
    auto it = views.find(id);
    if (it != views.end() && it->second.alive())
      it->second.view->setData(record);
    else
      onAdd(record);
  }
  // Ids are copied first because onRemove erases from views, which would invalidate the iterator
  // of a loop over the map.
  std::vector<std::string> shown;
  for (const auto& [id, entry] : views) shown.push_back(id);
  for (const std::string& id : shown)
    if (!dataProvide->getData(id)) onRemove({id});
}

void Coving::onRemove(const std::vector<std::string>& _keys) {
  for (const std::string& id : _keys) {
    auto it = views.find(id);
    // Ids ahead of the unknown one are already removed when this throws; those after it are left
    // alone.
    if (it == views.end()) throw std::runtime_error("[Coving] no view for the Id \"" + id + "\"");
    // A copy, since erase destroys the entry that the iterator refers to.
    const View entry = it->second;
    views.erase(it);
    tempData.erase(id);
    // Out of the map first: a view's destroy() may reach the binding again.
    if (entry.alive()) entry.view->destroy();
  }
}

void Coving::destroy() {
  // Set before anything can throw, so the destructor does not start a second teardown.
  m_destroyed = true;
  if (dataProvide) {
    dataProvide->onRefresh.removeAll(m_refreshHandler);
    dataProvide->onAdd.removeAll(m_addHandler);
    dataProvide->onRemove.removeAll(m_removeHandler);
  }
  std::vector<std::string> all;
  for (const auto& [id, entry] : views) all.push_back(id);
  onRemove(all);
}

IComponet* Coving::view(const std::string& id) const {
  auto it = views.find(id);
  return it != views.end() && it->second.alive() ? it->second.view : nullptr;
}
