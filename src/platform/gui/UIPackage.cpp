/*
 * Turns names, paths and addresses into packages, item descriptions and new objects. Loading
 * parses a JSON file and hands the result to UIRuntime, which also answers the static lookups by
 * name and id, while item lookups use the package's own two maps. A missing package or item comes
 * back as null or an empty string, so callers must test the result.
 */
#include "platform/gui/UIPackage.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/gui/UIRuntime.h"

namespace gui {

std::string ItemDescription::url() const { return "ui://" + (package ? package->id() : std::string()) + id; }

UIPackage* UIPackage::addPackage(const std::string& path) {
  // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path is the
  // name; "UI/Shop" gives "Shop" and then ui/Shop.json.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // A name already loaded returns before the disk is touched, so repeated calls do not read the
  // file again.
  if (UIPackage* existing = getByName(name)) return existing;
  std::string file = core::Paths::asset("ui/" + name + ".json");
  std::ifstream in(file);
  if (!in) {
    core::Log::error("[UI] no package at '" + file + "'");
    return nullptr;
  }
  // Passing false turns parse exceptions off: malformed text yields a discarded value, which the
  // next check catches.
  nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
  if (description.is_discarded()) {
    core::Log::error("[UI] package '" + file + "' is not valid JSON");
    return nullptr;
  }
  return addPackageFromJson(description, file);
}

UIPackage* UIPackage::addPackageFromJson(const nlohmann::json& description, const std::string& source) {
  return UIRuntime::instance().addPackage(description, source);
}

UIPackage* UIPackage::getByName(const std::string& name) { return UIRuntime::instance().packageByName(name); }

UIPackage* UIPackage::getById(const std::string& id) { return UIRuntime::instance().packageById(id); }

UIObject* UIPackage::createObject(const std::string& packageName, const std::string& itemName) {
  UIPackage* package = getByName(packageName);
  const ItemDescription* item = package ? package->itemByName(itemName) : nullptr;
  return item ? UIRuntime::instance().create(*item) : nullptr;
}

UIObject* UIPackage::createObjectFromURL(const std::string& url) {
  const ItemDescription* item = UIRuntime::instance().resolve(url, nullptr);
  return item ? UIRuntime::instance().create(*item) : nullptr;
}

std::string UIPackage::getItemURL(const std::string& packageName, const std::string& itemName) {
  UIPackage* package = getByName(packageName);
  const ItemDescription* item = package ? package->itemByName(itemName) : nullptr;
  return item ? item->url() : std::string();
}

const ItemDescription* UIPackage::itemByName(const std::string& name) const {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second;
}

const ItemDescription* UIPackage::itemById(const std::string& id) const {
  auto it = m_byId.find(id);
  return it == m_byId.end() ? nullptr : it->second;
}

}  // namespace gui
