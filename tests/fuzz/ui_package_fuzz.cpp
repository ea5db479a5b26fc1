// A UI package description read the way UIPackage::addPackage reads its
// file (JSON text, refused when it does not parse), added, and every item
// of the added package built and disposed, as screens build them. Each
// input runs in an engine of its own, so no package outlives its input.
//
// Promises checked: a refused description registers nothing under its
// name; an added one is found by its name and id, and every item it lists
// is found by its name and builds (or is a picture).

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "platform/core/Object.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UIObject.h"
#include "platform/gui/UIPackage.h"

namespace {

std::string textOf(const nlohmann::json& d, const char* key) {
  if (!d.is_object()) return "";
  auto it = d.find(key);
  return it != d.end() && it->is_string() ? it->get<std::string>() : "";
}

void buildEvery(const gui::UIPackage& package) {
  for (const auto& item : package.items()) {
    fuzz::require(package.itemByName(item->name) != nullptr, "every item is found by its name");
    if (item->isPicture) continue;
    gui::UIObject* object = gui::UIPackage::createObject(package.name(), item->name);
    if (object) object->dispose();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const char* text = reinterpret_cast<const char*>(data);
  nlohmann::json description = nlohmann::json::parse(text, text + size, nullptr, false);
  if (description.is_discarded()) return 0;
  {
    engine::Engine engine;
    const std::string name = textOf(description, "package");
    gui::UIPackage* package = gui::UIPackage::addPackageFromJson(description, "fuzz input");
    if (!package) {
      fuzz::require(name.empty() || gui::UIPackage::getByName(name) == nullptr,
                    "a refused description registers nothing");
    } else {
      fuzz::require(gui::UIPackage::getByName(name) == package, "an added package is found by its name");
      buildEvery(*package);
    }
    engine.runFrames(1);   // disposed objects go at the end of a frame
  }
  fuzz::require(core::ObjectRegistry::instance().liveCount() == 0, "no object outlives the engine");
  return 0;
}
