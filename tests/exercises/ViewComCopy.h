#pragma once
// A copy of the "ViewCom" package description that a binding test may edit
// before loading it under a name of its own, to see what binds by which name.

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Paths.h"

namespace viewcom_copy {

inline nlohmann::json viewComDescription() {
  std::ifstream in(core::Paths::asset("ui/ViewCom.json"));
  return nlohmann::json::parse(in);
}

/// Renames the controller `from` of item `itemName` to `to`, with the pages of its children that name it.
inline void renameController(nlohmann::json& description, const char* itemName, const char* from,
                             const std::string& to) {
  for (nlohmann::json& item : description["items"]) {
    if (item["name"] != itemName) continue;
    for (nlohmann::json& c : item["controllers"])
      if (c["name"] == from) c["name"] = to;
    for (nlohmann::json& child : item["children"])
      if (child.contains("showOn") && child["showOn"]["controller"] == from) child["showOn"]["controller"] = to;
  }
}

}  // namespace viewcom_copy
