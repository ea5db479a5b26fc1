#pragma once
// One item of a UI package as described in its JSON file: what the loader
// builds an object from, and what ConstructFromXML receives; or a picture
// (a PNG under assets/) that images and loaders name by the item's address.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/gui/UIObject.h"

namespace gui {

class UIPackage;

struct ItemDescription {
  const UIPackage* package = nullptr;
  std::string id;
  std::string name;
  ObjectKind kind = ObjectKind::Component;   // not read for pictures
  nlohmann::json json;                 // the item's description as written
  bool isPicture = false;              // a "picture" item: a file that images name, no object
  std::string file;                    // a picture's image under assets/, as written (unchecked)

  std::string url() const;             // "ui://" + package id + item id
};

}  // namespace gui
