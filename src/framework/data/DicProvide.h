#pragma once
// A keyed store of records (IData by their Id) that tells the binders of
// its views when records come and go, so a list of on-screen items follows
// the data. Keys keep the order in which they were added. The notifications
// are multicast: each binder adds its own handlers (see core::Multicast).
// update() and clear(false) change records without telling anyone; a binder
// catches up on the next refresh().

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/data/IData.h"
#include "platform/core/Multicast.h"

class DicProvide {
 public:
  DicProvide() = default;
  DicProvide(const DicProvide&) = delete;
  DicProvide& operator=(const DicProvide&) = delete;

  core::Multicast<const std::shared_ptr<IData>&> onAdd;         // a record was stored
  core::Multicast<const std::vector<std::string>&> onRemove;    // these Ids were taken out
  core::Multicast<> onRefresh;                                  // records changed: views catch up

  void add(const std::shared_ptr<IData>& _vo);                  // stores and reports it; nothing when its Id is held
  void remove(const std::string& _id);                          // takes it out and reports {_id}; nothing when not held
  void update(const std::shared_ptr<IData>& _vo);               // replaces the record of its Id when held; silent
  std::shared_ptr<IData> getData(const std::string& _id) const; // the record, or null
  std::vector<std::string> getKeys() const;                     // every Id, in order of addition
  void refresh();                                               // raises onRefresh
  void clear(bool isClearView);                                 // empties the store; with true reports every Id first
  int length() const;                                           // how many records are held

 private:
  std::unordered_map<std::string, std::shared_ptr<IData>> m_data;
  std::vector<std::string> m_keys;   // the Ids of m_data in order of addition
};
