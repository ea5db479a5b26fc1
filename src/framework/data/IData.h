#pragma once
// A record of a keyed store (DicProvide): what a store keeps and what a
// bound view (IComponet) is given. The Id is the record's key; records are
// shared (std::shared_ptr<IData>) between the store and the views.

#include <string>

class IData {
 public:
  virtual ~IData() = default;

  std::string Id;   // the record's key in its store
};
