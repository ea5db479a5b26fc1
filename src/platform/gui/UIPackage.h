#pragma once
// UI packages are data: one JSON description per package, found at
// <assets>/ui/<Name>.json for the path "UI/<Name>". A description gives the
// package's name and id and its items, each with an id, a name, a kind, a
// size, its controllers (pages), children (each a kind with properties, or
// a nested item by "src"), transitions (duration and labels) and links
// (a button child that selects a controller page). The format is written
// down in docs/UI_PACKAGES.md.
//
// Creating an item builds its objects; binding is left to the item's
// ConstructFromXML, which runs once the item's members exist. An item whose
// address has a registered class (UIObjectFactory) is built as that class
// on every route: directly, as a nested child or as a list row.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/ItemDescription.h"

namespace gui {

class UIPackage {
 public:
  static UIPackage* addPackage(const std::string& path);       // the added package, or nullptr (logged)
  static UIPackage* addPackageFromJson(const nlohmann::json& description, const std::string& source);
  static UIPackage* getByName(const std::string& name);
  static UIPackage* getById(const std::string& id);

  /// A new object of the item, or nullptr when the package or item is not
  /// there. What the item's construction hook throws is passed on, after
  /// the half-built object has been disposed.
  static UIObject* createObject(const std::string& packageName, const std::string& itemName);
  static UIObject* createObjectFromURL(const std::string& url);
  /// The "ui://" address of the item (an object or a picture); "" when the package or item is not there.
  static std::string getItemURL(const std::string& packageName, const std::string& itemName);

  const std::string& name() const { return m_name; }
  const std::string& id() const { return m_id; }
  const ItemDescription* itemByName(const std::string& name) const;
  const ItemDescription* itemById(const std::string& id) const;
  const std::vector<std::unique_ptr<ItemDescription>>& items() const { return m_items; }

  UIPackage(std::string name, std::string id) : m_name(std::move(name)), m_id(std::move(id)) {}

 private:
  friend class UIRuntime;
  std::string m_name;
  std::string m_id;
  std::vector<std::unique_ptr<ItemDescription>> m_items;
  std::map<std::string, ItemDescription*> m_byName;
  std::map<std::string, ItemDescription*> m_byId;
};

}  // namespace gui
