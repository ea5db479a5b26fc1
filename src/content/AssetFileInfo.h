#pragma once
// The files of the resource update: one entry per file, and the list of
// them. The keys are also those of the JSON array "assetfilelist" that the
// update reads.

#include <string>
#include <tuple>
#include <vector>

#include "framework/utils/JsonField.h"

struct AssetFileInfo {
  std::string url;            // path of the file
  std::string hash;           // MD5 of the file as hexadecimal text
  int size = 0;               // bytes
  bool multiPlatform = true;  // below the package root rather than the store root

  static auto jsonFields() {
    return std::tuple{JsonField{"url", &AssetFileInfo::url}, JsonField{"hash", &AssetFileInfo::hash},
                      JsonField{"size", &AssetFileInfo::size},
                      JsonField{"multiPlatform", &AssetFileInfo::multiPlatform}};
  }
};

struct AssetFileList {
  std::vector<AssetFileInfo> assets;

  static auto jsonFields() { return std::tuple{JsonField{"assets", &AssetFileList::assets}}; }
};
