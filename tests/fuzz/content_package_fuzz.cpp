// A content package held in memory (a download not written to a file),
// opened the way the content loader opens it, with every asset read the
// way its users read it: bytes, JSON, animator controller and material
// (each reader refuses the assets not of its type).
//
// Promises checked: a failed open gives a reason and no package; a read
// never hands out more bytes than the manifest's entry declares; a read
// that failed stays failed, one that worked gives the same bytes again;
// parsed JSON is kept (the same object on the second read); after
// unload(true) nothing is read any more.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Material.h"

namespace {

void readEvery(const engine::ContentPackage& package) {
  for (const engine::ContentAsset& asset : package.assets()) {
    const std::string& name = asset.name;
    fuzz::require(package.find(name) != nullptr, "every listed asset is found by its name");
    auto first = package.bytes(name);
    auto second = package.bytes(name);
    if (first) {
      fuzz::require(first->size() <= asset.size, "an entry never reads more bytes than declared");
      fuzz::require(second && *second == *first, "an entry reads the same bytes twice");
    } else {
      fuzz::require(!second, "an entry that failed is not read again");
    }
    auto json = package.json(name);
    if (json) fuzz::require(package.json(name) == json, "parsed JSON is kept");
    auto controller = package.controller(name);
    if (controller) fuzz::require(asset.type == engine::ContentAssetType::Controller, "only controllers are controllers");
    auto material = package.material(name);
    if (material) fuzz::require(asset.type == engine::ContentAssetType::Material, "only materials are materials");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  engine::ContentPackageResult result = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(data, data + size));
  if (!result.ok()) {
    fuzz::require(!result.error.empty(), "a failed open gives a reason");
    return 0;
  }
  fuzz::require(result.error.empty(), "an open package gives no reason");
  engine::ContentPackage& package = *result.package;
  fuzz::require(package.isAlive(), "an open package is alive");
  fuzz::require(package.assets().size() <= static_cast<std::size_t>(engine::ContentPackage::kMaxEntries),
                "no more assets than the archive may hold");
  readEvery(package);
  package.unload(true);
  fuzz::require(!package.isAlive(), "an unloaded package is not alive");
  for (const engine::ContentAsset& asset : package.assets())
    fuzz::require(!package.bytes(asset.name) && !package.json(asset.name), "an unloaded package reads nothing");
  return 0;
}
