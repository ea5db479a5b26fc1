#pragma once
// Content packages for tests, built in memory: a manifest and the files it
// lists (or any entries at all, for damaged packages), zipped by libzip.

#include <string>
#include <utility>
#include <vector>

class PackageBuilder {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;   // archive path, bytes

  /// A zip of exactly these entries, deflated, in order.
  static std::string zip(const Entries& entries);
  /// Adds an asset: its manifest line and its file. `recordClass` is written when not empty.
  PackageBuilder& add(const std::string& name, const std::string& type, const std::string& file,
                      std::string bytes, const std::string& recordClass = "");
  /// The package: "manifest.json" first, then the files in the order added.
  std::string build() const;

 private:
  std::string m_manifest;   // the "assets" items, comma separated
  Entries m_files;
};
