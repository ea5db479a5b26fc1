/*
 * Keeps records in a map for lookup and their Ids in a vector for order; add, remove and clear
 * change both together.
 */
#include "framework/data/DicProvide.h"

#include <algorithm>

void DicProvide::add(const std::shared_ptr<IData>& _vo) {
  if (!_vo || m_data.count(_vo->Id)) return;
  // Copied: a handler may change the record's Id, the key stays the one stored.
  const std::string id = _vo->Id;
  m_data.emplace(id, _vo);
  m_keys.push_back(id);
  // Raised once the record is stored, so a handler can already find it by its Id.
  onAdd.invoke(_vo);
}

void DicProvide::remove(const std::string& _id) {
  auto it = m_data.find(_id);
  if (it == m_data.end()) return;
  // Copied before the erase, since _id may refer to a string that the erase destroys.
  const std::vector<std::string> removed{_id};
  m_data.erase(it);
  m_keys.erase(std::find(m_keys.begin(), m_keys.end(), removed.front()));
  onRemove.invoke(removed);
}

void DicProvide::update(const std::shared_ptr<IData>& _vo) {
  if (!_vo) return;
  auto it = m_data.find(_vo->Id);
  if (it != m_data.end()) it->second = _vo;
}

std::shared_ptr<IData> DicProvide::getData(const std::string& _id) const {
  auto it = m_data.find(_id);
  return it == m_data.end() ? nullptr : it->second;
}

std::vector<std::string> DicProvide::getKeys() const { return m_keys; }

void DicProvide::refresh() { onRefresh.invoke(); }

void DicProvide::clear(bool isClearView) {
  // Reported before emptying, so handlers can still read the records.
  if (isClearView && !onRemove.empty()) onRemove.invoke(getKeys());
  m_data.clear();
  m_keys.clear();
}

int DicProvide::length() const { return static_cast<int>(m_data.size()); }
