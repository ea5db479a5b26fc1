#pragma once
// One item of a UI package as described in its JSON file: what the loader
// builds an object from, and what ConstructFromXML receives.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/gui/UIObject.h"

namespace gui {

class UIPackage;

struct ItemDescription {
  const UIPackage* package = nullptr;
  std::string id;
  std::string name;
  ObjectKind kind = ObjectKind::Component;
  nlohmann::json json;                 // the item's description as written

  std::string url() const;             // "ui://" + package id + item id
};

}  // namespace gui
