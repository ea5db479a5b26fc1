#pragma once
// One content package a scene mission loads. A kind's value is its weight
// on the loading bar; an asset's share is its weight over the sum of all.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {
class ContentPackage;
}

enum class MissionAssetKind : std::int32_t {
  Scene = 100,          // "cardscene/{0}.ab"
  Path = 5,             // "qzpath/{0}.ab"
  DefaultAvatar = 10,   // "avatar/toonkid.ab"
  UserAvatar = 15,      // "avatar/{0}.ab" with the signed-in user's head_md5
  Vehicle = 20,         // "vehicle/allex_alligator.ab"
  Component = 25,       // "component/{0}.ab": a mushroom or crystal prop
  Monster = 30          // "monster/{0}.ab"
};

struct MissionAsset {
  MissionAssetKind kind;
  std::string bundlePath;
  float share = 0.0f;                                   // kind / the sum of the kinds of the mission's assets
  std::shared_ptr<engine::ContentPackage> bundle;       // none until loaded
  bool save = true;                                     // the loader keeps the downloaded file
  bool scrambled = false;                               // the kind's EncryptDefine flag
  std::function<void(std::shared_ptr<engine::ContentPackage>)> onLoaded;

  MissionAsset(MissionAssetKind kind, std::string bundlePath, bool scrambled,
               std::function<void(std::shared_ptr<engine::ContentPackage>)> onLoaded)
      : kind(kind), bundlePath(std::move(bundlePath)), scrambled(scrambled), onLoaded(std::move(onLoaded)) {}
};
